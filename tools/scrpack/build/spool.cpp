/*
 * Holds prepared entry bytes until the package is written. Keep reserves room against the memory
 * budget through an atomic counter and returns a buffer source; once the budget is spent, it
 * writes the bytes to a numbered work file and returns that file opened. The work folder is
 * created lazily under a mutex, and the destructor removes it only when it was created.
 */
#include "spool.h"

#include <system_error>

#include "builder.h"
#include "common/package/file_io.h"
#include "tools/scrpack/common/paths.h"

namespace scrpack {

Spool::Spool(std::filesystem::path folder, uint64_t memoryBudget) : folder_(std::move(folder)), budget_(memoryBudget) {}

Spool::~Spool() {
    if (!created_) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    if (ec) std::fprintf(stderr, "scrpack: note: cannot remove the work folder %s: %s\n", PathToUtf8(folder_).c_str(), ec.message().c_str());
}

std::filesystem::path Spool::NewFile() {
    std::lock_guard lock(mutex_);
    if (!created_) {
        std::error_code ec;
        if (!std::filesystem::create_directory(folder_, ec)) {
            throw OutputError("cannot create the work folder " + PathToUtf8(folder_) + ": " +
                              (ec ? ec.message() : std::string("it exists")));
        }
        created_ = true;
    }
    return folder_ / ("entry-" + std::to_string(count_++));
}

bool Spool::Reserve(uint64_t bytes) {
    uint64_t now = inMemory_.load();
    // compare_exchange_weak reloads `now` on failure, so a reservation that another thread made
    // meanwhile is counted, and the loop gives up as soon as the sum no longer fits.
    while (now + bytes <= budget_) {
        if (inMemory_.compare_exchange_weak(now, now + bytes)) return true;
    }
    return false;
}

std::shared_ptr<const package::ByteSource> Spool::Keep(std::vector<uint8_t> bytes) {
    if (Reserve(bytes.size())) return std::make_shared<package::BufferSource>(std::move(bytes));
    const std::filesystem::path file = NewFile();
    {
        std::error_code error;
        std::optional<package::OutputFile> out = package::OutputFile::Create(file, error);
        if (out && !(out->Write(bytes) && out->Close())) error = out->error();
        if (error) throw OutputError("cannot write the work file " + PathToUtf8(file) + ": " + package::ErrorText(error));
    }
    std::optional<package::InputFile> in = package::InputFile::Open(file);
    if (!in) throw BuildError("cannot read back the work file " + PathToUtf8(file));
    return std::make_shared<package::InputFile>(std::move(*in));
}

}  // namespace scrpack
