/*
 * Drives one skeleton's animation from an embedded set of animatics, each a clip paired with a
 * cinematic timeline. A play request stores its parameters, picks an alternate, and goes through
 * StartAnimatic to a cross-fade or a fade from a frozen pose; SwitchTo resets the former timeline
 * on the way. Advance moves the blend node first, then brings the timeline to the clip's time. The
 * blend node's notify comes back through OnNotifyTime, which may start the next alternate of the
 * current group. Calls into the blend node, the timelines and the callbacks can run handlers that
 * stop, replay or destroy the player, so the code checks a life guard and re-reads
 * m_pCurrentAnimatic after them.
 */
#include "Engine/Animation/oCAnimaticsPlayer.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Animation/oCExternalAnimaticsGroup.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimaticsPlayer, oCAnimaticsPlayer::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCAnimaticsPlayer::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetVersion(1, 0); }

oCAnimaticsPlayer::oCAnimaticsPlayer()
{
    // The blend node and the set keep this raw pointer, so the player must stay at one address;
    // the header deletes copying for that reason.
    m_oBlendNode.m_oNotify = {this, &NotifyThunk};
    m_oAnimaticSet.m_oGroupLeavingCallback.Set(this, &GroupLeavingThunk);
    m_oAnimaticSet.m_oAlternateLeavingCallback.Set(this, &AlternateLeavingThunk);
}

oCAnimaticsPlayer::~oCAnimaticsPlayer()
{
    // The set outlives the blend node: it must not call back into a player
    // half destroyed.
    m_oAnimaticSet.m_oGroupLeavingCallback = oSCallback();
    m_oAnimaticSet.m_oAlternateLeavingCallback = oSCallback();
    // The blend node goes first (it holds clips of the set's alternates).
    m_pCurrentAnimatic = m_pPreviousAnimatic = nullptr;
    // Members are destroyed in reverse order of declaration: the life anchor goes first, then the
    // blend node, and the set last. A notify arriving that late would make OnNotifyTime build a
    // guard on an anchor already gone.
    m_oBlendNode.m_oNotify = {};
}

bool oCAnimaticsPlayer::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.IsWriting())
    {
        // The animatics played are those of the set being replaced.
        StopCurrent();
        // Left as it was, the index would name whatever group the loaded set puts at that
        // position.
        m_iCurrentGroup = -1;
    }
    return a_rSerializer.SerializeObject(&m_oAnimaticSet, nullptr);
}

void oCAnimaticsPlayer::NotifyThunk(void* a_pObject, const oCAnimation* a_pClip, float a_fNotifyTime)
{
    // The cast must name exactly the type whose pointer the constructor registered, since a void
    // pointer carries no base-class adjustment.
    static_cast<oCAnimaticsPlayer*>(a_pObject)->OnNotifyTime(a_pClip, a_fNotifyTime);
}

intptr_t oCAnimaticsPlayer::GroupLeavingThunk(void* a_pObject, void* a_pGroup)
{
    static_cast<oCAnimaticsPlayer*>(a_pObject)->OnGroupLeaving(static_cast<oCAnimaticsGroup*>(a_pGroup));
    return 0;
}

intptr_t oCAnimaticsPlayer::AlternateLeavingThunk(void* a_pObject, void* a_pAlternate)
{
    static_cast<oCAnimaticsPlayer*>(a_pObject)->OnAlternateLeaving(static_cast<oCAlternateAnimatic*>(a_pAlternate));
    return 0;
}

void oCAnimaticsPlayer::OnAlternateLeaving(const oCAlternateAnimatic* a_pAlternate)
{
    // Cleared before StopCurrent, whose handlers may destroy the player; no member may be touched
    // after that call.
    if (m_pPreviousAnimatic == a_pAlternate)
        m_pPreviousAnimatic = nullptr;
    if (m_pCurrentAnimatic == a_pAlternate)
        StopCurrent();
}

