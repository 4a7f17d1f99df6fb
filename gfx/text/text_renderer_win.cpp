// GDI backend: the saver draws captions with the fonts of the machine it runs on.

#include <windows.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "gfx/text/text_renderer.h"
#include "gfx/dib_section_win.h"
#include "handles/handles.h"

namespace text {
namespace {

// A memory DC for measuring and drawing; the renderer cannot work without one.
win::UniqueMemoryDc MakeDc() {
    // With a null argument, the DC is compatible with the screen.
    win::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dc) throw std::runtime_error("CreateCompatibleDC failed");
    return dc;
}

// The bytes as characters of `codePage` (CP_ACP for kAnsiCodePage); a page the system lacks reads
// as Windows-1252.
std::wstring Wide(std::string_view bytes, int codePage) {
    if (bytes.empty()) return {};
    // The first call sizes the output and the second fills it; n is 0 when the conversion fails,
    // for example for a code page the system does not have.
    const int n = MultiByteToWideChar(UINT(codePage), 0, bytes.data(), int(bytes.size()), nullptr, 0);
    if (n > 0) {
        std::wstring out(size_t(n), L'\0');
        MultiByteToWideChar(UINT(codePage), 0, bytes.data(), int(bytes.size()), out.data(), n);
        return out;
    }
    // The fallback decodes through the portable Windows-1252 table instead.
    const std::u16string u16 = common::ToUtf16(common::CodePage::Windows1252().Decode(bytes));
    return std::wstring(u16.begin(), u16.end());
}

class GdiRenderer final : public TextRenderer {
public:
    explicit GdiRenderer(int codePage) : codePage_(codePage) {}

    int LineHeight(const FontRequest& font) override {
        win::SelectedObject select(dc_.get(), Font(font));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc_.get(), &tm);
        // tmHeight is ascent plus descent, the step between lines of a block.
        return tm.tmHeight;
    }

    int LineWidth(const FontRequest& font, std::string_view line) override {
        const std::wstring text = Wide(line, codePage_);
        // An empty conversion returns 0 before any font is selected or any extent is measured.
        if (text.empty()) return 0;
        win::SelectedObject select(dc_.get(), Font(font));
        SIZE size{};
        GetTextExtentPoint32W(dc_.get(), text.c_str(), int(text.size()), &size);
        return size.cx;
    }

    void RenderLine(const FontRequest& font, std::string_view line, int x, int y, Coverage& into) override {
        const std::wstring text = Wide(line, codePage_);
        // Nothing is drawn for an empty line or a zero-sized coverage, which would give no usable
        // bitmap.
        if (text.empty() || into.width == 0) return;

        // A black section of the coverage's size takes the white text.
        win::DibSection canvas(gfx::Bitmap32(into.width, into.height, 0));
        uint32_t* bits = canvas.bits();
        if (!bits) throw std::runtime_error("CreateDIBSection failed");

        {
            win::SelectedObject selectBitmap(dc_.get(), canvas.get());
            win::SelectedObject selectFont(dc_.get(), Font(font));
            SetBkMode(dc_.get(), TRANSPARENT);
            SetTextColor(dc_.get(), RGB(255, 255, 255));
            // TA_TOP puts (x, y) at the top-left of the cell, as the port asks; TA_NOUPDATECP
            // makes TextOutW use (x, y) rather than the DC's current position.
            SetTextAlign(dc_.get(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
            TextOutW(dc_.get(), x, y, text.c_str(), int(text.size()));
            // GDI may batch drawing; the flush makes the text reach the bits before they are read.
            GdiFlush();
        }
        const uint32_t* pixels = bits;
        for (size_t i = 0; i < into.values.size(); ++i) {
            // White text sets all three channels equally, so the low byte, blue, is the coverage;
            // keeping the larger value preserves what into already held.
            const uint8_t blue = uint8_t(pixels[i]);
            if (blue > into.values[i]) into.values[i] = blue;
        }
    }

private:
    // Fonts are made without smoothing: smooth captions come from supersampling above this layer.
    HGDIOBJ Font(const FontRequest& wanted) {
        // The key holds the pixel size, so point and dpi pairs with the same result share one
        // font.
        auto key = std::make_tuple(std::string(wanted.EffectiveName()), wanted.PixelSize(), wanted.style);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second.get();
        const std::wstring face = Wide(wanted.EffectiveName(), codePage_);
        // A negative height asks GDI for that em height rather than that cell height.
        HFONT font = CreateFontW(-wanted.PixelSize(), 0, 0, 0, (wanted.style & kBold) ? FW_BOLD : FW_NORMAL,
                                 (wanted.style & kItalic) ? TRUE : FALSE, (wanted.style & kUnderline) ? TRUE : FALSE,
                                 (wanted.style & kStrikeOut) ? TRUE : FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 face.substr(0, LF_FACESIZE - 1).c_str());
        if (!font) throw std::runtime_error("CreateFontW failed");
        return fonts_.emplace(key, win::UniqueGdiObject(font)).first->second.get();
    }

    int codePage_;
    // Members are destroyed in reverse order, so fonts_ is emptied before dc_ is deleted; no font
    // stays selected, since every selection is scoped.
    win::UniqueMemoryDc dc_ = MakeDc();
    std::map<std::tuple<std::string, int, unsigned>, win::UniqueGdiObject> fonts_;
};

}  // namespace

std::unique_ptr<TextRenderer> CreateSystemTextRenderer(int codePage) { return std::make_unique<GdiRenderer>(codePage); }

}  // namespace text
