/*
 * Plays animatics made of hand-built clips on a one-bone skeleton, advancing the player in fixed
 * frames and comparing its current animatic, times and root with values worked out in advance. The
 * fixture owns skeleton, clips and player; the player's set owns the group, whose alternates hold
 * the clips by raw pointer, so the player has to go first. Hooks turn the player's callbacks into
 * lambdas that act on the player, its groups or its alternates in the middle of a call. Many
 * checks therefore concern what remains reachable afterwards, and further frames are run so that a
 * pointer left to a freed animatic would be used.
 */
#include "Kernel/Math/oRandom.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Animation/oCAnimaticsPlayer.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Animation/oCExternalAnimaticsGroup.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace AnimaticsPlayerTest
{
// Sums of such steps stay exact over the few seconds played here, so 64 of them make exactly one
// second and the frame on which a time is passed can be counted.
constexpr float s_fFrame = 1.0f / 64.0f; // exact in binary

oSTime Step(float a_fDelta) { return oSTime{a_fDelta, 0.0f}; }

// One bone "root"; a clip moves it along x from 0 to 1 over its duration,
// loaded as the library would leave it.
void Fill(oCAnimation& a_rClip, float a_fDuration, float a_fYaw = 0.0f)
{
    // The duration must match the time of the second key below, because the tests derive notify,
    // wrap and reversed times from it.
    a_rClip.m_fDuration = a_fDuration;
    oCAnimationTrack& rTrack = a_rClip.AddTrack(oCString("root"));
    oSBoneTransform oKey;
    oKey.m_qRotation.SetFromAngleAxis(a_fYaw, oCVec3(0.0f, 1.0f, 0.0f));
    rTrack.AddKey(0.0f, oKey);
    // Only the translation changes between the two keys, so the yaw holds for the whole clip. The
    // rise to 0.5 on y lets a test see that root motion limited to XZ leaves the height out.
    oKey.m_v3Translation = oCVec3(1.0f, 0.5f, 0.0f);
    rTrack.AddKey(a_fDuration, oKey);
    a_rClip.m_uLoaded = 1;
}

// A player on a one-bone skeleton with one group "G" (blend-in 0.2 s) of
// alternates, each holding its own clip of the given duration.
struct oSPlayerFixture
{
    oCSkeleton m_oSkeleton;
    // Held through pointers so that a clip's address survives the growth of the vector: the
    // alternates keep that address.
    std::vector<std::unique_ptr<oCAnimation>> m_vpClips;
    std::unique_ptr<oCAnimaticsPlayer> m_pPlayer = std::make_unique<oCAnimaticsPlayer>();
    // Owned by the player's set: it dangles once the player is destroyed or the group is removed
    // from the set.
    oCAnimaticsGroup* m_pGroup = nullptr;

    explicit oSPlayerFixture(const std::vector<float>& a_rvDurations, float a_fYaw = 0.0f)
    {
        m_oSkeleton.AddBone(oCString("root"));
        m_oSkeleton.Rebuild();
        m_pPlayer->GetBlendNode().SetSkeleton(&m_oSkeleton);
        m_pGroup = m_pPlayer->GetSet().AppendGroup();
        m_pGroup->m_sName.AssignCStr("G");
        // With looping or notification, this places the notify point of a 1 s clip at 0.8 s, from
        // which the tests count their frames.
        m_pGroup->SetBlendInDuration(0.2f);
        for (std::size_t i = 0; i < a_rvDurations.size(); ++i)
        {
            m_vpClips.push_back(std::make_unique<oCAnimation>());
            Fill(*m_vpClips.back(), a_rvDurations[i], a_fYaw);
            // A group appended to the set already has one alternate, so the first duration fills
            // that one and only the following ones add. Two durations thus give two alternates,
            // not three.
            oCAlternateAnimatic* p = i == 0 ? m_pGroup->m_vpAlternates[0] : m_pGroup->AddAlternate();
            p->m_rAnimation.Set(oSStringRef("Anims"), oSStringRef(i == 0 ? "a.oanim" : "b.oanim"));
            p->m_rAnimation.UpdateEmpty();
            // The clip built above is put into the reference directly, so the file names need not
            // exist on disk.
            p->m_rAnimation.HoldResource(m_vpClips.back().get());
        }
    }
    ~oSPlayerFixture()
    {
        // Done before the members go, so that the player never outlives the clips and skeleton it
        // points to. A test whose handler has already destroyed the player leaves an empty
        // pointer, on which this does nothing.
        m_pPlayer.reset();
    }
    // Looks the index up in the group's present list: after alternate 0 is removed, index 0 names
    // the one that was at 1.
    oCAlternateAnimatic* Alternate(std::uint32_t a_u) const { return m_pGroup->m_vpAlternates[a_u]; }
};

// Calls a std::function through an oSCallback.
struct oSHook
{
    std::function<void(void*)> m_fn;
    static intptr_t Call(void* a_pObject, void* a_pArgument)
    {
        // The argument arrives untyped; each lambda that reads it casts it to the structure its
        // own callback passes, a group notification or a root motion.
        static_cast<oSHook*>(a_pObject)->m_fn(a_pArgument);
        return 0;
    }
    oSCallback Callback()
    {
        oSCallback o;
        // The callback keeps this hook's address, so the hook must neither move nor go while the
        // callback can still be called.
        o.Set(this, &Call);
        return o;
    }
};
} // namespace AnimaticsPlayerTest

