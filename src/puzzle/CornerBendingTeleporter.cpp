/*
 * Looks up the mesh by name, leaving the animator as the scene set it, and maps each signal to its
 * trigger name.
 */
#include "puzzle/CornerBendingTeleporter.h"

namespace tako {

void CornerBendingTeleporter::Created() { _mesh = GetTransform().Find("RootMesh"); }

std::string_view CornerBendingTeleporter::TriggerOf(Signal signal) const {
    switch (signal) {
        case Signal::BendIn: return "TeleporterBendIn";
        case Signal::BendOut: return "TeleporterBendOut";
        case Signal::Unbend: return "TeleporterUnbend";
    }
    return {};
}

}  // namespace tako
