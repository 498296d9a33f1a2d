/*
 * Drives oCAnimBlendNode with one-bone clips whose x position gives away both the clip and its
 * time, so a whole blend can be checked through one float. A test gives the node a skeleton,
 * requests clips with Play, steps it with Advance and then compares the clock, the pose, the
 * reference counts or the events. Events reach a log through raw callback pointers, and the log
 * can act on the node from inside a callback. The node must therefore be gone, or have no more
 * events to tell, before its log is destroyed.
 */
#include "Engine/Animation/oCAnimBlendNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace BlendNodeTest
{
oSTime Frame(float a_fDelta)
{
    oSTime o;
    o.m_fDelta = a_fDelta;
    return o;
}

// One bone "root"; each clip moves it along x from 0 to a_fReach over one
// second, loaded as the library would leave it.
struct oSClips
{
    oCSkeleton m_oSkeleton;
    oCAnimation m_oA;
    oCAnimation m_oB;
    // A descriptor holds the address of a clip pointer, not the clip itself, so the pointers live
    // here beside the clips. A copied oSClips would still point at the clips of its source.
    oCAnimation* m_pA = &m_oA;
    oCAnimation* m_pB = &m_oB;
    oSClips()
    {
        m_oSkeleton.AddBone(oCString("root"));
        m_oSkeleton.Rebuild();
        Fill(m_oA, 1.0f);
        // In A the x value equals the clip time, in B it is ten times the time. At 0.2 s A shows
        // 0.2 and B shows 2, so a blend of the two cannot be mistaken for either.
        Fill(m_oB, 10.0f);
    }
    static void Fill(oCAnimation& a_rClip, float a_fReach)
    {
        a_rClip.m_fDuration = 1.0f;
        oCAnimationTrack& rTrack = a_rClip.AddTrack(oCString("root"));
        oSBoneTransform oKey;
        rTrack.AddKey(0.0f, oKey);
        oKey.m_v3Translation = oCVec3(a_fReach, 0.0f, 0.0f);
        rTrack.AddKey(1.0f, oKey);
        a_rClip.m_uLoaded = 1;
    }
};

// The default notify time means no notify: the looping test passes a whole wrap with it and logs
// the end event alone. Other negative values count back from the end of play.
oSAnimClipDesc Desc(oCAnimation* const* a_ppClip, bool a_bLoop = true, float a_fSpeed = 1.0f,
                    float a_fNotify = -FLT_MAX)
{
    oSAnimClipDesc o;
    o.m_ppClip = a_ppClip;
    o.m_bLoop = a_bLoop;
    o.m_fSpeed = a_fSpeed;
    o.m_fNotifyTime = a_fNotify;
    return o;
}

// For an end event the time is the clip time and the reason is 0 for reaching the end, 1 for being
// replaced and 2 for Stop. A notify has no reason, so it logs -1, and its time is the one asked
// for, sign included.
struct oSEvent
{
    std::string m_sKind;
    const oCAnimation* m_pClip;
    float m_fTime;
    int m_iReason;
};

// Records what the player tells; an optional action runs inside the call.
struct oSLog
{
    std::vector<oSEvent> m_vEvents;
    std::function<void()> m_fnOnEnd;
    std::function<void()> m_fnOnNotify;

    static void OnNotify(void* a_p, const oCAnimation* a_pClip, float a_fTime)
    {
        oSLog* p = static_cast<oSLog*>(a_p);
        // The event is logged before the action runs, so the log stays complete even when the
        // action destroys the node. After the action only the log is still in use, never the node.
        p->m_vEvents.push_back({"notify", a_pClip, a_fTime, -1});
        if (p->m_fnOnNotify)
            p->m_fnOnNotify();
    }
    static void OnEnd(void* a_p, const oCAnimation* a_pClip, float a_fTime, oEAnimEndReason a_eReason)
    {
        oSLog* p = static_cast<oSLog*>(a_p);
        p->m_vEvents.push_back({"end", a_pClip, a_fTime, int(a_eReason)});
        if (p->m_fnOnEnd)
            p->m_fnOnEnd();
    }
    // The node keeps a bare pointer to this log, so the log must stay where it is and outlive the
    // last event.
    void Listen(oCAnimBlendNode& a_rNode)
    {
        a_rNode.m_oNotify = {this, &OnNotify};
        a_rNode.m_oEnd = {this, &OnEnd};
    }
};

float RootX(const oCAnimBlendNode& a_rNode)
{
    const oSAnimPose& r = a_rNode.GetResult();
    // An empty result gives -1, which no clip here can produce since their x values run from 0 to
    // 10.
    return r.IsEmpty() ? -1.0f : r.m_vBones[0].m_v3Translation.m_fX;
}

TEST(oCAnimBlendNode, RequestingTheFadingClipAgainTurnsTheFadeRound)
{
    // Only the second request of A varies; the first one loops in both rounds. Looping decides
    // whether A is picked up where it was or started again.
    for (const bool bLoop : {true, false})
    {
        oSClips o;
        oSLog oLog;
        oCAnimBlendNode oNode;
        oNode.SetSkeleton(&o.m_oSkeleton);
        oLog.Listen(oNode);
        std::int32_t iWraps = 0;
        EXPECT_TRUE(oNode.Play(0.0f, Desc(&o.m_pA)));
        oNode.Advance(Frame(0.2f), iWraps);
        EXPECT_TRUE(oNode.Play(0.4f, Desc(&o.m_pB)));
        oNode.Advance(Frame(0.1f), iWraps);
        EXPECT_TRUE(oNode.IsBlending());
        // At this point A is at 0.3, B at 0.1, and the fade has run 0.1 of its 0.4 seconds. The
        // value is taken before the next request because that request may freeze this very pose.
        const float fFadingX = RootX(oNode);
        // Starting B has already told that A was replaced; clearing the log leaves just what the
        // next request raises.
        oLog.m_vEvents.clear();
        oSAnimClipDesc oAgain = Desc(&o.m_pA, bLoop);
        // The start time tells the two outcomes apart: a resumed A ignores it and stays at 0.3, a
        // restarted A stands at 0.05.
        oAgain.m_fStartTime = 0.05f;
        EXPECT_TRUE(oNode.Play(0.4f, oAgain));
        ASSERT_EQ(oLog.m_vEvents.size(), 1u) << bLoop;
        EXPECT_EQ(oLog.m_vEvents[0].m_pClip, &o.m_oB);
        EXPECT_EQ(oLog.m_vEvents[0].m_iReason, 1);
        EXPECT_NEAR(oLog.m_vEvents[0].m_fTime, 0.1f, 1e-5f);
        EXPECT_EQ(oNode.GetCurrentClip(), &o.m_oA);
        EXPECT_NEAR(oNode.GetBlendDuration(), 0.4f, 1e-6f);
        if (bLoop)
        {
            // A resumes where it was, 75 % of the way back already.
            EXPECT_NEAR(oNode.GetCurrentTime(), 0.3f, 1e-5f);
            // B had faded in for 0.1 of 0.4 seconds, so turned round A has 0.4 - 0.1 = 0.3 seconds
            // of its fade behind it and the picture does not jump.
            EXPECT_NEAR(oNode.GetBlendElapsed(), 0.3f, 1e-5f);
            EXPECT_FALSE(oNode.IsFrozen());
            EXPECT_EQ(oNode.GetPreviousSlot().m_pClip, &o.m_oB);
        }
        else
        {
            // Not looping: the result is frozen and A starts afresh.
            EXPECT_NEAR(oNode.GetCurrentTime(), 0.05f, 1e-6f);
            EXPECT_EQ(oNode.GetBlendElapsed(), 0.0f);
            EXPECT_TRUE(oNode.IsFrozen());
            // The first frame after the request shows the frozen result.
            oNode.Advance(Frame(1e-6f), iWraps);
            EXPECT_NEAR(RootX(oNode), fFadingX, 1e-3f);
        }
    }
}

TEST(oCAnimBlendNode, AFadeOfNoTimeDropsTheFadeAtOnce)
{
    oSClips o;
    oCAnimBlendNode oNode;
    oNode.SetSkeleton(&o.m_oSkeleton);
    std::int32_t iWraps = 0;
    EXPECT_TRUE(oNode.Play(0.0f, Desc(&o.m_pA)));
    oNode.Advance(Frame(0.5f), iWraps);
    EXPECT_TRUE(oNode.Play(0.4f, Desc(&o.m_pB)));
    oNode.Advance(Frame(0.1f), iWraps);
    EXPECT_TRUE(oNode.Play(0.0f, Desc(&o.m_pA)));
    EXPECT_EQ(oNode.GetPreviousSlot().m_pClip, nullptr);
    EXPECT_FALSE(oNode.IsBlending());
    EXPECT_TRUE(oNode.Advance(Frame(0.25f), iWraps));
    // A starts over instead of resuming: from 0 it reaches 0.25, while carrying on from 0.6 would
    // have given 0.85.
    EXPECT_NEAR(RootX(oNode), 0.25f, 1e-5f);
    // The addresses are compared, not the values: with no fade the result is the current slot's
    // own pose.
    EXPECT_EQ(&oNode.GetResult(), &oNode.GetCurrentSlot().m_oPose);
}

TEST(oCAnimBlendNode, NotifiesAtItsTimeBothWaysAndBeforeTheEnd)
{
    struct oSCase
    {
        // The notify time counts from where play begins if positive and back from where it ends if
        // negative. At speed -1 play begins at 1, so 0.2 is crossed at clip time 0.8 and -0.2 at
        // 0.2.
        float m_fNotify;
        float m_fSpeed;
        float m_fCrossing;
    };
    const oSCase aCases[] = {{0.2f, 1.0f, 0.2f}, {-0.2f, 1.0f, 0.8f}, {0.2f, -1.0f, 0.8f}, {-0.2f, -1.0f, 0.2f}};
    for (const oSCase& c : aCases)
    {
        const std::string sWhat = std::to_string(c.m_fNotify) + " at speed " + std::to_string(c.m_fSpeed);
        oSClips o;
        oSLog oLog;
        oCAnimBlendNode oNode;
        oNode.SetSkeleton(&o.m_oSkeleton);
        oLog.Listen(oNode);
        oSAnimClipDesc oDesc = Desc(&o.m_pA, false, c.m_fSpeed, c.m_fNotify);
        // Backward play has to begin at the end of the clip, or there would be nothing left to
        // play.
        oDesc.m_fStartTime = c.m_fSpeed < 0.0f ? 1.0f : 0.0f;
        EXPECT_TRUE(oNode.Play(0.0f, oDesc));
        std::int32_t iWraps = 0;
        float fNotifiedAt = -1.0f;
        // Twelve steps make 1.2 seconds for a clip of one second. The spare steps absorb rounding
        // in the sum and show that a clip holding its last pose does not end again.
        for (int i = 0; i < 12; ++i)
        {
            const std::size_t uBefore = oLog.m_vEvents.size();
            const float fBefore = oNode.GetCurrentTime();
            oNode.Advance(Frame(0.1f), iWraps);
            for (std::size_t e = uBefore; e < oLog.m_vEvents.size(); ++e)
                if (oLog.m_vEvents[e].m_sKind == "notify")
                {
                    // A value below zero means no notify has come yet, so a second one fails here.
                    EXPECT_LT(fNotifiedAt, 0.0f) << sWhat << ": once";
                    fNotifiedAt = fBefore;
                    EXPECT_EQ(oLog.m_vEvents[e].m_fTime, c.m_fNotify) << sWhat;
                }
        }
        // The crossing lies in the step that started at fNotifiedAt.
        const float fLow = c.m_fSpeed > 0.0f ? fNotifiedAt : fNotifiedAt - 0.1f;
        EXPECT_GT(c.m_fCrossing, fLow - 1e-4f) << sWhat;
        EXPECT_LE(c.m_fCrossing, fLow + 0.1f + 1e-4f) << sWhat;
        // A clip that does not loop ends once, after the notify, and holds.
        ASSERT_EQ(oLog.m_vEvents.size(), 2u) << sWhat;
        EXPECT_EQ(oLog.m_vEvents[1].m_sKind, "end");
        EXPECT_EQ(oLog.m_vEvents[1].m_iReason, 0);
        // The end event reports the duration, 1, in both directions, although a backward clip
        // stops at 0 and holds that pose.
        EXPECT_EQ(oLog.m_vEvents[1].m_fTime, 1.0f);
        EXPECT_NEAR(RootX(oNode), c.m_fSpeed > 0.0f ? 1.0f : 0.0f, 1e-5f) << sWhat;
    }
}

TEST(oCAnimBlendNode, ALoopingClipEndsEachWrapAndCountsIt)
{
    oSClips o;
    oSLog oLog;
    oCAnimBlendNode oNode;
    oNode.SetSkeleton(&o.m_oSkeleton);
    oLog.Listen(oNode);
    oSAnimClipDesc oDesc = Desc(&o.m_pA);
    oDesc.m_fStartTime = 0.9f;
    EXPECT_TRUE(oNode.Play(0.0f, oDesc));
    // The starting 7 shows that Advance overwrites the count and does not add to it. From 0.9 a
    // step of 0.25 leads to 1.15, which wraps to 0.15 and counts -1.
    std::int32_t iWraps = 7;
    oNode.Advance(Frame(0.25f), iWraps);
    EXPECT_EQ(iWraps, -1);
    EXPECT_NEAR(oNode.GetCurrentTime(), 0.15f, 1e-5f);
    ASSERT_EQ(oLog.m_vEvents.size(), 1u);
    EXPECT_EQ(oLog.m_vEvents[0].m_iReason, 0);
    EXPECT_EQ(oLog.m_vEvents[0].m_fTime, 1.0f);
    oNode.Advance(Frame(0.25f), iWraps);
    EXPECT_EQ(iWraps, 0);
    // Backwards past the start counts up.
    oNode.SetSpeed(-1.0f);
    // The clip stands at 0.4, so half a second backwards leads to -0.1, which wraps to 0.9.
    oNode.Advance(Frame(0.5f), iWraps);
    EXPECT_EQ(iWraps, 1);
    EXPECT_NEAR(oNode.GetCurrentTime(), 0.9f, 1e-5f);
}

TEST(oCAnimBlendNode, AdvancesWithoutTimeOnlyWhenAsked)
{
    oSClips o;
    oCAnimBlendNode oNode;
    oNode.SetSkeleton(&o.m_oSkeleton);
    std::int32_t iWraps = 0;
    EXPECT_FALSE(oNode.Advance(Frame(0.1f), iWraps)) << "nothing to show";
    EXPECT_TRUE(oNode.Play(0.0f, Desc(&o.m_pA)));
    // A new clip has not been posed yet, so even a step without time has work to do and returns
    // true. SetTime below has the same effect once; the step after it finds nothing changed and
    // returns false.
    EXPECT_TRUE(oNode.Advance(Frame(0.0f), iWraps));
    oNode.SetTime(0.5f);
    EXPECT_TRUE(oNode.Advance(Frame(0.0f), iWraps));
    EXPECT_NEAR(RootX(oNode), 0.5f, 1e-5f);
    EXPECT_FALSE(oNode.Advance(Frame(0.0f), iWraps));
    // Reaching the end exactly counts: 0.5 + 0.5 is 1.
    EXPECT_TRUE(oNode.WillReachEnd(0.5f));
    EXPECT_FALSE(oNode.WillReachEnd(0.4f));
    EXPECT_NEAR(oNode.GetClipTime(&o.m_oA), 0.5f, 1e-6f);
    // A clip the node is not playing gives -1, which differs from a clip standing at 0.
    EXPECT_EQ(oNode.GetClipTime(&o.m_oB), -1.0f);

    // A clip that is not loaded (or invalidated) is not advanced.
    o.m_oB.m_bDefaultContent = true;
    // Play accepts the clip even so; it waits at its start. The 0.3 seconds that pass meanwhile
    // are not made up later.
    EXPECT_TRUE(oNode.Play(0.0f, Desc(&o.m_pB)));
    oNode.Advance(Frame(0.3f), iWraps);
    EXPECT_EQ(oNode.GetCurrentTime(), 0.0f);
    o.m_oB.m_bDefaultContent = false;
    oNode.Advance(Frame(0.3f), iWraps);
    EXPECT_NEAR(oNode.GetCurrentTime(), 0.3f, 1e-6f);

    oSAnimPose oPose;
    oNode.Evaluate(oPose);
    ASSERT_EQ(oPose.m_vBones.Count(), 1u);
    EXPECT_NEAR(oPose.m_vBones[0].m_v3Translation.m_fX, 3.0f, 1e-4f);
}

TEST(oCAnimBlendNode, StopDuringAFadeKeepsTheLastResultAndLetsGoOfTheClips)
{
    oSClips o;
    oSLog oLog;
    std::int32_t iWraps = 0;
    {
        oCAnimBlendNode oNode;
        oNode.SetSkeleton(&o.m_oSkeleton);
        oLog.Listen(oNode);
        EXPECT_TRUE(oNode.Play(0.0f, Desc(&o.m_pA)));
        oNode.Advance(Frame(0.5f), iWraps);
        EXPECT_TRUE(oNode.Play(0.4f, Desc(&o.m_pB)));
        oNode.Advance(Frame(0.2f), iWraps);
        const float fShown = RootX(oNode);
        // Halfway from A at 0.7 to B at 0.2.
        EXPECT_NEAR(fShown, 0.5f * 0.7f + 0.5f * 2.0f, 1e-4f);
        oLog.m_vEvents.clear();
        EXPECT_TRUE(oNode.Stop());
        ASSERT_EQ(oLog.m_vEvents.size(), 1u);
        // Only B is told of the stop, since A was already reported as replaced when the fade
        // began.
        EXPECT_EQ(oLog.m_vEvents[0].m_pClip, &o.m_oB);
        EXPECT_EQ(oLog.m_vEvents[0].m_iReason, 2);
        EXPECT_NEAR(oLog.m_vEvents[0].m_fTime, 0.2f, 1e-6f);
        EXPECT_EQ(o.m_oA.GetRefCount(), 0);
        EXPECT_EQ(o.m_oB.GetRefCount(), 0);
        oNode.Advance(Frame(0.1f), iWraps);
        EXPECT_NEAR(RootX(oNode), fShown, 1e-6f);
        // Stop has released both clips, so A is played again to give the destructor a reference to
        // drop. Without this the checks below would prove nothing about it.
        EXPECT_TRUE(oNode.Play(0.0f, Desc(&o.m_pA)));
    }
    EXPECT_EQ(o.m_oA.GetRefCount(), 0) << "the player let go when destroyed";
    EXPECT_EQ(o.m_oSkeleton.GetRefCount(), 0);
}

// A slot that starts a clip or wraps measures its root motion from there.
TEST(oCAnimBlendNode, ANewOrWrappedClipStartsItsRootMotionAfresh)
{
    oSClips o;
    oCAnimBlendNode oNode;
    oNode.SetSkeleton(&o.m_oSkeleton);
    oSAnimClipDesc oDesc = Desc(&o.m_pA);
    oDesc.m_eRootMotion = oSRootMotion::TranslationXZNoRotation;
    std::int32_t iWraps = 0;
    EXPECT_TRUE(oNode.Play(0.0f, oDesc));
    // The clip stands at 0.5, 0.75, 0.25 after the wrap, and 0.5. The first sample and the one
    // after the wrap only set the reference and give 0; the other two give 0.25.
    const float aSteps[] = {0.5f, 0.25f, 0.5f, 0.25f};
    const float aExpected[] = {0.0f, 0.25f, 0.0f, 0.25f};
    for (int i = 0; i < 4; ++i)
    {
        oNode.Advance(Frame(aSteps[i]), iWraps);
        EXPECT_NEAR(oNode.GetResult().m_v3RootTranslationDelta.m_fX, aExpected[i], 1e-5f) << i;
    }
    // B replaces A at its own start: no step measured across the change.
    oDesc.m_ppClip = &o.m_pB;
    EXPECT_TRUE(oNode.Play(0.0f, oDesc));
    // A left the bone at 0.5 and B shows 1 after this step. Measured across the change that would
    // be a motion of 0.5; the delta must be 0.
    oNode.Advance(Frame(0.1f), iWraps);
    EXPECT_NEAR(oNode.GetResult().m_v3RootTranslationDelta.m_fX, 0.0f, 1e-5f);
    oNode.Advance(Frame(0.1f), iWraps);
    EXPECT_NEAR(oNode.GetResult().m_v3RootTranslationDelta.m_fX, 1.0f, 1e-4f);
}

TEST(oCAnimBlendNode, HandlersMayStopReplaceOrDestroyThePlayer)
{
    enum class eAction
    {
        Stop,
        Replace,
        Destroy,
        DestroyOnNotify,
        ReleaseClip,
        ReplaySameClip
    };
    for (const eAction e : {eAction::Stop, eAction::Replace, eAction::Destroy, eAction::DestroyOnNotify,
                            eAction::ReleaseClip, eAction::ReplaySameClip})
    {
        oSClips o;
        oSLog oLog;
        auto pNode = std::make_unique<oCAnimBlendNode>();
        pNode->SetSkeleton(&o.m_oSkeleton);
        oLog.Listen(*pNode);
        // A clip the player alone keeps alive past the handler.
        auto pOwned = std::make_unique<oCAnimation>();
        oSClips::Fill(*pOwned, 1.0f);
        oCAnimation* pClip = pOwned.get();
        // The notify lies at 0.95 and play starts at 0.9, so the single step of 0.2 crosses both
        // the notify and the wrap at 1.
        oSAnimClipDesc oDesc = Desc(&pClip, true, 1.0f, -0.05f);
        oDesc.m_fStartTime = 0.9f;
        EXPECT_TRUE(pNode->Play(0.0f, oDesc));
        int iCalls = 0;
        const auto fnAct = [&] {
            // Stop and Play can raise events themselves, so the action is limited to the first
            // call.
            if (++iCalls > 1)
                return;
            switch (e)
            {
            case eAction::Stop:
                EXPECT_TRUE(pNode->Stop());
                break;
            case eAction::Replace:
                EXPECT_TRUE(pNode->Play(0.2f, Desc(&o.m_pB)));
                break;
            case eAction::Destroy:
            case eAction::DestroyOnNotify:
                pNode.reset();
                break;
            case eAction::ReleaseClip:
                EXPECT_TRUE(pNode->Stop());
                // Stop has emptied the slot, but the clip pointer is still in use by the running
                // Advance, which must hold its own reference until the handler returns.
                EXPECT_GT(pClip->GetRefCount(), 0) << "held across the call";
                break;
            case eAction::ReplaySameClip:
                // Another request of the same clip: the wrap that follows
                // was reached by the play before it.
                EXPECT_TRUE(pNode->Play(0.0f, Desc(&pClip, false)));
                break;
            }
        };
        // Destroy acts in the end handler of the wrap, the others in the
        // notify handler just before it.
        if (e == eAction::Destroy)
            oLog.m_fnOnEnd = fnAct;
        else
            oLog.m_fnOnNotify = fnAct;
        std::int32_t iWraps = 0;
        pNode->Advance(Frame(0.2f), iWraps);
        // The notify came first; its handler's change means the wrap that
        // followed is not told of a clip no longer playing.
        ASSERT_GE(oLog.m_vEvents.size(), 1u);
        EXPECT_EQ(oLog.m_vEvents[0].m_sKind, "notify");
        for (const oSEvent& rEvent : oLog.m_vEvents)
            if (rEvent.m_sKind == "end")
                EXPECT_EQ(rEvent.m_iReason == 0, e == eAction::Destroy) << int(e);
        if (pNode)
        {
            pNode->Advance(Frame(0.1f), iWraps);
            const oCAnimation* pAfter = e == eAction::Replace ? &o.m_oB : e == eAction::ReplaySameClip ? pClip : nullptr;
            EXPECT_EQ(pNode->GetCurrentClip(), pAfter) << int(e);
            pNode.reset();
        }
        // Whichever way the handler interfered, all references must have been given back, also
        // when the node died in the middle of its own Advance.
        EXPECT_EQ(pClip->GetRefCount(), 0) << int(e);
        EXPECT_EQ(o.m_oB.GetRefCount(), 0) << int(e);

        // The end handler too: destroying the player while it tells of a
        // replaced clip.
        auto pOther = std::make_unique<oCAnimBlendNode>();
        oSLog oEndLog;
        oEndLog.Listen(*pOther);
        EXPECT_TRUE(pOther->Play(0.0f, Desc(&o.m_pA)));
        // The raw pointer serves for this one call. The node dies during it, so afterwards only
        // pOther may be looked at.
        oCAnimBlendNode* pRaw = pOther.get();
        oEndLog.m_fnOnEnd = [&] { pOther.reset(); };
        EXPECT_FALSE(pRaw->Play(0.3f, Desc(&o.m_pB))) << "the end handler destroyed it";
        EXPECT_EQ(pOther, nullptr);
        EXPECT_EQ(o.m_oA.GetRefCount(), 0);
        EXPECT_EQ(o.m_oB.GetRefCount(), 0);
    }
}
} // namespace BlendNodeTest
