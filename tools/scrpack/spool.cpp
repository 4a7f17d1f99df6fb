/*
 * Keeps build buffers within a shared memory budget and spills the rest to numbered files in a
 * work folder created on first need beside `near`. Keep asks Reserve for room: a buffer that fits
 * becomes a memory source, any other is written, closed and reopened as a file source. mutex_
 * guards the folder and the counter, the budget is atomic, and the destructor deletes the folder
 * with all its files.
 */
#include "spool.h"

#include <random>
#include <system_error>

#include "builder.h"
#include "common/package/file_io.h"
#include "paths.h"

namespace scrpack {

Spool::Spool(std::filesystem::path near, uint64_t memoryBudget) : near_(std::move(near)), budget_(memoryBudget) {}

Spool::~Spool() {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    if (ec) std::fprintf(stderr, "scrpack: note: cannot remove the work folder %s: %s\n", PathToUtf8(folder_).c_str(), ec.message().c_str());
}

std::filesystem::path Spool::NewFile() {
    std::lock_guard lock(mutex_);
    if (folder_.empty()) {
        std::random_device random;
        // create_directory also returns false when a folder of this random name already exists,
        // and that case throws too.
        std::filesystem::path folder = near_ / (".scrpack-" + std::to_string(random() % 100000000));
        std::error_code ec;
        if (!std::filesystem::create_directory(folder, ec)) throw BuildError("cannot create a work folder in " + PathToUtf8(near_));
        folder_ = folder;
    }
    return folder_ / ("entry-" + std::to_string(count_++));
}

bool Spool::Reserve(uint64_t bytes) {
    uint64_t now = inMemory_.load();
    // A failed compare_exchange_weak reloads `now`, so the budget test is repeated against the
    // current total.
    while (now + bytes <= budget_) {
        if (inMemory_.compare_exchange_weak(now, now + bytes)) return true;
    }
    return false;
}

std::shared_ptr<const package::ByteSource> Spool::Keep(std::vector<uint8_t> bytes) {
    if (Reserve(bytes.size())) return std::make_shared<package::BufferSource>(std::move(bytes));
    const std::filesystem::path file = NewFile();
    {
        std::optional<package::OutputFile> out = package::OutputFile::Create(file);
        if (!out || !out->Write(bytes) || !out->Close()) throw BuildError("cannot write the work file " + PathToUtf8(file));
    }
    std::optional<package::InputFile> in = package::InputFile::Open(file);
    if (!in) throw BuildError("cannot read back the work file " + PathToUtf8(file));
    return std::make_shared<package::InputFile>(std::move(*in));
}

}  // namespace scrpack
