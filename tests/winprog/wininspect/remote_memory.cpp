/*
 * Owns a process handle and a block of memory committed in another process, and releases both on
 * destruction. ForWindow finds the process that owns a window, opens it for VM operation, read and
 * write, and commits a read-write block. Any failure yields a buffer that tests false, so callers
 * must check it before use. Write and Read copy through the handle within the block's bounds.
 */
#include "remote_memory.h"

#include <utility>

namespace wininspect {

UniqueHandle& UniqueHandle::operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
        // Closes the current handle before taking over the other one, so the old one does not
        // leak; a self-move changes nothing.
        Reset();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void UniqueHandle::Reset() {
    if (handle_) CloseHandle(std::exchange(handle_, nullptr));
}

RemoteBuffer RemoteBuffer::ForWindow(HWND window, size_t size) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    UniqueHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
    if (!process) return RemoteBuffer(UniqueHandle(), nullptr, 0);
    void* address = VirtualAllocEx(process.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!address) return RemoteBuffer(UniqueHandle(), nullptr, 0);
    return RemoteBuffer(std::move(process), address, size);
}

RemoteBuffer::RemoteBuffer(RemoteBuffer&& other) noexcept
    : process_(std::move(other.process_)),
      address_(std::exchange(other.address_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

void RemoteBuffer::Release() {
    // With MEM_RELEASE the size must be 0, and the whole block from VirtualAllocEx is freed at
    // once.
    if (address_) VirtualFreeEx(process_.Get(), std::exchange(address_, nullptr), 0, MEM_RELEASE);
}

bool RemoteBuffer::Write(size_t offset, const void* data, size_t size) const {
    // Refuses an unallocated buffer or a range past the end. With size_ 64, offset 60 and size 8,
    // the end is 68 > 64, so the call returns false.
    if (!address_ || offset + size > size_) return false;
    SIZE_T done = 0;
    // A partial copy counts as failure, not only a failed call.
    return WriteProcessMemory(process_.Get(), static_cast<char*>(address_) + offset, data, size, &done) &&
           done == size;
}

bool RemoteBuffer::Read(size_t offset, void* data, size_t size) const {
    if (!address_ || offset + size > size_) return false;
    SIZE_T done = 0;
    return ReadProcessMemory(process_.Get(), static_cast<char*>(address_) + offset, data, size, &done) &&
           done == size;
}

}  // namespace wininspect
