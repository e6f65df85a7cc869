#pragma once

namespace tako {

// What starting a level from the menu asks of the stamina rules. The stamina manager installs itself while it
// lives; with none installed every start is allowed and costs nothing.
class ILevelStartGate {
public:
    virtual ~ILevelStartGate() = default;
    // False: the player has no stamina to start a level; the play button shows its out-of-stamina panel.
    virtual bool CanStartLevel() = 0;
    // A level is being started: one point is spent.
    virtual void LevelStarted() = 0;
};

class LevelStartGate {
public:
    static ILevelStartGate* Installed() { return _gate; }
    static void Install(ILevelStartGate* gate) { _gate = gate; }
    // Only the installed gate uninstalls itself (a second copy that is destroyed leaves the first in place).
    static void Uninstall(ILevelStartGate* gate) {
        if (_gate == gate) _gate = nullptr;
    }

private:
    static inline ILevelStartGate* _gate = nullptr;
};

}  // namespace tako
