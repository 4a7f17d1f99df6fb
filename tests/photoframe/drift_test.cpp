// The framing rules of drift, as tables: every framing of every moment stays inside what the size
// mode shows and keeps its shape, zooms no further than the strength allows, keeps a known focus
// point in view, and panoramas scroll across their whole length.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/random.h"
#include "gfx/compose/placement.h"
#include "gfx/photoframe/drift.h"

namespace photoframe {
namespace {

constexpr double kEps = 1e-6;

struct Case {
    const char* name;
    int mode;
    int frameW, frameH, picW, picH;
    DriftStrength strength;
    std::optional<PointF> focus;
};

const Case kCases[] = {
    {"landscape photo fitted", compose::kSizeFit, 1920, 1080, 4000, 3000, DriftStrength::kGentle, std::nullopt},
    {"portrait photo fitted, focus high", compose::kSizeFit, 1920, 1080, 3000, 4000, DriftStrength::kGentle,
     PointF{0.5, 0.2}},
    {"focus in a corner", compose::kSizeFit, 1920, 1080, 4000, 3000, DriftStrength::kStrong, PointF{0.02, 0.97}},
    {"stretched to the frame", compose::kSizeStretch, 1280, 720, 800, 800, DriftStrength::kStrong, PointF{0.7, 0.3}},
    {"own size, larger than the frame", compose::kSizeOwnCentred, 800, 600, 1600, 1200, DriftStrength::kGentle,
     PointF{0.9, 0.1}},
    {"own size, smaller than the frame", compose::kSizeOwnCentred, 800, 600, 300, 200, DriftStrength::kStrong,
     std::nullopt},
    {"fitted only when too big", compose::kSizeFitBigCentred, 1024, 768, 5000, 1000, DriftStrength::kGentle,
     std::nullopt},
    {"focus outside the cropped part", compose::kSizeOwnCentred, 400, 300, 1600, 1200, DriftStrength::kGentle,
     PointF{0.05, 0.05}},
};

DriftRequest RequestFor(const Case& c, bool reverse) {
    common::SeededRandom random(7);
    DriftRequest r;
    r.frameWidth = c.frameW;
    r.frameHeight = c.frameH;
    r.placement = compose::PlacePicture(c.mode, c.frameW, c.frameH, c.picW, c.picH, random);
    r.pictureWidth = c.picW;
    r.pictureHeight = c.picH;
    r.strength = c.strength;
    r.focus = c.focus;
    r.reverse = reverse;
    return r;
}

bool Inside(const RectF& inner, const RectF& outer) {
    return inner.left >= outer.left - kEps && inner.top >= outer.top - kEps && inner.right <= outer.right + kEps &&
           inner.bottom <= outer.bottom + kEps;
}

TEST(Drift, FramingsStayInsideTheSizeModesViewAndZoomWithinTheLimit) {
    for (const Case& c : kCases) {
        for (bool reverse : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reverse ? ", reversed" : ""));
            const DriftRequest r = RequestFor(c, reverse);
            const std::optional<DriftPath> path = PlanDrift(r);
            ASSERT_TRUE(path);
            EXPECT_FALSE(path->scrolls);
            // The view is exactly what the still frame covers: no bar appears, nothing around it is covered.
            EXPECT_EQ(path->view, gfx::Intersect(r.placement, {0, 0, c.frameW, c.frameH}));
            const RectF still = StillFraming(r, path->view);
            // One end is the still frame itself, so the drift begins or ends where the size mode puts the picture.
            EXPECT_TRUE((reverse ? path->end : path->start) == still);
            double closest = 1;
            for (int i = 0; i <= 20; ++i) {
                const RectF f = path->At(i / 20.0);
                ASSERT_TRUE(Inside(f, still)) << "at " << i;
                EXPECT_NEAR(f.width() / f.height(), still.width() / still.height(), 1e-9);
                closest = std::max(closest, still.width() / f.width());
                if (c.focus && Inside({c.focus->x * c.picW, c.focus->y * c.picH, c.focus->x * c.picW,
                                       c.focus->y * c.picH},
                                      still)) {
                    EXPECT_TRUE(Inside({c.focus->x * c.picW, c.focus->y * c.picH, c.focus->x * c.picW,
                                        c.focus->y * c.picH},
                                       f))
                        << "focus left the view at " << i;
                }
            }
            EXPECT_NEAR(closest, MaxZoom(c.strength), 1e-9);
        }
    }
}

