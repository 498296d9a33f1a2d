/*
 * Turns a beam between three yaw angles in answer to level and hero messages, and bends its end as
 * it lags behind. OnMessage and Step set the target, the state and the timers without moving the
 * node. Update then moves the state on by its timers and drives two chained springs: the angle
 * follows the target, the lag follows the angle. The node's yaw comes from the first spring, the
 * end's animation time from the gap between the two. Activate puts both springs at rest on angle
 * A, so it has to come before the first Update.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkRotaryBeam.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>

namespace
{
// Constructed at program start, which registers the class; the pair has to agree with the class
// word in the header.
const CKTClassRegistration<CKHkRotaryBeam> s_oRotaryBeamRegistration(2, 57);

template<class T>
void RotaryBeamWrite(IKFile* a_pFile, const T& a_rValue)
{
    a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
}

// The record's floats in file order.
template<class TBeam, class TFn>
void RotaryBeamFloats(TBeam& a_r, TFn a_fnField)
{
    // Save and Load both walk this list, so their order cannot drift apart. It is the file's
    // order, not that of the members; moving an entry changes the record.
    for (auto* p : {&a_r.m_fReturnDelay, &a_r.m_fHoldTime, &a_r.m_fLagStiffness, &a_r.m_fLagDamping, &a_r.m_fStiffness,
                    &a_r.m_fDamping, &a_r.m_fAngleA, &a_r.m_fAngleB, &a_r.m_fAngleC})
        a_fnField(*p);
}

// One step of a damped spring towards its target; true when the angle
// changed. It settles on the target once within both tolerances.
bool RotaryBeamSpring(float a_fTarget, float& a_rAngle, float& a_rSpeed, float a_fStiffness, float a_fDamping,
                      float a_fDt, float a_fSpeedTolerance, float a_fAngleTolerance)
{
    if (a_fTarget == a_rAngle && a_rSpeed == 0.0f)
        return false;
    const float fBefore = a_rAngle;
    // The speed is updated first and the angle then uses the new speed. From angle 0 at rest,
    // target 1, stiffness 10, damping 2 and a step of 0.1: acceleration 10, speed 1, angle 0.1.
    const float fAccel = a_fStiffness * (a_fTarget - a_rAngle) - a_fDamping * a_rSpeed;
    a_rSpeed += fAccel * a_fDt;
    a_rAngle += a_rSpeed * a_fDt;
    if (std::fabs(a_rSpeed) <= a_fSpeedTolerance && std::fabs(a_rAngle - a_fTarget) <= a_fAngleTolerance)
    {
        a_rAngle = a_fTarget;
        a_rSpeed = 0.0f;
    }
    return a_rAngle != fBefore;
}
} // namespace

int CKHkRotaryBeam::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KRegisterForSave(this);
    if (m_pAnims)
        m_pAnims->DeclareSave(a_iKind);
    if (m_pSounds)
        m_pSounds->DeclareSave(a_iKind);
    return 1;
}

int CKHkRotaryBeam::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // Two references of 4 bytes, two events of 2 and nine floats of 4 make the 48 bytes of
    // RecordSize that Load asks for.
    KWriteObjectRef(a_pFile, m_pAnims);
    KWriteObjectRef(a_pFile, m_pSounds);
    RotaryBeamWrite(a_pFile, m_u16PushedEvent);
    RotaryBeamWrite(a_pFile, m_u16ReleasedEvent);
    RotaryBeamFloats(*this, [&](float a_f) { RotaryBeamWrite(a_pFile, a_f); });
    return 1;
}

int CKHkRotaryBeam::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pAnims, CAnimationDictionary::ClassWord)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord))
        return 0;
    bool bRead = KReadValue(a_pFile, m_u16PushedEvent) && KReadValue(a_pFile, m_u16ReleasedEvent);
    // bRead is captured by reference, so after one failed read the remaining floats are skipped
    // and the failure lasts to the return.
    RotaryBeamFloats(*this, [&](float& a_r) { bRead = bRead && KReadValue(a_pFile, a_r); });
    return bRead ? 1 : 0;
}

int CKHkRotaryBeam::OnMessage(int a_iMessage, void* a_pParameter)
{
    switch (a_iMessage & 0xFFFF)
    {
    case 0x0900: m_fTarget = m_fAngleA; return 0;
    case 0x0901: m_fTarget = m_fAngleB; return 0;
    case 0x0902: m_fTarget = m_fAngleC; return 0;
    case 0x0903: return Step() ? 0 : 1;
    // A push restarts the return delay; if nothing restarts it again before it runs out, Update
    // lets go.
    case 0x0C04:
        m_fReturnTimer = m_fReturnDelay;
        SetState(StatePushed);
        return 0;
    // The parameter counts just as null or not null: it picks the event, and whether the beam is
    // held or returns to rest, from where the running timer swings it back to A.
    case 0x0C05:
        KSetEventFlag(a_pParameter ? m_u16PushedEvent : m_u16ReleasedEvent);
        m_fReturnTimer = m_fReturnDelay;
        SetState(a_pParameter ? StatePushed : StateRest);
        return 0;
    default: return 1;
    }
}

bool CKHkRotaryBeam::Step()
{
    const std::uint32_t uState = GetState();
    if (uState != StateRest && uState != StatePushed)
        return false;
    // From rest a step leads from A towards B, from pushed it leads from B towards C.
    const bool bFirst = uState == StateRest;
    const float fStart = bFirst ? m_fAngleA : m_fAngleB;
    const float fEnd = bFirst ? m_fAngleB : m_fAngleC;
    // A beam given no steps gets there in one.
    const int n = (bFirst ? StepsToB() : StepsToC()) > 0 ? (bFirst ? StepsToB() : StepsToC()) : 1;
    // Steps add up on the target, not on the sprung angle, so quick messages are not lost. With A
    // 0, B 1.2 and four steps the targets are 0.3, 0.6, 0.9 and 1.2.
    const float g = (fEnd - fStart) / float(n) + m_fTarget;
    // Past the end means nearer to the end than to the start and on the same side of both, which
    // holds for either turning direction. Between 0 and 1, a step to 1.1 has passed; 0.9 has not.
    const bool bPassed = std::fabs(g - fEnd) < std::fabs(g - fStart) && ((g - fEnd) > 0.0f) == ((g - fStart) > 0.0f);
    if (std::fabs(g - fEnd) < float(n) * 0.003f || bPassed)
    {
        m_fHoldTimer = m_fHoldTime;
        m_fTarget = fEnd;
        SetState(bFirst ? StateAtB : StateAtC);
    }
    else
        m_fTarget = g;
    PlayMove(1.0f);
    // A step short of the end must be followed by another within this delay, or the rest state
    // swings back to A. After reaching B the timer stands still until the arrived state, which
    // thus gets the full delay.
    m_fReturnTimer = m_fReturnDelay;
    return true;
}

void CKHkRotaryBeam::PlayMove(float a_fPitch)
{
    const KV3d v = KMecaNodePosition(m_pNode);
    KMecaPlaySound(m_pSounds, 0, &v, a_fPitch);
}

CSGLeaf* CKHkRotaryBeam::End() const
{
    auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode);
    return pBranch ? pBranch->m_pFirstChild : nullptr;
}

void CKHkRotaryBeam::Notify(int a_iMessage)
{
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
    {
        KSNotice oNotice;
        // The notice lives on the stack, so its pointer is valid only during the call.
        oNotice.m_pEnd = End();
        oNotice.m_pBeam = this;
        pHeroes->OnMessage(a_iMessage, &oNotice);
    }
}

float CKHkRotaryBeam::BendDuration() const
{
    const GfxAnimation* pAnimation = m_pAnims ? KChoosePairAnimation(m_pAnims->GetPair(0)) : nullptr;
    return pAnimation ? pAnimation->m_fDuration : 0.0f;
}

float CKHkRotaryBeam::BendFraction(float a_fLag)
{
    // The exponential keeps the result between 0 and 1 however large the lag is, so the time stays
    // inside the animation. A lag of 0.5 gives about 0.70, one of -0.5 about 0.30.
    return a_fLag > 0.0f ? 0.5f + 0.5f * (1.0f - std::exp(-a_fLag)) : 0.5f - 0.5f * (1.0f - std::exp(a_fLag));
}

void CKHkRotaryBeam::Update(IKTime* a_pTime)
{
    const float fDt = KMecaFrameTime(a_pTime);
    switch (GetState())
    {
    case StateRest:
    case StateArrived:
        // A timer at or below 0 is idle, so the swing back happens once, in the frame that crosses
        // 0.
        if (m_fReturnTimer > 0.0f)
        {
            m_fReturnTimer -= fDt;
            if (m_fReturnTimer <= 0.0f)
            {
                m_fTarget = m_fAngleA;
                SetState(StateRest);
                PlayMove(0.9f);
            }
        }
        break;
    case StatePushed:
        if (m_fReturnTimer > 0.0f)
            m_fReturnTimer -= fDt;
        else
        {
            Notify(MessageLetGo);
            SetState(StateRest);
            m_fTarget = m_fAngleA;
            PlayMove(0.9f);
        }
        break;
    case StateAtB:
        if (m_fHoldTimer > 0.0f)
            m_fHoldTimer -= fDt;
        else if (std::fabs(m_fLagSpeed) < 0.2f && std::fabs(m_fLagAngle - m_fAngle) < 0.02f)
        {
            if (CSGLeaf* pEnd = End(); pEnd && pEnd->GetFrame())
                GfxFrameGetWorldMatrix(pEnd->GetFrame());
            Notify(MessageArrived);
            SetState(StateArrived);
        }
        break;
    case StateAtC:
    {
        // At C the beam lets go when the hold time is over, or sooner if the end, seen from the
        // node on the ground plane, already lies in the direction of angle C.
        bool bThere = m_fHoldTimer <= 0.0f;
        if (!bThere)
        {
            const KV3d vNode = KMecaNodePosition(m_pNode);
            const KV3d vEnd = KMecaNodePosition(End());
            KV3d vDirection = {vEnd.x - vNode.x, 0.0f, vEnd.z - vNode.z};
            V3dNormalize(vDirection);
            const float fDx = vDirection.x - std::cos(m_fAngleC);
            const float fDz = vDirection.z - std::sin(m_fAngleC);
            bThere = std::fabs(fDx) <= 0.01f && std::fabs(fDz) <= 0.01f && fDx * fDx + fDz * fDz <= 0.0001f;
        }
        if (bThere)
        {
            Notify(MessageLetGo);
            SetState(StateReleased);
            m_fReturnTimer = m_fReturnDelay;
        }
        else
            m_fHoldTimer -= fDt;
        break;
    }
    default: break;
    }

    // The main spring goes first so that the lag spring follows this frame's angle. The lag spring
    // runs even when the main one is still, letting the end straighten after the beam has stopped.
    if (RotaryBeamSpring(m_fTarget, m_fAngle, m_fSpeed, m_fStiffness, m_fDamping, fDt, 0.005f, 0.003f))
    {
        KMecaSetNodeYaw(m_pNode, m_fAngle);
        m_fLagTarget = m_fAngle;
    }
    if (RotaryBeamSpring(m_fLagTarget, m_fLagAngle, m_fLagSpeed, m_fLagStiffness, m_fLagDamping, fDt, 0.005f, 0.005f))
        if (auto* pEnd = dynamic_cast<CAnimatedNode*>(End()))
            pEnd->m_fAnimationTime = BendDuration() * BendFraction(m_fLagAngle - m_fAngle);
}

void CKHkRotaryBeam::OnStart()
{
    KMecaShowNode(m_pNode, false);
}

void CKHkRotaryBeam::Deactivate()
{
    KMecaShowNode(m_pNode, false);
}

void CKHkRotaryBeam::Activate()
{
    // Negative timers are idle. With both springs on their targets Update writes neither yaw nor
    // animation time, so both are set here by hand; half the duration is the unbent pose.
    m_fReturnTimer = m_fHoldTimer = -1.0f;
    m_fTarget = m_fAngle = m_fLagTarget = m_fLagAngle = m_fAngleA;
    m_fSpeed = m_fLagSpeed = 0.0f;
    KMecaSetNodeYaw(m_pNode, m_fAngleA);
    SetState(StateRest);
    KMecaShowNode(m_pNode, true);
    if (auto* pEnd = dynamic_cast<CAnimatedNode*>(End()); pEnd && m_pAnims)
        pEnd->SetAnimation(m_pAnims->GetPair(0), BendDuration() * 0.5f);
}