// Runs while the group is still listed in the set, which is what lets IndexOfGroup find it.
// StopCurrent comes last because it may destroy the player.
void oCAnimaticsPlayer::OnGroupLeaving(oCAnimaticsGroup* a_pGroup)
{
    auto Holds = [a_pGroup](const oCAnimatic* a_p) {
        return a_p && a_pGroup->ContainsAlternate(dynamic_cast<const oCAlternateAnimatic*>(a_p));
    };
    if (Holds(m_pPreviousAnimatic))
        m_pPreviousAnimatic = nullptr;
    const std::int32_t iLeaving = m_oAnimaticSet.IndexOfGroup(a_pGroup);
    // Own groups are known by position: with group 2 current, the departure of group 1 makes it 1,
    // and its own departure makes it -1. External ids are negative and do not shift, so for them
    // only the equality counts.
    if (iLeaving != -1 && m_iCurrentGroup == iLeaving)
        m_iCurrentGroup = -1;
    else if (iLeaving >= 0 && m_iCurrentGroup > iLeaving)
        --m_iCurrentGroup; // the own groups after it move down
    if (Holds(m_pCurrentAnimatic))
        StopCurrent();
}

// The root is the first bone without a parent; -1 means no skeleton or no such bone. Callers also
// compare the index with the pose's bone count, as the pose may hold fewer bones than the
// skeleton.
std::int32_t oCAnimaticsPlayer::RootBoneIndex() const
{
    const oCSkeleton* pSkeleton = m_oBlendNode.GetSkeleton();
    if (!pSkeleton)
        return -1;
    for (std::uint32_t i = 0; i < pSkeleton->GetBoneCount(); ++i)
        if (pSkeleton->GetBone(i).m_iParentIndex == -1)
            return std::int32_t(i);
    return -1;
}

// When a group is current and the parameters go from no root motion to some, the displacement so
// far exists only in the pose's root bone. It is recorded here, and the next StartAnimatic takes
// it out of the pose and reports it. Going from one root motion mode to another records nothing.
void oCAnimaticsPlayer::SetPlayParams(const oSAnimaticPlayParams& a_rParams)
{
    if (m_iCurrentGroup != -1 && m_oPlayParams.m_eRootMotion == oSRootMotion::None &&
        a_rParams.m_eRootMotion != oSRootMotion::None)
    {
        const std::int32_t r = RootBoneIndex();
        const oSAnimPose& rPose = m_oBlendNode.GetResult();
        if (r >= 0 && std::uint32_t(r) < rPose.m_vBones.Count())
        {
            const oSBoneTransform& rRoot = rPose.m_vBones[std::uint32_t(r)];
            m_v3AccumulatedRootOffset = rRoot.m_v3Translation;
            // Only the ground offset is recorded: a root at (3, 1, 2) gives (3, 0, 2), and the
            // height of 1 stays in the pose.
            m_v3AccumulatedRootOffset.m_fY = 0.0f;
            if (a_rParams.m_eRootMotion == oSRootMotion::TranslationXZRotationY)
            {
                const oCQuaternion& q = rRoot.m_qRotation;
                // fx and fz are the X and Z parts of the root's Z axis after rotation, from which
                // the heading about Y follows. For q = (0, 0.7071, 0, 0.7071) they are about 1 and
                // 0, a quarter turn.
                const float fx = 2.0f * (q.m_fX * q.m_fZ + q.m_fY * q.m_fW);
                const float fz = 1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY);
                float h = 0.0f;
                // With fz near zero the axis points along X, and the sign of fx alone chooses
                // between +90 and -90 degrees.
                if (std::fabs(fz) < 1e-6f)
                    h = fx >= 0.0f ? 1.5707963f : -1.5707963f;
                else
                    h = std::atan2(fx, fz);
                // A rotation about Y only, built from the half angle; pitch and roll remain in the
                // pose.
                m_qAccumulatedRootRotation = oCQuaternion(0.0f, std::sin(h * 0.5f), 0.0f, std::cos(h * 0.5f));
            }
        }
    }
    // Copied last, because the test above compares the new mode with the former one.
    m_oPlayParams = a_rParams;
}

oSAnimClipDesc oCAnimaticsPlayer::BuildRequest(const oCAnimatic& a_rAnimatic) const
{
    oSAnimClipDesc o;
    o.m_bLoop = m_oPlayParams.m_bLoop;
    o.m_eRootMotion = m_oPlayParams.m_eRootMotion;
    o.m_fStartTime = m_oPlayParams.m_fStartTime;
    // The speed is unsigned by direction here: a play speed of 1.5 with a factor of 2 gives 3.
    // Callers that handle reversed animatics negate it afterwards.
    o.m_fSpeed = a_rAnimatic.m_fPlaySpeed * m_oPlayParams.m_fSpeedFactor;
    o.m_fNotifyTime = m_oPlayParams.m_fNotifyTime;
    // The request holds the address of the member, not the clip itself, so m_pRequestClip must be
    // set before the request reaches the blend node.
    o.m_ppClip = &m_pRequestClip;
    return o;
}

