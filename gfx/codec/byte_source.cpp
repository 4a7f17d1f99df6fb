#include "gfx/codec/byte_source.h"

#include <fstream>

namespace gfx::codec {

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

ByteSource& ByteSource::operator=(ByteSource&& other) noexcept {
    if (this == &other) return *this;
    const bool owning = !other.owned_.empty() && other.view_.data() == other.owned_.data();
    owned_ = std::move(other.owned_);
    view_ = owning ? std::span<const uint8_t>(owned_) : other.view_;
    other.view_ = {};
    return *this;
}

Result<ByteSource> ByteSource::ReadFile(const std::filesystem::path& path, uintmax_t maxBytes) {
    const std::string name = PathText(path);
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Result<ByteSource>::Fail(name + ": cannot read the file (" + ec.message() + ")");
    if (size > maxBytes) {
        return Result<ByteSource>::Fail(name + ": the file has " + std::to_string(size) + " bytes, more than the " +
                                        std::to_string(maxBytes) + " a picture may have");
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        return Result<ByteSource>::Fail(name + ": cannot read the file");
    }
    return Result<ByteSource>::Ok(ByteSource::Own(std::move(bytes)));
}

}  // namespace gfx::codec
