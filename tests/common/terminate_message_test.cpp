#include "common/terminate_message.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace {

struct NotAStdException {};

// What is being handled decides the message; called from inside a catch block, as the runtime
// calls a terminate handler with the escaped exception being handled.
template <typename Thrown>
std::string MessageWhileHandling(Thrown thrown) {
    try {
        throw thrown;
    } catch (...) {
        return common::TerminateMessage();
    }
}

TEST(TerminateMessage, SaysWhatWasThrownAndWhatItSays) {
    const std::string prefix = "terminate called after throwing an instance of '";
    EXPECT_EQ(MessageWhileHandling(std::runtime_error("the package is gone")),
              prefix + typeid(std::runtime_error).name() + "'\n  what():  the package is gone");
    EXPECT_EQ(MessageWhileHandling(std::out_of_range("index 7")),
              prefix + typeid(std::out_of_range).name() + "'\n  what():  index 7");
    EXPECT_EQ(MessageWhileHandling(42), prefix + typeid(int).name() + "'");
    EXPECT_EQ(MessageWhileHandling(NotAStdException{}), prefix + typeid(NotAStdException).name() + "'");
}

TEST(TerminateMessage, WithoutAnExceptionSaysSo) {
    EXPECT_EQ(common::TerminateMessage(), "terminate called without an active exception");
    // Once a catch block has ended, nothing is being handled any more.
    try {
        throw std::runtime_error("handled");
    } catch (...) {
    }
    EXPECT_EQ(common::TerminateMessage(), "terminate called without an active exception");
}

[[noreturn]] void ThrowLogicError() { throw std::logic_error("no item to show"); }

// The exception leaves a noexcept function, so the runtime ends the program (a throw straight out
// of the death test's statement would be caught by the test framework).
void EscapeNoexcept() noexcept { ThrowLogicError(); }

TEST(TerminateMessageDeathTest, AnEscapedExceptionEndsTheProgramWithItsMessage) {
    EXPECT_DEATH(
        {
            std::set_terminate(common::TerminateWithMessage);
            EscapeNoexcept();
        },
        // The type as the compiler names it: the runtime's own handler would print it demangled.
        std::string("terminate called after throwing an instance of '") + typeid(std::logic_error).name() +
            "'\n  what\\(\\):  no item to show");
    EXPECT_DEATH(
        {
            std::set_terminate(common::TerminateWithMessage);
            std::terminate();
        },
        "terminate called without an active exception");
}

}  // namespace
