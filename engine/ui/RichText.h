#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine::ui {

// The look of a stretch of text.
struct TextStyle {
    float size = 14.0f;
    bool bold = false;
    bool italic = false;
    math::Color color = math::Color::white;

    bool operator==(const TextStyle&) const = default;
};

enum class TextRunKind { Text, Sprite };

// A stretch of text in one style, or one inline sprite. Views point into the parsed source.
struct TextRun {
    TextRunKind kind = TextRunKind::Text;
    // Text runs: the characters (UTF-8), tags removed.
    std::string_view text;
    TextStyle style;
    // The colour came from a <color> tag (its alpha is multiplied by the label's alpha when
    // drawn) rather than from the label.
    bool colorTagged = false;
    // Sprite runs: <sprite=N> gives an index, <sprite name="x"> a name.
    int spriteIndex = -1;
    std::string_view spriteName;

    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs. Tags (names ignore case):
//   <b> </b>  <i> </i>                      bold, italic
//   <size=N> <size=N%> </size>              size in units, or percent of the base size
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=#RGBA> <color=name> </color>
//                                           named: black white red green blue yellow cyan
//                                           magenta orange purple grey gray brown lime navy
//                                           maroon olive teal silver aqua fuchsia lightblue
//                                           darkblue; values may be quoted
//   <sprite=N> <sprite name="x"> <sprite name=x> <sprite index=N>   inline sprite
// Tags nest per kind: a closing tag ends the latest open tag of its kind. Unknown tags, tags
// with a bad value, closing tags with nothing open and a '<' without a '>' stay in the text
// as written. Unclosed tags last to the end. Empty stretches give no run.
std::vector<TextRun> parseRichText(std::string_view source, const TextStyle& base);
// The same into `out` (cleared first), reusing its capacity.
void parseRichText(std::string_view source, const TextStyle& base, std::vector<TextRun>& out);

// A colour name of the list above, ignoring case.
std::optional<math::Color> namedColor(std::string_view name);

} // namespace engine::ui
