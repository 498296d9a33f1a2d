/*
 * Checks animated nodes and clones from loading to traversal: skeletons, bone children, paired
 * animations, pose blending and culling. Levels are built in memory from records, loaded, and
 * their objects fetched by class and index. Traversal then poses the bones, places the bone
 * children and stamps what is visible with the scene frame counter, so tests move the counter on
 * to tell a new stamp from an old one. The switch, the option, the time step and the view planes
 * reach the scene through the game layers, which the tests fill in.
 */
#include "KAnimatedTestHelpers.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxClone.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// These are globals because the game layer takes plain function pointers, which cannot carry test
// state.
bool s_bAnimatedTestSwitch = false;
bool s_bAnimatedTestOption = false;
bool AnimatedTestSwitch()
{
    return s_bAnimatedTestSwitch;
}
bool AnimatedTestOption()
{
    return s_bAnimatedTestOption;
}

// A running legacy time one step of a_fStep seconds in.
float s_fAnimatedTestStep = 0.0f;
float AnimatedTestStep()
{
    return s_fAnimatedTestStep;
}
struct SAnimatedTestTime : CKTime
{
    // The step is stored before the hook is installed, since Update reads it through the hook. The
    // hook is removed right away, so the object keeps this one step and a later time object
    // installs its own.
    explicit SAnimatedTestTime(float a_fStep)
    {
        s_fAnimatedTestStep = a_fStep;
        KGetLegacyGameLayer().m_pfnFrameTime = &AnimatedTestStep;
        Init(nullptr);
        Update();
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
    }
};

// A three-node animation of a duration (bone 1 turning about z from 0 to
// a_fDegrees).
GfxAnimation* AnimatedTestAnimation(float a_fDuration, float a_fDegrees = 90.0f)
{
    // A quaternion holds half the turn: 90 degrees becomes 45 degrees in radians, so z and w are
    // both about 0.7071.
    const float fHalf = a_fDegrees * 0.5f * 0.01745329f;
    // Two keys per node, at 0 and at the duration. Nodes 1 and 2 sit one unit up y from their
    // parent, so at time 0 node 2 is at height 2.
    const std::vector<std::vector<oSGfxNodeKey>> vNodes = {
        {{0.0f, {0, 0, 0, 1}, {0, 0, 0}}, {a_fDuration, {0, 0, 0, 1}, {0, 0, 0}}},
        {{0.0f, {0, 0, 0, 1}, {0, 1, 0}}, {a_fDuration, {0, 0, std::sin(fHalf), std::cos(fHalf)}, {0, 1, 0}}},
        {{0.0f, {0, 0, 0, 1}, {0, 1, 0}}, {a_fDuration, {0, 0, 0, 1}, {0, 1, 0}}},
    };
    return KSceneTestAnimation(vNodes, a_fDuration);
}