namespace AnimaticsPlayerTest
{
// The notify point is passed on frame 52, as 51 frames make only 0.797 s and 52 make 0.8125 s.
// Four notifications, at 0.8125, 1.625, 2.4375 and 3.25 s, fit into the 256 frames played; a fifth
// would come at 4.0625 s.
TEST(oCAnimaticsPlayer, LoopingGroupsChainAnAlternateEveryClipLessTheBlendIn)
{
    oSPlayerFixture f({1.0f, 1.0f});
    // The notify callback turns the weights to the other alternate, so that
    // each chained start is a new one.
    oSHook oHook;
    std::vector<float> vfNotified;
    float fNow = 0.0f;
    oHook.m_fn = [&](void* a_p) {
        const auto* pNotify = static_cast<oSAnimaticGroupNotify*>(a_p);
        EXPECT_EQ(pNotify->m_pGroup, f.m_pGroup);
        vfNotified.push_back(fNow);
        // During the notification the old animatic is still the current one, so the weights set
        // here decide the pick that follows it.
        const bool bFirst = f.m_pPlayer->GetCurrentAnimatic() == f.Alternate(0);
        f.m_pGroup->SetProbability(0, bFirst ? 0.0f : 1.0f);
        f.m_pGroup->SetProbability(1, bFirst ? 1.0f : 0.0f);
    };
    f.m_pPlayer->m_oGroupNotifyCallback = oHook.Callback();
    // Leaves alternate 0 as the only possible first pick, which makes the random choice
    // predictable.
    f.m_pGroup->SetProbability(1, 0.0f);
    oSAnimaticPlayParams oParams;
    ASSERT_EQ(f.m_pPlayer->PlayGroup(0, oParams), f.Alternate(0));
    // Negative notify times count back from the clip's end: -0.2 on a 1 s clip means 0.8 s.
    EXPECT_EQ(f.m_pPlayer->GetPlayParams().m_fNotifyTime, -0.2f);
    for (int i = 0; i < 4 * 64; ++i)
    {
        fNow += s_fFrame;
        f.m_pPlayer->Advance(Step(s_fFrame));
    }
    // Every 0.8 s, to the frame: a clip starts on the frame its forerunner
    // passed 0.8 s.
    ASSERT_GE(vfNotified.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        const float fSpacing = vfNotified[i] - (i == 0 ? 0.0f : vfNotified[i - 1]);
        EXPECT_GE(fSpacing, 0.8f - 1e-5f) << i;
        // Of whole frame counts only 52 lies within both bounds: 51 frames fall short of 0.8 s and
        // 53, 0.828 s, exceed 0.8 s plus a frame.
        EXPECT_LT(fSpacing, 0.8f + s_fFrame) << i;
    }
    EXPECT_NE(f.m_pPlayer->GetCurrentAnimatic(), f.m_pPlayer->GetPreviousAnimatic());
}

// The notify time is limited to the clip's length: a blend-in of 0.2 s on a clip of 0.1 s gives
// -0.1, the clip's own start. In the 64 frames the clip runs about ten times without a
// notification and without changing the alternate.
TEST(oCAnimaticsPlayer, AClipShorterThanTheBlendInNotifiesAtItsStartAndSimplyRepeats)
{
    oSPlayerFixture f({0.1f});
    oSHook oHook;
    int iNotified = 0;
    oHook.m_fn = [&](void*) { ++iNotified; };
    f.m_pPlayer->m_oGroupNotifyCallback = oHook.Callback();
    f.m_pPlayer->PlayGroup(0, oSAnimaticPlayParams());
    EXPECT_NEAR(f.m_pPlayer->GetPlayParams().m_fNotifyTime, -0.1f, 1e-7f);
    for (int i = 0; i < 64; ++i)
        f.m_pPlayer->Advance(Step(s_fFrame));
    EXPECT_EQ(iNotified, 0);
    EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), f.Alternate(0));
    // Without loop the owner is told once and nothing new starts.
    oSPlayerFixture g({1.0f, 1.0f});
    // The hook and its count are shared with the first player. The count is still 0 here, so the 1
    // expected below comes from this player alone.
    g.m_pPlayer->m_oGroupNotifyCallback = oHook.Callback();
    oSAnimaticPlayParams oOnce;
    oOnce.m_bLoop = false;
    // Both alternates may be picked, so the result is kept and compared rather than assumed to be
    // alternate 0.
    oCAlternateAnimatic* pFirst = g.m_pPlayer->PlayGroup(0, oOnce);
    for (int i = 0; i < 2 * 64; ++i)
        g.m_pPlayer->Advance(Step(s_fFrame));
    EXPECT_EQ(iNotified, 1);
    EXPECT_EQ(g.m_pPlayer->GetCurrentAnimatic(), pFirst);
}

