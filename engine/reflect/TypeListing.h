#pragma once

#include <iosfwd>

namespace engine::reflect {

class TypeInfo;

// Every registered type as text for people writing data files: each class with its base and
// its fields (inherited ones included, in the order "fields" reads them), their types and
// their default values; each enum with its enumerators. Types are sorted by name.
//
//   Game.Ladder (object, base engine.core.Component)
//       visibleSteps    int      8
//       maxTimeToPlace  float    0.6  range 0.2..1
class TypeListing {
public:
    static void write(std::ostream& out);
    static void writeType(std::ostream& out, const TypeInfo& type);
};

} // namespace engine::reflect
