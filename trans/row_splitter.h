#pragma once
// Draws the rows of a large frame on two threads: the caller's and one helper kept for as long as
// the splitter lives, so no thread is started per frame. A 4K mix or stretch is bound by memory
// traffic, and two cores move more of it than one.

#include <condition_variable>
#include <mutex>
#include <thread>

#include "trans/painter.h"

namespace trans {

class RowSplitter {
public:
    // Bands of fewer than `minSplitPixels` pixels are drawn by the caller alone.
    explicit RowSplitter(long long minSplitPixels = kMinSplitPixels);
    // Stops the helper and waits for it.
    ~RowSplitter();
    RowSplitter(const RowSplitter&) = delete;
    RowSplitter& operator=(const RowSplitter&) = delete;

    // Runs `draw` over rows [top, bottom) of a band `width` pixels wide: the lower half on the
    // helper, the upper half on the caller, and returns when both are done. Small bands are drawn
    // by the caller alone. An exception from either half is passed on after both have ended.
    void Run(const RowDraw& draw, const PixelRows& target, int width, int top, int bottom);

    // Below this many pixels waking the helper costs more than it saves.
    static constexpr long long kMinSplitPixels = 256 * 1024;

private:
    void HelperMain();

    long long minSplitPixels_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const RowDraw* draw_ = nullptr;  // the helper's job while set
    PixelRows target_;
    int top_ = 0;
    int bottom_ = 0;
    bool failed_ = false;
    bool stop_ = false;
    std::thread helper_;
};

}  // namespace trans