// a_bResetSame decides what happens when the animatic asked for is already current: true rewinds
// its timeline, false leaves it where it is. a_pAnimatic must not be null.
bool oCAnimaticsPlayer::SwitchTo(oCAnimatic* a_pAnimatic, bool a_bResetSame)
{
    if (m_pCurrentAnimatic && (a_bResetSame || m_pCurrentAnimatic != a_pAnimatic))
    {
        oCLifeGuard oAlive(m_oLife);
        // The reset below runs the former timeline's handlers, which may also destroy the animatic
        // about to start.
        oCLifeGuard oNext(a_pAnimatic->m_oCinematic.GetLife());
        oCAnimatic* pFormer = m_pCurrentAnimatic;
        const bool bFormerLives = pFormer->m_oCinematic.GetPlayer().Reset();
        if (!oAlive.IsAlive() || !oNext.IsAlive())
            return false;
        // Its blocs destroyed the former animatic (its group left the set,
        // which told this player first): it is neither current nor previous.
        if (!bFormerLives)
        {
            if (m_pCurrentAnimatic == pFormer)
                m_pCurrentAnimatic = nullptr;
            if (m_pPreviousAnimatic == pFormer)
                m_pPreviousAnimatic = nullptr;
        }
    }
    // Read again instead of taken from pFormer, because handlers run by the reset may have stopped
    // or changed the current animatic.
    m_pPreviousAnimatic = m_pCurrentAnimatic;
    m_pCurrentAnimatic = a_pAnimatic;
    return true;
}

// Settles the blend time and the notify time, folds in the requested root offset, then chooses the
// fade. With no root motion pending it cross-fades between running clips; otherwise the old pose
// is frozen so that the pending motion can be removed from it.
void oCAnimaticsPlayer::StartAnimatic(oCAnimatic* a_pAnimatic, float a_fBlendTime)
{
    if (!a_pAnimatic)
        return;
    float b = a_fBlendTime;
    if (b == FLT_MAX)
    {
        // An animatic that no group lists has no blend-in time: it switches.
        const auto* pAlternate = dynamic_cast<const oCAlternateAnimatic*>(a_pAnimatic);
        b = pAlternate && pAlternate->m_pGroup ? pAlternate->m_pGroup->m_fBlendInDuration : 0.0f;
    }
    // The negated comparison also catches NaN, which a plain b < 0 would let through.
    if (!(b >= 0.0f) || !std::isfinite(b))
        b = 0.0f;
    const float d = a_pAnimatic->GetClipDuration();
    // Negative times count back from the clip's end. A 2 s clip with a 0.3 s blend notifies at
    // -0.3, just in time for the next fade; a 5 s blend is cut to -2, the clip's start. This
    // replaces the notify time the caller gave and must precede BuildRequest.
    m_oPlayParams.m_fNotifyTime = -std::min(d, b);
    m_v3AccumulatedRootOffset = m_v3AccumulatedRootOffset + m_oPlayParams.m_v3RootOffset;
    // The offset is used once. The parameters are kept for later starts, and
    // PlayNextInCurrentGroup would otherwise add it again.
    m_oPlayParams.m_v3RootOffset = oCVec3(0.0f, 0.0f, 0.0f);
    const oSAnimClipDesc oRequest = BuildRequest(*a_pAnimatic);
    const oCVec3& o = m_v3AccumulatedRootOffset;
    const oCQuaternion& R = m_qAccumulatedRootRotation;
    if (o.m_fX == 0.0f && o.m_fY == 0.0f && o.m_fZ == 0.0f && R.m_fX == 0.0f && R.m_fY == 0.0f && R.m_fZ == 0.0f &&
        R.m_fW == 1.0f)
    {
        CrossFadeToAnimatic(a_pAnimatic, b, oRequest);
        return;
    }
    FreezeAndFadeToAnimatic(a_pAnimatic, b, oRequest);
}

