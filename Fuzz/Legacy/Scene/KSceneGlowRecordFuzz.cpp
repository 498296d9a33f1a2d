// Glow records of arbitrary bytes: the input is the record of a glow node
// (11, 11) under the root, beside a particle geometry of two sprites. A
// level that loads is traversed for a few frames in each of the glow's
// modes, forced and not, moved, then released; a level that fails leaves
// nothing.
#include "KSceneFuzz.h"

#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/Effects/CGlowNodeFx.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp();
    static const std::vector<std::uint8_t> s_vGeometry = [] {
        const float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        oSLegacyGeometryRecord o;
        o.m_uFlags = 0x80;
        o.m_vBlock = oLegacyParticleBlock(GfxTankPosition | GfxTankSize | GfxTankRotation | GfxTankColour, 2, 2, afSphere,
                                          {});
        return oLegacyGeometryData(o);
    }();
    oSLegacyLeafRecord oRoot;
    const std::vector<std::uint8_t> vLevel =
        oBuildLegacyLevelFile(1, 0,
                              {{10, 1, 1, 2, 0, {s_vGeometry}},
                               {11, 1, 1, 1, 0, {oLegacyBranchData(oRoot, oLegacyRef(11, 11))}},
                               {11, 11, 1, 2, 0, {std::vector<std::uint8_t>(a_pData, a_pData + a_uSize)}}});
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, vLevel))
        return 0;
    auto* pGlow = dynamic_cast<CGlowNodeFx*>(oLoader.ResolveObjectRef(oLegacyRef(11, 11)));
    if (!pGlow)
        return 0;
    const std::uint16_t uFlags = pGlow->m_uFlags;
    for (int i = 0; i < 6; ++i)
    {
        KSceneFrameCounter() = std::uint16_t(10 + i);
        pGlow->m_bForced = (i & 1) != 0;
        pGlow->Traverse(nullptr, nullptr);
        // The modes that change no record layout.
        pGlow->m_uFlags = std::uint16_t(uFlags ^ (0x1340u & (0x40u << i)));
        SetNodeMatrixPosition(pGlow, GfxVector3{float(i) - 3.0f, 1.0f, 2.0f});
        pGlow->UpdateWorldMatrix();
        for (const KFxEntity* pEntity : pGlow->GetFxEntities())
            (void)pGlow->GetFxTransform(pEntity);
    }
    pGlow->m_uFlags = uFlags;
    return 0;
}
