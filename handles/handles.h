/*
 * Wraps Windows handles in types that own them or undo a call at scope exit. Unique takes a traits
 * type that supplies the handle type, the value meaning none and the call that closes it; each
 * alias below pairs a handle kind with its own close call, such as DeleteDC for memory DCs or
 * DestroyWindow for windows. WindowDc, SelectedObject and PaintScope undo a GetDC, SelectObject or
 * BeginPaint when they are destroyed, and none of them can be copied.
 */
#pragma once
// One owning type per kind of Windows handle: copy deleted, move allowed, released on scope exit.

#include <windows.h>

#include <utility>

namespace win {

template <typename Traits>
class Unique {
public:
    using Handle = typename Traits::Handle;

    Unique() = default;
    explicit Unique(Handle h) : h_(h) {}
    ~Unique() { reset(); }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    // The source is left holding the invalid value, so its destructor closes nothing.
    Unique(Unique&& other) noexcept : h_(std::exchange(other.h_, Traits::Invalid())) {}
    Unique& operator=(Unique&& other) noexcept {
        // The self check keeps a self-move from closing the handle it would then keep; otherwise
        // the old handle is closed before the new one is taken.
        if (this != &other) reset(std::exchange(other.h_, Traits::Invalid()));
        return *this;
    }

    Handle get() const { return h_; }
    // The test is against the traits' own invalid value: INVALID_HANDLE_VALUE for files, null for
    // every other kind here.
    explicit operator bool() const { return h_ != Traits::Invalid(); }
    // Gives up ownership without closing; the caller then closes the handle.
    Handle release() { return std::exchange(h_, Traits::Invalid()); }
    // Closes the current handle if it is valid, then takes h; with no argument this just empties
    // the wrapper.
    void reset(Handle h = Traits::Invalid()) {
        if (h_ != Traits::Invalid()) Traits::Close(h_);
        h_ = h;
    }

private:
    Handle h_ = Traits::Invalid();
};

struct FileTraits {  // CreateFile's failure value
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { ::CloseHandle(h); }
};
struct KernelTraits {  // events, threads, processes: failure is NULL
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::CloseHandle(h); }
};
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DeleteDC(h); }
};
struct GdiObjectTraits {
    using Handle = HGDIOBJ;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};
struct BitmapTraits {
    using Handle = HBITMAP;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};
struct EnhMetafileTraits {
    using Handle = HENHMETAFILE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DeleteEnhMetaFile(h); }
};
struct RegKeyTraits {
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::RegCloseKey(h); }
};
struct ModuleTraits {
    using Handle = HMODULE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::FreeLibrary(h); }
};
struct IconTraits {
    using Handle = HICON;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DestroyIcon(h); }
};
struct WindowTraits {
    using Handle = HWND;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DestroyWindow(h); }
};

struct PowerNotifyTraits {  // RegisterPowerSettingNotification
    using Handle = HPOWERNOTIFY;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::UnregisterPowerSettingNotification(h); }
};

using UniqueFile = Unique<FileTraits>;
using UniqueHandle = Unique<KernelTraits>;
using UniqueMemoryDc = Unique<MemoryDcTraits>;
using UniqueGdiObject = Unique<GdiObjectTraits>;
using UniqueBitmap = Unique<BitmapTraits>;
using UniqueEnhMetafile = Unique<EnhMetafileTraits>;
using UniqueRegKey = Unique<RegKeyTraits>;
using UniqueModule = Unique<ModuleTraits>;
using UniqueIcon = Unique<IconTraits>;
using UniqueWindow = Unique<WindowTraits>;
using UniquePowerNotify = Unique<PowerNotifyTraits>;

// A device context borrowed from a window (GetDC), given back with ReleaseDC.
class WindowDc {
public:
    // A failed GetDC leaves dc_ null, and the destructor then releases nothing.
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
    ~WindowDc() {
        if (dc_) ::ReleaseDC(hwnd_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// A GDI object selected into a device context for a scope; the previous one comes back after.
class SelectedObject {
public:
    // SelectObject returns the object it replaced, or null on failure, in which case nothing is
    // put back.
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_) ::SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// BeginPaint/EndPaint as a scope.
class PaintScope {
public:
    // EndPaint runs in the destructor whether or not BeginPaint returned a DC.
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { dc_ = ::BeginPaint(hwnd, &ps_); }
    ~PaintScope() { ::EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }
    // rcPaint is the area that BeginPaint reports as needing repaint.
    const RECT& area() const { return ps_.rcPaint; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_ = nullptr;
};

}  // namespace win
