/*
 * Plays a current clip slot and fades it in over a previous slot or a frozen copy of the last
 * result. Play, PlayFromFrozenPose and Stop only rearrange slots and fade times and tell the end
 * delegate. Advance then steps the slots, samples their poses, picks or blends the result and
 * calls the notify and end delegates; Evaluate merely copies the pose m_pResult points at. A play
 * request sets m_bUpdateRequested, so the next Advance runs even with a zero frame time, and
 * invalidates m_oRequest, so an Advance still in progress can tell that its clip was replaced.
 */
#include "Engine/Animation/oCAnimBlendNode.h"

#include "Engine/Animation/oAnimHold.h"
#include "Engine/Animation/oCAnimPlayNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimBlendNode, oCAnimBlendNode::ClassId, oIAnimNode, oEMetaRoute::Virtual)

oCAnimBlendNode::oCAnimBlendNode() : m_pResult(&m_oBlendedPose) {}

namespace
{
// "(x2.00)" when the speed is not 1, then " : time/duration".
void oAppendBlendSlotText(oCString& a_rsOut, const oCAnimation& a_rClip, float a_fSpeed, float a_fTime)
{
    char acBuffer[96];
    a_rsOut.Append(a_rClip.m_sDisplayName);
    if (a_fSpeed != 1.0f)
    {
        std::snprintf(acBuffer, sizeof(acBuffer), "(x%1.2f)", double(a_fSpeed));
        a_rsOut.Append(oSStringRef(acBuffer));
    }
    std::snprintf(acBuffer, sizeof(acBuffer), " : %1.2f/%1.2f", double(a_fTime), double(a_rClip.GetDuration()));
    a_rsOut.Append(oSStringRef(acBuffer));
}
} // namespace

void oCAnimBlendNode::AppendDebugText(oCString& a_rsOut) const
{
    const oCAnimation* pCurrent = GetCurrentClip();
    if (!pCurrent)
        return;
    if (IsBlending())
    {
        // Frozen is tested first, because the previous slot may still hold a clip during a fade
        // from the snapshot.
        if (IsFrozen())
            a_rsOut.Append(oSStringRef("Blended Pose"));
        else if (m_oPrevious.m_pClip)
            oAppendBlendSlotText(a_rsOut, *m_oPrevious.m_pClip, m_oPrevious.m_fSpeed, m_oPrevious.m_fTime);
        char acBuffer[96];
        std::snprintf(acBuffer, sizeof(acBuffer), " > %1.2f/%1.2f > ", double(m_fBlendElapsed),
                      double(m_fBlendDuration));
        a_rsOut.Append(oSStringRef(acBuffer));
    }
    oAppendBlendSlotText(a_rsOut, *pCurrent, m_oCurrent.m_fSpeed, m_oCurrent.m_fTime);
}

oCAnimBlendNode::~oCAnimBlendNode()
{
    // The slots store raw clip pointers whose references are taken through oAnimHold, so they are
    // let go by hand.
    ReleaseSlot(m_oPrevious);
    ReleaseSlot(m_oCurrent);
    oAnimHold(m_pSkeleton, static_cast<const oCSkeleton*>(nullptr));
}

bool oCAnimBlendNode::IsPlayable(const oCAnimation* a_pClip)
{
    return a_pClip && a_pClip->m_uLoaded == 1 && !a_pClip->m_bDefaultContent;
}

void oCAnimBlendNode::SetSkeleton(const oCSkeleton* a_pSkeleton)
{
    oAnimHold(m_pSkeleton, a_pSkeleton);
    m_oPrevious.m_oNode.SetSkeleton(a_pSkeleton);
    m_oCurrent.m_oNode.SetSkeleton(a_pSkeleton);
}

