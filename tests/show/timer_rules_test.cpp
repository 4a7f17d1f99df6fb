/*
 * Pins the timer decisions of the show: NextTimer and FirstTimer turn flags and counts into an
 * interval in milliseconds and an enable flag, AfterVideoEnd chooses what follows a finished clip,
 * and two helpers classify an extension and draw an effect. Each test is table-driven, so a
 * failing row names the rule it broke. ScriptedRandom makes the effect draw repeatable and counts
 * the draws.
 */
#include "show/timer_rules.h"

#include <gtest/gtest.h>

#include "scripted_random.h"

namespace {

using show::NextTimer;
using show::TimerInputs;

TEST(NextTimer, IntervalAndEnable) {
    struct Row { const char* name; TimerInputs in; int interval; bool enable; };
    // The base has three items so the one-item stop rule stays off, 5 seconds so the default
    // interval is 5000 ms, and a valid last item so a row can switch its duration on.
    const auto base = [] {
        TimerInputs in;
        in.seconds = 5;
        in.itemCount = 3;
        in.lastItemValid = true;
        return in;
    };
    // Copies the base and applies fn, so each row differs from the base only by what its lambda
    // sets.
    auto with = [&](auto fn) { TimerInputs in = base(); fn(in); return in; };
    // Disabled rows still expect 5000 ms, so the interval is decided apart from whether the timer
    // runs.
    const Row rows[] = {
        {"global seconds", base(), 5000, true},
        {"item duration wins", with([](TimerInputs& i) { i.lastItemDuration = 12; }), 12000, true},
        {"non-positive duration uses seconds", with([](TimerInputs& i) { i.lastItemDuration = -3; }), 5000, true},
        {"no valid item uses seconds", with([](TimerInputs& i) { i.lastItemDuration = 12; i.lastItemValid = false; }), 5000, true},
        {"seconds 0 gives 0 ms", with([](TimerInputs& i) { i.seconds = 0; }), 0, true},
        {"one item stops", with([](TimerInputs& i) { i.itemCount = 1; }), 5000, false},
        {"one flash item runs", with([](TimerInputs& i) { i.itemCount = 1; i.singleFlashItem = true; }), 5000, true},
        {"preview", with([](TimerInputs& i) { i.previewMode = true; }), 5000, false},
        {"video playing", with([](TimerInputs& i) { i.videoPlaying = true; }), 5000, false},
        {"transition running", with([](TimerInputs& i) { i.transitionRunning = true; }), 5000, false},
        {"stand-alone paused", with([](TimerInputs& i) { i.standalone = true; i.playing = false; }), 5000, false},
        {"stand-alone playing", with([](TimerInputs& i) { i.standalone = true; }), 5000, true},
    };
    for (const auto& r : rows) {
        const auto d = NextTimer(r.in);
        EXPECT_EQ(d.intervalMs, r.interval) << r.name;
        EXPECT_EQ(d.enable, r.enable) << r.name;
    }
}

TEST(NextTimer, LongSecondsAndDurationsStayPositive) {
    // Values a registry or a package can hold: the interval is bounded, never wrapped around.
    const int max = show::kMaxIntervalSeconds * 1000;
    // Each row is seconds, last item duration and expected interval; values such as 2147483647
    // would overflow an int when multiplied by 1000, and must come out as max, while negative
    // seconds give 0.
    struct Row { int seconds; int duration; int interval; };
    const Row rows[] = {
        {60, 0, 60000},
        {show::kMaxIntervalSeconds, 0, max},
        {show::kMaxIntervalSeconds + 1, 0, max},
        {3000000, 0, max},
        {2147483647, 0, max},
        {-5, 0, 0},
        {5, 3000000, max},
        {5, 2147483647, max},
    };
    for (const auto& r : rows) {
        TimerInputs in;
        in.seconds = r.seconds;
        in.lastItemDuration = r.duration;
        in.lastItemValid = true;
        // Three items and a valid last item keep the other rules out, so only the interval is
        // under test.
        in.itemCount = 3;
        EXPECT_EQ(NextTimer(in).intervalMs, r.interval) << r.seconds << " s, duration " << r.duration;
    }
    // SecondsToMs is checked on its own as well: 3000000 s is past the bound and comes back as
    // max, and 0 stays 0.
    EXPECT_EQ(show::SecondsToMs(3000000), max);
    EXPECT_EQ(show::SecondsToMs(0), 0);
}

TEST(FirstTimer, IntervalAndEnable) {
    using show::FirstTimerInputs;
    struct Row { const char* name; FirstTimerInputs in; int interval; bool enable; };
    // Starts from 5 seconds, the given item count and a valid last item, then lets fn change what
    // a row needs.
    auto with = [](int count, auto fn) {
        FirstTimerInputs in;
        in.seconds = 5;
        in.itemCount = count;
        in.lastItemValid = true;
        fn(in);
        return in;
    };
    // same leaves the inputs as built; desktop only turns on desktopStart.
    auto same = [](FirstTimerInputs&) {};
    auto desktop = [](FirstTimerInputs& i) { i.desktopStart = true; };
    const Row rows[] = {
        {"several items", with(3, same), 5000, true},
        {"first item's duration", with(3, [](FirstTimerInputs& i) { i.lastItemDuration = 7; }), 7000, true},
        {"one item stays", with(1, same), 5000, false},
        {"one flash item runs", with(1, [](FirstTimerInputs& i) { i.singleFlashItem = true; }), 5000, true},
        // The desktop is on screen: the first item comes after 1 ms, and only then the one-item
        // rule holds the show.
        {"desktop start", with(3, desktop), 1, true},
        {"desktop start, one item", with(1, desktop), 1, true},
        {"no items", with(0, desktop), 0, false},
        {"a clip plays", with(3, [](FirstTimerInputs& i) { i.videoPlaying = true; }), 0, false},
        {"paused stand-alone", with(3, [](FirstTimerInputs& i) { i.standalone = true; i.playing = false; }), 5000, false},
    };
    // The interval is compared only when the timer runs, so the intervals of disabled rows such as
    // "no items" or "a clip plays" are not checked.
    for (const auto& r : rows) {
        const auto d = show::FirstTimer(r.in);
        EXPECT_EQ(d.enable, r.enable) << r.name;
        if (d.enable) {
            EXPECT_EQ(d.intervalMs, r.interval) << r.name;
        }
    }
}

TEST(AfterVideoEnd, LoopNextOrWait) {
    using show::VideoEnd;
    // Each row is item count, stand-alone flag, playing flag and the expected choice; both
    // one-item rows loop whatever the flags, and with several items only a paused stand-alone show
    // waits.
    struct Row { int itemCount; bool standalone; bool playing; VideoEnd expected; };
    const Row rows[] = {
        {1, false, true, VideoEnd::kPlayAgain},
        {1, true, false, VideoEnd::kPlayAgain},  // a paused one-clip show still loops
        {2, false, true, VideoEnd::kNextItemNow},
        {5, true, true, VideoEnd::kNextItemNow},
        {5, true, false, VideoEnd::kWaitForPlay},
        {5, false, false, VideoEnd::kNextItemNow},  // only the stand-alone show pauses
    };
    for (const auto& r : rows) {
        EXPECT_EQ(show::AfterVideoEnd(r.itemCount, r.standalone, r.playing), r.expected)
            << r.itemCount << " items, standalone " << r.standalone << ", playing " << r.playing;
    }
}

// The leading dot is required and case is ignored: ".FLA" counts, while "swf", ".swf2" and an
// empty string do not.
TEST(IsFlashExtension, Cases) {
    EXPECT_TRUE(show::IsFlashExtension(".swf"));
    EXPECT_TRUE(show::IsFlashExtension(".FLA"));
    EXPECT_FALSE(show::IsFlashExtension("swf"));
    EXPECT_FALSE(show::IsFlashExtension(".swf2"));
    EXPECT_FALSE(show::IsFlashExtension(""));
}

TEST(RandomEffect, PicksACharacterCode) {
    // The scripted draws 0, 1 and 2 pick the first, second and third character in turn, so the
    // results are their codes 1, 5 and 120.
    ScriptedRandom random({0, 1, 2});
    const std::string set{char(1), char(5), char(120)};
    EXPECT_EQ(show::RandomEffect(set, random), 1);
    EXPECT_EQ(show::RandomEffect(set, random), 5);
    EXPECT_EQ(show::RandomEffect(set, random), 120);
    EXPECT_EQ(show::RandomEffect("", random), 0);
    EXPECT_EQ(random.calls, 3);  // an empty set draws nothing
}

}  // namespace