void oCAnimaticsPlayer::CrossFadeToAnimatic(oCAnimatic* a_pAnimatic, float a_fBlendTime, oSAnimClipDesc a_oRequest)
{
    // A looping animatic that is picked again keeps running, as happens when a group has a single
    // alternate; its clip wraps and Advance restarts the timeline.
    if (a_pAnimatic == m_pCurrentAnimatic && a_oRequest.m_bLoop)
        return;
    if (!SwitchTo(a_pAnimatic, true))
        return;
    // Kept before mirroring, because the timeline runs forwards even when the clip runs backwards.
    const float fStart = a_oRequest.m_fStartTime;
    const float d = a_pAnimatic->GetClipDuration();
    if (a_pAnimatic->m_bRevertAnimation && a_pAnimatic->GetClip())
    {
        // For a 2 s clip, a start at 0.5 becomes 1.5 and a speed of 1 becomes -1, while the
        // timeline still starts at 0.5.
        a_oRequest.m_fStartTime = d - a_oRequest.m_fStartTime;
        a_oRequest.m_fSpeed = -a_oRequest.m_fSpeed;
    }
    m_pRequestClip = a_pAnimatic->GetClip();
    oCLifeGuard oAlive(m_oLife);
    // The end delegate (the owner's) may destroy this player, the blend node
    // with it: nothing of it is written then.
    if (!m_oBlendNode.Play(a_fBlendTime, a_oRequest) || !oAlive.IsAlive())
        return;
    m_pRequestClip = nullptr;
    // The end delegate may have started something else; its choice stands, and this timeline must
    // not start beside it.
    if (m_pCurrentAnimatic != a_pAnimatic)
        return;
    a_pAnimatic->m_oCinematic.GetPlayer().Play(fStart, a_oRequest.m_bLoop, false);
}

void oCAnimaticsPlayer::FreezeAndFadeToAnimatic(oCAnimatic* a_pAnimatic, float a_fBlendTime,
                                                const oSAnimClipDesc& a_rRequest)
{
    if (!SwitchTo(a_pAnimatic, true))
        return;
    m_pRequestClip = a_pAnimatic->GetClip();
    oCLifeGuard oAlive(m_oLife);
    if (!m_oBlendNode.PlayFromFrozenPose(a_fBlendTime, a_rRequest) || !oAlive.IsAlive())
        return;
    m_pRequestClip = nullptr;
    // The frozen pose stands where the new clip's origin will: the recorded
    // root motion comes out of it.
    oSAnimPose& rFrozen = m_oBlendNode.GetFrozenPose();
    const std::int32_t r = RootBoneIndex();
    if (r >= 0 && std::uint32_t(r) < rFrozen.m_vBones.Count())
    {
        oSBoneTransform& rRoot = rFrozen.m_vBones[std::uint32_t(r)];
        // Continuing the example, a root at (3, 1, 2) less the offset (3, 0, 2) leaves (0, 1, 0),
        // so the fade does not slide the character back across the ground.
        rRoot.m_v3Translation = rRoot.m_v3Translation - m_v3AccumulatedRootOffset;
        // The conjugate undoes a unit rotation, so only the recorded heading is removed.
        rRoot.m_qRotation = m_qAccumulatedRootRotation.Conjugate() * rRoot.m_qRotation;
    }
    // A local copy, since both members are cleared before any handler runs. A play started from a
    // handler would otherwise apply the same motion twice. The callback gets a pointer that lasts
    // only for its call.
    oSAnimaticRootMotion oMotion{m_v3AccumulatedRootOffset, m_qAccumulatedRootRotation};
    m_v3AccumulatedRootOffset = oCVec3(0.0f, 0.0f, 0.0f);
    m_qAccumulatedRootRotation = oCQuaternion();
    if (m_pCurrentAnimatic == a_pAnimatic)
        a_pAnimatic->m_oCinematic.GetPlayer().Play(0.0f, a_rRequest.m_bLoop, false);
    if (m_oRootMotionCallback.IsSet())
        m_oRootMotionCallback.Invoke(&oMotion);
}

oCAlternateAnimatic* oCAnimaticsPlayer::PickAndStartIn(oCAnimaticsGroup* a_pGroup, float a_fBlendTime)
{
    if (!a_pGroup)
        return nullptr;
    const std::int32_t i = a_pGroup->Pick();
    oCAlternateAnimatic* p = i >= 0 ? a_pGroup->GetAlternate(std::uint32_t(i)) : nullptr;
    if (!p)
        return nullptr;
    oCLifeGuard oAlive(m_oLife);
    StartAnimatic(p, a_fBlendTime);
    // The pointer is given back only while the player lives, as its set owns the own groups. A
    // looping alternate that was simply left running is returned as well.
    return oAlive.IsAlive() ? p : nullptr;
}

