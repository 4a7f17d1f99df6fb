#include "show/video_place.h"

#include <gtest/gtest.h>

#include "scripted_random.h"

namespace {

using show::PanelPlace;
using show::PlaceVideoPanel;

constexpr gfx::Rect kVga{0, 0, 640, 480};
constexpr gfx::Rect kWide{0, 0, 2048, 1024};  // too big both ways, 2:1
constexpr gfx::Rect kTall{0, 0, 800, 1000};   // too big in height only

TEST(PlaceVideoPanel, FixedModesOn1024x768) {
    struct Row { const char* name; int mode; gfx::Rect native; PanelPlace want; };
    const Row rows[] = {
        // Fitting counts one more pixel each way: FitRect(1024, 768, 641, 481) = (0, 0, 1023, 768).
        {"fit", 0, kVga, {0, 0, 1024, 769}},
        {"stretch", 1, kVga, {0, 0, 1024, 768}},
        {"own size centred", 2, kVga, {192, 144, 641, 481}},
        {"own size unless too big", 4, kVga, {192, 144, 641, 481}},
        {"stretch ignores size", 1, kWide, {0, 0, 1024, 768}},
        // FitRect(1024, 768, 2049, 1025) = (0, 128, 1024, 640).
        {"fit too big", 0, kWide, {0, 128, 1025, 513}},
        {"mode 2 fits when too big", 2, kWide, {0, 128, 1025, 513}},
        {"mode 4 fits when too big", 4, kWide, {0, 128, 1025, 513}},
        // Only the height is too big: FitRect(1024, 768, 801, 1001) = (204, 0, 819, 768).
        {"too tall", 2, kTall, {204, 0, 616, 769}},
    };
    for (const auto& r : rows) {
        ScriptedRandom random({123});
        EXPECT_EQ(PlaceVideoPanel(r.mode, r.native, 1024, 768, random), r.want) << r.name;
        EXPECT_EQ(random.calls, 0) << r.name;
    }
}

TEST(PlaceVideoPanel, RandomModesDrawTopFirstForOwnSizeAndLeftFirstWhenFitted) {
    struct Row { const char* name; int mode; gfx::Rect native; std::vector<int> draws; PanelPlace want; };
    const Row rows[] = {
        // Own size 641 x 481: top from Random(287), then left from Random(383).
        {"mode 3 own size", 3, kVga, {100, 50}, {50, 100, 641, 481}},
        {"mode 5 own size", 5, kVga, {286, 382}, {382, 286, 641, 481}},
        {"other values act as 3", 9, kVga, {100, 50}, {50, 100, 641, 481}},
        {"negative values act as 3", -1, kVga, {100, 50}, {50, 100, 641, 481}},
        // Fitted without the extra pixel: FitRect(1024, 768, 2048, 1024) is 1024 x 512, so left
        // is Random(0) = 0 and top comes from Random(256).
        {"mode 3 too big", 3, kWide, {100}, {0, 100, 1024, 512}},
        // FitRect(1024, 768, 800, 1000) is 614 x 768: left from Random(410), top Random(0) = 0.
        {"mode 5 too tall", 5, kTall, {7}, {7, 0, 614, 768}},
        // The screen's own size is not too big; the panel is one pixel larger, so no room to move.
        {"exact screen size", 3, {0, 0, 1024, 768}, {100, 100}, {0, 0, 1025, 769}},
    };
    for (const auto& r : rows) {
        ScriptedRandom random(r.draws);
        EXPECT_EQ(PlaceVideoPanel(r.mode, r.native, 1024, 768, random), r.want) << r.name;
        EXPECT_EQ(random.calls, 2) << r.name;
    }
}

}  // namespace