// Takes only the description. The slot's node gets the clip, and its pose is sampled anew, at the
// next AdvanceSlot.
void oCAnimBlendNode::SetSlot(oSSlot& a_rSlot, const oSAnimClipDesc& a_rDesc)
{
    a_rSlot.m_bLoop = a_rDesc.m_bLoop;
    a_rSlot.m_eRootMotion = a_rDesc.m_eRootMotion;
    a_rSlot.m_fStartTime = a_rDesc.m_fStartTime;
    a_rSlot.m_fSpeed = a_rDesc.m_fSpeed;
    a_rSlot.m_fNotifyTime = a_rDesc.m_fNotifyTime;
    oAnimHold(a_rSlot.m_pClip, a_rDesc.m_ppClip ? static_cast<const oCAnimation*>(*a_rDesc.m_ppClip) : nullptr);
    a_rSlot.m_fTime = a_rDesc.m_fStartTime;
    a_rSlot.m_bRestart = true;
}

// The pose is not moved, since AdvanceSlot samples it again from the clip and time copied here.
// The source keeps its own hold; both callers overwrite it with SetSlot right after.
void oCAnimBlendNode::MoveSlot(oSSlot& a_rTo, const oSSlot& a_rFrom)
{
    a_rTo.m_bLoop = a_rFrom.m_bLoop;
    a_rTo.m_eRootMotion = a_rFrom.m_eRootMotion;
    a_rTo.m_fStartTime = a_rFrom.m_fStartTime;
    a_rTo.m_fSpeed = a_rFrom.m_fSpeed;
    a_rTo.m_fNotifyTime = a_rFrom.m_fNotifyTime;
    oAnimHold(a_rTo.m_pClip, a_rFrom.m_pClip);
    a_rTo.m_fTime = a_rFrom.m_fTime;
    // The target's node still has the root motion reference time of what it played before.
    a_rTo.m_bRestart = true;
}

// The slot's pose is left alone, because m_pResult may still point at it.
void oCAnimBlendNode::ReleaseSlot(oSSlot& a_rSlot)
{
    oAnimHold(a_rSlot.m_pClip, static_cast<const oCAnimation*>(nullptr));
    a_rSlot.m_oNode.SetAnimation(nullptr);
}

bool oCAnimBlendNode::TellEnd(const oCAnimation* a_pClip, float a_fTime, oEAnimEndReason a_eReason)
{
    if (!a_pClip || !m_oEnd.m_pfn)
        return true;
    // Copied, since the handler may change m_oEnd or destroy this object while it runs. The guard
    // is a local for the same reason: it can still be asked when the player is gone.
    const oSEndDelegate oEnd = m_oEnd;
    oTAnimScopedHold<oCAnimation> oHold(a_pClip);
    oCLifeGuard oAlive(m_oLife);
    oEnd.m_pfn(oEnd.m_pObject, a_pClip, a_fTime, a_eReason);
    return oAlive.IsAlive();
}