oCAlternateAnimatic* oCAnimaticsPlayer::PlayGroup(std::int32_t a_iGroup, const oSAnimaticPlayParams& a_rParams,
                                                  float a_fBlendTime)
{
    oCAnimaticsGroup* pGroup = m_oAnimaticSet.GroupAt(a_iGroup);
    // Checked before anything is stored, so a refused request leaves the current group, the
    // parameters and the playing animatic as they were.
    if (!pGroup || pGroup->GetAlternateCount() == 0)
        return nullptr;
    // Must come before the group index changes. From the stopped state the index is still -1, so
    // no root offset is recorded from a pose that belongs to no current group.
    SetPlayParams(a_rParams);
    m_iCurrentGroup = a_iGroup;
    return PickAndStartIn(pGroup, a_fBlendTime);
}

oCAlternateAnimatic* oCAnimaticsPlayer::PlayGroupIfNotEmpty(std::int32_t a_iGroup,
                                                            const oSAnimaticPlayParams& a_rParams, float a_fBlendTime)
{
    // PlayGroup already refuses a group without alternates, so the two calls behave alike.
    return PlayGroup(a_iGroup, a_rParams, a_fBlendTime);
}

oCAlternateAnimatic* oCAnimaticsPlayer::PlayExternalGroup(oCExternalAnimaticsGroup* a_pGroup,
                                                          const oSAnimaticPlayParams& a_rParams, float a_fBlendTime)
{
    // Each set numbers its external groups itself, so an id such as -2 given by another player
    // could name a different group here. The id must lead back to this very group.
    if (!a_pGroup || a_pGroup->GetAlternateCount() == 0 || m_oAnimaticSet.GroupAt(a_pGroup->m_iExternalId) != a_pGroup)
        return nullptr;
    return PlayGroup(a_pGroup->m_iExternalId, a_rParams, a_fBlendTime);
}

oCAlternateAnimatic* oCAnimaticsPlayer::PlayExternalGroupById(std::int32_t a_iId, const oSAnimaticPlayParams& a_rParams)
{
    // -1 stands for no group and 0 upwards for own positions; external ids lie below -1.
    if (a_iId >= -1)
        return nullptr;
    return PlayGroup(a_iId, a_rParams, FLT_MAX);
}

oCAlternateAnimatic* oCAnimaticsPlayer::ReplayCurrentGroup(const oSAnimaticPlayParams& a_rParams, float a_fBlendTime)
{
    oCAnimaticsGroup* pGroup = GetCurrentGroup();
    if (!pGroup || pGroup->GetAlternateCount() == 0)
        return nullptr;
    SetPlayParams(a_rParams);
    return PickAndStartIn(pGroup, a_fBlendTime);
}

oCAlternateAnimatic* oCAnimaticsPlayer::PlayNextInCurrentGroup(float a_fBlendTime)
{
    // The last parameters stay in force, and a null current group is refused by the callee.
    return PickAndStartIn(GetCurrentGroup(), a_fBlendTime);
}

oCAlternateAnimatic* oCAnimaticsPlayer::PickAndStart(oCAnimaticsGroup* a_pGroup, float a_fBlendTime)
{
    return PickAndStartIn(a_pGroup, a_fBlendTime);
}

void oCAnimaticsPlayer::PlayAnimatic(oCAlternateAnimatic* a_pAlternate, const oSAnimaticPlayParams& a_rParams)
{
    if (!a_pAlternate)
        return;
    SetPlayParams(a_rParams);
    // The index is written only if a group of the set contains the alternate; otherwise the
    // current group stays.
    m_oAnimaticSet.FindGroupOfAlternate(a_pAlternate, &m_iCurrentGroup);
    StartAnimatic(a_pAlternate, FLT_MAX);
}

