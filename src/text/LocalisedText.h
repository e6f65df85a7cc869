#pragma once

#include <string>

#include "platform/core/Component.h"

namespace tako {

class Text;

// Shows the text of `Key` in the current language, in that language's font, on the object's Text. It fetches
// the text when created (shown with ReplaceOnAwake) and again before its first frame (shown with
// ReplaceOnStart), and whenever the manager updates all texts. Without a manager the authored text stays.
class LocalisedText : public Component {
    TAKO_COMPONENT(LocalisedText, Component)

public:
    std::string Key;
    bool ReplaceOnAwake = true;
    bool ReplaceOnStart = false;

    // The text last fetched for Key.
    const std::string& Value() const { return _value; }

    void Created() override;
    void Start() override;

    // When Key is set: fetches its text, and shows it if ReplaceOnAwake.
    void UpdateTextOnAwake();
    // The same with ReplaceOnStart.
    void UpdateTextOnStart();
    // The Text is set in the current language's font.
    void UpdateFont();
    // After a language change: fetches the text and shows it when this text shows fetched texts (ReplaceOnAwake,
    // or ReplaceOnStart once started), and swaps the font.
    void Refresh();

    static void Fields(FieldList<LocalisedText>& f);

private:
    void Fetch(bool show);
    Text* Element();

    std::string _value;
    bool _reportedNoText = false;
};

}  // namespace tako
