/*
 * Exercises the singleton base class inside a small engine world, with one component class for
 * each combination of rules on persistence, duplicates, auto-creation and destruction. Tests place
 * instances in scenes, read back through Instance() which one is registered, and run a frame when
 * a requested destruction has to complete. Registration, the counters of cleared instances and the
 * quitting state are static, so they outlive a single test; SetUp and TearDown put the counters
 * and the application state back. Destruction has two stages throughout: the request shows at
 * once, while the object or component goes away at the end of the frame.
 */
#include "CorvaneTools/core/DesignPatterns/Singleton.h"

#include "engine/core/SceneManager.h"
#include "engine/device/Application.h"
#include "engine/reflect/Reflect.h"
#include "engine/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace corvane_singleton_tests {

using namespace CorvaneTools::Core::DesignPatterns;
using engine::core::SceneObject;
using engine::object::Ref;

// Counts OnUninstantiate calls per class (registered straight under Singleton<T>).
template <class T>
class CountingSingleton : public Singleton<T> {
public:
    // Being a static of a template, this exists once per T, so clearing one manager class does not
    // disturb the count of another. It also survives from test to test, which is why SetUp zeroes
    // it.
    static inline int uninstantiated = 0;

protected:
    void OnUninstantiate() override { ++uninstantiated; }
};

// Each class carries one combination of rules, named after the manager it imitates.
#define TEST_SINGLETON(Name, ...)                                                                  \
    class Name : public CountingSingleton<Name> {                                                  \
    public:                                                                                        \
        CLIMB_REFLECTED(Name);                                                                     \
    };                                                                                             \
    CLIMB_REFLECT(Name) {                                                                          \
        type.base<Singleton<Name>>().typeAttr(SingletonAttribute::kKey,                            \
                                              SingletonAttribute(__VA_ARGS__).toValue());          \
    }

// The four arguments are, in order: kept across loads, what happens to a second instance, creation
// on access, and what destruction removes. This class is therefore bound to its scene, rejects
// newcomers, is not created by Instance(), and takes its whole scene object with it.
TEST_SINGLETON(LevelManagerLike, DontDestroyOnLoadMode::Disable, MultipleInstanceMode::Ignore,
               AutoCreateMode::Disable, DestroyMode::SceneObject)
TEST_SINGLETON(MenuManagerLike, DontDestroyOnLoadMode::Enable, MultipleInstanceMode::Replace,
               AutoCreateMode::Disable, DestroyMode::SceneObject)
TEST_SINGLETON(SceneBoundReplacing, DontDestroyOnLoadMode::Disable, MultipleInstanceMode::Replace,
               AutoCreateMode::Disable, DestroyMode::SceneObject)
TEST_SINGLETON(ComponentOnlyIgnoring, DontDestroyOnLoadMode::Disable, MultipleInstanceMode::Ignore,
               AutoCreateMode::Disable, DestroyMode::Component)
TEST_SINGLETON(ComponentOnlyReplacing, DontDestroyOnLoadMode::Disable,
               MultipleInstanceMode::Replace, AutoCreateMode::Disable, DestroyMode::Component)

// No attribute: the defaults (Enable, Ignore, Enable, Component).
class DefaultManager : public CountingSingleton<DefaultManager> {
public:
    CLIMB_REFLECTED(DefaultManager);
};
CLIMB_REFLECT(DefaultManager) {
    // No typeAttr call here, so SingletonAttribute::of has nothing to read for this class and
    // falls back to the defaults. Adding an attribute would defeat the tests that rely on
    // auto-creation.
    type.base<Singleton<DefaultManager>>();
}

// Used only by the quit test: once quitting, a class stays quitting for the process.
class QuittingManager : public Singleton<QuittingManager> {
public:
    CLIMB_REFLECTED(QuittingManager);
};
CLIMB_REFLECT(QuittingManager) {
    // Derives from Singleton directly, without the counter, and has no attribute. The default
    // rules let Instance() create the object that the quit test needs.
    type.base<Singleton<QuittingManager>>();
}

// Inherits its base's attribute.
class DerivedLevelManager : public LevelManagerLike {
public:
    CLIMB_REFLECTED(DerivedLevelManager);
};
CLIMB_REFLECT(DerivedLevelManager) {
    // Names LevelManagerLike as the reflected base, which is the link the attribute lookup
    // follows. Without it the class would have no path to the Disable, Ignore, Disable,
    // SceneObject rules.
    type.base<LevelManagerLike>();
}

