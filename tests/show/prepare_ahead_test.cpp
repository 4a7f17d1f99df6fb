// The worker that prepares the next item: results are handed over for the key asked for only, a
// change of key drops the old work, and stopping gives up a job under way.
#include "show/prepare_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A job whose runs the test lets through one at a time, and a record of what happened.
class Script {
public:
    std::string Run(int key, const std::atomic<bool>& cancel) {
        std::unique_lock lock(mutex_);
        started_.push_back(key);
        changed_.notify_all();
        // Held until released, or until the result is no longer wanted.
        while (!release_ && !cancel) changed_.wait_for(lock, 1ms);
        release_ = false;
        if (cancel) cancelled_.push_back(key);
        return "item " + std::to_string(key);
    }
    void Release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        changed_.notify_all();
    }
    void Ready() {
        std::lock_guard lock(mutex_);
        ++readies_;
        changed_.notify_all();
    }
    // Waits (at most a generous while, so a fault fails instead of hanging) until `done` holds.
    template <class Done>
    bool WaitFor(Done done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return done(*this); });
    }

    std::vector<int> started_;
    std::vector<int> cancelled_;
    int readies_ = 0;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool release_ = false;
};

struct Fixture {
    Script script;
    show::PrepareAhead<std::string> ahead{[this](int key, const std::atomic<bool>& cancel) { return script.Run(key, cancel); },
                                          [this] { script.Ready(); }};
};

TEST(PrepareAhead, HandsOverTheResultForTheKeyAskedForOnce) {
    Fixture f;
    f.ahead.Request(3);
    ASSERT_TRUE(f.script.WaitFor([](const Script& s) { return s.started_.size() == 1; }));
    EXPECT_FALSE(f.ahead.Take(3)) << "under way";
    f.ahead.Request(3);  // already under way: no second job
    f.script.Release();
    ASSERT_TRUE(f.script.WaitFor([](const Script& s) { return s.readies_ == 1; }));
    EXPECT_FALSE(f.ahead.Take(4)) << "another key";
    EXPECT_TRUE(f.ahead.Wanted(3));
    EXPECT_EQ(f.ahead.Take(3), "item 3");
    EXPECT_FALSE(f.ahead.Take(3)) << "taken already";
    EXPECT_FALSE(f.ahead.Wanted(3));
    EXPECT_EQ(f.script.started_, std::vector<int>{3});
    EXPECT_TRUE(f.script.cancelled_.empty());
}

TEST(PrepareAhead, AnotherKeyDropsTheWorkUnderWayAndTheResultWaiting) {
    Fixture f;
    f.ahead.Request(1);
    ASSERT_TRUE(f.script.WaitFor([](const Script& s) { return s.started_.size() == 1; }));
    f.ahead.Request(2);  // the show went back: item 1's job gives up
    ASSERT_TRUE(f.script.WaitFor([](const Script& s) { return s.started_.size() == 2; }));
    EXPECT_EQ(f.script.cancelled_, std::vector<int>{1});
    f.script.Release();
    ASSERT_TRUE(f.script.WaitFor([](const Script& s) { return s.readies_ == 1; }));
    EXPECT_FALSE(f.ahead.Take(1));

    f.ahead.Request(5);  // item 2's waiting result goes
    ASSERT_TRUE(f.script.WaitFor([](const Script& s) { return s.started_.size() == 3; }));
    EXPECT_FALSE(f.ahead.Take(2));
    f.script.Release();
    ASSERT_TRUE(f.script.WaitFor([](const Script& s) { return s.readies_ == 2; }));
    EXPECT_EQ(f.ahead.Take(5), "item 5");
    EXPECT_EQ(f.script.started_, (std::vector<int>{1, 2, 5}));
}

TEST(PrepareAhead, TheSameKeyAfterTakingIsPreparedAgain) {
    Fixture f;  // a show of one item composes it anew at every tick
    for (int round = 1; round <= 2; ++round) {
        f.ahead.Request(0);
        f.script.Release();
        ASSERT_TRUE(f.script.WaitFor([&](const Script& s) { return s.readies_ == round; }));
        EXPECT_EQ(f.ahead.Take(0), "item 0");
    }
}

TEST(PrepareAhead, StoppingGivesUpTheJobUnderWayWithoutAResult) {
    Fixture f;
    f.ahead.Request(7);
    ASSERT_TRUE(f.script.WaitFor([](const Script& s) { return s.started_.size() == 1; }));
    f.ahead.Stop();  // returns only once the job has given up
    EXPECT_EQ(f.script.cancelled_, std::vector<int>{7});
    EXPECT_EQ(f.script.readies_, 0);
    f.ahead.Request(8);
    EXPECT_FALSE(f.ahead.Wanted(8)) << "stopped";
}

TEST(PrepareAhead, DropForgetsTheRequest) {
    Fixture f;
    f.ahead.Request(4);
    ASSERT_TRUE(f.script.WaitFor([](const Script& s) { return s.started_.size() == 1; }));
    f.ahead.Drop();
    EXPECT_FALSE(f.ahead.Wanted(4));
    f.ahead.Request(4);  // asked again: a new job, the old one gave up
    ASSERT_TRUE(f.script.WaitFor([](const Script& s) { return s.started_.size() == 2; }));
    EXPECT_EQ(f.script.cancelled_, std::vector<int>{4});
    f.script.Release();
    ASSERT_TRUE(f.script.WaitFor([](const Script& s) { return s.readies_ == 1; }));
    EXPECT_EQ(f.ahead.Take(4), "item 4");
}

}  // namespace