class CAnimatedNodeTest : public KAnimatedSceneTest
{
protected:
    void SetUp() override
    {
        KAnimatedSceneTest::SetUp();
        KGetSceneGameLayer().m_pfnLookSwitch = &AnimatedTestSwitch;
        KGetSceneGameLayer().m_pfnAlternativeAnimations = &AnimatedTestOption;
        s_bAnimatedTestSwitch = false;
        s_bAnimatedTestOption = false;
        // A counter other than 0 keeps an object that was never stamped from looking visible in
        // the current frame.
        KSceneFrameCounter() = 5;
        m_p2s = AnimatedTestAnimation(2.0f);
        m_p4s = AnimatedTestAnimation(4.0f);
        ASSERT_NE(nullptr, m_p2s);
        ASSERT_NE(nullptr, m_p4s);
    }
    void TearDown() override
    {
        // The loaded level goes before the animations, because interpolators of its nodes may
        // still point at them. The null checks matter since googletest runs TearDown even when
        // SetUp failed.
        m_pLoader.reset();
        if (m_p2s)
            GfxAnimationDestroy(m_p2s);
        if (m_p4s)
            GfxAnimationDestroy(m_p4s);
        KSceneTest::TearDown();
    }
    // A level of one animated node (three-bone skeleton unless told) with a
    // leaf on a bone; the node, or null when the load fails.
    CAnimatedNode* LoadAnimatedNode(std::uint8_t a_uBone = 1, bool a_bSkeleton = true,
                                    const std::vector<oSLegacyName>& a_vNames = {{"Walk"}, {"Run"}},
                                    std::uint16_t a_uFlags = 0, const std::vector<std::uint8_t>* a_pFrameList = nullptr)
    {
        // Builds the node and leaf records so that they refer to each other: the node's bone list
        // starts at the leaf (11, 8) and the leaf's parent is the node (11, 21). a_pFrameList
        // replaces the standard frame list and has no effect when a_bSkeleton is false, while the
        // skeleton count stays 3 in either case.
        oSLegacyAnimatedNodeRecord oNode;
        oNode.m_oNode.m_oLeaf.m_uFlags = std::uint16_t(a_uFlags | 0x10); // static culling
        oNode.m_oNode.m_sNodeName = "Hero";
        oNode.m_uFirstBoneChild = oLegacyRef(11, 8);
        oNode.m_iSkeletonCount = 3;
        if (a_bSkeleton)
            oNode.m_vFrameList = a_pFrameList ? *a_pFrameList : oLegacyThreeBoneSkeleton();
        oNode.m_vNames = a_vNames;
        oSLegacyLeafRecord oLeaf = KSceneLeaf(oLegacyRef(11, 21));
        oLeaf.m_uBone = a_uBone;
        // The leaf sits off the bone's axis, so that a turn of the bone moves it and can be
        // measured.
        oLeaf.m_oMatrix.m_afPosition[0] = 0.5f;
        if (LoadLevel({{11, 8, 1, 2, 0, {oLegacyLeafData(oLeaf)}},
                       {11, 21, 1, 2, 0, {oLegacyAnimatedNodeData(oNode)}}})
            != 1)
            return nullptr;
        return Object<CAnimatedNode>(11, 21);
    }

    GfxAnimation* m_p2s = nullptr;
    GfxAnimation* m_p4s = nullptr;
};
} // namespace

