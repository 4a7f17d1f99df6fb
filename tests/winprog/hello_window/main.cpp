/*
 * Starts the common control classes the window uses, creates the hello window and runs its message
 * loop until the quit message. The program's exit code is the one that message carries.
 */
#include <windows.h>
#include <commctrl.h>

#include "hello_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES |
                                                       ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);

    hello::HelloWindow window;
    if (!window.Create(instance)) return 1;

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Escape ends the program whichever control has the focus.
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            // Escape is handled here and never dispatched, so no control that has the focus can
            // use the key itself.
            window.CloseWith(hello::kExitEscape);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
