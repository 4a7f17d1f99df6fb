/*
 * Checks that DebugOutput writes its text as one line on stderr. TraceCaughtException does the
 * same with its label followed by the exception's message, or a fixed text when the thrown value
 * is not a std::exception.
 */
#include "common/debug_output.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(DebugOutput, SwallowedErrorsLeaveALineOnStderr) {
    testing::internal::CaptureStderr();
    common::DebugOutput("plain line");
    try {
        throw std::runtime_error("the logo does not decode");
    } catch (...) {
        common::TraceCaughtException("slideshow");
    }
    try {
        throw 42;
    } catch (...) {
        common::TraceCaughtException("worker");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "plain line\nslideshow: the logo does not decode\nworker: an exception of unknown type\n");
}

}  // namespace