bool oCAnimBlendNode::Play(float a_fBlendTime, const oSAnimClipDesc& a_rDesc)
{
    m_bUpdateRequested = true;
    m_oRequest.Invalidate();
    const oCAnimation* pRequested = a_rDesc.m_ppClip ? *a_rDesc.m_ppClip : nullptr;
    // The requested clip may be the one a slot lets go of first.
    oTAnimScopedHold<oCAnimation> oRequested(pRequested);
    // A fade needs a positive time and a clip to fade from; otherwise the code after this block
    // cuts straight to the new clip.
    if (a_fBlendTime > 0.0f && m_oCurrent.m_pClip)
    {
        if (IsBlending())
        {
            if (m_oPrevious.m_pClip == pRequested && a_rDesc.m_bLoop && m_oCurrent.m_bLoop)
            {
                // Swap back: the clip fading out comes back at its time and
                // the fade turns round where it was.
                oTAnimScopedHold<oCAnimation> oOld(m_oCurrent.m_pClip);
                const oCAnimation* pOld = m_oCurrent.m_pClip;
                const float fOldTime = m_oCurrent.m_fTime;
                // Read before MoveSlot overwrites the previous slot; it later replaces the start
                // time that SetSlot puts into the current one.
                const float fResume = m_oPrevious.m_fTime;
                MoveSlot(m_oPrevious, m_oCurrent);
                SetSlot(m_oCurrent, a_rDesc);
                m_oCurrent.m_fTime = fResume;
                const float w = m_fBlendDuration > 0.0f ? m_fBlendElapsed / m_fBlendDuration : 0.0f;
                m_fBlendDuration = a_fBlendTime;
                // The share already faded in becomes the share still to fade: at w = 0.25 and a
                // new blend time of 2 s the fade starts at 0.75 * 2 = 1.5 s. The returning clip
                // keeps its weight of 0.75, so the pose does not jump.
                m_fBlendElapsed = (1.0f - w) * a_fBlendTime;
                return TellEnd(pOld, fOldTime, oEAnimEndReason::Replaced);
            }
            // Other requests during a fade would need a third slot, so the mix shown now is frozen
            // and serves as the source.
            return PlayFromFrozenPose(a_fBlendTime, a_rDesc);
        }
        oTAnimScopedHold<oCAnimation> oOld(m_oCurrent.m_pClip);
        MoveSlot(m_oPrevious, m_oCurrent);
        SetSlot(m_oCurrent, a_rDesc);
        m_fBlendDuration = a_fBlendTime;
        m_fBlendElapsed = 0.0f;
        return TellEnd(m_oPrevious.m_pClip, m_oPrevious.m_fTime, oEAnimEndReason::Replaced);
    }
    m_bFrozen = false;
    ReleaseSlot(m_oPrevious);
    // Equal times make IsBlending false, and the next Advance takes its finished-fade branch.
    m_fBlendElapsed = m_fBlendDuration = 0.0f;
    // SetSlot drops the slot's reference, so the clip is held here until the delegate has been
    // told of it.
    oTAnimScopedHold<oCAnimation> oOld(m_oCurrent.m_pClip);
    const oCAnimation* pOld = m_oCurrent.m_pClip;
    const float fOldTime = m_oCurrent.m_fTime;
    SetSlot(m_oCurrent, a_rDesc);
    return TellEnd(pOld, fOldTime, oEAnimEndReason::Replaced);
}

bool oCAnimBlendNode::PlayFromFrozenPose(float a_fBlendTime, const oSAnimClipDesc& a_rDesc)
{
    m_bUpdateRequested = true;
    m_oRequest.Invalidate();
    oTAnimScopedHold<oCAnimation> oOld(m_oCurrent.m_pClip);
    const oCAnimation* pOld = m_oCurrent.m_pClip;
    const float fOldTime = m_oCurrent.m_fTime;
    // Copied now, because m_pResult may point at the current slot's pose or the blend buffer, and
    // the next Advance may write over either.
    oSAnimPose::Assign(m_oFrozenPose, *m_pResult);
    m_bFrozen = true;
    SetSlot(m_oCurrent, a_rDesc);
    m_fBlendDuration = a_fBlendTime;
    m_fBlendElapsed = 0.0f;
    return TellEnd(pOld, fOldTime, oEAnimEndReason::Replaced);
}

void oCAnimBlendNode::AdvanceSlot(oSSlot& a_rSlot, float a_fDelta, std::int32_t& a_riWraps)
{
    a_riWraps = 0;
    const float d = a_rSlot.m_pClip ? a_rSlot.m_pClip->GetDuration() : 0.0f;
    // A missing clip or one without length is pinned to time 0. The negated test also catches a
    // NaN duration, which a plain comparison with <= would let through.
    if (!(d > 1e-7f))
        a_rSlot.m_fTime = 0.0f;
    else
        a_rSlot.m_fTime =
            oCAnimPlayNode::StepTime(a_rSlot.m_fTime, a_rSlot.m_fSpeed * a_fDelta, d, a_rSlot.m_bLoop, a_riWraps);
    oCAnimEvalNode& rNode = a_rSlot.m_oNode;
    rNode.SetAnimation(a_rSlot.m_pClip);
    rNode.m_bLoop = a_rSlot.m_bLoop;
    rNode.m_eRootMotion = a_rSlot.m_eRootMotion;
    rNode.SetTime(a_rSlot.m_fTime);
    // Must follow the setting of the time, which the reset copies. If a 1 s clip wraps from 0.95
    // to 0.05, the root would otherwise measure a jump back over nearly the whole clip.
    if (a_rSlot.m_bRestart || a_riWraps != 0)
        rNode.ResetRootMotion();
    a_rSlot.m_bRestart = false;
    rNode.Evaluate(a_rSlot.m_oPose);
}

