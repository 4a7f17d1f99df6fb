// glibc's own allocator stays underneath (its __libc_* entry points); these wrappers only count.
#include "allocation_meter.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" {
// Forwarding goes to these glibc entry points rather than to malloc and its relatives, which this
// file replaces, so the wrappers never end up calling themselves.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

// Signed: memory taken before the wrappers were in place may be given back through them.
std::atomic<int64_t> held{0};
// The highest value held has reached since the latest AllocationMeter was constructed;
// constructing one resets it.
std::atomic<int64_t> peak{0};

// Counts the usable size the allocator reports rather than the size requested, so a later Uncount
// subtracts exactly what was added; the loop raises peak only while now exceeds it, and
// compare_exchange_weak reloads seen after each failed attempt.
void Count(void* p) {
    if (!p) return;
    const int64_t now = held.fetch_add(int64_t(malloc_usable_size(p))) + int64_t(malloc_usable_size(p));
    int64_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}
void Uncount(void* p) {
    if (p) held.fetch_sub(int64_t(malloc_usable_size(p)));
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
    void* p = __libc_malloc(size);
    Count(p);
    return p;
}
void* calloc(size_t count, size_t size) {
    void* p = __libc_calloc(count, size);
    Count(p);
    return p;
}
void* realloc(void* old, size_t size) {
    const int64_t before = old ? int64_t(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, size);
    // The old block leaves the count only when realloc succeeded or freed it with size 0; if it
    // fails with a nonzero size, the old block is still held and stays counted.
    if (p || size == 0) held.fetch_sub(before);
    Count(p);
    return p;
}
void free(void* p) {
    Uncount(p);
    __libc_free(p);
}
void* memalign(size_t alignment, size_t size) {
    void* p = __libc_memalign(alignment, size);
    Count(p);
    return p;
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
// Reports failure through the return value instead of errno, and leaves out untouched in that
// case.
int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}

}  // extern "C"

namespace codec_test {

// Resets the shared peak to what is held now, so constructing a second meter also restarts the
// measurement that any earlier meter reads.
AllocationMeter::AllocationMeter() : start_(held.load()) { peak.store(start_); }

uint64_t AllocationMeter::PeakBytes() const { return uint64_t(std::max<int64_t>(peak.load() - start_, 0)); }

}  // namespace codec_test
