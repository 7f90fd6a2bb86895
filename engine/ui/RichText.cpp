/*
 * Splits marked-up text into runs that each carry one style, plus separate runs for inline
 * sprites. The scanner finds a candidate between angle brackets, parseTag interprets it, and
 * StyleStack checks that it can apply before the text so far is flushed and the style changes.
 * Whatever fails one of these steps stays in the output as ordinary text, so malformed markup
 * raises no error.
 */
#include "engine/ui/RichText.h"

#include "engine/object/TextCompare.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace engine::ui {

using math::Color;

namespace {

using engine::object::equalsIgnoreCase;
using engine::object::trimSpaces;

// Limits the size and colour stacks separately. A 33rd nested opening tag of one kind is kept as
// literal text; bold and italic are counters without this limit.
constexpr std::size_t kMaxDepth = 32;

std::string_view unquote(std::string_view s) {
    s = trimSpaces(s);
    // The length check keeps a lone quote character from matching itself as both ends. Only one
    // matching pair is removed, and spaces inside the quotes are kept.
    if (s.size() >= 2 &&
        ((s.front() == '"' && s.back() == '"') || (s.front() == '\'' && s.back() == '\''))) {
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

// The whole string must be consumed, so "12a" is rejected rather than read as 12. Surrounding
// spaces and a leading plus sign are rejected too.
std::optional<float> parseNumber(std::string_view s) {
    float value = 0.0f;
    const char* end = s.data() + s.size();
    auto [ptr, error] = std::from_chars(s.data(), end, value);
    if (error != std::errc() || ptr != end || s.empty()) {
        return std::nullopt;
    }
    return value;
}

// As strict as parseNumber: "3.5" fails at the point, and a value too large for int fails as well.
// Negative numbers pass, so callers check the range.
std::optional<int> parseInt(std::string_view s) {
    int value = 0;
    const char* end = s.data() + s.size();
    auto [ptr, error] = std::from_chars(s.data(), end, value);
    if (error != std::errc() || ptr != end || s.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Color> parseColor(std::string_view value) {
    value = unquote(value);
    // Must come before front(), which needs a non-empty view.
    if (value.empty()) {
        return std::nullopt;
    }
    if (value.front() != '#') {
        return namedColor(value);
    }
    return Color::fromHex(value);
}

// One parsed tag: what it does to the style.
struct Tag {
    enum class Kind { Bold, Italic, Size, Color, Sprite };
    Kind kind = Kind::Bold;
    // For a closing tag only this flag and kind matter; the value fields keep their defaults.
    bool closing = false;
    // The final size: percentages are already resolved when this is set.
    float size = 0.0f;
    Color color;
    int spriteIndex = -1;
    // A view into the source text, valid only as long as that text is.
    std::string_view spriteName;
};

// Reads the attribute `key=value` pairs after the tag name.
template <typename Fn>
bool forEachAttribute(std::string_view rest, Fn&& fn) {
    rest = trimSpaces(rest);
    while (!rest.empty()) {
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) {
            return false;
        }
        const std::string_view key = trimSpaces(rest.substr(0, equals));
        rest = trimSpaces(rest.substr(equals + 1));
        std::size_t valueEnd = 0;
        if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
            // The search starts at 1 to skip the opening quote and looks for the same quote
            // character, so the value may hold spaces or the other kind of quote.
            valueEnd = rest.find(rest.front(), 1);
            if (valueEnd == std::string_view::npos) {
                return false;
            }
            // Includes the closing quote, so that unquote sees the complete pair and the rest
            // starts after it.
            ++valueEnd;
        } else {
            valueEnd = rest.find(' ');
            if (valueEnd == std::string_view::npos) {
                valueEnd = rest.size();
            }
        }
        if (!fn(key, unquote(rest.substr(0, valueEnd)))) {
            return false;
        }
        rest = trimSpaces(rest.substr(valueEnd));
    }
    return true;
}

// The caller has already matched the name, so the first six characters exist. A sprite needs a
// non-negative index or a name; an unknown attribute rejects the whole tag.
std::optional<Tag> parseSprite(std::string_view body) {
    Tag tag;
    tag.kind = Tag::Kind::Sprite;
    std::string_view rest = body.substr(6); // after "sprite"
    if (!rest.empty() && rest.front() == '=') {
        // <sprite=N> or <sprite="asset" name=...>
        const std::size_t space = rest.find(' ');
        const std::string_view first =
            rest.substr(1, space == std::string_view::npos ? std::string_view::npos : space - 1);
        // Text that is not a number is dropped here without an error, so a tag in the asset form
        // must get its name or index from the attributes that follow.
        if (auto index = parseInt(unquote(first))) {
            tag.spriteIndex = *index;
        }
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space);
    } else if (!rest.empty() && rest.front() != ' ') {
        return std::nullopt;
    }
    const bool ok = forEachAttribute(rest, [&](std::string_view key, std::string_view value) {
        if (equalsIgnoreCase(key, "name")) {
            tag.spriteName = value;
            return !value.empty();
        }
        if (equalsIgnoreCase(key, "index")) {
            auto index = parseInt(value);
            tag.spriteIndex = index.value_or(-1);
            return index.has_value();
        }
        return false;
    });
    // The index starts at -1, so this also catches a bare sprite tag and a negative index without
    // a name.
    if (!ok || (tag.spriteIndex < 0 && tag.spriteName.empty())) {
        return std::nullopt;
    }
    return tag;
}

// `body` is the text between '<' and '>'.
std::optional<Tag> parseTag(std::string_view body, const TextStyle& base) {
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        // There is no closing form for sprites, so one falls through to the rejection and stays as
        // text.
        const std::string_view name = trimSpaces(body.substr(1));
        if (equalsIgnoreCase(name, "b")) {
            tag.kind = Tag::Kind::Bold;
        } else if (equalsIgnoreCase(name, "i")) {
            tag.kind = Tag::Kind::Italic;
        } else if (equalsIgnoreCase(name, "size")) {
            tag.kind = Tag::Kind::Size;
        } else if (equalsIgnoreCase(name, "color")) {
            tag.kind = Tag::Kind::Color;
        } else {
            return std::nullopt;
        }
        return tag;
    }
    if (equalsIgnoreCase(trimSpaces(body), "b")) {
        tag.kind = Tag::Kind::Bold;
        return tag;
    }
    if (equalsIgnoreCase(trimSpaces(body), "i")) {
        tag.kind = Tag::Kind::Italic;
        return tag;
    }
    const std::size_t equals = body.find('=');
    // The name ends at the first equals sign or space. A missing one is npos, the largest value,
    // so min picks the other, or the whole body if neither occurs.
    const std::string_view name = body.substr(0, std::min(equals, body.find(' ')));
    if (equalsIgnoreCase(name, "sprite")) {
        return parseSprite(body);
    }
    // Size and colour need the equals sign directly after the name: "size =20" has a name of
    // length 4 but the sign at 5, and is rejected.
    if (equals == std::string_view::npos || name.size() != equals) {
        return std::nullopt;
    }
    const std::string_view value = unquote(body.substr(equals + 1));
    if (equalsIgnoreCase(name, "size")) {
        tag.kind = Tag::Kind::Size;
        if (!value.empty() && value.back() == '%') {
            auto percent = parseNumber(value.substr(0, value.size() - 1));
            if (!percent || *percent <= 0.0f) {
                return std::nullopt;
            }
            // Percentages refer to the base style, not the enclosing tag: with base size 20, 150%
            // gives 30 even inside a tag that set 40.
            tag.size = base.size * *percent / 100.0f;
            return tag;
        }
        std::string_view number = value;
        // More than two characters are required so that a number is left: "24px" becomes "24",
        // while "px" alone stays whole and fails to parse.
        if (number.size() > 2 && equalsIgnoreCase(number.substr(number.size() - 2), "px")) {
            number.remove_suffix(2);
        }
        auto size = parseNumber(number);
        if (!size || *size <= 0.0f) {
            return std::nullopt;
        }
        tag.size = *size;
        return tag;
    }
    if (equalsIgnoreCase(name, "color")) {
        auto color = parseColor(value);
        if (!color) {
            return std::nullopt;
        }
        tag.kind = Tag::Kind::Color;
        tag.color = *color;
        return tag;
    }
    return std::nullopt;
}

// Tracks the open tags of each kind independently, so tags need not close in reverse order: after
// opening bold, then italic, and closing bold, italic remains on. The base style is held by
// reference and must outlive the stack.
struct StyleStack {
    const TextStyle& base;
    int bold = 0;
    int italic = 0;
    std::array<float, kMaxDepth> sizes{};
    std::size_t sizeDepth = 0;
    std::array<Color, kMaxDepth> colors{};
    std::size_t colorDepth = 0;

