// saverhost [title]: shows a window titled `title` (default "Preview Host") with a grey child
// frame (id 100) at 20,20, 152 x 112 pixels, and runs until it is closed.
// saverhost --syscommand <hwnd> <code>: sends WM_SYSCOMMAND with that code to the window.
// saverhost --screensaver-running: exit code 1 while the system is told a screen saver runs.

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

constexpr int kFrameId = 100;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    LocalFree(argv);
    if (args.size() == 3 && args[0] == L"--syscommand") {
        HWND target = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::stoll(args[1])));
        DWORD_PTR result = 0;
        SendMessageTimeoutW(target, WM_SYSCOMMAND, std::stoul(args[2], nullptr, 0), 0, SMTO_ABORTIFHUNG, 5000,
                            &result);
        return 0;
    }
    if (args.size() == 1 && args[0] == L"--screensaver-running") {
        BOOL running = FALSE;
        SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
        return running ? 1 : 0;
    }
    const std::wstring title = args.empty() ? L"Preview Host" : args[0];

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HostProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"SaverHost";
    RegisterClassExW(&wc);

    RECT frame{0, 0, 400, 300};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    AdjustWindowRect(&frame, style, FALSE);
    HWND host = CreateWindowExW(0, L"SaverHost", title.c_str(), style | WS_CLIPCHILDREN, 40, 40, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_GRAYRECT, 20, 20, 152, 112, host,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFrameId)), instance, nullptr);
    ShowWindow(host, SW_SHOW);  // only once the frame exists, so whoever finds the window finds the frame

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}
