/*
 * Checks that a Flash host without a player refuses movies quietly, staying stopped and empty, and
 * that pausing is counted for each host.
 */
#include "engine/video/Flash.h"

#include <gtest/gtest.h>

#include <memory>

namespace nf::graphics
{
namespace
{

TEST(Flash, WithoutAPlayerNoMovieLoadsOrPlays)
{
    CFlash flash(u"intro.swf", 320, 200, "intro");
    EXPECT_FALSE(flash.Load(u"intro.swf", 320, 200, "intro"));
    flash.Play();

    EXPECT_EQ(flash.GetState(), CFlash::State::Stopped);
    EXPECT_EQ(flash.RenderToTexture(true), nullptr);
    EXPECT_EQ(flash.GetSize().Width, 0);
}

TEST(Flash, PauseAllCountsOnEveryLivingHost)
{
    CFlash first;
    auto second = std::make_unique<CFlash>();
    CFlash::PauseAll(true);
    CFlash::PauseAll(true);
    EXPECT_EQ(second->GetPauseCount(), 2);

    second.reset();
    CFlash late;
    // The late host missed both pauses, so its count must stay at 0 and not drop to -1.
    CFlash::PauseAll(false);
    EXPECT_EQ(first.GetPauseCount(), 1);
    EXPECT_EQ(late.GetPauseCount(), 0);
    EXPECT_EQ(first.GetState(), CFlash::State::Stopped);
}

} // namespace
} // namespace nf::graphics
