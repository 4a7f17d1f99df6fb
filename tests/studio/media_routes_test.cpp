#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/codec/decode.h"
#include "studio_fixture.h"
#include "tests/support/run_command.h"
#include "tools/scrpack/manifest/manifest.h"

namespace {

using nlohmann::json;
using studio_test::StudioFixture;

class StudioMedia : public StudioFixture {};

gfx::Bitmap32 Decoded(const std::string& bytes, std::string_view extension) {
    auto decoded = gfx::codec::DecodePicture(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), extension);
    EXPECT_TRUE(decoded) << (decoded ? "" : decoded.error());
    return decoded ? std::move(decoded).value().bitmap : gfx::Bitmap32();
}

// Whether a pixel is near a colour (JPEG moves solid colours a little).
bool Near(uint32_t pixel, uint32_t colour) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 24) return false;
    }
    return true;
}

uint32_t Centre(const gfx::Bitmap32& b) { return b.at(b.width() / 2, b.height() / 2); }

TEST_F(StudioMedia, ThumbnailsComeFromTheCacheBesideTheManifestWhichNoPatternPacks) {
    auto res = Page().Get("/api/thumb?item=0");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/jpeg");
    const gfx::Bitmap32 thumb = Decoded(res->body, "jpg");
    EXPECT_EQ(thumb.width(), 64);  // smaller than a thumbnail: kept as it is
    EXPECT_TRUE(Near(Centre(thumb), 0xFFFF0000));
    const auto cache = folder_ / ".scrpack-studio" / "thumbs";
    ASSERT_TRUE(std::filesystem::is_directory(cache));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache), {}), 1);
    // The same answer again, from the cache.
    auto again = Page().Get("/api/thumb?path=" + (folder_ / "photos" / "a.jpg").string());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, res->body);

    // A pattern over the whole folder passes the hidden cache over, without a note for it.
    const scrpack::Manifest all = scrpack::ParseManifest("[saver]\ntitle = \"All\"\n[[items]]\nfiles = [\"**/*.jpg\"]\n", folder_, "all.toml");
    EXPECT_EQ(all.items.size(), 4u);
    for (const std::string& note : all.notes) EXPECT_EQ(note.find(".scrpack-studio"), std::string::npos) << note;

    // Outside the chosen folders nothing is read or cached.
    auto refused = Page().Get("/api/thumb?path=" + (home_ / "elsewhere" / "private.jpg").string());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache), {}), 1);
}

TEST_F(StudioMedia, EffectsAreAllListedWithTheirFamilies) {
    const json list = GetJson("/api/effects");
    ASSERT_EQ(list["effects"].size(), 120u);
    EXPECT_EQ(list["effects"][0]["number"], 1);
    EXPECT_EQ(list["effects"][0]["family"], "Slide");
    EXPECT_EQ(list["effects"][119]["family"], list["families"].back());
    EXPECT_EQ(list["families"].size(), 11u);
    for (const json& e : list["effects"]) EXPECT_FALSE(e["name"].get<std::string>().empty()) << e;
}

TEST_F(StudioMedia, AnEffectPreviewIsAnAnimationOfTheUsersPhotos) {
    auto res = Page().Get("/api/effect-preview?effect=115&width=80&height=60");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/gif");
    ASSERT_GT(res->body.size(), 13u);
    EXPECT_EQ(res->body.substr(0, 6), "GIF89a");
    EXPECT_EQ(uint8_t(res->body[6]) | uint8_t(res->body[7]) << 8, 80);
    // The first picture is the screen after the effect's first frame: still mostly the first photo
    // (red) on its way to the second (green).
    const uint32_t first = Centre(Decoded(res->body, "gif"));
    const int red = int((first >> 16) & 0xFF), green = int((first >> 8) & 0xFF), blue = int(first & 0xFF);
    EXPECT_GT(red, 2 * green) << std::hex << first;
    EXPECT_GT(green, 0) << std::hex << first;
    EXPECT_LT(blue, 24) << std::hex << first;
}

TEST_F(StudioMedia, AFrameIsTheSaversCompositionAtTheScreenSize) {
    auto res = Page().Get("/api/frame?item=1&width=320&height=200");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const gfx::Bitmap32 frame = Decoded(res->body, "png");
    EXPECT_EQ(frame.width(), 320);
    EXPECT_EQ(frame.height(), 200);
    EXPECT_TRUE(Near(Centre(frame), 0xFF00FF00));
    // Fitted, aspect kept: 64x48 grows to 266x200, the black background shows at the sides.
    EXPECT_TRUE(Near(frame.at(5, 100), 0xFF000000));
    // Nothing of the preview build is left behind.
    for (const auto& e : std::filesystem::directory_iterator(folder_ / ".scrpack-studio"))
        EXPECT_TRUE(e.is_directory()) << e.path();

    auto missing = Page().Get("/api/frame?item=9");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    auto bad = Page().Get("/api/frame?item=0&width=0");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
}