bool oCAnimBlendNode::Advance(const oSTime& a_rTime, std::int32_t& a_riWraps)
{
    a_riWraps = 0;
    const float dt = a_rTime.m_fDelta;
    // Lets a paused frame through once after a request, a SetTime or a Stop, so the change shows
    // without time passing.
    if (!m_bUpdateRequested && !(dt > 0.0f))
        return false;
    m_bUpdateRequested = false;
    if (m_fBlendDuration > m_fBlendElapsed)
        m_fBlendElapsed += dt;
    // Also ends a fade that was given no time at all.
    if (m_fBlendElapsed >= m_fBlendDuration)
    {
        ReleaseSlot(m_oPrevious);
        m_bFrozen = false;
        m_fBlendElapsed = m_fBlendDuration = 0.0f;
    }
    std::int32_t iWraps = 0;
    if (m_oPrevious.m_pClip)
        AdvanceSlot(m_oPrevious, dt, iWraps);
    bool bNotify = false;
    bool bEnded = false;
    const oCAnimation* pClip = m_oCurrent.m_pClip;
    // A clip that is not playable yet leaves its slot unadvanced, with its time and restart mark
    // kept, while the fade time above runs on.
    if (IsPlayable(pClip))
    {
        const float d = pClip->GetDuration();
        const float t0 = m_oCurrent.m_fTime;
        const float fSpeed = m_oCurrent.m_fSpeed;
        // The time reached without wrapping or clamping. Start and end then lie on one straight
        // line for the crossing tests, even when AdvanceSlot wraps the slot's own time. The start
        // time is read above because AdvanceSlot changes it.
        const float n = t0 + dt * fSpeed;
        const float e0 = m_oCurrent.m_fNotifyTime;
        AdvanceSlot(m_oCurrent, dt, a_riWraps);
        if (d > 0.0f)
        {
            if (fSpeed < 0.0f)
            {
                if (e0 != -FLT_MAX)
                {
                    // Backwards, playback starts at the clip's end, so a positive time counts down
                    // from there. With d = 2, 0.5 gives a mark at 1.5 and -0.5 one at 0.5; a step
                    // from 1.6 to 1.4 crosses the first.
                    const float e = e0 > 0.0f ? d - e0 : -e0;
                    bNotify = n < e && e <= t0;
                }
                // A clip held at its start (not looping) has ended already.
                bEnded = n < 0.0f && (0.0f < t0 || (t0 == 0.0f && m_oCurrent.m_bLoop));
            }
            else
            {
                if (e0 != -FLT_MAX)
                {
                    // With d = 2, 0.5 stays 0.5, -0.5 becomes 1.5 and 0 becomes 2, the end itself.
                    // The range excludes t0 and includes n, so a mark that one step lands on is
                    // not told again by the next.
                    const float e = e0 > 0.0f ? e0 : d + e0;
                    bNotify = t0 < e && e <= n;
                }
                // A step that starts at d no longer counts, so a clip resting at its end does not
                // report it again.
                bEnded = t0 < d && d <= n;
            }
        }
    }
    bool bResult = false;
    if (!m_bFrozen && !m_oPrevious.m_pClip)
    {
        // After Stop the last result stays shown, not the stopped slot's pose.
        if (m_oCurrent.m_pClip && !m_oCurrent.m_oPose.IsEmpty())
        {
            m_pResult = &m_oCurrent.m_oPose;
            bResult = true;
        }
    }
    else
    {
        const float w = m_fBlendDuration > 0.0f ? m_fBlendElapsed / m_fBlendDuration : 1.0f;
        const oSAnimPose& rSource = m_bFrozen ? m_oFrozenPose : m_oPrevious.m_oPose;
        // Until both poses exist, m_pResult stays where it was and the last result remains shown.
        if (!rSource.IsEmpty() && !m_oCurrent.m_oPose.IsEmpty())
        {
            oSAnimPose::Blend(m_oBlendedPose, w, rSource, m_oCurrent.m_oPose);
            m_pResult = &m_oBlendedPose;
            bResult = true;
        }
    }
    if (!bNotify && !bEnded)
        return bResult;
    // The handlers may change what plays or destroy the player: the clip is
    // held across the calls, and the end is told only of the clip that is
    // still the one that reached it.
    oTAnimScopedHold<oCAnimation> oHold(pClip);
    // A Play or Stop from the notify handler ends this guard, and the end below is then not told
    // for the old clip.
    const oCLifeGuard oRequest(m_oRequest);
    if (bNotify && m_oNotify.m_pfn)
    {
        const oSNotifyDelegate oNotify = m_oNotify;
        oCLifeGuard oAlive(m_oLife);
        oNotify.m_pfn(oNotify.m_pObject, pClip, m_oCurrent.m_fNotifyTime);
        if (!oAlive.IsAlive())
            return bResult;
    }
    // The last step: the player may go with it, and nothing of it follows.
    if (bEnded && oRequest.IsAlive() && !TellEnd(pClip, pClip->GetDuration(), oEAnimEndReason::Reached))
        return bResult;
    return bResult;
}

