// Pictures for the page: thumbnails, the effects and their previews, an item's frame and a
// transition between two items at the saver's pace.
#include <charconv>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "common/debug_output.h"
#include "common/effects/effect_catalogue.h"
#include "common/random.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/png_encoder.h"
#include "gfx/stretch.h"
#include "http_reply.h"
#include "preview_frames.h"
#include "studio_state.h"
#include "thumbnails.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/render/effect_gif.h"
#include "trans/effect_catalogue.h"
#include "trans/step_count.h"

namespace studio {
namespace {

// The upper bound for the width and height of rendered frames and transitions.
constexpr int kMaxSide = 7680;
// The JPEG quality used for each frame of a transition stream.
constexpr int kStreamQuality = 80;

// A whole-number query parameter within [min, max]; `fallback` when it is not given. Sends 400 and
// returns nothing when it is there but not such a number.
std::optional<int> IntParam(const httplib::Request& req, httplib::Response& res, const char* name, int fallback, int min, int max) {
    // For example: absent gives `fallback`; "12" in 0..100 gives 12. "12px" fails because parsing
    // stops before the end, "+5" fails because from_chars takes no plus sign, and a value beyond
    // int fails with an out-of-range error.
    if (!req.has_param(name)) return fallback;
    const std::string text = req.get_param_value(name);
    int value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || value < min || value > max) {
        SendError(res, 400, std::string(name) + " must be a whole number " + std::to_string(min) + ".." + std::to_string(max));
        return std::nullopt;
    }
    return value;
}

// The manifest as it stands, parsed; sends 422 and returns nothing when it does not build.
std::optional<std::pair<scrpack::Manifest, std::string>> CurrentManifest(StudioState& s, httplib::Response& res) {
    const ManifestState state = s.session.Read();
    try {
        // The text is parsed against the manifest's folder and file name. It is paired with the
        // version it was read at, so frames can be matched to that version.
        return std::pair{scrpack::ParseManifest(state.text, s.options.manifest.parent_path(),
                                                scrpack::PathToUtf8(s.options.manifest.filename())),
                         state.version};
    } catch (const std::exception& e) {
        SendError(res, 422, e.what(), KeyOfMessage(e.what()));
        return std::nullopt;
    }
}

// Stretches the whole picture to exactly width × height with linear filtering, without keeping its
// aspect ratio.
gfx::Bitmap32 Fitted(const gfx::Bitmap32& picture, int width, int height) {
    gfx::Bitmap32 out(width, height);
    gfx::Stretch(out, out.bounds(), picture, picture.bounds(), {gfx::Filter::Linear, gfx::DrawMode::Opaque, 255});
    return out;
}

// The effect the show would play on the way to `item`: one of its own set, else of the show's.
std::optional<int> ShowEffectFor(const scrpack::Manifest& m, int item) {
    // The item's own effect list wins when it is not empty; otherwise the show's list is used.
    const std::string& own = m.items[size_t(item)].info.ItemEffects;
    const effects::EffectChecks checks = effects::EffectSetFromString(own.empty() ? m.strings.EffectList : own);
    std::vector<int> chosen;
    // Effect n is bit n-1 of the set. Only effects this build can play are candidates.
    for (int n = 1; n <= effects::kEffectCount; ++n) {
        if (checks.test(size_t(n - 1)) && scrpack::EffectAvailable(n)) chosen.push_back(n);
    }
    if (chosen.empty()) return std::nullopt;
    // Seeding with item+1 makes the same item always get the same effect; item 0, for instance,
    // uses seed 1.
    common::SeededRandom random(uint64_t(item) + 1);
    return chosen[size_t(random.Below(int(chosen.size())))];
}

int SpeedFor(const scrpack::Manifest& m, int item) {
    const int own = m.items[size_t(item)].info.ItemEffectSpeed;
    // An item speed of 1 or more wins. Otherwise the show's speed is used, raised to at least 1.
    return own >= 1 ? own : std::max(1, int(m.trailer.EffectSpeed));
}

// Thrown from inside an effect's play when the page stopped listening.
struct StreamClosed {};

}  // namespace

