#pragma once

#include "KSceneTestHelpers.h"

#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"

// An animation of per-node keys (time, rotation, translation) over a
// duration, read through the library's reader; null when it does not read.
inline GfxAnimation* KSceneTestAnimation(const std::vector<std::vector<oSGfxNodeKey>>& a_vNodes, float a_fDuration)
{
    std::vector<std::uint8_t> vChunk = oGfxAnimationChunk(oGfxAnimKeyOrder(a_vNodes), a_fDuration);
    GfxStreamMemory oMemory{vChunk.data() + 12, std::uint32_t(vChunk.size() - 12)};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
    GfxAnimation* pAnimation = pStream ? GfxAnimationStreamRead(pStream) : nullptr;
    if (pStream)
        GfxStreamClose(pStream, nullptr);
    return pAnimation;
}

// The scene test with the skin, hierarchy and animation plugins attached
// as well, for skeletons.
class KAnimatedSceneTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        m_bStarted = GfxEngineInit(nullptr) && SceneTestAttach() && GfxSkinAttach() && GfxHierarchyAttach()
                     && GfxAnimModuleAttach() && GfxEngineOpen(&m_iWindow) && GfxEngineStart();
        ASSERT_TRUE(m_bStarted);
        KGetSceneGameLayer() = KSceneGameLayer{};
        KSceneFrameCounter() = 1;
        KSetCallRecording(true);
        KTakeRecordedCalls();
    }
};
