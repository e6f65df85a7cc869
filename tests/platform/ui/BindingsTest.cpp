/*
 * Checks the two kinds of listener behind a UI event: authored bindings, which give the component
 * type and method as text, and runtime listeners added in code. Bindings are put on a template,
 * and CloneObject then makes the live button or dropdown; at that point targets are remapped and
 * names resolved, with a warning for a binding that fails. The Recorder methods write to a shared
 * journal, which the tests compare to see what ran, in which order and with which argument.
 */
#include "platform/io/Log.h"
#include "platform/ui/Dropdown.h"
#include "UiTestSupport.h"

namespace tako::uitest {
namespace {

using Strings = std::vector<std::string>;

class Bindings : public UiFixture {
protected:
    // Sets only the kind of argument; the matching value, such as IntArgument, is filled in by the
    // caller afterwards. target may be null, which one test uses for a missing target.
    static UiBinding Bind(SceneObject* target, std::string type, std::string method,
                          UiBindingArgument argument = UiBindingArgument::None) {
        UiBinding b;
        b.Target = target;
        b.Type = std::move(type);
        b.Method = std::move(method);
        b.Argument = argument;
        return b;
    }

    // A button whose authored bindings are set before it is created, as the scene loader does.
    static Button& AuthoredButton(SceneObject& parent, const std::string& name, std::vector<UiBinding> bindings) {
        SceneObject& o = SceneObject::CreateTemplate(name, &RectTransform::StaticTypeInfo());
        Button& b = o.AddComponent<Button>();
        b.OnClick().Authored().SetBindings(std::move(bindings));
        // Names are resolved in the course of this clone, so a LogCapture must exist before the
        // call to see the warnings.
        return CloneObject(b, &parent);
    }
};

TEST_F(Bindings, AuthoredBindingsRunInOrderThenRuntimeListeners) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& receiver = SceneObject::Create("Receiver");
    receiver.AddComponent<Recorder>();
    SceneObject& other = SceneObject::Create("Other");

    UiBinding withInt = Bind(&receiver, "Recorder", "TakeInt", UiBindingArgument::Int);
    withInt.IntArgument = 7;
    UiBinding withString = Bind(&receiver, "Recorder", "TakeString", UiBindingArgument::String);
    withString.StringArgument = "hi";
    UiBinding withObject = Bind(&receiver, "Recorder", "TakeObject", UiBindingArgument::Object);
    withObject.ObjectArgument = &other;
    UiBinding withBool = Bind(&receiver, "Recorder", "TakeBool", UiBindingArgument::Bool);
    withBool.BoolArgument = true;

    SceneObject& template_ = SceneObject::CreateTemplate("Button", &RectTransform::StaticTypeInfo());
    Button& original = template_.AddComponent<Button>();
    // Covers a method without argument and the four fixed argument kinds; the journal must list
    // them in this order.
    original.OnClick().Authored().SetBindings({Bind(&receiver, "Recorder", "Ping"), withInt, withString, withObject, withBool});
    Button& button = CloneObject(original, &canvas);
    button.OnClick().AddListener([] { Recorder::Journal().push_back("runtime 1"); });
    button.OnClick().AddListener([] { Recorder::Journal().push_back("runtime 2"); });

    button.Click();
    EXPECT_EQ(Journal(), (Strings{"ping Receiver", "int Receiver 7", "string Receiver hi", "object Receiver Other",
                                  "bool Receiver true", "runtime 1", "runtime 2"}));

    Journal().clear();
    // Takes away what AddListener added and leaves the authored bindings, so the second click
    // gives the first five lines again.
    button.OnClick().RemoveAllListeners();
    button.Click();
    EXPECT_EQ(Journal(), (Strings{"ping Receiver", "int Receiver 7", "string Receiver hi", "object Receiver Other",
                                  "bool Receiver true"}));
}

TEST_F(Bindings, UnresolvableBindingsWarnAtLoadAndDoNothing) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& receiver = SceneObject::Create("Receiver");
    receiver.AddComponent<Recorder>();
    SceneObject& bare = SceneObject::Create("Bare");

