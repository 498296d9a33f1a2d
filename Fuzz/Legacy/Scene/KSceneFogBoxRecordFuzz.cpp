// Fog box records of arbitrary bytes: the input is the level record of a
// fog box (11, 26) under an animated node, beside a particle geometry of
// eight sprites (positions and colours). A level that loads is traversed
// for a few frames of legacy time with its flags switched (node space,
// packing, texture frames), faded in and out, its boxes moved in and out of
// the view planes, its engine effects placed, saved, then released; a level
// that fails leaves nothing.
#include "KSceneFxNodeFuzz.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Scene/Effects/CFogBoxNodeFx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzStartFxNodes();
    static const std::vector<std::uint8_t> s_vGeometry = [] {
        const float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        oSLegacyGeometryRecord o;
        o.m_uFlags = 0x80;
        o.m_vBlock = oLegacyParticleBlock(GfxTankPosition | GfxTankColour, 8, 8, afSphere, {});
        return oLegacyGeometryData(o);
    }();
    KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.05f; };
    oSRand(std::uint32_t(a_uSize));
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, KSceneFuzzFxNodeLevel(26, a_pData, a_uSize, 1, s_vGeometry)))
        return 0;
    auto* pFog = dynamic_cast<CFogBoxNodeFx*>(oLoader.ResolveObjectRef(oLegacyRef(11, 26)));
    if (!pFog)
        return 0;
    CKTime oTime;
    oTime.Init(nullptr);
    const std::uint16_t uFlags = pFog->m_uFlags;
    for (int i = 0; i < 8; ++i)
    {
        KSceneFrameCounter() = std::uint16_t(10 + i);
        oTime.Update();
        pFog->OnMessage(0x1A00 | (i & 3), nullptr);
        SetNodeMatrixPosition(pFog, GfxVector3{float(i) * 4.0f - 12.0f, 0.0f, 0.0f});
        pFog->UpdateWorldMatrix();
        pFog->Traverse(nullptr, &oTime);
        pFog->m_uFlags = std::uint16_t(uFlags ^ (0x1C0u & (0x40u << (i % 3))));
        for (const KFxEntity* pEntity : pFog->GetFxEntities())
            (void)pFog->GetFxTransform(pEntity);
        if (i == 5)
            pFog->PlaceSprites();
    }
    pFog->m_uFlags = uFlags;
    KSceneFuzzFile oOut;
    pFog->Save(&oOut.m_oFile, 0);
    KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
    return 0;
}
