/*
 * Chooses the pixel kernels at run time: Resolve turns a wanted path into one the processor
 * supports, Active holds the result process-wide, and ActiveKernels maps it to its table on each
 * call.
 */
#include "gfx/pixel_path.h"

#include <atomic>

#include "gfx/kernels.h"

namespace gfx {
namespace {

bool CpuHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// The processor has the instructions and the system keeps their registers across thread switches
// (the compiler's check reads both).
bool CpuHasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && CpuHasAvx2();
}

PixelPath Resolve(PixelPath wanted) {
    if (wanted == PixelPath::Avx512 && CpuHasAvx512()) return wanted;
    if (wanted == PixelPath::Auto && CpuHasAvx512()) return PixelPath::Avx512;
    // Falls back to the best supported path: for example, Avx2 wanted on a processor without AVX2
    // gives Sse2; Reference and Sse2 pass through unchanged.
    if (wanted == PixelPath::Auto || wanted == PixelPath::Avx512 || (wanted == PixelPath::Avx2 && !CpuHasAvx2())) {
        return CpuHasAvx2() ? PixelPath::Avx2 : PixelPath::Sse2;
    }
    return wanted;
}

const detail::Kernels* TableOf(PixelPath path) {
    switch (path) {
        case PixelPath::Reference: return &detail::kReferenceKernels;
        case PixelPath::Avx2: return &detail::kAvx2Kernels;
        case PixelPath::Avx512: return &detail::kAvx512Kernels;
        // Sse2 lands here; Resolve never yields Auto.
        default: return &detail::kSse2Kernels;
    }
}

// The process-wide choice; written by SetPixelPath, read once per operation.
std::atomic<PixelPath>& Active() {
    // Resolved once, on first use; a function-local static's initialisation is thread-safe.
    static std::atomic<PixelPath> active{Resolve(PixelPath::Auto)};
    return active;
}

}  // namespace

// Relaxed ordering: the stored value carries no other data with it.
void SetPixelPath(PixelPath path) { Active().store(Resolve(path), std::memory_order_relaxed); }

PixelPath ActivePixelPath() { return Active().load(std::memory_order_relaxed); }

bool PixelPathSupported(PixelPath path) {
    if (path == PixelPath::Avx512) return CpuHasAvx512();
    return path != PixelPath::Avx2 || CpuHasAvx2();
}

const char* PixelPathName(PixelPath path) {
    switch (path) {
        case PixelPath::Auto: return "auto";
        case PixelPath::Reference: return "reference";
        case PixelPath::Sse2: return "sse2";
        case PixelPath::Avx2: return "avx2";
        case PixelPath::Avx512: return "avx512";
    }
    return "?";
}

namespace detail {
const Kernels& ActiveKernels() { return *TableOf(ActivePixelPath()); }
}  // namespace detail

}  // namespace gfx
