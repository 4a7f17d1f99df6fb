/*
 * Implements the Windows side of the package's file access: InputFile opens an existing file for
 * reading, takes its size once at open and serves reads at absolute offsets, while OutputFile
 * creates or truncates a file and writes bytes in sequence. Both keep the raw handle as an integer
 * and give it to a win::UniqueFile only to open or close it. On move, each takes the other's
 * handle and leaves it holding kNone. Reads and writes are split into chunks of at most kMaxIo
 * bytes. Read failures stick in an atomic code that readError returns, write and close failures go
 * to Fail, and ErrorText turns a code into UTF-8 text.
 */
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "file_io.h"
#include "handles/handles.h"

namespace package {

namespace {

// The files keep their handle as a number (their header is portable); these hand it to and take
// it back from the handle library.
HANDLE AsHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }
// Releases ownership so the handle outlives the UniqueFile; the returned number must later pass
// through CloseStored or Close, or the handle stays open.
intptr_t Stored(win::UniqueFile file) { return reinterpret_cast<intptr_t>(file.release()); }
void CloseStored(intptr_t h) {
    const win::UniqueFile owner(AsHandle(h));  // closed as it goes
}

// ReadFile and WriteFile take 32-bit counts.
constexpr size_t kMaxIo = 1u << 30;

// Must run before any other API call that could overwrite the thread's last error.
std::error_code LastError() { return {int(GetLastError()), std::system_category()}; }

}  // namespace

std::optional<InputFile> InputFile::Open(const common::FilePath& path) {
    std::error_code ignored;
    return Open(path, ignored);
}

std::optional<InputFile> InputFile::Open(const common::FilePath& path, std::error_code& error) {
    // FILE_SHARE_READ lets other readers open the file at the same time but refuses writers while
    // this handle is open.
    win::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = LastError();
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    // The size is taken once here, and ReadAt never reads past it even if the file grows later.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) {
        error = LastError();
        return std::nullopt;
    }
    return InputFile(Stored(std::move(file)), uint64_t(size.QuadPart));
}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        // The inner exchange empties other so its destructor closes nothing; the outer one
        // installs the new handle and hands back the old one, which is closed.
        CloseStored(std::exchange(handle_, std::exchange(other.handle_, kNone)));
        size_ = other.size_;
        readError_ = other.readError_.load();
    }
    return *this;
}

InputFile::~InputFile() { CloseStored(handle_); }

std::error_code InputFile::readError() const {
    const int code = readError_;
    return code ? std::error_code(code, std::system_category()) : std::error_code();
}

// Reads at an absolute offset given in the OVERLAPPED structure, so callers need not seek. Returns
// how many bytes landed in out, which is short at the end of the file or on error. Example: size_
// 100, offset 90, out of 20 bytes: one read gets 10, then offset + done reaches 100 and 10 is
// returned.
size_t InputFile::ReadAt(uint64_t offset, std::span<uint8_t> out) const {
    size_t done = 0;
    while (done < out.size() && offset + done < size_) {
        const uint64_t at = offset + done;
        // The 64-bit position is split into two 32-bit halves: 0x100000010 gives Offset 0x10 and
        // OffsetHigh 1.
        OVERLAPPED where{};
        where.Offset = DWORD(at);
        where.OffsetHigh = DWORD(at >> 32);
        DWORD got = 0;
        // At most 1 GiB per call, so a 3 GiB request takes three reads.
        const DWORD want = DWORD(std::min(out.size() - done, kMaxIo));
        if (!ReadFile(AsHandle(handle_), out.data() + done, want, &got, &where)) {
            // Reaching the end is not an error. Any other failure is kept in readError_, and the
            // loop stops with what was read so far.
            if (GetLastError() != ERROR_HANDLE_EOF) readError_ = int(GetLastError());
            break;
        }
        // A successful read of zero bytes means nothing more is there; without this check the loop
        // would spin.
        if (got == 0) break;
        done += got;
    }
    return done;
}

std::optional<OutputFile> OutputFile::Create(const common::FilePath& path) {
    std::error_code ignored;
    return Create(path, ignored);
}

std::optional<OutputFile> OutputFile::Create(const common::FilePath& path, std::error_code& error) {
    // CREATE_ALWAYS truncates an existing file to zero length.
    win::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = LastError();
        return std::nullopt;
    }
    return OutputFile(Stored(std::move(file)));
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        CloseStored(std::exchange(handle_, std::exchange(other.handle_, kNone)));
        error_ = other.error_;
    }
    return *this;
}

OutputFile::~OutputFile() { CloseStored(handle_); }

bool OutputFile::Write(std::span<const uint8_t> bytes) {
    // A closed or moved-from file refuses writes without calling the system.
    if (handle_ == kNone) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD put = 0;
        const DWORD want = DWORD(std::min(bytes.size() - done, kMaxIo));
        if (!WriteFile(AsHandle(handle_), bytes.data() + done, want, &put, nullptr)) {
            Fail(LastError());
            return false;
        }
        // Success with no bytes written would otherwise loop forever, so it is reported as
        // ERROR_WRITE_FAULT.
        if (put == 0) {
            Fail({ERROR_WRITE_FAULT, std::system_category()});
            return false;
        }
        done += put;
    }
    return true;
}

// Written data can still fail to reach the disk here, so the result of closing counts: the one
// handle not closed through its owner.
bool OutputFile::Close() {
    // handle_ is cleared first so the destructor never closes this handle a second time, even when
    // CloseHandle fails.
    const HANDLE h = AsHandle(std::exchange(handle_, kNone));
    if (h == INVALID_HANDLE_VALUE || CloseHandle(h)) return true;
    Fail(LastError());
    return false;
}

uint64_t CopyBetweenFiles(const InputFile&, uint64_t, uint64_t, OutputFile&) { return 0; }

// The runtime's text for a Windows error code is not the system's; FormatMessage gives that.
std::string ErrorText(const std::error_code& error) {
    // Codes of other categories use their own message.
    if (error.category() != std::system_category()) return error.message();
    wchar_t text[512] = {};
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   DWORD(error.value()), 0, text, DWORD(std::size(text)), nullptr);
    // When the system has no text for the code, a generic message with the number is returned.
    if (n == 0) return "Windows error " + std::to_string(error.value());
    std::wstring wide(text, n);
    // Trims the trailing period, carriage return and line feed that system texts end with.
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.' || wide.back() == L' ')) {
        wide.pop_back();
    }
    // The first call only measures the UTF-8 length and the second fills a buffer of exactly that
    // size; a failed measure gives 0 and so an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

}  // namespace package