TEST_F(CAnimatedNodeTest, TheSkeletonHangsUnderTheNodeAndBoneChildrenFollowTheirBones)
{
    CAnimatedNode* pNode = LoadAnimatedNode();
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(3, pNode->GetBoneCount());
    ASSERT_NE(nullptr, pNode->m_pSkeletonRoot);
    EXPECT_EQ(&pNode->GetFrame()->m_oObject, pNode->m_pSkeletonRoot->m_oObject.m_pParent);
    ASSERT_EQ(2, pNode->GetAnimationNameCount());
    EXPECT_STREQ("Run", pNode->GetAnimationName(1));
    CSGLeaf* pLeaf = Object<CSGLeaf>(11, 8);
    ASSERT_EQ(pLeaf, pNode->m_pBoneChildren);
    EXPECT_EQ(nullptr, pLeaf->GetFrame()->m_oObject.m_pParent); // not hung under the node
    EXPECT_EQ((KSceneStrings{"Mirror.Attach(Hero,#8,1)"}), Calls("Mirror.Attach"));

    // Never visible yet (stamp 0): the node's world matrix.
    SetNodeMatrixPosition(pNode, GfxVector3{10.0f, 0.0f, 0.0f});
    pNode->ComputeChildWorldMatrix(pLeaf);
    EXPECT_FLOAT_EQ(10.5f, pLeaf->GetWorldMatrix()->m_vPos.x);
    EXPECT_FLOAT_EQ(0.0f, pLeaf->GetWorldMatrix()->m_vPos.y);

    // Playing: the traversal poses the bones and the leaf follows bone 1
    // (one unit up), turned by the animation.
    pNode->SetAnimation({m_p2s, nullptr}, 0.0f);
    SAnimatedTestTime oTime(0.02f);
    pNode->Traverse(nullptr, &oTime);
    EXPECT_EQ(m_p2s, pNode->GetInterpolator()->m_pCurrentAnim);
    EXPECT_FLOAT_EQ(10.5f, pLeaf->GetWorldMatrix()->m_vPos.x);
    EXPECT_FLOAT_EQ(1.0f, pLeaf->GetWorldMatrix()->m_vPos.y);
    // The time is written directly, since the step in oTime does not advance it. The turn takes
    // the leaf's offset from (0.5, 0) to (0, 0.5), which puts it at (10, 1 + 0.5).
    pNode->m_fAnimationTime = 2.0f; // the end: bone 1 turned 90 degrees about z
    pNode->Traverse(nullptr, &oTime);
    EXPECT_NEAR(10.0f, pLeaf->GetWorldMatrix()->m_vPos.x, 1e-4f);
    EXPECT_NEAR(1.5f, pLeaf->GetWorldMatrix()->m_vPos.y, 1e-4f);

    // Hidden: no animation, no stamp, no bone child traversed.
    pLeaf->m_uStamp = 0;
    pNode->m_uFlags |= CSGLeaf::FlagHidden;
    pNode->m_fAnimationTime = 1.0f;
    KSceneFrameCounter() = 6;
    pNode->Traverse(nullptr, &oTime);
    EXPECT_EQ(0, pLeaf->m_uStamp);
    EXPECT_NE(6, pNode->m_uStamp);
    EXPECT_FLOAT_EQ(2.0f, pNode->GetInterpolator()->m_fCurrentTime);
    // The complement is an int after promotion, hence the cast back to the 16-bit flags.
    pNode->m_uFlags &= std::uint16_t(~CSGLeaf::FlagHidden);
    pNode->Traverse(nullptr, &oTime);
    EXPECT_EQ(6, pLeaf->m_uStamp);
    EXPECT_FLOAT_EQ(1.0f, pNode->GetInterpolator()->m_fCurrentTime);

    // Detaching from the bone, and attaching again.
    pNode->RemoveChild(pLeaf);
    EXPECT_EQ(nullptr, pNode->m_pBoneChildren);
    EXPECT_EQ(nullptr, pLeaf->m_pParent);
    EXPECT_EQ(CSGLeaf::NoBone, pLeaf->m_uBoneIndex);
    // Three bones allow the indices 0 to 2, so 3 is just out of range, and 255 stands for no bone.
    EXPECT_FALSE(pNode->AttachChildToBone(3, pLeaf));
    EXPECT_FALSE(pNode->AttachChildToBone(255, pLeaf));
    EXPECT_TRUE(pNode->AttachChildToBone(2, pLeaf));
    EXPECT_FALSE(pNode->AttachChildToBone(1, pLeaf)); // attached already
    EXPECT_EQ(2, pLeaf->m_uBoneIndex);
}

TEST_F(CAnimatedNodeTest, TheSkeletonIsSavedAsTheLevelRecordHoldsIt)
{
    CAnimatedNode* pNode = LoadAnimatedNode();
    ASSERT_NE(nullptr, pNode);
    // A frame beside the skeleton under the node's frame is not part of it.
    GfxFrame* pBeside = GfxFrameCreate();
    ASSERT_NE(nullptr, pBeside);
    GfxFrameAddChild(pNode->GetFrame(), pBeside);
    KMemBytes oOut({});
    ASSERT_EQ(1, pNode->SaveSkeleton(&oOut.m_oFile));
    const std::vector<std::uint8_t> vSaved = oOut.Used();
    ASSERT_GT(vSaved.size(), 4u);
    std::int32_t iCount = 0;
    std::memcpy(&iCount, vSaved.data(), 4);
    EXPECT_EQ(3, iCount);
    // The root hangs from the node's frame again, beside the other frame.
    EXPECT_EQ(&pNode->GetFrame()->m_oObject, pNode->m_pSkeletonRoot->m_oObject.m_pParent);
    EXPECT_EQ(&pNode->GetFrame()->m_oObject, pBeside->m_oObject.m_pParent);
    EXPECT_EQ(pNode->GetFrame(), GfxFrameGetRoot(pBeside));
    // The test created this frame, so it takes it out of the hierarchy and destroys it before
    // loading the next level.
    GfxFrameRemoveChild(pBeside);
    GfxFrameDestroy(pBeside);
    // What was written loads again: the same three bones, the same pose.
    const std::vector<std::uint8_t> vChunk(vSaved.begin() + 4, vSaved.end());
    pNode = LoadAnimatedNode(1, true, {{"Walk"}, {"Run"}}, 0, &vChunk);
    ASSERT_NE(nullptr, pNode);
    ASSERT_EQ(3, pNode->GetBoneCount());
    EXPECT_EQ(3, GfxFrameCount(pNode->m_pSkeletonRoot));
    GfxMatrix* pBone = pNode->GetBoneMatrix(2);
    ASSERT_NE(nullptr, pBone);
    pNode->SetAnimation({m_p2s, nullptr}, 0.0f);
    SAnimatedTestTime oTime(0.02f);
    pNode->Traverse(nullptr, &oTime);
    // At time 0 no bone is turned, and bones 1 and 2 add one unit each: height 2.
    EXPECT_NEAR(2.0f, pNode->GetBoneMatrix(2)->m_vPos.y, 1e-3f);
    // A node without a skeleton writes a count of 0 alone.
    CAnimatedNode oBare;
    KMemBytes oBareOut({});
    ASSERT_EQ(1, oBare.SaveSkeleton(&oBareOut.m_oFile));
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 0}), oBareOut.Used());
}