namespace {

using engine::reflect::TypeRegistry;

class SingletonTest : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        // SetUp runs before each test, so within one run of the test program the same types are
        // registered repeatedly, and registerTypes has to accept that. A new manager class must be
        // added to this list before a test places it.
        engine::reflect::registerTypes<LevelManagerLike, MenuManagerLike, SceneBoundReplacing,
                                       ComponentOnlyIgnoring, ComponentOnlyReplacing,
                                       DefaultManager, QuittingManager, DerivedLevelManager>();
        // The counters are per class and persist between tests, so a count left by an earlier test
        // would break the exact comparisons with 0 and 1. DerivedLevelManager inherits the
        // LevelManagerLike counter and QuittingManager has none.
        LevelManagerLike::uninstantiated = 0;
        MenuManagerLike::uninstantiated = 0;
        SceneBoundReplacing::uninstantiated = 0;
        ComponentOnlyIgnoring::uninstantiated = 0;
        ComponentOnlyReplacing::uninstantiated = 0;
        DefaultManager::uninstantiated = 0;
    }
    // The quit test tells the application that it is quitting. Resetting after each test keeps
    // that static state from reaching the next one, where it would stop Instance() from creating
    // anything.
    void TearDown() override { engine::device::Application::reset(); }

    // Returns a plain reference to a component that its scene object holds. It dangles once a
    // frame completes the destruction, so tests that look at an instance afterwards take a Ref
    // first.
    template <class T>
    T& place(const std::string& name, engine::core::Scene* in = nullptr) {
        return SceneObject::create(name, in).addComponent<T>();
    }

    // Destruction requested for the component itself or for its scene object.
    static bool goingAway(const engine::core::Component& component) {
        // Both flags are needed because the rules differ in what they mark: DestroyMode::Component
        // requests destruction of the component, DestroyMode::SceneObject that of its object. The
        // component must still exist when this is called, so ask before running the frame.
        return component.isDestroyRequested() || component.sceneObject().isDestroyRequested();
    }

    // Every object of every loaded scene and of the kept-across-loads scene.
    std::vector<SceneObject*> allRoots() {
        // Collects root objects without descending into children. The tests compare the size
        // before and after a call to show that no new root appeared.
        std::vector<SceneObject*> roots;
        auto& scenes = world().scenes();
        for (int i = 0; i < scenes.sceneCount(); ++i) {
            for (SceneObject* root : scenes.sceneAt(i).rootObjects()) {
                roots.push_back(root);
            }
        }
        // Kept objects sit in a scene of their own, walked separately from the indexed ones.
        // Leaving it out would miss an unwanted object of a persistent manager such as
        // MenuManagerLike.
        for (SceneObject* root : scenes.persistentScene().rootObjects()) {
            roots.push_back(root);
        }
        return roots;
    }

    // A second instance arriving while one is registered, under Ignore: the newcomer goes (its
    // object or only itself), the registered one stays.
    template <class T>
    void checkIgnoredNewcomer(bool objectGoes) {
        T& first = SceneObject::create("First").addComponent<T>();
        SceneObject& secondObject = SceneObject::create("Second");
        T& second = secondObject.addComponent<T>();
        // The Refs are taken while both targets still exist. After the frame the plain references
        // may dangle, whereas a Ref can still be tested and reads as false once its target is
        // gone.
        Ref<SceneObject> secondObjectRef(secondObject);
        Ref<T> secondRef(second);
        EXPECT_EQ(T::Instance(), &first);
        EXPECT_TRUE(secondRef) << "destruction completes at the end of the frame";
        EXPECT_TRUE(goingAway(second));

        // Completes the destruction requested when the second component was added. Before this
        // frame the newcomer is only marked.
        frames(1);
        EXPECT_FALSE(secondRef);
        // With objectGoes true, as for LevelManagerLike, the object's Ref must now be false. With
        // false, as for ComponentOnlyIgnoring, the object stays and has merely lost its component.
        EXPECT_EQ(static_cast<bool>(secondObjectRef), !objectGoes);
        EXPECT_EQ(T::Instance(), &first);
        // The newcomer was never the registered instance, so its destruction must not run the
        // clearing hook.
        EXPECT_EQ(T::uninstantiated, 0);
    }
};

