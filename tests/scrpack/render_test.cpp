// `scrpack render`: the frame of an item as the compositor makes it, and effect strips.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "gfx/codec/decode.h"
#include "gfx/codec/gif_animation.h"
#include "gfx/codec/png_encoder.h"
#include "gfx/compose/background.h"
#include "gfx/compose/frame.h"
#include "gfx/compose/loaders.h"
#include "gfx/compose/mask.h"
#include "gfx/image_effects.h"
#include "gfx/text/text_renderer.h"
#include "tests/package/fixtures.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"
#include "tools/scrpack/render/gif_encoder.h"
#include "tools/scrpack/render/strip.h"

namespace {

using compose::MakeColorRef;
using test_support::Quote;
using test_support::Ran;
using test_support::Scrpack;
using test_support::Slurp;
using test_support::Spill;

// The frame size the RenderItem tests ask for with --size 640x400 and that Background paints.
constexpr int kW = 640, kH = 400;

// Builds a w x h bitmap by calling colourAt once for each pixel, row by row.
template <class Fn>
gfx::Bitmap32 Painted(int w, int h, Fn colourAt) {
    gfx::Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = colourAt(x, y);
    return b;
}

// Red on the left quarter, blue elsewhere: a mirror shows at once.
gfx::Bitmap32 ItemPicture() {
    // 240 x 160, red where x < 60; the channels that follow y make each row differ too.
    return Painted(240, 160, [](int x, int y) {
        return x < 60 ? gfx::MakePixel(255, 230, uint8_t(y), 40) : gfx::MakePixel(255, 30, uint8_t(90 + y / 2), 220);
    });
}

// White (picture opaque) except a black block that lets the background through.
gfx::Bitmap32 MaskPicture() {
    // The same 240 x 160 as the item; the black block spans x 100 to 139 and y 0 to 39, the same
    // columns whichever way the picture is mirrored, since 240 - 140 = 100.
    return Painted(240, 160, [](int x, int y) { return x >= 100 && x < 140 && y < 40 ? 0xFF000000u : 0xFFFFFFFFu; });
}

// Yellow inside a black surround that the logo's key colour removes.
gfx::Bitmap32 LogoPicture() {
    // 60 x 30 with a 5-pixel black border; the yellow inside is 50 x 20.
    return Painted(60, 30, [](int x, int y) { return x < 5 || y < 5 || x >= 55 || y >= 25 ? 0xFF000000u : 0xFFF0C020u; });
}

// Red, then blue: palette colours, so no dithering.
std::vector<uint8_t> TwoFrameGif() {
    // Two 50 x 40 frames; render must show the red first one.
    scrpack::GifEncoder gif(50, 40);
    gif.AddFrame(gfx::Bitmap32(50, 40, 0xFFFF0000u), 10);
    gif.AddFrame(gfx::Bitmap32(50, 40, 0xFF0000FFu), 10);
    return gif.Finish();
}

// A failed decode is recorded as a test failure and yields an empty bitmap, so the caller still
// has a bitmap to compare.
gfx::Bitmap32 Decode(const std::vector<uint8_t>& bytes, const char* ext) {
    auto decoded = gfx::codec::DecodePicture(bytes, ext);
    EXPECT_TRUE(decoded.ok()) << decoded.error();
    return decoded ? decoded->bitmap : gfx::Bitmap32();
}

// Same as Decode, for a file on disk.
gfx::Bitmap32 DecodeFile(const std::filesystem::path& path) {
    auto decoded = gfx::codec::DecodePictureFile(path);
    EXPECT_TRUE(decoded.ok()) << decoded.error();
    return decoded ? decoded->bitmap : gfx::Bitmap32();
}

// Sets the top byte of every pixel to 0xFF, as in the pixels of the PNG that render writes, so
// frames from both paths compare equal.
gfx::Bitmap32 Opaque(gfx::Bitmap32 b) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.at(x, y) |= 0xFF000000u;
    return b;
}

