/*
 * Writes the chosen chapter and level from the saved progress onto a text, adding 1 to each stored
 * number.
 */
#include "menu/LevelName.h"

#include <string>

#include "platform/io/Log.h"
#include "platform/ui/Text.h"
#include "save/GameRecords.h"
#include "startup/LevelManager.h"

namespace tako {

void LevelName::Refresh() {
    Text* text = GetComponent<Text>();
    if (text == nullptr) return;
    const auto progress = GameRecords::PersistentGameData();
    // Both keys are tested before either is read; if one is absent, the text is cleared so no old
    // level stays visible.
    if (progress == nullptr || !progress->IntegerDictionary.ContainsKey("ChapterState") ||
        !progress->IntegerDictionary.ContainsKey("LevelState")) {
        Log::Warning(LevelManager::MissingPersistentGameDataWarning);
        text->SetText("");
        return;
    }
    text->SetText(std::to_string(progress->IntegerDictionary.Get("ChapterState") + 1) + "-" +
                  std::to_string(progress->IntegerDictionary.Get("LevelState") + 1));
}

}  // namespace tako