TEST(SingletonAttributeTest, RegistryFormRoundTripsEveryCombination) {
    // Each of the four low bits picks one mode, so 0 to 15 covers the 16 combinations. For bits =
    // 6, binary 0110, the second and third modes get value 1 and the first and fourth get 0.
    for (int bits = 0; bits < 16; ++bits) {
        SingletonAttribute attribute(static_cast<DontDestroyOnLoadMode>(bits & 1),
                                     static_cast<MultipleInstanceMode>((bits >> 1) & 1),
                                     static_cast<AutoCreateMode>((bits >> 2) & 1),
                                     static_cast<DestroyMode>((bits >> 3) & 1));
        EXPECT_EQ(SingletonAttribute::fromValue(attribute.toValue()), attribute) << bits;
    }
    // The round trip alone would still pass if writer and reader changed together. Comparing with
    // fixed text pins the order of the four fields and their spelling.
    EXPECT_EQ(SingletonAttribute(DontDestroyOnLoadMode::Disable, MultipleInstanceMode::Ignore,
                                 AutoCreateMode::Disable, DestroyMode::SceneObject)
                  .toValue()
                  .asString(),
              "Disable,Ignore,Disable,SceneObject");
}

TEST(SingletonAttributeTest, MalformedRegistryFormIsRefused) {
    // The form must have exactly four known words: three fields, five fields, an unknown mode name
    // and a wrong letter case are each refused instead of being replaced by defaults.
    for (const char* text : {"", "Enable,Ignore,Enable", "Enable,Ignore,Enable,Component,Extra",
                             "Enable,Keep,Enable,Component", "enable,Ignore,Enable,Component"}) {
        EXPECT_THROW(SingletonAttribute::fromValue(engine::reflect::Value(text)),
                     std::invalid_argument)
            << text;
    }
    // A value holding a number instead of text fails with the same exception type, so callers need
    // to handle only one.
    EXPECT_THROW(SingletonAttribute::fromValue(engine::reflect::Value(3)), std::invalid_argument);
}

// Uses TEST and not TEST_F, so no engine fixture is built. DefaultManager has auto-creation on by
// default, yet Instance() must return an empty Ref here instead of trying to create an object.
TEST(SingletonWithoutEngineTest, InstanceIsNone) {
    EXPECT_FALSE(DefaultManager::Instance());
}

TEST_F(SingletonTest, AttributeIsReadFromTheClassOrItsBasesWithDefaultsWhenAbsent) {
    const SingletonAttribute levelRules(DontDestroyOnLoadMode::Disable,
                                        MultipleInstanceMode::Ignore, AutoCreateMode::Disable,
                                        DestroyMode::SceneObject);
    EXPECT_EQ(SingletonAttribute::of(TypeRegistry::get<LevelManagerLike>()), levelRules);
    // DerivedLevelManager sets no attribute of its own, so equality with levelRules shows that the
    // lookup continues into the reflected base before it resorts to defaults.
    EXPECT_EQ(SingletonAttribute::of(TypeRegistry::get<DerivedLevelManager>()), levelRules);
    const SingletonAttribute defaults = SingletonAttribute::of(TypeRegistry::get<DefaultManager>());
    EXPECT_EQ(defaults.DontDestroyOnLoad(), DontDestroyOnLoadMode::Enable);
    EXPECT_EQ(defaults.MultipleInstance(), MultipleInstanceMode::Ignore);
    EXPECT_EQ(defaults.AutoCreate(), AutoCreateMode::Enable);
    EXPECT_EQ(defaults.Destroy(), DestroyMode::Component);
}

TEST_F(SingletonTest, SingletonsRunBeforeOrdinaryComponents) {
    // The same order has to appear in the class constant, in the registered type and on a live
    // component. A change to one of them alone would be caught here.
    EXPECT_EQ(LevelManagerLike::kExecutionOrder, -1000);
    EXPECT_EQ(TypeRegistry::get<LevelManagerLike>().executionOrder(), -1000);
    EXPECT_EQ(place<DefaultManager>("Manager").executionOrder(), -1000);
}

