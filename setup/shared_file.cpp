/*
 * Opens the program's own file once for reading while others may still read and write it, and
 * records its size at that moment. ReadAt serves reads at absolute offsets: each ReadFile call
 * carries its own position in an OVERLAPPED, so no shared file pointer is moved. OwnPath supplies
 * the path that Open is given.
 */
#include "setup/shared_file.h"

#include <vector>

namespace setup {

std::optional<SharedFile> SharedFile::Open(const common::FilePath& path) {
    win::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return std::nullopt;
    return SharedFile(std::move(file), uint64_t(size.QuadPart));
}

size_t SharedFile::ReadAt(uint64_t offset, std::span<uint8_t> out) const {
    size_t done = 0;
    // Stops at the size recorded by Open, on a failed read, or on a read of zero bytes. Reading
    // 100 bytes at size_-10 ends after 10, and 10 is returned.
    while (done < out.size() && offset + done < size_) {
        OVERLAPPED at{};
        const uint64_t position = offset + done;
        at.Offset = DWORD(position);
        at.OffsetHigh = DWORD(position >> 32);
        // Each call asks for at most 1 GiB (1 << 30), so the length fits the DWORD that ReadFile
        // takes.
        const DWORD want = DWORD(std::min<size_t>(out.size() - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(file_.get(), out.data() + done, want, &got, &at) || got == 0) break;
        done += got;
    }
    return done;
}

// A result equal to the buffer size means the path was cut off, so the buffer doubles (260, 520,
// ...) and the call repeats; 0 gives an empty path.
common::FilePath OwnPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return common::FilePath(std::wstring(buffer.data(), n));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace setup