// r must lie inside sheet; its left and top give the offset, its width and height the size.
gfx::Bitmap32 Crop(const gfx::Bitmap32& sheet, const gfx::Rect& r) {
    return Painted(r.width(), r.height(), [&](int x, int y) { return sheet.at(r.left + x, r.top + y); });
}

// One package built from six media files: item 0 the masked, mirrored, captioned picture, item 1 a
// video, item 2 a file that does not decode, item 3 the GIF. media_ keeps the source bytes so a
// test can compose the expected frame from them.
class RenderItem : public ::testing::Test {
protected:
    void SetUp() override {
        media_ = {{"item.png", gfx::codec::EncodePng(ItemPicture(), gfx::codec::PngChannels::kRgb)},
                  {"mask.png", gfx::codec::EncodePng(MaskPicture(), gfx::codec::PngChannels::kRgb)},
                  {"logo.png", gfx::codec::EncodePng(LogoPicture(), gfx::codec::PngChannels::kRgb)},
                  {"clip.avi", test_support::Text(3000, 1)},
                  {"broken.jpg", test_support::Noise(3000, 2)},
                  {"anim.gif", TwoFrameGif()}};
        for (const auto& [name, bytes] : media_) Spill(dir_.path() / name, bytes);
        Spill(dir_.path() / "saver.exe", test_support::Noise(2000, 3));
        // mask = 0 refers to the first [[mask]]; own-size items keep their pixel size and are
        // centred, which the placement numbers in the tests rely on.
        const std::string manifest = R"([saver]
title = "Render Test"
[background]
color1 = "#102060"
color2 = "#F0C040"
gradient = 8
[logo]
file = "logo.png"
position = "bottom-right"
margin_x = 10
margin_y = 10
transparent_color = "#000000"
[[mask]]
file = "mask.png"
[[item]]
file = "item.png"
size_mode = "own-size"
mirror = true
mask = 0
[item.caption]
text = "Harbour at dusk\nsecond line"
size = 14
bold = true
color = "#FFFFFF"
back_color = "#202020"
position = "bottom-left"
margin_x = 12
margin_y = 12
shadow = true
[[item]]
file = "clip.avi"
[[item]]
file = "broken.jpg"
[[item]]
file = "anim.gif"
size_mode = "own-size"
)";
        Spill(dir_.path() / "show.toml", std::vector<uint8_t>(manifest.begin(), manifest.end()));
        scr_ = dir_.path() / "show.scr";
        // broken.jpg is there to see how render reports an item that does not decode.
        const Ran r = Scrpack("build --keep-broken " + Quote(dir_.path() / "show.toml") + " -o " + Quote(scr_) +
                              " --engine " + Quote(dir_.path() / "saver.exe"));
        ASSERT_EQ(r.status, 0) << r.output;
    }

    // The background the manifest describes, painted directly.
    gfx::Bitmap32 Background() const {
        // Paints the manifest's two colours with gradient style 8 at 640 x 400, for checking
        // pixels where only the background should show.
        gfx::Bitmap32 background(kW, kH);
        compose::BackgroundSettings settings;
        settings.colour1 = MakeColorRef(0x10, 0x20, 0x60);
        settings.colour2 = MakeColorRef(0xF0, 0xC0, 0x40);
        settings.gradientStyle = 8;
        common::SeededRandom unused(0);
        compose::PaintInitialBackground(background, settings, {}, unused);
        return background;
    }

    test_support::TempDir dir_;
    std::map<std::string, std::vector<uint8_t>> media_;
    std::filesystem::path scr_;
};

