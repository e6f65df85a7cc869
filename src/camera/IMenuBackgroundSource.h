#pragma once

namespace tako {

class Sprite;

// What the menu background asks of the main menu's data (MenuData): the chapter and level the menu shows and a
// level's unlocked icon.
class IMenuBackgroundSource {
public:
    virtual ~IMenuBackgroundSource() = default;

    // The chapter index shown (0-5) and the level index chosen in it (0-5).
    virtual int ChapterState() const = 0;
    virtual int LevelState() const = 0;
    // The unlocked icon of level `level` of chapter `chapter`; null when there is no such level or no icon.
    virtual Sprite* GetLevelIconUnlocked(int chapter, int level) const = 0;
};

}  // namespace tako
