/*
 * Checks the animation blend nodes by their numbers: which children run, how far a weight,
 * direction or time has moved, and what the mixed pose shows. Most lerp and stack tests use
 * oCFixedNode as a child, whose constant pose makes the mix easy to compute and whose counters
 * show skipped work. Update moves the blend state and updates the children, Evaluate then mixes
 * their poses with that state. Hooks inside a child's Update relink or delete the parent while it
 * is still walking its children. The direction nodes play clips that have only a duration, so
 * their tests look at times, speeds and chosen clips.
 */
#include "Engine/Animation/oCAnimAutoLerpNode.h"
#include "Engine/Animation/oCAnimLerpNode.h"
#include "Engine/Animation/oCAnimMultiBlendNode.h"
#include "Engine/Animation/oCAnimQuadDirBlendNode.h"
#include "Engine/Animation/oCAnimQuadDirTwoSpeedBlendNode.h"
#include "Engine/Animation/oCAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace AnimBlendNodesTest
{
constexpr float s_fPi = 3.14159265358979f;

// A turn about the y axis, so m_fY is the sine of half the angle and the tests can compare that
// one component.
oCQuaternion Yaw(float a_fAngle)
{
    oCQuaternion q;
    q.SetFromAngleAxis(a_fAngle, oCVec3(0.0f, 1.0f, 0.0f));
    return q;
}

// A node that always shows the same pose (every bone at x = its value,
// turned by its yaw) and counts its updates and evaluations; an optional
// hook runs inside its update.
class oCFixedNode : public oIAnimNode
{
public:
    // With a_uBones at 0 the node gives an empty pose, which the lerp has to pass on as empty.
    explicit oCFixedNode(float a_fX, float a_fYaw = 0.0f, std::uint32_t a_uBones = 3)
        : m_fX(a_fX), m_fYaw(a_fYaw), m_uBones(a_uBones)
    {
    }
    void Update(const oSTime& a_rTime) override
    {
        // The counter and the delta are written before the hook runs. The hook may delete the
        // parent node, but this node must outlive its own call.
        ++m_iUpdates;
        m_fLastDelta = a_rTime.m_fDelta;
        if (m_fnOnUpdate)
            m_fnOnUpdate();
    }
    void Evaluate(oSAnimPose& a_rPose) override
    {
        ++m_iEvaluations;
        a_rPose.Resize(m_uBones);
        for (std::uint32_t i = 0; i < m_uBones; ++i)
        {
            a_rPose.m_vBones[i].m_v3Translation = oCVec3(m_fX, 0.0f, 0.0f);
            a_rPose.m_vBones[i].m_qRotation = Yaw(m_fYaw);
        }
        a_rPose.m_iRootBoneIndex = 0;
    }
    float m_fX;
    float m_fYaw;
    std::uint32_t m_uBones;
    int m_iUpdates = 0;
    int m_iEvaluations = 0;
    float m_fLastDelta = 0.0f;
    std::function<void()> m_fnOnUpdate;
};

float X(const oSAnimPose& a_rPose, std::uint32_t a_uBone = 0) { return a_rPose.m_vBones[a_uBone].m_v3Translation.m_fX; }

oSTime Step(float a_fDelta) { return oSTime{a_fDelta, 0.0f}; }

TEST(oCAnimLerpNode, WeightsSlerpAndShareTheWorkAsTheirShareSays)
{
    // At weight 0 or 1 one child has no share and is neither updated nor evaluated, so the same
    // two counts serve for both checks. At 0.3 the x is 1 + 0.3 x (3 - 1) = 1.6.
    const struct
    {
        float m_fWeight;
        int m_iAUpdates;
        int m_iBUpdates;
        float m_fX;
    } aCases[] = {
        {0.0f, 1, 0, 1.0f},
        {0.3f, 1, 1, 1.0f + 0.3f * 2.0f},
        {1.0f, 0, 1, 3.0f},
    };
    for (const auto& c : aCases)
    {
        // New children for each case, so that the counters start at 0.
        oCFixedNode oA(1.0f, 0.0f), oB(3.0f, 1.2f);
        oCAnimLerpNode oLerp;
        oLerp.SetInputs(&oA, &oB);
        oLerp.m_fWeight = c.m_fWeight;
        oLerp.Update(Step(0.1f));
        oSAnimPose oPose;
        oLerp.Evaluate(oPose);
        EXPECT_EQ(oA.m_iUpdates, c.m_iAUpdates) << c.m_fWeight;
        EXPECT_EQ(oB.m_iUpdates, c.m_iBUpdates) << c.m_fWeight;
        EXPECT_EQ(oA.m_iEvaluations, c.m_iAUpdates) << c.m_fWeight;
        EXPECT_EQ(oB.m_iEvaluations, c.m_iBUpdates) << c.m_fWeight;
        ASSERT_EQ(oPose.m_vBones.Count(), 3u);
        EXPECT_NEAR(X(oPose), c.m_fX, 1e-5f) << c.m_fWeight;
        oCQuaternion qExpected;
        qExpected.Slerp(Yaw(0.0f), Yaw(1.2f), c.m_fWeight);
        // Absolute values, because q and -q are the same rotation and a slerp may give either.
        EXPECT_NEAR(std::fabs(oPose.m_vBones[1].m_qRotation.m_fY), std::fabs(qExpected.m_fY), 1e-5f) << c.m_fWeight;
    }
    // A missing child or an empty child pose gives an empty pose.
    oCFixedNode oA(1.0f), oEmpty(2.0f, 0.0f, 0);
    oCAnimLerpNode oLerp;
    oSAnimPose oPose;
    // The pose starts with two bones, so an empty result shows that Evaluate cleared it.
    oPose.Resize(2);
    oLerp.SetInputs(&oA, nullptr);
    oLerp.Evaluate(oPose);
    EXPECT_TRUE(oPose.IsEmpty());
    oLerp.SetInputs(&oA, &oEmpty);
    // The weight lies strictly between 0 and 1 so that the empty child is really evaluated; at 0
    // the lerp would skip it.
    oLerp.m_fWeight = 0.5f;
    oPose.Resize(2);
    oLerp.Evaluate(oPose);
    EXPECT_TRUE(oPose.IsEmpty());
}

TEST(oCAnimLerpNode, PerBoneModeShowsTheTableAndRunsBothChildren)
{
    oCFixedNode oA(0.0f), oB(4.0f);
    oCAnimLerpNode oLerp;
    oLerp.SetInputs(&oA, &oB);
    oLerp.m_bPerBone = true;
    // The table is multiplied by m_fWeight: bone 1 is at 4 x fWeight, while bones 0 and 2 stay on
    // the first child.
    oLerp.m_vfBoneWeights = {0.0f, 1.0f, 0.0f};
    // These are the two weights at which the plain mode leaves out a child. Here both have to run,
    // since the table may need either.
    for (const float fWeight : {0.0f, 1.0f})
    {
        oLerp.m_fWeight = fWeight;
        // The children are shared by both rounds, so their counters go back to 0.
        oA.m_iUpdates = oB.m_iUpdates = 0;
        oLerp.Update(Step(0.1f));
        EXPECT_EQ(oA.m_iUpdates, 1) << fWeight;
        EXPECT_EQ(oB.m_iUpdates, 1) << fWeight;
        oSAnimPose oPose;
        oLerp.Evaluate(oPose);
        ASSERT_EQ(oPose.m_vBones.Count(), 3u);
        EXPECT_EQ(X(oPose, 0), 0.0f);
        EXPECT_NEAR(X(oPose, 1), 4.0f * fWeight, 1e-6f);
        EXPECT_EQ(X(oPose, 2), 0.0f);
    }
}

TEST(oCAnimLerpNode, AChildsHandlerMayUnlinkOrDestroyTheLerp)
{
    oCFixedNode oA(0.0f), oB(1.0f);
    // On the heap, because the last hook deletes it; the test itself must not delete it again.
    auto* pLerp = new oCAnimLerpNode;
    pLerp->SetInputs(&oA, &oB);
    pLerp->m_fWeight = 0.5f;
    // Unlinks B: B is not updated by this walk.
    oA.m_fnOnUpdate = [&] { pLerp->SetInputs(&oA, nullptr); };
    pLerp->Update(Step(0.1f));
    // A is updated before B, so what its hook does to the links takes effect before B's turn.
    EXPECT_EQ(oB.m_iUpdates, 0);
    // Relinks another B: the walk does not reach the new one either.
    oCFixedNode oC(2.0f);
    // The previous hook left the second input null, so B is linked again before the next walk.
    pLerp->SetInputs(&oA, &oB);
    oA.m_fnOnUpdate = [&] { pLerp->SetInputs(&oA, &oC); };
    pLerp->Update(Step(0.1f));
    EXPECT_EQ(oB.m_iUpdates, 0);
    EXPECT_EQ(oC.m_iUpdates, 0);
    // Destroys the lerp: nothing of it is touched afterwards.
    pLerp->SetInputs(&oA, &oB);
    oA.m_fnOnUpdate = [&] { delete pLerp; };
    pLerp->Update(Step(0.1f));
    // pLerp dangles from here on; only the children, which live on the test's stack, may still be
    // read.
    EXPECT_EQ(oB.m_iUpdates, 0);
}

TEST(oCAnimAutoLerpNode, TheWeightMovesAtItsRateAndStopsExactlyOnTheTarget)
{
    oCFixedNode oA(0.0f), oB(1.0f);
    oCAnimAutoLerpNode oLerp;
    oLerp.SetInputs(&oA, &oB);
    EXPECT_EQ(oLerp.m_fRate, 1.0f);
    // A duration of 0.5 s means a rate of 2 per second, so a step of 0.25 s moves the weight by
    // 0.5.
    oLerp.SetBlendDuration(0.5f);
    oLerp.m_fTargetWeight = 1.0f;
    // The third step would pass the target and must stay on it. The values can be compared exactly
    // because 0.5 and 1 have exact float forms.
    const float afAfter[] = {0.5f, 1.0f, 1.0f};
    for (const float fExpected : afAfter)
    {
        oLerp.Update(Step(0.25f));
        EXPECT_EQ(oLerp.m_fCurrentWeight, fExpected);
        EXPECT_EQ(oLerp.m_fWeight, fExpected);
    }
    // Without both children the weight does not follow.
    oLerp.SetInputs(&oA, nullptr);
    oLerp.m_fTargetWeight = 0.0f;
    oLerp.Update(Step(0.25f));
    // The current weight still moves, 1 - 2 x 0.25 = 0.5, but m_fWeight, the one the lerp mixes
    // with, keeps its 1.
    EXPECT_EQ(oLerp.m_fCurrentWeight, 0.5f);
    EXPECT_EQ(oLerp.m_fWeight, 1.0f);
    // No duration: the target is taken at once.
    oLerp.SetBlendDuration(0.0f);
    // At the former rate of 2 this step would cover only 0.02; with no duration it covers the
    // whole 0.5.
    oLerp.Update(Step(0.01f));
    EXPECT_EQ(oLerp.m_fCurrentWeight, 0.0f);
}

TEST(oCAnimMultiBlendNode, LayersFadeInAndCoveredOnesGo)
{
    oCFixedNode oX(0.0f), oY(2.0f);
    oCAnimMultiBlendNode oStack;
    // A fade time of 0 gives full weight at once, so there is a base for the next layer to fade in
    // over.
    oStack.Push(&oX, 0.0f);
    oStack.Push(&oY, 0.5f);
    ASSERT_EQ(oStack.GetEntries().size(), 2u);
    oStack.Update(Step(0.25f));
    oSAnimPose oPose;
    oStack.Evaluate(oPose);
    // After 0.25 s of a 0.5 s fade Y has weight 0.5: x = 0.5 x 0 + 0.5 x 2 = 1.
    EXPECT_NEAR(X(oPose), 1.0f, 1e-6f);
    EXPECT_EQ(oStack.GetEntries().size(), 2u);
    // The update that brings Y to 1 frees X.
    oStack.Update(Step(0.25f));
    ASSERT_EQ(oStack.GetEntries().size(), 1u);
    // X is out of the stack but still exists and is pushed again below: entries point to nodes and
    // do not own them.
    EXPECT_EQ(oStack.GetEntries()[0].m_pNode, &oY);
    oStack.Evaluate(oPose);
    EXPECT_EQ(X(oPose), 2.0f);
    // A fade time of 0 clears the stack and shows the node at once.
    oStack.Push(&oX, 0.5f);
    oStack.Push(&oY, 0.0f);
    ASSERT_EQ(oStack.GetEntries().size(), 1u);
    EXPECT_EQ(oStack.GetEntries()[0].m_fWeight, 1.0f);
}

TEST(oCAnimMultiBlendNode, ANodeBelowTheTopMovesUpWithItsVisibleShare)
{
    oCFixedNode oX(0.0f), oY(2.0f);
    oCAnimMultiBlendNode oStack;
    oStack.Push(&oX, 0.0f);
    oStack.Push(&oY, 1.0f);
    oStack.Update(Step(0.4f));
    ASSERT_NEAR(oStack.GetEntries()[1].m_fWeight, 0.4f, 1e-6f);
    // X was covered by Y at 0.4, so its visible share was 1 - 0.4 = 0.6. It starts on top with
    // that weight instead of 0, which avoids a jump in the pose. Its old entry goes, so the count
    // stays 2.
    const oCAnimMultiBlendNode::oSEntry* pTop = oStack.Push(&oX, 1.0f);
    ASSERT_EQ(oStack.GetEntries().size(), 2u);
    EXPECT_EQ(pTop->m_pNode, &oX);
    EXPECT_NEAR(pTop->m_fWeight, 0.6f, 1e-6f);
    EXPECT_EQ(oStack.GetEntries()[0].m_pNode, &oY);
    // Shown as before the push: X at 0.6 over Y.
    oSAnimPose oPose;
    oStack.Evaluate(oPose);
    // Before the push Y showed at 0.4, x = 0.4 x 2 = 0.8. Now Y lies at the bottom and fills the
    // 0.4 that X leaves, with the same result.
    EXPECT_NEAR(X(oPose), 0.8f, 1e-5f);
    oStack.Update(Step(0.2f));
    // The fade goes on from the carried weight: 0.6 + 0.2 x 1 = 0.8.
    EXPECT_NEAR(oStack.GetEntries()[1].m_fWeight, 0.8f, 1e-6f);
    // The top pushed again only takes the new rate.
    oStack.Push(&oX, 0.1f);
    EXPECT_EQ(oStack.GetEntries().size(), 2u);
    // The rate is one over the fade time: 1 / 0.1 = 10.
    EXPECT_NEAR(oStack.GetEntries()[1].m_fRate, 10.0f, 1e-5f);
    // Remove frees every entry of the node.
    oStack.Push(&oY, 1.0f);
    oStack.Push(&oX, 1.0f);
    oStack.Remove(&oX);
    ASSERT_EQ(oStack.GetEntries().size(), 1u);
    EXPECT_EQ(oStack.GetEntries()[0].m_pNode, &oY);
    oStack.Clear();
    EXPECT_TRUE(oStack.GetEntries().empty());
}

TEST(oCAnimMultiBlendNode, ALayersHandlerMayPushRemoveOrDestroy)
{
    oCFixedNode oX(0.0f), oY(1.0f), oZ(2.0f);
    // Allocated with new because a layer's hook deletes it further down.
    auto* pStack = new oCAnimMultiBlendNode;
    pStack->Push(&oX, 0.0f);
    pStack->Push(&oY, 1.0f);
    // The top (updated first) removes X and pushes Z: X is not updated, Z
    // waits for the next update.
    oY.m_fnOnUpdate = [&] {
        pStack->Remove(&oX);
        pStack->Push(&oZ, 1.0f);
    };
    pStack->Update(Step(0.1f));
    EXPECT_EQ(oX.m_iUpdates, 0);
    EXPECT_EQ(oZ.m_iUpdates, 0);
    // Without this the next update of Y would remove X and push Z once more.
    oY.m_fnOnUpdate = nullptr;
    pStack->Update(Step(0.1f));
    EXPECT_EQ(oZ.m_iUpdates, 1);
    // The top destroys the stack: the walk stops.
    oZ.m_fnOnUpdate = [&] { delete pStack; };
    // Z is on top by now and is updated first, so its hook deletes the stack before the walk gets
    // to Y. The count is taken beforehand to show that Y is not updated again.
    const int iY = oY.m_iUpdates;
    pStack->Update(Step(0.1f));
    EXPECT_EQ(oY.m_iUpdates, iY);
}

TEST(oCAnimQuadDirBlendNode, TurnsTheShortWayAndMixesTheNeighbour)
{
    oCAnimQuadDirBlendNode oQuad;
    oQuad.m_fTargetDirection = s_fPi / 2.0f;
    // The turn rate is 2 pi per second, so 0.125 s covers pi / 4. That is half way from front (0)
    // to left (pi / 2), hence a weight of 0.5 with front still the primary.
    oQuad.Update(Step(0.125f));
    EXPECT_NEAR(oQuad.m_fCurrentDirection, s_fPi / 4.0f, 1e-5f);
    EXPECT_EQ(oQuad.GetPrimary(), oCAnimQuadDirBlendNode::Front);
    EXPECT_EQ(oQuad.GetSecondary(), oCAnimQuadDirBlendNode::Left);
    EXPECT_NEAR(oQuad.GetLerpWeight(), 0.5f, 1e-5f);
    oQuad.Update(Step(0.125f));
    EXPECT_EQ(oQuad.GetPrimary(), oCAnimQuadDirBlendNode::Left);
    EXPECT_NEAR(oQuad.GetLerpWeight(), 0.0f, 1e-5f);
    // From 3 to -3 through pi: about 0.28 rad, not the long way round.
    const struct
    {
        float m_fDelta;
        float m_fAfter;
    } aTurn[] = {{0.01f, 3.0f + 0.0628319f}, {0.02f, 3.0f + 0.1884956f - 2.0f * s_fPi}, {0.1f, -3.0f}};
    // Both are set directly, so the turn starts next to the seam at pi.
    oQuad.m_fCurrentDirection = 3.0f;
    oQuad.m_fTargetDirection = -3.0f;
    for (const auto& c : aTurn)
    {
        // The rows build on each other, each turn starting where the last one ended. 0.01 s adds
        // 0.0628. 0.02 s adds 0.1257 and gives 3.1885, which is above pi and wraps to -3.0947. The
        // last step could cover 0.628 but stops at -3.
        oQuad.Turn(c.m_fDelta);
        EXPECT_NEAR(oQuad.m_fCurrentDirection, c.m_fAfter, 1e-4f) << c.m_fDelta;
        EXPECT_GE(oQuad.m_fCurrentDirection, -s_fPi);
        EXPECT_LE(oQuad.m_fCurrentDirection, s_fPi);
    }
}

TEST(oCAnimQuadDirBlendNode, TheSecondPlayNodeFollowsTheFirstAndTheSectorKeepsThePhase)
{
    oCAnimation aoClips[4];
    for (oCAnimation& r : aoClips)
        r.m_fDuration = 1.0f;
    oCAnimQuadDirBlendNode oQuad;
    oQuad.SetAnimations(&aoClips[0], &aoClips[1], &aoClips[2], &aoClips[3]);
    EXPECT_EQ(oQuad.GetPlayNode(1).GetAnimation(), &aoClips[0]);
    EXPECT_EQ(oQuad.GetDuration(), 1.0f);
    oQuad.SetLooping(true);
    oQuad.SetTime(0.3f);
    // Current and target are equal, so the update does not turn. 2 rad is 0.43 past left (pi / 2),
    // less than pi / 4, so left is the primary: clip 2 goes to play node 0 and its neighbour, clip
    // 1, to play node 1.
    oQuad.m_fCurrentDirection = oQuad.m_fTargetDirection = 2.0f;
    oQuad.Update(Step(0.1f));
    EXPECT_EQ(oQuad.GetPlayNode(0).GetAnimation(), &aoClips[2]);
    EXPECT_EQ(oQuad.GetPlayNode(1).GetAnimation(), &aoClips[1]);
    // The clip has changed, yet the time runs on from 0.3 to 0.4 and does not restart; the second
    // play node is given the same time.
    EXPECT_NEAR(oQuad.GetTime(), 0.4f, 1e-6f);
    EXPECT_NEAR(oQuad.GetPlayNode(1).GetTime(), 0.4f, 1e-6f);
    oQuad.SetSpeed(2.0f);
    EXPECT_EQ(oQuad.GetSpeed(), 2.0f);
    EXPECT_EQ(oQuad.GetPlayNode(1).m_fSpeed, 2.0f);
    // A copy runs its own play nodes.
    oCAnimQuadDirBlendNode oCopy(oQuad);
    // The lerp holds pointers to the play nodes. Copied member by member they would still lead to
    // the nodes of oQuad, so the copy has to link its own.
    EXPECT_EQ(oCopy.GetLerp().GetFirst(), &oCopy.GetPlayNode(0));
    EXPECT_EQ(oCopy.GetLerp().GetSecond(), &oCopy.GetPlayNode(1));
}

TEST(oCAnimQuadDirTwoSpeedBlendNode, TheHeavierSetLeadsAndBothCyclesLastTheBlendedLength)
{
    const struct
    {
        // At 0.75 the fast set leads; an even mix of 0.5 goes to the slow set.
        float m_fMix;
        bool m_bFastLeads;
    } aCases[] = {{0.75f, true}, {0.5f, false}};
    for (const auto& c : aCases)
    {
        oCAnimation oSlowClip, oFastClip;
        oSlowClip.m_fDuration = 2.0f;
        oFastClip.m_fDuration = 1.0f;
        oCAnimQuadDirTwoSpeedBlendNode oNode;
        oNode.GetSlow().SetAnimations(&oSlowClip, &oSlowClip, &oSlowClip, &oSlowClip);
        oNode.GetFast().SetAnimations(&oFastClip, &oFastClip, &oFastClip, &oFastClip);
        oNode.GetSlow().SetLooping(true);
        oNode.GetFast().SetLooping(true);
        oNode.m_fCurrentMix = oNode.m_fTargetMix = c.m_fMix;
        oNode.GetFast().SetTime(0.4f);
        // 0.2 s is 10 % of the slow clip, while the fast set stands at 40 %. The differing phases
        // and directions show which set was copied to the other.
        oNode.GetSlow().SetTime(0.8f * 0.25f);
        oNode.GetFast().m_fCurrentDirection = 1.0f;
        oNode.GetSlow().m_fCurrentDirection = -1.0f;
        // With no time passing neither set advances or turns, so any change comes from the
        // matching alone.
        oNode.Update(Step(0.0f));
        const oCAnimQuadDirBlendNode& rFollow = c.m_bFastLeads ? oNode.GetSlow() : oNode.GetFast();
        const float fLeadDirection = c.m_bFastLeads ? 1.0f : -1.0f;
        if (c.m_bFastLeads)
            EXPECT_NEAR(rFollow.GetTime(), 0.4f * 2.0f, 1e-5f); // 40 % of the slow clip
        else
            EXPECT_NEAR(rFollow.GetTime(), 0.1f, 1e-5f); // 10 % of the fast clip
        EXPECT_NEAR(rFollow.GetPlayNode(1).GetTime(), rFollow.GetTime(), 1e-6f) << c.m_fMix;
        EXPECT_EQ(rFollow.m_fCurrentDirection, fLeadDirection) << c.m_fMix;
        // The target is copied along with the current direction, so the follower does not start
        // turning away on its own.
        EXPECT_EQ(rFollow.m_fTargetDirection, fLeadDirection) << c.m_fMix;
        // L = (1 - c) x 2 + c x 1: each set's cycle lasts L.
        const float L = (1.0f - c.m_fMix) * 2.0f + c.m_fMix * 1.0f;
        EXPECT_NEAR(2.0f / oNode.GetSlow().GetSpeed(), L, 1e-5f) << c.m_fMix;
        EXPECT_NEAR(1.0f / oNode.GetFast().GetSpeed(), L, 1e-5f) << c.m_fMix;
        EXPECT_EQ(oNode.GetLerp().m_fWeight, c.m_fMix);
    }
}

TEST(oCAnimQuadDirTwoSpeedBlendNode, ASetWithoutAClipOrOfNoDurationTurnsPhaseMatchingOff)
{
    // -1 stands for a fast set without clips, 0 for one whose clips have no length.
    for (const float fFastDuration : {-1.0f, 0.0f})
    {
        oCAnimation oSlowClip, oFastClip;
        oSlowClip.m_fDuration = 2.0f;
        oFastClip.m_fDuration = fFastDuration < 0.0f ? 1.0f : fFastDuration;
        oCAnimQuadDirTwoSpeedBlendNode oNode;
        oNode.GetSlow().SetAnimations(&oSlowClip, &oSlowClip, &oSlowClip, &oSlowClip);
        if (fFastDuration >= 0.0f)
            oNode.GetFast().SetAnimations(&oFastClip, &oFastClip, &oFastClip, &oFastClip);
        oNode.GetSlow().SetLooping(true);
        oNode.GetSlow().SetTime(0.5f);
        oNode.GetFast().SetTime(0.25f);
        for (const float fMix : {0.2f, 0.9f})
        {
            oNode.m_fCurrentMix = oNode.m_fTargetMix = fMix;
            oNode.Update(Step(0.1f));
            for (const oCAnimQuadDirBlendNode* p : {&oNode.GetSlow(), &oNode.GetFast()})
            {
                // A phase is a time divided by a duration; matching against a length of 0 would
                // spread infinities or NaN into the times.
                EXPECT_TRUE(std::isfinite(p->GetTime())) << fFastDuration << " " << fMix;
                EXPECT_EQ(p->GetSpeed(), 1.0f) << fFastDuration << " " << fMix;
            }
        }
        // Two updates of 0.1 s at speed 1: 0.5 + 0.2 = 0.7. This includes the mix of 0.9, where
        // the heavier fast set would otherwise impose its phase.
        EXPECT_NEAR(oNode.GetSlow().GetTime(), 0.7f, 1e-5f) << fFastDuration;
    }
}

TEST(oCAnimQuadDirTwoSpeedBlendNode, TheTimeScaleScalesTheDeltaAndZeroFreezes)
{
    oCAnimation oSlowClip, oFastClip;
    oSlowClip.m_fDuration = 1.0f;
    oFastClip.m_fDuration = 1.0f;
    oCAnimQuadDirTwoSpeedBlendNode oNode;
    oNode.GetSlow().SetAnimations(&oSlowClip, &oSlowClip, &oSlowClip, &oSlowClip);
    oNode.GetFast().SetAnimations(&oFastClip, &oFastClip, &oFastClip, &oFastClip);
    oNode.GetSlow().SetLooping(true);
    oNode.m_fSpeedFactor = 0.5f;
    oNode.Update(Step(0.2f));
    // Both clips last 1 s, so the speeds stay 1 and only the factor counts: 0.2 x 0.5 = 0.1.
    EXPECT_NEAR(oNode.GetSlow().GetTime(), 0.1f, 1e-6f);
    oNode.m_fSpeedFactor = 0.0f;
    oNode.m_fTargetMix = 1.0f;
    oNode.Update(Step(0.2f));
    EXPECT_NEAR(oNode.GetSlow().GetTime(), 0.1f, 1e-6f);
    // The mix runs on the scaled delta too, so it does not start towards its target of 1.
    EXPECT_EQ(oNode.m_fCurrentMix, 0.0f);
    // The blend time sets the rate only above 1e-7 s.
    oNode.SetBlendTime(0.25f);
    EXPECT_EQ(oNode.m_fMixRate, 4.0f);
    oNode.SetBlendTime(0.0f);
    // A blend time of 0 would mean dividing by it, so the call leaves the rate of 1 / 0.25 = 4 in
    // place.
    EXPECT_EQ(oNode.m_fMixRate, 4.0f);
}
} // namespace AnimBlendNodesTest
