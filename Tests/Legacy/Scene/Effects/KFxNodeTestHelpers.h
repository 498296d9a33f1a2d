#pragma once

#include "../KAnimatedTestHelpers.h"
#include "KFxTestHelpers.h"

#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleEx.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"

// The scene test for node effects on skeletons and emitters: the skin,
// hierarchy, animation and particle plugins attached as well, a fake engine
// behind the effect call table, and a level of the root, an animated node
// of a_iBones bones in a chain under it and the effect under the animated
// node (or under the root).
class KFxNodeTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        m_bStarted = GfxEngineInit(nullptr) && SceneTestAttach() && GfxSkinAttach() && GfxHierarchyAttach()
                     && GfxAnimModuleAttach() && GfxParticlesAttach() && GfxParticleExAttach()
                     && GfxEngineOpen(&m_iWindow) && GfxEngineStart();
        ASSERT_TRUE(m_bStarted);
        KGetSceneGameLayer() = KSceneGameLayer{};
        KSceneFrameCounter() = 1;
        KSetCallRecording(true);
        KTakeRecordedCalls();
    }

    // The root (11, 1), with a_bUnderBones the animated node (11, 21) whose
    // skeleton has a_iBones bones, the effect record of (a_uCategory,
    // a_uClassId) and the further classes. The effect's leaf gets its parent
    // from here.
    int LoadEffect(std::uint32_t a_uClassId, const std::vector<std::uint8_t>& a_rEffect, bool a_bUnderBones,
                   std::vector<oSLegacyClassRecords> a_vMore = {})
    {
        const std::uint32_t uEffect = oLegacyRef(11, a_uClassId);
        std::vector<oSLegacyClassRecords> v;
        if (a_bUnderBones)
        {
            oSLegacyAnimatedNodeRecord oNode;
            oNode.m_oNode.m_oLeaf = KSceneLeaf(oLegacyRef(11, 1));
            oNode.m_oNode.m_oLeaf.m_uFlags = 0x18; // never culled
            oNode.m_oNode.m_uFirstChild = uEffect;
            oNode.m_oNode.m_sNodeName = "Bones";
            oNode.m_iSkeletonCount = m_iBones;
            oNode.m_vFrameList = oLegacyFxChainSkeleton(m_iBones);
            v.push_back({11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyRef(11, 21))}});
            v.push_back({11, 21, 1, 2, 0, {oLegacyAnimatedNodeData(oNode)}});
        }
        else
            v.push_back({11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), uEffect)}});
        v.push_back({11, std::uint16_t(a_uClassId), 1, 2, 0, {a_rEffect}});
        for (oSLegacyClassRecords& r : a_vMore)
            v.push_back(std::move(r));
        return LoadLevel(v);
    }
    std::uint32_t EffectParent(bool a_bUnderBones) const { return a_bUnderBones ? oLegacyRef(11, 21) : oLegacyRef(11, 1); }
    CAnimatedNode* Bones() const { return Object<CAnimatedNode>(11, 21); }
    // Bone i's translation (in the animated node's space).
    void SetBone(int a_iBone, const GfxVector3& a_rPosition) const { Bones()->GetBoneMatrix(a_iBone)->m_vPos = a_rPosition; }

    int m_iBones = 6;
    KFxFakeEngine m_oEngine;
};