    TextStyle current() const {
        TextStyle s = base;
        // Tags can only add bold or italic; a closing tag cannot remove what the base style has.
        s.bold = base.bold || bold > 0;
        s.italic = base.italic || italic > 0;
        if (sizeDepth > 0) {
            s.size = sizes[sizeDepth - 1];
        }
        if (colorDepth > 0) {
            s.color = colors[colorDepth - 1];
        }
        return s;
    }

    // False for a closing tag with nothing open and for nesting beyond kMaxDepth.
    bool canApply(const Tag& tag) const {
        switch (tag.kind) {
        case Tag::Kind::Bold:
            return !tag.closing || bold > 0;
        case Tag::Kind::Italic:
            return !tag.closing || italic > 0;
        case Tag::Kind::Size:
            return tag.closing ? sizeDepth > 0 : sizeDepth < kMaxDepth;
        case Tag::Kind::Color:
            return tag.closing ? colorDepth > 0 : colorDepth < kMaxDepth;
        case Tag::Kind::Sprite:
            return true;
        }
        return false;
    }

    // Changes the state under the same conditions that canApply tests, so it succeeds after a
    // positive answer there. A sprite leaves the style untouched.
    bool apply(const Tag& tag) {
        switch (tag.kind) {
        case Tag::Kind::Bold:
            return step(bold, tag.closing);
        case Tag::Kind::Italic:
            return step(italic, tag.closing);
        case Tag::Kind::Size:
            return push(sizes, sizeDepth, tag.size, tag.closing);
        case Tag::Kind::Color:
            return push(colors, colorDepth, tag.color, tag.closing);
        case Tag::Kind::Sprite:
            return true;
        }
        return false;
    }