TEST_F(StudioMedia, ATransitionStreamsFromOneFrameToTheNext) {
    auto res = Page().Get("/api/transition?from=0&to=2&width=160&height=100&effect=115");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "multipart/x-mixed-replace; boundary=frame");
    std::vector<gfx::Bitmap32> parts;
    const std::string& body = res->body;
    for (size_t at = body.find("--frame\r\n"); at != std::string::npos; at = body.find("--frame\r\n", at + 1)) {
        const size_t length = body.find("Content-Length: ", at);
        const size_t start = body.find("\r\n\r\n", at) + 4;
        const size_t size = std::stoul(body.substr(length + 16));
        parts.push_back(Decoded(body.substr(start, size), "jpg"));
    }
    ASSERT_GE(parts.size(), 3u);
    EXPECT_TRUE(Near(Centre(parts.front()), 0xFFFF0000));
    EXPECT_TRUE(Near(Centre(parts.back()), 0xFF0000FF));
    EXPECT_NE(body.find("--frame--"), std::string::npos);
}

}  // namespace

namespace {

// A show that asks for the photo frame's fill and portrait pairs: a landscape picture, then three
// portrait ones (the first two share a frame, the third shows alone).
class StudioPhotoFrame : public StudioFixture {
protected:
    std::string ManifestText() const override {
        return "[saver]\ntitle = \"Frames\"\n\n"
               "[defaults]\nfill = \"blur\"\nportrait_pairs = true\n\n"
               "[[item]]\nfile = \"wide.jpg\"\n\n"
               "[[item]]\nfile = \"tall1.jpg\"\n\n"
               "[[item]]\nfile = \"tall2.jpg\"\n\n"
               "[[item]]\nfile = \"tall3.jpg\"\n";
    }

    void SetUp() override {
        std::filesystem::create_directories(folder_);
        test_support::Spill(folder_ / "wide.jpg", Striped(72, 40, 0xFFE04020));
        test_support::Spill(folder_ / "tall1.jpg", Striped(30, 50, 0xFF20A0E0));
        test_support::Spill(folder_ / "tall2.jpg", Striped(30, 50, 0xFFE0E020));
        test_support::Spill(folder_ / "tall3.jpg", Striped(30, 50, 0xFF40E040));
        StudioFixture::SetUp();
    }

    // Bands of a colour and its half: a blur of it differs from both, a bar of black from all.
    static std::vector<uint8_t> Striped(int w, int h, uint32_t colour) {
        gfx::Bitmap32 picture(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) picture.at(x, y) = (x / 6) % 2 ? colour : ((colour >> 1) & 0x7F7F7F) | 0xFF000000;
        }
        return gfx::codec::EncodeJpeg(picture, 95);
    }
};

// The studio's frame of each item is `scrpack render`'s of the built screen saver with the look
// the show asks for, pixel for pixel: the fill behind a picture, a portrait pair side by side.
TEST_F(StudioPhotoFrame, FramesShowTheFillAndThePairsAsRenderDoes) {
    const std::filesystem::path engine = base_ / "saver.exe";
    test_support::SpillText(engine, "MZ stand-in engine");
    const std::filesystem::path scr = base_ / "frames.scr";
    const test_support::Ran built = test_support::Scrpack("build " + test_support::Quote(manifest_) + " -o " +
                                                          test_support::Quote(scr) + " --engine " + test_support::Quote(engine));
    ASSERT_EQ(built.status, 0) << built.output;
    struct Case {
        int item;
        const char* render;
    };
    const Case cases[] = {
        {0, "--item 0 --fill"},
        {1, "--item 1 --pair 2 --fill"},
        {2, "--item 1 --pair 2 --fill"},
        {3, "--item 3 --fill"},
    };
    for (const Case& c : cases) {
        auto res = Page().Get("/api/frame?item=" + std::to_string(c.item) + "&width=320&height=200");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
        const gfx::Bitmap32 studioFrame = Decoded(res->body, "png");
        const std::filesystem::path out = base_ / ("render-" + std::to_string(c.item) + ".png");
        const test_support::Ran r = test_support::Scrpack("render " + test_support::Quote(scr) + " " + c.render +
                                                          " --size 320x200 --seed 1 -o " + test_support::Quote(out));
        ASSERT_EQ(r.status, 0) << r.output;
        const std::vector<uint8_t> png = test_support::Slurp(out);
        const gfx::Bitmap32 rendered = Decoded(std::string(png.begin(), png.end()), "png");
        ASSERT_EQ(studioFrame.width(), rendered.width()) << c.render;
        ASSERT_EQ(studioFrame.height(), rendered.height()) << c.render;
        int differ = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) differ += (studioFrame.at(x, y) | 0xFF000000) != (rendered.at(x, y) | 0xFF000000);
        EXPECT_EQ(differ, 0) << "item " << c.item << " against render " << c.render;
        // The fill is there: no black bar beside the picture.
        EXPECT_FALSE(Near(studioFrame.at(3, 100), 0xFF000000)) << "item " << c.item;
    }
    // A pair's frame is the same whichever of its two is asked for.
    EXPECT_EQ(Page().Get("/api/frame?item=1&width=320&height=200")->body, Page().Get("/api/frame?item=2&width=320&height=200")->body);
}

}  // namespace
