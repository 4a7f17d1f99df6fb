/*
 * Takes the step count from the fixed table for an 800 or 1024 pixel window, otherwise from width
 * div clamped speed.
 */
#include "trans/step_count.h"

#include <algorithm>

namespace trans {

int StepCountFor(int windowWidth, int speed) {
    speed = std::clamp(speed, 1, 10);
    if (windowWidth == 800) return StepsFor800[size_t(speed - 1)];
    if (windowWidth == 1024) return StepsFor1024[size_t(speed - 1)];
    return std::max(kMinStepCount, windowWidth / speed / 4 * 4);
}

}  // namespace trans
