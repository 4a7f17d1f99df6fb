// Which look an item gets and which items pair, as tables.

#include "show/photo_frame.h"

#include <gtest/gtest.h>

namespace show {
namespace {

using package::DriftStrength;
using package::FillMode;
using package::kFollowShow;
using PD = photoframe::DriftStrength;

// LookOf gives an item its own drift and fill where it has them (kFollowShow means none), else the
// show's; the user's off flags turn both off even over the item's own, and a non-still item gets
// neither drift nor fill.
TEST(PhotoFrameLook, ItemChoicesOverShowChoicesUnlessTheUserTurnedThemOff) {
    struct Case {
        const char* name;
        uint8_t itemDrift, itemFill;  // kFollowShow = none of its own
        FrameChoices show;
        bool still;
        PD drift;
        bool fill;
    };
    // FrameChoices fields in order: drift, driftOffByUser, fill, fillOffByUser, then portraitPairs
    // and pairsSameDayOnly.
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
    // Focus is stored per axis from 0 to 65535 and read as 0.0 to 1.0: 65535 gives 1.0 and 0 gives
    // 0.0.
    focused.focusX = 65535;
    focused.focusY = 0;
    const ItemLook f = LookOf(&focused, gentleBlur, true);
    ASSERT_TRUE(f.focus);
    EXPECT_EQ(f.focus->x, 1.0);
    EXPECT_EQ(f.focus->y, 0.0);
}

TEST(PhotoFramePairs, OnlyTwoStillPortraitsOnALandscapeFrame) {
    // PairCandidate fields here: still, masked, width, height, day. Pairs need pairs on, a screen
    // wider than tall, two still unmasked pictures of known size that are taller than wide, and,
    // with pairsSameDayOnly, the same nonzero day.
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

// The user's stored choices over the package's: -1 is no choice.
settings::Settings User(int32_t drift, int32_t strength, int32_t fill, int32_t pairs) {
    settings::Settings s;
    s.drift = drift;
    s.driftStrength = strength;
    s.blurFill = fill;
    s.portraitPairs = pairs;
    return s;
}

// The user's values win over the package's. Drift 0 turns it off and marks it off by the user; 1
// turns it on with the user's strength, else the package's, else gentle. Strength 1 is gentle and
// 2 strong; any other counts as none. A strength alone changes only a drift the package already
// turned on. Fill and pairs follow 0 and 1 likewise; pairsSameDayOnly comes only from the package.
TEST(PhotoFrameChoices, TheUsersChoicesOverThePackages) {
    package::FrameOptions gentleBlurPairs;
    gentleBlurPairs.drift = DriftStrength::kGentle;
    gentleBlurPairs.fill = FillMode::kBlur;
    gentleBlurPairs.portraitPairs = true;
    gentleBlurPairs.pairsSameDayOnly = true;
    package::FrameOptions strongOnly;
    strongOnly.drift = DriftStrength::kStrong;
    struct Case {
        const char* name;
        const package::FrameOptions* package;
        settings::Settings user;
        FrameChoices want;
    };
    const settings::Settings none = User(-1, -1, -1, -1);
    const Case cases[] = {
        {"no entry, no choices: every option off", nullptr, none, FrameChoices{}},
        {"the package decides", &gentleBlurPairs, none,
         {DriftStrength::kGentle, false, FillMode::kBlur, false, true, true}},
        {"the user turned everything off", &gentleBlurPairs, User(0, 2, 0, 0),
         {DriftStrength::kOff, true, FillMode::kNone, true, false, true}},
        {"the user's own strength", &gentleBlurPairs, User(1, 2, -1, -1),
         {DriftStrength::kStrong, false, FillMode::kBlur, false, true, true}},
        {"on without a strength keeps the package's", &strongOnly, User(1, -1, -1, -1),
         {DriftStrength::kStrong, false, FillMode::kNone, false, false, false}},
        {"on where the package has none: gentle", nullptr, User(1, -1, 1, 1),
         {DriftStrength::kGentle, false, FillMode::kBlur, false, true, false}},
        {"a strength alone changes a drift that is on", &strongOnly, User(-1, 1, -1, -1),
         {DriftStrength::kGentle, false, FillMode::kNone, false, false, false}},
        {"a strength alone turns nothing on", nullptr, User(-1, 2, -1, -1), FrameChoices{}},
        {"an unknown strength is none", &strongOnly, User(1, 7, -1, -1),
         {DriftStrength::kStrong, false, FillMode::kNone, false, false, false}},
    };
    for (const Case& c : cases) {
        const FrameChoices got = ChoicesOf(c.package, c.user);
        EXPECT_EQ(got.drift, c.want.drift) << c.name;
        EXPECT_EQ(got.driftOffByUser, c.want.driftOffByUser) << c.name;
        EXPECT_EQ(got.fill, c.want.fill) << c.name;
        EXPECT_EQ(got.fillOffByUser, c.want.fillOffByUser) << c.name;
        EXPECT_EQ(got.portraitPairs, c.want.portraitPairs) << c.name;
        EXPECT_EQ(got.pairsSameDayOnly, c.want.pairsSameDayOnly) << c.name;
    }
}

TEST(PhotoFrameChoices, TheDialogShowsWhatTheShowDoesAndItsOkMakesItTheUsers) {
    package::FrameOptions pkg;
    pkg.drift = DriftStrength::kStrong;
    pkg.portraitPairs = true;
    struct Case {
        const char* name;
        const package::FrameOptions* package;
        settings::Settings user;
        FrameBoxes boxes;
    };
    const Case cases[] = {
        {"nothing anywhere", nullptr, User(-1, -1, -1, -1), {false, false, false, false}},
        {"the package's", &pkg, User(-1, -1, -1, -1), {true, true, false, true}},
        {"the user's over it", &pkg, User(0, 2, 1, 0), {false, true, true, false}},
        {"a gentle strength kept while off", nullptr, User(0, 1, -1, -1), {false, false, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxesOf(c.package, c.user), c.boxes) << c.name;
        // OK on the dialog: the show does what it showed, and the boxes read back the same.
        settings::Settings user = c.user;
        StoreBoxes(c.boxes, user);
        EXPECT_EQ(BoxesOf(c.package, user), c.boxes) << c.name;
        const FrameChoices after = ChoicesOf(c.package, user);
        EXPECT_EQ(after.driftOffByUser, !c.boxes.drift) << c.name;
        EXPECT_EQ(after.fillOffByUser, !c.boxes.blurFill) << c.name;
        EXPECT_EQ(after.portraitPairs, c.boxes.portraitPairs) << c.name;
        // An item's own drift no longer shows once the user turned drift off.
        package::ItemFrameInfo own;
        own.drift = uint8_t(DriftStrength::kGentle);
        // With drift off by the user, an item's own gentle drift shows as off.
        EXPECT_EQ(LookOf(&own, after, true).drift == PD::kOff, !c.boxes.drift) << c.name;
        // After forgetting, the boxes match those of a user with no choices at all (every value
        // -1).
        ForgetFrameChoices(user);
        EXPECT_EQ(BoxesOf(c.package, user), BoxesOf(c.package, User(-1, -1, -1, -1))) << c.name;
    }
}

}  // namespace
}  // namespace show
