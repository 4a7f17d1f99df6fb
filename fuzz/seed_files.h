#pragma once
// What the seed writers share: recognisable filler bytes, writing a seed, and the one argument.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "common/package/file_io.h"

namespace fuzz {

// `n` bytes of `text` over and over.
inline std::vector<uint8_t> Repeat(std::string_view text, size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(text[i % text.size()]);
    return v;
}

inline bool Save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    auto out = package::OutputFile::Create(path);
    return out && out->Write(bytes) && out->Close();
}

// The corpus folder named by the only argument, made when missing; nullopt (usage printed) else.
inline std::optional<std::filesystem::path> CorpusFolder(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return std::nullopt;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace fuzz
