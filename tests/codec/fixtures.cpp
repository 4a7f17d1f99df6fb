/*
 * Locates the fixture folder and reads fixtures and their reference decodes for the decoder tests.
 * FixtureDir checks a stamp file against the expected digest once per process and runs the
 * generator script only when they differ, so every later call reuses that outcome. LoadReference
 * reads a text size file and raw RGBA bytes, and CompareToReference walks one frame of those bytes
 * against a decoded bitmap, returning an empty string on a match or the first few differing pixels
 * and a count.
 */
#include "fixtures.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include <gtest/gtest.h>

namespace codec_test {

std::filesystem::path FixtureDir() {
    // Both statics live for the whole process: call_once runs the check and the generator a single
    // time even when tests run on several threads, and `ready` keeps the outcome for every later
    // call.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        std::string stamp;
        // The stamp is read as one whitespace-delimited token; a missing stamp file leaves it
        // empty, and any mismatch with the digest runs the generator.
        std::ifstream(std::filesystem::path(CODEC_FIXTURE_DIR) / "stamp") >> stamp;
        if (stamp == CODEC_FIXTURE_DIGEST) {
            ready = true;
            return;
        }
        // Each path is wrapped in single quotes so that the shell passes a path with spaces as one
        // argument.
        const std::string command =
            std::string("'") + CODEC_PYTHON + "' '" + CODEC_FIXTURE_SCRIPT + "' '" + CODEC_FIXTURE_DIR + "'";
        ready = std::system(command.c_str()) == 0;
    });
    // The failure is added to whichever test calls this, on every call after a failed generation,
    // yet the folder path is still returned.
    if (!ready) ADD_FAILURE() << "the fixture generator failed: " << CODEC_FIXTURE_SCRIPT;
    return CODEC_FIXTURE_DIR;
}

std::filesystem::path Fixture(const std::string& fileName) { return FixtureDir() / fileName; }

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

Reference LoadReference(const std::string& name) {
    Reference ref;
    // The .size file holds the width and height as text; if it cannot be read they stay 0 and
    // frames() reports 0.
    std::ifstream size(Fixture(name + ".size"));
    size >> ref.width >> ref.height;
    ref.rgba = ReadBytes(Fixture(name + ".rgba"));
    return ref;
}

std::string CompareToReference(const gfx::Bitmap32& got, const Reference& ref, int tolerance, int frame) {
    std::ostringstream out;
    // A size mismatch is reported on its own, before any pixel is compared.
    if (got.width() != ref.width || got.height() != ref.height) {
        out << "size " << got.width() << "x" << got.height() << ", reference " << ref.width << "x" << ref.height;
        return out.str();
    }
    if (frame >= ref.frames()) return "the reference has no frame " + std::to_string(frame);
    // Frames are stored one after another: frame 2 of a 40 x 30 reference starts at byte 2 * 40 *
    // 30 * 4 = 9600.
    const uint8_t* want = ref.rgba.data() + size_t(frame) * size_t(ref.width) * ref.height * 4;
    int bad = 0, worst = 0;
    for (int y = 0; y < ref.height; ++y) {
        for (int x = 0; x < ref.width; ++x, want += 4) {
            const gfx::Pixel p = got.at(x, y);
            const int have[4] = {gfx::RedOf(p), gfx::GreenOf(p), gfx::BlueOf(p), gfx::AlphaOf(p)};
            // When both alphas are 0 only the alpha difference, which is 0, counts, so the colour
            // of fully transparent pixels is ignored.
            const bool bothClear = have[3] == 0 && want[3] == 0;
            int diff = std::abs(have[3] - want[3]);
            for (int c = 0; c < 3 && !bothClear; ++c) diff = std::max(diff, std::abs(have[c] - want[c]));
            worst = std::max(worst, diff);
            if (diff <= tolerance) continue;
            // Every pixel over the tolerance is counted, but only the first three are described,
            // keeping the message short.
            if (++bad <= 3) {
                out << "(" << x << "," << y << ") RGBA " << have[0] << " " << have[1] << " " << have[2] << " " << have[3]
                    << ", reference " << int(want[0]) << " " << int(want[1]) << " " << int(want[2]) << " " << int(want[3])
                    << "; ";
            }
        }
    }
    // Nothing is appended when all pixels match, so an empty result means a match.
    if (bad) out << bad << " pixels off by more than " << tolerance << " (worst " << worst << ")";
    return out.str();
}

}  // namespace codec_test
