#pragma once
// A random source that replays fixed values (each taken modulo n) and counts the calls.

#include <vector>

#include "common/random.h"

class ScriptedRandom final : public common::RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
    int Below(int n) override {
        ++calls;
        if (n <= 0) return 0;
        const int v = values_.empty() ? 0 : values_[next_++ % values_.size()];
        return v % n;
    }
    int calls = 0;

private:
    std::vector<int> values_;
    size_t next_ = 0;
};