oCAlternateAnimatic* oCAnimaticsPlayer::PlayAnimaticByClipReference(const oCResourceRef& a_rReference,
                                                                    const oSAnimaticPlayParams& a_rParams)
{
    oCAlternateAnimatic* p = m_oAnimaticSet.FindAlternateByClipReference(a_rReference);
    if (!p)
        return nullptr;
    SetPlayParams(a_rParams);
    // The result is a position for an own group or a negative id for an external one; GroupAt
    // accepts both.
    m_iCurrentGroup = m_oAnimaticSet.IndexOfGroup(p->m_pGroup);
    oCLifeGuard oAlive(m_oLife);
    StartAnimatic(p, FLT_MAX);
    return oAlive.IsAlive() ? p : nullptr;
}

void oCAnimaticsPlayer::SetAnimaticNow(oCAlternateAnimatic* a_pAlternate, const oSAnimaticPlayParams& a_rParams)
{
    if (!a_pAlternate)
        return;
    SetPlayParams(a_rParams);
    m_iCurrentGroup = m_oAnimaticSet.IndexOfGroup(a_pAlternate->m_pGroup);
    oSAnimClipDesc oRequest = BuildRequest(*a_pAlternate);
    // With false, an alternate that is already current is not rewound; SetTime below moves its
    // timeline directly.
    if (!SwitchTo(a_pAlternate, false))
        return;
    const float fStart = oRequest.m_fStartTime;
    if (a_pAlternate->m_bRevertAnimation && a_pAlternate->GetClip())
    {
        // Mirrored as in CrossFadeToAnimatic, with fStart kept in forward time for the timeline.
        oRequest.m_fStartTime = a_pAlternate->GetClipDuration() - oRequest.m_fStartTime;
        oRequest.m_fSpeed = -oRequest.m_fSpeed;
    }
    m_pRequestClip = a_pAlternate->GetClip();
    oCLifeGuard oAlive(m_oLife);
    if (!m_oBlendNode.Play(0.0f, oRequest) || !oAlive.IsAlive())
        return;
    m_pRequestClip = nullptr;
    if (m_pCurrentAnimatic != a_pAlternate)
        return;
    a_pAlternate->m_oCinematic.GetPlayer().SetTime(fStart, 0.0f);
    if (!oAlive.IsAlive())
        return;
    Advance(oSTime{0.0f, 0.0f});
}

void oCAnimaticsPlayer::StartAnimaticNow(oCAlternateAnimatic* a_pAlternate, const oSAnimaticPlayParams& a_rParams)
{
    if (!a_pAlternate)
        return;
    SetPlayParams(a_rParams);
    m_iCurrentGroup = m_oAnimaticSet.IndexOfGroup(a_pAlternate->m_pGroup);
    const oSAnimClipDesc oRequest = BuildRequest(*a_pAlternate);
    // With true, starting the alternate that is already current rewinds its timeline first.
    if (!SwitchTo(a_pAlternate, true))
        return;
    m_pRequestClip = a_pAlternate->GetClip();
    oCLifeGuard oAlive(m_oLife);
    if (!m_oBlendNode.Play(0.0f, oRequest) || !oAlive.IsAlive())
        return;
    m_pRequestClip = nullptr;
    if (m_pCurrentAnimatic != a_pAlternate)
        return;
    a_pAlternate->m_oCinematic.GetPlayer().Play(0.0f, oRequest.m_bLoop, false);
}

// Ends the clip and then the timeline, but leaves m_iCurrentGroup to the callers, some of which
// keep the group current.
void oCAnimaticsPlayer::StopCurrent()
{
    oCAnimatic* p = m_pCurrentAnimatic;
    if (!p)
        return;
    // Cleared before any handler can run: a nested StopCurrent then returns at once, and a handler
    // that asks sees nothing playing.
    m_pCurrentAnimatic = m_pPreviousAnimatic = nullptr;
    oCLifeGuard oAlive(m_oLife);
    if (!m_oBlendNode.Stop() || !oAlive.IsAlive())
        return;
    // The last call: nothing is touched after it.
    (void)p->m_oCinematic.GetPlayer().Reset();
}

void oCAnimaticsPlayer::Stop()
{
    if (m_iCurrentGroup == -1)
        return;
    // Set first, because StopCurrent may destroy the player.
    m_iCurrentGroup = -1;
    StopCurrent();
}