TEST(Drift, TheZoomGoesTowardsTheFocus) {
    DriftRequest r = RequestFor(kCases[0], false);
    r.strength = DriftStrength::kStrong;
    r.focus = PointF{0.55, 0.45};
    const DriftPath path = *PlanDrift(r);
    EXPECT_NEAR((path.end.left + path.end.right) / 2, 0.55 * 4000, 1e-6);
    EXPECT_NEAR((path.end.top + path.end.bottom) / 2, 0.45 * 3000, 1e-6);
    // A focus near the edge: the closest framing goes as far as the picture allows, no further.
    r.focus = PointF{0.95, 0.05};
    const DriftPath edge = *PlanDrift(r);
    EXPECT_NEAR(edge.end.right, 4000, 1e-6);
    EXPECT_NEAR(edge.end.top, 0, 1e-6);
    r.focus.reset();
    const DriftPath centred = *PlanDrift(r);
    EXPECT_NEAR((centred.end.left + centred.end.right) / 2, 2000, 1e-6);
}

TEST(Drift, StrengthLimits) {
    EXPECT_LE(MaxZoom(DriftStrength::kGentle), 1.15);
    EXPECT_GT(MaxZoom(DriftStrength::kStrong), MaxZoom(DriftStrength::kGentle));
    EXPECT_EQ(MaxZoom(DriftStrength::kOff), 1.0);
    DriftRequest r = RequestFor(kCases[0], false);
    r.strength = DriftStrength::kOff;
    EXPECT_FALSE(PlanDrift(r).has_value());
}

TEST(Drift, PanoramasAndTallPicturesScrollAcrossTheirLength) {
    struct Scroll {
        const char* name;
        int picW, picH;
        bool wide;
    };
    const Scroll cases[] = {{"panorama 5:1", 10000, 2000, true}, {"tall 1:4", 1000, 4000, false}};
    for (const Scroll& s : cases) {
        for (bool reverse : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (reverse ? ", reversed" : ""));
            Case c{s.name, compose::kSizeFit, 1920, 1080, s.picW, s.picH, DriftStrength::kGentle, std::nullopt};
            DriftRequest r = RequestFor(c, reverse);
            r.mayScroll = true;
            const DriftPath path = *PlanDrift(r);
            EXPECT_TRUE(path.scrolls);
            EXPECT_EQ(path.view, (gfx::Rect{0, 0, 1920, 1080}));
            const RectF first = reverse ? path.end : path.start, last = reverse ? path.start : path.end;
            for (int i = 0; i <= 10; ++i) {
                const RectF f = path.At(i / 10.0);
                EXPECT_TRUE(Inside(f, {0, 0, double(s.picW), double(s.picH)}));
                EXPECT_NEAR(f.width() / f.height(), 1920.0 / 1080.0, 1e-9);  // fills the frame undistorted
            }
            if (s.wide) {
                EXPECT_EQ(first.left, 0);
                EXPECT_NEAR(last.right, s.picW, 1e-9);
                EXPECT_EQ(first.height(), s.picH);
            } else {
                EXPECT_EQ(first.top, 0);
                EXPECT_NEAR(last.bottom, s.picH, 1e-9);
                EXPECT_EQ(first.width(), s.picW);
            }
        }
    }
    // A picture only a little wider than the frame zooms as any other; one that may not scroll
    // (own-size modes) too.
    Case modest{"3:1 but not scrollable", compose::kSizeFit, 1920, 1080, 3000, 1000, DriftStrength::kGentle,
                std::nullopt};
    DriftRequest r = RequestFor(modest, false);
    EXPECT_FALSE(PlanDrift(r)->scrolls);
    r.mayScroll = true;
    EXPECT_TRUE(PlanDrift(r)->scrolls);
    // Only shapes far beyond the screen's long side scroll, whichever way the screen stands:
    // ordinary photos of either orientation zoom.
    const struct {
        const char* name;
        int frameW, frameH, picW, picH;
        bool scrolls;
    } shapes[] = {
        {"2:1 on a landscape screen", 1920, 1080, 2000, 1000, false},
        {"3:4 portrait on a landscape screen", 1920, 1080, 3000, 4000, false},
        {"9:16 portrait on a landscape screen", 1920, 1080, 1080, 1920, false},
        {"1:3 on a landscape screen", 1920, 1080, 1000, 3000, true},
        {"4:3 landscape on a portrait screen", 1080, 1920, 4000, 3000, false},
        {"16:9 landscape on a portrait screen", 1080, 1920, 1920, 1080, false},
        {"3:1 on a portrait screen", 1080, 1920, 3000, 1000, true},
        {"1:4 on a portrait screen", 1080, 1920, 1000, 4000, true},
    };
    for (const auto& s : shapes) {
        Case c{s.name, compose::kSizeFit, s.frameW, s.frameH, s.picW, s.picH, DriftStrength::kGentle, std::nullopt};
        r = RequestFor(c, false);
        r.mayScroll = true;
        EXPECT_EQ(PlanDrift(r)->scrolls, s.scrolls) << s.name;
    }
}

TEST(Drift, NothingOnTheFrameMeansNoDrift) {
    DriftRequest r = RequestFor(kCases[0], false);
    r.placement = {2000, 0, 3000, 500};  // wholly to the right of the frame
    EXPECT_FALSE(PlanDrift(r).has_value());
}

}  // namespace
}  // namespace photoframe
