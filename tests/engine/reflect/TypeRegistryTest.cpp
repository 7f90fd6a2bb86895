/*
 * Tests how the registry describes classes and records: inheritance of fields, methods and
 * attributes, lookup by name, creation, and rejection of faulty declarations. A type is registered
 * when it is first requested, along with its bases, and stays registered for later tests, so
 * checks on the whole registry look at membership or relative order, not at exact contents. Tests
 * that create objects first make a local object table current.
 */
#include "engine/object/ObjectTable.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/ReflectionError.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::reflect;

namespace {

struct Base : object::Object {
    CLIMB_REFLECTED(Base) {
        // Position decides what an attr call applies to. Before the first field it marks the type;
        // after speed it marks that field, so the range and "console" belong to speed.
        type.name("ReflectTest.Registry.Base")
            .abstract()
            .executionOrder(-50)
            .attr("singleton.autoCreate", true)
            .field("speed", &Base::speed)
            .attr("range", Range{0, 10})
            .attr("console")
            .method("Boost", &Base::boost);
    }
    // Adds 1 where the override in Leaf adds 10, so the total tells which version ran.
    virtual void boost() { boosts += 1; }

    float speed = 1;
    int boosts = 0;
};

// Replaces the inherited attribute but sets no execution order, so it takes -50 from Base.
struct Middle : Base {
    CLIMB_REFLECTED(Middle) {
        type.name("ReflectTest.Registry.Middle")
            .base<Base>()
            .typeAttr("singleton.autoCreate", false)
            .field("label", &Middle::label);
    }
    std::string label = "middle";
};

struct Leaf : Middle {
    CLIMB_REFLECTED(Leaf) {
        type.name("ReflectTest.Registry.Leaf")
            .base<Middle>()
            .executionOrder(7)
            .typeAttr("leafOnly", 1)
            .field("count", &Leaf::count);
    }
    void boost() override { boosts += 10; }
    int count = 0;
};

// Base is not at offset 0 inside Mixed: inherited members must be reached through the base.
struct Padding {
    // The virtual destructor gives Padding its own vtable. Without one a compiler may place the
    // polymorphic Base first, and the offset this class exists to create would vanish.
    virtual ~Padding() = default;
    double padding[3] = {1, 2, 3};
};
// Registers just Base as its base; Padding stays unknown to the registry.
struct Mixed : Padding, Base {
    CLIMB_REFLECTED(Mixed) {
        type.name("ReflectTest.Registry.Mixed").base<Base>().field("own", &Mixed::own);
    }
    int own = 5;
};

struct Unrelated : object::Object {
    CLIMB_REFLECTED(Unrelated) { type.name("ReflectTest.Registry.Unrelated"); }
};

// Subclass the registry has never heard of.
struct UnregisteredLeaf : Leaf {};

TEST(TypeRegistry, InheritsFieldsMethodsOrderAndAttributes) {
    const TypeInfo& leaf = TypeRegistry::get<Leaf>();
    const TypeInfo& middle = TypeRegistry::get<Middle>();
    const TypeInfo& base = TypeRegistry::get<Base>();

    std::vector<std::string> names;
    for (const FieldInfo& field : leaf.fields()) {
        names.push_back(field.name());
    }
    // Inherited fields come first, starting from the topmost base.
    EXPECT_EQ(names, (std::vector<std::string>{"speed", "label", "count"}));
    // A field in a derived type's list remembers two types: the one that declared it and the one
    // whose list it is in.
    EXPECT_EQ(&leaf.findField("speed")->declaringType(), &base);
    EXPECT_EQ(&leaf.findField("speed")->listedIn(), &leaf);
    ASSERT_NE(leaf.findMethod("Boost"), nullptr);

    EXPECT_EQ(base.executionOrder(), -50);
    EXPECT_EQ(middle.executionOrder(), -50);
    EXPECT_EQ(leaf.executionOrder(), 7);
    EXPECT_EQ(TypeRegistry::get<Unrelated>().executionOrder(), 0);

    // findAttribute climbs the bases and stops at the nearest value, so Leaf sees false from
    // Middle and not true from Base. attributes() holds just what the type itself declared.
    EXPECT_EQ(base.findAttribute("singleton.autoCreate")->asBool(), true);
    EXPECT_EQ(middle.findAttribute("singleton.autoCreate")->asBool(), false);
    EXPECT_EQ(leaf.findAttribute("singleton.autoCreate")->asBool(), false);
    EXPECT_FALSE(leaf.attributes().has("singleton.autoCreate"));
    EXPECT_TRUE(leaf.hasAttribute("leafOnly"));
    EXPECT_FALSE(middle.hasAttribute("leafOnly"));

    const FieldInfo& speed = *leaf.findField("speed");
    EXPECT_TRUE(speed.hasAttribute("console"));
    ASSERT_TRUE(speed.range());
    EXPECT_EQ(*speed.range(), (Range{0, 10}));
    EXPECT_FALSE(leaf.findField("count")->range());
    EXPECT_EQ(speed.valueKind(), ValueKind::Float);
}

TEST(TypeRegistry, FindsByFullAndUniqueShortName) {
    // A name alone gives the registry no C++ type to register, so the types must be registered
    // before they are searched for.
    registerTypes<Leaf, Unrelated>();
    EXPECT_EQ(TypeRegistry::find("ReflectTest.Registry.Leaf"), &TypeRegistry::get<Leaf>());
    EXPECT_EQ(TypeRegistry::find("Leaf"), &TypeRegistry::get<Leaf>());
    EXPECT_EQ(TypeRegistry::get<Leaf>().shortName(), "Leaf");
    // A name must be the full one or its last part; a partly qualified name does not match.
    EXPECT_EQ(TypeRegistry::find("Registry.Leaf"), nullptr);
    EXPECT_EQ(TypeRegistry::find("NoSuchType"), nullptr);
    EXPECT_EQ(TypeRegistry::find("engine.core.Object"), &TypeRegistry::objectType());
}

// DupA and DupB have different full names but the same short name, Twin.
struct DupA : object::Object {
    CLIMB_REFLECTED(DupA) { type.name("ReflectTest.A.Twin"); }
};
struct DupB : object::Object {
    CLIMB_REFLECTED(DupB) { type.name("ReflectTest.B.Twin"); }
};

TEST(TypeRegistry, AmbiguousShortNameNeedsTheFullName) {
    registerTypes<DupA, DupB>();
    // An ambiguous short name gives null instead of picking one of the two.
    EXPECT_EQ(TypeRegistry::find("Twin"), nullptr);
    EXPECT_EQ(TypeRegistry::find("ReflectTest.B.Twin"), &TypeRegistry::get<DupB>());
}

TEST(TypeRegistry, ListsSubclassesInRegistrationOrder) {
    // Base and Middle are not listed, yet they are found below, because registering Leaf registers
    // its bases too.
    registerTypes<Leaf, Mixed, Unrelated>();
    const auto derived = TypeRegistry::derivedFrom(TypeRegistry::get<Base>());
    const auto has = [&](const TypeInfo& type) {
        return std::find(derived.begin(), derived.end(), &type) != derived.end();
    };
    EXPECT_TRUE(has(TypeRegistry::get<Middle>()));
    EXPECT_TRUE(has(TypeRegistry::get<Leaf>()));
    EXPECT_TRUE(has(TypeRegistry::get<Mixed>()));
    // A type does not count as derived from itself.
    EXPECT_FALSE(has(TypeRegistry::get<Base>()));
    EXPECT_FALSE(has(TypeRegistry::get<Unrelated>()));

    const auto all = TypeRegistry::all();
    const auto position = [&](const TypeInfo& type) {
        return std::find(all.begin(), all.end(), &type) - all.begin();
    };
    // Bases are registered before the classes built on them, so going through the list in order
    // meets a base first.
    EXPECT_LT(position(TypeRegistry::objectType()), position(TypeRegistry::get<Base>()));
    EXPECT_LT(position(TypeRegistry::get<Base>()), position(TypeRegistry::get<Middle>()));
    EXPECT_LT(position(TypeRegistry::get<Middle>()), position(TypeRegistry::get<Leaf>()));
}

TEST(TypeRegistry, CreatesConcreteClassesAndKnowsDynamicTypes) {
    object::ObjectTable table;
    object::ObjectTable::setCurrent(&table);
    const TypeInfo& base = TypeRegistry::get<Base>();
    EXPECT_TRUE(base.isAbstract());
    EXPECT_FALSE(base.canCreate());
    EXPECT_THROW(base.create(), ReflectionError);
    EXPECT_TRUE(TypeRegistry::objectType().isAbstract());

    // create() hands over ownership, which the table takes.
    object::Object* leaf = table.adopt(TypeRegistry::get<Leaf>().create());
    EXPECT_NE(dynamic_cast<Leaf*>(leaf), nullptr);
    EXPECT_EQ(TypeRegistry::of(*leaf), &TypeRegistry::get<Leaf>());
    EXPECT_TRUE(TypeRegistry::of(*leaf)->isA(base));
    EXPECT_TRUE(base.isInstance(*leaf));
    EXPECT_FALSE(TypeRegistry::get<Unrelated>().isInstance(*leaf));
    EXPECT_FALSE(TypeRegistry::get<Leaf>().isA(TypeRegistry::get<Mixed>()));

    object::Object* unknown = table.adopt(std::make_unique<UnregisteredLeaf>());
    // of() needs the exact class to be registered and gives null for this subclass, while
    // isInstance accepts it because it is still a Leaf.
    EXPECT_EQ(TypeRegistry::of(*unknown), nullptr);
    EXPECT_TRUE(TypeRegistry::get<Leaf>().isInstance(*unknown));
}

TEST(TypeRegistry, ReachesBaseMembersAtAnOffset) {
    object::ObjectTable table;
    object::ObjectTable::setCurrent(&table);
    Mixed* mixed = table.adopt(std::make_unique<Mixed>());
    const TypeInfo& type = TypeRegistry::get<Mixed>();
    // Checks the premise: with Base at offset 0 the rest would pass even without pointer
    // adjustment.
    ASSERT_NE(static_cast<void*>(static_cast<Base*>(mixed)), static_cast<void*>(mixed));

    type.findField("speed")->set(*mixed, Value(4.5f));
    EXPECT_EQ(mixed->speed, 4.5f);
    // The raw-pointer form of get expects the start of the Mixed object, so the object reference
    // goes through cast first.
    EXPECT_EQ(type.findField("own")->get(type.cast(*mixed)), Value(5));
    type.findMethod("Boost")->invoke(*mixed, {});
    EXPECT_EQ(mixed->boosts, 1);
    EXPECT_EQ(getFieldAs<float>(*mixed, "speed"), 4.5f);
}

TEST(TypeRegistry, InheritedOperationCallsTheOverride) {
    object::ObjectTable table;
    object::ObjectTable::setCurrent(&table);
    Leaf* leaf = table.adopt(std::make_unique<Leaf>());
    // Invoked through the method registered by Base. A result of 10 means the call was dispatched
    // virtually; 1 would mean Base's own version ran.
    TypeRegistry::get<Base>().findMethod("Boost")->invoke(*leaf, {});
    EXPECT_EQ(leaf->boosts, 10);
}

namespace names {
struct Plain : object::Object {
    // Sets no name, so the default is built from the C++ name: the unnamed namespace is left out
    // and :: becomes a dot.
    CLIMB_REFLECTED(Plain) {}
};
} // namespace names

TEST(TypeRegistry, DefaultNameFollowsTheCxxName) {
    EXPECT_EQ(TypeRegistry::get<names::Plain>().name(), "names.Plain");
    EXPECT_EQ(TypeRegistry::get<names::Plain>().shortName(), "Plain");
}

// A class holding a reference to its own subclass registers without recursion trouble.
struct SpecialNode;
struct Node : object::Object {
    CLIMB_REFLECTED(Node) { type.name("ReflectTest.Registry.Node").field("next", &Node::next); }
    object::Ref<SpecialNode> next;
};
struct SpecialNode : Node {
    CLIMB_REFLECTED(SpecialNode) {
        type.name("ReflectTest.Registry.SpecialNode")
            .base<Node>()
            .field("extra", &SpecialNode::extra);
    }
    int extra = 0;
};

TEST(TypeRegistry, SelfReferringClassesRegister) {
    // Asking for Node alone starts a cycle: its field refers to SpecialNode, whose registration
    // needs Node as a base.
    const TypeInfo& node = TypeRegistry::get<Node>();
    EXPECT_EQ(node.findField("next")->valueKind(), ValueKind::Object);
    EXPECT_EQ(node.findField("next")->valueType(), &TypeRegistry::get<SpecialNode>());
    // The inherited next plus its own extra.
    EXPECT_EQ(TypeRegistry::get<SpecialNode>().fields().size(), 2u);
}

// This and the next three classes each break one rule: a field name used twice, a field name
// already taken by a base, a default that does not fit its parameter, and a type name that belongs
// to another class.
struct DuplicateField : object::Object {
    CLIMB_REFLECTED(DuplicateField) {
        type.name("ReflectTest.Registry.DuplicateField")
            .field("a", &DuplicateField::a)
            .field("a", &DuplicateField::b);
    }
    int a = 0;
    int b = 0;
};
struct ShadowsBaseField : Base {
    CLIMB_REFLECTED(ShadowsBaseField) {
        type.name("ReflectTest.Registry.ShadowsBaseField")
            .base<Base>()
            .field("speed", &ShadowsBaseField::other);
    }
    float other = 0;
};
struct BadDefault : object::Object {
    CLIMB_REFLECTED(BadDefault) {
        type.name("ReflectTest.Registry.BadDefault")
            .method("Set", &BadDefault::set, {"x"}, {Value("text")});
    }
    void set(int) {}
};
struct NameClash : object::Object {
    CLIMB_REFLECTED(NameClash) { type.name("ReflectTest.Registry.Leaf"); }
};

TEST(TypeRegistry, RefusesBrokenDeclarationsEveryTime) {
    // The second round checks that a refused declaration leaves nothing behind that would let a
    // later request succeed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(TypeRegistry::get<DuplicateField>(), std::logic_error);
        EXPECT_THROW(TypeRegistry::get<ShadowsBaseField>(), std::logic_error);
        EXPECT_THROW(TypeRegistry::get<BadDefault>(), std::logic_error);
        // Leaf must hold its name before NameClash asks for it, otherwise NameClash would be the
        // first to use it and be accepted.
        TypeRegistry::get<Leaf>();
        EXPECT_THROW(TypeRegistry::get<NameClash>(), std::logic_error);
    }
    EXPECT_EQ(TypeRegistry::find(typeid(DuplicateField)), nullptr);
}

