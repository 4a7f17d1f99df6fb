/*
 * A helper thread waits on wake_ for a job posted under mutex_. Run posts the lower half of the
 * rows, draws the upper half itself, then waits on done_ until the helper clears draw_. draw_
 * being set is the signal in both directions. The destructor sets stop_ to end the helper's loop.
 */
#include "trans/row_splitter.h"

#include <exception>
#include <stdexcept>

#include "common/debug_output.h"

namespace trans {

// helper_ is declared last, so the thread starts only after the members HelperMain reads are
// initialized.
RowSplitter::RowSplitter(long long minSplitPixels) : minSplitPixels_(minSplitPixels), helper_([this] { HelperMain(); }) {}

RowSplitter::~RowSplitter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    helper_.join();
}

void RowSplitter::HelperMain() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || draw_ != nullptr; });
        if (stop_) return;
        // The reference stays valid because Run does not return until draw_ is reset below.
        const RowDraw& draw = *draw_;
        const PixelRows target = target_;
        const int top = top_, bottom = bottom_;
        lock.unlock();
        bool failed = false;
        try {
            draw(target, top, bottom);
        } catch (...) {
            common::TraceCaughtException("row splitter");
            failed = true;
        }
        lock.lock();
        failed_ = failed;
        draw_ = nullptr;
        done_.notify_one();
    }
}

void RowSplitter::Run(const RowDraw& draw, const PixelRows& target, int width, int top, int bottom) {
    // Example: a 3840 x 2160 band has about 8.3 million pixels and is split; 100 rows 1920 wide
    // make 192000, below 262144, and are drawn here alone.
    if (bottom - top < 2 || (long long)(bottom - top) * width < minSplitPixels_) {
        draw(target, top, bottom);
        return;
    }
    // For rows [0, 2160), middle is 1080: the caller draws [0, 1080) and the helper [1080, 2160).
    const int middle = top + (bottom - top) / 2;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        draw_ = &draw;
        target_ = target;
        top_ = middle;
        bottom_ = bottom;
        failed_ = false;
    }
    wake_.notify_one();
    std::exception_ptr mine;
    try {
        draw(target, top, middle);
    } catch (...) {
        mine = std::current_exception();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits even when the caller's half threw, so the helper stops using `draw` before it can go
    // out of scope.
    done_.wait(lock, [this] { return draw_ == nullptr; });
    // The caller's own exception takes precedence over the helper's failure.
    if (mine) std::rethrow_exception(mine);
    if (failed_) throw std::runtime_error("a band of the frame could not be drawn");
}

}  // namespace trans