TEST_F(CAnimatedNodeTest, DamagedRecordsFailTheLoad)
{
    EXPECT_EQ(nullptr, LoadAnimatedNode(3));   // a bone the skeleton lacks
    EXPECT_EQ(nullptr, LoadAnimatedNode(255)); // a leaf of the bone list on no bone
    // The limit lies between these two lines: 34 characters fail the load and 33 still pass.
    EXPECT_EQ(nullptr, LoadAnimatedNode(1, true, {{std::string(34, 'a')}}));
    EXPECT_NE(nullptr, LoadAnimatedNode(1, true, {{std::string(33, 'a')}, {"", -4}}));
    // Without a frame list the node has no skeleton: its bone child fails.
    EXPECT_EQ(nullptr, LoadAnimatedNode(0, false));
    oSLegacyAnimatedNodeRecord oNode;
    oNode.m_iSkeletonCount = 1; // but no chunk: the names are read all the same
    oNode.m_vNames = {{"Idle"}};
    ASSERT_EQ(1, LoadLevel({{11, 21, 1, 2, 0, {oLegacyAnimatedNodeData(oNode)}}}));
    CAnimatedNode* pNode = Object<CAnimatedNode>(11, 21);
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(nullptr, pNode->GetHierarchy());
    EXPECT_STREQ("Idle", pNode->GetAnimationName(0));

    // A frame list with a second root that has a child: the stray subtree
    // goes whole, the first frame is the skeleton root.
    const float afRows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<oCGfxChunkBuilder::SFrame> vFrames(3);
    for (int i = 0; i < 3; ++i)
    {
        std::copy(std::begin(afRows), std::end(afRows), vFrames[std::size_t(i)].m_afRows);
        vFrames[std::size_t(i)].m_uFlags = 3;
    }
    // A parent of -1 makes a root. Frames 0 and 1 are both roots and frame 2 hangs under frame 1,
    // so dropping the second root must take frame 2 along.
    vFrames[0].m_iParent = -1;
    vFrames[1].m_iParent = -1;
    vFrames[2].m_iParent = 1;
    oCGfxChunkBuilder oList;
    oList.FrameList(vFrames);
    oNode.m_vFrameList = oList.Bytes();
    ASSERT_EQ(1, LoadLevel({{11, 21, 1, 2, 0, {oLegacyAnimatedNodeData(oNode)}}}));
    pNode = Object<CAnimatedNode>(11, 21);
    ASSERT_NE(nullptr, pNode);
    ASSERT_NE(nullptr, pNode->m_pSkeletonRoot);
    // No child is left under the root, so the stray frames were not moved onto the skeleton.
    EXPECT_EQ(nullptr, pNode->m_pSkeletonRoot->m_pChild);
    EXPECT_EQ(&pNode->GetFrame()->m_oObject, pNode->m_pSkeletonRoot->m_oObject.m_pParent);
}

