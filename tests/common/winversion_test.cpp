/*
 * Checks WindowsVersionCode against a table in which each row pairs an optional platform, major,
 * minor and service-pack input with the code it must return. The value -1 marks an absent version
 * or any combination the function does not map.
 */
#include "common/winversion.h"

#include <gtest/gtest.h>

namespace {

using common::OsPlatform;
using common::OsVersion;
using common::WindowsVersionCode;

TEST(WindowsVersionCode, EveryRowOfTheTable) {
    struct Row { std::optional<OsVersion> v; int want; };
    const auto v9x = [](unsigned ma, unsigned mi, std::string sp = "") {
        return OsVersion{OsPlatform::Windows9x, ma, mi, std::move(sp)};
    };
    const auto nt = [](unsigned ma, unsigned mi) { return OsVersion{OsPlatform::WindowsNT, ma, mi, "Service Pack 1"}; };
    // For 9x version 4.10, only an uppercase A as the second character of the service-pack string
    // gives 2. NT rows all carry a service pack, and several versions share a code: 3.51 and 4.0
    // give 4, and 6.0 to 6.3 give 7.
    const Row rows[] = {
        {std::nullopt, -1},
        {v9x(4, 0), 0},
        {v9x(4, 10, " A "), 2},
        {v9x(4, 10, "A"), 1},    // "A" must be the second character
        {v9x(4, 10, " a"), 1},   // case-sensitive
        {v9x(4, 10), 1},
        {v9x(4, 90), 3},
        {v9x(4, 3), -1},
        {v9x(5, 0), -1},
        {nt(3, 51), 4},
        {nt(4, 0), 4},
        {nt(5, 0), 5},
        {nt(5, 1), 6},
        {nt(5, 2), -1},
        {nt(6, 0), 7},
        {nt(6, 1), 7},
        {nt(6, 3), 7},
        {nt(10, 0), -1},
        {OsVersion{OsPlatform::Win32s, 6, 1, ""}, -1},
        {OsVersion{static_cast<OsPlatform>(3), 6, 1, ""}, -1},
    };
    // The table has no names, so the row index in the message identifies the row that failed.
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(WindowsVersionCode(rows[i].v), rows[i].want) << "row " << i;
}

}  // namespace