// The clip's time is its duration less the animatic's time: starting at 0.25 s puts the slot at
// 0.75 s with speed -1. Eight frames, 0.125 s, then move the slot down to 0.625 s while the
// timeline and the reported current time rise to 0.375 s.
TEST(oCAnimaticsPlayer, AReversedAnimaticPlaysItsClipBackwardsWhileItsTimelineRunsForward)
{
    oSPlayerFixture f({1.0f});
    f.Alternate(0)->m_bRevertAnimation = true;
    oSAnimaticPlayParams oParams;
    oParams.m_fStartTime = 0.25f;
    f.m_pPlayer->PlayAnimatic(f.Alternate(0), oParams);
    EXPECT_EQ(f.m_pPlayer->GetCurrentGroupIndex(), 0);
    // Kept as a reference, so that the checks after the frames and after the speed change read the
    // slot's new values.
    const oCAnimBlendNode::oSSlot& rSlot = f.m_pPlayer->GetBlendNode().GetCurrentSlot();
    EXPECT_FLOAT_EQ(rSlot.m_fTime, 0.75f);
    EXPECT_FLOAT_EQ(rSlot.m_fSpeed, -1.0f);
    const oCCinematicPlayer& rCine = f.Alternate(0)->m_oCinematic.GetPlayer();
    EXPECT_FLOAT_EQ(rCine.GetTime(), 0.25f);
    for (int i = 0; i < 8; ++i)
        f.m_pPlayer->Advance(Step(s_fFrame));
    EXPECT_NEAR(rSlot.m_fTime, 0.625f, 1e-5f);
    EXPECT_NEAR(f.m_pPlayer->GetCurrentTime(), 0.375f, 1e-5f);
    EXPECT_NEAR(rCine.GetTime(), 0.375f, 1e-5f);
    // The speed factor keeps the animatic's speed and direction.
    f.Alternate(0)->m_fPlaySpeed = 2.0f;
    f.m_pPlayer->SetSpeedFactor(0.5f);
    // Play speed 2 times factor 0.5, negated for the reversal, gives -1. A play speed read only
    // when the animatic started would give -0.5.
    EXPECT_FLOAT_EQ(rSlot.m_fSpeed, -1.0f);
    EXPECT_EQ(f.m_pPlayer->GetPlayParams().m_fSpeedFactor, 0.5f);
}

