// An in-process COM server of the Flash control's class id whose objects do nothing but exist.
// DllRegisterServer records this file as the class's server (what regsvr32 calls).

#include <windows.h>

#include <objbase.h>

#include <atomic>
#include <string>

#include "handles/handles.h"

extern "C" {
HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
HRESULT __stdcall DllCanUnloadNow();
HRESULT __stdcall DllRegisterServer();
}

namespace {

// This id must name the same class as the GUID text in kServerKey, or registration and
// DllGetClassObject would refer to different classes.
const CLSID kFlashClass = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr wchar_t kServerKey[] = L"CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}\\InprocServer32";

// Counts Control objects that have not yet been deleted. DllCanUnloadNow reports the DLL as still
// in use while this is above zero.
std::atomic<long> g_liveObjects{0};

// An object with IUnknown only; it deletes itself on the last Release.
class Control final : public IUnknown {
public:
    Control() { ++g_liveObjects; }
    ~Control() { --g_liveObjects; }
    // Only IUnknown is offered. A successful query adds one reference, which the caller must
    // release.
    HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (!IsEqualIID(iid, IID_IUnknown)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        AddRef();
        return S_OK;
    }
    // refs_ starts at 1, so whoever constructs a Control owns one reference.
    ULONG __stdcall AddRef() override { return ULONG(++refs_); }
    ULONG __stdcall Release() override {
        const long left = --refs_;
        if (left == 0) delete this;
        return ULONG(left);
    }

private:
    std::atomic<long> refs_{1};
};

// A factory that lives as long as the module.
class Factory final : public IClassFactory {
public:
    HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // The factory is a static object that is never deleted, so reference counting is a no-op
    // returning fixed values.
    ULONG __stdcall AddRef() override { return 2; }
    ULONG __stdcall Release() override { return 1; }
    // The new Control holds 1 reference, and a successful QueryInterface raises it to 2. The
    // Release below drops the creator's reference, leaving the caller the only one. If the
    // interface is refused, Release takes it from 1 to 0 and deletes it.
    HRESULT __stdcall CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        Control* control = new Control();
        const HRESULT hr = control->QueryInterface(iid, out);
        control->Release();
        return hr;
    }
    // Locks are not counted and do not affect DllCanUnloadNow.
    HRESULT __stdcall LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

std::wstring ModulePath() {
    HMODULE self = nullptr;
    // The address of a function inside this DLL yields the DLL's own handle rather than the host
    // executable's. The unchanged-refcount flag means the handle needs no FreeLibrary.
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(&ModulePath), &self)) {
        return {};
    }
    wchar_t path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(self, path, MAX_PATH);
    // A return equal to MAX_PATH means the path was truncated, so it is treated as failure and
    // DllRegisterServer returns E_FAIL.
    return (n > 0 && n < MAX_PATH) ? std::wstring(path, n) : std::wstring();
}

bool SetString(HKEY key, const wchar_t* name, const std::wstring& value) {
    // REG_SZ sizes are in bytes and include the terminating null: a 10-character path gives 22
    // bytes.
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            DWORD((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace

HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, kFlashClass)) return CLASS_E_CLASSNOTAVAILABLE;
    // The factory's QueryInterface does not AddRef, which is consistent with the factory's
    // fixed-count AddRef and Release.
    return g_factory.QueryInterface(iid, out);
}

HRESULT __stdcall DllCanUnloadNow() { return g_liveObjects == 0 ? S_OK : S_FALSE; }

HRESULT __stdcall DllRegisterServer() {
    const std::wstring path = ModulePath();
    if (path.empty()) return E_FAIL;
    HKEY raw = nullptr;
    if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, kServerKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw, nullptr) !=
        ERROR_SUCCESS) {
        return E_FAIL;
    }
    const win::UniqueRegKey key(raw);
    // A null value name writes the key's default value, the server path. ThreadingModel is written
    // only if that write succeeded.
    const bool ok = SetString(key.get(), nullptr, path) && SetString(key.get(), L"ThreadingModel", L"Apartment");
    return ok ? S_OK : E_FAIL;
}
