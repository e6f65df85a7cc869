/*
 * Dresses the image on its own object for the chapter and level chosen in the menu. Created looks
 * up the menu data and the image; Start reads the choice once and applies it, so a later change of
 * choice is not picked up here.
 */
#include "camera/BackgroundUpdater.h"

#include <string>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/ui/Image.h"

namespace tako {

void BackgroundUpdater::Fields(FieldList<BackgroundUpdater>& f) {
    f.Add("_backgroundColour", &BackgroundUpdater::_backgroundColour);
}

void BackgroundUpdater::Created() {
    _menuData = FindFirstOfType<IMenuBackgroundSource>();
    _background = GetComponent<Image>();
}

void BackgroundUpdater::Start() {
    IMenuBackgroundSource* menu = _menuData.Get();
    Image* background = _background.Get();
    if (menu == nullptr || background == nullptr) {
        Log::Warning("BackgroundUpdater on \"" + Name() +
                     "\": " + (menu == nullptr ? "the scene has no menu data" : "no image on its object"));
        return;
    }
    const int chapter = menu->ChapterState();
    // Without an icon the image keeps its sprite, and the colour below is still applied.
    if (Sprite* icon = menu->GetLevelIconUnlocked(chapter, menu->LevelState())) {
        background->SetSprite(icon);
    }
    // Tested while still signed: cast to size_t, -1 would become a huge index.
    if (chapter < 0 || chapter >= static_cast<int>(_backgroundColour.size())) {
        Log::Warning("BackgroundUpdater on \"" + Name() + "\": no colour for chapter " + std::to_string(chapter));
        return;
    }
    background->SetColor(_backgroundColour[static_cast<std::size_t>(chapter)]);
}

}  // namespace tako
