// GDI backend: the saver draws captions with the fonts of the machine it runs on.

#include <windows.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "gfx/text/codepoints.h"
#include "gfx/text/text_renderer.h"

namespace text {
namespace {

class ScopedDc {
public:
    ScopedDc() : dc_(CreateCompatibleDC(nullptr)) {
        if (!dc_) throw std::runtime_error("CreateCompatibleDC failed");
    }
    ~ScopedDc() { DeleteDC(dc_); }
    ScopedDc(const ScopedDc&) = delete;
    ScopedDc& operator=(const ScopedDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

class ScopedGdiObject {
public:
    explicit ScopedGdiObject(HGDIOBJ obj = nullptr) : obj_(obj) {}
    ~ScopedGdiObject() {
        if (obj_) DeleteObject(obj_);
    }
    ScopedGdiObject(ScopedGdiObject&& other) noexcept : obj_(other.obj_) { other.obj_ = nullptr; }
    ScopedGdiObject& operator=(ScopedGdiObject&& other) noexcept {
        std::swap(obj_, other.obj_);
        return *this;
    }
    ScopedGdiObject(const ScopedGdiObject&) = delete;
    ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;
    HGDIOBJ get() const { return obj_; }

private:
    HGDIOBJ obj_;
};

// Selects an object into a DC for one scope and puts the previous one back.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    ~ScopedSelect() { SelectObject(dc_, old_); }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

std::wstring Wide(std::string_view utf8) {
    const std::u16string u16 = ToUtf16(DecodeText(utf8));
    return std::wstring(u16.begin(), u16.end());
}

class GdiRenderer final : public TextRenderer {
public:
    int LineHeight(const FontRequest& font) override {
        ScopedSelect select(dc_.get(), Font(font));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc_.get(), &tm);
        return tm.tmHeight;
    }

    int LineWidth(const FontRequest& font, std::string_view line) override {
        const std::wstring text = Wide(line);
        if (text.empty()) return 0;
        ScopedSelect select(dc_.get(), Font(font));
        SIZE size{};
        GetTextExtentPoint32W(dc_.get(), text.c_str(), int(text.size()), &size);
        return size.cx;
    }

    void RenderLine(const FontRequest& font, std::string_view line, int x, int y, Coverage& into) override {
        const std::wstring text = Wide(line);
        if (text.empty() || into.width == 0) return;

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = into.width;
        info.bmiHeader.biHeight = -into.height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        ScopedGdiObject dib(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!dib.get() || !bits) throw std::runtime_error("CreateDIBSection failed");

        {
            ScopedSelect selectBitmap(dc_.get(), dib.get());
            ScopedSelect selectFont(dc_.get(), Font(font));
            SetBkMode(dc_.get(), TRANSPARENT);
            SetTextColor(dc_.get(), RGB(255, 255, 255));
            SetTextAlign(dc_.get(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
            TextOutW(dc_.get(), x, y, text.c_str(), int(text.size()));
            GdiFlush();
        }
        const auto* pixels = static_cast<const uint32_t*>(bits);
        for (size_t i = 0; i < into.values.size(); ++i) {
            const uint8_t blue = uint8_t(pixels[i]);
            if (blue > into.values[i]) into.values[i] = blue;
        }
    }

private:
    // Fonts are made without smoothing: smooth captions come from supersampling above this layer.
    HGDIOBJ Font(const FontRequest& wanted) {
        auto key = std::make_tuple(std::string(wanted.EffectiveName()), wanted.PixelSize(), wanted.style);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second.get();
        const std::wstring face = Wide(wanted.EffectiveName());
        HFONT font = CreateFontW(-wanted.PixelSize(), 0, 0, 0, (wanted.style & kBold) ? FW_BOLD : FW_NORMAL,
                                 (wanted.style & kItalic) ? TRUE : FALSE, (wanted.style & kUnderline) ? TRUE : FALSE,
                                 (wanted.style & kStrikeOut) ? TRUE : FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 face.substr(0, LF_FACESIZE - 1).c_str());
        if (!font) throw std::runtime_error("CreateFontW failed");
        return fonts_.emplace(key, ScopedGdiObject(font)).first->second.get();
    }

    ScopedDc dc_;
    std::map<std::tuple<std::string, int, unsigned>, ScopedGdiObject> fonts_;
};

}  // namespace

std::unique_ptr<TextRenderer> CreateSystemTextRenderer() { return std::make_unique<GdiRenderer>(); }

}  // namespace text