    // Counting instead of using a flag keeps nested tags right: two opened and one closed is still
    // bold. The depth cannot drop below zero.
    static bool step(int& depth, bool closing) {
        if (closing) {
            if (depth == 0) {
                return false;
            }
            --depth;
            return true;
        }
        ++depth;
        return true;
    }

    // Closing ignores the value and only lowers the depth, which makes the enclosing entry current
    // again; the old slot is overwritten by a later push.
    template <class T>
    static bool push(std::array<T, kMaxDepth>& stack, std::size_t& depth, const T& value,
                     bool closing) {
        if (closing) {
            if (depth == 0) {
                return false;
            }
            --depth;
            return true;
        }
        if (depth == kMaxDepth) {
            return false;
        }
        stack[depth++] = value;
        return true;
    }
};

} // namespace

std::optional<Color> namedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        std::uint32_t rgb;
    };
    static constexpr std::array<Named, 24> kColors{{
        {"black", 0x000000},     {"white", 0xffffff},    {"red", 0xff0000},
        {"green", 0x008000},     {"blue", 0x0000ff},     {"yellow", 0xffff00},
        {"cyan", 0x00ffff},      {"magenta", 0xff00ff},  {"orange", 0xffa500},
        {"purple", 0x800080},    {"grey", 0x808080},     {"gray", 0x808080},
        {"brown", 0xa52a2a},     {"lime", 0x00ff00},     {"navy", 0x000080},
        {"maroon", 0x800000},    {"olive", 0x808000},    {"teal", 0x008080},
        {"silver", 0xc0c0c0},    {"aqua", 0x00ffff},     {"fuchsia", 0xff00ff},
        {"lightblue", 0xadd8e6}, {"darkblue", 0x0000a0}, {"clear", 0x000000},
    }};
    for (const Named& entry : kColors) {
        if (equalsIgnoreCase(entry.name, name)) {
            // Tested by name because its table value equals that of black and cannot express
            // transparency.
            if (entry.name == "clear") {
                return Color::clear;
            }
            // Each channel is shifted down, masked and scaled to 0..1: for orange, 0xffa500, green
            // is 0xa5 = 165, giving about 0.647. Alpha is fully opaque.
            return Color{static_cast<float>((entry.rgb >> 16) & 0xff) / 255.0f,
                         static_cast<float>((entry.rgb >> 8) & 0xff) / 255.0f,
                         static_cast<float>(entry.rgb & 0xff) / 255.0f, 1.0f};
        }
    }
    return std::nullopt;
}

