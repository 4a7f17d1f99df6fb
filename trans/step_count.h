#pragma once
// How many animation steps a slideshow transition takes, from the effect speed and the width of
// the window it plays in.

#include <array>

namespace trans {

// Indexed by speed - 1 (speed 1 = smoothest .. 10 = fastest). Speed 3 is 400 in both.
inline constexpr std::array<int, 10> StepsFor800 = {800, 600, 400, 200, 100, 60, 40, 20, 8, 4};
inline constexpr std::array<int, 10> StepsFor1024 = {1024, 768, 400, 256, 128, 64, 32, 16, 8, 4};

inline constexpr int kMinStepCount = 4;

// 800 and 1024 pixels use the tables; any other width gives (width div speed) rounded down to a
// multiple of 4. A speed outside 1..10 counts as the nearest end of the range, and the result
// is never below kMinStepCount, so the effects never divide by zero on a narrow window.
int StepCountFor(int windowWidth, int speed);

}  // namespace trans
