// Effect-object records of arbitrary bytes: the first byte picks the class
// (low bits) and the owner's flags (high bits), the rest is the record of
// that effect object beside a level of the nodes it may name: the root, an
// animated node with a pre-lit geometry, an animation dictionary. A level
// that loads is prepared, started, updated for a few frames, paused,
// resumed and stopped; a level that fails leaves nothing.
#include "KSceneFuzz.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Scene/Effects/CKLightningObjectNodeFx.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

namespace
{
struct SFxObjectFuzzClass
{
    std::uint8_t m_uCategory;
    std::uint16_t m_uClassId;
};
constexpr SFxObjectFuzzClass s_aFxObjectFuzzClasses[] = {{12, 101}};

void FxObjectFuzzPlay(IKFx* a_pFx, std::uint8_t a_uFlags)
{
    CKTime oTime;
    oTime.Init(nullptr);
    CSLightningFxParams oLightning;
    oLightning.m_fDuration = 0.2f;
    oLightning.m_fLength = 5.0f;
    oLightning.m_fRandomRange = 3.0f;
    oLightning.m_afOffsetDirection[1] = 1.0f;
    oLightning.m_uFlags = a_uFlags;
    if (dynamic_cast<CKLightningObjectNodeFx*>(a_pFx))
        a_pFx->SetParams(&oLightning);
    a_pFx->Start();
    for (int i = 0; i < 4; ++i)
    {
        oTime.Update();
        a_pFx->Update(&oTime);
        if (i == 1)
        {
            a_pFx->Pause();
            a_pFx->Resume();
        }
    }
    a_pFx->Stop();
    a_pFx->SetParams(nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp();
    static const std::vector<std::vector<std::uint8_t>> s_vObjects = [] {
        oSLegacyAnimatedNodeRecord oNode;
        oNode.m_oNode.m_uFirstGeometry = oLegacyRef(10, 1);
        oNode.m_oNode.m_sNodeName = "Bolt";
        oNode.m_oNode.m_oLeaf.m_uParent = oLegacyRef(11, 1);
        oSLegacyGeometryRecord oGeometry;
        oGeometry.m_vAtomics = {oGfxSampleAtomic()};
        return std::vector<std::vector<std::uint8_t>>{oLegacyAnimationDictionaryData({{-1, -1}}),
                                                      oLegacyGeometryData(oGeometry),
                                                      oLegacyBranchData(oSLegacyLeafRecord{}, oLegacyRef(11, 21)),
                                                      oLegacyAnimatedNodeData(oNode)};
    }();
    const SFxObjectFuzzClass& rClass =
        s_aFxObjectFuzzClasses[a_pData[0] % (sizeof(s_aFxObjectFuzzClasses) / sizeof(s_aFxObjectFuzzClasses[0]))];
    const std::uint8_t uFlags = std::uint8_t(a_pData[0] >> 4);
    const std::vector<std::uint8_t> vLevel =
        oBuildLegacyLevelFile(1, 0,
                              {{9, 1, 1, 1, 0, {s_vObjects[0]}},
                               {10, 1, 1, 2, 0, {s_vObjects[1]}},
                               {11, 1, 1, 1, 0, {s_vObjects[2]}},
                               {11, 21, 1, 2, 0, {s_vObjects[3]}},
                               {rClass.m_uCategory, rClass.m_uClassId, 1, 1, 0,
                                {std::vector<std::uint8_t>(a_pData + 1, a_pData + a_uSize)}}});
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, vLevel))
        return 0;
    if (auto* pFx = dynamic_cast<IKFx*>(oLoader.ResolveObjectRef(oLegacyRef(rClass.m_uCategory, rClass.m_uClassId))))
        FxObjectFuzzPlay(pFx, uFlags);
    return 0;
}
