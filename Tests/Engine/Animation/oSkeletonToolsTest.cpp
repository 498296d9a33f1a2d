#include "Engine/Animation/oBoneControllers.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Animation/oSkeletonClipTools.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace SkeletonToolsTest
{
// "root" at the origin and "tip" one metre along x under it, bind matrices
// computed; skin-binding names as the names.
struct oSArm
{
    oCSkeleton m_oSkeleton;
    oSArm()
    {
        m_oSkeleton.AddBone(oCString("root")).m_sSkinBindingName = oCString("root");
        oCBone& rTip = m_oSkeleton.AddBone(oCString("tip"));
        rTip.m_sSkinBindingName = oCString("tip");
        rTip.m_iParentIndex = 0;
        oCMatrix4 m4;
        m4.SetTranslation(oCVec3(1.0f, 0.0f, 0.0f));
        rTip.SetLocalMatrix(m4);
        m_oSkeleton.Rebuild();
        for (uint32_t i = 0; i < 2; ++i)
        {
            m_oSkeleton.GetBone(i).ComputeModelFromLocal();
            m_oSkeleton.GetBone(i).ComputeInverseBind();
        }
    }
};

// A clip whose root slides from x = 0 at time 0 to x = 1 at time 1.
void BuildSlide(oCAnimation& a_rClip, float a_fDuration)
{
    a_rClip.m_fDuration = a_fDuration;
    oCAnimationTrack& rTrack = a_rClip.AddTrack(oCString("root"));
    oSBoneTransform oKey;
    rTrack.AddKey(0.0f, oKey);
    oKey.m_v3Translation = oCVec3(1.0f, 0.0f, 0.0f);
    rTrack.AddKey(1.0f, oKey);
}

// Records the line strips and lines it is given.
class oCRecordingDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float a_fWidth) override
    {
        m_vLines.push_back({a_v3From, a_v3To, a_cColor, a_fWidth});
    }
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float) override
    {
        m_vStrips.emplace_back(a_pv3Points, a_pv3Points + a_uCount);
        m_vStripColors.push_back(a_cColor);
    }
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawLabel(const char* a_szText, const oCVec3& a_v3Position, float, const oCColor&) override
    {
        m_vLabels.emplace_back(a_szText);
        m_vLabelPositions.push_back(a_v3Position);
    }
    struct oSLine
    {
        oCVec3 m_v3From, m_v3To;
        oCColor m_cColor;
        float m_fWidth;
    };
    std::vector<oSLine> m_vLines;
    std::vector<std::vector<oCVec3>> m_vStrips;
    std::vector<oCColor> m_vStripColors;
    std::vector<std::string> m_vLabels;
    std::vector<oCVec3> m_vLabelPositions;
};

bool Near(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fTolerance = 1e-5f)
{
    return (a_v3A - a_v3B).Length() <= a_fTolerance;
}
} // namespace SkeletonToolsTest
using SkeletonToolsTest::Near;
using SkeletonToolsTest::oCRecordingDrawer;
using SkeletonToolsTest::oSArm;

