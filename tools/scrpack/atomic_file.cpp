/*
 * Writes through a randomly named sibling file that Commit closes and renames over the target. The
 * destructor removes that temporary file unless Commit got through the rename.
 */
#include "atomic_file.h"

#include <random>
#include <stdexcept>
#include <system_error>

#include "paths.h"

namespace scrpack {

AtomicOutputFile::AtomicOutputFile(std::filesystem::path target) : target_(std::move(target)) {
    std::random_device random;
    // Up to 8 random names are tried, and a name that already exists is skipped.
    for (int attempt = 0; attempt < 8 && !file_; ++attempt) {
        std::filesystem::path name = target_.filename();
        name += ".part-" + std::to_string(random() % 1000000);
        temp_ = target_.parent_path() / name;
        std::error_code ec;
        if (!std::filesystem::exists(temp_, ec)) file_ = package::OutputFile::Create(temp_);
    }
    if (!file_) throw std::runtime_error("cannot create a file beside " + PathToUtf8(target_));
}

AtomicOutputFile::~AtomicOutputFile() {
    if (committed_) return;
    file_.reset();
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
}

void AtomicOutputFile::Commit() {
    // Closing comes first so that every byte is written before the rename. If the close fails,
    // committed_ stays false and the destructor removes the temporary file.
    if (!file_->Close()) throw std::runtime_error("cannot finish writing " + PathToUtf8(target_));
    std::error_code ec;
    // The temporary file lies in the target's folder, so the rename replaces the target in one
    // step.
    std::filesystem::rename(temp_, target_, ec);
    if (ec) throw std::runtime_error("cannot rename the finished file to " + PathToUtf8(target_) + ": " + ec.message());
    committed_ = true;
}

}  // namespace scrpack
