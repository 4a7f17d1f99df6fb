// Which look an item gets and which items pair, as tables.

#include "show/photo_frame.h"

#include <gtest/gtest.h>

namespace show {
namespace {

using package::DriftStrength;
using package::FillMode;
using package::kFollowShow;
using PD = photoframe::DriftStrength;

TEST(PhotoFrameLook, ItemChoicesOverShowChoicesUnlessTheUserTurnedThemOff) {
    struct Case {
        const char* name;
        uint8_t itemDrift, itemFill;  // kFollowShow = none of its own
        FrameChoices show;
        bool still;
        PD drift;
        bool fill;
    };
    FrameChoices gentleBlur{DriftStrength::kGentle, false, FillMode::kBlur, false};
    FrameChoices userOff{DriftStrength::kOff, true, FillMode::kNone, true};
    const Case cases[] = {
        {"follows the show", kFollowShow, kFollowShow, gentleBlur, true, PD::kGentle, true},
        {"own strength and no fill", uint8_t(DriftStrength::kStrong), uint8_t(FillMode::kNone), gentleBlur, true,
         PD::kStrong, false},
        {"own drift with the show's off", uint8_t(DriftStrength::kGentle), kFollowShow, FrameChoices{}, true,
         PD::kGentle, false},
        {"the user turned both off", uint8_t(DriftStrength::kStrong), uint8_t(FillMode::kBlur), userOff, true, PD::kOff,
         false},
        {"GIFs and videos never", kFollowShow, uint8_t(FillMode::kBlur), gentleBlur, false, PD::kOff, false},
    };
    for (const Case& c : cases) {
        package::ItemFrameInfo info;
        info.drift = c.itemDrift;
        info.fill = c.itemFill;
        const ItemLook look = LookOf(&info, c.show, c.still);
        EXPECT_EQ(look.drift, c.drift) << c.name;
        EXPECT_EQ(look.blurFill, c.fill) << c.name;
    }
    // Without the entry the show's choices apply, and no focus is known.
    const ItemLook none = LookOf(nullptr, gentleBlur, true);
    EXPECT_EQ(none.drift, PD::kGentle);
    EXPECT_FALSE(none.focus);
    package::ItemFrameInfo focused;
    focused.hasFocus = true;
    focused.focusX = 65535;
    focused.focusY = 0;
    const ItemLook f = LookOf(&focused, gentleBlur, true);
    ASSERT_TRUE(f.focus);
    EXPECT_EQ(f.focus->x, 1.0);
    EXPECT_EQ(f.focus->y, 0.0);
}

TEST(PhotoFramePairs, OnlyTwoStillPortraitsOnALandscapeFrame) {
    const PairCandidate portrait{true, false, 3000, 4000, 19000};
    FrameChoices on;
    on.portraitPairs = true;
    FrameChoices sameDay = on;
    sameDay.pairsSameDayOnly = true;
    struct Case {
        const char* name;
        PairCandidate a, b;
        int w, h;
        FrameChoices choices;
        bool pairs;
    };
    const Case cases[] = {
        {"two portraits", portrait, portrait, 1920, 1080, on, true},
        {"pairs are off", portrait, portrait, 1920, 1080, FrameChoices{}, false},
        {"a portrait screen", portrait, portrait, 1080, 1920, on, false},
        {"a square screen", portrait, portrait, 1000, 1000, on, false},
        {"a landscape picture", portrait, {true, false, 4000, 3000, 19000}, 1920, 1080, on, false},
        {"a square picture", {true, false, 2000, 2000, 19000}, portrait, 1920, 1080, on, false},
        {"a video or GIF", portrait, {false, false, 3000, 4000, 19000}, 1920, 1080, on, false},
        {"a masked picture", {true, true, 3000, 4000, 19000}, portrait, 1920, 1080, on, false},
        {"size unknown", portrait, {true, false, 0, 0, 19000}, 1920, 1080, on, false},
        {"same day", portrait, portrait, 1920, 1080, sameDay, true},
        {"another day", portrait, {true, false, 3000, 4000, 19001}, 1920, 1080, sameDay, false},
        {"days unknown", {true, false, 3000, 4000, 0}, {true, false, 3000, 4000, 0}, 1920, 1080, sameDay, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CanPair(c.a, c.b, c.w, c.h, c.choices), c.pairs) << c.name;
}

}  // namespace
}  // namespace show
