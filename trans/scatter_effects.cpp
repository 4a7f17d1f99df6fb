#include "trans/scatter_effects.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "gfx/region.h"
#include "trans/region_reveal.h"

namespace trans {
namespace {

using gfx::Rect;
using gfx::Region;

enum class Piece { Row, Column, Cell, Ellipse };

struct Member {
    Piece piece;
    int (*divisions)(int W, int H, int s);  // d
    bool oneAtATime;                         // one piece per frame instead of about d
};

constexpr Member kMembers[kScatterMembers] = {
    {Piece::Row, [](int, int H, int s) { return std::min(s, H); }, true},         // 96 Random Horizontal Lines
    {Piece::Column, [](int W, int, int s) { return std::min(s, W); }, true},      // 97 Random Vertical Lines
    {Piece::Cell, [](int, int H, int s) { return std::min(s, H / 4); }, false},   // 98 Random Rectangles
    {Piece::Ellipse, [](int, int H, int s) { return std::min(s, H / 8); }, false},  // 99 Random Ellipses
    {Piece::Ellipse, [](int, int, int) { return 10; }, true},                     // 100 Random Large Ellipses
};

// The list is built and shuffled before the first frame and consumed from its end; the run ends
// after the frame that takes the last entry, or after s^3 frames.
class ScatterEffect final : public Effect {
public:
    ScatterEffect(const Member& member, const EffectSetup& setup)
        : member_(member), W(setup.width), H(setup.height), random_(setup.random),
          frameLimit_(int64_t(setup.steps) * setup.steps * setup.steps),
          // A picture under 4 (or 8) rows high would make the grid 0 cells wide and every
          // position a division by zero; one cell covers the picture instead.
          d(std::max(1, member.divisions(setup.width, setup.height, setup.steps))) {}

    RequestCheck requestCheck() const override { return RequestCheck::BeforeFrame; }
    // The list is shuffled here rather than in the first frame: the same draws from the random
    // source, but a list of 292,000 cells at 3840 x 2160 then delays the start instead of making
    // the first frame late.
    void Begin(TransitionPictures& pictures) override {
        reveal_.Begin(pictures);
        Shuffle();
    }

    bool Step() override {
        if (done_ || frame_ >= frameLimit_) return false;
        ++frame_;
        taken_.clear();
        const size_t n = member_.oneAtATime ? 1 : size_t(std::max(1, (d / 4) * 4));
        for (size_t k = 0; k < n && !list_.empty(); ++k) {
            taken_.push_back(list_.back());
            list_.pop_back();
        }
        done_ = list_.empty();
        return true;
    }

    void Paint(FrameCanvas& canvas) override {
        for (int entry : taken_) reveal_.Reveal(PieceRegion(entry));
        reveal_.Paint(canvas);
    }

private:
    // Bands are numbered 0..d-1, grid points (x, y) in 0..d as x + (d + 1) y.
    void Shuffle() {
        const bool bands = member_.piece == Piece::Row || member_.piece == Piece::Column;
        const int64_t count = bands ? d : int64_t(d + 1) * (d + 1);
        list_.resize(size_t(count));
        for (size_t k = 0; k < list_.size(); ++k) list_[k] = int(k);
        for (size_t k = 0; k < list_.size(); ++k) std::swap(list_[k], list_[size_t(random_.Below(int(list_.size())))]);
    }

    Region PieceRegion(int entry) const {
        const int64_t w = W, h = H;
        switch (member_.piece) {
            case Piece::Row: return Region::FromRect({0, int(h * entry / d), W, int(h * (entry + 1) / d)});
            case Piece::Column: return Region::FromRect({int(w * entry / d), 0, int(w * (entry + 1) / d), H});
            case Piece::Cell:
            case Piece::Ellipse: break;
        }
        const int x = entry % (d + 1), y = entry / (d + 1);
        if (member_.piece == Piece::Cell) {
            return Region::FromRect({int(w * x / d), int(h * y / d), int(w * (x + 1) / d), int(h * (y + 1) / d)});
        }
        // Two cells wide, centred on the grid point; division truncates toward zero, also for
        // the points on the left and top edges.
        return Region::Ellipse({int(w * (x - 1) / d), int(h * (y - 1) / d), int(w * (x + 1) / d), int(h * (y + 1) / d)});
    }

    const Member& member_;
    int W, H;
    common::RandomSource& random_;
    int64_t frameLimit_;
    int d;
    std::vector<int> list_;
    std::vector<int> taken_;
    int64_t frame_ = 0;
    bool done_ = false;
    // The pieces of one frame barely overlap; tracking what was shown would cost more than it
    // saves.
    RegionReveal reveal_{false};
};

}  // namespace

std::unique_ptr<Effect> MakeScatterEffect(int member, const EffectSetup& setup) {
    if (member < 1 || member > kScatterMembers) return nullptr;
    return std::make_unique<ScatterEffect>(kMembers[member - 1], setup);
}

}  // namespace trans
