#pragma once

#include "CorvaneTools/core/DesignPatterns/AutoCreateMode.h"
#include "CorvaneTools/core/DesignPatterns/DestroyMode.h"
#include "CorvaneTools/core/DesignPatterns/DontDestroyOnLoadMode.h"
#include "CorvaneTools/core/DesignPatterns/MultipleInstanceMode.h"
#include "engine/reflect/Value.h"

namespace engine::reflect {
class TypeInfo;
}

namespace CorvaneTools::Core::DesignPatterns {

// The per-class rules of a Singleton<T>, carried as a class attribute in the type registry:
//     type.base<Singleton<LevelManager>>().typeAttr(SingletonAttribute::kKey,
//         SingletonAttribute(DontDestroyOnLoadMode::Disable, MultipleInstanceMode::Ignore,
//                            AutoCreateMode::Disable, DestroyMode::SceneObject).toValue());
// Subclasses inherit their base's attribute unless they declare their own.
class SingletonAttribute {
public:
    static constexpr const char* kKey = "SingletonAttribute";

    // The rules of a class without the attribute: Enable, Ignore, Enable, Component.
    constexpr SingletonAttribute() = default;
    constexpr SingletonAttribute(DontDestroyOnLoadMode dontDestroyOnLoadMode,
                                 MultipleInstanceMode multipleInstanceMode,
                                 AutoCreateMode autoCreateMode, DestroyMode destroyMode)
        : dontDestroyOnLoad(dontDestroyOnLoadMode), multipleInstance(multipleInstanceMode),
          autoCreate(autoCreateMode), destroy(destroyMode) {}

    constexpr DontDestroyOnLoadMode DontDestroyOnLoad() const { return dontDestroyOnLoad; }
    constexpr MultipleInstanceMode MultipleInstance() const { return multipleInstance; }
    constexpr AutoCreateMode AutoCreate() const { return autoCreate; }
    constexpr DestroyMode Destroy() const { return destroy; }

    // The attribute's registry form: the four enumerator names in field order, separated by
    // commas ("Disable,Ignore,Disable,SceneObject").
    engine::reflect::Value toValue() const;
    // Reads the registry form back; throws std::invalid_argument for anything else.
    static SingletonAttribute fromValue(const engine::reflect::Value& value);
    // The attribute of `type` or of its nearest base that has one; the defaults when none has.
    static SingletonAttribute of(const engine::reflect::TypeInfo& type);

    friend constexpr bool operator==(const SingletonAttribute&,
                                     const SingletonAttribute&) = default;

private:
    DontDestroyOnLoadMode dontDestroyOnLoad = DontDestroyOnLoadMode::Enable;
    MultipleInstanceMode multipleInstance = MultipleInstanceMode::Ignore;
    AutoCreateMode autoCreate = AutoCreateMode::Enable;
    DestroyMode destroy = DestroyMode::Component;
};

} // namespace CorvaneTools::Core::DesignPatterns
