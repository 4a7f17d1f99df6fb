/*
 * Implements output that is written to a part file and then renamed. PrepareOutput checks a target
 * before any work starts. AtomicOutputFile creates a randomly tagged part file beside the target,
 * hands it out as a sink, and on Commit closes it and renames it over the target.
 */
#include "atomic_file.h"

#include <random>
#include <system_error>

#include "part_files.h"
#include "paths.h"

namespace scrpack {

namespace {

std::string CannotWrite(const std::filesystem::path& target, const std::string& reason) {
    return "cannot write " + PathToUtf8(target) + ": " + reason;
}

// The tag runs from 0 to 999999, so two writers of the same target rarely pick the same part name.
std::string RandomTag() {
    std::random_device random;
    return std::to_string(random() % 1000000);
}

}  // namespace

std::vector<std::string> PrepareOutput(const std::filesystem::path& target) {
    std::error_code ec;
    // Errors are ignored: a target that does not exist yet has status not_found, which passes both
    // checks below.
    const std::filesystem::file_status status = std::filesystem::status(target, ec);
    if (std::filesystem::is_directory(status)) throw OutputError(CannotWrite(target, "it is a folder"));
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw OutputError(CannotWrite(target, "it is not a regular file (a device or a pipe)"));
    }
    std::vector<std::string> notes;
    const SweptParts swept = SweepStaleParts(target);
    for (const std::filesystem::path& p : swept.removed) {
        notes.push_back("removed " + PathToUtf8(p) + ", left unfinished by an earlier run that was stopped");
    }
    for (const std::string& f : swept.failed) notes.push_back("cannot remove the unfinished " + f);
    // Creating the part file through the constructor makes a folder that refuses new files throw
    // OutputError here. The destructor then removes the empty part, since it is never committed.
    AtomicOutputFile probe(target);  // created and removed again: the folder takes new files
    return notes;
}

AtomicOutputFile::AtomicOutputFile(std::filesystem::path target, const std::atomic<bool>* cancel)
    : target_(std::move(target)), cancel_(cancel) {
    std::error_code error;
    // Up to 8 tags are tried. A tag whose part file already exists is skipped without being
    // opened, so another writer's part is never truncated; error keeps the reason from the last
    // Create that failed.
    for (int attempt = 0; attempt < 8 && !file_; ++attempt) {
        temp_ = PartPath(target_, RandomTag());
        std::error_code ec;
        if (!std::filesystem::exists(temp_, ec)) file_ = package::OutputFile::Create(temp_, error);
    }
    if (!file_) {
        throw OutputError(CannotWrite(target_, "cannot create " + PathToUtf8(temp_.filename()) + " beside it: " +
                                                   package::ErrorText(error)));
    }
}

AtomicOutputFile::~AtomicOutputFile() {
    // After Commit the part file has become the target, so it must not be removed.
    if (committed_) return;
    // The file is closed before removal, so no open handle is left on it.
    file_.reset();
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
}

void AtomicOutputFile::ThrowIfFailed() const {
    if (file_->error()) throw OutputError(CannotWrite(target_, package::ErrorText(file_->error())));
}

void AtomicOutputFile::Commit() {
    // Cancellation is checked before closing, so an interrupted build leaves the target as it was
    // and the destructor removes the part.
    if (cancel_ && cancel_->load()) throw BuildInterrupted();
    if (!file_->Close()) ThrowIfFailed();
    std::error_code ec;
    // rename replaces an existing target, so the old file stays in place until the new one is
    // complete.
    std::filesystem::rename(temp_, target_, ec);
    if (ec) throw OutputError(CannotWrite(target_, "cannot rename the finished file to it: " + ec.message()));
    committed_ = true;
}

}  // namespace scrpack