    struct Bad {
        UiBinding binding;
        const char* fragment;
    };
    // TakeInt is registered, so the string argument is what makes this binding fail.
    UiBinding wrongArgument = Bind(&receiver, "Recorder", "TakeInt", UiBindingArgument::String);
    // Each entry breaks a different step of the lookup: target, component type, method, component
    // on the target, argument type.
    const Bad bad[] = {
        {Bind(nullptr, "Recorder", "Ping"), "the target object is missing"},
        {Bind(&receiver, "NoSuchType", "Ping"), "no component type \"NoSuchType\""},
        {Bind(&receiver, "Recorder", "NoSuchMethod"), "the method is not registered"},
        {Bind(&bare, "Recorder", "Ping"), "\"Bare\" has no Recorder"},
        {wrongArgument, "the method takes int"},
    };
    std::vector<UiBinding> bindings;
    for (const Bad& b : bad) bindings.push_back(b.binding);
    // A working binding comes last to show that the five failures before it do not block it: 1 of
    // 6 resolves.
    bindings.push_back(Bind(&receiver, "Recorder", "Ping"));

    LogCapture capture;
    Button& button = AuthoredButton(canvas, "Button", bindings);
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.fragment);
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, b.fragment));
    }
    EXPECT_EQ(button.OnClick().Authored().ResolvedCount(), 1);
    // Emptied so that the count below covers the click alone.
    capture.Clear();
    button.Click();
    EXPECT_EQ(Journal(), (Strings{"ping Receiver"}));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);  // reported once, at load
}

TEST_F(Bindings, CloningCopiesBindingsWithTargetsRemappedAndNoRuntimeListeners) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& outside = SceneObject::Create("Outside");
    outside.AddComponent<Recorder>();

    SceneObject& prefab = SceneObject::CreateTemplate("Item", &RectTransform::StaticTypeInfo());
    SceneObject& inner = SceneObject::CreateWithTransform<RectTransform>("Inner", &prefab);
    inner.AddComponent<Recorder>();
    Button& prefabButton = prefab.AddComponent<Button>();
    // One target lies inside the cloned hierarchy and one outside it: the first has to follow the
    // clone, the second must stay the same object.
    prefabButton.OnClick().Authored().SetBindings(
        {Bind(&inner, "Recorder", "Ping"), Bind(&outside, "Recorder", "Ping")});

    Button& first = CloneObject(prefabButton, &canvas);
    first.OnClick().AddListener([] { Recorder::Journal().push_back("runtime"); });
    // Cloned from the first copy and not from the template, so the source has targets that were
    // remapped once already and a runtime listener that could be carried along.
    Button& copy = CloneObject(first, &canvas);
    copy.Owner().SetName("Copy");

    copy.Click();
    // Inner is the copy's own child (remapped), Outside is shared; the first copy's listener did not come along.
    EXPECT_EQ(Journal(), (Strings{"ping Inner", "ping Outside"}));
    // Fatal on a wrong size, because the indexing below would run past the end.
    ASSERT_EQ(copy.OnClick().Authored().Bindings().size(), 2u);
    Transform* copyInner = copy.GetTransform().Find("Inner");
    ASSERT_NE(copyInner, nullptr);
    // The journal cannot tell the Inner objects apart, as they share a name, so the targets are
    // compared by address.
    EXPECT_EQ(copy.OnClick().Authored().Bindings()[0].Target.Get(), &copyInner->Owner());
    EXPECT_NE(copy.OnClick().Authored().Bindings()[0].Target.Get(), &inner);
    EXPECT_EQ(copy.OnClick().Authored().Bindings()[1].Target.Get(), &outside);
    EXPECT_EQ(copy.OnClick().ListenerCount(), 0);
}

TEST_F(Bindings, EventValueBindingsReceiveTheNewValue) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& receiver = SceneObject::Create("Receiver");
    receiver.AddComponent<Recorder>();
    SceneObject& prefab = SceneObject::CreateTemplate("Choice", &RectTransform::StaticTypeInfo());
    Dropdown& d = prefab.AddComponent<Dropdown>();
    d.AddOptions({"a", "b", "c"});
    // EventValue passes on the value the event itself carries, so the dropdown's 2 reaches TakeInt
    // without an IntArgument being set.
    d.OnValueChanged().Authored().SetBindings({Bind(&receiver, "Recorder", "TakeInt", UiBindingArgument::EventValue)});
    Dropdown& dropdown = CloneObject(d, &canvas);
    dropdown.SetValue(2);
    EXPECT_EQ(Journal(), (Strings{"int Receiver 2"}));
}

}  // namespace
}  // namespace tako::uitest
