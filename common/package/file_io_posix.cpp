/*
 * Implements file sources and sinks on POSIX descriptors. Open and Create hand back objects that
 * own their descriptor; moves transfer it, and the destructor or Close releases it. InputFile
 * reads at absolute offsets with pread, so its reads share no file position. OutputFile writes at
 * the descriptor's own position, which CopyBetweenFiles also advances.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "file_io.h"

namespace package {

namespace {

// A negative descriptor means nothing is open and counts as a successful close, so closing twice
// or closing a moved-from file reports no error.
bool CloseFd(intptr_t fd) { return fd < 0 || ::close(int(fd)) == 0; }

std::error_code LastError() { return {errno, std::generic_category()}; }

}  // namespace

std::optional<InputFile> InputFile::Open(const common::FilePath& path) {
    std::error_code ignored;
    return Open(path, ignored);
}

std::optional<InputFile> InputFile::Open(const common::FilePath& path, std::error_code& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = LastError();
        return std::nullopt;
    }
    struct stat st {};
    // Only regular files are taken, since the size is read once here and reads stop at it; a
    // directory fails with is_a_directory, anything else with invalid_seek.
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        error = !known                ? LastError()
                : S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                      : std::make_error_code(std::errc::invalid_seek);  // a pipe or a device
        ::close(fd);
        return std::nullopt;
    }
    return InputFile(fd, uint64_t(st.st_size));
}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        CloseFd(handle_);
        // The source is left without a descriptor, so its destructor closes nothing.
        handle_ = std::exchange(other.handle_, kNone);
        size_ = other.size_;
        readError_ = other.readError_.load();
    }
    return *this;
}

InputFile::~InputFile() { CloseFd(handle_); }

std::error_code InputFile::readError() const {
    const int code = readError_;
    return code ? std::error_code(code, std::generic_category()) : std::error_code();
}

size_t InputFile::ReadAt(uint64_t offset, std::span<uint8_t> out) const {
    size_t done = 0;
    // Reads stop at the size seen at Open, so bytes appended later are never read.
    while (done < out.size() && offset + done < size_) {
        const ssize_t n = ::pread(int(handle_), out.data() + done, out.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // A failure records errno. A read of 0 means the file is now shorter than when it was
        // opened; it ends the loop without recording an error.
        if (n < 0) readError_ = errno;
        if (n <= 0) break;
        done += size_t(n);
    }
    return done;
}

std::optional<OutputFile> OutputFile::Create(const common::FilePath& path) {
    std::error_code ignored;
    return Create(path, ignored);
}

std::optional<OutputFile> OutputFile::Create(const common::FilePath& path, std::error_code& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = LastError();
        return std::nullopt;
    }
    return OutputFile(fd);
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        CloseFd(handle_);
        handle_ = std::exchange(other.handle_, kNone);
        error_ = other.error_;
    }
    return *this;
}

OutputFile::~OutputFile() { CloseFd(handle_); }

bool OutputFile::Write(std::span<const uint8_t> bytes) {
    if (handle_ == kNone) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the buffer, so the loop submits the rest; a return of 0 is
        // recorded as io_error.
        const ssize_t n = ::write(int(handle_), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(n < 0 ? LastError() : std::make_error_code(std::errc::io_error));
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool OutputFile::Close() {
    // The descriptor is taken out first, so the destructor does not close it again even when close
    // fails.
    if (CloseFd(std::exchange(handle_, kNone))) return true;
    Fail(LastError());
    return false;
}

uint64_t CopyBetweenFiles(const InputFile& in, uint64_t offset, uint64_t length, OutputFile& out) {
    uint64_t done = 0;
    while (done < length && in.handle_ != InputFile::kNone && out.handle_ != OutputFile::kNone) {
        // Passing `from` leaves the input's own position untouched. The null output offset writes
        // at the output's position and advances it, so the copy lands after earlier Writes; each
        // call asks for at most 1 GiB.
        loff_t from = loff_t(offset + done);
        const size_t want = size_t(std::min<uint64_t>(length - done, uint64_t(1) << 30));
        const ssize_t n = ::copy_file_range(int(in.handle_), &from, int(out.handle_), nullptr, want, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // not supported here (other file systems, old kernels): the caller copies
        done += uint64_t(n);
    }
    return done;
}

std::string ErrorText(const std::error_code& error) { return error.message(); }

}  // namespace package