TEST_F(RenderItem, FrameEqualsTheCompositorsFrameWithMaskMirrorLogoAndCaption) {
    const auto out = dir_.path() / "frame.png";
    const Ran r = Scrpack("render " + Quote(scr_) + " --item 0 --size 640x400 --seed 7 -o " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.output;
    const gfx::Bitmap32 frame = DecodeFile(out);
    ASSERT_EQ(frame.width(), kW);
    ASSERT_EQ(frame.height(), kH);

    // The same frame composed from the source media and the manifest's values.
    const gfx::Bitmap32 background = Background();
    const auto logoBitmap = compose::LoadLogo(media_.at("logo.png"), ".png", MakeColorRef(0, 0, 0));
    ASSERT_TRUE(logoBitmap);
    const compose::Logo logo{*logoBitmap, {compose::kBottomRight, 10, 10}};
    const gfx::Bitmap32 mask = compose::LoadMask(media_.at("mask.png"), compose::kMaskPng);
    compose::OverlayText caption;
    // The manifest's newline is expected here as a carriage return and newline.
    caption.text = "Harbour at dusk\r\nsecond line";
    caption.colour = MakeColorRef(255, 255, 255);
    caption.boxColour = MakeColorRef(0x20, 0x20, 0x20);
    caption.points = 14;
    caption.style = text::kBold;
    caption.place = {compose::kBottomLeft, 12, 12};
    caption.antialias = true;
    caption.shadow = true;
    const auto renderer = text::CreateSystemTextRenderer();
    compose::FrameRequest request;
    request.width = kW;
    request.height = kH;
    request.background = &background;
    request.logo = &logo;
    request.text = {renderer.get(), {}, 96};
    request.sizeMode = compose::kSizeOwnCentred;
    request.mask = &mask;
    request.caption = &caption;
    common::SeededRandom random(7);
    const gfx::Bitmap32 picture = compose::PreparePicture(Decode(media_.at("item.png"), ".png"), gfx::kEffectMirror);
    const compose::ComposedFrame expected = compose::ComposeFrame(request, picture, random);
    // Own size, centred: (640 - 240) / 2 = 200 and (400 - 160) / 2 = 120, with right and bottom at
    // 200 + 240 and 120 + 160.
    ASSERT_EQ(expected.placement, (gfx::Rect{200, 120, 440, 280}));
    EXPECT_TRUE(frame == Opaque(expected.frame));

    // Mirrored: the red quarter is on the right of the placed picture.
    EXPECT_GT(gfx::RedOf(frame.at(430, 200)), 200);
    EXPECT_LT(gfx::BlueOf(frame.at(430, 200)), 60);
    EXPECT_GT(gfx::BlueOf(frame.at(210, 200)), 200);
    // The mask's black block shows the background through the picture.
    EXPECT_EQ(frame.at(320, 130), background.at(320, 130) | 0xFF000000u);
    EXPECT_NE(frame.at(320, 170), background.at(320, 170) | 0xFF000000u);
    // The logo at bottom-right, its black surround keyed out.
    EXPECT_EQ(frame.at(600, 375), 0xFFF0C020u);
    EXPECT_EQ(frame.at(571, 361), background.at(571, 361) | 0xFF000000u);
    // The caption's box at bottom-left.
    int boxPixels = 0;
    for (int y = 300; y < kH; ++y)
        for (int x = 0; x < 200; ++x) boxPixels += frame.at(x, y) == 0xFF202020u;
    EXPECT_GT(boxPixels, 500);
}

// With both random flags set in the trailer, the background follows only --seed: the same seed
// gives identical file bytes, another seed different ones, and render prints the seed it used.
TEST_F(RenderItem, RandomBackgroundFollowsTheSeed) {
    std::vector<uint8_t> file = Slurp(scr_);
    fixtures::PatchTrailer(file, "RandomColors", 1);
    fixtures::PatchTrailer(file, "RandomGradient", 1);
    const auto randomScr = dir_.path() / "random.scr";
    Spill(randomScr, file);
    auto render = [&](const std::string& seed, const char* name) {
        const auto out = dir_.path() / name;
        const Ran r = Scrpack("render " + Quote(randomScr) + " --item 0 --size 320x200 --seed " + seed + " -o " + Quote(out));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("seed " + seed), std::string::npos) << r.output;
        return Slurp(out);
    };
    const std::vector<uint8_t> first = render("1", "a.png");
    EXPECT_EQ(render("1", "b.png"), first);
    EXPECT_NE(render("2", "c.png"), first);
}

