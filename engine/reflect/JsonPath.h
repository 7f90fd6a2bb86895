#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::reflect {

// The position inside a JSON document that a reader or writer is at, kept as a stack of object
// keys and array indices. Rendered as "$.objects[2].components[0].fields.speed". Segments keep
// their storage after being popped, so a warmed-up path pushes without allocating.
class JsonPath {
public:
    void pushKey(std::string_view key);
    void pushIndex(std::size_t index);
    void pop();

    // Pushes a segment for its lifetime: `JsonPath::Scope scope(path, "fields");`.
    class Scope {
    public:
        Scope(JsonPath& path, std::string_view key) : path_(path) { path_.pushKey(key); }
        Scope(JsonPath& path, std::size_t index) : path_(path) { path_.pushIndex(index); }
        ~Scope() { path_.pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonPath& path_;
    };

    std::size_t depth() const { return depth_; }
    bool empty() const { return depth_ == 0; }
    std::string toString() const;

private:
    struct Segment {
        std::string key;
        std::size_t index = 0;
        bool isIndex = false;
    };

    Segment& pushSegment();

    std::vector<Segment> segments_;
    std::size_t depth_ = 0;
};

} // namespace engine::reflect
