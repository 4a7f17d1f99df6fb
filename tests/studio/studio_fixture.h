/*
 * Sets up, for each studio test, a folder of small single-colour JPEGs with a manifest, then
 * starts a StudioServer over it on its own thread. The server is also allowed the parent folder
 * that holds one picture outside the show. SetUp writes the files before it builds the server,
 * reads the access token from the server's address, and then starts Run with the shared stop_
 * flag, which TearDown raises before joining. Page builds clients that carry the token cookie and
 * a matching Origin, and GetJson and Post go through those clients.
 */
#pragma once
// A studio served in-process on a free port over a folder of small photos, with a client that
// talks to it as the page does (token cookie, loopback Host) or as an intruder would.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "gfx/bitmap32.h"
#include "gfx/codec/jpeg_encoder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tools/studio/server/studio_server.h"

namespace studio_test {

inline constexpr std::string_view kTestPage = "<!doctype html><title>studio test page</title>";

// A JPEG of one colour, `w` x `h`.
inline std::vector<uint8_t> Photo(int w, int h, uint32_t colour) {
    gfx::Bitmap32 picture(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) picture.at(x, y) = colour;
    }
    return gfx::codec::EncodeJpeg(picture, 90);
}

class StudioFixture : public ::testing::Test {
protected:
    // The manifest text; the folder holds photos/a.jpg, b.jpg, c.jpg and one beside the manifest.
    virtual std::string ManifestText() const {
        return "# my show\n"
               "[saver]\n"
               "title = \"Test Show\"\n"
               "\n"
               "[defaults]\n"
               "seconds = 8   # per picture\n"
               "\n"
               "[[items]]\n"
               "files = [\"photos/*.jpg\"]\n"
               "order = \"name\"\n"
               "\n"
               "[setup]\n"
               "link = \"https://example.com\"\n";
    }

    void SetUp() override {
        std::filesystem::create_directories(folder_ / "photos");
        std::filesystem::create_directories(home_ / "elsewhere");
        test_support::Spill(folder_ / "photos" / "a.jpg", Photo(64, 48, 0xFFFF0000));
        test_support::Spill(folder_ / "photos" / "b.jpg", Photo(64, 48, 0xFF00FF00));
        test_support::Spill(folder_ / "photos" / "c.jpg", Photo(64, 48, 0xFF0000FF));
        test_support::Spill(folder_ / "cover.jpg", Photo(64, 48, 0xFFFFFFFF));
        // This picture lies inside home_, the one allowed place, but outside the show folder
        // beside the manifest.
        test_support::Spill(home_ / "elsewhere" / "private.jpg", Photo(16, 16, 0xFF000000));
        test_support::SpillText(manifest_, ManifestText());

        studio::StudioOptions options;
        options.manifest = manifest_;
        options.places = {home_};
        // Only "/" gets the test page; every other path gets nullopt from this callback.
        options.page = [](std::string_view path) -> std::optional<studio::PageFile> {
            if (path != "/") return std::nullopt;
            return studio::PageFile{kTestPage, "text/html; charset=utf-8"};
        };
        server_ = std::make_unique<studio::StudioServer>(std::move(options));
        const std::string address = server_->address();
        // The token is everything after "token=" in the address; the marker is 6 characters long,
        // hence the +6.
        token_ = address.substr(address.find("token=") + 6);
        runner_ = std::thread([this] { server_->Run(stop_); });
    }

    void TearDown() override {
        // Run was given this flag, so stop_ must be raised before join, which waits for Run to
        // return.
        stop_ = true;
        runner_.join();
    }

    int port() const { return server_->port(); }
    std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
    // The cookie name carries the port, so port 8123 gives "scrpack_studio_8123=" followed by the
    // token.
    std::string cookie() const { return "scrpack_studio_" + std::to_string(port()) + "=" + token_; }

    // A client as the page is: the cookie, the loopback Host, its own Origin on posts.
    httplib::Client Page() const {
        httplib::Client client("127.0.0.1", port());
        client.set_default_headers({{"Cookie", cookie()}, {"Origin", "http://" + host()}});
        return client;
    }

    nlohmann::json GetJson(const std::string& path) const {
        auto res = Page().Get(path);
        EXPECT_TRUE(res);
        // A failed connection leaves res empty, so this returns before the dereferences below.
        if (!res) return {};
        EXPECT_EQ(res->status, 200) << path << ": " << res->body;
        // nlohmann::json::parse throws on a body that is not JSON, and the exception fails the
        // test.
        return nlohmann::json::parse(res->body);
    }

    httplib::Result Post(const std::string& path, const nlohmann::json& body) const {
        return Page().Post(path, body.dump(), "application/json");
    }

    std::string ManifestOnDisk() const {
        const std::vector<uint8_t> bytes = test_support::Slurp(manifest_);
        return std::string(bytes.begin(), bytes.end());
    }

    // Members are initialised in declaration order, so base_ must come before the paths built from
    // it. They are destroyed in reverse order, so the thread and server go before the folder is
    // removed.
    test_support::TempDir base_{"studio-routes"};
    std::filesystem::path home_ = base_ / "home";
    std::filesystem::path folder_ = home_ / "Show";
    std::filesystem::path manifest_ = folder_ / "screensaver.toml";
    std::string token_;
    std::unique_ptr<studio::StudioServer> server_;
    // This is atomic because the test thread writes it while the server thread reads it.
    std::atomic<bool> stop_{false};
    std::thread runner_;
};

}  // namespace studio_test
