/*
 * Prints reflected types as aligned text columns. write() sorts the registered types and hands
 * each to writeType(), which prints a heading and then either the enumerators or one line per
 * instance field. Default values come from a Sample, a real default-constructed instance whose
 * fields are serialised to JSON. Failures while making the sample or reading a default are
 * absorbed, so one awkward type doesn't stop the listing.
 */
#include "engine/reflect/TypeListing.h"

#include "engine/object/Object.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/SerializationContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ostream.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine::reflect {

namespace {

// Counted in bytes of JSON text, before the "..." is added: a 200-byte default prints as 63 bytes.
constexpr std::size_t kMaxDefaultText = 60;

std::string_view kindName(const TypeInfo& type) {
    switch (type.kind()) {
    case TypeKind::Object:
        // A class without a create function is listed as abstract even if it isn't marked so,
        // because no instance of it can be made.
        return type.isAbstract() || !type.canCreate() ? "abstract object" : "object";
    case TypeKind::Record:
        return "record";
    case TypeKind::Enum:
        return "enum";
    }
    return "type";
}

// A default-constructed instance to read the defaults from, when the type can make one.
class Sample {
public:
    explicit Sample(const TypeInfo& type) {
        try {
            if (type.isObject() && type.canCreate()) {
                object_ = type.create();
                // Field accessors take a pointer to the described class, which need not equal the
                // object::Object address, hence the cast.
                instance_ = type.cast(*object_);
            } else if (type.isRecord()) {
                record_ = type.createRecord();
                instance_ = record_.get();
            }
        } catch (const std::exception&) {
            instance_ = nullptr; // no defaults then, the names and types still help
        }
    }
    const void* instance() const { return instance_; }

private:
    // One of these two owns the instance and instance_ merely points into it, so the pointer is
    // valid only while the Sample lives.
    std::unique_ptr<object::Object> object_;
    std::shared_ptr<void> record_;
    const void* instance_ = nullptr;
};

std::string defaultText(const FieldInfo& field, const void* instance) {
    if (instance == nullptr) {
        return {};
    }
    try {
        SerializationContext ctx;
        // Indent -1 keeps the JSON on one line, and the replace handler substitutes invalid UTF-8
        // where dump() would otherwise throw.
        std::string text = field.toJson(instance, ctx)
                               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (text.size() > kMaxDefaultText) {
            text.resize(kMaxDefaultText);
            text += "...";
        }
        return text;
    } catch (const std::exception&) {
        return "?";
    }
}

// Each note brings its own two leading spaces, so notes can be joined to the default without a
// separator: "  range 0.2..1  required".
std::string notes(const FieldInfo& field) {
    std::string out;
    if (const std::optional<Range> range = field.range()) {
        out += fmt::format("  range {}..{}", range->min, range->max);
    }
    if (field.hasAttribute(FieldInfo::kRequiredAttribute)) {
        out += "  required";
    }
    return out;
}

} // namespace

void TypeListing::writeType(std::ostream& out, const TypeInfo& type) {
    fmt::print(out, "{} ({}", type.name(), kindName(type));
    if (type.isObject() && type.base() != nullptr) {
        fmt::print(out, ", base {}", type.base()->name());
    }
    fmt::print(out, ")\n");
    if (type.isEnum()) {
        for (const Enumerator& e : type.enumerators()) {
            fmt::print(out, "    {} = {}\n", e.name, e.value);
        }
        return;
    }
    const Sample sample(type);
    std::size_t nameWidth = 0;
    std::size_t typeWidth = 0;
    std::vector<std::string> typeNames;
    // A first pass measures the columns, since the padding of the first line depends on the
    // longest name and type. With visibleSteps (12) and maxTimeToPlace (14), names are padded to
    // 14.
    for (const FieldInfo& field : type.fields()) {
        typeNames.push_back(field.typeName());
        nameWidth = std::max(nameWidth, field.name().size());
        typeWidth = std::max(typeWidth, typeNames.back().size());
    }
    for (std::size_t i = 0; i < type.fields().size(); ++i) {
        const FieldInfo& field = type.fields()[i];
        // Each nested {} takes its width from the argument after the text it pads, so the argument
        // order matters.
        const std::string line =
            fmt::format("    {:<{}}  {:<{}}  {}{}", field.name(), nameWidth, typeNames[i],
                        typeWidth, defaultText(field, sample.instance()), notes(field));
        // A field without default or notes would end in padding, which is cut off here.
        fmt::print(out, "{}\n", line.substr(0, line.find_last_not_of(' ') + 1));
    }
}

void TypeListing::write(std::ostream& out) {
    // Copied because the registry's own list is in order of completion and must not be reordered.
    std::vector<const TypeInfo*> types(TypeRegistry::all().begin(), TypeRegistry::all().end());
    std::sort(types.begin(), types.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name() < b->name(); });
    for (const TypeInfo* type : types) {
        writeType(out, *type);
    }
}

} // namespace engine::reflect
