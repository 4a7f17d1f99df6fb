// How soon a transition preview between two large photos starts in the studio: the studio served
// in-process over a folder of two generated photos, asked for the transition at a screen size as
// the page asks for it. Each round first changes the manifest (its seconds), so that no frame is
// kept from the round before; a last round asks again unchanged (frames kept). Prints every
// round, the median, and the load average that says how much the figures of a shared machine mean.
//
//   studio_bench [--dir build/bench-studio] [--megapixels 24] [--rounds 5] [--size 1920x1080]

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_run.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"
#include "tools/scrpack/manifest/manifest.h"
#include "tools/studio/server/preview_frames.h"
#include "tools/studio/server/studio_server.h"

namespace fs = std::filesystem;

namespace {

struct Figures {
    double firstFrame = 0;  // seconds from the request to the first whole JPEG of the stream
    double whole = 0;       // to the stream's end
    int frames = 0;
};

// Whether the stream's first part (headers and the JPEG its Content-Length gives) is all there.
bool FirstPartWhole(const std::string& received) {
    const size_t head = received.find("\r\n\r\n");
    const size_t length = received.find("Content-Length: ");
    if (head == std::string::npos || length == std::string::npos || length > head) return false;
    return received.size() >= head + 4 + std::stoul(received.substr(length + 16));
}

// One transition request, timed to its first whole frame and to its end.
Figures Transition(httplib::Client& client, const std::string& path) {
    Figures f;
    std::string received;
    const auto start = bench::Clock::now();
    const auto res = client.Get(path, [&](const char* data, size_t length) {
        received.append(data, length);
        if (f.firstFrame == 0 && FirstPartWhole(received))
            f.firstFrame = std::chrono::duration<double>(bench::Clock::now() - start).count();
        return true;
    });
    f.whole = std::chrono::duration<double>(bench::Clock::now() - start).count();
    if (!res || res->status != 200) {
        std::fprintf(stderr, "studio_bench: the transition request failed (%d)\n", res ? res->status : -1);
        std::exit(1);
    }
    for (size_t at = 0; (at = received.find("Content-Type: image/jpeg", at)) != std::string::npos; ++at) ++f.frames;
    return f;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir = "build/bench-studio";
    double megapixels = 24;
    int rounds = 5;
    std::string size = "1920x1080";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--dir") dir = value;
        else if (key == "--megapixels") megapixels = std::atof(value.c_str());
        else if (key == "--rounds") rounds = std::atoi(value.c_str());
        else if (key == "--size") size = value;
        else {
            std::fprintf(stderr, "usage: studio_bench [--dir DIR] [--megapixels 24] [--rounds 5] [--size 1920x1080]\n");
            return 2;
        }
    }
    const size_t x = size.find('x');
    if (megapixels <= 0 || rounds < 1 || x == std::string::npos) return 2;
    const int width = std::atoi(size.c_str()), height = std::atoi(size.c_str() + x + 1);

    // Two 3:2 photos, kept between runs.
    fs::create_directories(dir);
    const int photoWidth = int(std::lround(std::sqrt(megapixels * 1e6 * 3 / 2)));
    const int photoHeight = photoWidth * 2 / 3;
    for (const char* name : {"a.jpg", "b.jpg"}) {
        if (fs::exists(dir / name)) continue;
        const std::vector<uint8_t> jpeg = gfx::codec::EncodeJpeg(bench::Photo(photoWidth, photoHeight, name[0]), 90);
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    }
    const fs::path manifest = dir / "screensaver.toml";
    std::ofstream(manifest) << "[saver]\ntitle = \"Bench\"\n\n[defaults]\nseconds = 5\n\n[[item]]\nfile = \"a.jpg\"\n\n[[item]]\nfile = \"b.jpg\"\n";

