#include <windows.h>

#include <algorithm>
#include <utility>

#include "file_io.h"

namespace package {

namespace {

HANDLE AsHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

bool CloseIfOpen(intptr_t h) { return AsHandle(h) == INVALID_HANDLE_VALUE || CloseHandle(AsHandle(h)); }

// ReadFile and WriteFile take 32-bit counts.
constexpr size_t kMaxIo = 1u << 30;

}  // namespace

std::optional<InputFile> InputFile::Open(const std::filesystem::path& path) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size) || size.QuadPart < 0) {
        CloseHandle(h);
        return std::nullopt;
    }
    return InputFile(reinterpret_cast<intptr_t>(h), uint64_t(size.QuadPart));
}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        CloseIfOpen(handle_);
        handle_ = std::exchange(other.handle_, kNone);
        size_ = other.size_;
    }
    return *this;
}

InputFile::~InputFile() { CloseIfOpen(handle_); }

size_t InputFile::ReadAt(uint64_t offset, std::span<uint8_t> out) const {
    size_t done = 0;
    while (done < out.size() && offset + done < size_) {
        const uint64_t at = offset + done;
        OVERLAPPED where{};
        where.Offset = DWORD(at);
        where.OffsetHigh = DWORD(at >> 32);
        DWORD got = 0;
        const DWORD want = DWORD(std::min(out.size() - done, kMaxIo));
        if (!ReadFile(AsHandle(handle_), out.data() + done, want, &got, &where) || got == 0) break;
        done += got;
    }
    return done;
}

std::optional<OutputFile> OutputFile::Create(const std::filesystem::path& path) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    return OutputFile(reinterpret_cast<intptr_t>(h));
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        CloseIfOpen(handle_);
        handle_ = std::exchange(other.handle_, kNone);
    }
    return *this;
}

OutputFile::~OutputFile() { CloseIfOpen(handle_); }

bool OutputFile::Write(std::span<const uint8_t> bytes) {
    if (handle_ == kNone) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD put = 0;
        const DWORD want = DWORD(std::min(bytes.size() - done, kMaxIo));
        if (!WriteFile(AsHandle(handle_), bytes.data() + done, want, &put, nullptr) || put == 0) return false;
        done += put;
    }
    return true;
}

bool OutputFile::Close() { return CloseIfOpen(std::exchange(handle_, kNone)); }

uint64_t CopyBetweenFiles(const InputFile&, uint64_t, uint64_t, OutputFile&) { return 0; }

}  // namespace package
