// Sky records of arbitrary bytes: the first byte gives the side of the grid
// geometry beside the sky (0-7 vertices), the rest is the record of a sky
// node (11, 25) under the root. A level that loads gives the sky's material
// its texture-transform effect, prepares it again and scrolls it from a
// few views (plain, turned, tilted, looking down and up, degenerate), with
// and without its flags, then releases it; a level that fails leaves
// nothing.
#include "KSceneFuzz.h"

#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/Effects/CSkyNodeFx.h"
#include "Tools/LegacyRecords/oLegacyFxObjectRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp(true, true);
    oSLegacyGeometryRecord oGeometry;
    oGeometry.m_vAtomics = {oGfxSkyGridAtomic(a_pData[0] & 7)};
    const std::vector<std::uint8_t> vLevel =
        oBuildLegacyLevelFile(1, 0,
                              {{10, 1, 1, 2, 0, {oLegacyGeometryData(oGeometry)}},
                               {11, 1, 1, 1, 0, {oLegacyBranchData(oSLegacyLeafRecord{}, oLegacyRef(11, 25))}},
                               {11, 25, 1, 2, 0, {std::vector<std::uint8_t>(a_pData + 1, a_pData + a_uSize)}}});
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, vLevel))
        return 0;
    auto* pSky = dynamic_cast<CSkyNodeFx*>(oLoader.ResolveObjectRef(oLegacyRef(11, 25)));
    if (!pSky)
        return 0;
    const CGeometry* pGeometry = pSky->m_pGeometries;
    VoRovorive* pShape = pGeometry && pGeometry->GetAtomic() ? pGeometry->GetAtomic()->m_pGeometry : nullptr;
    if (pShape && pShape->m_oMaterials.m_iCount > 0)
    {
        GfxMatFXMaterialSetEffects(pShape->m_oMaterials.m_ppMaterials[0], GfxMatFXUVTransform);
        pSky->Prepare(0);
    }
    CSSkyView aViews[6];
    aViews[0].m_fFar = 100.0f;
    aViews[1] = aViews[0];
    aViews[1].m_vAt = GfxVector3{0.6f, 0.0f, 0.8f};
    aViews[1].m_vRight = GfxVector3{0.8f, 0.0f, -0.6f};
    aViews[2] = aViews[0];
    aViews[2].m_vUp = GfxVector3{0.8f, 0.6f, 0.0f};
    aViews[2].m_vPosition = GfxVector3{3.0f, 40.0f, -2.0f};
    aViews[3] = aViews[0];
    aViews[3].m_vAt = GfxVector3{0.0f, -0.8f, 0.6f};
    aViews[3].m_vUp = GfxVector3{0.0f, 0.6f, 0.8f};
    aViews[4] = aViews[0];
    aViews[4].m_vAt = GfxVector3{0.0f, 0.8f, -0.6f};
    aViews[4].m_vUp = GfxVector3{0.0f, 0.6f, 0.8f};
    aViews[5].m_vAt = GfxVector3{0.0f, 0.0f, 0.0f};
    aViews[5].m_fFar = 0.0f;
    const std::uint16_t uFlags = pSky->m_uFlags;
    for (int i = 0; i < 12; ++i)
    {
        pSky->ScrollLayers(aViews[i % 6], 0.05f);
        if (i == 6)
            pSky->m_uFlags = std::uint16_t(uFlags ^ (CSkyNodeFx::FlagWholeView | CSkyNodeFx::FlagWriteColours));
    }
    pSky->m_uFlags = uFlags;
    pSky->Traverse(nullptr, nullptr);
    return 0;
}