void AddMediaRoutes(httplib::Server& server, StudioState& s) {
    // The picture is named either by item index or by path. Either way it must pass the scope's
    // Readable check before it is read.
    server.Get("/api/thumb", [&s](const httplib::Request& req, httplib::Response& res) {
        std::filesystem::path file;
        if (req.has_param("item")) {
            const auto item = IntParam(req, res, "item", 0, 0, 1 << 30);
            if (!item) return;
            const std::vector<ShowItem> items = s.Items();
            // An index past the end of the current item list answers 404.
            if (size_t(*item) >= items.size()) return SendError(res, 404, "there is no item " + std::to_string(*item));
            file = items[size_t(*item)].path;
        } else {
            file = scrpack::PathFromUtf8(req.get_param_value("path"));
        }
        const auto readable = s.scope.Readable(file);
        if (!readable) return SendError(res, 403, scrpack::PathToUtf8(file) + " is not a file the studio may read");
        try {
            // Any failure to make the thumbnail answers 404.
            const std::vector<uint8_t> jpeg = s.thumbnails->Get(*readable);
            res.set_header("Cache-Control", "no-store");
            res.set_content(std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
        } catch (const std::exception& e) {
            SendError(res, 404, e.what());
        }
    });

    server.Get("/api/effects", [](const httplib::Request&, httplib::Response& res) {
        nlohmann::json list = nlohmann::json::array();
        nlohmann::json families = nlohmann::json::array();
        for (int n = 1; n <= effects::kEffectCount; ++n) {
            const std::string family(trans::EffectFamily(n));
            // A family is added only when it differs from the previous effect's, so families are
            // listed in the order their runs of effect numbers begin.
            if (families.empty() || families.back() != family) families.push_back(family);
            list.push_back({{"number", n}, {"name", std::string(effects::EffectName(n))}, {"family", family},
                            {"available", scrpack::EffectAvailable(n)}});
        }
        SendJson(res, {{"effects", list}, {"families", families}});
    });

    server.Get("/api/effect-preview", [&s](const httplib::Request& req, httplib::Response& res) {
        // Each parameter is read only if the one before it passed, so at most one 400 is sent.
        const auto effect = IntParam(req, res, "effect", 1, 1, effects::kEffectCount);
        const auto width = effect ? IntParam(req, res, "width", 160, 16, 640) : std::nullopt;
        const auto height = width ? IntParam(req, res, "height", 90, 16, 480) : std::nullopt;
        if (!height) return;
        // A valid number this build cannot play answers 404.
        if (!scrpack::EffectAvailable(*effect)) return SendError(res, 404, "effect " + std::to_string(*effect) + " is not in this build");
        const std::vector<ShowItem> items = s.Items();
        // Two of the user's own still pictures: the ones asked for, else the first two.
        std::vector<int> stills;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].kind == "picture" || items[i].kind == "photo") stills.push_back(int(i));
        }
        // Defaults are the first two stills. With one still, both ends are that still. With none,
        // both are item 0, which still fails below when the show is empty.
        const auto from = IntParam(req, res, "from", stills.size() > 0 ? stills[0] : 0, 0, 1 << 30);
        const auto to = from ? IntParam(req, res, "to", stills.size() > 1 ? stills[1] : *from, 0, 1 << 30) : std::nullopt;
        if (!to) return;
        if (size_t(*from) >= items.size() || size_t(*to) >= items.size()) return SendError(res, 404, "the show has no such items");
        try {
            const auto picture = [&](int item) {
                // Thumbnails are used rather than the original files, then fitted to the requested
                // size.
                const std::vector<uint8_t> jpeg = s.thumbnails->Get(items[size_t(item)].path);
                auto decoded = gfx::codec::DecodePicture(jpeg, "jpg");
                if (!decoded) throw std::runtime_error(decoded.error());
                return Fitted(decoded.value().bitmap, *width, *height);
            };
            const gfx::Bitmap32 a = picture(*from);
            const gfx::Bitmap32 b = picture(*to);
            scrpack::EffectPlay play;
            play.from = &a;
            play.to = &b;
            play.effect = *effect;
            // The step count comes from the preview width at a fixed speed of 5.
            play.steps = trans::StepCountFor(*width, 5);
            play.seed = 1;
            const std::vector<uint8_t> gif = scrpack::EffectGif(play, std::nullopt, std::nullopt).bytes;
            // The same effect and pictures give the same GIF, since the seed is fixed, so the
            // browser may keep it for 600 seconds.
            res.set_header("Cache-Control", "max-age=600");
            res.set_content(std::string(gif.begin(), gif.end()), "image/gif");
        } catch (const std::exception& e) {
            SendError(res, 422, e.what());
        }
    });

    server.Get("/api/frame", [&s](const httplib::Request& req, httplib::Response& res) {
        const auto item = IntParam(req, res, "item", 0, 0, 1 << 30);
        // Chained like the other routes, so only the first bad parameter is reported.
        const auto width = item ? IntParam(req, res, "width", 1920, 16, kMaxSide) : std::nullopt;
        const auto height = width ? IntParam(req, res, "height", 1080, 16, kMaxSide) : std::nullopt;
        if (!height) return;
        const auto manifest = CurrentManifest(s, res);
        if (!manifest) return;
        try {
            // Renders the one asked item at the requested size for this manifest version. An
            // out_of_range here answers 404.
            const auto frames = s.previews->Frames(manifest->first, manifest->second, {*item}, *width, *height);
            const std::vector<uint8_t> png = gfx::codec::EncodePng(*frames[0], gfx::codec::PngChannels::kRgb);
            res.set_header("Cache-Control", "no-store");
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        } catch (const std::out_of_range& e) {
            SendError(res, 404, e.what());
        } catch (const std::exception& e) {
            SendError(res, 422, e.what());
        }
    });

    server.Get("/api/transition", [&s](const httplib::Request& req, httplib::Response& res) {
        const auto from = IntParam(req, res, "from", 0, 0, 1 << 30);
        // Without "to", the transition goes to the next item.
        const auto to = from ? IntParam(req, res, "to", *from + 1, 0, 1 << 30) : std::nullopt;
        const auto width = to ? IntParam(req, res, "width", 1920, 16, kMaxSide) : std::nullopt;
        const auto height = width ? IntParam(req, res, "height", 1080, 16, kMaxSide) : std::nullopt;
        // An effect of 0 means the effect the show itself would pick for the target item.
        const auto asked = height ? IntParam(req, res, "effect", 0, 0, effects::kEffectCount) : std::nullopt;
        if (!asked) return;
        const auto manifest = CurrentManifest(s, res);
        if (!manifest) return;
        const scrpack::Manifest& m = manifest->first;
        if (size_t(*from) >= m.items.size() || size_t(*to) >= m.items.size()) return SendError(res, 404, "the show has no such items");
        const std::optional<int> effect = *asked > 0 ? std::optional(*asked) : ShowEffectFor(m, *to);
        if (!effect || !scrpack::EffectAvailable(*effect)) return SendError(res, 422, "no effect to play on the way to this item");
        // The first frame is item K's frame alone, whatever item J looks like: the stream starts
        // with it, and J's frame is made while it travels. K's is made first, on its own: made side
        // by side the two share the processor time the first frame waits on.
        const auto shared = std::make_shared<const scrpack::Manifest>(std::move(manifest->first));
        const std::string version = manifest->second;
        const int w = *width, h = *height, target = *to;
        std::shared_ptr<const gfx::Bitmap32> first;
        try {
            // The first frame is made here, before any header is sent, so a failure can still
            // answer 422.
            first = s.previews->Frames(*shared, version, {*from}, w, h)[0];
        } catch (const std::exception& e) {
            return SendError(res, 422, e.what());
        }
        // The target frame is started on its own thread only after the first frame is done. It is
        // shared so the copied provider lambda can wait on it.
        std::shared_future<std::shared_ptr<const gfx::Bitmap32>> next =
            std::async(std::launch::async, [&s, shared, version, target, w, h] {
                return s.previews->Frames(*shared, version, {target}, w, h)[0];
            }).share();
        // The step count uses the target item's speed, the same speed the show would use to reach
        // it.
        const int steps = trans::StepCountFor(w, SpeedFor(*shared, target));
        res.set_header("Cache-Control", "no-store");
        // Tells the page which effect plays, as its number then its name.
        res.set_header("X-Effect", std::to_string(*effect) + " " + std::string(effects::EffectName(*effect)));
        // multipart/x-mixed-replace lets each JPEG part replace the previous image. Each part has
        // the boundary, a type and a length, followed by CRLF.
        res.set_chunked_content_provider("multipart/x-mixed-replace; boundary=frame", [first, next, effect, steps](size_t, httplib::DataSink& sink) {
            scrpack::EffectPlay play;
            play.from = first.get();
            play.effect = *effect;
            play.steps = steps;
            play.seed = 1;
            int shown = 0;
            const auto send = [&](const gfx::Bitmap32& screen) {
                const std::vector<uint8_t> jpeg = gfx::codec::EncodeJpeg(screen, kStreamQuality);
                const std::string head = "--frame\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(jpeg.size()) + "\r\n\r\n";
                if (!sink.write(head.data(), head.size()) || !sink.write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()) ||
                    !sink.write("\r\n", 2))
                    throw StreamClosed{};
            };
            try {
                send(*first);
                std::shared_ptr<const gfx::Bitmap32> second;
                try {
                    // Waits for the target frame. If it fails, the stream is closed with the final
                    // boundary so the page keeps the first frame.
                    second = next.get();
                } catch (const std::exception& e) {
                    // The page keeps the first frame; the stream ends without a transition.
                    common::DebugOutput(std::string("studio: no frame to go to: ") + e.what());
                    const std::string end = "--frame--\r\n";
                    sink.write(end.data(), end.size());
                    sink.done();
                    return true;
                }
                play.to = second.get();
                const int total = scrpack::CountEffectFrames(play);
                // With no bounds given, ChooseFrames picks which of `total` frames are rendered.
                const std::vector<int> every = scrpack::ChooseFrames(total, std::nullopt, std::nullopt);
                // The effect's time runs from the moment both frames are there.
                const auto start = std::chrono::steady_clock::now();
                scrpack::PlayEffect(play, every, [&](const gfx::Bitmap32& screen) {
                    // Frame k is due k saver frames after the start; frames the encoder cannot keep
                    // up with are left out, so the effect takes its real time. The last one always shows.
                    ++shown;
                    // For example, with a 20 ms delay the third frame is due 60 ms after `start`.
                    const auto due = start + std::chrono::milliseconds(shown * scrpack::kSaverFrameDelayMs);
                    // A call beyond the count of chosen frames counts as the last and is never
                    // dropped.
                    const bool last = shown > int(every.size());
                    const auto now = std::chrono::steady_clock::now();
                    // With a 20 ms delay and a frame due at 60 ms: at 85 ms it is dropped; at 75
                    // ms it is sent at once; at 50 ms it waits until 60 ms.
                    if (now > due + std::chrono::milliseconds(scrpack::kSaverFrameDelayMs) && !last) return;
                    // A request thread of its own: waiting here holds up no window.
                    if (now < due) std::this_thread::sleep_until(due);
                    send(screen);
                });
                const std::string end = "--frame--\r\n";
                sink.write(end.data(), end.size());
            } catch (const StreamClosed&) {
                // A page that stopped watching is only logged; sink.done() still ends the
                // response.
                common::DebugOutput("studio: the page stopped watching a transition");
            }
            sink.done();
            return true;
        });
    });
}

}  // namespace studio
