#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tako {

// When a step of a sequence runs: queued and followed at once by the next queued step, run at once while the
// sequence is being scheduled (before every queued step), or queued and followed by a wait.
enum class SequenceType { IMMEDIATELY = 0, WHENDONE = 1, AFTERDELAY = 2 };

inline std::vector<std::string> SequenceTypeNames() { return {"IMMEDIATELY", "WHENDONE", "AFTERDELAY"}; }

// How a step of a sequence is scheduled; on each step object beside its EventObject.
class EventObjectSequenceDetail : public Component {
    TAKO_COMPONENT(EventObjectSequenceDetail, Component)

public:
    SequenceType sequenceType = SequenceType::IMMEDIATELY;
    // Seconds the queue waits after an AFTERDELAY step.
    float delayTime = 0.0f;

    static void Fields(FieldList<EventObjectSequenceDetail>& f) {
        f.Enum("sequenceType", &EventObjectSequenceDetail::sequenceType, SequenceTypeNames())
            .Add("delayTime", &EventObjectSequenceDetail::delayTime);
    }
};

}  // namespace tako