// history is deliberately absent from the registered fields, so a test can see whether copying
// covers the whole C++ object.
struct Point {
    CLIMB_REFLECTED(Point) { type.name("ReflectTest.Registry.Point").field("x", &Point::x); }
    int x = 3;
    std::vector<int> history{1, 2};
};

TEST(TypeRegistry, RecordsHaveStorageOperations) {
    const TypeInfo& point = TypeRegistry::get<Point>();
    EXPECT_TRUE(point.isRecord());
    EXPECT_EQ(point.size(), sizeof(Point));
    std::shared_ptr<void> made = point.createRecord();
    EXPECT_EQ(static_cast<Point*>(made.get())->x, 3);
    Point other;
    other.x = 9;
    other.history = {4};
    // Takes untyped pointers, so both must point to a Point. The unregistered history is copied as
    // well, which shows that this is the type's own assignment and not a copy field by field.
    point.copyAssign(made.get(), &other);
    EXPECT_EQ(static_cast<Point*>(made.get())->history, std::vector<int>{4});
    // canCreate concerns object classes; records are made with createRecord.
    EXPECT_FALSE(point.canCreate());
}

} // namespace

namespace {

// Record inheritance where the base part is not at offset 0 (the subclass adds a vtable).
struct PlainBase {
    CLIMB_REFLECTED(PlainBase) {
        type.name("ReflectTest.Registry.PlainBase").field("a", &PlainBase::a);
    }
    int a = 1;
};
struct PolymorphicRecord : PlainBase {
    CLIMB_REFLECTED(PolymorphicRecord) {
        type.name("ReflectTest.Registry.PolymorphicRecord")
            .base<PlainBase>()
            .field("b", &PolymorphicRecord::b);
    }
    // The virtual destructor adds a vtable pointer that PlainBase lacks, which pushes the
    // PlainBase part away from the start.
    virtual ~PolymorphicRecord() = default;
    int b = 2;
};

// Does not call abstract(); the pure virtual function alone must make the registry treat it as
// abstract.
struct Interface : object::Object {
    CLIMB_REFLECTED(Interface) { type.name("ReflectTest.Registry.Interface"); }
    virtual void act() = 0;
};

TEST(TypeRegistry, RecordsInheritFieldsAcrossAnOffset) {
    PolymorphicRecord record;
    record.a = 5;
    const TypeInfo& type = TypeRegistry::get<PolymorphicRecord>();
    // The field was registered for PlainBase but gets the address of the derived record, so it
    // must step to the base part before reading a.
    EXPECT_EQ(type.findField("a")->get(&record), Value(5));
    type.findField("a")->set(&record, Value(6));
    EXPECT_EQ(record.a, 6);
    EXPECT_EQ(toJson(record), nlohmann::json::parse(R"({"a": 6, "b": 2})"));
}

TEST(TypeRegistry, PureVirtualClassesAreAbstract) {
    EXPECT_TRUE(TypeRegistry::get<Interface>().isAbstract());
    EXPECT_FALSE(TypeRegistry::get<Interface>().canCreate());
}

} // namespace
