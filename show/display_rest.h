#pragma once
// Whether the show rests. While Windows has the display off nobody sees the show, so nothing is
// decoded, composed or animated and the music holds; when the display comes back (on, or dimmed,
// which is still seen) the show goes on where it stood. Apart from that, on battery power the
// user may ask for animation at half the frame rate.

#include <cstdint>
#include <optional>

namespace show {

// The console display as the system's power notifications report it.
enum class DisplayState { kOff = 0, kOn = 1, kDimmed = 2 };
// Where the power comes from: mains, battery, or a short-term source such as a UPS.
enum class PowerSource { kAc = 0, kBattery = 1, kShortTerm = 2 };

// A notification's value as a state; none for a value the system does not define.
std::optional<DisplayState> DisplayStateOf(uint32_t value);
std::optional<PowerSource> PowerSourceOf(uint32_t value);
// The source from the line status of the system's power status: 0 offline (battery), 1 online;
// anything else (255, unknown) counts as mains, as a desktop machine reports.
PowerSource PowerSourceOfLineStatus(uint8_t lineStatus);

// What a notification asks of the show.
enum class RestChange { kNone, kRest, kWake };

class DisplayRest {
public:
    // A display notification: kRest as the display goes off, kWake as it comes back, kNone when
    // nothing changes for the show (a repeat, on after dimmed and back).
    RestChange Display(DisplayState state);
    bool resting() const { return resting_; }

    void Source(PowerSource source) { source_ = source; }
    PowerSource source() const { return source_; }

    // What the wait between animation frames (transitions, drift) is multiplied by: 2 (half the
    // frame rate) while on battery or a short-term source when `slowerOnBattery`, else 1.
    int RateDivisor(bool slowerOnBattery) const;

private:
    bool resting_ = false;
    PowerSource source_ = PowerSource::kAc;
};

}  // namespace show
