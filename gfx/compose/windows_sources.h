#pragma once
// What the background and colours take from a running Windows session. Windows build only.

#include "gfx/bitmap32.h"
#include "gfx/compose/colorref.h"

namespace compose {

// One block copy of (0, 0, width, height) of the desktop window's device context, opaque; the
// device context is released again. Black where the screen gives nothing (a locked session).
gfx::Bitmap32 CopyDesktop(int width, int height);
// The same of the area at (left, top) in screen coordinates: one monitor's part of the desktop.
gfx::Bitmap32 CopyDesktop(int left, int top, int width, int height);

// The system colour of an index (GetSysColor), for SystemColorLookup.
ColorRef WindowsSystemColour(int index);

}  // namespace compose