TEST(oSkeletonTools, DrawsBindPosesAndPosesBoneByBone)
{
    oSArm o;
    oCRecordingDrawer oDrawer;
    oCMatrix4 m4World;
    m4World.SetTranslation(oCVec3(0.0f, 0.0f, 5.0f));
    o.m_oSkeleton.DrawBindPoseAt(oDrawer, m4World, oCColor(0.0f, 1.0f, 0.0f, 1.0f));
    // Per bone: its line, then three axis lines; the name at the middle.
    ASSERT_EQ(oDrawer.m_vLines.size(), 8u);
    EXPECT_TRUE(Near(oDrawer.m_vLines[4].m_v3From, oCVec3(0.0f, 0.0f, 5.0f)));
    EXPECT_TRUE(Near(oDrawer.m_vLines[4].m_v3To, oCVec3(1.0f, 0.0f, 5.0f)));
    EXPECT_EQ(oDrawer.m_vLines[4].m_fWidth, 1.0f);
    EXPECT_EQ(oDrawer.m_vLines[4].m_cColor.m_fG, 1.0f);
    EXPECT_TRUE(Near(oDrawer.m_vLines[5].m_v3To, oCVec3(1.1f, 0.0f, 5.0f))) << "the x axis, 0.1 long";
    EXPECT_EQ(oDrawer.m_vLabels, (std::vector<std::string>{"root", "tip"}));
    EXPECT_TRUE(Near(oDrawer.m_vLabelPositions[1], oCVec3(0.5f, 0.0f, 5.0f)));

    // A pose of one matrix draws one bone; a bone whose parent has no
    // matrix stops the drawing.
    oSAnimModelPose oPose;
    oPose.m_vBoneMatrices.Resize(1);
    oPose.m_vBoneMatrices[0].SetTranslation(oCVec3(0.0f, 2.0f, 0.0f));
    oCRecordingDrawer oPoseDrawer;
    o.m_oSkeleton.DrawPose(oPoseDrawer, oPose, oCMatrix4(), oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_EQ(oPoseDrawer.m_vLines.size(), 4u);
    EXPECT_TRUE(Near(oPoseDrawer.m_vLines[0].m_v3To, oCVec3(0.0f, 2.0f, 0.0f)));
    EXPECT_EQ(oPoseDrawer.m_vLines[0].m_fWidth, 0.01f);
    o.m_oSkeleton.GetBone(0).m_iParentIndex = 1; // a parent past the pose's matrices
    oCRecordingDrawer oStopped;
    o.m_oSkeleton.DrawPose(oStopped, oPose, oCMatrix4(), oCColor());
    EXPECT_TRUE(oStopped.m_vLines.empty());
}

TEST(oSkeletonTools, TrajectoriesSampleEveryTenthOfASecondAndEndOnTheLastTime)
{
    oSArm o;
    oCAnimation oClip;
    SkeletonToolsTest::BuildSlide(oClip, 1.0f);
    oCMatrix4 m4World;
    m4World.SetTranslation(oCVec3(0.0f, 3.0f, 0.0f));
    oCRecordingDrawer oDrawer;
    oSkeletonDrawClipTrajectories(o.m_oSkeleton, oDrawer, m4World, oClip, 0.0f, 0.25f);
    ASSERT_EQ(oDrawer.m_vStrips.size(), 2u) << "one strip per bone";
    const float afRootX[] = {0.0f, 0.1f, 0.2f, 0.25f};
    ASSERT_EQ(oDrawer.m_vStrips[0].size(), 4u);
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(Near(oDrawer.m_vStrips[0][i], oCVec3(afRootX[i], 3.0f, 0.0f))) << i;
        EXPECT_TRUE(Near(oDrawer.m_vStrips[1][i], oCVec3(afRootX[i] + 1.0f, 3.0f, 0.0f))) << i;
    }
    EXPECT_EQ(oDrawer.m_vStripColors[0].m_fG, 0.0f) << "magenta";

    struct oSCase
    {
        float m_fStart, m_fEnd;
        bool m_bDraws;
    };
    // Empty or reversed ranges draw nothing; a range of absurd length ends
    // after a bounded number of samples.
    const oSCase aCases[] = {{0.5f, 0.5f, false}, {1.0f, 0.0f, false}, {0.0f, NAN, false}, {0.0f, 1e30f, true}};
    for (const oSCase& rCase : aCases)
    {
        oCRecordingDrawer oRange;
        oSkeletonDrawClipTrajectories(o.m_oSkeleton, oRange, oCMatrix4(), oClip, rCase.m_fStart, rCase.m_fEnd);
        EXPECT_EQ(!oRange.m_vStrips.empty(), rCase.m_bDraws) << rCase.m_fEnd;
        if (rCase.m_bDraws)
            EXPECT_EQ(oRange.m_vStrips[0].size(), size_t(oSkeletonClipToolsMaxSamples));
    }
}

