// Geometry records of arbitrary bytes: the first byte picks the class
// (particle, plain or skinned geometry, 10, 1-3), the rest is its record in
// a level where a node holds it. A level that loads is traversed and the
// geometry's draw list, bounds and save exercised; a level that fails leaves
// nothing.
#include "KSceneFuzz.h"

#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > 8192)
        return 0;
    KSceneFuzzSetUp();
    const std::uint16_t uClass = std::uint16_t(1 + a_pData[0] % 3);
    const std::vector<std::uint8_t> vRecord(a_pData + 1, a_pData + a_uSize);
    oSLegacyLeafRecord oLeaf;
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
        1, 0,
        {{10, uClass, 1, 2, 0, {vRecord}},
         {11, 3, 1, 2, 0, {oLegacyNodeData(oLeaf, oLegacyNoRef, oLegacyRef(10, uClass), "N")}}});
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, vLevel))
        return 0;
    KSceneFrameCounter() = 9;
    if (auto* pNode = dynamic_cast<CNode*>(oLoader.ResolveObjectRef(oLegacyRef(11, 3))))
        pNode->Traverse(nullptr, nullptr);
    auto* pGeometry = dynamic_cast<CGeometry*>(oLoader.ResolveObjectRef(oLegacyRef(10, uClass)));
    if (!pGeometry)
        return 0;
    pGeometry->UpdateRenderList();
    if (pGeometry->GetAtomic())
        pGeometry->GetWorldBoundingSphere();
    KSceneFuzzFile oOut;
    pGeometry->Save(&oOut.m_oFile, 4);
    if (auto* pParticles = dynamic_cast<CParticleGeometry*>(pGeometry))
    {
        pParticles->RecomputeBoundsFromPositions();
        pParticles->RecomputeBoundsFromMatrices();
        pParticles->CommitParticles();
        // A block built from fields saves what it read: the saved fields read
        // back into a block of the same size.
        if (pGeometry->m_uFlags & CGeometry::FlagNoAtomic)
        {
            const std::vector<std::uint8_t> vSaved = oOut.Used();
            std::vector<std::uint8_t> vAgain;
            std::uint32_t uNext = oLegacyNoRef;
            vAgain.insert(vAgain.end(), reinterpret_cast<const std::uint8_t*>(&uNext),
                          reinterpret_cast<const std::uint8_t*>(&uNext) + 4);
            vAgain.insert(vAgain.end(), reinterpret_cast<const std::uint8_t*>(&pGeometry->m_uFlags),
                          reinterpret_cast<const std::uint8_t*>(&pGeometry->m_uFlags) + 4);
            const std::uint8_t aNames[10] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
            vAgain.insert(vAgain.end(), aNames, aNames + 8);
            vAgain.insert(vAgain.end(), vSaved.begin(), vSaved.end());
            CKLoadingManager oAgain;
            KSceneFuzzFile oAgainFile(oBuildLegacyLevelFile(1, 0, {{10, 1, 1, 2, 0, {vAgain}}}));
            if (oAgain.ImportLevelFile(&oAgainFile.m_oFile, 1) != 1)
                __builtin_trap();
        }
    }
    return 0;
}