TEST_F(CAnimatedNodeTest, PairsSwitchAtTheSamePhaseAndBlendsEndAtTheirDuration)
{
    // The flag gives the node a second interpolator, m_pBlendState, which holds the outgoing
    // animation during a blend.
    CAnimatedNode* pNode = LoadAnimatedNode(1, true, {}, CAnimatedNode::FlagBlendState);
    ASSERT_NE(nullptr, pNode);
    ASSERT_NE(nullptr, pNode->m_pBlendState);
    // At 0.04 s a step, the 0.1 s blend lasts through 0.04 and 0.08 and is passed by the third
    // update.
    SAnimatedTestTime oTime(0.04f);
    // The alternative plays only with the switch off and the option on.
    for (const auto& [bSwitch, bOption, bAlternative] :
         std::vector<std::tuple<bool, bool, bool>>{{false, false, false}, {true, true, false}, {false, true, true}})
    {
        s_bAnimatedTestSwitch = bSwitch;
        s_bAnimatedTestOption = bOption;
        EXPECT_EQ(bAlternative ? m_p4s : m_p2s, KChoosePairAnimation({m_p2s, m_p4s}));
    }
    // The last case left the switch off and the option on, which asks for the alternative. Since
    // there is none, the first animation is still chosen.
    EXPECT_EQ(m_p2s, KChoosePairAnimation({m_p2s, nullptr}));

    s_bAnimatedTestOption = false;
    // Time 3.0 in a 2 s animation wraps to 1.0, the middle. The pair switch below carries this
    // phase over to the other animation.
    pNode->SetAnimation({m_p2s, m_p4s}, 3.0f);
    pNode->UpdateAnimation(&oTime);
    EXPECT_FLOAT_EQ(1.0f, pNode->m_fWrappedTime);
    EXPECT_EQ(0, pNode->GetBlendMode());
    // The option turns on: the 4 s animation starts at 1.0 x 4 / 2 with a
    // 0.1 s blend from the 2 s one still playing.
    s_bAnimatedTestOption = true;
    pNode->UpdateAnimation(&oTime);
    EXPECT_EQ(m_p4s, pNode->m_pCurrent);
    EXPECT_FLOAT_EQ(2.0f, pNode->m_fAnimationTime);
    EXPECT_FLOAT_EQ(2.0f, pNode->GetInterpolator()->m_fCurrentTime);
    EXPECT_EQ(m_p2s, pNode->m_pBlendState->m_pCurrentAnim);
    EXPECT_FLOAT_EQ(0.1f, pNode->m_fBlendDuration);
    // The update that starts the blend already counts its own step.
    EXPECT_FLOAT_EQ(0.04f, pNode->m_fBlendElapsed);
    EXPECT_EQ(2, pNode->GetBlendMode());
    pNode->UpdateAnimation(&oTime);
    EXPECT_EQ(2, pNode->GetBlendMode());
    pNode->UpdateAnimation(&oTime); // 0.12 passes 0.1: the blend ends at 0.1
    EXPECT_EQ(0, pNode->GetBlendMode());
    EXPECT_FLOAT_EQ(0.1f, pNode->m_fBlendElapsed);
    // The outgoing animation is let go when the blend ends, so the second interpolator holds no
    // stale pointer to it.
    EXPECT_EQ(nullptr, pNode->m_pBlendState->m_pCurrentAnim);
    // The node stands at 2.0 of 4 s, so 2.0 s are left: 2.0 counts as over and 1.9 does not.
    EXPECT_TRUE(pNode->IsAnimationOver(2.0f));
    EXPECT_FALSE(pNode->IsAnimationOver(1.9f));

    // Wrapping: quotient truncated toward zero; the duration itself stays.
    for (const auto& [fTime, fWrapped] :
         std::vector<std::pair<float, float>>{{5.0f, 1.0f}, {2.0f, 2.0f}, {-3.0f, -1.0f}, {1.5f, 1.5f}})
        EXPECT_FLOAT_EQ(fWrapped, CAnimatedNode::WrapTime(fTime, m_p2s)) << fTime;
    // Without an animation there is no duration to wrap by, and the time comes back unchanged.
    EXPECT_FLOAT_EQ(7.0f, CAnimatedNode::WrapTime(7.0f, nullptr));
}

