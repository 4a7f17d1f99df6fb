/*
 * Checks how raw notification numbers become display states and power sources, and how DisplayRest
 * turns a run of display states into rest and wake requests. It also checks that the power source
 * set through Source lasts across display changes and, together with the slower-on-battery
 * setting, gives the frame-rate divisor.
 */
#include "show/display_rest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using show::DisplayState;
using show::PowerSource;
using show::RestChange;

// Only 0, 1 and 2 map to a state or source; 3 up to the largest 32-bit value gives nullopt. For
// line status only 0 means battery, so 1 and 255 both count as mains.
TEST(DisplayRest, NotificationValuesOutsideTheDefinedOnesAreNoState) {
    const struct {
        uint32_t value;
        std::optional<DisplayState> display;
        std::optional<PowerSource> source;
    } rows[] = {
        {0, DisplayState::kOff, PowerSource::kAc},
        {1, DisplayState::kOn, PowerSource::kBattery},
        {2, DisplayState::kDimmed, PowerSource::kShortTerm},
        {3, std::nullopt, std::nullopt},
        {0xFFFFFFFFu, std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(show::DisplayStateOf(row.value), row.display) << row.value;
        EXPECT_EQ(show::PowerSourceOf(row.value), row.source) << row.value;
    }
    EXPECT_EQ(show::PowerSourceOfLineStatus(0), PowerSource::kBattery);
    EXPECT_EQ(show::PowerSourceOfLineStatus(1), PowerSource::kAc);
    EXPECT_EQ(show::PowerSourceOfLineStatus(255), PowerSource::kAc);  // unknown: a desktop machine
}

// DisplayRest starts awake and rests exactly while the last state was off. Display returns kRest
// only on entering off and kWake only on leaving it, so a first on, a repeated off and a dimmed
// state before any off all give kNone. A dimmed state after an off wakes the show.
TEST(DisplayRest, TheShowRestsOnlyWhileTheDisplayIsOff) {
    // Each row: the notifications in order and what each asks of the show.
    const struct {
        const char* name;
        std::vector<DisplayState> states;
        std::vector<RestChange> changes;
    } rows[] = {
        {"the first notification says on", {DisplayState::kOn}, {RestChange::kNone}},
        {"off, then on", {DisplayState::kOff, DisplayState::kOn}, {RestChange::kRest, RestChange::kWake}},
        {"a repeated off rests once", {DisplayState::kOff, DisplayState::kOff, DisplayState::kOn},
         {RestChange::kRest, RestChange::kNone, RestChange::kWake}},
        {"dimmed is still seen", {DisplayState::kDimmed, DisplayState::kOn}, {RestChange::kNone, RestChange::kNone}},
        {"off, dimmed wakes, on changes nothing", {DisplayState::kOff, DisplayState::kDimmed, DisplayState::kOn},
         {RestChange::kRest, RestChange::kWake, RestChange::kNone}},
        {"dimmed, off, on", {DisplayState::kDimmed, DisplayState::kOff, DisplayState::kOn},
         {RestChange::kNone, RestChange::kRest, RestChange::kWake}},
        {"twice round", {DisplayState::kOff, DisplayState::kOn, DisplayState::kOff, DisplayState::kOn},
         {RestChange::kRest, RestChange::kWake, RestChange::kRest, RestChange::kWake}},
    };
    for (const auto& row : rows) {
        // A fresh DisplayRest for each row, so no row's rest state carries into the next.
        show::DisplayRest rest;
        EXPECT_FALSE(rest.resting()) << row.name;
        // ASSERT ends the test instead of reading past the shorter list when a row's two lists
        // differ in length.
        ASSERT_EQ(row.states.size(), row.changes.size()) << row.name;
        for (size_t i = 0; i < row.states.size(); ++i) {
            EXPECT_EQ(rest.Display(row.states[i]), row.changes[i]) << row.name << ", notification " << i;
            // resting() must match the latest state alone: true after off, false after on or
            // dimmed.
            EXPECT_EQ(rest.resting(), row.states[i] == DisplayState::kOff) << row.name << ", notification " << i;
        }
    }
}

// The divisor is 2 only when the source is battery or short-term and slowerOnBattery is true.
// Mains power, or the setting off, keeps the divisor at 1.
TEST(DisplayRest, HalfTheFrameRateOnlyOnBatteryAndWhenAsked) {
    const struct {
        PowerSource source;
        bool slowerOnBattery;
        int divisor;
    } rows[] = {
        {PowerSource::kAc, false, 1},      {PowerSource::kAc, true, 1},
        {PowerSource::kBattery, false, 1}, {PowerSource::kBattery, true, 2},
        {PowerSource::kShortTerm, false, 1}, {PowerSource::kShortTerm, true, 2},
    };
    for (const auto& row : rows) {
        show::DisplayRest rest;
        rest.Source(row.source);
        EXPECT_EQ(rest.RateDivisor(row.slowerOnBattery), row.divisor)
            << int(row.source) << " " << row.slowerOnBattery;
    }
    // The source is kept across display changes.
    show::DisplayRest rest;
    rest.Source(PowerSource::kBattery);
    rest.Display(DisplayState::kOff);
    rest.Display(DisplayState::kOn);
    EXPECT_EQ(rest.RateDivisor(true), 2);
}

}  // namespace
