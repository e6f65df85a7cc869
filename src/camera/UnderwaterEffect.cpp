/*
 * Blits the camera image through the assigned material, and issues no draw while none is set.
 */
#include "camera/UnderwaterEffect.h"

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"

namespace tako {

void UnderwaterEffect::RenderImage(PassImage& source, PassImage& destination) {
    if (_material != nullptr) Graphics::Blit(source, destination, _material.get());
}

}  // namespace tako
