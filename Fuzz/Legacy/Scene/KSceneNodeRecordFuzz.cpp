// Scene records of arbitrary bytes: the input holds the records of a root
// (11, 1), two nodes (11, 3) and a sector root (11, 2), separated by
// 0xFEFEFEFE words, beside a geometry holding the sample atomic. A level that
// loads is traversed, its world matrices computed, its objects saved and
// released; a level that fails leaves nothing.
#include "KSceneFuzz.h"

#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp();
    std::vector<std::vector<std::uint8_t>> vRecords = KSceneFuzzSplit(a_pData, a_uSize, 4);
    vRecords.resize(4);
    static const std::vector<std::uint8_t> s_vGeometry = [] {
        oSLegacyGeometryRecord o;
        o.m_vAtomics = {oGfxSampleAtomic()};
        o.m_sName = "G";
        return oLegacyGeometryData(o);
    }();
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
        1, 0,
        {{10, 2, 1, 2, 0, {s_vGeometry}},
         {11, 1, 1, 1, 0, {vRecords[0]}},
         {11, 2, 1, 2, 0, {vRecords[3]}},
         {11, 3, 2, 2, 0, {vRecords[1], vRecords[2]}}});
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, vLevel))
        return 0;
    KSceneFrameCounter() = 7;
    if (auto* pRoot = dynamic_cast<CSGRootNode*>(oLoader.ResolveObjectRef(oLegacyRef(11, 1))))
        pRoot->Traverse(nullptr, nullptr);
    for (std::uint32_t uRef : {oLegacyRef(11, 1), oLegacyRef(11, 2), oLegacyRef(11, 3), oLegacyRef(11, 3, 1)})
        if (auto* pLeaf = dynamic_cast<CSGLeaf*>(oLoader.ResolveObjectRef(uRef)))
        {
            pLeaf->Traverse(nullptr, nullptr);
            SetNodeMatrixPosition(pLeaf, GfxVector3{1.0f, 2.0f, 3.0f});
            pLeaf->UpdateWorldMatrix();
            CSGLeaf* apMarked[2] = {};
            pLeaf->CollectMarkedChildren(apMarked, 2);
            KSceneFuzzFile oOut;
            pLeaf->Save(&oOut.m_oFile, 4);
        }
    return 0;
}
