// Clone-manager, animation-manager and animation-dictionary records of
// arbitrary bytes, separated by 0xFEFEFEFE words, in a level with two clones
// and an animated clone: a started graphics module (whose renderer holds the
// clone manager and which holds the animation manager) reads them. A level
// that loads has its clones traversed, its members synchronised and
// prepared for drawing, the animated clone played with the dictionary's
// first pair, and is released; the managers must then hold nothing.
#include "KSceneFuzz.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Clones/CCloneManager.h"
#include "Legacy/Scene/DODezedid.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp(false);
    static DODezedid* s_pModule = [] {
        static KStartParams s_oParams;
        auto* pModule = dynamic_cast<DODezedid*>(oGetLegacyFactory()->Create(0, 2));
        if (!pModule || pModule->Init(&s_oParams) != 1 || !pModule->CreateRenderer(&s_oParams))
            __builtin_trap();
        oGetLegacyYellowPages()->SetGraphicsModule(pModule);
        return pModule;
    }();
    CCloneManager* pManager = s_pModule->GetRenderer()->GetCloneManager();
    CAnimationManager* pAnimations = s_pModule->GetAnimationManager();
    if (!pManager || !pAnimations)
        __builtin_trap();
    std::vector<std::vector<std::uint8_t>> vRecords = KSceneFuzzSplit(a_pData, a_uSize, 3);
    vRecords.resize(3);
    oSLegacyNodePart oNode;
    oNode.m_sNodeName = "C";
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
        1, 0,
        {{9, 1, 1, 1, 0, {vRecords[2]}},
         {11, 12, 2, 2, 0, {oLegacyCloneData(oNode, 0, {"A"}), oLegacyCloneData(oNode, 0, {"B"})}},
         {11, 22, 1, 2, 0, {oLegacyAnimatedCloneData(oNode, oLegacyNoRef, 0, {"S"}, {})}},
         {13, 3, 1, 0, 0, {vRecords[0]}},
         {13, 8, 1, 0, 0, {vRecords[1]}}});
    {
        CKLoadingManager oLoader;
        if (KSceneFuzzLoad(oLoader, vLevel))
        {
            CKTime oTime;
            oTime.Init(nullptr);
            KSceneFrameCounter() = 9;
            for (std::uint32_t uRef : {oLegacyRef(11, 12), oLegacyRef(11, 12, 1), oLegacyRef(11, 22)})
                if (auto* pLeaf = dynamic_cast<CSGLeaf*>(oLoader.ResolveObjectRef(uRef)))
                    pLeaf->Traverse(nullptr, &oTime);
            pManager->SyncInstances();
            pManager->PrepareInstancesForDrawing();
            auto* pDictionary = dynamic_cast<CAnimationDictionary*>(oLoader.ResolveObjectRef(oLegacyRef(9, 1)));
            auto* pAnimated = dynamic_cast<CAnimatedClone*>(oLoader.ResolveObjectRef(oLegacyRef(11, 22)));
            if (pDictionary && pAnimated && pDictionary->GetCount() > 0)
            {
                pAnimated->SetAnimationBlended(pDictionary->GetPair(0), 2, 0.5f, 0.1f);
                for (int i = 0; i < 2; ++i)
                    pAnimated->Traverse(nullptr, &oTime);
            }
            KSceneFrameCounter() = 10;
            pManager->SyncInstances();
        }
    }
    if (pManager->GetInstanceSet() || !pManager->GetClones().empty() || pAnimations->GetCount() != 0)
        __builtin_trap();
    return 0;
}
