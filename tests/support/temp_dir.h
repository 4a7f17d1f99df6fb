/*
 * Creates a uniquely named folder under the system temporary directory and deletes it, with
 * everything inside, when the object is destroyed.
 */
#pragma once
// A fresh empty folder under the system's temporary directory, removed with the object.

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace test_support {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "saver-test") {
        std::random_device rd;
        // Two random numbers follow the prefix, so tests that run at the same time get different
        // folders.
        path_ = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Copying is disabled so that only one object owns the folder and removes it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
