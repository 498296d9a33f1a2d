// The effect service's records read from arbitrary bytes: the input holds
// the service's level record (1, 14) and two quad records (12, 94),
// separated by 0xFEFEFEFE words, in a level with a node that carries a
// one-particle geometry. A level that loads runs the service: prepare,
// acquisitions of quads and of a class without a pool, starts, frames,
// pause, resume and stop; every pool stays inside the instance array and
// every instance is an effect. A level that fails leaves nothing.
#include "../Scene/KSceneFuzz.h"
#include "KServiceFuzz.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
CKSrvFx* s_pFuzzFxService = nullptr;

std::vector<std::uint8_t> FxFuzzGeometry()
{
    const float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    oSLegacyGeometryRecord oGeometry;
    oGeometry.m_uFlags = 0x80;
    oGeometry.m_vBlock =
        oLegacyParticleBlock(GfxTankPosition | GfxTankSize | GfxTankRotation | GfxTankColour, 0, 1, afSphere, {});
    return oLegacyGeometryData(oGeometry);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    static bool s_bMade = false;
    if (!s_bMade)
    {
        s_bMade = true;
        oRestoreLegacyCore();
        int iWindow = 0;
        if (!GfxEngineInit(nullptr) || !GfxWorldLibraryAttach() || !GfxParticleTankAttach() || !GfxEngineOpen(&iWindow)
            || !GfxEngineStart())
            __builtin_trap();
        s_pFuzzFxService = dynamic_cast<CKSrvFx*>(oGetLegacyFactory()->Create(1, CKSrvFx::ClassId));
        s_pFuzzFxService->Init();
        oGetLegacyYellowPages()->SetServiceManager(s_pFuzzFxService);
        oGetLegacyYellowPages()->SetFindService([](IKBaseClass*, int a_iClassId) -> IKBaseClass* {
            return a_iClassId == CKSrvFx::ClassId ? s_pFuzzFxService : nullptr;
        });
    }
    std::vector<std::vector<std::uint8_t>> vRecords = KSceneFuzzSplit(a_pData, a_uSize, 3);
    vRecords.resize(3);
    oSLegacyLeafRecord oRoot, oNode;
    oNode.m_uParent = oLegacyRef(11, 1);
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
        1, 0,
        {{11, 1, 1, 1, 0, {oLegacyBranchData(oRoot, oLegacyRef(11, 3))}},
         {11, 3, 1, 2, 0, {oLegacyNodeData(oNode, oLegacyNoRef, oLegacyRef(10, 1), "Quad")}},
         {10, 1, 1, 2, 0, {FxFuzzGeometry()}},
         {1, 14, 0, 0, 0, {vRecords[0]}},
         {12, 94, 2, 1, 0, {vRecords[1], vRecords[2]}}});
    CKSrvFx* p = s_pFuzzFxService;
    {
        CKLoadingManager oLoader;
        CFileInMem oRecord;
        CKFileMem oFile;
        if (!KServiceFuzzOpen(oRecord, oFile, vLevel.data(), vLevel.size()))
            return 0;
        if (oLoader.ImportLevelFile(&oFile, 1) == 1)
        {
            int iCount = 0;
            IKFx* const* ppInstances = p->GetInstances(&iCount);
            for (int i = 0; i < iCount; ++i)
                if (ppInstances[i] && !ppInstances[i]->IsKindOf(IKFx::ClassWord))
                    __builtin_trap();
            p->Prepare(0);
            p->DeclareSave(0);
            float afPosition[3] = {1.0f, 2.0f, 3.0f};
            CSQuadFxParams oParams;
            oParams.m_pPosition = afPosition;
            oParams.m_uRandomSize = std::uint8_t(a_uSize & 1);
            oParams.m_fSizeJitter = 0.5f;
            oParams.m_iRotationDirection = 1;
            oParams.m_fRotationSpeed = 3.0f;
            CKTime oTime;
            oTime.Init(nullptr);
            for (int i = 0; i < 3; ++i)
                if (IKFx* pFx = p->AcquireFx(CKQuadNodeFx::ClassWord, &oParams))
                    pFx->Start();
            if (p->AcquireFx(KMakeClassWord(12, 105), &oParams))
                __builtin_trap();
            for (int i = 0; i < 3; ++i)
            {
                oTime.Update();
                p->Update(&oTime);
            }
            p->Pause();
            p->Resume();
            p->Update(&oTime);
            p->Stop();
            for (int i = 0; i < iCount; ++i)
                if (ppInstances[i] && ppInstances[i]->IsPlaying())
                    __builtin_trap();
            // The instances go with the level: the service forgets them first.
            p->Clear();
        }
        else if (oLoader.IsLevelLoaded())
            __builtin_trap();
        p->Clear();
    }
    return 0;
}
