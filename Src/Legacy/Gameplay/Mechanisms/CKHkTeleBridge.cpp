/*
 * Slides a row of bridge segments out and back and folds their side flaps, driven by a state kept
 * in the flag bits. Messages change the state; UpdateBy steps the segments for it, then poses the
 * flaps and switches the grounds to match. A frame's time is a budget handed from segment to
 * segment, so a long frame can finish one and begin the next. A segment's depth is not stored here
 * but read from and written to its slider's matrix, while flap angles are kept in the segment.
 * After Load, OnStart has to place the segments for the restored state.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkTeleBridge.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>

namespace
{
// Constructed at program start, which registers the class; the pair has to agree with the class
// word in the header.
const CKTClassRegistration<CKHkTeleBridge> s_oTeleBridgeRegistration(2, 111);

// A flap turned about the depth axis: right (cos, sin, 0), up (-sin, cos,
// 0), at (0, 0, 1); its position kept.
void TeleBridgeRoll(CSGMovable* a_pFlap, float a_fRadians)
{
    GfxMatrix* pMatrix = KMecaNodeMatrix(a_pFlap);
    if (!pMatrix)
        return;
    const float fCos = std::cos(a_fRadians);
    const float fSin = std::sin(a_fRadians);
    // The axes are written outright, not turned further, so posing a flap each frame gathers no
    // rounding error. At the folded angle right becomes (0, 1, 0) and up (-1, 0, 0).
    pMatrix->m_vRight = {fCos, fSin, 0.0f};
    pMatrix->m_vUp = {-fSin, fCos, 0.0f};
    pMatrix->m_vAt = {0.0f, 0.0f, 1.0f};
    // The matrix type bits are replaced along with the axes, since the new axes are of unit length
    // and at right angles; the other flag bits stay.
    pMatrix->m_uFlags = (pMatrix->m_uFlags & ~GfxMatrixTypeMask) | GfxMatrixOrthonormal;
    KMecaNodeChanged(a_pFlap);
}
} // namespace

int CKHkTeleBridge::GetSegmentCount() const
{
    // The three bits can hold 7; the clamp keeps loops over the count inside the array of six.
    const int iCount = int((m_u32Flags & SegmentMask) >> SegmentShift);
    return iCount < MaxSegments ? iCount : MaxSegments;
}

float CKHkTeleBridge::GetDepth(const SSegment& a_rSegment)
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(a_rSegment.m_pSlider);
    return pMatrix ? pMatrix->m_vPos.z : 0.0f;
}

void CKHkTeleBridge::SetDepth(const SSegment& a_rSegment, float a_fDepth)
{
    // Only z changes: x and y are read back from the matrix and passed on.
    if (const GfxMatrix* pMatrix = KMecaNodeMatrix(a_rSegment.m_pSlider))
        SetNodePosition(a_rSegment.m_pSlider, pMatrix->m_vPos.x, pMatrix->m_vPos.y, a_fDepth);
}

void CKHkTeleBridge::PlaceSegment(SSegment& a_rSegment, float a_fDepth, float a_fFlaps)
{
    SetDepth(a_rSegment, a_fDepth);
    // Target equal to angle and no speed leave the spring at rest, so a placed flap stays where it
    // is.
    a_rSegment.m_fFlapTarget = a_fFlaps;
    a_rSegment.m_fFlapAngle = a_fFlaps;
    a_rSegment.m_fFlapSpeed = 0.0f;
}

void CKHkTeleBridge::PlaySegmentSound(const SSegment& a_rSegment, std::uint32_t a_uSound)
{
    const KV3d vAt = KMecaNodePosition(a_rSegment.m_pSlider);
    KMecaPlaySound(m_pSounds, a_uSound, &vAt, 1.0f);
}

void CKHkTeleBridge::SwitchGrounds(bool a_bOn)
{
    // Only a ground that changes is switched: switching a collision mesh
    // makes the level rebuild its ground lists.
    for (int i = 0; i < GetSegmentCount(); ++i)
        if (IKBaseClass* pGround = m_aSegments[i].m_pGround; pGround && KMecaCollisionOn(pGround) != a_bOn)
            KMecaSetCollision(pGround, a_bOn);
}

void CKHkTeleBridge::StepFlap(SSegment& a_rSegment, float a_fDt) const
{
    SSegment& s = a_rSegment;
    const float fAcceleration = m_fFlapStiffness * (s.m_fFlapTarget - s.m_fFlapAngle) - m_fFlapDamping * s.m_fFlapSpeed;
    s.m_fFlapSpeed += fAcceleration * a_fDt;
    s.m_fFlapAngle += s.m_fFlapSpeed * a_fDt;
    // Landing exactly on the target matters beyond stopping the jitter: StepRetracting compares
    // the angle with 0 to decide whether to play the folding sound.
    if (std::fabs(s.m_fFlapSpeed) <= SpringRest && std::fabs(s.m_fFlapAngle - s.m_fFlapTarget) <= SpringRest)
    {
        s.m_fFlapAngle = s.m_fFlapTarget;
        s.m_fFlapSpeed = 0.0f;
    }
}

void CKHkTeleBridge::Extend()
{
    switch (GetState())
    {
    // The grounds are off only when fully retracted, so a bridge turned round while retracting
    // skips this step. In both cases the first segment to move waits the delay too.
    case StateRetracted:
        SwitchGrounds(true);
        [[fallthrough]];
    case StateRetracting:
        m_fDelayTimer = m_fSegmentDelay;
        SetState(StateExtending);
        break;
    default:
        break;
    }
}

int CKHkTeleBridge::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    const int iState = GetState();
    switch (a_iMessage & 0xFFFF)
    {
    case 0x0900:
        // Reversing needs no reset: the segments keep their depths and flap angles, and
        // StepRetracting goes on from there.
        if (iState == StateExtended || iState == StateExtending)
            SetState(StateRetracting);
        return 0;
    case 0x0901:
        Extend();
        return 0;
    case 0x0902:
        if (iState == StateRetracted || iState == StateRetracting)
            Extend();
        else
            SetState(StateRetracting);
        return 0;
    default:
        return 1;
    }
}

void CKHkTeleBridge::Update(IKTime* a_pTime)
{
    UpdateBy(KMecaFrameTime(a_pTime));
}

void CKHkTeleBridge::UpdateBy(float a_fDt)
{
    const int iCount = GetSegmentCount();
    switch (GetState())
    {
    // The last segment's flaps may still be swinging down when the state becomes extended, so
    // their springs keep running here.
    case StateExtended:
        for (int i = 0; i < iCount; ++i)
            StepFlap(m_aSegments[i], a_fDt);
        break;
    case StateExtending:
        StepExtending(a_fDt);
        break;
    case StateRetracting:
        StepRetracting(a_fDt);
        break;
    default:
        break;
    }
    for (int i = 0; i < iCount; ++i)
    {
        TeleBridgeRoll(m_aSegments[i].m_pFlapA, m_aSegments[i].m_fFlapAngle);
        // The second flap takes the opposite angle, so the pair folds as mirror images.
        TeleBridgeRoll(m_aSegments[i].m_pFlapB, -m_aSegments[i].m_fFlapAngle);
    }
    // This uses the state after the step, so the grounds go off in the same frame in which the
    // last slider is in.
    SwitchGrounds(GetState() != StateRetracted);
}

void CKHkTeleBridge::StepExtending(float a_fDt)
{
    // The frame's time is spent on the segments in order; a segment that
    // has not arrived, or a delay still running, takes what is left.
    float fBudget = a_fDt;
    const int iCount = GetSegmentCount();
    for (int i = 0; i < iCount; ++i)
    {
        SSegment& s = m_aSegments[i];
        const float fDepth = GetDepth(s);
        // A segment is finished when it is fully out and its flaps aim at flat. One that is out
        // but had begun to fold has another target, so it passes through the code below to have
        // its flaps let down again.
        if (fDepth >= m_fExtendedDepth && s.m_fFlapTarget == 0.0f)
        {
            // Flaps of finished segments swing alongside the sliding, so they get the whole frame
            // time and take nothing from the budget.
            StepFlap(s, a_fDt);
            continue;
        }
        if (m_fDelayTimer > 0.0f)
        {
            // A delay that ends with the frame ends the frame: the segment
            // leaves (and its sound plays) once, in the next one.
            if (fBudget <= m_fDelayTimer)
            {
                m_fDelayTimer -= fBudget;
                return;
            }
            // The delay is paid from the budget and the rest moves the slider. With 0.1 s in hand
            // and 0.04 s of delay left, 0.06 s remain, which at speed 2 is a depth of 0.12.
            fBudget -= m_fDelayTimer;
            m_fDelayTimer = 0.0f;
        }
        // The sound belongs to leaving the retracted depth; a segment resumed halfway goes on
        // silently.
        if (fDepth <= m_fRetractedDepth)
            PlaySegmentSound(s, 0);
        const float fLeft = m_fExtendedDepth - fDepth;
        if (m_fExtendSpeed * fBudget < fLeft)
        {
            SetDepth(s, fDepth + m_fExtendSpeed * fBudget);
            fBudget = 0.0f;
        }
        else
        {
            SetDepth(s, m_fExtendedDepth);
            // Here the speed is positive whenever the segment had a way to
            // go.
            if (fLeft > 0.0f)
                fBudget -= fLeft / m_fExtendSpeed;
            // The spring starts from fully folded with a flat target, which makes the flaps fall.
            // While the segment was sliding, target and angle were equal and StepFlap left them
            // still.
            s.m_fFlapAngle = FoldedAngle;
            s.m_fFlapTarget = 0.0f;
            s.m_fFlapSpeed = 0.0f;
            // The next segment waits its delay also when this one arrived
            // with the frame's last moment.
            m_fDelayTimer = m_fSegmentDelay;
        }
        StepFlap(s, a_fDt);
        if (!(fBudget > 0.0f))
            return;
    }
    // Time must be left over to get here as finished. If the last segment arrives exactly as the
    // frame ends, the event and the state change come in the next frame, and the state change
    // keeps the event from repeating.
    if (fBudget > 0.0f)
    {
        KSetEventFlag(m_u16ExtendedEvent);
        SetState(StateExtended);
    }
}

void CKHkTeleBridge::StepRetracting(float a_fDt)
{
    // From the last segment to the first: the flaps fold up, then the
    // slider goes in; what is left of the frame goes to the next one.
    float fBudget = a_fDt;
    for (int i = GetSegmentCount() - 1; i >= 0; --i)
    {
        SSegment& s = m_aSegments[i];
        // Exactly 0 means the flaps were lying flat. If retraction interrupts flaps that are still
        // swinging, or resumes a fold, no sound plays.
        if (s.m_fFlapAngle == 0.0f)
            PlaySegmentSound(s, 1);
        if (s.m_fFlapAngle < FoldedAngle)
        {
            if (s.m_fFlapAngle + m_fFoldSpeed * fBudget < FoldedAngle)
            {
                s.m_fFlapAngle += m_fFoldSpeed * fBudget;
                fBudget = 0.0f;
            }
            else
            {
                // Folding pays just the time it needs. From 1.2 at 3 radians per second with 0.2 s
                // in hand, it reaches 1.5708 after about 0.124 s and leaves about 0.076 s for the
                // slider.
                fBudget -= (FoldedAngle - s.m_fFlapAngle) / m_fFoldSpeed;
                s.m_fFlapAngle = FoldedAngle;
            }
        }
        // Dragging the target along holds the spring still, and a target other than 0 tells
        // StepExtending that this segment is not finished if the bridge turns round.
        s.m_fFlapTarget = s.m_fFlapAngle;
        s.m_fFlapSpeed = 0.0f;
        // Budget is left only once the flaps are fully folded, so a slider never goes in with its
        // flaps down. A segment already folded and in costs no time and the loop moves on to the
        // one before it.
        if (fBudget > 0.0f)
        {
            const float fDepth = GetDepth(s);
            const float fLeft = fDepth - m_fRetractedDepth;
            if (m_fRetractSpeed * fBudget < fLeft)
            {
                SetDepth(s, fDepth - m_fRetractSpeed * fBudget);
                fBudget = 0.0f;
            }
            else
            {
                SetDepth(s, m_fRetractedDepth);
                if (fLeft > 0.0f)
                    fBudget -= fLeft / m_fRetractSpeed;
            }
        }
        if (!(fBudget > 0.0f))
            return;
    }
    // Reached only when the first segment is in with time to spare, or when no segments are in
    // use.
    KSetEventFlag(m_u16RetractedEvent);
    SetState(StateRetracted);
}

void CKHkTeleBridge::OnStart()
{
    const int iCount = GetSegmentCount();
    const float fMiddle = (m_fRetractedDepth + m_fExtendedDepth) * 0.5f;
    for (int i = 0; i < iCount; ++i)
    {
        SSegment& s = m_aSegments[i];
        switch (GetState())
        {
        case StateRetracted:
            PlaceSegment(s, m_fRetractedDepth, FoldedAngle);
            break;
        case StateExtended:
            PlaceSegment(s, m_fExtendedDepth, 0.0f);
            break;
        default:
            // Halving a count of 1 gives 0, which would put the lone segment all the way in; it is
            // set midway instead. With five segments the first two are out and the other three in.
            if (iCount == 1)
                PlaceSegment(s, fMiddle, FoldedAngle);
            else if (i < iCount / 2)
                PlaceSegment(s, m_fExtendedDepth, 0.0f);
            else
                PlaceSegment(s, m_fRetractedDepth, FoldedAngle);
            break;
        }
    }
}

void CKHkTeleBridge::OnStop()
{
    SetState(GetStartState());
}

int CKHkTeleBridge::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        KRegisterForSave(this);
        // This covers all six slots, not just those in use, as Save writes the references of all
        // six.
        for (SSegment& s : m_aSegments)
            if (s.m_pSlider)
                for (CSGMovable* pFlap : {s.m_pFlapA, s.m_pFlapB})
                    if (pFlap)
                        pFlap->DeclareSave(KSaveLevel);
        if (m_pSounds)
            m_pSounds->DeclareSave(KSaveLevel);
    }
    else if (a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    return 1;
}

int CKHkTeleBridge::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        KWriteSavedState(a_pFile, GetState());
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pExtraRef);
    KWriteObjectRef(a_pFile, m_pSounds);
    // Stiffness comes before damping in the record although the members are declared the other way
    // round. Load lists the same order, and the two must change together.
    for (const float* pValue : {&m_fSegmentDelay, &m_fRetractSpeed, &m_fExtendSpeed, &m_fRetractedDepth,
                                &m_fExtendedDepth, &m_fFoldSpeed, &m_fFlapStiffness, &m_fFlapDamping})
        a_pFile->WriteValues(pValue, 4, 1);
    a_pFile->WriteValues(&m_u16RetractedEvent, 2, 1);
    a_pFile->WriteValues(&m_u16ExtendedEvent, 2, 1);
    for (SSegment& s : m_aSegments)
    {
        KWriteObjectRef(a_pFile, s.m_pSlider);
        KWriteObjectRef(a_pFile, s.m_pGround);
        KWriteObjectRef(a_pFile, s.m_pFlapA);
        KWriteObjectRef(a_pFile, s.m_pFlapB);
    }
    return 1;
}

int CKHkTeleBridge::Load(IKFile* a_pFile, int a_iKind)
{
    // A checkpoint holds just the state, without the hook's record, so it is handled before the
    // base class reads anything.
    if (a_iKind == KSaveCheckpoint)
    {
        std::uint8_t uState = 0;
        if (!KReadSavedState(a_pFile, this, StateCount, uState))
            return 0;
        SetState(uState);
        return 1;
    }
    // The hook's part comes first and brings the flag bits. The check after it looks at the raw
    // count, because GetSegmentCount would turn a 7 into 6 and hide the bad record.
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // Bits 3-5 can say 7, but a bridge has six segments.
    if (((m_u32Flags & SegmentMask) >> SegmentShift) > std::uint32_t(MaxSegments))
        return KFrameworkReport(this, "more segments in use than a bridge has"), 0;
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadObjectRef(a_pFile, m_pExtraRef)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord))
        return 0;
    for (float* pValue : {&m_fSegmentDelay, &m_fRetractSpeed, &m_fExtendSpeed, &m_fRetractedDepth, &m_fExtendedDepth,
                          &m_fFoldSpeed, &m_fFlapStiffness, &m_fFlapDamping})
        if (!KReadValue(a_pFile, *pValue))
            return 0;
    if (!KReadValue(a_pFile, m_u16RetractedEvent) || !KReadValue(a_pFile, m_u16ExtendedEvent))
        return 0;
    for (SSegment& s : m_aSegments)
        if (!KReadKindRef(a_pFile, s.m_pSlider, CSGMovable::ClassWord) || !KReadCollisionRef(a_pFile, s.m_pGround)
            || !KReadKindRef(a_pFile, s.m_pFlapA, CSGMovable::ClassWord)
            || !KReadKindRef(a_pFile, s.m_pFlapB, CSGMovable::ClassWord))
            return 0;
    // The state bits stored in a level do not count: a freshly loaded bridge begins in the state
    // its start flag names.
    SetState(GetStartState());
    return 1;
}

int CKHkTeleBridge::Prepare(int a_iKind)
{
    if (!IKHkMeca::Prepare(a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // Slots beyond the count may keep null references; they are not checked.
    for (int i = 0; i < GetSegmentCount(); ++i)
    {
        const SSegment& s = m_aSegments[i];
        if (!KRequireRef(this, s.m_pSlider, "segment slider") || !KRequireRef(this, s.m_pGround, "segment ground")
            || !KRequireRef(this, s.m_pFlapA, "segment flap A") || !KRequireRef(this, s.m_pFlapB, "segment flap B"))
            return 0;
    }
    return 1;
}
