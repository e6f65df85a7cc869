#include "player/PlayerTypes.h"

#include "platform/core/ExecutionOrder.h"
#include "platform/core/TypeInfo.h"
#include "player/KeyboardInput.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "player/SliderPlane.h"
#include "player/TouchInput.h"

namespace tako {

void RegisterPlayerTypes() {
    TypeRegistry::Register<PlayerInput>();
    TypeRegistry::Register<TouchInput>();
    TypeRegistry::Register<KeyboardInput>();
    TypeRegistry::Register<Slider>();
    TypeRegistry::Register<SliderPlane>();
    // The input starts first, so that the slider is the first swipe and tap observer and every other observer
    // reads the slider's state after it has reacted.
    ExecutionOrder::Set("PlayerInput", -60);
}

}  // namespace tako