TEST_F(SingletonTest, CreationStepRegistersAndKeepsPersistentOnesAcrossLoads) {
    LevelManagerLike& level = place<LevelManagerLike>("Level");
    MenuManagerLike& menu = place<MenuManagerLike>("Menus");
    // Both classes have auto-creation off, so whatever Instance() returns can only be the
    // component placed above. The same creation step moves the MenuManagerLike object among the
    // kept ones and leaves LevelManagerLike in its scene.
    EXPECT_EQ(LevelManagerLike::Instance(), &level);
    EXPECT_EQ(MenuManagerLike::Instance(), &menu);
    EXPECT_FALSE(level.sceneObject().isKeptAcrossLoads());
    EXPECT_TRUE(menu.sceneObject().isKeptAcrossLoads());
}

TEST_F(SingletonTest, IgnoreDestroysTheNewcomerObject) {
    checkIgnoredNewcomer<LevelManagerLike>(true);
}

TEST_F(SingletonTest, IgnoreDestroysOnlyTheNewcomerComponent) {
    checkIgnoredNewcomer<ComponentOnlyIgnoring>(false);
}

TEST_F(SingletonTest, ReplaceWithThePersistentOneFoundLastRegistersTheNewcomer) {
    MenuManagerLike& old = place<MenuManagerLike>("Old menus");
    // MenuManagerLike destroys whole objects, so the Ref watches the scene object and not just the
    // component.
    Ref<SceneObject> oldObject(old.sceneObject());
    engine::core::Scene& next = world().scenes().createScene("Next");
    MenuManagerLike& newcomer = place<MenuManagerLike>("New menus", &next);

    // The old one sits in the kept-across-loads scene, which the search reaches last.
    EXPECT_EQ(MenuManagerLike::Instance(), &newcomer);
    EXPECT_TRUE(goingAway(old));
    EXPECT_TRUE(newcomer.sceneObject().isKeptAcrossLoads());
    frames(1);
    EXPECT_FALSE(oldObject);
    EXPECT_EQ(MenuManagerLike::Instance(), &newcomer);
    // By the time the old instance is really destroyed, the newcomer is already registered. The
    // old one is then no longer the registered instance, so the clearing hook does not run.
    EXPECT_EQ(MenuManagerLike::uninstantiated, 0);
}

TEST_F(SingletonTest, ReplaceWhoseSearchReturnsTheOneUnderDestructionFindsTheNewcomerLater) {
    SceneBoundReplacing& old = place<SceneBoundReplacing>("Old");
    Ref<SceneBoundReplacing> oldRef(old);
    engine::core::Scene& next = world().scenes().createScene("Next");
    SceneBoundReplacing& newcomer = place<SceneBoundReplacing>("New", &next);

    // The earlier scene is searched first, and the old one still reads as live.
    EXPECT_TRUE(goingAway(old));
    // Replace requests destruction of the old instance and then searches again. Because that
    // search still finds the old one, it is registered once more until the frame ends.
    EXPECT_EQ(SceneBoundReplacing::Instance(), &old);
    frames(1);
    EXPECT_FALSE(oldRef);
    // Here the instance destroyed is the registered one, in contrast to the persistent case above,
    // so the hook runs once. The cleared registration makes the next Instance() search again, and
    // it finds the newcomer.
    EXPECT_EQ(SceneBoundReplacing::uninstantiated, 1);
    EXPECT_EQ(SceneBoundReplacing::Instance(), &newcomer);
    EXPECT_FALSE(goingAway(newcomer));
}

TEST_F(SingletonTest, ReplaceByComponentKeepsTheOldObject) {
    ComponentOnlyReplacing& old = place<ComponentOnlyReplacing>("Old");
    Ref<SceneObject> oldObject(old.sceneObject());
    Ref<ComponentOnlyReplacing> oldRef(old);
    engine::core::Scene& next = world().scenes().createScene("Next");
    ComponentOnlyReplacing& newcomer = place<ComponentOnlyReplacing>("New", &next);
    frames(1);
    // DestroyMode::Component limits the replacement to the component: the old scene object
    // survives without it, so anything else on that object would be left alone.
    EXPECT_TRUE(oldObject);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(ComponentOnlyReplacing::Instance(), &newcomer);
}

