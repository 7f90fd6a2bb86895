#pragma once

#include "engine/object/ObjectId.h"

#include <string>

namespace engine::core {
class World;
}

namespace engine::object {

class ObjectTable;

// Base of everything the game holds through a Ref: scene objects, components, data assets.
// Every Object is owned by the ObjectTable of the running engine; game code never deletes one,
// it asks for destruction, which completes at the end of the frame.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // True from the moment destruction was requested until it completes (then the object is
    // gone and every Ref to it reads as not live).
    bool isDestroyRequested() const { return destroyRequested_; }

protected:
    Object() = default;

private:
    friend class ObjectTable;
    friend class core::World;

    ObjectId id_;
    std::string name_;
    bool destroyRequested_ = false;
};

} // namespace engine::object
