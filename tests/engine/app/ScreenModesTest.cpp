#include "engine/app/ScreenModes.h"

#include "tests/support/FakeSystemIntegration.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace nf::core
{
namespace
{

TEST(ScreenModes, FullscreenSearch)
{
    const graphics::DisplayMode modes[] = {{800, 600, false}, {1024, 768, false}, {1024, 768, true}, {1280, 800, true}};
    const struct
    {
        const char* Name;
        ScreenMode Request, Chosen;
    } cases[] = {
        {"exact after a near match", {true, true, 1024, 768}, {true, true, 1024, 768}},
        {"turned", {true, true, 800, 1280}, {true, true, 800, 1280}},
        {"turned, other depth only", {true, true, 600, 800}, {true, false, 600, 800}},
        {"unknown size", {true, false, 640, 480}, {true, true, 1280, 800}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseFullscreenMode(c.Request, modes), c.Chosen) << c.Name;
    EXPECT_EQ(ChooseFullscreenMode(cases[0].Request, {}), cases[0].Request);
}

TEST(ScreenModes, WindowFit)
{
    const struct
    {
        const char* Name;
        Point WorkArea;
        float Dpi;
        Point Source, Client;
    } cases[] = {
        {"just fits with its frame", {1030, 798}, 1, {1024, 768}, {1024, 768}},
        {"too tall", {1366, 735}, 1, {1024, 768}, {920, 690}},
        {"too wide", {822, 1200}, 1, {1024, 768}, {801, 600}},
        {"takes the source's proportions", {1366, 735}, 1, {500, 500}, {690, 690}},
        {"scaled", {1920, 1040}, 1.25f, {1024, 768}, {1280, 960}},
        {"scaled and too tall", {1920, 1040}, 2, {1024, 768}, {1266, 950}},
        {"no source size yet", {1366, 735}, 1, {0, 0}, {920, 690}},
        {"no work area", {0, 0}, 1, {1024, 768}, {1024, 768}},
    };
    for (const auto& c : cases)
    {
        test::CFakeSystemIntegration system;
        system.WorkArea = {0, 0, c.WorkArea.X, c.WorkArea.Y};
        system.DpiScale = {c.Dpi, c.Dpi};
        EXPECT_EQ(FitClientSize(system, {1024, 768}, c.Source), c.Client) << c.Name;
    }
}

} // namespace
} // namespace nf::core
