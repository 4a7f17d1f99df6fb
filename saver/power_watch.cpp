/*
 * Registers a window for the console display state and power source notifications, holding both
 * handles for as long as the PowerWatch lives, and turns each WM_POWERBROADCAST into a Report. A
 * Report's field is set only when the message carries that setting; the rest stay empty.
 */
#include "saver/power_watch.h"

#include <cstring>
#include <string>

#include "common/debug_output.h"

namespace saver {

namespace {

// GUID_CONSOLE_DISPLAY_STATE and GUID_ACDC_POWER_SOURCE, spelled out: the headers only declare
// them, and the import library that defines them is not one the program links.
constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kPowerSource = {0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};

// A refused registration is traced and gives an empty handle; construction goes on.
win::UniquePowerNotify Register(HWND window, const GUID& setting, const char* name) {
    win::UniquePowerNotify handle(::RegisterPowerSettingNotification(window, &setting, DEVICE_NOTIFY_WINDOW_HANDLE));
    if (!handle) common::DebugOutput(std::string("no power notification for the ") + name);
    return handle;
}

// GUIDs are compared byte for byte.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

PowerWatch::PowerWatch(HWND window)
    : display_(Register(window, kConsoleDisplayState, "display state")),
      source_(Register(window, kPowerSource, "power source")) {}

PowerWatch::Report PowerWatch::Read(WPARAM wp, LPARAM lp) {
    Report report;
    // This message carries no data, so the power source is read afresh from the system.
    if (wp == PBT_APMPOWERSTATUSCHANGE) {
        report.source = CurrentSource();
        return report;
    }
    if (wp != PBT_POWERSETTINGCHANGE || !lp) return report;
    const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lp);
    // Data shorter than a DWORD is ignored rather than read past its end.
    if (setting->DataLength < sizeof(DWORD)) return report;
    DWORD value = 0;
    std::memcpy(&value, setting->Data, sizeof value);
    if (SameGuid(setting->PowerSetting, kConsoleDisplayState)) report.display = show::DisplayStateOf(value);
    if (SameGuid(setting->PowerSetting, kPowerSource)) report.source = show::PowerSourceOf(value);
    return report;
}

show::PowerSource PowerWatch::CurrentSource() {
    SYSTEM_POWER_STATUS status{};
    // If the status cannot be read, the source counts as AC.
    if (!::GetSystemPowerStatus(&status)) return show::PowerSource::kAc;
    return show::PowerSourceOfLineStatus(status.ACLineStatus);
}

}  // namespace saver
