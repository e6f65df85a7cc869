/*
 * Checks when sound components start their clips, by counting the starts of a named clip in a
 * scene with an AudioManager and the level's sounds. A SoundEvent_PlaySound waits for one kind of
 * event, such as enabling, a click or a contact, and plays its one list index. A SoundEventDirect
 * is asked for a kind, by code or by an animation event, and walks through the entries configured
 * for it. Frames of 0.02 s move time on, which matters because effects are kept from repeating too
 * soon and direct effects are quiet at first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/SoundEventDirect.h"
#include "audio/SoundEventTrigger.h"
#include "audio/SoundEvent_PlaySound.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"
#include "tests/audio/AudioSceneFixture.h"

namespace tako::test {
namespace {

using Kind = SoundEvent::EventType;
using Direct = SoundEventDirect::EventType;

// Starts each test with both switches on and a manager holding the level's sounds. The table tests
// call TearDown and SetUp themselves between cases, so a count never includes an earlier case.
class SoundEventTest : public AudioSceneTest {
protected:
    void SetUp() override {
        AudioSceneTest::SetUp();
        RegisterPhysicsTypes();
        RegisterUiTypes();
        RegisterAnimTypes();
        SaveSwitches(true, true);
        _manager = &MakeManager(LevelSounds());
    }
    // An object whose sound event plays "tap" (index 3) on `kind`.
    static SoundEvent_PlaySound& TapOn(SceneObject& object, Kind kind, const TriggerType& trigger = {}) {
        // The settings are captured by value, so the lambda does not depend on the caller's
        // trigger staying alive.
        AddEvent(object, [kind, trigger](SoundEvent& e) {
            e.eventType = kind;
            e.soundListIndex = 3;
            e.triggerType = trigger;
        });
        return *object.GetComponent<SoundEvent_PlaySound>();
    }
    static Collider& Toucher(const std::string& tag, const std::string& audioTag = {}) {
        SceneObject& other = SceneObject::Create("Toucher");
        other.SetTag(tag);
        // With an empty audio tag the object gets no SoundEventTrigger at all, so those cases
        // cover a toucher without the component, not one with a blank tag.
        if (!audioTag.empty()) other.AddComponent<SoundEventTrigger>().AudioTag = audioTag;
        return other.AddComponent<SphereCollider>();
    }

    AudioManager* _manager = nullptr;
};

TEST_F(SoundEventTest, EachEventKindPlaysWhenItsEventHappens) {
    // `happen` brings the event about and `starts` is the total for the case, including a start
    // made while the component was being set up.
    struct Case {
        const char* what;
        Kind kind;
        std::function<void(SceneObject&, SoundEvent_PlaySound&)> happen;
        int starts;
    };
    TriggerType byTag;
    byTag.ObjectTagBool = true;
    byTag.ObjectTag = "Player";
    // Disable is listed twice on purpose: switching the object off gives one start, destroying it
    // gives none, so clearing a scene does not set off its sounds.
    const std::vector<Case> cases = {
        {"before the first frame", Kind::Start, [](SceneObject&, SoundEvent_PlaySound&) { Frames(1); }, 1},
        {"when enabled, also as it is set up", Kind::Enable,
         [](SceneObject& o, SoundEvent_PlaySound&) {
             // The set-up already made the first of the two starts. Without this wait the second
             // would fall within the repeat limit and the count would stay at 1.
             Frames(15);  // past the time one effect is kept from repeating
             o.SetActive(false);
             o.SetActive(true);
         },
         2},
        {"when disabled", Kind::Disable, [](SceneObject& o, SoundEvent_PlaySound&) { o.SetActive(false); }, 1},
        {"not when its object is destroyed", Kind::Disable, [](SceneObject& o, SoundEvent_PlaySound&) { Destroy(o); }, 0},
        {"a click of its button", Kind::UIButton, [](SceneObject& o, SoundEvent_PlaySound&) { o.GetComponent<Button>()->Click(); }, 1},
        {"a kind that only code plays", Kind::PlayerSwipe,
         [](SceneObject&, SoundEvent_PlaySound& p) {
             // The frame passes before Play is called, so a kind that started by itself would be
             // counted as well.
             Frames(1);
             p.Play();
         },
         1},
    };
    for (const Case& c : cases) {
        // gtest has already run SetUp once, so each case first takes that scene down. The last
        // case's scene is left for gtest's own TearDown.
        TearDown();
        SetUp();
        SceneObject& object = SceneObject::Create("Sounding");
        // The click case fetches the button from the object and dereferences it, so it has to be
        // added here, before the event is set up and `happen` runs.
        if (c.kind == Kind::UIButton) object.AddComponent<Button>();
        SoundEvent_PlaySound& player = TapOn(object, c.kind);
        c.happen(object, player);
        Frames(20);  // past the time one effect is kept from repeating
        EXPECT_EQ(Starts("tap"), c.starts) << c.what;
    }
}

TEST_F(SoundEventTest, ContactsPlayOnlyForAMatchingObject) {
    struct Case {
        const char* what;
        bool byAudioTag;
        bool byObjectTag;
        std::string otherTag;
        std::string otherAudioTag;
        bool plays;
    };
    // Either test is enough when both are switched on: a toucher tagged "Player" with audio tag
    // "Drip" fails the audio test but passes the scene tag. With neither switched on nothing
    // plays, even though both tags would match.
    const std::vector<Case> cases = {
        {"scene tag", false, true, "Player", "", true},
        {"another scene tag", false, true, "Cube", "", false},
        {"audio tag", true, false, "Untagged", "Splash", true},
        {"another audio tag, no scene tag test", true, false, "Player", "Drip", false},
        {"another audio tag falls back to the scene tag", true, true, "Player", "Drip", true},
        {"no test switched on", false, false, "Player", "Splash", false},
    };
    for (const Case& c : cases) {
        TriggerType trigger;
        trigger.AudioTagBool = c.byAudioTag;
        trigger.AudioTag = "Splash";
        trigger.ObjectTagBool = c.byObjectTag;
        trigger.ObjectTag = "Player";
        for (Kind kind : {Kind::TriggerEnter, Kind::TriggerExit, Kind::CollisionEnter, Kind::CollisionExit}) {
            TearDown();
            SetUp();
            Collider& toucher = Toucher(c.otherTag, c.otherAudioTag);
            SoundEvent_PlaySound& player = TapOn(SceneObject::Create("Pool"), kind, trigger);
            // All four contacts are reported to a player that listens for one of them. A count of
            // 1 therefore shows both that its own contact played and that the other three were
            // ignored.
            player.TriggerEnter(toucher);
            player.TriggerExit(toucher);
            player.CollisionEnter(toucher);
            player.CollisionExit(toucher);
            EXPECT_EQ(Starts("tap"), c.plays ? 1 : 0) << c.what << ", kind " << static_cast<int>(kind);
        }
    }
}

TEST_F(SoundEventTest, DirectEffectsAreQuietForTheirFirstHalfSecondAndMusicIsNot) {
    SceneObject& object = SceneObject::Create("Friend");
    SoundEventDirect& direct = object.AddComponent<SoundEventDirect>();
    // The two lists run in parallel: entry i of the kinds goes with entry i of the indexes. A kind
    // may appear more than once, so Sound2 owns the second and third entries.
    direct.EditorEventTypes = {Direct::Sound1, Direct::Sound2, Direct::Sound2};
    direct.EditorSoundIndexes = {3, 0, 2};  // tap; inside (music) then swap
    Frames(1);
    direct.PlaySound(Direct::Sound1);
    direct.PlaySound(Direct::Sound2);
    EXPECT_EQ(Starts("tap"), 0);
    EXPECT_EQ(Starts("inside"), 1) << "music plays at once";
    EXPECT_EQ(Starts("swap"), 0) << "an effect stops the walk through the entries";
    // With the frame above that makes 26 frames, or 0.52 s, just past the quiet time.
    Frames(25);  // 0.5 s after its start
    EXPECT_TRUE(direct.CanPlay());
    direct.PlaySound(Direct::Sound1);
    direct.PlaySound(Direct::Sound2);
    EXPECT_EQ(Starts("tap"), 1);
    EXPECT_EQ(Starts("swap"), 1);
}

TEST_F(SoundEventTest, DirectSoundsStopAndTellWhetherTheyPlay) {
    SceneObject& object = SceneObject::Create("Lizard");
    SoundEventDirect& direct = object.AddComponent<SoundEventDirect>();
    direct.EditorEventTypes = {Direct::Sound2, Direct::FriendAppear};
    direct.EditorSoundIndexes = {1, 3};
    Frames(30);
    // The answer has three values: 1 while the sound plays, 0 when the kind is configured but
    // silent, and -1 when no entry has that kind. Treating it as a bool would take -1 for playing.
    EXPECT_EQ(direct.IsPlayingSound(Direct::Sound2), 0);
    EXPECT_EQ(direct.IsPlayingSound(Direct::Sound4), -1) << "not configured";
    direct.PlaySound(Direct::Sound2);
    EXPECT_EQ(direct.IsPlayingSound(Direct::Sound2), 1);
    direct.StopSound(Direct::Sound2);
    EXPECT_EQ(direct.IsPlayingSound(Direct::Sound2), 0);
    // Stopping also gives up the voice, so looking it up by clip name finds nothing.
    EXPECT_EQ(VoiceOf("outside"), nullptr);
}

// Footsteps, a head shake and the door come from animation events that name the kind.
TEST_F(SoundEventTest, AnAnimationEventPlaysTheKindItNames) {
    SceneObject& mesh = SceneObject::Create("Mesh");
    SoundEventDirect& direct = mesh.AddComponent<SoundEventDirect>();
    direct.EditorEventTypes = {Direct::Sound1};
    direct.EditorSoundIndexes = {3};
    // The clip lasts 0.4 s and loops, so Sound1 is asked for at 0, 0.4, 0.8 and 1.2 s and Sound9
    // halfway between.
    const auto controller = AnimatorController::Parse(R"({"name": "Walker",
        "clips": [{"name": "Walk", "length": 0.4, "curves": [], "events": [
            {"time": 0.0, "method": "PlaySound", "string": "Sound1"},
            {"time": 0.2, "method": "PlaySound", "string": "Sound9"}]}],
        "states": [{"name": "Walk", "clip": "Walk", "loop": true}]})",
                                                      "Walker.json");
    mesh.AddComponent<Animator>().SetController(controller);
    // The capture is opened before the first frame, since the unknown kind already comes up at 0.2
    // s.
    LogCapture log;
    Frames(26);  // quiet for 0.5 s, then a step every 0.4 s
    Frames(40);
    // The 66 frames last 1.32 s. The steps at 0 and 0.4 s fall in the quiet half second, those at
    // 0.8 and 1.2 s are heard.
    EXPECT_EQ(Starts("tap"), 2);
    int unknown = 0;
    for (const LogEntry& e : log.Entries()) unknown += e.text.find("no sound event kind \"Sound9\"") != std::string::npos ? 1 : 0;
    // Sound9 came up three times, at 0.2, 0.6 and 1.0 s, so a warning for each event would give 3.
    EXPECT_EQ(unknown, 1) << "reported once";
}

}  // namespace
}  // namespace tako::test
