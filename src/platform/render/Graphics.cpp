/*
 * Forwards blits to the RenderSystem singleton, wrapping render textures as PassImage first, so
 * both overloads end in the same kind of call.
 */
#include "platform/render/Graphics.h"

#include "platform/render/PassImage.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

namespace tako {

void Graphics::Blit(const PassImage& source, const PassImage& destination, const Material* material) {
    RenderSystem::Instance().Blit(source, destination, material);
}

void Graphics::Blit(RenderTexture& source, RenderTexture* destination, const Material* material) {
    // The screen size is read at each call, so no size is kept here between blits.
    const PassImage dst = destination != nullptr ? PassImage::ForTexture(*destination)
                                                 : PassImage::ForScreen(Screen::Width(), Screen::Height());
    RenderSystem::Instance().Blit(PassImage::ForTexture(source), dst, material);
}

}  // namespace tako
