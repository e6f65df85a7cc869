// The stamina manager on the fake clock and the stored preferences: first run, catch-up from what a closed game
// stored (garbage included), the countdown while running, the setter's rules, one manager per run, and the
// menu's level start gate it provides while it lives.
#include <optional>
#include <string>

#include "StaminaFixture.h"
#include "menu/LevelStartGate.h"
#include "stamina/RestrictionsMangar.h"

namespace tako::staminatest {
namespace {

// Fixture for the stamina manager tests. Stored fills the preferences before a boot, AddManager
// builds the scene, and Manager fetches the running instance for the checks.
class RestrictionsMangarTest : public StaminaFixture {
protected:
    // Getinstance makes a manager when none exists, which would hide a missing one. Existing is
    // therefore asked first and a null recorded as a failure; the fallback just gives the test a
    // valid reference to go on with.
    RestrictionsMangar& Manager() {
        RestrictionsMangar* manager = RestrictionsMangar::Existing();
        EXPECT_NE(manager, nullptr);
        return manager != nullptr ? *manager : RestrictionsMangar::Getinstance();
    }
    static void AddManager() { SceneObject::Create("RestrictionsMangar").AddComponent<RestrictionsMangar>(); }
    // What a closed game left behind: IsfirstGame, and LastValue / CurrentTime as given (none: missing).
    static void Stored(std::optional<int> value, std::optional<std::string> due) {
        // The first-run key is written every time, so the manager catches up instead of starting
        // full. An empty optional leaves its key absent, which is a different case from a stored
        // zero.
        Prefs::SetString(RestrictionsMangar::FirstGameKey, "");
        if (value) Prefs::SetInt(RestrictionsMangar::LastValueKey, *value);
        if (due) Prefs::SetString(RestrictionsMangar::CurrentTimeKey, *due);
    }
};

TEST_F(RestrictionsMangarTest, AFirstRunStartsFullAndMarksThatTheGameHasRun) {
    Boot(AddManager);
    EXPECT_EQ(Manager().CurrentValue(), 5);
    EXPECT_FALSE(Manager().IsCountDown());
    EXPECT_TRUE(Prefs::HasKey("IsfirstGame"));
    // The default of -1 tells a missing key from a stored value, since the manager stores nothing
    // below zero.
    EXPECT_EQ(Prefs::GetInt("LastValue", -1), 5);
}

// One row of the catch-up table: what was stored, and the points, due time and log line expected
// after starting at the fixed clock time.
struct StoredCase {
    const char* name;
    std::optional<int> value;
    std::optional<std::string> due;
    int expected;
    std::optional<std::string> nextDue;  // none: full, no countdown
    const char* logLine;                 // info line of the catch-up, or a warning fragment
    LogLevel level = LogLevel::Info;
    const char* valueText = nullptr;  // "LastValue" stored as this text instead
};

// Points fall due every ten minutes, counted from the stored due time. With 09:45 stored and the
// clock at 10:00, the points of 09:45 and 09:55 are added, 0 becomes 2 and the next is due at
// 10:05. With 09:35 there are three, so 2 becomes 5 and the countdown ends. A due time days ahead
// adds nothing and restarts at 10:10, while an unreadable or missing one gives a single point and
// then 10:10.
TEST_F(RestrictionsMangarTest, StartingCatchesUpFromWhatTheLastGameStored) {
    // The clock reads 2026-03-01 10:00:00.
    const StoredCase cases[] = {
        {"due in 4 minutes: counting on", 3, "2026-03-01 10:04:00", 3, "2026-03-01 10:04:00", "小于十分钟"},
        {"25 minutes past due", 2, "2026-03-01 09:35:00", 5, std::nullopt, "超时满体力"},
        {"15 minutes past due", 0, "2026-03-01 09:45:00", 2, "2026-03-01 10:05:00", "大于十分钟但体力未满"},
        {"an hour away", 1, "2026-03-01 09:00:00", 5, std::nullopt, "超时满体力"},
        {"stored full", 5, "2026-02-01 09:00:00", 5, std::nullopt, nullptr},
        {"clock set back by days", 1, "2026-03-04 10:00:00", 1, "2026-03-01 10:10:00", "the clock was set back",
         LogLevel::Warning},
        {"value is text", std::nullopt, "2026-03-01 09:35:00", 5, std::nullopt, "is not a number", LogLevel::Warning,
         "five"},
        {"value negative", -4, "2026-03-01 10:04:00", 0, "2026-03-01 10:04:00", "is negative", LogLevel::Warning},
        {"due time is garbage", 2, "yesterday-ish", 3, "2026-03-01 10:10:00", "is not a due time", LogLevel::Warning},
        {"due time missing", 2, std::nullopt, 3, "2026-03-01 10:10:00", "is not a due time", LogLevel::Warning},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the previous row's run ends, its preferences go, and this row's data
        // is in place before Boot reads it. The log is cleared because rows share texts, and an
        // old line could satisfy a later row.
        Restart();
        Prefs::DeleteAll();
        log.Clear();
        Stored(c.value, c.due);
        // Such a row gives no number, so the key holds just this text when the manager reads it.
        if (c.valueText != nullptr) Prefs::SetString("LastValue", c.valueText);
        Boot(AddManager);
        EXPECT_EQ(Manager().CurrentValue(), c.expected);
        EXPECT_EQ(Manager().IsCountDown(), c.nextDue.has_value());
        if (c.nextDue) {
            EXPECT_EQ(Prefs::GetString("CurrentTime"), *c.nextDue);
            // Span is the time left, so adding it to the clock must give the due time: 10:00 plus
            // 4 minutes is 10:04.
            EXPECT_EQ(clock->Now() + Manager().Span(), At(c.nextDue->c_str()));
        }
        // The caught-up value is stored beside the due time it belongs to.
        EXPECT_EQ(Prefs::GetInt("LastValue", -1), c.expected);
        if (c.logLine != nullptr) {
            EXPECT_TRUE(log.ContainsFragment(c.level, c.logLine));
        }
        // Bad stored data may be reported as a warning at most, never as an error.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(RestrictionsMangarTest, TheCountdownGivesOnePointPerIntervalWhileTheGameRuns) {
    Boot(AddManager);
    RestrictionsMangar& stamina = Manager();
    ASSERT_TRUE(stamina.TrySpendPoint());
    ASSERT_TRUE(stamina.TrySpendPoint());
    EXPECT_EQ(stamina.CurrentValue(), 3);
    EXPECT_TRUE(stamina.IsCountDown());
    // The first spend from full starts the countdown at 10:00 plus ten minutes; the second leaves
    // it alone.
    EXPECT_EQ(Prefs::GetString("CurrentTime"), "2026-03-01 10:10:00");

    // A spend while counting keeps the due time.
    clock->AdvanceMinutes(5);
    Frames(1);
    ASSERT_TRUE(stamina.TrySpendPoint());
    EXPECT_EQ(Prefs::GetString("CurrentTime"), "2026-03-01 10:10:00");

    // The clock now stands at 10:09.9, just short of the due time, so the value must still be 2.
    clock->AdvanceMinutes(4.9);
    Frames(2);
    EXPECT_EQ(stamina.CurrentValue(), 2);
    clock->AdvanceMinutes(0.2);
    Frames(2);
    EXPECT_EQ(stamina.CurrentValue(), 3);
    // The point is noticed slightly after 10:10, yet the next due time is counted from the old
    // one. Counting from the moment of notice would let the schedule drift.
    EXPECT_EQ(Prefs::GetString("CurrentTime"), "2026-03-01 10:20:00");
    EXPECT_EQ(Prefs::GetInt("LastValue", -1), 3);

    // Twenty minutes at once (a sleeping device): both due points, and the countdown ends at the maximum.
    clock->AdvanceMinutes(20);
    Frames(2);
    // At about 10:30 the points of 10:20 and 10:30 have both fallen due, so 3 becomes 5 in one
    // step.
    EXPECT_EQ(stamina.CurrentValue(), 5);
    EXPECT_FALSE(stamina.IsCountDown());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "体力是最大值"));
}

TEST_F(RestrictionsMangarTest, TheSetterStoresZeroForNegativesStopsAtTheMaximumAndWritesEveryChange) {
    Boot(AddManager);
    RestrictionsMangar& stamina = Manager();
    stamina.SetCurrentValue(-3);
    EXPECT_EQ(stamina.CurrentValue(), 0);
    EXPECT_EQ(Prefs::GetInt("LastValue", -1), 0);
    EXPECT_TRUE(stamina.IsCountDown());
    // A spend at zero must report failure and leave the value at 0, not take it below.
    EXPECT_FALSE(stamina.TrySpendPoint());
    EXPECT_FALSE(stamina.CanStartLevel());
    EXPECT_EQ(stamina.CurrentValue(), 0);

    stamina.AddPoint();
    EXPECT_EQ(stamina.CurrentValue(), 1);
    // One point is still under the maximum, so adding it must not end the countdown.
    EXPECT_TRUE(stamina.IsCountDown());
    stamina.SetCurrentValue(12);
    EXPECT_EQ(stamina.CurrentValue(), 5);
    EXPECT_FALSE(stamina.IsCountDown());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "关闭协程"));
    EXPECT_EQ(Prefs::GetInt("LastValue", -1), 5);
}

