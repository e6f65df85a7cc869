/*
 * Holds the data common to node effectors and gives the base answers: running does nothing, and
 * the exception test looks for the selected character's location in the stored list.
 */
#include "world/NodeEffectorSO.h"

#include <algorithm>

#include "player/MechanicManager.h"
#include "player/Tako.h"

namespace tako {

NodeEffectorSO::NodeEffectorSO(std::string name, int nodePriority, std::vector<PlayerSelection> playerException,
                               int ignoreExecutionOnSelectLayers, std::string path)
    : Asset(std::move(name), std::move(path)),
      _nodePriority(nodePriority),
      _playerException(std::move(playerException)),
      _ignoreExecutionOnSelectLayers(ignoreExecutionOnSelectLayers) {}

bool NodeEffectorSO::Execute(MechanicManager& entity) {
    (void)entity;
    return false;
}

bool NodeEffectorSO::IsException(MechanicManager& entity) const {
    // Without a selected character there is no location to compare, so the answer is false.
    const Tako* selected = entity.SelectedTako();
    return selected != nullptr &&
           std::find(_playerException.begin(), _playerException.end(), selected->Location()) != _playerException.end();
}

}  // namespace tako