TEST_F(SingletonTest, InstanceCreatesANamedPersistentObjectWithDefaultRules) {
    Ref<DefaultManager> created = DefaultManager::Instance();
    ASSERT_TRUE(created);
    // The created object takes the registered type name, which includes the namespace joined by a
    // dot. Renaming the namespace or the class changes this text.
    EXPECT_EQ(created->sceneObject().name(), "corvane_singleton_tests.DefaultManager");
    EXPECT_EQ(created->sceneObject().name(), TypeRegistry::get<DefaultManager>().name());
    EXPECT_TRUE(created->sceneObject().isKeptAcrossLoads());
    EXPECT_TRUE(created->sceneObject().activeInHierarchy());

    EXPECT_EQ(DefaultManager::Instance(), created);
    frames(1);
    EXPECT_EQ(DefaultManager::Instance(), created);
    // Repeated access, before and after a frame, must return the instance already made. A count
    // above one would mean that Instance() had created again instead of using its registration.
    EXPECT_EQ(world().findAll<DefaultManager>().size(), 1u);
}

TEST_F(SingletonTest, InstanceFindsOnlyActiveComponents) {
    SceneObject& hidden = SceneObject::create("Hidden");
    hidden.setActive(false);
    // Added while the object is inactive, the component has not had its creation step, and the
    // search passes over it. Auto-creation is off, so Instance() has nothing to return until the
    // object is activated.
    hidden.addComponent<LevelManagerLike>();
    EXPECT_FALSE(LevelManagerLike::Instance());

    hidden.setActive(true);
    EXPECT_EQ(LevelManagerLike::Instance(), hidden.getComponent<LevelManagerLike>());
}

TEST_F(SingletonTest, WithoutAutoCreateInstanceReturnsNoneAndCreatesNothing) {
    const std::size_t before = allRoots().size();
    EXPECT_FALSE(LevelManagerLike::Instance());
    EXPECT_FALSE(MenuManagerLike::Instance());
    EXPECT_EQ(allRoots().size(), before);
}

TEST_F(SingletonTest, InstantiateForcesCreation) {
    // Onto a given object.
    SceneObject& holder = SceneObject::create("Holder");
    // The first argument is an existing candidate, the second the object to add a component to.
    // Creation is forced here although LevelManagerLike has auto-creation off, which restrains
    // Instance() alone.
    LevelManagerLike::Instantiate(nullptr, &holder);
    EXPECT_EQ(LevelManagerLike::Instance(), holder.getComponent<LevelManagerLike>());

    // Onto a new object named after the class.
    MenuManagerLike::Instantiate(nullptr, nullptr);
    Ref<MenuManagerLike> menus = MenuManagerLike::Instance();
    ASSERT_TRUE(menus);
    EXPECT_EQ(menus->sceneObject().name(), TypeRegistry::get<MenuManagerLike>().name());
    EXPECT_TRUE(menus->sceneObject().isKeptAcrossLoads());
}

TEST_F(SingletonTest, InstantiateOnAnInactiveObjectRegistersWithoutCreationStep) {
    SceneObject& holder = SceneObject::create("Holder");
    holder.setActive(false);
    LevelManagerLike::Instantiate(nullptr, &holder);
    LevelManagerLike* added = holder.getComponent<LevelManagerLike>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(LevelManagerLike::Instance(), added);
    // Activation now runs the postponed creation step while this same component is already
    // registered. The step must recognise itself; under Ignore it would otherwise destroy its own
    // object as a duplicate.
    holder.setActive(true);
    frames(1);
    EXPECT_EQ(LevelManagerLike::Instance(), added);
    EXPECT_FALSE(goingAway(*added));
}

TEST_F(SingletonTest, InstantiateWithACandidateUnderIgnoreDestroysTheCandidate) {
    LevelManagerLike& registered = place<LevelManagerLike>("Registered");
    SceneObject& other = SceneObject::create("Other");
    // Keeps the creation step from running when the component is added. The candidate is thus
    // still undecided when it is handed to Instantiate.
    other.setActive(false);
    LevelManagerLike& candidate = other.addComponent<LevelManagerLike>();
    LevelManagerLike::Instantiate(&candidate, nullptr);
    EXPECT_TRUE(other.isDestroyRequested());

    // The registered instance passed as its own candidate stays.
    LevelManagerLike::Instantiate(&registered, nullptr);
    // Ignore rejects a candidate that differs from the registered instance. Without that
    // comparison, passing the registered one would destroy it.
    EXPECT_FALSE(goingAway(registered));
    EXPECT_EQ(LevelManagerLike::Instance(), &registered);
}

