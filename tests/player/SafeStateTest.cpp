/*
 * Checks how characters hook into saving and loading of a safe state, and what the stored record
 * then holds. An observer keeps save and load actions and enters itself in the subject's list on
 * every Subscribe; NotifySave and NotifyLoad walk that list and run the actions of every entry.
 * The first tests drive bare observers with recording lambdas, the last two use the fixture's real
 * characters and the level's record. A notification must reach the character before its keys can
 * be read back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/LevelData.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "player/PlayerSafeStateObserver.h"
#include "tests/player/TakoFixture.h"

namespace tako::test {
namespace {

class SafeStateTest : public TakoFixture {
protected:
    PlayerSafeStateObserver& MakeObserver(const std::string& name) {
        return SceneObject::Create(name).AddComponent<PlayerSafeStateObserver>();
    }
    Ostrel::SceneManagement::SavedData& Record() const { return *Level().LevelData()->NonPersistentGameData(); }

    // Filled by the recording actions in the order they run; cleared between notifications so that
    // each expectation sees one pass.
    std::vector<std::string> calls;
};

TEST_F(SafeStateTest, AnObserverSubscribedTwiceIsNotifiedTwiceInOrder) {
    PlayerSafeStateObserver& a = MakeObserver("A");
    PlayerSafeStateObserver& b = MakeObserver("B");
    ASSERT_EQ(a.Subject(), &Subject()) << "found on MechanicManager";
    // The text is captured by copy, because the returned action runs long after the recorder call
    // has ended.
    auto record = [this](std::string what) { return [this, what](MechanicManager&) { calls.push_back(what); }; };
    a.Subscribe(record("a.save1"), record("a.load1"));
    b.Subscribe(record("b.save"), record("b.load"));
    a.Subscribe(record("a.save2"), record("a.load2"));
    EXPECT_EQ(Subject().Observers(), (std::vector<PlayerSafeStateObserver*>{&a, &b, &a}));

    Subject().NotifySave(Mechanic());
    // Observer a has two entries and two actions, and each entry runs both: 2 + 1 (b) + 2 = 5
    // calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.save1", "a.save2", "b.save", "a.save1", "a.save2"}));
    calls.clear();
    Subject().NotifyLoad(Mechanic());
    EXPECT_EQ(calls, (std::vector<std::string>{"a.load1", "a.load2", "b.load", "a.load1", "a.load2"}));

    calls.clear();
    // Takes out a single entry, not all of a's, while a keeps both actions: one remaining entry
    // still gives two calls.
    Subject().RemoveObserver(a);
    Destroy(b.Owner());
    Subject().NotifySave(Mechanic());
    EXPECT_EQ(calls, (std::vector<std::string>{"a.save1", "a.save2"})) << "one entry of a left, b gone";
    EXPECT_EQ(Subject().Observers(), (std::vector<PlayerSafeStateObserver*>{&a}));
}

TEST_F(SafeStateTest, AnActionMaySubscribeAgainWhileNotified) {
    PlayerSafeStateObserver& a = MakeObserver("A");
    int runs = 0;
    a.Subscribe(
        [&](MechanicManager&) {
            ++runs;
            // Only the first run subscribes, so the count ends at exactly two. The list of actions
            // grows while it is being walked, which must not break the walk.
            if (runs == 1) {
                a.Subscribe([&](MechanicManager&) { ++runs; }, [](MechanicManager&) {});
            }
        },
        [](MechanicManager&) {});
    Subject().NotifySave(Mechanic());
    EXPECT_GE(runs, 2);
    EXPECT_EQ(a.SaveActionCount(), 2u);
}

TEST_F(SafeStateTest, WithoutASubjectTheActionsAreKeptAndAWarningLogged) {
    // The subject has to go before the observer is created, or the observer would find it at
    // creation.
    Destroy(Subject());
    LogCapture capture;
    PlayerSafeStateObserver& a = MakeObserver("A");
    a.Subscribe([](MechanicManager&) {}, [](MechanicManager&) {});
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "PlayerSafeStateSubject not found on MechanicManager"));
    EXPECT_EQ(a.SaveActionCount(), 1u);
}

TEST_F(SafeStateTest, ASubjectAddedAfterTheObserverIsFoundWhenSubscribing) {
    Destroy(Subject());
    PlayerSafeStateObserver& a = MakeObserver("A");
    ASSERT_EQ(a.Subject(), nullptr);
    PlayerSafeStateSubject& late = Mechanic().Owner().AddComponent<PlayerSafeStateSubject>();
    // Subscribing looks for the subject again when none was found at creation, so the order of
    // components does not matter.
    a.Subscribe([](MechanicManager&) {}, [](MechanicManager&) {});
    EXPECT_EQ(a.Subject(), &late);
    EXPECT_EQ(late.Observers(), (std::vector<PlayerSafeStateObserver*>{&a}));
}

TEST_F(SafeStateTest, ACharacterStoresItsPivotAndMeshOffsetAndCanBePutBack) {
    BuiltWorld& world = BuildOutside(Grid({{"##"}}));
    AddCubeManager(world);
    PlaceOn(Outside(), world.At("WallX(0,0,0)"));
    Frames(1);

    // Both characters subscribed twice at their start.
    const auto& observers = Subject().Observers();
    EXPECT_EQ(std::count(observers.begin(), observers.end(), Outside().GetComponent<PlayerSafeStateObserver>()), 2);
    EXPECT_EQ(std::count(observers.begin(), observers.end(), Inside().GetComponent<PlayerSafeStateObserver>()), 2);

    Subject().NotifySave(Mechanic());
    const Vec3 stored = Record().Vector3Dictionary.Get("OutsideTakoPivotPoint");
    EXPECT_EQ(stored, world.At("WallX(0,0,0)").GetTransform().Position());
    EXPECT_FLOAT_EQ(Record().FloatDictionary.Get("OutsideTakoCurrentNodeSurface"), 4.0f);
    EXPECT_TRUE(Record().Vector3Dictionary.ContainsKey("InsideTakoPivotPoint"));

    // Both the root and the mesh offset are spoiled, so the checks below pass only if loading
    // restores them. The offset is the stored surface value, 4, against the camera's forward
    // direction.
    Outside().GetTransform().SetPosition({100.0f, 100.0f, 100.0f});
    Outside().Mesh()->SetLocalPosition({});
    Subject().NotifyLoad(Mechanic());
    EXPECT_EQ(Outside().PivotTransform()->Position(), stored);
    EXPECT_LT(Distance(Outside().Mesh()->LocalPosition(), -MainCamera().Forward() * 4.0f), 1e-4f);
}

TEST_F(SafeStateTest, LoadingAKeyThatWasNeverSavedChangesNothing) {
    BuiltWorld& world = BuildOutside(Grid({{"#"}}));
    AddCubeManager(world);
    PlaceOn(Outside(), world.At("Top(0,0,0)"));
    Frames(1);
    // Removed after the first frame, so the key is absent whatever that frame may have written.
    Record().Vector3Dictionary.Remove("OutsideTakoPivotPoint");
    const Vec3 before = Outside().GetTransform().Position();
    LogCapture capture;
    Outside().LoadPosition(Mechanic());
    EXPECT_EQ(Outside().GetTransform().Position(), before);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "No saved position for OutsideTakoPivotPoint"));
}

}  // namespace
}  // namespace tako::test