TEST(oSkeletonTools, ClipBoundsSpanTheBonesOverTheClip)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fDuration;
        float m_fMaxX;
    };
    // The tip sits one metre past the root, which slides to x = 1 at 1 s.
    const oSCase aCases[] = {
        {"whole clip", 1.0f, 2.0f},
        {"duration 0: time 0 alone", 0.0f, 1.0f},
        {"half the slide", 0.5f, 1.5f},
        {"a duration that never ended", 1e30f, 2.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        oSArm o;
        oCAnimation oClip;
        SkeletonToolsTest::BuildSlide(oClip, rCase.m_fDuration);
        oCBox3 oBox(oCVec3(9.0f, 9.0f, 9.0f), oCVec3(9.0f, 9.0f, 9.0f));
        oSkeletonMeasureClipBounds(o.m_oSkeleton, oClip, oBox);
        EXPECT_TRUE(Near(oBox.m_v3Min, oCVec3(0.0f, 0.0f, 0.0f))) << rCase.m_pName;
        EXPECT_TRUE(Near(oBox.m_v3Max, oCVec3(rCase.m_fMaxX, 0.0f, 0.0f))) << rCase.m_pName;
    }
    // No bones: the box stays as it was.
    oCSkeleton oEmpty;
    oCAnimation oClip;
    SkeletonToolsTest::BuildSlide(oClip, 1.0f);
    oCBox3 oBox(oCVec3(9.0f, 9.0f, 9.0f), oCVec3(9.0f, 9.0f, 9.0f));
    oSkeletonMeasureClipBounds(oEmpty, oClip, oBox);
    EXPECT_EQ(oBox.m_v3Min, oCVec3(9.0f, 9.0f, 9.0f));
}

namespace SkeletonToolsTest
{
// Five vertices on the x axis (normal +x) skinned to mesh bones "root",
// "tip" and "none" (no skeleton bone): v0 root alone, v1 tip alone, v2 half
// each, v3 half root and half "none", v4 half root and half bone 9 (past
// the map).
void BuildSkinnedMesh(oSTriangleMesh& a_rMesh)
{
    const float afX[] = {0.5f, 2.0f, 2.0f, 0.5f, 0.5f};
    oSVertex* pVertices = a_rMesh.SetNbVertices(5);
    for (uint32_t i = 0; i < 5; ++i)
    {
        pVertices[i].m_v3Position = oCVec3(afX[i], 0.0f, 0.0f);
        pVertices[i].m_v3Normal = oCVec3(1.0f, 0.0f, 0.0f);
    }
    for (const char* pName : {"root", "tip", "none"})
        a_rMesh.m_vsBoneNames.Add(oCString(pName));
    oCSkinningVertexLayer* pLayer = a_rMesh.AddSkinningLayer();
    pLayer->m_vElements.Resize(5);
    const uint8_t au8Second[] = {0, 1, 1, 2, 9};
    const float afFirst[] = {1.0f, 0.0f, 0.5f, 0.5f, 0.5f};
    for (uint32_t i = 0; i < 5; ++i)
    {
        oSSkinningWeights& rW = pLayer->m_vElements[i];
        rW.m_au8Bones[0] = 0;
        rW.m_au8Bones[1] = au8Second[i];
        rW.m_au8Bones[2] = 0;
        rW.m_au8Bones[3] = 0;
        rW.m_afWeights[0] = afFirst[i];
        rW.m_afWeights[1] = 1.0f - afFirst[i];
        rW.m_afWeights[2] = 0.0f;
        rW.m_afWeights[3] = 0.0f;
    }
}
} // namespace SkeletonToolsTest