void oCAnimaticsPlayer::Advance(const oSTime& a_rTime)
{
    std::int32_t iWraps = 0;
    oCAnimatic* pAnimatic = m_pCurrentAnimatic;
    if (!pAnimatic)
    {
        m_oBlendNode.Advance(a_rTime, iWraps);
        return;
    }
    const oCAnimation* pClip = pAnimatic->GetClip();
    if (!pClip)
        return;
    oCCinematicPlayer& rCine = pAnimatic->m_oCinematic.GetPlayer();
    // Taken before the blend node moves; the timeline's step is the difference between this and
    // the clip's new time, so the play speed is already included.
    const float c0 = rCine.GetTime();
    const bool bReversed = pAnimatic->m_bRevertAnimation;
    const float d = pClip->GetDuration();
    oCLifeGuard oAlive(m_oLife);
    m_oBlendNode.Advance(a_rTime, iWraps);
    // A notify handler may have stopped, replaced or destroyed everything.
    if (!oAlive.IsAlive() || m_pCurrentAnimatic != pAnimatic)
        return;
    float t = 0.0f;
    // The clip is looked for in the incoming slot first, then in the one fading out; if neither
    // holds it, the time counts as 0.
    if (m_oBlendNode.GetCurrentSlot().m_pClip == pClip)
        t = m_oBlendNode.GetCurrentSlot().m_fTime;
    else if (m_oBlendNode.GetPreviousSlot().m_pClip == pClip)
        t = m_oBlendNode.GetPreviousSlot().m_fTime;
    // Brought into the range 0 to d, then mirrored for a reversed clip: with d = 2 and a slot time
    // of 1.5, c becomes 0.5.
    float c = t > 0.0f ? std::min(d, t) : 0.0f;
    if (bReversed)
        c = d - c;
    // The timeline never runs backwards: it follows the animatic's own time.
    if (iWraps != 0)
    {
        // On a wrap the timeline plays its remainder, restarts, and catches up. With d = 2, c0 =
        // 1.9 and a new clip time of 0.2, it gets 0.1, then a restart from 0, then 0.2. Several
        // wraps in one step still give one restart.
        if (rCine.IsPlaying())
            rCine.Update(std::max(0.0f, d - c0));
        if (!oAlive.IsAlive() || m_pCurrentAnimatic != pAnimatic)
            return;
        // Restarted explicitly so that events at the beginning of the timeline can run again; each
        // of these calls may run handlers, hence the repeated checks.
        rCine.Play(0.0f, rCine.IsLooping(), false);
        if (!oAlive.IsAlive() || m_pCurrentAnimatic != pAnimatic)
            return;
        if (rCine.IsPlaying())
            rCine.Update(c);
    }
    else if (rCine.IsPlaying())
        rCine.Update(std::max(0.0f, c - c0));
}

void oCAnimaticsPlayer::OnNotifyTime(const oCAnimation* a_pClip, float a_fNotifyTime)
{
    (void)a_fNotifyTime;
    // Back to the default value; StartAnimatic works out a new one for the next clip.
    m_oPlayParams.m_fNotifyTime = -FLT_MAX;
    // Remembered so that a group change made by the callback can be noticed afterwards.
    const std::int32_t k = m_iCurrentGroup;
    oCAnimaticsGroup* g = m_oAnimaticSet.GroupAt(k);
    // A notify naming no group (none current, or its group left) is nobody's.
    if (!g)
        return;
    oCLifeGuard oAlive(m_oLife);
    if (m_oGroupNotifyCallback.IsSet())
    {
        oSAnimaticGroupNotify oNotify{g, a_pClip};
        m_oGroupNotifyCallback.Invoke(&oNotify);
        if (!oAlive.IsAlive())
            return;
    }
    // If the callback chose another group or stopped the player, that decision stands. The group
    // is looked up again instead of reusing g, which the callback may have removed. Without
    // looping the clip simply plays on to its end.
    if (m_iCurrentGroup == k && m_oPlayParams.m_bLoop)
        PickAndStartIn(m_oAnimaticSet.GroupAt(k), FLT_MAX);
}

void oCAnimaticsPlayer::SetSpeedFactor(float a_fFactor)
{
    // Stored as well as applied, so that later requests built by BuildRequest use it too.
    m_oPlayParams.m_fSpeedFactor = a_fFactor;
    float fSpeed = a_fFactor;
    if (m_pCurrentAnimatic)
    {
        fSpeed *= m_pCurrentAnimatic->m_fPlaySpeed;
        // The same condition as in CrossFadeToAnimatic, so the sign matches the one the clip
        // started with: a factor of 2 on a reversed animatic of speed 1.5 gives -3.
        if (m_pCurrentAnimatic->m_bRevertAnimation && m_pCurrentAnimatic->GetClip())
            fSpeed = -fSpeed;
    }
    m_oBlendNode.SetSpeed(fSpeed);
}

