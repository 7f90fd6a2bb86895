/*
 * Keeps the current position in a JSON document as a stack of keys and indices, and prints it for
 * error messages, for example $.items[2]["my key"]. Only the first depth_ segments are live;
 * popped ones stay allocated so that later pushes can reuse their strings.
 */
#include "engine/reflect/JsonPath.h"

#include <cassert>

namespace engine::reflect {

namespace {

// Keys that read well after a dot; anything else is written as ["key"].
bool isPlainKey(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (char c : key) {
        // Digits may come first, so the key "0" prints as .0 and stays distinct from the index
        // [0].
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '$';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

// A reused segment still holds old data, so callers must set isIndex and the matching member.
JsonPath::Segment& JsonPath::pushSegment() {
    if (depth_ == segments_.size()) {
        segments_.emplace_back();
    }
    return segments_[depth_++];
}

void JsonPath::pushKey(std::string_view key) {
    Segment& segment = pushSegment();
    segment.key.assign(key);
    segment.isIndex = false;
}

void JsonPath::pushIndex(std::size_t index) {
    Segment& segment = pushSegment();
    segment.index = index;
    segment.isIndex = true;
}

void JsonPath::pop() {
    // Each pop needs an earlier push, or the unsigned depth_ would wrap.
    assert(depth_ > 0);
    --depth_;
}

std::string JsonPath::toString() const {
    std::string out = "$";
    for (std::size_t i = 0; i < depth_; ++i) {
        const Segment& segment = segments_[i];
        if (segment.isIndex) {
            out += '[';
            out += std::to_string(segment.index);
            out += ']';
        } else if (isPlainKey(segment.key)) {
            out += '.';
            out += segment.key;
        } else {
            out += "[\"";
            for (char c : segment.key) {
                if (c == '"' || c == '\\') {
                    out += '\\';
                }
                out += c;
            }
            out += "\"]";
        }
    }
    return out;
}

} // namespace engine::reflect
