// Graphics-module records of arbitrary bytes (the renderer's part) in a level
// with a scene root and a node holding the sample atomic: a started graphics
// module reads it, runs legacy frames and releases the level.
#include "KSceneFuzz.h"

#include "Legacy/Core/KStartParams.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/DODezedid.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp(false);
    static DODezedid* s_pModule = [] {
        static KStartParams s_oParams;
        KGetSceneGameLayer().m_pfnMainWindowSize = [](int* a_piWidth, int* a_piHeight) {
            *a_piWidth = 64;
            *a_piHeight = 48;
        };
        auto* pModule = dynamic_cast<DODezedid*>(oGetLegacyFactory()->Create(0, 2));
        if (!pModule || pModule->Init(&s_oParams) != 1 || !pModule->CreateRenderer(&s_oParams))
            __builtin_trap();
        oGetLegacyYellowPages()->SetGraphicsModule(pModule);
        return pModule;
    }();
    static const std::vector<std::uint8_t> s_vGeometry = [] {
        oSLegacyGeometryRecord o;
        o.m_vAtomics = {oGfxSampleAtomic()};
        o.m_sName = "G";
        return oLegacyGeometryData(o);
    }();
    oSLegacyLeafRecord oRoot, oNode;
    oNode.m_uParent = oLegacyRef(11, 1);
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
        1, 0,
        {{0, 2, 0, 0, 0, {std::vector<std::uint8_t>(a_pData, a_pData + a_uSize)}},
         {10, 2, 1, 2, 0, {s_vGeometry}},
         {11, 1, 1, 1, 0, {oLegacyBranchData(oRoot, oLegacyRef(11, 3))}},
         {11, 3, 1, 2, 0, {oLegacyNodeData(oNode, oLegacyNoRef, oLegacyRef(10, 2), "N")}}});
    {
        CKLoadingManager oLoader;
        KSceneFuzzLoad(oLoader, vLevel);
        for (int i = 0; i < 3; ++i)
            s_pModule->Update(nullptr);
        s_pModule->SyncSceneRoot();
    }
    // The level is gone: the renderer holds no scene root.
    s_pModule->Clear();
    if (oGetLegacyYellowPages()->GetSceneRoot() || s_pModule->GetRenderer()->GetSceneRoot())
        __builtin_trap();
    return 0;
}