// Half a second is played without root motion, then the mode is switched while the pose stands
// away from the origin. The switch must record that pose as the accumulated root, and the next
// start must pass it to the callback, take it out of the outgoing pose and clear it; otherwise the
// character would jump or be moved twice.
TEST(oCAnimaticsPlayer, SwitchingToRootMotionRecordsTheRootAndTheNextStartHandsItOver)
{
    const float fYaw = 0.6f;
    oSPlayerFixture f({1.0f, 1.0f}, fYaw);
    oSAnimaticPlayParams oStill;
    f.m_pPlayer->SetAnimaticNow(f.Alternate(0), oStill);
    for (int i = 0; i < 32; ++i)
        f.m_pPlayer->Advance(Step(s_fFrame));
    // Copied, because the start further down changes the blend node's pose while the callback
    // still compares with this one.
    const oSBoneTransform oRoot = f.m_pPlayer->GetBlendNode().GetResult().m_vBones[0];
    oSAnimaticPlayParams oMoving;
    oMoving.m_eRootMotion = oSRootMotion::TranslationXZRotationY;
    f.m_pPlayer->SetPlayParams(oMoving);
    const oCVec3& v3 = f.m_pPlayer->GetAccumulatedRootOffset();
    EXPECT_NEAR(v3.m_fX, oRoot.m_v3Translation.m_fX, 1e-6f);
    // The clip has raised the root by now, but the chosen mode takes only x and z from the
    // translation.
    EXPECT_EQ(v3.m_fY, 0.0f);
    // A turn of 0.6 about y has the quaternion parts y = sin 0.3, about 0.296, and w = cos 0.3,
    // about 0.955.
    EXPECT_NEAR(f.m_pPlayer->GetAccumulatedRootRotation().m_fY, std::sin(fYaw / 2.0f), 1e-5f);
    EXPECT_NEAR(f.m_pPlayer->GetAccumulatedRootRotation().m_fW, std::cos(fYaw / 2.0f), 1e-5f);
    oSHook oHook;
    int iCalls = 0;
    oHook.m_fn = [&](void* a_p) {
        ++iCalls;
        const auto* pMotion = static_cast<oSAnimaticRootMotion*>(a_p);
        EXPECT_NEAR(pMotion->m_v3Offset.m_fX, oRoot.m_v3Translation.m_fX, 1e-6f);
        EXPECT_NEAR(pMotion->m_qRotation.m_fY, std::sin(fYaw / 2.0f), 1e-5f);
    };
    f.m_pPlayer->m_oRootMotionCallback = oHook.Callback();
    f.m_pPlayer->StartAnimatic(f.Alternate(1), 0.2f);
    EXPECT_EQ(iCalls, 1);
    EXPECT_TRUE(f.m_pPlayer->GetBlendNode().IsFrozen());
    // The frozen root stands at the new clip's origin, facing its way.
    const oSBoneTransform& rFrozen = f.m_pPlayer->GetBlendNode().GetFrozenPose().m_vBones[0];
    EXPECT_NEAR(rFrozen.m_v3Translation.m_fX, 0.0f, 1e-5f);
    // Compared without its sign, as a quaternion and its negative are the same rotation; a w of 1
    // or -1 is no rotation.
    EXPECT_NEAR(std::fabs(rFrozen.m_qRotation.m_fW), 1.0f, 1e-5f);
    EXPECT_EQ(f.m_pPlayer->GetAccumulatedRootOffset().m_fX, 0.0f);
    // Offset and rotation are back to zero and identity, so the next start does not hand the same
    // motion over again.
    EXPECT_EQ(f.m_pPlayer->GetAccumulatedRootRotation().m_fW, 1.0f);
    EXPECT_FLOAT_EQ(f.Alternate(1)->m_oCinematic.GetPlayer().GetTime(), 0.0f);
}

// Group indices from 0 name groups of the set, -1 means no group and external groups have ids from
// -2 down. Requests that find no group return null and leave the current animatic and index alone.
TEST(oCAnimaticsPlayer, RequestsNamingNoGroupDoNothingAndStrayAnimaticsSwitchAtOnce)
{
    oSPlayerFixture f({1.0f});
    const oSAnimaticPlayParams oParams;
    EXPECT_EQ(f.m_pPlayer->PlayGroup(3, oParams), nullptr);
    EXPECT_EQ(f.m_pPlayer->PlayGroup(-1, oParams), nullptr);
    EXPECT_EQ(f.m_pPlayer->PlayExternalGroupById(-9, oParams), nullptr);
    EXPECT_EQ(f.m_pPlayer->ReplayCurrentGroup(oParams), nullptr);
    EXPECT_EQ(f.m_pPlayer->PlayNextInCurrentGroup(), nullptr);
    EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), nullptr);
    EXPECT_EQ(f.m_pPlayer->GetCurrentGroupIndex(), -1);
    oCAnimaticsGroup* pEmpty = f.m_pPlayer->GetSet().AppendGroup();
    // The alternate that comes with an appended group is taken out, so that group 1 exists but has
    // nothing to pick.
    pEmpty->RemoveAlternate(0);
    EXPECT_EQ(f.m_pPlayer->PlayGroupIfNotEmpty(1, oParams), nullptr);
    // An animatic no group lists: the group blend-in is 0.
    oCAnimatic oStray;
    oStray.m_rAnimation.HoldResource(f.m_vpClips[0].get());
    // The largest float is not used as a length here but has the blend-in of the animatic's group
    // used instead.
    f.m_pPlayer->StartAnimatic(&oStray, FLT_MAX);
    EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), &oStray);
    EXPECT_EQ(f.m_pPlayer->GetBlendNode().GetBlendDuration(), 0.0f);
    // Stop without a current group does nothing, even while one plays.
    f.m_pPlayer->PickAndStart(f.m_pGroup, 0.1f);
    f.m_pPlayer->Stop();
    EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), f.Alternate(0));
    f.m_pPlayer->PlayGroup(0, oParams);
    f.m_pPlayer->Stop();
    EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), nullptr);
    EXPECT_EQ(f.m_pPlayer->GetCurrentGroupIndex(), -1);
}