TEST_F(RenderItem, GifItemShowsItsFirstFrame) {
    const auto out = dir_.path() / "gif.png";
    const Ran r = Scrpack("render " + Quote(scr_) + " --item 3 --size 640x400 -o " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.output;
    const gfx::Bitmap32 frame = DecodeFile(out);
    const gfx::Bitmap32 background = Background();
    // Own size, centred: (295, 180, 345, 220).
    EXPECT_EQ(frame.at(295, 180), 0xFFFF0000u);
    // (344, 219) is the last pixel inside the exclusive right and bottom edges.
    EXPECT_EQ(frame.at(344, 219), 0xFFFF0000u);
    // One pixel past the left and right edges the background shows, so the picture is exactly 50 x
    // 40.
    EXPECT_EQ(frame.at(294, 180), background.at(294, 180) | 0xFF000000u);
    EXPECT_EQ(frame.at(345, 219), background.at(345, 219) | 0xFF000000u);
}

// Each bad request fails with its message: a video, an item that does not decode, an index past
// items 0 to 3, a size without a height or with a zero, and --effect given with --item. None of
// the runs may create the output.
TEST_F(RenderItem, RefusesWhatItCannotRenderAndWritesNothing) {
    const auto out = dir_.path() / "none.png";
    const std::pair<std::string, std::string> rows[] = {
        {"--item 1", "item 1 is a video; nothing to render"},
        {"--item 2", "item 2 (.jpg) does not decode"},
        {"--item 4", "there is no item 4: the package has 4 items"},
        {"--item 0 --size 640", "--size 640 is not WIDTHxHEIGHT"},
        {"--item 0 --size 0x10", "--size 0x10 is not WIDTHxHEIGHT"},
        {"--item 0 --effect 5", "give either --item"},
    };
    for (const auto& [args, message] : rows) {
        const Ran r = Scrpack("render " + Quote(scr_) + " " + args + " -o " + Quote(out));
        EXPECT_NE(r.status, 0) << args;
        EXPECT_NE(r.output.find(message), std::string::npos) << args << ": " << r.output;
    }
    // A package path that does not exist must be named in the error.
    const Ran missing = Scrpack("render " + Quote(dir_.path() / "missing.scr") + " --item 0 -o " + Quote(out));
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find("missing.scr"), std::string::npos) << missing.output;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Like DecodeFile, with the path in the failure message.
gfx::Bitmap32 DecodedPng(const std::filesystem::path& file) {
    auto decoded = gfx::codec::DecodePictureFile(file);
    EXPECT_TRUE(decoded) << file;
    return decoded ? std::move(decoded).value().bitmap : gfx::Bitmap32();
}

// Copies rectangle r of sheet, as Crop does.
gfx::Bitmap32 Tile(const gfx::Bitmap32& sheet, const gfx::Rect& r) {
    gfx::Bitmap32 tile(r.width(), r.height());
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) tile.at(x, y) = sheet.at(r.left + x, r.top + y);
    return tile;
}

// Renders item 0 plainly and as a 3-frame strong drift with the same seed, then compares tiles of
// the strip with the plain frame.
TEST_F(RenderItem, DriftFramesStartAtTheItemsFrameAndMoveOnlyThePicture) {
    const auto plainFile = dir_.path() / "plain.png";
    const auto stripFile = dir_.path() / "drift.png";
    ASSERT_EQ(Scrpack("render " + Quote(scr_) + " --item 0 --size 320x200 --seed 3 -o " + Quote(plainFile)).status, 0);
    const Ran r = Scrpack("render " + Quote(scr_) + " --item 0 --size 320x200 --seed 3 --drift strong --frames 3 -o " +
                          Quote(stripFile));
    ASSERT_EQ(r.status, 0) << r.output;
    const gfx::Bitmap32 plain = DecodedPng(plainFile);
    const gfx::Bitmap32 sheet = DecodedPng(stripFile);
    // The strip's own layout gives the sheet size and each tile's rectangle, so tiles are read
    // where render placed them.
    const scrpack::Strip layout(320, 200, 3, 0);
    ASSERT_EQ(sheet.width(), layout.sheet().width());
    const gfx::Bitmap32 first = Tile(sheet, layout.TileRect(0)), last = Tile(sheet, layout.TileRect(2));
    // The item is 240 x 160 at its own size, centred: the picture lies in (40, 20, 280, 180).
    const gfx::Rect picture{40, 20, 280, 180};
    int changed = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The first tile matches the plain frame within 2 in each of the three low bytes.
            for (int c = 0; c < 24; c += 8)
                ASSERT_LE(std::abs(int((first.at(x, y) >> c) & 0xFF) - int((plain.at(x, y) >> c) & 0xFF)), 2) << x << "," << y;
            // Outside the picture the last tile must equal the first exactly; inside, the pixels
            // that changed are counted.
            if (!picture.contains(x, y)) {
                ASSERT_EQ(last.at(x, y), first.at(x, y)) << x << "," << y;
            } else if (last.at(x, y) != first.at(x, y)) {
                ++changed;
            }
        }
    }
    // More than a tenth of the 240 x 160 picture, 3840 pixels, must differ between the first and
    // last frames.
    EXPECT_GT(changed, 240 * 160 / 10);
}