    studio::StudioOptions options;
    options.manifest = fs::absolute(manifest);
    options.places = {fs::absolute(dir)};
    options.page = [](std::string_view) { return std::optional<studio::PageFile>(); };
    studio::StudioServer server(std::move(options));
    const std::string address = server.address();
    const std::string token = address.substr(address.find("token=") + 6);
    std::atomic<bool> stop{false};
    std::thread runner([&] { server.Run(stop); });

    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(120, 0);
    client.set_default_headers({{"Cookie", "scrpack_studio_" + std::to_string(server.port()) + "=" + token},
                                {"Origin", "http://127.0.0.1:" + std::to_string(server.port())}});
    const std::string path = "/api/transition?from=0&to=1&effect=109&width=" + std::to_string(width) +
                             "&height=" + std::to_string(height);

    const std::string loadBefore = bench::LoadAverage();
    std::printf("transition preview between two %.0f-megapixel photos (%dx%d) at %dx%d, effect 109\n", megapixels,
                photoWidth, photoHeight, width, height);
    std::vector<double> firsts;
    for (int r = 0; r < rounds; ++r) {
        // A new manifest version: every frame is made afresh.
        const auto m = client.Get("/api/manifest");
        const std::string version = nlohmann::json::parse(m->body)["version"];
        const nlohmann::json edit = {{"version", version},
                                     {"edits", {{{"op", "set"}, {"table", "defaults"}, {"key", "seconds"}, {"value", 10 + r % 50}}}}};
        if (client.Post("/api/edit", edit.dump(), "application/json")->status != 200) return 1;
        const Figures f = Transition(client, path);
        firsts.push_back(f.firstFrame);
        std::printf("  round %d: first frame after %4.0f ms, %3d frames, stream over after %5.0f ms\n", r + 1,
                    f.firstFrame * 1000, f.frames, f.whole * 1000);
    }
    const Figures warm = Transition(client, path);
    std::printf("  median first frame: %.0f ms (aim 1000 ms); frames kept from the last round: first frame after %.0f ms\n",
                Median(firsts) * 1000, warm.firstFrame * 1000);
    std::printf("  %u processors; load average before %s, after %s\n", std::thread::hardware_concurrency(), loadBefore.c_str(),
                bench::LoadAverage().c_str());
    stop = true;
    runner.join();

    // Where the first frame's time goes: the manifest read, one item's preview frame made afresh
    // (the builder fitting the photo to the screen, then the saver's composer), and the photo's
    // decoding alone at the scales a JPEG decodes at.
    const auto seconds = [](auto&& work) {
        const auto start = bench::Clock::now();
        work();
        return std::chrono::duration<double>(bench::Clock::now() - start).count() * 1000;
    };
    scrpack::Manifest parsed;
    const double parse = seconds([&] { parsed = scrpack::LoadManifest(fs::absolute(manifest)); });
    // What the stream's first frame waits for: the first item's frame alone, against both items'
    // frames made together (what it waited for when the stream began only once both were made).
    std::vector<double> alone, both;
    for (int r = 0; r < rounds; ++r) {
        studio::PreviewFrames previews(fs::absolute(dir) / ".bench-previews");
        alone.push_back(seconds([&] { previews.Frames(parsed, "alone", {0}, width, height); }));
        both.push_back(seconds([&] { previews.Frames(parsed, "both", {0, 1}, width, height); }));
    }
    std::printf("  frames made afresh (median of %d): manifest read %.0f ms; the first item's frame %.0f ms, "
                "both items' frames %.0f ms\n", rounds, parse, Median(alone), Median(both));
    std::ifstream in(dir / "a.jpg", std::ios::binary);
    const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(in)), {});
    for (const int shrink : {1, 2, 4}) {
        gfx::codec::DecodeOptions o;
        o.shrink = {gfx::codec::ShrinkHint::Rule::kEitherSide, photoWidth / shrink, photoHeight / shrink};
        int w = 0;
        const double ms = seconds([&] { w = gfx::codec::DecodePicture(jpeg, "jpg", o).value().bitmap.width(); });
        std::printf("  decoding the photo to %d pixels wide: %.0f ms\n", w, ms);
    }
    std::printf("  load average now %s\n", bench::LoadAverage().c_str());
    return 0;
}