void oCAnimBlendNode::Update(const oSTime& a_rTime)
{
    std::int32_t iWraps = 0;
    Advance(a_rTime, iWraps);
}

void oCAnimBlendNode::Evaluate(oSAnimPose& a_rPose)
{
    // m_pResult starts at the empty blend pose, so before the first result the caller's pose is
    // left as it is.
    if (!m_pResult->IsEmpty())
        oSAnimPose::Assign(a_rPose, *m_pResult);
}

bool oCAnimBlendNode::Stop()
{
    m_oRequest.Invalidate();
    oTAnimScopedHold<oCAnimation> oOld(m_oCurrent.m_pClip);
    const oCAnimation* pOld = m_oCurrent.m_pClip;
    const float fOldTime = m_oCurrent.m_fTime;
    if (pOld)
        m_bUpdateRequested = true;
    ReleaseSlot(m_oCurrent);
    ReleaseSlot(m_oPrevious);
    return TellEnd(pOld, fOldTime, oEAnimEndReason::Stopped);
}

bool oCAnimBlendNode::WillReachEnd(float a_fStep) const
{
    if (!m_oCurrent.m_pClip)
        return false;
    // At time 0.3 and speed -1 a step of 0.5 gives -0.2, which is past the start and counts as the
    // end. Looping plays no part: a looping clip about to wrap also answers true.
    const float n = m_oCurrent.m_fSpeed * a_fStep + m_oCurrent.m_fTime;
    if (m_oCurrent.m_fSpeed < 0.0f)
        return n <= 0.0f;
    return n >= m_oCurrent.m_pClip->GetDuration();
}

float oCAnimBlendNode::GetClipTime(const oCAnimation* a_pClip) const
{
    if (a_pClip && m_oCurrent.m_pClip == a_pClip)
        return m_oCurrent.m_fTime;
    if (a_pClip && m_oPrevious.m_pClip == a_pClip)
        return m_oPrevious.m_fTime;
    return -1.0f;
}

// Marks and ends between the old and the new time are not told, since Advance starts its crossing
// tests at the new time.
void oCAnimBlendNode::SetTime(float a_fTime)
{
    m_oCurrent.m_fTime = a_fTime;
    m_bUpdateRequested = true;
}