// Way 0 removes the playing group from the set, way 1 destroys a playing external group without
// removing it from the player first, and way 2 removes the group listed before the playing one.
TEST(oCAnimaticsPlayer, GroupsThatLeaveOrGoStopTheirAnimatic)
{
    // Removed from the set, or destroyed, while their animatic plays: the
    // player would run a freed animatic next frame.
    for (int iWay = 0; iWay < 3; ++iWay)
    {
        oSPlayerFixture f({1.0f, 1.0f});
        oCAnimaticsGroup* pSecond = f.m_pPlayer->GetSet().AppendGroup();
        pSecond->m_vpAlternates[0]->m_rAnimation.HoldResource(f.m_vpClips[0].get());
        auto pExternal = std::make_unique<oCExternalAnimaticsGroup>();
        pExternal->AddAlternate()->m_rAnimation.HoldResource(f.m_vpClips[1].get());
        f.m_pPlayer->AddExternalGroup(pExternal.get());
        const oSAnimaticPlayParams oParams;
        if (iWay == 0)
        {
            f.m_pPlayer->PlayGroup(1, oParams);
            f.m_pPlayer->GetSet().RemoveGroupAt(1);
        }
        else if (iWay == 1)
        {
            f.m_pPlayer->PlayGroup(-2, oParams);
            pExternal.reset();
        }
        else
        {
            // The current group's index follows its group down.
            f.m_pPlayer->PlayGroup(1, oParams);
            f.m_pPlayer->GetSet().RemoveGroupAt(0);
            EXPECT_EQ(f.m_pPlayer->GetCurrentGroupIndex(), 0);
            EXPECT_EQ(f.m_pPlayer->GetCurrentGroup(), pSecond);
            // Here the animatic rightly plays on, so the checks for nothing playing are left out.
            // The fixture's own group is gone by now and must not be used.
            continue;
        }
        EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), nullptr) << iWay;
        EXPECT_EQ(f.m_pPlayer->GetCurrentGroupIndex(), -1) << iWay;
        for (int i = 0; i < 8; ++i)
            f.m_pPlayer->Advance(Step(s_fFrame));
    }
}

