/*
 * Queues message boxes under a lock and shows them later from a list taken out of the queue in one
 * go, so the lock is not held while a modal box waits for the user.
 */
#include "sound/openalpool/DeferredMessageBox.h"

#include "engine/core/MessageBox.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace nf::sound
{

namespace
{

struct Box
{
    std::string Caption;
    std::string Text;
    BoxVisibility Visibility;

    bool operator==(const Box&) const = default;
};

struct BoxQueue
{
    std::mutex Lock;
    std::vector<Box> Boxes;
};

BoxQueue& GetQueue()
{
    // Never destroyed, so that a thread still running at exit can queue a box.
    static auto* const queue = new BoxQueue;
    return *queue;
}

std::vector<Box> TakeBoxes()
{
    BoxQueue& queue = GetQueue();
    const std::lock_guard lock(queue.Lock);
    return std::exchange(queue.Boxes, {});
}

} // namespace

void DeferMessageBox(std::string_view caption, std::string_view text, BoxVisibility visibility)
{
    Box box{std::string(caption), std::string(text), visibility};
    BoxQueue& queue = GetQueue();
    const std::lock_guard lock(queue.Lock);
    if (std::find(queue.Boxes.begin(), queue.Boxes.end(), box) == queue.Boxes.end())
        queue.Boxes.push_back(std::move(box));
}

void ShowDeferredMessageBoxes()
{
    for (const Box& box : TakeBoxes())
    {
        const bool wasSilent = core::AreMessageBoxesSilent();
        // A box marked Always lifts the silence for itself alone; the old setting returns after
        // it.
        core::SetMessageBoxesSilent(wasSilent && box.Visibility != BoxVisibility::Always);
        core::ShowMessageBox(box.Caption, box.Text);
        core::SetMessageBoxesSilent(wasSilent);
    }
}

} // namespace nf::sound
