/*
 * Orders the files an [[items]] table found. OrderFiles pairs each path with its text below base,
 * sorts the pairs by NaturalLess, then keeps that order, re-sorts by taken date with ties left in
 * name order, or shuffles it with a seeded generator; the name sort comes first so every order
 * starts from the same sequence however the files were listed.
 */
#include "item_order.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "photo_date.h"
#include "tools/scrpack/common/paths.h"

namespace scrpack {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// SplitMix64: a tiny generator whose sequence is fixed by its definition, unlike the standard
// distributions, so a seed orders the files alike on every system.
uint64_t NextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string Shown(const std::filesystem::path& file, const std::filesystem::path& base) {
    const std::filesystem::path relative = file.lexically_relative(base);
    return PathToUtf8((relative.empty() ? file : relative).generic_u8string());
}

}  // namespace

// Example: "img2" against "img10" compares the digit runs "2" and "10" by length, so img2 comes
// first; "a007" and "a7" both strip to "7" and tie.
bool NaturalLess(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            size_t ei = i, ej = j;
            while (ei < a.size() && IsDigit(a[ei])) ++ei;
            while (ej < b.size() && IsDigit(b[ej])) ++ej;
            // Leading zeros do not count; then the longer number is the larger.
            size_t si = i, sj = j;
            while (si + 1 < ei && a[si] == '0') ++si;
            while (sj + 1 < ej && b[sj] == '0') ++sj;
            const std::string_view na = a.substr(si, ei - si), nb = b.substr(sj, ej - sj);
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei, j = ej;
            continue;
        }
        const char ca = char(std::tolower(static_cast<unsigned char>(a[i])));
        const char cb = char(std::tolower(static_cast<unsigned char>(b[j])));
        if (ca != cb) return ca < cb;
        ++i, ++j;
    }
    // When one string runs out first it is the lesser: "img" before "img2".
    if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
    return a < b;  // equal but for case or zeros: any fixed order
}

void OrderFiles(std::vector<std::filesystem::path>& files, ItemOrder order, uint64_t seed,
                const std::filesystem::path& base, PhotoFacts& facts) {
    std::vector<std::pair<std::string, std::filesystem::path>> named;
    for (auto& f : files) named.emplace_back(Shown(f, base), std::move(f));
    const auto byName = [](const auto& x, const auto& y) { return NaturalLess(x.first, y.first); };
    std::stable_sort(named.begin(), named.end(), byName);
    if (order == ItemOrder::kDateTaken) {
        std::vector<std::pair<int64_t, size_t>> keys;
        for (size_t i = 0; i < named.size(); ++i) {
            const gfx::codec::meta::PhotoMeta& meta = facts.Of(named[i].second);
            // A file whose meta has no taken date gets key 0. Indexes are in name order and the
            // sort is stable, so equal keys keep name order.
            keys.emplace_back(meta.taken ? meta.taken->Key() : 0, i);
        }
        std::stable_sort(keys.begin(), keys.end());
        std::vector<std::pair<std::string, std::filesystem::path>> dated;
        for (const auto& [date, i] : keys) dated.push_back(std::move(named[i]));
        named = std::move(dated);
    } else if (order == ItemOrder::kRandom) {
        uint64_t state = seed;
        // Fisher–Yates from the back: element i-1 is swapped with one picked from [0, i), so a
        // seed gives one order for one set of names.
        for (size_t i = named.size(); i > 1; --i) std::swap(named[i - 1], named[size_t(NextRandom(state) % i)]);
    }
    files.clear();
    for (auto& [name, f] : named) files.push_back(std::move(f));
}

void OrderFiles(std::vector<std::filesystem::path>& files, ItemOrder order, uint64_t seed,
                const std::filesystem::path& base) {
    // The facts read here are dropped when this returns.
    PhotoFacts facts;
    OrderFiles(files, order, seed, base, facts);
}

}  // namespace scrpack