TEST_F(CAnimatedNodeTest, PoseMixing)
{
    CAnimatedNode* pNode = LoadAnimatedNode(1, true, {}, CAnimatedNode::FlagBlendState);
    ASSERT_NE(nullptr, pNode);
    GfxAnimInterpolator* pMain = pNode->GetInterpolator();
    // Both interpolators need an animation before their frames are used. The test then overwrites
    // the frames of bone 1 by hand to get exact poses.
    ASSERT_TRUE(GfxAnimInterpolatorSetCurrentAnim(pMain, m_p2s));
    ASSERT_TRUE(GfxAnimInterpolatorSetCurrentAnim(pNode->m_pBlendState, m_p2s));
    auto* pA = static_cast<GfxAnimInterpFrame*>(GfxAnimInterpolatorGetFrame(pMain, 1));
    auto* pB = static_cast<GfxAnimInterpFrame*>(GfxAnimInterpolatorGetFrame(pNode->m_pBlendState, 1));
    const float s = std::sqrt(0.5f);
    // ApplyBlend writes its result into the main interpolator's frame, so both poses are set
    // afresh before each blend. The blend side stays at the identity and the origin.
    const auto Set = [&](const GfxQuat& a_qMain) {
        pA->m_qRotation = a_qMain;
        pA->m_vTranslation = {2.0f, 0.0f, 0.0f};
        pB->m_qRotation = {0.0f, 0.0f, 0.0f, 1.0f};
        pB->m_vTranslation = {0.0f, 0.0f, 0.0f};
    };
    // Factor 0 leaves the pose.
    Set({0.0f, 0.0f, s, s});
    pNode->ApplyBlend(0.0f);
    EXPECT_FLOAT_EQ(s, pA->m_qRotation.z);
    EXPECT_FLOAT_EQ(2.0f, pA->m_vTranslation.x);
    // Half way: 45 degrees about z, translation halved; q and -q alike.
    const float fZ = std::sin(0.3926991f), fW = std::cos(0.3926991f);
    for (float fSign : {1.0f, -1.0f})
    {
        // q and -q are the same rotation. The mix must take the sign nearer to the other pose,
        // otherwise the negative case would go the long way round and miss the expected values.
        Set({0.0f, 0.0f, fSign * s, fSign * s});
        pNode->ApplyBlend(0.5f);
        EXPECT_NEAR(fZ, pA->m_qRotation.z, 1e-5f) << fSign;
        EXPECT_NEAR(fW, pA->m_qRotation.w, 1e-5f) << fSign;
        EXPECT_FLOAT_EQ(1.0f, pA->m_vTranslation.x);
    }
    // Nearly equal rotations mix linearly.
    Set({0.0f, 0.0f, 0.01f, 0.99995f});
    pNode->ApplyBlend(0.5f);
    EXPECT_NEAR(0.005f, pA->m_qRotation.z, 1e-6f);
}