TEST(oCAnimaticsPlayer, AlternatesThatGoWhilePlayedAreNeitherCurrentNorPrevious)
{
    // The playing alternate (or the one fading out) removed, or its group
    // emptied, directly or from the notify handler: the player would reset,
    // advance or fade a freed animatic.
    enum class eWay
    {
        RemovePlaying,
        RemoveFadingOut,
        ClearGroup,
        RemoveExternalPlaying,
        HandlerRemovesPlaying,
        HandlerClearsGroup,
    };
    for (const eWay e : {eWay::RemovePlaying, eWay::RemoveFadingOut, eWay::ClearGroup, eWay::RemoveExternalPlaying,
                         eWay::HandlerRemovesPlaying, eWay::HandlerClearsGroup})
    {
        const int iWay = int(e);
        oSPlayerFixture f({1.0f, 1.0f});
        auto pExternal = std::make_unique<oCExternalAnimaticsGroup>();
        pExternal->AddAlternate()->m_rAnimation.HoldResource(f.m_vpClips[1].get());
        f.m_pPlayer->AddExternalGroup(pExternal.get());
        oSHook oHook;
        int iNotified = 0;
        oHook.m_fn = [&](void*) {
            // Only the first notification acts; the later ones are counted, to show whether the
            // loop went on.
            if (iNotified++ > 0)
                return;
            // The index is looked up when the notification comes, from the animatic playing at
            // that moment.
            if (e == eWay::HandlerRemovesPlaying)
                f.m_pGroup->RemoveAlternate(std::uint32_t(f.m_pGroup->IndexOfAlternate(
                    dynamic_cast<oCAlternateAnimatic*>(f.m_pPlayer->GetCurrentAnimatic()))));
            else if (e == eWay::HandlerClearsGroup)
                f.m_pGroup->Clear();
        };
        f.m_pPlayer->m_oGroupNotifyCallback = oHook.Callback();
        // Makes PlayGroup pick alternate 0, so that removing index 0 takes out the playing one.
        f.m_pGroup->SetProbability(1, 0.0f);
        const oSAnimaticPlayParams oParams;
        switch (e)
        {
        case eWay::RemovePlaying:
            f.m_pPlayer->PlayGroup(0, oParams);
            f.m_pGroup->RemoveAlternate(0);
            break;
        case eWay::RemoveFadingOut:
            f.m_pPlayer->PlayAnimatic(f.Alternate(0), oParams);
            // One frame is played before the second start, so that alternate 0 is already running
            // when it becomes the one fading out.
            f.m_pPlayer->Advance(Step(s_fFrame));
            f.m_pPlayer->PlayAnimatic(f.Alternate(1), oParams);
            ASSERT_EQ(f.m_pPlayer->GetPreviousAnimatic(), f.Alternate(0));
            f.m_pGroup->RemoveAlternate(0);
            EXPECT_EQ(f.m_pPlayer->GetPreviousAnimatic(), nullptr);
            // The removal moved the former alternate 1 down to index 0, so this is the animatic
            // started last.
            EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), f.Alternate(0)) << "the other one plays on";
            break;
        case eWay::ClearGroup:
            f.m_pPlayer->PlayGroup(0, oParams);
            f.m_pGroup->Clear();
            break;
        case eWay::RemoveExternalPlaying:
            f.m_pPlayer->PlayGroup(-2, oParams);
            pExternal->RemoveAlternate(0);
            break;
        // The two handler ways only start playing here; their removal happens inside Advance, at
        // the first notification.
        default:
            f.m_pPlayer->PlayGroup(0, oParams);
            break;
        }
        if (e == eWay::RemovePlaying || e == eWay::ClearGroup || e == eWay::RemoveExternalPlaying)
        {
            EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), nullptr) << iWay;
            EXPECT_EQ(f.m_pPlayer->GetPreviousAnimatic(), nullptr) << iWay;
        }
        for (int i = 0; i < 2 * 64; ++i)
            f.m_pPlayer->Advance(Step(s_fFrame));
        if (e == eWay::HandlerRemovesPlaying)
        {
            // The loop moves on to the alternate left.
            EXPECT_EQ(iNotified, 2) << iWay;
            EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), f.Alternate(0)) << iWay;
        }
        if (e == eWay::HandlerClearsGroup)
            EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), nullptr) << iWay;
        // Whatever plays is one of the alternates still held.
        if (oCAnimatic* p = f.m_pPlayer->GetCurrentAnimatic())
            EXPECT_TRUE(f.m_pGroup->ContainsAlternate(dynamic_cast<oCAlternateAnimatic*>(p))) << iWay;
        if (oCAnimatic* p = f.m_pPlayer->GetPreviousAnimatic())
            EXPECT_TRUE(f.m_pGroup->ContainsAlternate(dynamic_cast<oCAlternateAnimatic*>(p))) << iWay;
    }
}