TEST(oSkeletonTools, SkinVerticesBlendsFourInfluencesAndSkipsUnboundOnes)
{
    oSArm o;
    oSTriangleMesh oSource;
    SkeletonToolsTest::BuildSkinnedMesh(oSource);
    oSMeshBoneMap oMap;
    EXPECT_FALSE(oMap.Build(oSource, o.m_oSkeleton)) << "\"none\" has no bone";
    // The root stays; the tip turns a quarter about z where it is bound.
    oSAnimModelPose oPose;
    oPose.m_vBoneMatrices.Resize(2);
    oPose.m_vBoneMatrices[0].SetIdentity();
    oCQuaternion qQuarter;
    qQuarter.SetFromAngleAxis(1.5707964f, oCVec3(0.0f, 0.0f, 1.0f));
    oPose.m_vBoneMatrices[1].SetRotationTranslation(oCVec3(1.0f, 0.0f, 0.0f), qQuarter);
    oSTriangleMesh oTarget;
    oSVertex* pOut = oTarget.SetNbVertices(5);
    for (uint32_t i = 0; i < 5; ++i)
        pOut[i].m_v2TexCoord = oCVec2(7.0f, 7.0f);
    o.m_oSkeleton.SkinVertices(oSource, oTarget, oPose, oMap);
    const oCVec3 v3TipP = oPose.m_vBoneMatrices[1].RotateVector(oCVec3(1.0f, 0.0f, 0.0f)) + oCVec3(1.0f, 0.0f, 0.0f);
    const oCVec3 v3TipN = oPose.m_vBoneMatrices[1].RotateVector(oCVec3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Near(v3TipN, oCVec3(0.0f, 1.0f, 0.0f)) || Near(v3TipN, oCVec3(0.0f, -1.0f, 0.0f)));
    const oCVec3 av3P[] = {{0.5f, 0.0f, 0.0f}, v3TipP, (oCVec3(2.0f, 0.0f, 0.0f) + v3TipP) * 0.5f,
                           {0.25f, 0.0f, 0.0f}, {0.25f, 0.0f, 0.0f}};
    const oCVec3 av3N[] = {{1.0f, 0.0f, 0.0f}, v3TipN, (oCVec3(1.0f, 0.0f, 0.0f) + v3TipN) * 0.5f,
                           {0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}};
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(Near(oTarget.m_vVertices[i].m_v3Position, av3P[i])) << i;
        EXPECT_TRUE(Near(oTarget.m_vVertices[i].m_v3Normal, av3N[i])) << i << " (not renormalised)";
        EXPECT_EQ(oTarget.m_vVertices[i].m_v2TexCoord.m_fX, 7.0f) << "other bytes stay";
    }

    // Too short a pose, target or layer, or no layer: the target is untouched.
    struct oSCase
    {
        const char* m_pName;
        uint32_t m_uPose, m_uTarget, m_uLayer;
        bool m_bLayer;
    };
    const oSCase aCases[] = {
        {"pose of one matrix", 1, 5, 5, true},
        {"target of four vertices", 2, 4, 5, true},
        {"layer of four elements", 2, 5, 4, true},
        {"no skinning layer", 2, 5, 5, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oSTriangleMesh oShort;
        SkeletonToolsTest::BuildSkinnedMesh(oShort);
        static_cast<oCSkinningVertexLayer*>(oShort.FindSkinningLayer())->m_vElements.Resize(rCase.m_uLayer);
        if (!rCase.m_bLayer)
            oShort.RemoveLayer("skinning");
        oSAnimModelPose oShortPose;
        oShortPose.m_vBoneMatrices.Resize(rCase.m_uPose);
        oSTriangleMesh oUntouched;
        oSVertex* pUntouched = oUntouched.SetNbVertices(rCase.m_uTarget);
        for (uint32_t i = 0; i < rCase.m_uTarget; ++i)
            pUntouched[i].m_v3Position = oCVec3(9.0f, 9.0f, 9.0f);
        o.m_oSkeleton.SkinVertices(oShort, oUntouched, oShortPose, oMap);
        for (uint32_t i = 0; i < rCase.m_uTarget; ++i)
            EXPECT_EQ(oUntouched.m_vVertices[i].m_v3Position, oCVec3(9.0f, 9.0f, 9.0f)) << rCase.m_pName;
    }
}

