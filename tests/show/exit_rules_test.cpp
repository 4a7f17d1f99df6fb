/*
 * Checks the rules that decide whether input ends the show. MovedFromOrigin sets a threshold for
 * mouse moves, and ClassOfMessage sorts message numbers into classes. DecideExit combines class,
 * key, movement and four settings. ExitSettingsOfRun narrows those settings for a stand-alone
 * show, and WallpaperKey can turn F2 into a wallpaper request.
 */
#include "show/exit_rules.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr unsigned kMouseMove = 0x0200, kKeyDown = 0x0100, kKeyUp = 0x0101, kSysKeyDown = 0x0104,
                   kLButtonDown = 0x0201, kRButtonDown = 0x0204, kLButtonUp = 0x0202, kActivateApp = 0x001C,
                   kPaint = 0x000F, kChar = 0x0102, kMouseWheel = 0x020A;
// Escape is the only key DecideExit treats apart; F2 is named to show that DecideExit treats it
// like any letter.
constexpr uintptr_t kEscape = 27, kLetterA = 0x41, kF2 = 113;

// A move counts once either axis differs from the origin by more than 5 pixels. 105,105 and 95,95
// stay within, while 106 or 94 on one axis is enough, as with 105,94 through y alone.
TEST(ExitRules, MoveCountsOnlyBeyondFivePixelsInEitherDirection) {
    const struct {
        int x, y;
        bool moved;
    } rows[] = {{100, 100, false}, {105, 105, false}, {95, 95, false},  {106, 100, true},
                {100, 106, true},  {94, 100, true},   {100, 94, true},  {105, 94, true}};
    for (const auto& row : rows) EXPECT_EQ(show::MovedFromOrigin(100, 100, row.x, row.y), row.moved) << row.x << "," << row.y;
}

// Key down, key up and system key down share kKey. Button downs and activation share a class.
// Paint, char, button up, wheel and double click are kOther, which ends nothing under any
// settings.
TEST(ExitRules, MessagesByClass) {
    EXPECT_EQ(show::ClassOfMessage(kMouseMove), show::InputClass::kMouseMove);
    for (unsigned m : {kKeyDown, kKeyUp, kSysKeyDown, 0x0105u}) EXPECT_EQ(show::ClassOfMessage(m), show::InputClass::kKey);
    for (unsigned m : {kLButtonDown, kRButtonDown, 0x0207u, 0x0006u, 0x0086u, kActivateApp})
        EXPECT_EQ(show::ClassOfMessage(m), show::InputClass::kButtonOrActivation) << m;
    for (unsigned m : {kPaint, kChar, kLButtonUp, kMouseWheel, 0x0203u /* double click */})
        EXPECT_EQ(show::ClassOfMessage(m), show::InputClass::kOther) << m;
}

// The settings' fields in order are mouseMove, mouseButton, keyboard and escape. A moved mouse
// exits only with mouseMove on; with it off, a large move shows the cursor instead and a small
// move does neither. Escape-only reacts to an Escape key down but not to its key up. With keyboard
// on, Escape and F2 are ordinary keys.
TEST(ExitRules, DecisionByTheFourSettings) {
    const show::ExitSettings all{true, true, true, true};
    const show::ExitSettings escOnly{false, false, false, true};
    const show::ExitSettings mouseOnly{true, true, false, false};
    const show::ExitSettings keysNoEsc{false, false, true, false};
    const struct {
        const char* what;
        show::ExitSettings settings;
        unsigned message;
        uintptr_t wparam;
        bool moved;
        bool exit;
        bool showCursor;
    } rows[] = {
        {"small move", all, kMouseMove, 0, false, false, false},
        {"large move", all, kMouseMove, 0, true, true, false},
        {"large move, move exit off", escOnly, kMouseMove, 0, true, false, true},
        {"small move, move exit off", escOnly, kMouseMove, 0, false, false, false},
        {"letter, esc only", escOnly, kKeyDown, kLetterA, false, false, false},
        {"letter up, esc only", escOnly, kKeyUp, kEscape, false, false, false},
        {"click, esc only", escOnly, kLButtonDown, 0, false, false, false},
        {"escape, esc only", escOnly, kKeyDown, kEscape, false, true, false},
        {"letter, keyboard", keysNoEsc, kKeyDown, kLetterA, false, true, false},
        {"escape counts as a key", keysNoEsc, kKeyDown, kEscape, false, true, false},
        {"F2 is an ordinary key", keysNoEsc, kKeyDown, kF2, false, true, false},
        {"click, buttons", mouseOnly, kRButtonDown, 0, false, true, false},
        {"activation, buttons", mouseOnly, kActivateApp, 0, false, true, false},
        {"key, buttons only", mouseOnly, kKeyDown, kLetterA, false, false, false},
        {"paint never", all, kPaint, 0, false, false, false},
        {"button up never", all, kLButtonUp, 0, false, false, false},
    };
    for (const auto& row : rows) {
        const show::ExitDecision d = show::DecideExit(row.message, row.wparam, row.moved, row.settings);
        EXPECT_EQ(d.exit, row.exit) << row.what;
        EXPECT_EQ(d.showCursor, row.showCursor) << row.what;
    }
}

