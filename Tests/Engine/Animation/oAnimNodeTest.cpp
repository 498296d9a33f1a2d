/*
 * Checks how clips become poses, in steps that build on one another: a node samples a clip into a
 * local pose, poses are blended, and a pose is composed into model space. Small builders make
 * skeletons, clips and poses whose coordinates tell which bone or track a value came from, so
 * expected numbers can be worked out by hand. A node is given a skeleton and a clip, moved in time
 * by SetTime or Advance, and then evaluated into a pose that the caller keeps between calls. That
 * reuse matters, since entries the node doesn't write keep their old contents and root motion is
 * measured from one evaluation to the next.
 */
#include "Engine/Animation/oAnimPoseBlend.h"
#include "Engine/Animation/oCAnimPlayNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace AnimNodeTest
{
constexpr float s_fPi = 3.14159265358979f;

// Turns about +y by an angle in radians. A positive quarter turn carries +z onto +x, which the
// root motion and model space expectations below depend on.
oCQuaternion Yaw(float a_fAngle)
{
    oCQuaternion q;
    q.SetFromAngleAxis(a_fAngle, oCVec3(0.0f, 1.0f, 0.0f));
    return q;
}

oSBoneTransform Key(const oCVec3& a_v3, float a_fYaw = 0.0f)
{
    oSBoneTransform o;
    o.m_v3Translation = a_v3;
    o.m_qRotation = Yaw(a_fYaw);
    return o;
}

// A chain: bone i's parent is bone i - 1, the first is the root.
void Chain(oCSkeleton& a_rSkeleton, const std::vector<std::string>& a_rvNames)
{
    // The cast to a signed type comes before the subtraction, so the first bone gets parent -1,
    // which marks it as the root, instead of a wrapped unsigned value. Parents always precede
    // their children in the list.
    for (std::size_t i = 0; i < a_rvNames.size(); ++i)
        a_rSkeleton.AddBone(oCString(a_rvNames[i].c_str())).m_iParentIndex = std::int32_t(i) - 1;
    // Runs once, after the names and parents of the whole chain are in place.
    a_rSkeleton.Rebuild();
}

// A one-second clip; each track moves along x from 0 to its index + 1.
void Clip(oCAnimation& a_rClip, const std::vector<std::string>& a_rvTracks, float a_fDuration = 1.0f)
{
    a_rClip.m_fDuration = a_fDuration;
    for (std::size_t i = 0; i < a_rvTracks.size(); ++i)
    {
        // The index + 1 in the end key makes tracks tell themselves apart: half-way through a
        // one-second clip track 0 gives x 0.5, track 1 gives 1.0 and track 2 gives 1.5. A bone
        // tied to the wrong track therefore shows up as a wrong x.
        oCAnimationTrack& rTrack = a_rClip.AddTrack(oCString(a_rvTracks[i].c_str()));
        rTrack.AddKey(0.0f, Key(oCVec3(0.0f, 0.0f, 0.0f)));
        rTrack.AddKey(a_fDuration, Key(oCVec3(float(i + 1), 0.0f, 0.0f)));
    }
}

void ExpectVec(const oCVec3& a_v3, const oCVec3& a_v3Expected, const std::string& a_rsWhat)
{
    EXPECT_NEAR(a_v3.m_fX, a_v3Expected.m_fX, 1e-4f) << a_rsWhat;
    EXPECT_NEAR(a_v3.m_fY, a_v3Expected.m_fY, 1e-4f) << a_rsWhat;
    EXPECT_NEAR(a_v3.m_fZ, a_v3Expected.m_fZ, 1e-4f) << a_rsWhat;
}

// Same rotation (q and -q are one).
void ExpectRotation(const oCQuaternion& a_q, const oCQuaternion& a_qExpected, const std::string& a_rsWhat)
{
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // and its absolute value makes q and -q equal. The tolerance of 1e-5 lets through a difference
    // of roughly 0.009 radians, so this check is coarser than the one for vectors.
    const float fDot = std::fabs(a_q.m_fX * a_qExpected.m_fX + a_q.m_fY * a_qExpected.m_fY +
                                 a_q.m_fZ * a_qExpected.m_fZ + a_q.m_fW * a_qExpected.m_fW);
    EXPECT_NEAR(fDot, 1.0f, 1e-5f) << a_rsWhat;
}

TEST(oCAnimEvalNode, BonesFindTheirTracksByTheNameAfterTheLastColon)
{
    struct oSCase
    {
        const char* m_pBone;
        const char* m_pTrack;
        bool m_bMatch;
    };
    // Only what follows the last colon counts, on both sides, and case matters. "a:b:Hand" is cut
    // to "Hand" and so meets "Hand" as well as "b:Hand", while "Spine:rig" is cut to "rig" and
    // misses "Spine". "End:" and "other:" match because nothing is left of either name, but "End:"
    // against "End" does not.
    const oSCase aCases[] = {
        {"hero:Spine", "rig:Spine", true},  {"Spine", "rig:Spine", true},  {"a:b:Hand", "Hand", true},
        {"a:b:Hand", "b:Hand", true},       {"End:", "other:", true},      {"Spine", "spine", false},
        {"hero:Spine", "Spine:rig", false}, {"Spine", "Spine2", false},    {"End:", "End", false},
    };
    for (const oSCase& c : aCases)
    {
        oCSkeleton oSkeleton;
        Chain(oSkeleton, {"root", c.m_pBone});
        oCAnimation oClip;
        // The tracks stand in the opposite order to the bones: the tested track is 0 and "root" is
        // 1. A lookup by position instead of by name would swap the two and fail the checks below.
        Clip(oClip, {c.m_pTrack, "root"});
        oCAnimEvalNode oNode;
        oNode.SetSkeleton(&oSkeleton);
        oNode.SetAnimation(&oClip);
        const std::string sWhat = std::string(c.m_pBone) + " / " + c.m_pTrack;
        EXPECT_EQ(oNode.GetTrackIndex(1), c.m_bMatch ? 0 : -1) << sWhat;
        EXPECT_EQ(oNode.GetTrackIndex(0), 1) << sWhat;
        // The skeleton has two bones, so 2 is one past the end. An index out of range answers -1,
        // the same as a bone without a track.
        EXPECT_EQ(oNode.GetTrackIndex(2), -1) << sWhat;
    }
}

TEST(oCAnimEvalNode, UnmatchedBonesKeepTheirEntryAndKeylessTracksGiveTheBindTransform)
{
    oCSkeleton oSkeleton;
    Chain(oSkeleton, {"root", "arm", "hand", "tip"});
    oCMatrix4 m4Bind;
    m4Bind.SetRotationTranslation(oCVec3(0.0f, 5.0f, 0.0f), Yaw(0.5f));
    // Only "hand" gets a bind transform that differs from the other bones, so a result of y 5 and
    // a yaw of 0.5 can't have come from anywhere else.
    oSkeleton.GetBone(2).SetLocalMatrix(m4Bind);
    oCAnimation oClip;
    Clip(oClip, {"root", "arm"});
    oClip.AddTrack(oCString("hand")); // no keys
    oCAnimEvalNode oNode;
    oNode.SetSkeleton(&oSkeleton);
    oNode.SetAnimation(&oClip);
    oNode.SetTime(0.5f);

    oSAnimPose oPose;
    oNode.Evaluate(oPose);
    // The pose was empty and grows to the four bones of the skeleton, not to the three tracks of
    // the clip.
    ASSERT_EQ(oPose.m_vBones.Count(), 4u);
    ExpectVec(oPose.m_vBones[0].m_v3Translation, oCVec3(0.5f, 0.0f, 0.0f), "root sampled");
    // "arm" is track 1 and runs from x 0 to x 2, so at 0.5 of one second it stands at 1.
    ExpectVec(oPose.m_vBones[1].m_v3Translation, oCVec3(1.0f, 0.0f, 0.0f), "arm sampled");
    ExpectVec(oPose.m_vBones[2].m_v3Translation, oCVec3(0.0f, 5.0f, 0.0f), "hand at its bind");
    ExpectRotation(oPose.m_vBones[2].m_qRotation, Yaw(0.5f), "hand at its bind");
    ExpectVec(oPose.m_vBones[3].m_v3Translation, oCVec3(), "tip grown as identity");
    EXPECT_EQ(oPose.m_iRootBoneIndex, 0);

    // What the pose held for the unmatched bone stays.
    oPose.m_vBones[3] = Key(oCVec3(7.0f, 8.0f, 9.0f));
    // The pose already has four entries and needs no growing, so the identity seen above is not
    // written again. A caller who reuses a pose must expect an unmatched bone to keep whatever was
    // there before.
    oNode.Evaluate(oPose);
    ExpectVec(oPose.m_vBones[3].m_v3Translation, oCVec3(7.0f, 8.0f, 9.0f), "tip kept");

    // Setting the clip to none empties the pose; back again it evaluates.
    oNode.SetAnimation(nullptr);
    // Taking the clip away also drops the bone to track table, so bone 0 no longer answers with
    // the index it had.
    EXPECT_EQ(oNode.GetTrackIndex(0), -1);
    oNode.Evaluate(oPose);
    EXPECT_TRUE(oPose.IsEmpty());
    oNode.SetAnimation(&oClip);
    oNode.Evaluate(oPose);
    ASSERT_EQ(oPose.m_vBones.Count(), 4u);
    ExpectVec(oPose.m_vBones[1].m_v3Translation, oCVec3(1.0f, 0.0f, 0.0f), "arm again");
}

TEST(oCAnimEvalNode, DirectModeFollowsTheTracksAndASkeletonEndsIt)
{
    oCAnimation oClip;
    Clip(oClip, {"a", "b", "c"});
    // Declared before the node, which holds it until the node goes.
    oCSkeleton oSkeleton;
    oCAnimEvalNode oNode;
    oNode.SetDirectMode(true);
    oNode.SetAnimation(&oClip);
    oNode.SetTime(1.0f);
    oSAnimPose oPose;
    oNode.Evaluate(oPose);
    // With no skeleton the pose takes its size from the clip, and entry i is track i.
    ASSERT_EQ(oPose.m_vBones.Count(), 3u);
    ExpectVec(oPose.m_vBones[2].m_v3Translation, oCVec3(3.0f, 0.0f, 0.0f), "third track");
    EXPECT_EQ(oNode.GetTrackIndex(1), 1);

    // Without a skeleton and outside direct mode there is nothing to pose.
    oNode.SetDirectMode(false);
    oNode.Evaluate(oPose);
    EXPECT_TRUE(oPose.IsEmpty());

    Chain(oSkeleton, {"c"});
    // The order is the point here: direct mode is switched on first, and setting a skeleton
    // afterwards switches it off. The same two calls the other way round leave direct mode on, as
    // the end of this test shows.
    oNode.SetDirectMode(true);
    oNode.SetSkeleton(&oSkeleton);
    EXPECT_FALSE(oNode.IsDirectMode());
    oNode.Evaluate(oPose);
    ASSERT_EQ(oPose.m_vBones.Count(), 1u);
    // The single bone "c" is matched by name to track 2, whose end key is x 3. Had the node still
    // followed the tracks in order, entry 0 would be track "a" at x 1.
    ExpectVec(oPose.m_vBones[0].m_v3Translation, oCVec3(3.0f, 0.0f, 0.0f), "bone c");

    // Direct mode asked with the skeleton held follows the tracks again.
    oNode.SetDirectMode(true);
    oNode.Evaluate(oPose);
    EXPECT_EQ(oPose.m_vBones.Count(), 3u);
}

TEST(oCAnimEvalNode, HoldsItsSkeletonAndClipUntilItLetsGo)
{
    oCSkeleton oSkeleton;
    Chain(oSkeleton, {"root"});
    oCAnimation oClip;
    Clip(oClip, {"root"});
    {
        // The inner scope ends the life of both nodes before the counts are read again, while the
        // skeleton and the clip, which live on the stack, are still there to be asked.
        oCAnimEvalNode oNode;
        oNode.SetSkeleton(&oSkeleton);
        oNode.SetAnimation(&oClip);
        EXPECT_GT(oClip.GetRefCount(), 0);
        EXPECT_GT(oSkeleton.GetRefCount(), 0);
        // The copy takes references of its own, so clearing the clip on the first node leaves the
        // clip with at least one holder.
        oCAnimEvalNode oCopy(oNode);
        oNode.SetAnimation(nullptr);
        EXPECT_GT(oClip.GetRefCount(), 0) << "the copy holds it";
    }
    // Both counts must be back at zero here: a copy that took a reference without giving it back,
    // or gave back one it never took, would show.
    EXPECT_EQ(oClip.GetRefCount(), 0);
    EXPECT_EQ(oSkeleton.GetRefCount(), 0);
}

// The root turns from 90 to 135 degrees while it moves one unit along its
// heading at the start (+x) and rises.
TEST(oCAnimEvalNode, RootMotionTakesTheStepInTheStartHeadingWithoutItsRise)
{
    oCSkeleton oSkeleton;
    Chain(oSkeleton, {"root", "arm"});
    oCAnimation oClip;
    oClip.m_fDuration = 1.0f;
    oCAnimationTrack& rRoot = oClip.AddTrack(oCString("root"));
    // At a yaw of 90 degrees the root faces +x, so the clip's move from x 2 to x 3 is one unit
    // straight ahead. The start lies away from the origin so that a position mistaken for a step
    // would stand out.
    rRoot.AddKey(0.0f, Key(oCVec3(2.0f, 0.0f, 3.0f), 0.5f * s_fPi));
    rRoot.AddKey(1.0f, Key(oCVec3(3.0f, 0.7f, 3.0f), 0.75f * s_fPi));

    struct oSCase
    {
        oSRootMotion m_eMode;
        float m_fScale;
        oCVec3 m_v3Delta;
        float m_fTurn;
    };
    // With rotation the step is given in the root's starting frame: the move along +x becomes (0,
    // 0, 1), and the turn is 135 - 90 = 45 degrees. Scale 2 doubles the step but leaves the turn
    // alone. Without rotation the step stays in the clip's own axes as (1, 0, 0) and the turn is
    // none. The rise of 0.7 appears in neither mode.
    const oSCase aCases[] = {
        {oSRootMotion::TranslationXZRotationY, 1.0f, oCVec3(0.0f, 0.0f, 1.0f), 0.25f * s_fPi},
        {oSRootMotion::TranslationXZRotationY, 2.0f, oCVec3(0.0f, 0.0f, 2.0f), 0.25f * s_fPi},
        {oSRootMotion::TranslationXZNoRotation, 1.0f, oCVec3(1.0f, 0.0f, 0.0f), 0.0f},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sWhat = "mode " + std::to_string(int(c.m_eMode)) + " scale " + std::to_string(c.m_fScale);
        oCAnimEvalNode oNode;
        oNode.SetSkeleton(&oSkeleton);
        oNode.SetAnimation(&oClip);
        oNode.m_eRootMotion = c.m_eMode;
        oNode.m_fRootMotionScale = c.m_fScale;
        // Clears the stored root state before the first evaluation, which then has no earlier
        // sample to measure from and must yield a zero step.
        oNode.ResetRootMotion();
        oSAnimPose oPose;
        oNode.Evaluate(oPose);
        ExpectVec(oPose.m_v3RootTranslationDelta, oCVec3(), sWhat + ": no step yet");

        oNode.SetTime(1.0f);
        // The same pose and node are used again on purpose: the step is the difference between
        // this evaluation at 1.0 and the previous one at 0.0.
        oNode.Evaluate(oPose);
        EXPECT_EQ(oPose.m_iRootBoneIndex, 0) << sWhat;
        ExpectVec(oPose.m_v3RootTranslationDelta, c.m_v3Delta, sWhat);
        ExpectRotation(oPose.m_qRootRotationDelta, Yaw(c.m_fTurn), sWhat);
        // The root itself is not posed: it keeps the identity it grew with.
        ExpectVec(oPose.m_vBones[0].m_v3Translation, oCVec3(), sWhat + ": root entry");

        // Paused: the same time again gives no motion.
        oNode.Evaluate(oPose);
        ExpectVec(oPose.m_v3RootTranslationDelta, oCVec3(), sWhat + ": paused");
        ExpectRotation(oPose.m_qRootRotationDelta, oCQuaternion(), sWhat + ": paused");
    }
}

TEST(oCAnimEvalNode, YawAndInverseRotation)
{
    // The angles stay within half a turn either way, so each comes back as it went in, sign
    // included, without being wrapped.
    const float aAngles[] = {0.0f, 0.3f, -1.2f, 0.5f * s_fPi, 3.0f};
    for (float f : aAngles)
        EXPECT_NEAR(oQuaternionGetYaw(Yaw(f)), f, 1e-4f) << f;
    // The forward axis straight up: the sign of the turn decides.
    oCQuaternion qUp;
    // A quarter turn of -90 degrees about x takes +z to +y, and the forward axis then has no
    // horizontal part to read a heading from. The result still has to be a quarter turn, and its
    // sign is left open by the absolute value.
    qUp.SetFromAngleAxis(-0.5f * s_fPi, oCVec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(std::fabs(oQuaternionGetYaw(qUp)), 0.5f * s_fPi, 1e-4f);
    const oCVec3 v3(1.0f, 2.0f, 3.0f);
    ExpectVec(oQuaternionInverseRotate(Yaw(0.7f), Yaw(0.7f).Rotate(v3)), v3, "undone");
}

// A looping one-second clip whose root moves from x 0 to x 1.
struct oSMovingRoot
{
    oCSkeleton m_oSkeleton;
    oCAnimation m_oClip;
    oSMovingRoot()
    {
        Chain(m_oSkeleton, {"root"});
        Clip(m_oClip, {"root"});
    }
};

TEST(oCAnimPlayNode, AWrapFrameYieldsNoRootMotionThenStepsResume)
{
    // Declared before the node, which holds references to both the clip and the skeleton and so
    // has to go first.
    oSMovingRoot o;
    oCAnimPlayNode oNode;
    oNode.SetSkeleton(&o.m_oSkeleton);
    oNode.SetAnimation(&o.m_oClip);
    oNode.m_eRootMotion = oSRootMotion::TranslationXZNoRotation;
    oSAnimPose oPose;
    // Steps of 0.4 give the times 0.4, 0.8, 1.2 wrapped to 0.2, and 0.6. In the third frame the
    // plain difference would be 0.2 - 0.8 = -0.6 and would throw the root backwards, so that frame
    // yields zero. The fourth measures from 0.2 again and gives 0.4.
    const float aExpected[] = {0.4f, 0.4f, 0.0f, 0.4f};
    const float aTimes[] = {0.4f, 0.8f, 0.2f, 0.6f};
    for (int i = 0; i < 4; ++i)
    {
        // Each frame advances once and then evaluates once. The first frame already yields a full
        // step, measured from time 0.
        oNode.Advance(0.4f);
        EXPECT_NEAR(oNode.GetTime(), aTimes[i], 1e-5f) << i;
        oNode.Evaluate(oPose);
        EXPECT_NEAR(oPose.m_v3RootTranslationDelta.m_fX, aExpected[i], 1e-5f) << i;
    }
}

TEST(oCAnimPlayNode, TimeRunsBySpeedAndWrapsOrHoldsAtTheEnds)
{
    struct oSCase
    {
        bool m_bLoop;
        float m_fSpeed;
        float m_fStart;
        float m_fDelta;
        // A negative value is no time at all: it marks the case whose exact result can't be
        // foretold and is only checked for range.
        float m_fTime;
        // The number of durations added to bring the time back onto the clip, hence negative when
        // playing forwards and positive when playing backwards.
        std::int32_t m_iWraps;
    };
    // Running past the end, 0.9 + 0.25 = 1.15 takes -1 wrap to 0.15; backwards, 0.25 - 0.5 = -0.25
    // takes +1 to 0.75. Landing exactly on an end doesn't wrap further: 3.0 becomes 1.0 after two
    // wraps, not 0.0 after three. Without looping the time is held at 0 or 1 and no wrap is
    // counted. A delta that is not a number puts the time at 0.
    const oSCase aCases[] = {
        {true, 1.0f, 0.9f, 0.25f, 0.15f, -1},   {true, -1.0f, 0.25f, 0.5f, 0.75f, 1},
        {true, 1.0f, 0.0f, 3.0f, 1.0f, -2},     {true, 1.0f, 0.5f, 2.75f, 0.25f, -3},
        {true, -1.0f, 0.5f, 0.5f, 0.0f, 0},     {true, -1.0f, 0.5f, 1.5f, 0.0f, 1},
        {false, 1.0f, 0.9f, 0.25f, 1.0f, 0},    {false, -1.0f, 0.1f, 0.25f, 0.0f, 0},
        {true, 2.0f, 0.0f, 0.25f, 0.5f, 0},     {true, 1.0f, 0.0f, 1e30f, -1.0f, 0},
        {true, 1.0f, 0.5f, NAN, 0.0f, 0},
    };
    oSMovingRoot o;
    for (const oSCase& c : aCases)
    {
        const std::string sWhat = std::to_string(c.m_fStart) + " + " + std::to_string(c.m_fSpeed) + " x " +
                                  std::to_string(c.m_fDelta) + (c.m_bLoop ? " looping" : "");
        // A new node for each case, so no time carries over. It gets no skeleton, because
        // advancing needs only the clip's duration.
        oCAnimPlayNode oNode;
        oNode.SetAnimation(&o.m_oClip);
        oNode.m_bLoop = c.m_bLoop;
        oNode.m_fSpeed = c.m_fSpeed;
        oNode.SetTime(c.m_fStart);
        const std::int32_t iWraps = oNode.Advance(c.m_fDelta);
        if (c.m_fTime < 0.0f)
        {
            // Far beyond the clip: some time on it, after very many wraps.
            EXPECT_GE(oNode.GetTime(), 0.0f) << sWhat;
            EXPECT_LE(oNode.GetTime(), 1.0f) << sWhat;
            EXPECT_LT(iWraps, -1000000) << sWhat;
            continue;
        }
        EXPECT_NEAR(oNode.GetTime(), c.m_fTime, 1e-5f) << sWhat;
        EXPECT_EQ(iWraps, c.m_iWraps) << sWhat;
    }
    // A clip of no duration keeps the time as it was.
    oCAnimation oEmpty;
    // Above zero, yet short enough to be treated as no duration, so the limit is a small threshold
    // and not zero itself. Wrapping by such a length would mean millions of wraps for a one-second
    // step.
    oEmpty.m_fDuration = 5e-8f;
    oCAnimPlayNode oNode;
    oNode.SetAnimation(&oEmpty);
    oNode.SetTime(0.3f);
    oNode.Advance(1.0f);
    // Compared exactly, since the time must not be touched, not merely come out close.
    EXPECT_EQ(oNode.GetTime(), 0.3f);
}

// Builds a pose in which y is the bone's index and x and yaw are the same for all bones and for
// the root deltas. After a blend, y shows which bone was read and x shows how far the blend went.
oSAnimPose Pose(std::uint32_t a_uBones, float a_fX, float a_fYaw, std::int32_t a_iRoot = -1)
{
    oSAnimPose o;
    o.Resize(a_uBones);
    for (std::uint32_t i = 0; i < a_uBones; ++i)
        o.m_vBones[i] = Key(oCVec3(a_fX, float(i), 0.0f), a_fYaw);
    o.m_iRootBoneIndex = a_iRoot;
    o.m_v3RootTranslationDelta = oCVec3(a_fX, 0.0f, 0.0f);
    o.m_qRootRotationDelta = Yaw(a_fYaw);
    return o;
}

TEST(oSAnimPose, BlendMixesTheCommonBonesAndKeepsTheRestOfTheFirst)
{
    const oSAnimPose oA = Pose(3, 0.0f, 0.0f);
    const oSAnimPose oB = Pose(2, 4.0f, 1.0f);
    oSAnimPose oOut;
    // A value neither input has, so that finding it afterwards proves Blend doesn't write the root
    // index.
    oOut.m_iRootBoneIndex = 7;
    oSAnimPose::Blend(oOut, 0.25f, oA, oB);
    ASSERT_EQ(oOut.m_vBones.Count(), 3u);
    // A quarter of the way from x 0 to x 4 is 1; y is 1 in both inputs because it is the bone's
    // index. Bone 2 exists only in the first pose and is taken over unblended.
    ExpectVec(oOut.m_vBones[1].m_v3Translation, oCVec3(1.0f, 1.0f, 0.0f), "bone 1");
    ExpectRotation(oOut.m_vBones[1].m_qRotation, Yaw(0.25f), "bone 1");
    ExpectVec(oOut.m_vBones[2].m_v3Translation, oCVec3(0.0f, 2.0f, 0.0f), "bone 2 is a's");
    ExpectVec(oOut.m_v3RootTranslationDelta, oCVec3(1.0f, 0.0f, 0.0f), "root step");
    ExpectRotation(oOut.m_qRootRotationDelta, Yaw(0.25f), "root turn");
    EXPECT_EQ(oOut.m_iRootBoneIndex, 7);

    // b fuller than a: a's count; the output may be either input.
    oSAnimPose oInPlace = oB;
    // The output is also the first input here, so its two bones set the count and the third bone
    // of the other pose is ignored. Half-way from 4 to 0 is 2.
    oSAnimPose::Blend(oInPlace, 0.5f, oInPlace, oA);
    ASSERT_EQ(oInPlace.m_vBones.Count(), 2u);
    ExpectVec(oInPlace.m_vBones[1].m_v3Translation, oCVec3(2.0f, 1.0f, 0.0f), "in place");
    oSAnimPose oIntoB = oB;
    // The harder case of sharing: the output is the second input and has to grow from two bones to
    // three while its own old values are still needed for the blend.
    oSAnimPose::Blend(oIntoB, 0.5f, oA, oIntoB);
    ASSERT_EQ(oIntoB.m_vBones.Count(), 3u);
    ExpectVec(oIntoB.m_vBones[0].m_v3Translation, oCVec3(2.0f, 0.0f, 0.0f), "into b");
    ExpectVec(oIntoB.m_vBones[2].m_v3Translation, oCVec3(0.0f, 2.0f, 0.0f), "into b, a's rest");

    // The inner nodes' in-place blend: the same mend, and empty sides.
    oSAnimPose oInOut = oA;
    oBlendAnimPose(oInOut, oB, 0.5f);
    ASSERT_EQ(oInOut.m_vBones.Count(), 3u);
    ExpectVec(oInOut.m_vBones[0].m_v3Translation, oCVec3(2.0f, 0.0f, 0.0f), "in-out bone 0");
    oSAnimPose oEmpty;
    // An empty pose on the second side changes nothing, while an empty one on the first side takes
    // the bones of the other, as the next check shows. Neither is blended against identity.
    oBlendAnimPose(oInOut, oEmpty, 0.5f);
    EXPECT_EQ(oInOut.m_vBones.Count(), 3u);
    oBlendAnimPose(oEmpty, oB, 0.5f);
    EXPECT_EQ(oEmpty.m_vBones.Count(), 2u);
}

TEST(oSAnimPose, MaskedBlendScalesBonesByTheTableAndTheRootByItsEntryAlone)
{
    const oSAnimPose oA = Pose(4, 0.0f, 0.0f, 3);
    const oSAnimPose oB = Pose(4, 8.0f, 0.0f, 3);
    // Each bone's entry is multiplied by the blend factor: 0.5 x 0.25 = 0.125 for bone 3, which
    // gives x 1 out of 8. The root deltas use the entry of the root bone, here 3, without the
    // factor: 0.25 of 8 is 2.
    const float afWeights[] = {1.0f, 0.0f, 0.5f, 0.25f};
    oSAnimPose oOut = oA;
    oSAnimPose::BlendMasked(oOut, 0.5f, oA, oB, afWeights, 4);
    EXPECT_NEAR(oOut.m_vBones[0].m_v3Translation.m_fX, 4.0f, 1e-5f);
    EXPECT_NEAR(oOut.m_vBones[1].m_v3Translation.m_fX, 0.0f, 1e-5f);
    EXPECT_NEAR(oOut.m_vBones[2].m_v3Translation.m_fX, 2.0f, 1e-5f);
    EXPECT_NEAR(oOut.m_vBones[3].m_v3Translation.m_fX, 1.0f, 1e-5f) << "an eighth of the way";
    EXPECT_NEAR(oOut.m_v3RootTranslationDelta.m_fX, 2.0f, 1e-5f) << "a quarter of the way";

    // Different roots: the output's root deltas stay.
    oSAnimPose oOtherRoot = Pose(4, 8.0f, 0.0f, 1);
    // The roots now differ, 3 against 1, so there is no single entry to weigh the deltas by. The 9
    // is a marker that has to survive the call.
    oOut.m_v3RootTranslationDelta = oCVec3(9.0f, 0.0f, 0.0f);
    oSAnimPose::BlendMasked(oOut, 0.5f, oA, oOtherRoot, afWeights, 4);
    EXPECT_EQ(oOut.m_v3RootTranslationDelta.m_fX, 9.0f);

    // Assign copies bones and deltas, not the root index.
    oSAnimPose oCopy;
    oSAnimPose::Assign(oCopy, oB);
    EXPECT_EQ(oCopy.m_vBones.Count(), 4u);
    EXPECT_EQ(oCopy.m_v3RootTranslationDelta.m_fX, 8.0f);
    // A fresh pose has root index -1 and keeps it, though the source says 3. Code that needs the
    // index after Assign must copy it on its own.
    EXPECT_EQ(oCopy.m_iRootBoneIndex, -1);
}

TEST(oSAnimPose, ModelSpaceComposesParentsFirstAndRefusesAnotherBoneCount)
{
    oCSkeleton oSkeleton;
    std::vector<std::string> vNames;
    for (int i = 0; i < 31; ++i)
        vNames.push_back("b" + std::to_string(i));
    Chain(oSkeleton, vNames);
    oSAnimPose oPose;
    oPose.Resize(31);
    // The root stands at z 1 and is turned a quarter, so the offset of bone 1 along z is carried
    // onto +x. Composing the child before its parent, or leaving out the parent's turn, would give
    // (0, 0, 2) or worse instead of (1, 0, 1).
    oPose.m_vBones[0] = Key(oCVec3(0.0f, 0.0f, 1.0f), 0.5f * s_fPi);
    oPose.m_vBones[1] = Key(oCVec3(0.0f, 0.0f, 1.0f));
    oPose.m_v3RootTranslationDelta = oCVec3(0.0f, 0.0f, 2.0f);
    oSAnimModelPose oModel;
    oSAnimPose::ToModelSpace(oPose, oSkeleton, oModel);
    ASSERT_EQ(oModel.m_vBoneMatrices.Count(), 31u);
    // Bone 1 is one unit along its parent's turned z: +x from the parent.
    ExpectVec(oModel.m_vBoneMatrices[1].GetTranslation(), oCVec3(1.0f, 0.0f, 1.0f), "bone 1");
    // The root step goes into the transform of the whole pose and not into the bone matrices: bone
    // 1 stays at z 1, and the bounds also end at z 1 and not at 3.
    ExpectVec(oModel.m_m4Transform.GetTranslation(), oCVec3(0.0f, 0.0f, 2.0f), "root motion");
    ExpectVec(oModel.m_b3Bounds.m_v3Max, oCVec3(1.0f, 0.0f, 1.0f), "bounds");

    oPose.Resize(30);
    oSAnimPose::ToModelSpace(oPose, oSkeleton, oModel);
    // A pose with 30 entries for 31 bones is refused by emptying the output, so the matrices of
    // the previous call don't linger as if they were current.
    EXPECT_EQ(oModel.m_vBoneMatrices.Count(), 0u);
}

TEST(oAnimSampleClip, SamplesAPoseAndItsModelFormWithoutANode)
{
    oCSkeleton oSkeleton;
    Chain(oSkeleton, {"root", "arm"});
    oCAnimation oClip;
    Clip(oClip, {"root", "arm"});
    oSAnimPose oPose;
    oAnimSampleClipPose(&oSkeleton, &oClip, 1.5f, oPose);
    ASSERT_EQ(oPose.m_vBones.Count(), 2u);
    ExpectVec(oPose.m_vBones[1].m_v3Translation, oCVec3(1.0f, 0.0f, 0.0f), "looping: 1.5 is 0.5");
    oSAnimModelPose oModel;
    oAnimSampleClipModelPose(&oSkeleton, &oClip, 0.5f, oModel);
    ASSERT_EQ(oModel.m_vBoneMatrices.Count(), 2u);
    // Model space adds up the chain: the root is at 0.5 and the arm another 1.0 from it, together
    // 1.5.
    ExpectVec(oModel.m_vBoneMatrices[1].GetTranslation(), oCVec3(1.5f, 0.0f, 0.0f), "arm in model space");
    // Sampling leaves no reference on the clip once the call is over, so a clip on the stack can
    // be passed.
    EXPECT_EQ(oClip.GetRefCount(), 0);
    // Nothing to sample leaves the model pose alone.
    oAnimSampleClipModelPose(&oSkeleton, nullptr, 0.5f, oModel);
    // Unlike a mismatch in bone count, a null clip leaves the earlier result in place, so a caller
    // can't tell from the output alone that nothing was sampled.
    EXPECT_EQ(oModel.m_vBoneMatrices.Count(), 2u);
}

TEST(oIAnimNode, NodeClassesAreRegisteredUnderTheirIdentifiers)
{
    oCAnimEvalNode oEval;
    oCAnimPlayNode oPlay;
    EXPECT_EQ(oEval.GetClassId(), 0x1804u);
    EXPECT_EQ(oPlay.GetClassId(), 0xFA89368u);
    // Asked through the base class, the meta class must still be that of the actual node, and the
    // very object the registry returns for the identifier.
    const oIAnimNode& rNode = oPlay;
    ASSERT_NE(rNode.GetMetaClass(), nullptr);
    EXPECT_EQ(rNode.GetMetaClass(), oFindMetaClassById(0xFA89368));
    EXPECT_STREQ(rNode.GetMetaClass()->GetNameText(), "oCAnimPlayNode");
    const std::pair<std::uint32_t, const char*> aClasses[] = {
        {0x2F54A43, "oIAnimNode"},           {0x1804, "oCAnimEvalNode"},
        {0x1DA1CB, "oCAnimBlendNode"},       {0x30F9959, "oCAnimAutoLerpNode"}, {0x2F5A7FC, "oCAnimLerpNode"},
        {0xFA89E0D, "oCAnimMultiBlendNode"}, {0xFADF24B, "oCAnimQuadDirBlendNode"},
        {0xFB0902D, "oCAnimQuadDirTwoSpeedBlendNode"},
    };
    for (const auto& c : aClasses)
    {
        // Looked up by identifier only, without making an instance. The null check stops the whole
        // test at the first class not found, before its name is read.
        oIMetaClass* pClass = oFindMetaClassById(c.first);
        ASSERT_NE(pClass, nullptr) << c.second;
        EXPECT_STREQ(pClass->GetNameText(), c.second);
    }
}
} // namespace AnimNodeTest
