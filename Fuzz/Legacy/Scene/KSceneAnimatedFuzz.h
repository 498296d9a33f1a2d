#pragma once

// What the animated-node and chain fuzz targets share: the graphics library
// started with the skin, hierarchy and animation plugins beside the scene's,
// the core objects, and animations read from chunk bytes.
#include "KSceneFuzz.h"

#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"

// Starts everything once (a failed start is a finding).
inline void KSceneFuzzStartAnimated()
{
    static const bool s_bStarted = [] {
        static int s_iWindow = 0;
        const bool bStarted = GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxParticleTankAttach()
                              && GfxSkinAttach() && GfxHierarchyAttach() && GfxAnimModuleAttach()
                              && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
        KSceneFuzzSetUp(false);
        return bStarted;
    }();
    if (!s_bStarted)
        __builtin_trap();
}

// An animation from a whole animation chunk (null when it does not read).
inline GfxAnimation* KSceneFuzzReadAnimation(std::vector<std::uint8_t> a_vChunk)
{
    if (a_vChunk.size() < 12)
        return nullptr;
    GfxStreamMemory oMemory{a_vChunk.data() + 12, std::uint32_t(a_vChunk.size() - 12)};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
    GfxAnimation* pAnimation = pStream ? GfxAnimationStreamRead(pStream) : nullptr;
    if (pStream)
        GfxStreamClose(pStream, nullptr);
    return pAnimation;
}
