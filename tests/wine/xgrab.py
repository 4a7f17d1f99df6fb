"""Fast reads of a small screen area straight from the X server (libX11 through ctypes), for
animations shorter than one `import` run (about 0.4 s). Same pixels as `WineSession.grab`."""

from __future__ import annotations

import ctypes
import time

from image import Image


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)
_Z_PIXMAP = 2
_LSB_FIRST = 0


class FastGrabber:
    """One X connection to the session's display; `grab(rect)` returns an `Image`."""

    def __init__(self, display: str):
        self._x = ctypes.CDLL("libX11.so.6")
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XDefaultRootWindow.restype = ctypes.c_ulong
        self._x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._x.XGetImage.restype = ctypes.POINTER(_XImage)
        self._x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self._x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self._x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._display = self._x.XOpenDisplay(display.encode())
        if not self._display:
            raise RuntimeError(f"cannot open X display {display}")
        self._root = self._x.XDefaultRootWindow(self._display)

    def close(self) -> None:
        if self._display:
            self._x.XCloseDisplay(self._display)
            self._display = None

    def __enter__(self) -> FastGrabber:
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def grab(self, rect: dict | tuple[int, int, int, int]) -> Image:
        if isinstance(rect, dict):
            rect = (rect["left"], rect["top"], rect["right"], rect["bottom"])
        left, top, right, bottom = rect
        width, height = right - left, bottom - top
        image = self._x.XGetImage(self._display, self._root, left, top, width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise RuntimeError(f"XGetImage of {rect} failed")
        try:
            xi = image.contents
            if xi.bits_per_pixel != 32 or xi.byte_order != _LSB_FIRST or xi.red_mask != 0xFF0000:
                raise RuntimeError(f"unexpected X image layout: {xi.bits_per_pixel} bpp, order {xi.byte_order}, "
                                   f"red mask {xi.red_mask:#x}")
            stride = xi.bytes_per_line
            raw = ctypes.string_at(xi.data, stride * height)
        finally:
            self._x.XDestroyImage(image)
        rgb = bytearray(width * height * 3)
        for y in range(height):
            row = raw[y * stride: y * stride + width * 4]
            out = rgb[y * width * 3:(y + 1) * width * 3]
            out[0::3], out[1::3], out[2::3] = row[2::4], row[1::4], row[0::4]
            rgb[y * width * 3:(y + 1) * width * 3] = out
        return Image(width, height, bytes(rgb))

    def record(self, rect, seconds: float, interval: float = 0.005) -> list[tuple[float, bytes]]:
        """Grabs `rect` repeatedly for `seconds`: (time since start, pixels) of each grab."""
        start = time.monotonic()
        shots = []
        while (now := time.monotonic() - start) < seconds:
            shots.append((now, self.grab(rect).data))
            time.sleep(interval)
        return shots