// In one pass the group is current and is removed by itself; in the other its alternate was
// started without making it current, and all external groups are removed. The player must then
// recognise the animatic by the group that holds it, not by the current index.
TEST(oCAnimaticsPlayer, ExternalGroupsThatLeaveStopTheirAnimatic)
{
    for (const bool bAll : {false, true})
    {
        oSPlayerFixture f({1.0f});
        auto pExternal = std::make_unique<oCExternalAnimaticsGroup>();
        oCAlternateAnimatic* p = pExternal->AddAlternate();
        p->m_rAnimation.HoldResource(f.m_vpClips[0].get());
        // The first external id is -2, since -1 stands for no group; leaving the player sets the
        // group's id back to -1.
        EXPECT_EQ(f.m_pPlayer->AddExternalGroup(pExternal.get()), -2);
        EXPECT_EQ(pExternal->m_iExternalId, -2);
        if (bAll)
            f.m_pPlayer->PickAndStart(pExternal.get(), 0.0f); // not the current group
        else
            EXPECT_EQ(f.m_pPlayer->PlayExternalGroup(pExternal.get(), oSAnimaticPlayParams()), p);
        EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), p);
        if (bAll)
            f.m_pPlayer->RemoveAllExternalGroups();
        else
            f.m_pPlayer->RemoveExternalGroup(pExternal.get());
        EXPECT_EQ(pExternal->m_iExternalId, -1);
        EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), nullptr) << bAll;
        // The group and its alternate are freed before the frames, which would touch them if the
        // player had kept either.
        pExternal.reset();
        for (int i = 0; i < 8; ++i)
            f.m_pPlayer->Advance(Step(s_fFrame));
    }
}

// The notification comes inside Advance, on frame 52 of 64. After the handler returns, Advance
// must notice that its player was stopped, given another animatic or destroyed, and must not chain
// a new alternate on top. In the replay case the 12 frames left, 0.1875 s, do not reach the new
// clip's own notify point.
TEST(oCAnimaticsPlayer, ANotifyHandlerMayStopReplayOrDestroyThePlayer)
{
    for (int iMode = 0; iMode < 3; ++iMode)
    {
        oSPlayerFixture f({1.0f, 1.0f});
        oSHook oHook;
        oHook.m_fn = [&](void*) {
            if (iMode == 0)
                f.m_pPlayer->Stop();
            else if (iMode == 1)
            {
                // Without loop: nothing is chained after the handler.
                oSAnimaticPlayParams oOnce;
                oOnce.m_bLoop = false;
                f.m_pPlayer->PlayAnimatic(f.Alternate(1), oOnce);
            }
            else
                f.m_pPlayer.reset();
        };
        f.m_pPlayer->m_oGroupNotifyCallback = oHook.Callback();
        f.m_pPlayer->PlayAnimatic(f.Alternate(0), oSAnimaticPlayParams());
        // The player is tested before each frame because the handler may have emptied the pointer
        // during the last one.
        for (int i = 0; i < 64 && f.m_pPlayer; ++i)
            f.m_pPlayer->Advance(Step(s_fFrame));
        if (iMode == 0)
            EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), nullptr);
        else if (iMode == 1)
            EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), f.Alternate(1));
        else
            EXPECT_EQ(f.m_pPlayer, nullptr);
    }
}

// With a single alternate the loop does not restart the clip at 0.8 s: after 60 frames both times
// read 0.9375 s. Eight more frames make 1.0625 s, which wraps at 1 s to 0.0625 s, or four frames.
TEST(oCAnimaticsPlayer, AWrapPlaysTheTimelineToItsEndThenFromTheStart)
{
    oSPlayerFixture f({1.0f});
    oCCinematic& rCine = f.Alternate(0)->m_oCinematic;
    // The timeline gets the clip's length, so that both end on the same wrap.
    rCine.SetDuration(1.0f);
    f.m_pPlayer->PlayAnimatic(f.Alternate(0), oSAnimaticPlayParams());
    EXPECT_TRUE(rCine.GetPlayer().IsPlaying());
    for (int i = 0; i < 60; ++i)
        f.m_pPlayer->Advance(Step(s_fFrame));
    EXPECT_NEAR(rCine.GetPlayer().GetTime(), 60.0f * s_fFrame, 1e-5f);
    for (int i = 0; i < 8; ++i)
        f.m_pPlayer->Advance(Step(s_fFrame));
    // The clip wrapped at 1 s: the timeline restarted and follows it.
    EXPECT_NEAR(f.m_pPlayer->GetCurrentTime(), 4.0f * s_fFrame, 1e-5f);
    EXPECT_NEAR(rCine.GetPlayer().GetTime(), 4.0f * s_fFrame, 1e-5f);
}