float oCAnimaticsPlayer::GetCurrentClipDuration() const
{
    return m_pCurrentAnimatic ? m_pCurrentAnimatic->GetClipDuration() : 0.0f;
}

float oCAnimaticsPlayer::GetCurrentTime() const
{
    if (!m_pCurrentAnimatic)
        return 0.0f;
    const float t = m_oBlendNode.GetCurrentTime();
    // The blend node counts in clip time: 0.5 in a reversed 2 s clip is 1.5 from the animatic's
    // beginning.
    return m_pCurrentAnimatic->m_bRevertAnimation ? m_pCurrentAnimatic->GetClipDuration() - t : t;
}

bool oCAnimaticsPlayer::WillReachEnd(float a_fStep) const
{
    if (!m_pCurrentAnimatic || !m_pCurrentAnimatic->GetClip())
        return false;
    const oCAnimBlendNode::oSSlot& rSlot = m_oBlendNode.GetCurrentSlot();
    if (!rSlot.m_pClip)
        return false;
    // The slot's speed carries the direction, so a reversed clip ends at 0: time 0.2, speed -1 and
    // step 0.3 give -0.1, which is past it. Looping is not considered; for a looping clip, true
    // means it will wrap.
    const float n = rSlot.m_fSpeed * a_fStep + rSlot.m_fTime;
    return rSlot.m_fSpeed < 0.0f ? n <= 0.0f : n >= rSlot.m_pClip->GetDuration();
}

void oCAnimaticsPlayer::SetCurrentCinematicTransform(const oCMatrix4& a_rm4Transform)
{
    // Reaches the current animatic only; one started later keeps its own placement until this is
    // called again.
    if (m_pCurrentAnimatic)
        m_pCurrentAnimatic->m_oCinematic.GetContext().m_m4Placement = a_rm4Transform;
}

std::int32_t oCAnimaticsPlayer::AddExternalGroup(oCExternalAnimaticsGroup* a_pGroup)
{
    if (!a_pGroup)
        return -1;
    // A group already registered gets its existing id back; -1 means the set has run out of ids.
    a_pGroup->m_iExternalId = m_oAnimaticSet.AddExternalGroup(a_pGroup);
    return a_pGroup->m_iExternalId;
}

void oCAnimaticsPlayer::RemoveExternalGroup(oCExternalAnimaticsGroup* a_pGroup)
{
    if (!a_pGroup)
        return;
    if (a_pGroup->m_iExternalId != -1 && m_iCurrentGroup == a_pGroup->m_iExternalId)
    {
        // Cleared before stopping, so handlers run by the stop find no current group to replay.
        m_iCurrentGroup = -1;
        oCLifeGuard oAlive(m_oLife);
        StopCurrent();
        if (!oAlive.IsAlive())
            return;
    }
    // An animatic of the group still fading out must not outlive it.
    if (m_pPreviousAnimatic && a_pGroup->ContainsAlternate(dynamic_cast<oCAlternateAnimatic*>(m_pPreviousAnimatic)))
        m_pPreviousAnimatic = nullptr;
    // The set calls back into OnGroupLeaving from here; the current group was dealt with above.
    m_oAnimaticSet.RemoveExternalGroup(a_pGroup);
    // With -1 stored, PlayExternalGroup refuses the group, since GroupAt(-1) is null.
    a_pGroup->m_iExternalId = -1;
}

void oCAnimaticsPlayer::RemoveAllExternalGroups()
{
    // The set tells the player of each group before it leaves: what plays
    // of it stops.
    oCLifeGuard oAlive(m_oLife);
    // Takes the first group afresh on each turn, because handlers may change the list. The guard
    // is tested before the set is read, as the player may be gone.
    while (oAlive.IsAlive() && m_oAnimaticSet.GetExternalGroupCount() > 0)
        RemoveExternalGroup(m_oAnimaticSet.m_vpExternalGroups[0]);
}

// Shrinking takes groups off the end, so going from 5 to 3 removes 4, then 3, and the remaining
// positions do not shift.
void oCAnimaticsPlayer::ResizeGroups(std::uint32_t a_uCount) { m_oAnimaticSet.ResizeGroups(a_uCount); }