TEST_F(CAnimatedNodeTest, ClonesAreCulledByTheirSphereAndNamedByTheirModel)
{
    oSLegacyNodePart oNode;
    oNode.m_sNodeName = "Crate";
    // The upper 16 bits of the word are the clone value, read as signed: 0x0007 gives 7 and 0xFFFF
    // gives -1.
    ASSERT_EQ(1, LoadLevel({{11, 12, 2, 2, 0,
                             {oLegacyCloneData(oNode, 0x00070001u, {"Barrel"}),
                              oLegacyCloneData(oNode, 0xFFFF0000u, {""})}}}));
    CClone* pClone = Object<CClone>(11, 12);
    CClone* pEmpty = Object<CClone>(11, 12, 1);
    ASSERT_NE(nullptr, pClone);
    ASSERT_NE(nullptr, pEmpty);
    EXPECT_EQ(7, pClone->GetCloneValue());
    EXPECT_EQ(-1, pEmpty->GetCloneValue());
    EXPECT_EQ("Barrel", pClone->m_oModel.m_sName);
    EXPECT_NE(0u, pClone->m_oModel.m_uNameHash);
    EXPECT_EQ(0u, pEmpty->m_oModel.m_uNameHash);
    // The empty model name is never looked up and keeps the hash 0, so both calls belong to
    // "Barrel".
    EXPECT_EQ((KSceneStrings{"Bridge.Resolve(Barrel,0)", "Bridge.Resolve(Barrel,1)"}), Calls("Bridge.Resolve"));
    EXPECT_FLOAT_EQ(1.0f, pClone->GetRadius());

    // Two planes: x <= 10 and z <= 10.
    oSPlaneSet& rPlanes = KGetSceneGameLayer().m_oViewPlanes;
    rPlanes.m_aPlanes[0].m_v3Normal = oCVec3(1.0f, 0.0f, 0.0f);
    rPlanes.m_aPlanes[0].m_fDistance = 10.0f;
    rPlanes.m_aPlanes[1].m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
    rPlanes.m_aPlanes[1].m_fDistance = 10.0f;
    rPlanes.m_uCount = 2;
    GfxSphere oSphere{{0.0f, 0.0f, 0.0f}, 1.0f};
    GfxCloneMember oMember{};
    // The sphere and the member stay the test's own. SetRadius writes through to the bound sphere,
    // so culling below works with radius 2.
    pClone->Bind(&oSphere, &oMember);
    pClone->SetRadius(2.0f);
    EXPECT_FLOAT_EQ(2.0f, oSphere.m_fRadius);
    struct SCase
    {
        float m_fX;
        bool m_bStamped;
        bool m_bCrossing;
    };
    // Against x <= 10 with radius 2: at 0 the sphere is inside, at 9 it spans 7 to 11 and crosses,
    // and at 12.5 its near side is at 10.5, outside.
    for (const SCase& rCase : std::vector<SCase>{{0.0f, true, false}, {9.0f, true, true}, {12.5f, false, false}})
    {
        // A new frame for each case, so that a stamp left by the case before cannot match. The
        // cast brings the int sum back to the counter's 16 bits.
        KSceneFrameCounter() = std::uint16_t(KSceneFrameCounter() + 1);
        // Cleared by hand, or the crossing flag from x = 9 could still be set when the culled case
        // is checked.
        oMember.m_uFlags = 0;
        SetNodeMatrixPosition(pClone, GfxVector3{rCase.m_fX, 0.0f, 0.0f});
        pClone->Traverse(nullptr, nullptr);
        EXPECT_EQ(rCase.m_bStamped, pClone->m_uStamp == KSceneFrameCounter()) << rCase.m_fX;
        EXPECT_EQ(rCase.m_bStamped, oMember.m_uSceneWord == KSceneFrameCounter()) << rCase.m_fX;
        EXPECT_EQ(rCase.m_bCrossing, (oMember.m_uFlags & KCloneInstanceCrossing) != 0) << rCase.m_fX;
    }
    // Hidden: nothing.
    pClone->m_uFlags |= CSGLeaf::FlagHidden;
    // Back in full view, so that the hidden flag alone can keep the stamp away.
    SetNodeMatrixPosition(pClone, GfxVector3{0.0f, 0.0f, 0.0f});
    KSceneFrameCounter() = std::uint16_t(KSceneFrameCounter() + 1);
    pClone->Traverse(nullptr, nullptr);
    EXPECT_NE(KSceneFrameCounter(), pClone->m_uStamp);

    // A name of 9,998 characters or more fails the load.
    EXPECT_NE(1, LoadLevel({{11, 12, 1, 2, 0, {oLegacyCloneData(oNode, 0, {std::string(9998, 'n')})}}}));
    EXPECT_EQ(1, LoadLevel({{11, 12, 1, 2, 0, {oLegacyCloneData(oNode, 0, {std::string(9997, 'n')})}}}));
}

