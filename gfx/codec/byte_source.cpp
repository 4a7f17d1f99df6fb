/*
 * Reads a whole file into a ByteSource and moves ByteSources so that one owning its bytes keeps a
 * view into its own buffer. ReadFile checks the size before allocating, and the move assignment
 * re-points the view after taking over the vector.
 */
#include "gfx/codec/byte_source.h"

#include "common/files/file_ops.h"
#include "common/package/file_io.h"

namespace gfx::codec {

std::string PathText(const common::FilePath& path) { return path.Utf8(); }

ByteSource& ByteSource::operator=(ByteSource&& other) noexcept {
    if (this == &other) return *this;
    // The view points into other's vector only when Own made it; View never fills owned_.
    const bool owning = !other.owned_.empty() && other.view_.data() == other.owned_.data();
    owned_ = std::move(other.owned_);
    // Rebuilt from this object's owned_ so that the view names the buffer now held here, not the
    // moved-from vector.
    view_ = owning ? std::span<const uint8_t>(owned_) : other.view_;
    other.view_ = {};
    return *this;
}

Result<ByteSource> ByteSource::ReadFile(const common::FilePath& path, uintmax_t maxBytes) {
    const std::string name = PathText(path);
    std::error_code ec;
    const std::optional<uint64_t> size = common::FileSize(path, ec);
    if (!size) return Result<ByteSource>::Fail(name + ": cannot read the file (" + ec.message() + ")");
    if (*size > maxBytes) {
        return Result<ByteSource>::Fail(name + ": the file has " + std::to_string(*size) + " bytes, more than the " +
                                        std::to_string(maxBytes) + " a picture may have");
    }
    const std::optional<package::InputFile> in = package::InputFile::Open(path);
    // Allocated only after the size passed maxBytes, which is 1 GiB by default. A read that
    // returns fewer bytes than that size counts as a failure.
    std::vector<uint8_t> bytes(static_cast<size_t>(*size));
    if (!in || in->ReadAt(0, bytes) != bytes.size()) return Result<ByteSource>::Fail(name + ": cannot read the file");
    return Result<ByteSource>::Ok(ByteSource::Own(std::move(bytes)));
}

}  // namespace gfx::codec
