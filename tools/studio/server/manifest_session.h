#pragma once
// The manifest file as the studio edits it: every edit is made on the text the page last saw,
// checked with the builder's own reader and written at once (a part file renamed over it); a file
// changed by someone else meanwhile is never overwritten; the texts before the last edits are kept
// for undo. Safe to use from several request threads.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace studio {

// What a manifest file holds now, and the version edits name.
struct ManifestState {
    std::string text;
    std::string version;  // a hash of the bytes
};

// The file on disk is not the version an edit was made on.
class ManifestConflict : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An edit would turn a manifest that builds into one that does not; nothing was written.
class ManifestRefused : public std::runtime_error {
public:
    ManifestRefused(const std::string& message, std::string key) : std::runtime_error(message), key_(std::move(key)) {}
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// The key a manifest reader's message names ("screensaver.toml:7: defaults.seconds: ..." names
// "defaults.seconds"), or empty.
std::string KeyOfMessage(const std::string& message);

std::string VersionOf(const std::string& text);

class ManifestSession {
public:
    static constexpr size_t kUndoSteps = 50;

    // Throws std::runtime_error when the file cannot be read.
    explicit ManifestSession(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }

    ManifestState Read() const;

    // Makes the new text from the current one. Throws ManifestConflict when the file is no longer
    // `version`, ManifestRefused when the result would not build while the current text does, and
    // passes on what `edit` throws; in all these cases nothing is written.
    ManifestState Edit(const std::string& version, const std::function<std::string(const std::string&)>& edit);

    // Puts back the text before the last edit. Throws ManifestConflict as Edit does, and
    // std::out_of_range when there is nothing to undo.
    ManifestState Undo(const std::string& version);

private:
    std::string ReadText() const;
    void Write(const std::string& text);
    std::optional<std::string> ProblemOf(const std::string& text) const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::vector<std::string> undo_;
};

}  // namespace studio
