#pragma once
// The order in which an [[items]] table adds the files its patterns found.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace scrpack {

enum class ItemOrder {
    kName,       // by path, numbers by value: "img2" before "img10"
    kDateTaken,  // EXIF date, else file time; equal dates by name
    kRandom,     // shuffled by a seed: the same seed gives the same order everywhere
};

// Letter case ignored; runs of digits compare by their value.
bool NaturalLess(std::string_view a, std::string_view b);

// Orders `files` (paths under `base`, compared by their part below it).
void OrderFiles(std::vector<std::filesystem::path>& files, ItemOrder order, uint64_t seed,
                const std::filesystem::path& base);

}  // namespace scrpack
