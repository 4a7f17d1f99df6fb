#pragma once
// A random source whose answers a test chooses, which also records every range it was asked for.

#include <functional>
#include <vector>

#include "common/random.h"

namespace compose::testing {

class ScriptedRandom final : public common::RandomSource {
public:
    // Answers in order; past the end (or for n <= 0) the answer is 0.
    explicit ScriptedRandom(std::vector<int> answers = {}) : answers_(std::move(answers)) {}
    // Answers computed from the range, e.g. the largest value n - 1.
    explicit ScriptedRandom(std::function<int(int)> rule) : rule_(std::move(rule)) {}

    int Below(int n) override {
        asked.push_back(n);
        int v = 0;
        if (rule_) {
            v = rule_(n);
        } else if (next_ < answers_.size()) {
            v = answers_[next_++];
        }
        return n > 0 ? v : 0;
    }

    std::vector<int> asked;

private:
    std::vector<int> answers_;
    size_t next_ = 0;
    std::function<int(int)> rule_;
};

}  // namespace compose::testing
