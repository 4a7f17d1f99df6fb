/*
 * Rewrites manifest text into ASCII-only TOML in one forward pass: AsciiWriter walks the text and,
 * at each position, hands control to a comment, string or plain-copy handler that consumes its
 * whole construct and advances the shared cursor i_ and line counter line_. Every newline goes
 * through Copy, so line_ stays in step for error messages. TomlString is the separate path for
 * writing text: it quotes arbitrary UTF-8 as a basic string.
 */
#include "toml_text.h"

#include <cstdio>

#include "common/codepage/code_page.h"
#include "manifest.h"

namespace scrpack {

namespace {

class AsciiWriter {
public:
    AsciiWriter(std::string_view text, std::string_view sourceName) : text_(text), source_(sourceName) {
        out_.reserve(text.size() + text.size() / 8);
    }

    std::string Run() {
        while (i_ < text_.size()) {
            const char c = text_[i_];
            if (c == '#') {
                Comment();
            } else if (StartsWith("\"\"\"")) {
                BasicString("\"\"\"");
            } else if (StartsWith("'''")) {
                LiteralString("'''");
            } else if (c == '"') {
                BasicString("\"");
            } else if (c == '\'') {
                LiteralString("'");
            } else if (static_cast<unsigned char>(c) > 0x7F) {
                Fail("a character outside ASCII stands outside a string or comment (keys that are not ASCII "
                     "must be quoted)");
            } else {
                Copy(c);
            }
        }
        return std::move(out_);
    }

private:
    bool StartsWith(std::string_view s) const { return text_.substr(i_, s.size()) == s; }

    [[noreturn]] void Fail(const std::string& what) const {
        throw ManifestError(std::string(source_) + ":" + std::to_string(line_) + ": " + what);
    }

    // The only place that counts lines, so a newline consumed any other way would shift every
    // later error's line number.
    void Copy(char c) {
        if (c == '\n') ++line_;
        out_ += c;
        ++i_;
    }

    char32_t NextCharacter() {
        const std::optional<char32_t> c = common::DecodeUtf8(text_, i_);
        if (!c) Fail("the text is not valid UTF-8");
        return *c;
    }

    void Escape(char32_t c) {
        char buffer[12];
        if (c <= 0xFFFF) {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
        } else {
            std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(c));
        }
        out_ += buffer;
    }

    // Stops before the newline without consuming it, so Run copies it and counts the line; each
    // non-ASCII UTF-8 character becomes a single '?'.
    void Comment() {
        while (i_ < text_.size() && text_[i_] != '\n') {
            if (static_cast<unsigned char>(text_[i_]) > 0x7F) {
                NextCharacter();
                out_ += '?';
            } else {
                Copy(text_[i_]);
            }
        }
    }

    // Copies a basic string with its escapes; non-ASCII characters become escapes.
    void BasicString(std::string_view quotes) {
        const bool multiLine = quotes.size() == 3;
        out_ += quotes;
        i_ += quotes.size();
        while (i_ < text_.size()) {
            const char c = text_[i_];
            // A backslash and the character after it are copied together, so an escaped quote
            // never ends the string; a backslash before a non-ASCII byte fails, because that
            // character would itself have to become an escape.
            if (c == '\\' && i_ + 1 < text_.size()) {
                if (static_cast<unsigned char>(text_[i_ + 1]) > 0x7F) Fail("a backslash escapes a character outside ASCII");
                Copy(c);
                Copy(text_[i_]);
            } else if (c == '\n' && !multiLine) {
                return;  // unterminated: the TOML library reports it
            } else if (StartsWith(quotes)) {
                out_ += quotes;
                i_ += quotes.size();
                return;
            } else if (static_cast<unsigned char>(c) > 0x7F) {
                Escape(NextCharacter());
            } else {
                Copy(c);
            }
        }
    }

    // A literal string of ASCII only is copied; one with other characters becomes the basic string
    // of the same text, since a literal string cannot hold escapes.
    void LiteralString(std::string_view quotes) {
        const bool multiLine = quotes.size() == 3;
        // Scans ahead without writing to find the closing quotes and whether the content is all
        // ASCII, since the choice between copying and converting must be made before the opening
        // quotes are written.
        size_t end = i_ + quotes.size();
        bool ascii = true;
        while (end < text_.size() && text_.substr(end, quotes.size()) != quotes && (multiLine || text_[end] != '\n')) {
            ascii = ascii && static_cast<unsigned char>(text_[end]) <= 0x7F;
            ++end;
        }
        const bool closed = end < text_.size() && text_.substr(end, quotes.size()) == quotes;
        // An unclosed literal string is copied as it stands for the TOML library to report, but
        // only when it is pure ASCII.
        if (ascii || !closed) {
            if (!ascii) Fail("a literal string holding characters outside ASCII is not closed");
            while (i_ < end) Copy(text_[i_]);
            if (closed) {
                out_ += quotes;
                i_ += quotes.size();
            }
            return;
        }
        const std::string_view basic = multiLine ? "\"\"\"" : "\"";
        out_ += basic;
        i_ += quotes.size();
        while (i_ < end) {
            const char c = text_[i_];
            if (c == '\\' || c == '"') {
                out_ += '\\';
                Copy(c);
            } else if (static_cast<unsigned char>(c) > 0x7F) {
                Escape(NextCharacter());
            } else {
                Copy(c);
            }
        }
        out_ += basic;
        i_ += quotes.size();
    }

    std::string_view text_;
    std::string_view source_;
    std::string out_;
    size_t i_ = 0;
    size_t line_ = 1;
};

}  // namespace

std::string AsciiTomlText(std::string_view text, std::string_view sourceName) {
    return AsciiWriter(text, sourceName).Run();
}

std::string TomlString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

}  // namespace scrpack
