/*
 * Checks undo and redo in a text history whose capacity counts steps, so one entry more than that
 * is kept.
 */
#include "engine/gui/TextHistory.h"

#include <gtest/gtest.h>

namespace nf::gui
{
namespace
{

/// Undoes all that can be undone and joins the entries, newest first.
std::u16string UndoAll(TextHistory& history)
{
    std::u16string entries;
    while (history.CanUndo())
        entries += history.Undo();
    return entries;
}

TextHistory MakeHistory(size_t capacity, std::u16string_view entries)
{
    TextHistory history(capacity);
    for (const char16_t entry : entries)
        history.Push({entry});
    return history;
}

TEST(TextHistory, KeepsAsManyStepsAsItsCapacityAndNoRepeats)
{
    // The repeated c and d are stored once. With e current, three steps lead back to b, and a has
    // dropped out.
    TextHistory history = MakeHistory(3, u"abccdde");

    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(UndoAll(history), u"dcb");
    EXPECT_EQ(history.Redo(), u"c");
}

TEST(TextHistory, ANewEntryInAFullHistoryReplacesAllThatWasUndoneAndNothingElse)
{
    TextHistory history = MakeHistory(3, u"abcd");
    history.Undo();
    history.Undo();
    // Takes the place of c and d, while a survives.
    history.Push(u"x");

    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(UndoAll(history), u"ba");
}

} // namespace
} // namespace nf::gui