// The blend node's end delegate is the owner's: told of the clip a play or a
// stop replaces, it may stop the player, start another animatic, destroy the
// player or build another one in its storage. Nothing of the player is
// written after it went.
TEST(oCAnimaticsPlayer, AnEndHandlerMayStopReplayOrDestroyThePlayerAPlayReplacesTheClipOf)
{
    enum class eOp
    {
        CrossFade,
        FreezeAndFade,
        SetNow,
        StartNow,
        Stop
    };
    enum class eAct
    {
        Stop,
        Replay,
        Destroy,
        RebuildInPlace
    };
    struct oSEnd
    {
        std::function<void()> m_fn;
        static void Call(void* a_p, const oCAnimation*, float, oEAnimEndReason)
        {
            static_cast<oSEnd*>(a_p)->m_fn();
        }
    };
    for (const eOp eOperation : {eOp::CrossFade, eOp::FreezeAndFade, eOp::SetNow, eOp::StartNow, eOp::Stop})
        for (const eAct eAction : {eAct::Stop, eAct::Replay, eAct::Destroy, eAct::RebuildInPlace})
        {
            SCOPED_TRACE(std::to_string(int(eOperation)) + "/" + std::to_string(int(eAction)));
            oSPlayerFixture f({1.0f, 1.0f});
            oCAlternateAnimatic* pFirst = f.Alternate(0);
            oCAlternateAnimatic* pNext = f.Alternate(1);
            // Started before the delegate is set, so the calls counted below belong to the
            // operation under test.
            f.m_pPlayer->SetAnimaticNow(pFirst, oSAnimaticPlayParams());
            oSEnd oEnd;
            int iCalls = 0;
            bool bRebuilt = false;
            oEnd.m_fn = [&] {
                // The action may itself end a clip and so call the delegate again; acting once
                // keeps this from recursing.
                if (++iCalls > 1)
                    return;
                switch (eAction)
                {
                case eAct::Stop:
                    f.m_pPlayer->Stop();
                    break;
                case eAct::Replay:
                    f.m_pPlayer->StartAnimaticNow(pFirst, oSAnimaticPlayParams());
                    break;
                case eAct::Destroy:
                    f.m_pPlayer.reset();
                    break;
                case eAct::RebuildInPlace:
                {
                    oCAnimaticsPlayer* p = f.m_pPlayer.get();
                    p->~oCAnimaticsPlayer();
                    // The new player has the old one's address, so comparing pointers cannot tell
                    // them apart. The unique pointer stays valid, but the old set is gone, and
                    // with it the fixture's group and both alternates.
                    new (p) oCAnimaticsPlayer();
                    bRebuilt = true;
                    break;
                }
                }
            };
            f.m_pPlayer->GetBlendNode().m_oEnd = {&oEnd, &oSEnd::Call};
            oSAnimaticPlayParams oParams;
            switch (eOperation)
            {
            case eOp::CrossFade:
                f.m_pPlayer->StartAnimatic(pNext, 0.3f);
                break;
            case eOp::FreezeAndFade:
                // A root offset to hand over: the fade starts from a frozen pose.
                oParams.m_v3RootOffset = oCVec3(1.0f, 0.0f, 0.0f);
                // Only sets the offset on the running animatic; the start that follows finds it
                // and takes the freezing path instead of the plain cross-fade.
                f.m_pPlayer->SetPlayParams(oParams);
                f.m_pPlayer->StartAnimatic(pNext, 0.3f);
                break;
            case eOp::SetNow:
                f.m_pPlayer->SetAnimaticNow(pNext, oParams);
                break;
            case eOp::StartNow:
                f.m_pPlayer->StartAnimaticNow(pNext, oParams);
                break;
            case eOp::Stop:
                f.m_pPlayer->Stop();
                break;
            }
            // Shows that the operation did reach the handler, without which the checks below would
            // prove nothing. A replay may end a further clip, hence no exact count.
            EXPECT_GE(iCalls, 1);
            if (eAction == eAct::Destroy)
            {
                EXPECT_EQ(f.m_pPlayer, nullptr);
                continue;
            }
            ASSERT_NE(f.m_pPlayer, nullptr);
            if (bRebuilt)
                // The new player took nothing of the request.
                EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), nullptr);
            else if (eAction == eAct::Stop)
                EXPECT_EQ(f.m_pPlayer->GetCurrentAnimatic(), nullptr);
            else if (eOperation != eOp::Stop)
                // The replay's animatic plays, or the request's after it.
                EXPECT_NE(f.m_pPlayer->GetCurrentAnimatic(), nullptr);
            // The delegate's target is declared after the fixture and so goes before it; clearing
            // the delegate keeps the player from calling it when a clip ends later.
            f.m_pPlayer->GetBlendNode().m_oEnd = {};
            for (int i = 0; i < 8; ++i)
                f.m_pPlayer->Advance(Step(s_fFrame));
        }
}
} // namespace AnimaticsPlayerTest
