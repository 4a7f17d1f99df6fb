/*
 * Encodes an animated GIF into memory through giflib, mapping each true-colour frame onto a fixed
 * 6x7x6 colour cube with 4x4 ordered dithering. The constructor opens a writer whose output
 * callback appends to State's byte vector, then writes the screen descriptor, the cube palette and
 * the loop extension. AddFrame writes a timing extension, a full-screen descriptor and the
 * dithered rows through one reused line buffer. Finish closes the writer and hands back the bytes.
 */
#include "gif_encoder.h"

#include <gif_lib.h>

#include <array>
#include <stdexcept>
#include <string>

namespace scrpack {
namespace {

// Channels pack as (r * 7 + g) * 6 + b, so the top index, (5 * 7 + 6) * 6 + 5 = 251, still fits a
// byte.
constexpr int kRedLevels = 6, kGreenLevels = 7, kBlueLevels = 6;
constexpr int kCubeSize = kRedLevels * kGreenLevels * kBlueLevels;  // 252 of the 256 entries

// 4x4 Bayer thresholds, in sixteenths.
constexpr std::array<std::array<int, 4>, 4> kBayer = {{{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

// The Bayer threshold decides whether a value between two levels rounds up: 128 with 6 levels
// scales to 40 sixteenths, which gives level 2 at threshold 0 and 48 / 16 = 3 at threshold 8.
int Level(uint8_t value, int levels, int threshold) {
    // value * (levels - 1) / 255 plus a threshold in [0, 1), floored, all in sixteenths of a level.
    const int scaled = (int(value) * (levels - 1) * 16 + 127) / 255 + threshold;
    const int level = scaled / 16;
    return level < levels ? level : levels - 1;
}

// Rounded inverse of Level, e.g. level 3 of 7 gives (765 + 3) / 6 = 128.
uint8_t LevelValue(int level, int levels) { return uint8_t((level * 255 + (levels - 1) / 2) / (levels - 1)); }

std::string GifErrorText(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "error " + std::to_string(code);
}

// UserData is the byte vector passed to EGifOpen; returning the full length tells giflib every
// byte was taken.
int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

}  // namespace

// The threshold depends only on position, so a colour keeps its index at a given place in every
// frame; opaque white gives 251.
uint8_t CubeIndex(gfx::Pixel p, int x, int y) {
    const int t = kBayer[size_t(y & 3)][size_t(x & 3)];
    const int r = Level(gfx::RedOf(p), kRedLevels, t);
    const int g = Level(gfx::GreenOf(p), kGreenLevels, t);
    const int b = Level(gfx::BlueOf(p), kBlueLevels, t);
    return uint8_t((r * kGreenLevels + g) * kBlueLevels + b);
}

gfx::Pixel CubeColour(int index) {
    if (index < 0 || index >= kCubeSize) return gfx::kOpaqueBlack;
    const int b = index % kBlueLevels, g = index / kBlueLevels % kGreenLevels, r = index / (kBlueLevels * kGreenLevels);
    return gfx::MakePixel(255, LevelValue(r, kRedLevels), LevelValue(g, kGreenLevels), LevelValue(b, kBlueLevels));
}

struct GifEncoder::State {
    std::vector<uint8_t> bytes;
    GifFileType* gif = nullptr;
    int width = 0;
    int height = 0;
    std::vector<GifPixelType> line;

    // Closes a writer left open, as when the constructor throws after EGifOpen or Finish is never
    // called.
    ~State() {
        int error = 0;
        if (gif) EGifCloseFile(gif, &error);
    }
    void Check(int result, const char* what) const {
        if (result != GIF_OK) throw std::runtime_error(std::string("GIF encoder: ") + what + " failed: " + GifErrorText(gif->Error));
    }
};

// GIF stores screen sizes in 16 bits.
GifEncoder::GifEncoder(int width, int height) : state_(std::make_unique<State>()) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        throw std::runtime_error("a GIF cannot be " + std::to_string(width) + "x" + std::to_string(height));
    State& s = *state_;
    s.width = width;
    s.height = height;
    s.line.resize(size_t(width));
    int error = 0;
    s.gif = EGifOpen(&s.bytes, AppendBytes, &error);
    if (!s.gif) throw std::runtime_error("GIF encoder could not start: " + GifErrorText(error));

    // Value-initialised, so the entries past the cube stay black.
    std::array<GifColorType, 256> colours{};
    for (int i = 0; i < kCubeSize; ++i) {
        const gfx::Pixel c = CubeColour(i);
        colours[size_t(i)] = {gfx::RedOf(c), gfx::GreenOf(c), gfx::BlueOf(c)};
    }
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    if (!map) throw std::runtime_error("GIF encoder: out of memory");
    EGifSetGifVersion(s.gif, true);
    // The result is checked only after the map is freed, so a failure does not leak it.
    const int put = EGifPutScreenDesc(s.gif, width, height, 8, 0, map);
    GifFreeMapObject(map);
    s.Check(put, "the screen descriptor");

    // NETSCAPE2.0 with a loop count of 0: repeat forever.
    const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loop[] = {1, 0, 0};
    s.Check(EGifPutExtensionLeader(s.gif, APPLICATION_EXT_FUNC_CODE), "the loop extension");
    s.Check(EGifPutExtensionBlock(s.gif, sizeof application, application), "the loop extension");
    s.Check(EGifPutExtensionBlock(s.gif, sizeof loop, loop), "the loop extension");
    s.Check(EGifPutExtensionTrailer(s.gif), "the loop extension");
}

GifEncoder::~GifEncoder() = default;

void GifEncoder::AddFrame(const gfx::Bitmap32& frame, int delayCs) {
    State& s = *state_;
    if (!s.gif) throw std::logic_error("GIF encoder already finished");
    if (frame.width() != s.width || frame.height() != s.height) throw std::logic_error("GIF frame of the wrong size");

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    // Clamped to the 16-bit field: -5 becomes 0 and 70000 becomes 65535.
    control.DelayTime = delayCs < 0 ? 0 : (delayCs > 65535 ? 65535 : delayCs);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    s.Check(EGifPutExtension(s.gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension), "a frame's timing");
    // No local palette, so every frame uses the global cube.
    s.Check(EGifPutImageDesc(s.gif, 0, 0, s.width, s.height, false, nullptr), "a frame's descriptor");
    for (int y = 0; y < s.height; ++y) {
        const gfx::Pixel* row = frame.row(y);
        for (int x = 0; x < s.width; ++x) s.line[size_t(x)] = CubeIndex(row[x], x, y);
        s.Check(EGifPutLine(s.gif, s.line.data(), s.width), "a frame's pixels");
    }
}

std::vector<uint8_t> GifEncoder::Finish() {
    State& s = *state_;
    if (!s.gif) throw std::logic_error("GIF encoder already finished");
    int error = 0;
    const int closed = EGifCloseFile(s.gif, &error);
    s.gif = nullptr;  // closed or not, giflib has freed it
    if (closed != GIF_OK) throw std::runtime_error("GIF encoder could not finish: " + GifErrorText(error));
    // With `gif` null, later calls throw and the destructor closes nothing.
    return std::move(s.bytes);
}

}  // namespace scrpack
