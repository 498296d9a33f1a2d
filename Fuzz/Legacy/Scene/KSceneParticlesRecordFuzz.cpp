// Particle node records of arbitrary bytes: the input is the record of a
// particle emitter node (11, 19) under an animated node of six bones, beside
// a geometry whose emitter has a point list with room for eight points and
// a tank. A level that loads is switched on and off, traversed for a few
// frames in each of the point modes, its engine effects placed and its
// blocks written, then released; a level that fails leaves nothing.
#include "KSceneFxNodeFuzz.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzStartFxNodes();
    static const std::vector<std::uint8_t> s_vGeometry = [] {
        oSLegacyGeometryRecord o;
        o.m_vAtomics = {oLegacyFxEmitterAtomic(8, {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}})};
        return oLegacyGeometryData(o);
    }();
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, KSceneFuzzFxNodeLevel(19, a_pData, a_uSize, 2, s_vGeometry)))
        return 0;
    auto* pNode = dynamic_cast<CParticlesNodeFx*>(oLoader.ResolveObjectRef(oLegacyRef(11, 19)));
    if (!pNode)
        return 0;
    oSRand(a_uSize);
    const std::uint16_t uFlags = pNode->m_uFlags;
    for (int i = 0; i < 6; ++i)
    {
        KSceneFrameCounter() = std::uint16_t(10 + i);
        pNode->SetActive((i & 1) == 0);
        pNode->Traverse(nullptr, nullptr);
        // The point and start modes.
        pNode->m_uFlags = std::uint16_t(uFlags ^ (0x7241u & (0x41u << i)));
        for (const KFxEntity* pEntity : pNode->GetFxEntities())
            (void)pNode->GetFxTransform(pEntity);
        pNode->SetParticleColour(GfxRGBA{std::uint8_t(i), 2, 3, 4});
        pNode->SetEmitterSize(GfxVector3{float(i), 1.0f, 2.0f});
        if (i == 3)
            pNode->ClearPoints();
    }
    pNode->m_uFlags = uFlags;
    return 0;
}
