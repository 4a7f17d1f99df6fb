#pragma once
// The table the build generates from the page's files (embed_files.cmake).
#include <cstddef>

namespace studio::page::detail {

struct EmbeddedFile {
    const char* path;  // as the browser asks for it: "/views/items.js"
    const unsigned char* bytes;
    std::size_t size;
};

extern const EmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;

}  // namespace studio::page::detail