TEST_F(RenderItem, FillAndPairFrames) {
    const auto plainFile = dir_.path() / "plain.png";
    const auto fillFile = dir_.path() / "fill.png";
    const auto pairFile = dir_.path() / "pair.png";
    ASSERT_EQ(Scrpack("render " + Quote(scr_) + " --item 0 --size 320x200 --seed 3 -o " + Quote(plainFile)).status, 0);
    Ran r = Scrpack("render " + Quote(scr_) + " --item 0 --size 320x200 --seed 3 --fill -o " + Quote(fillFile));
    ASSERT_EQ(r.status, 0) << r.output;
    const gfx::Bitmap32 plain = DecodedPng(plainFile), fill = DecodedPng(fillFile);
    // Around the picture the gradient gives way to the picture's own colours, darkened; the
    // picture itself (clear of the mask's hole, the caption and the logo) is the same.
    EXPECT_NE(fill.at(5, 100), plain.at(5, 100));
    // Darkened: the three channels sum to under 420, an average below 140.
    EXPECT_LT(gfx::RedOf(fill.at(5, 100)) + gfx::GreenOf(fill.at(5, 100)) + gfx::BlueOf(fill.at(5, 100)), 3 * 140);
    EXPECT_EQ(fill.at(200, 80), plain.at(200, 80));

    r = Scrpack("render " + Quote(scr_) + " --item 0 --pair 0 --size 640x200 --seed 3 -o " + Quote(pairFile));
    ASSERT_EQ(r.status, 0) << r.output;
    const gfx::Bitmap32 pair = DecodedPng(pairFile);
    // The same item twice, each centred in its half: the pictures agree (below the mask's hole,
    // which shows the gradient, and above the caption), the gradient around them does not.
    int differ = 0;
    // Rows 60 to 119 and columns 40 to 279 of the left half, the picture clear of the mask block
    // and the caption; x + 320 is the same point in the right half.
    for (int y = 60; y < 120; ++y)
        for (int x = 40; x < 280; ++x) differ += pair.at(x, y) != pair.at(x + 320, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(pair.at(100, 100), plain.at(100, 100));  // a half is laid out as a 320-wide screen
    EXPECT_NE(pair.at(5, 100), pair.at(325, 100));
}

// Drift refuses a video, item 3, an unknown strength, and a pair; pairing refuses a partner that
// is not a still picture. No refusal writes the output.
TEST_F(RenderItem, PhotoFrameLooksRefuseWhatTheyCannotShow) {
    const auto out = dir_.path() / "none.png";
    const std::pair<std::string, std::string> rows[] = {
        {"--item 1 --drift gentle", "item 1 is a video"},
        {"--item 3 --drift gentle", "item 3 does not drift"},
        {"--item 0 --drift wild", "--drift wild is neither gentle nor strong"},
        {"--item 0 --pair 1", "is no still picture; only those pair"},
        {"--item 0 --pair 0 --drift gentle", "a portrait pair does not drift"},
    };
    for (const auto& [args, message] : rows) {
        const Ran r = Scrpack("render " + Quote(scr_) + " " + args + " -o " + Quote(out));
        EXPECT_NE(r.status, 0) << args;
        EXPECT_NE(r.output.find(message), std::string::npos) << args << ": " << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Two 96 x 64 pictures: from_ a ramp with a different colour at each pixel, to_ an 8-pixel
// checkerboard; their PNGs go in as --from and --to.
class RenderEffect : public ::testing::Test {
protected:
    void SetUp() override {
        from_ = Painted(96, 64, [](int x, int y) { return gfx::MakePixel(255, uint8_t(x * 2), 40, uint8_t(y * 3)); });
        to_ = Painted(96, 64, [](int x, int y) { return ((x / 8 + y / 8) % 2) ? 0xFFF0F0F0u : 0xFF2040A0u; });
        Spill(dir_.path() / "from.png", gfx::codec::EncodePng(from_, gfx::codec::PngChannels::kRgb));
        Spill(dir_.path() / "to.png", gfx::codec::EncodePng(to_, gfx::codec::PngChannels::kRgb));
    }
    std::string Pictures() const {
        return " --from " + Quote(dir_.path() / "from.png") + " --to " + Quote(dir_.path() / "to.png");
    }

    // How far the new picture has come in: the columns at the left that match its right edge.
    int IncomingWidth(const gfx::Bitmap32& screen) const {
        for (int d = 95; d > 0; --d) {
            if (Crop(screen, {0, 0, d, 64}) == Crop(to_, {96 - d, 0, 96, 64})) return d;
        }
        return 0;
    }
    // That width when the rest of the screen is still the old picture in place.
    std::optional<int> SlidInFromLeft(const gfx::Bitmap32& screen) const {
        const int d = IncomingWidth(screen);
        if (d == 0 || Crop(screen, {d, 0, 96, 64}) != Crop(from_, {d, 0, 96, 64})) return std::nullopt;
        return d;
    }

    test_support::TempDir dir_;
    gfx::Bitmap32 from_, to_;
};

TEST_F(RenderEffect, StripEndsOnTheRevealedPictureAfterFramesInBetween) {
    // pictures is the tile count the options must produce and columns the strip's column count: 6
    // frames give 6 and 6, no option gives 10 and 10, and --columns 2 puts 5 pictures into two
    // columns.
    struct Case {
        const char* options;
        int pictures;
        int columns;
    };
    const Case cases[] = {{"--frames 6", 6, 6}, {"", 10, 10}, {"--frames 5 --columns 2", 5, 2}};
    for (const Case& c : cases) {
        const auto out = dir_.path() / "strip.png";
        const Ran r = Scrpack("render --effect 5 --speed 3" + Pictures() + " " + c.options + " -o " + Quote(out));
        ASSERT_EQ(r.status, 0) << c.options << r.output;
        const gfx::Bitmap32 sheet = DecodeFile(out);
        const scrpack::Strip layout(96, 64, c.pictures, c.columns);
        ASSERT_EQ(sheet.width(), layout.sheet().width()) << c.options;
        ASSERT_EQ(sheet.height(), layout.sheet().height()) << c.options;
        const gfx::Bitmap32 first = Crop(sheet, layout.TileRect(0));
        EXPECT_NE(first, from_) << c.options;
        EXPECT_NE(first, to_) << c.options;
        EXPECT_EQ(Crop(sheet, layout.TileRect(c.pictures - 1)), to_) << c.options;
        // Slide from left: the new picture's right part has come in at the screen's left, over
        // the old picture.
        EXPECT_EQ(SlidInFromLeft(first), std::optional<int>(IncomingWidth(first))) << c.options;
    }
}

TEST_F(RenderEffect, EveryKthFrame) {
    const auto out = dir_.path() / "strip.png";
    const Ran r = Scrpack("render --effect 5 --speed 2 --every 10" + Pictures() + " -o " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.output;
    // The total frame count is the number after the last colon and space before " frames, " in
    // render's output.
    const size_t at = r.output.find(" frames, ");
    ASSERT_NE(at, std::string::npos) << r.output;
    const int total = std::atoi(r.output.c_str() + r.output.rfind(": ", at) + 2);
    // For example 35 frames give (35 - 1) / 10 + 1 = 4 pictures: frames 10, 20 and 30, then the
    // last.
    const int pictures = (total - 1) / 10 + 1;  // frames 10, 20, ... before the last, then the revealed one
    EXPECT_NE(r.output.find(std::to_string(pictures) + " pictures"), std::string::npos) << r.output;
    // Tiles sit side by side with a kStripGap between neighbours: 4 pictures are 4 x 96 plus 3
    // gaps wide.
    EXPECT_EQ(DecodeFile(out).width(), pictures * 96 + (pictures - 1) * scrpack::kStripGap);
}

TEST_F(RenderEffect, GifHasOneFramePerPicture) {
    // The options and the frame count the GIF must then have; --frames sets it whether or not
    // --every is also given.
    const std::pair<const char*, int> rows[] = {{"--frames 7", 7}, {"--every 1 --frames 3", 3}};
    for (const auto& [options, frames] : rows) {
        const auto out = dir_.path() / "effect.gif";
        const Ran r = Scrpack("render --effect 5 --speed 3 --gif" + Pictures() + " " + options + " -o " + Quote(out));
        ASSERT_EQ(r.status, 0) << options << r.output;
        auto gif = gfx::codec::GifAnimation::Open(Slurp(out));
        ASSERT_TRUE(gif.ok()) << gif.error();
        EXPECT_EQ(gif->frameCount(), frames) << options;
        EXPECT_TRUE(gif->loops());
        // The last frame is the revealed picture, up to the dithering of the fixed palette.
        const gfx::Bitmap32& last = gif->ComposeFrame(frames - 1);
        // Mean absolute difference of the blue channel over all 96 x 64 pixels, which must stay
        // below 24.
        long diff = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) diff += std::abs(int(gfx::BlueOf(last.at(x, y))) - int(gfx::BlueOf(to_.at(x, y))));
        EXPECT_LT(diff / (96 * 64), 24) << options;
    }
    // Without a choice the animation has every frame of the effect.
    const auto out = dir_.path() / "all.gif";
    const Ran r = Scrpack("render --effect 5 --speed 8 --gif" + Pictures() + " -o " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.output;
    const size_t at = r.output.find(" frames, ");
    // The total as render reports it; without --frames or --every the GIF must hold that many
    // frames.
    const int total = std::atoi(r.output.c_str() + r.output.rfind(": ", at) + 2);
    auto gif = gfx::codec::GifAnimation::Open(Slurp(out));
    ASSERT_TRUE(gif.ok()) << gif.error();
    EXPECT_EQ(gif->frameCount(), total);
}

TEST_F(RenderEffect, ErrorsNameTheValueAtFault) {
    const auto out = dir_.path() / "none.png";
    // Unknown effect numbers and names, a missing --from file, --from without --to, and a speed of
    // 11; each message names the value or option at fault, and no output appears.
    const std::pair<std::string, std::string> rows[] = {
        {"--effect 500" + Pictures(), "--effect 500 is neither"},
        {"--effect Nonsense" + Pictures(), "--effect Nonsense is neither"},
        {"--effect 5 --from " + Quote(dir_.path() / "nope.png") + " --to " + Quote(dir_.path() / "to.png"), "nope.png"},
        {"--effect 5 --from " + Quote(dir_.path() / "from.png"), "--effect needs --from and --to"},
        {"--effect 5 --speed 11" + Pictures(), "--speed"},
    };
    for (const auto& [args, message] : rows) {
        const Ran r = Scrpack("render " + args + " -o " + Quote(out));
        EXPECT_NE(r.status, 0) << args;
        EXPECT_NE(r.output.find(message), std::string::npos) << args << ": " << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

// --help exits 0 and names both ways to render, --effect and --item.
TEST(RenderCommand, HasHelp) {
    const Ran r = Scrpack("render --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("--effect"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--item"), std::string::npos) << r.output;
}

}  // namespace
