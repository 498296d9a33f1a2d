// Kinematic-chain records of arbitrary bytes: the input holds an
// inverse-kinematics chain (13, 5) and a look-at chain (13, 6), separated by
// a 0xFEFEFEFE word, on an animated node of the three-bone skeleton whose
// chain list starts at the first. A level that loads is posed and every
// solver of both chains runs for a few frames; then the chains are saved.
#include "KSceneAnimatedFuzz.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Scene/Chains/CKAnimatedChain.h"
#include "Legacy/Scene/Chains/CKIKChain.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzStartAnimated();
    // Bone 1 turns 45 degrees about y over the second.
    static GfxAnimation* const s_pStill = KSceneFuzzReadAnimation(oGfxAnimationChunk(
        oGfxAnimKeyOrder({{{0.0f, {0, 0, 0, 1}, {0, 0, 0}}, {1.0f, {0, 0, 0, 1}, {0, 0, 0}}},
                          {{0.0f, {0, 0, 0, 1}, {0, 1, 0}}, {1.0f, {0, 0.3826834f, 0, 0.9238795f}, {0, 1, 0}}},
                          {{0.0f, {0, 0, 0, 1}, {0, 1, 0}}, {1.0f, {0, 0, 0, 1}, {0, 1, 0}}}}),
        1.0f));
    if (!s_pStill)
        __builtin_trap();
    static const std::vector<std::uint8_t> s_vNode = [] {
        oSLegacyAnimatedNodeRecord oNode;
        oNode.m_uFirstChain = oLegacyRef(13, 5);
        oNode.m_iSkeletonCount = 3;
        oNode.m_vFrameList = oLegacyThreeBoneSkeleton();
        return oLegacyAnimatedNodeData(oNode);
    }();
    std::vector<std::vector<std::uint8_t>> vRecords = KSceneFuzzSplit(a_pData, a_uSize, 2);
    vRecords.resize(2);
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
        1, 0, {{11, 21, 1, 2, 0, {s_vNode}}, {13, 5, 1, 1, 0, {vRecords[0]}}, {13, 6, 1, 1, 0, {vRecords[1]}}});
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, vLevel))
        return 0;
    auto* pNode = dynamic_cast<CAnimatedNode*>(oLoader.ResolveObjectRef(oLegacyRef(11, 21)));
    if (!pNode || !GfxAnimInterpolatorSetCurrentAnim(pNode->GetInterpolator(), s_pStill))
        __builtin_trap();
    GfxAnimInterpolatorAddTime(pNode->GetInterpolator(), 0.5f);
    GfxHierarchyUpdateMatrices(pNode->GetHierarchy());
    CKTime oTime;
    oTime.Init(nullptr);
    if (auto* pChain = dynamic_cast<CKIKChain*>(oLoader.ResolveObjectRef(oLegacyRef(13, 5))))
    {
        pChain->SetEnabled(1, 0);
        pChain->SetTarget(GfxVector3{1.0f, 2.0f, 0.5f});
        for (int iKind : {0, 2, 4})
            for (int iMode : {0, 1})
            {
                if (iKind == 0)
                    pChain->SetAim(0.01f, 2.0f, iMode);
                else if (iKind == 2)
                    pChain->SetReach(0.5f, 0.01f, iMode);
                else
                    pChain->SetLookAt(1.0f, iMode);
                pChain->Update(&oTime);
            }
        pChain->SetEnabledReset(1);
        pChain->DistanceToTarget();
        KSceneFuzzFile oOut;
        pChain->Save(&oOut.m_oFile, 0);
    }
    if (auto* pChain = dynamic_cast<CKAnimatedChain*>(oLoader.ResolveObjectRef(oLegacyRef(13, 6))))
    {
        // A grid as large as the chain needs: links x keys x keys turns.
        const std::size_t uCells = pChain->m_vBones.size() * pChain->m_vYawKeys.size() * pChain->m_vYawKeys.size();
        std::vector<GfxQuat> vGrid(uCells, GfxQuat{0.0f, 0.3826834f, 0.0f, 0.9238795f});
        pChain->SetKeyGrid(vGrid.data());
        pChain->SetSecondKeyGrid(vGrid.data());
        pChain->m_fSecondWeight = 0.5f;
        pChain->SetFlag(CKAnimatedChain::FlagSecondGrid, true);
        pChain->SetActive(true);
        pChain->SetTargetPosition(GfxVector3{1.0f, 3.0f, 2.0f}, true);
        for (int i = 0; i < 3; ++i)
            pChain->Update(&oTime);
        pChain->SetTargetAngles(30.0f, -10.0f);
        pChain->Update(&oTime);
        pChain->SetActive(false);
        pChain->Update(&oTime);
        pChain->SetKeyGrid(nullptr);
        pChain->SetSecondKeyGrid(nullptr);
        KSceneFuzzFile oOut;
        pChain->Save(&oOut.m_oFile, 0);
    }
    return 0;
}