// A stand-alone run turns the stored settings, here everything but escape, into escape only. A
// saver run returns them unchanged, even with escape off.
TEST(ExitRules, StandAloneShowEndsByEscapeOnly) {
    const show::ExitSettings stored{true, true, true, false};
    const show::ExitSettings standalone = show::ExitSettingsOfRun(stored, true);
    EXPECT_EQ((std::array<bool, 4>{standalone.mouseMove, standalone.mouseButton, standalone.keyboard, standalone.escape}),
              (std::array<bool, 4>{false, false, false, true}));
    const show::ExitSettings saver = show::ExitSettingsOfRun(stored, false);
    EXPECT_EQ((std::array<bool, 4>{saver.mouseMove, saver.mouseButton, saver.keyboard, saver.escape}),
              (std::array<bool, 4>{true, true, true, false}));
    // In a stand-alone show a key other than ESC, a click or a move ends nothing.
    EXPECT_FALSE(show::DecideExit(0x0100, 'A', false, standalone).exit);
    EXPECT_FALSE(show::DecideExit(0x0201, 0, false, standalone).exit);
    EXPECT_FALSE(show::DecideExit(0x0200, 0, true, standalone).exit);
    EXPECT_TRUE(show::DecideExit(0x0100, 27, false, standalone).exit);
}

}  // namespace

namespace {

// WallpaperKey claims F2 only when keyboard exit is on and the package allows it. Then a fresh key
// down sets the wallpaper, while a repeat and the key up do neither. Without permission, F2 down
// or up ends the show. F3 and Alt+F2, sent as a system key down, end it as before. With keyboard
// exit off, F2 does nothing.
TEST(ExitRules, F2SetsTheWallpaperInsteadOfEndingTheShow) {
    constexpr unsigned kDown = 0x0100, kUp = 0x0101, kSysDown = 0x0104;
    constexpr uintptr_t kF2 = 113, kF3 = 114;
    const struct {
        unsigned message;
        uintptr_t key;
        bool repeat, exit, allowed;
        bool exitAfter, setWallpaper;
    } rows[] = {
        {kDown, kF2, false, true, true, false, true},     // keyboard exit on: the wallpaper, no exit
        {kUp, kF2, false, true, true, false, false},      // its release does not end the show
        {kDown, kF2, true, true, true, false, false},     // auto-repeat: set once
        {kDown, kF2, false, false, true, false, false},   // only ESC on: F2 does nothing
        {kDown, kF2, false, true, false, true, false},    // not allowed by the package: F2 ends the show
        {kUp, kF2, false, true, false, true, false},
        {kDown, kF3, false, true, true, true, false},     // other keys end the show as before
        {kSysDown, kF2, false, true, true, true, false},  // Alt+F2 is not the wallpaper key
    };
    for (const auto& r : rows) {
        // r.exit is the exit decision passed in, and d.exit the one that stands after the F2
        // check.
        const show::WallpaperKeyDecision d = show::WallpaperKey(r.message, r.key, r.repeat, r.exit, r.allowed);
        EXPECT_EQ(d.exit, r.exitAfter) << r.message << " " << r.key << " " << r.repeat << r.exit << r.allowed;
        EXPECT_EQ(d.setWallpaper, r.setWallpaper) << r.message << " " << r.key << " " << r.repeat << r.exit << r.allowed;
    }
}

}  // namespace
