#pragma once

namespace tako::Ostrel::SceneManagement {

class PersistentDataManager;

// Puts the records of a fresh game into the store, as the start scene leaves them: the progress record with every
// key at its creation value (level 1 reached, English, music and effects on) and an empty player record. Saving to
// the cloud is switched off.
void CreateFreshGameRecords(PersistentDataManager& store);

}  // namespace tako::Ostrel::SceneManagement