TEST_F(RestrictionsMangarTest, ASecondManagerAfterASceneReloadRemovesItselfAndTheFirstKeepsCounting) {
    Scenes::Register("Again", AddManager);
    Boot(AddManager);
    RestrictionsMangar& first = Manager();
    // Spending first leaves the manager at 4 and counting, a state the reload must neither reset
    // nor top up.
    ASSERT_TRUE(first.TrySpendPoint());
    Scenes::Load("Again");
    Frames(8);
    ASSERT_EQ(Scenes::Active().Name, "Again");
    EXPECT_EQ(FindAllOfType<RestrictionsMangar>().size(), 1u);
    // A replacement could read the same 4 from the preferences, so the address is what proves that
    // the first manager survived.
    EXPECT_EQ(&RestrictionsMangar::Getinstance(), &first);
    EXPECT_EQ(first.CurrentValue(), 4);
    EXPECT_TRUE(first.IsCountDown());
    Scenes::Unregister("Again");
}

TEST_F(RestrictionsMangarTest, WhileItLivesTheManagerIsTheMenusLevelStartGate) {
    Scenes::Register("Again", AddManager);
    Boot(AddManager);
    ILevelStartGate* gate = LevelStartGate::Installed();
    ASSERT_NE(gate, nullptr);
    // Each started level costs one point, so the gate is open for 5 down to 1 and the loop ends at
    // 0.
    for (int points = 5; points > 0; --points) {
        EXPECT_TRUE(gate->CanStartLevel()) << points << " points";
        gate->LevelStarted();
        EXPECT_EQ(Manager().CurrentValue(), points - 1);
    }
    EXPECT_FALSE(gate->CanStartLevel());
    // Reporting a start with no points left must not push the value or the stored copy below zero.
    gate->LevelStarted();
    EXPECT_EQ(Manager().CurrentValue(), 0);
    EXPECT_EQ(Prefs::GetInt("LastValue", -1), 0);
    Manager().AddPoint();
    EXPECT_TRUE(gate->CanStartLevel());

    // The copy that comes with a reloaded scene removes itself and leaves the running manager's gate in place.
    Scenes::Load("Again");
    Frames(8);
    ASSERT_EQ(Scenes::Active().Name, "Again");
    EXPECT_EQ(LevelStartGate::Installed(), gate);
    // Spends the point added before the reload, 1 to 0, which shows that the gate still acts on
    // the first manager.
    gate->LevelStarted();
    EXPECT_EQ(Manager().CurrentValue(), 0);
    Scenes::Unregister("Again");

    Destroy(Manager().Owner());
    Frames(1);
    // Existing is used here because Getinstance would create a new manager. The gate must go with
    // its manager, and `gate` is not touched again after the destroy.
    EXPECT_EQ(RestrictionsMangar::Existing(), nullptr);
    EXPECT_EQ(LevelStartGate::Installed(), nullptr);
}

TEST_F(RestrictionsMangarTest, WithoutAManagerInTheSceneOneIsMadeFromTheStoredPoints) {
    // The due time is six minutes ahead of the clock, so no point is owed and the stored 2 must
    // come back unchanged.
    Stored(2, "2026-03-01 10:06:00");
    Boot();
    RestrictionsMangar& made = RestrictionsMangar::Getinstance();
    EXPECT_EQ(made.CurrentValue(), 2);
    EXPECT_TRUE(made.IsCountDown());
    // The second call has to return the manager already made, not build another.
    EXPECT_EQ(&RestrictionsMangar::Getinstance(), &made);
}

}  // namespace
}  // namespace tako::staminatest