TEST(oSkeletonTools, SkinMeshAtTimeSkinsByTheClipsPose)
{
    oSArm o;
    oCAnimation oClip;
    SkeletonToolsTest::BuildSlide(oClip, 1.0f);
    oSTriangleMesh oSource;
    SkeletonToolsTest::BuildSkinnedMesh(oSource);
    oSTriangleMesh oTarget;
    oTarget.SetNbVertices(5);
    oSkeletonSkinMeshAtTime(o.m_oSkeleton, oSource, oTarget, oClip, 0.5f);
    // The whole arm slid half a metre: v0 (root) and v1 (tip) alike.
    EXPECT_TRUE(Near(oTarget.m_vVertices[0].m_v3Position, oCVec3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(oTarget.m_vVertices[1].m_v3Position, oCVec3(2.5f, 0.0f, 0.0f)));
}

TEST(oSkeletonTools, TwoBoneReachKeepsBothLengthsOrAnswersFalse)
{
    // C stays at the origin, B one metre along x, A one metre above B.
    const oCVec3 v3A(1.0f, 1.0f, 0.0f), v3B(1.0f, 0.0f, 0.0f), v3C(0.0f, 0.0f, 0.0f);
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3A, m_v3B, m_v3Goal;
        bool m_bSolved;
    };
    const oSCase aCases[] = {
        {"within reach", v3A, v3B, {0.0f, 1.5f, 0.0f}, true},
        {"at full stretch", v3A, v3B, {0.0f, 2.0f, 0.0f}, true},
        {"beyond reach", v3A, v3B, {0.0f, 2.5f, 0.0f}, false},
        {"straight chain", {2.0f, 0.0f, 0.0f}, v3B, {0.0f, 1.5f, 0.0f}, false},
        {"a bone of zero length", v3B, v3B, {0.0f, 1.5f, 0.0f}, false},
        {"goal at C", v3A, v3B, {0.0f, 0.0f, 0.0f}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oSTwoBoneReach oChain{rCase.m_v3A, rCase.m_v3B, v3C, rCase.m_v3Goal, oCVec3(7.0f, 7.0f, 7.0f)};
        EXPECT_EQ(oSolveTwoBoneReach(oChain), rCase.m_bSolved) << rCase.m_pName;
        if (!rCase.m_bSolved)
        {
            EXPECT_EQ(oChain.m_v3Middle, oCVec3(7.0f, 7.0f, 7.0f)) << rCase.m_pName;
            continue;
        }
        const oCVec3& M = oChain.m_v3Middle;
        const float fLenA = (rCase.m_v3A - rCase.m_v3B).Length();
        const float fLenC = (v3C - rCase.m_v3B).Length();
        EXPECT_NEAR((M - rCase.m_v3Goal).Length(), fLenA, 1e-4f) << rCase.m_pName;
        EXPECT_NEAR((M - v3C).Length(), fLenC, 1e-4f) << rCase.m_pName;
        EXPECT_NEAR(M.m_fZ, 0.0f, 1e-5f) << "on the chain's plane";
    }
    // Of the two joints, the one nearer the old middle: (1, 0.75, ...) lies
    // on the B side (x > 0), its mirror on the other.
    oSTwoBoneReach oChain{v3A, v3B, v3C, {0.0f, 1.5f, 0.0f}, {}};
    ASSERT_TRUE(oSolveTwoBoneReach(oChain));
    EXPECT_GT(oChain.m_v3Middle.m_fX, 0.0f);
}

namespace SkeletonToolsTest
{
// Controllers hold their skeleton as a resource.
class oBoneControllers : public ::testing::Test
{
protected:
    void SetUp() override { oSResourceManager::Get().Start(); }
    void TearDown() override { oReleaseMeshResourceLibraries(); }
};
} // namespace SkeletonToolsTest
using SkeletonToolsTest::oBoneControllers;

TEST_F(oBoneControllers, FixedRotateAndLookAtMatrices)
{
    oSArm o;
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    ASSERT_TRUE(pSkeleton);
    for (uint32_t i = 0; i < 2; ++i)
    {
        oCBone& rBone = pSkeleton->AddBone(o.m_oSkeleton.GetBone(i).m_sName);
        rBone.m_iParentIndex = o.m_oSkeleton.GetBone(i).m_iParentIndex;
        rBone.SetLocalMatrix(o.m_oSkeleton.GetBone(i).m_m4LocalBind);
    }
    pSkeleton->Rebuild();
    oSAnimModelPose oPose;
    oPose.m_vBoneMatrices.Resize(2);
    oPose.m_vBoneMatrices[0].SetTranslation(oCVec3(0.0f, 2.0f, 0.0f));
    oPose.m_vBoneMatrices[1].SetTranslation(oCVec3(1.0f, 0.0f, 0.0f));
    oCBasic3dGraphNode oNode;

    // Fixed: a root bone returns the matrix as set; a child sits at its
    // parent plus the node's third row.
    oCFixedBoneCtrl oFixed;
    oFixed.SetSkeleton(pSkeleton.Get());
    oFixed.m_oReferenceNode.Set(&oNode);
    oFixed.m_m4Matrix.m_afValues[0] = 3.0f;
    oFixed.m_m4Matrix.SetTranslationPart(oCVec3(5.0f, 5.0f, 5.0f));
    const oCMatrix4 m4Set = oFixed.m_m4Matrix;
    EXPECT_EQ(*oFixed.ComputeMatrix(oPose), m4Set);
    oFixed.m_iBone = 1;
    const oCMatrix4* pm4 = oFixed.ComputeMatrix(oPose);
    EXPECT_EQ(pm4->GetTranslation(), oCVec3(0.0f, 2.0f, 1.0f)) << "parent (0, 2, 0) + node row 2 (0, 0, 1)";
    EXPECT_EQ(pm4->m_afValues[0], 3.0f);

    // Rotate: 0.3 rad at time 0, -0.3 rad at pi/15 s, before the local bind.
    oCRotateBoneCtrl oRotate;
    oRotate.SetSkeleton(pSkeleton.Get());
    oRotate.m_iBone = 1;
    for (float fTime : {0.0f, 3.14159265f / 15.0f})
    {
        oRotate.SetTime(oSTime{0.016f, fTime});
        const float fAngle = fTime == 0.0f ? 0.3f : -0.3f;
        const oCMatrix4& rm4 = *oRotate.ComputeMatrix(oPose);
        EXPECT_NEAR(rm4.m_afValues[0], std::cos(fAngle), 1e-5f) << fTime;
        EXPECT_NEAR(std::fabs(rm4.m_afValues[1]), std::sin(0.3f), 1e-5f) << fTime;
        EXPECT_EQ(rm4.m_afValues[1] > 0.0f, fAngle > 0.0f) << "the turn changes side";
        EXPECT_TRUE(Near(rm4.GetRow(2), oCVec3(0.0f, 0.0f, 1.0f))) << "about its own z axis";
        EXPECT_TRUE(Near(rm4.GetTranslation(), oCVec3(1.0f, 0.0f, 0.0f))) << "the bind offset stays";
    }

    // Look-at: the target straight above the bone turns its z axis up; one
    // level in front keeps its x axis horizontal.
    oCBoneCtrlLookAt oLook;
    oLook.SetSkeleton(pSkeleton.Get());
    oLook.m_iBone = 1;
    oLook.m_oReferenceNode.Set(&oNode);
    oLook.m_v3Target = oCVec3(1.0f, 1.0f, 0.0f);
    const oCMatrix4* pm4Look = oLook.ComputeMatrix(oPose);
    EXPECT_TRUE(Near(pm4Look->GetRow(2), oCVec3(0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(Near(pm4Look->GetTranslation(), oCVec3(1.0f, 0.0f, 0.0f)));
    oLook.m_v3Target = oCVec3(4.0f, 0.0f, 3.0f);
    pm4Look = oLook.ComputeMatrix(oPose);
    EXPECT_TRUE(Near(pm4Look->GetRow(2), oCVec3(0.6f, 0.0f, 0.6f) * (1.0f / 0.6f / std::sqrt(2.0f))));
    EXPECT_NEAR(pm4Look->GetRow(0).m_fY, 0.0f, 1e-5f);

    struct oSFlags
    {
        oIBoneCtrl* m_pCtrl;
        uint32_t m_uId;
        bool m_bLocal, m_bOwn;
    };
    for (const oSFlags& r : {oSFlags{&oFixed, 0x160A, false, false}, oSFlags{&oRotate, 0x160E, true, false},
                             oSFlags{&oLook, 0x1611, false, true}})
    {
        EXPECT_EQ(r.m_pCtrl->GetClassId(), r.m_uId);
        EXPECT_EQ(r.m_pCtrl->IsLocalSpace(), r.m_bLocal) << r.m_uId;
        EXPECT_EQ(r.m_pCtrl->ReadsOwnBoneMatrix(), r.m_bOwn) << r.m_uId;
    }
}

TEST_F(oBoneControllers, ABoneOutsideTheSkeletonOrAMissingNodeGivesTheIdentity)
{
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    pSkeleton->AddBone(oCString("root"));
    pSkeleton->AddBone(oCString("tip")).m_iParentIndex = 0;
    pSkeleton->Rebuild();
    oSAnimModelPose oPose;
    oPose.m_vBoneMatrices.Resize(2);
    oPose.m_vBoneMatrices[1].SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
    oCBasic3dGraphNode oNode;
    oCFixedBoneCtrl oFixed;
    oCRotateBoneCtrl oRotate;
    oCBoneCtrlLookAt oLook;
    struct oSCase
    {
        const char* m_pName;
        oIBoneCtrl* m_pCtrl;
        int32_t m_iBone;
        bool m_bSkeleton;
        bool m_bNode;
    };
    const oSCase aCases[] = {
        {"fixed, bone past the skeleton", &oFixed, 2, true, true},
        {"fixed, negative bone", &oFixed, -1, true, true},
        {"fixed, no node", &oFixed, 1, true, false},
        {"fixed, no skeleton", &oFixed, 1, false, true},
        {"rotate, bone past the skeleton", &oRotate, 7, true, true},
        {"rotate, no skeleton", &oRotate, 0, false, true},
        {"look-at, bone past the skeleton", &oLook, 2, true, true},
        {"look-at, no node", &oLook, 1, true, false},
    };
    for (const oSCase& rCase : aCases)
    {
        rCase.m_pCtrl->SetSkeleton(rCase.m_bSkeleton ? pSkeleton.Get() : nullptr);
        rCase.m_pCtrl->m_iBone = rCase.m_iBone;
        oFixed.m_oReferenceNode.Set(rCase.m_bNode ? &oNode : nullptr);
        oLook.m_oReferenceNode.Set(rCase.m_bNode ? &oNode : nullptr);
        oFixed.m_m4Matrix.SetTranslation(oCVec3(5.0f, 5.0f, 5.0f));
        EXPECT_EQ(*rCase.m_pCtrl->ComputeMatrix(oPose), oCMatrix4()) << rCase.m_pName;
    }
    // A reference node deleted since: as without one, nothing of it read.
    {
        auto* pGone = new oCBasic3dGraphNode();
        oFixed.SetSkeleton(pSkeleton.Get());
        oFixed.m_iBone = 1;
        oFixed.m_oReferenceNode.Set(pGone);
        oLook.SetSkeleton(pSkeleton.Get());
        oLook.m_iBone = 1;
        oLook.m_oReferenceNode.Set(pGone);
        delete pGone;
        EXPECT_EQ(*oFixed.ComputeMatrix(oPose), oCMatrix4());
        EXPECT_EQ(*oLook.ComputeMatrix(oPose), oCMatrix4());
    }
    // A pose shorter than the bone: the look-at reads no matrix past it.
    oLook.SetSkeleton(pSkeleton.Get());
    oLook.m_iBone = 1;
    oLook.m_oReferenceNode.Set(&oNode);
    oPose.m_vBoneMatrices.Resize(1);
    EXPECT_EQ(*oLook.ComputeMatrix(oPose), oCMatrix4());
}
