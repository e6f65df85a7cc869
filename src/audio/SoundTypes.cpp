#include "audio/SoundTypes.h"

#include "audio/AudioManager.h"
#include "audio/SoundEvent.h"
#include "audio/SoundEventDirect.h"
#include "audio/SoundEventTrigger.h"
#include "audio/SoundEvent_FadeBGM.h"
#include "audio/SoundEvent_PlaySliderBGM.h"
#include "audio/SoundEvent_PlaySound.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/TypeInfo.h"

namespace tako {

void RegisterSoundTypes() {
    TypeRegistry::Register<AudioManager>();
    TypeRegistry::Register<SoundEvent>();
    TypeRegistry::Register<SoundEvent_PlaySound>();
    TypeRegistry::Register<SoundEvent_PlaySliderBGM>();
    TypeRegistry::Register<SoundEvent_FadeBGM>();
    TypeRegistry::Register<SoundEventDirect>();
    TypeRegistry::Register<SoundEventTrigger>();
    // Sound events play while their scene is being created; the manager's sources must exist by then.
    ExecutionOrder::Set("AudioManager", -90);
    // Animation events name the kind: {"method": "PlaySound", "string": "Sound1"}.
    MethodRegistry::Register<SoundEventDirect>("PlaySound", &SoundEventDirect::PlaySoundNamed);
    REGISTER_METHOD(SoundEvent_PlaySound, Play);
    REGISTER_METHOD(SoundEvent_FadeBGM, FadeOutBGM);
    REGISTER_METHOD(SoundEvent_FadeBGM, TurnOnGM);
    REGISTER_METHOD(SoundEvent_FadeBGM, FadeInBGM);
}

}  // namespace tako