// Replaces the contents of out, so a caller can reuse one vector. For a<b>c</b> the bold tag at 1
// flushes "a" as plain text and moves segmentStart to 4; the closing tag at 5 flushes "c" as bold
// and moves it to 9, where nothing is left for the last flush.
void parseRichText(std::string_view source, const TextStyle& base, std::vector<TextRun>& out) {
    out.clear();
    StyleStack styles{base};
    std::size_t segmentStart = 0;

    // Empty segments are skipped, so adjacent tags produce no empty runs. The style is read at the
    // moment of the call, hence this must run before a tag is applied.
    auto flush = [&](std::size_t end) {
        if (end > segmentStart) {
            TextRun run;
            run.text = source.substr(segmentStart, end - segmentStart);
            run.style = styles.current();
            // True while a colour tag is open, even if it names the same colour as the base style.
            run.colorTagged = styles.colorDepth > 0;
            out.push_back(run);
        }
    };

    std::size_t pos = 0;
    while (pos < source.size()) {
        if (source[pos] != '<') {
            ++pos;
            continue;
        }
        const std::size_t close = source.find('>', pos + 1);
        // Another opening bracket before the closing one means this one is plain text: in "1 < 2
        // <b>" the first is passed over and the second starts the tag.
        const std::size_t nextOpen = source.find('<', pos + 1);
        if (close == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++pos;
            continue;
        }
        const std::string_view body = source.substr(pos + 1, close - pos - 1);
        std::optional<Tag> tag;
        // A tag cannot span lines; a candidate containing a line break stays as text.
        if (body.find('\n') == std::string_view::npos) {
            tag = parseTag(body, base);
        }
        if (!tag) {
            // Only the bracket is stepped over and segmentStart stays put, so the rejected tag
            // becomes part of the surrounding text run.
            ++pos;
            continue;
        }
        // Checked before flushing, so that a refused tag, such as a closing one with nothing open,
        // does not split the text in two.
        if (!styles.canApply(*tag)) {
            ++pos;
            continue;
        }
        // The text before the tag keeps the style it was written in.
        flush(pos);
        styles.apply(*tag);
        if (tag->kind == Tag::Kind::Sprite) {
            TextRun sprite;
            sprite.kind = TextRunKind::Sprite;
            // Sprites take the style in force around them, so enclosing size and colour tags reach
            // them too.
            sprite.style = styles.current();
            sprite.colorTagged = styles.colorDepth > 0;
            sprite.spriteIndex = tag->spriteIndex;
            sprite.spriteName = tag->spriteName;
            out.push_back(sprite);
        }
        pos = close + 1;
        segmentStart = pos;
    }
    // Emits the text after the last tag, or the whole source when no tag was accepted. Tags left
    // open need no closing and last to the end.
    flush(source.size());
}

std::vector<TextRun> parseRichText(std::string_view source, const TextStyle& base) {
    std::vector<TextRun> runs;
    parseRichText(source, base, runs);
    return runs;
}

} // namespace engine::ui
