#pragma once
// Memory inside another process. List views, tab controls and headers answer through pointers
// that are not marshalled between processes, so the request structure and its text buffer must
// live in the address space of the control's owner.

#include <windows.h>

#include <cstddef>
#include <utility>

namespace wininspect {

class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    UniqueHandle& operator=(UniqueHandle&& other) noexcept;
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    void Reset();
    HANDLE handle_ = nullptr;
};

// A block committed in the process that owns `window`; freed again on destruction.
class RemoteBuffer {
public:
    static RemoteBuffer ForWindow(HWND window, size_t size);
    ~RemoteBuffer() { Release(); }
    RemoteBuffer(RemoteBuffer&& other) noexcept;
    RemoteBuffer& operator=(RemoteBuffer&&) = delete;
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    explicit operator bool() const { return address_ != nullptr; }
    // The address as the owning process sees it, for message parameters.
    LPARAM At(size_t offset) const { return reinterpret_cast<LPARAM>(static_cast<char*>(address_) + offset); }
    bool Write(size_t offset, const void* data, size_t size) const;
    bool Read(size_t offset, void* data, size_t size) const;

private:
    RemoteBuffer(UniqueHandle process, void* address, size_t size)
        : process_(std::move(process)), address_(address), size_(size) {}
    void Release();

    UniqueHandle process_;
    void* address_ = nullptr;
    size_t size_ = 0;
};

}  // namespace wininspect
