#pragma once
// Which implementation the pixel loops (blend, stretch) run on.
//
// Every loop has a plain reference version and SSE2/AVX2 versions that give bit-identical results
// (the AVX-512 path has its own versions of the loops a drifting picture runs on, AVX2 for the rest).
// Auto, the default, picks the fastest one the processor has; tests force each path in turn and
// compare it with Reference. The choice is process-wide and may be changed at any time between
// calls (it is read once per call).

namespace gfx {

enum class PixelPath { Auto, Reference, Sse2, Avx2, Avx512 };

// Selects a path. A path the processor lacks falls back to the next slower one.
void SetPixelPath(PixelPath path);

// The path calls use now (never Auto).
PixelPath ActivePixelPath();

// Whether the processor (and this build) can run the path.
bool PixelPathSupported(PixelPath path);

const char* PixelPathName(PixelPath path);

}  // namespace gfx