TEST_F(CAnimatedNodeTest, AnimatedClonesAnimateOutsideTheViewWithoutAStamp)
{
    oSLegacyNodePart oNode;
    oNode.m_sNodeName = "Guard";
    ASSERT_EQ(1, LoadLevel({{11, 22, 1, 2, 0, {oLegacyAnimatedCloneData(oNode, oLegacyNoRef, 0x00020000u, {"Soldier"},
                                                                        {{"Walk"}})}}}));
    auto* pClone = Object<CAnimatedClone>(11, 22);
    ASSERT_NE(nullptr, pClone);
    EXPECT_EQ(2, pClone->GetCloneValue());
    EXPECT_STREQ("Walk", pClone->GetAnimationName(0));
    EXPECT_EQ((KSceneStrings{"Mirror.RefreshAnimatedClone(Guard)"}), Calls("Mirror.Refresh"));

    // A skeleton of the clone manager's kind: the three-bone frame list.
    std::vector<std::uint8_t> vSkeleton = oLegacyThreeBoneSkeleton();
    // The stream points into vSkeleton without copying it, so the vector must stay alive until the
    // stream is closed. Reading starts 12 bytes in, past the chunk header, and the size shrinks by
    // the same 12.
    GfxStreamMemory oMemory{vSkeleton.data() + 12, std::uint32_t(vSkeleton.size() - 12)};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
    GfxFrameList oList{nullptr, 0};
    ASSERT_NE(nullptr, GfxFrameListStreamRead(pStream, &oList));
    GfxStreamClose(pStream, nullptr);
    // The root is taken out before the list is released. The frames outlive the list and are
    // destroyed through the root at the end.
    GfxFrame* pRoot = oList.m_ppFrames[0];
    GfxFrameListDeinit(&oList);
    GfxHierarchy* pHierarchy = GfxFrameGetHierarchy(pRoot);
    ASSERT_NE(nullptr, pHierarchy);
    GfxHierarchyAttachFrames(pHierarchy);
    GfxSphere oSphere{{0.0f, 0.0f, 0.0f}, 1.0f};
    GfxCloneMember oMember{};
    // The clone borrows the hierarchy here and does not own it.
    pClone->Bind(&oSphere, &oMember, pHierarchy);
    pClone->SetAnimation({m_p2s, nullptr}, 1.0f);

    oSPlaneSet& rPlanes = KGetSceneGameLayer().m_oViewPlanes;
    rPlanes.m_aPlanes[0].m_v3Normal = oCVec3(1.0f, 0.0f, 0.0f);
    rPlanes.m_aPlanes[0].m_fDistance = 10.0f;
    rPlanes.m_uCount = 1;
    // At x = 20 the unit sphere lies wholly beyond the plane at 10. The interpolator must still
    // reach time 1.0, while the stamp stays old.
    SetNodeMatrixPosition(pClone, GfxVector3{20.0f, 0.0f, 0.0f});
    SAnimatedTestTime oTime(0.02f);
    pClone->Traverse(nullptr, &oTime);
    EXPECT_NE(KSceneFrameCounter(), pClone->m_uStamp);
    EXPECT_FLOAT_EQ(1.0f, pHierarchy->m_pInterpolator->m_fCurrentTime);
    SetNodeMatrixPosition(pClone, GfxVector3{0.0f, 0.0f, 0.0f});
    pClone->Traverse(nullptr, &oTime);
    EXPECT_EQ(KSceneFrameCounter(), pClone->m_uStamp);
    EXPECT_EQ(KSceneFrameCounter(), oMember.m_uSceneWord);

    // Released, the shared skeleton is stopped and left to its owner.
    pClone->Clear();
    EXPECT_EQ(nullptr, pHierarchy->m_pInterpolator->m_pCurrentAnim);
    EXPECT_EQ(nullptr, pClone->GetHierarchy());
    EXPECT_EQ((KSceneStrings{"Mirror.ForgetAnimatedClone(Guard)"}), Calls("Mirror.Forget"));
    // The clone left the skeleton alone, so the test destroys it here.
    GfxFrameDestroyHierarchy(pRoot);
}
