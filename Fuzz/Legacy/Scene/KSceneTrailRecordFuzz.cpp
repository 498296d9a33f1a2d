// Trail records of arbitrary bytes: the input is the level record of a
// ribbon trail (11, 27) under an animated node of six bones, beside a
// geometry of 16 pre-lit vertices. A level that loads has its strips
// switched on and off (at once or fading), moved by their bones and by the
// owner's points, traversed, its engine queries answered and saved, then
// released; a level that fails leaves nothing.
#include "KSceneFxNodeFuzz.h"

#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/CTrailNodeFx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzStartFxNodes();
    static const std::vector<std::uint8_t> s_vGeometry = [] {
        oSLegacyGeometryRecord o;
        o.m_vAtomics = {oLegacyFxVertexAtomic(16)};
        return oLegacyGeometryData(o);
    }();
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, KSceneFuzzFxNodeLevel(27, a_pData, a_uSize, 2, s_vGeometry)))
        return 0;
    auto* pTrail = dynamic_cast<CTrailNodeFx*>(oLoader.ResolveObjectRef(oLegacyRef(11, 27)));
    auto* pBones = dynamic_cast<CAnimatedNode*>(oLoader.ResolveObjectRef(oLegacyRef(11, 21)));
    if (!pTrail || !pBones)
        return 0;
    const std::uint16_t uFlags = pTrail->m_uFlags;
    for (int i = 0; i < 8; ++i)
    {
        const std::uint8_t uStrip = std::uint8_t(i % 3);
        pTrail->SetStripEmitting(uStrip, i < 5, i == 6);
        pTrail->SetStripPoints(uStrip, GfxVector3{float(i), 0.0f, 1.0f}, GfxVector3{0.0f, float(i), 2.0f});
        if (GfxMatrix* pBone = pBones->GetBoneMatrix(i % 6))
            pBone->m_vPos = GfxVector3{float(i), 1.0f, -1.0f};
        if (CTrailNodeFx::SStrip* pStrip = pTrail->GetStrip(uStrip); pStrip && i == 2)
            pStrip->m_uFlags |= CTrailNodeFx::StripColourChanged;
        pTrail->Traverse(nullptr, nullptr);
        for (const KFxEntity* pEntity : pTrail->GetFxEntities())
            (void)pTrail->GetStripPointA(pEntity), (void)pTrail->GetStripPointB(pEntity), (void)pTrail->GetStripColour(pEntity);
        if (i == 4)
            pTrail->m_uFlags = std::uint16_t(uFlags ^ CTrailNodeFx::FlagOwnerPoints);
    }
    pTrail->ResetAllStrips();
    pTrail->m_uFlags = uFlags;
    KSceneFuzzFile oOut;
    pTrail->Save(&oOut.m_oFile, 0);
    return 0;
}