TEST_F(SingletonTest, UninstantiateDestroysComponentOrObjectAndClearsOnCompletion) {
    struct Case {
        bool wholeObject;
    };
    // The argument decides what goes, whatever the class attribute says: DefaultManager has
    // DestroyMode::Component, but the second pass, with true, must remove the object as well.
    for (Case c : {Case{false}, Case{true}}) {
        DefaultManager::uninstantiated = 0;
        Ref<DefaultManager> manager = DefaultManager::Instance();
        ASSERT_TRUE(manager);
        Ref<SceneObject> object(manager->sceneObject());
        DefaultManager::Uninstantiate(c.wholeObject);
        EXPECT_EQ(DefaultManager::uninstantiated, 0) << "cleared only when destruction completes";
        frames(1);
        EXPECT_FALSE(manager);
        EXPECT_EQ(static_cast<bool>(object), !c.wholeObject);
        EXPECT_EQ(DefaultManager::uninstantiated, 1);
        // After the first pass the object remains without its manager. It is removed so that the
        // second pass starts from a newly created object.
        if (object) {
            world().destroy(*object);
            frames(1);
        }
    }
    DefaultManager::Uninstantiate(); // nothing registered: nothing happens
}

TEST_F(SingletonTest, DestroyingAnUnregisteredInstanceChangesNothing) {
    SceneObject& hidden = SceneObject::create("Hidden");
    hidden.setActive(false);
    LevelManagerLike& unregistered = hidden.addComponent<LevelManagerLike>();
    LevelManagerLike& registered = place<LevelManagerLike>("Registered");
    // This component never registered, because its object was inactive. Its destruction must
    // compare itself with the registered instance before clearing, or the other one would be lost.
    world().destroy(unregistered);
    frames(1);
    EXPECT_EQ(LevelManagerLike::Instance(), &registered);
    EXPECT_EQ(LevelManagerLike::uninstantiated, 0);
}

TEST_F(SingletonTest, TwoInstancesInOneSceneRegisterWhatTheSearchFindsFirst) {
    // Built together: both creation steps run after both exist. The one created first is
    // second in the scene's order, so its own creation step registers the other.
    world().beginConstruction();
    SceneObject& createdFirst = SceneObject::create("Created first");
    createdFirst.addComponent<LevelManagerLike>();
    SceneObject& foundFirst = SceneObject::create("Found first");
    foundFirst.addComponent<LevelManagerLike>();
    // Puts the later object ahead in the scene's order. Without this line creation order and
    // search order would agree, and the first half would test the same case as the second.
    foundFirst.transform().setSiblingIndex(0);
    world().endConstruction();

    EXPECT_EQ(LevelManagerLike::Instance(), foundFirst.getComponent<LevelManagerLike>());
    // Its creation step ran while nothing was registered: it stays.
    EXPECT_FALSE(createdFirst.isDestroyRequested());

    // Built the other way round, the second creation step meets a registered instance.
    world().destroy(createdFirst);
    world().destroy(foundFirst);
    // Completes both destructions before the second half begins, so that its objects meet an empty
    // registration.
    frames(1);
    world().beginConstruction();
    SceneObject& a = SceneObject::create("A");
    a.addComponent<LevelManagerLike>();
    SceneObject& b = SceneObject::create("B");
    b.addComponent<LevelManagerLike>();
    world().endConstruction();
    EXPECT_EQ(LevelManagerLike::Instance(), a.getComponent<LevelManagerLike>());
    // Creation order and search order now agree. The step of A registers A, and the step of B then
    // finds another instance registered and, under Ignore, gives up its object.
    EXPECT_TRUE(b.isDestroyRequested());
}

TEST_F(SingletonTest, AccessDuringQuitReturnsNoneAndCreatesNothing) {
    // The instance has to be created before the quit notice, since creation is refused afterwards.
    Ref<QuittingManager> manager = QuittingManager::Instance();
    ASSERT_TRUE(manager);
    engine::device::Application::notifyQuitting();
    // Registered instances are still returned.
    EXPECT_EQ(QuittingManager::Instance(), manager);

    world().destroy(manager->sceneObject());
    frames(1);
    // Counted after the manager's object is gone, so the final comparison measures only what the
    // two Instance() calls and the Instantiate call might have added.
    const std::size_t before = allRoots().size();
    EXPECT_FALSE(QuittingManager::Instance());
    QuittingManager::Instantiate(nullptr, nullptr);
    EXPECT_FALSE(QuittingManager::Instance());
    EXPECT_EQ(allRoots().size(), before);
}

} // namespace
} // namespace corvane_singleton_tests
