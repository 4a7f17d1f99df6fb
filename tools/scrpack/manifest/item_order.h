#pragma once
// The order in which an [[items]] table adds the files its patterns found.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace scrpack {

class PhotoFacts;

enum class ItemOrder {
    kName,       // by path, numbers by value: "img2" before "img10"
    kDateTaken,  // the date the file says it was taken (photo_date.h), else its time; equal dates by name
    kRandom,     // shuffled by a seed: the same seed gives the same order everywhere
};

// Letter case ignored; runs of digits compare by their value.
bool NaturalLess(std::string_view a, std::string_view b);

// Orders `files` (paths under `base`, compared by their part below it); dates are read through
// `facts`, which keeps them for the captions.
void OrderFiles(std::vector<std::filesystem::path>& files, ItemOrder order, uint64_t seed,
                const std::filesystem::path& base, PhotoFacts& facts);
void OrderFiles(std::vector<std::filesystem::path>& files, ItemOrder order, uint64_t seed,
                const std::filesystem::path& base);

}  // namespace scrpack
