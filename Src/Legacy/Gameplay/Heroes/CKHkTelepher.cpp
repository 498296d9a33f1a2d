/*
 * Moves a cable car along a path, lets its cabin swing and takes a hero aboard. Update finds who
 * stands on the floor, steps the car along the cable, then tilts the cabin around the new
 * position, and finally offers boarding and adjusts the rolling sound. Two rest flags let it skip
 * the cable step and the swing separately, so whatever sets the car going has to clear them.
 * Messages mostly flip flags that the next Update acts on, and ResetMotion restores those flags
 * from copies kept in the upper bits of m_uFlags.
 */
#include "Legacy/Gameplay/Heroes/CKHkTelepher.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KLevelMarkers.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CKHkTelepher> s_oTelepherRegistration(2, CKHkTelepher::ClassId);

constexpr KV3d TelepherUp{0.0f, 1.0f, 0.0f};

KV3d TelepherNormalised(const KV3d& a_rV)
{
    const float fLength = std::sqrt(a_rV.x * a_rV.x + a_rV.y * a_rV.y + a_rV.z * a_rV.z);
    // A zero vector comes back unchanged, which avoids a division by zero.
    return fLength > 0.0f ? KV3d{a_rV.x / fLength, a_rV.y / fLength, a_rV.z / fLength} : a_rV;
}

// One straight step of a smoothing record, the current point answered.
KV3d TelepherStep(CKHkTelepher::STurn& a_rTurn, float a_fDt)
{
    const KV3d d{a_rTurn.m_vTarget.x - a_rTurn.m_vCurrent.x, a_rTurn.m_vTarget.y - a_rTurn.m_vCurrent.y,
                 a_rTurn.m_vTarget.z - a_rTurn.m_vCurrent.z};
    const float fRest = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float fStep = a_rTurn.m_fSpeed * a_fDt;
    // The step never passes the target. With 1 to go, speed 2 and a frame of 0.1 s, the step is
    // 0.2 and a fifth of the way is covered. Equal points also take this branch, so the division
    // below never sees a zero distance.
    if (!(fRest > fStep))
        a_rTurn.m_vCurrent = a_rTurn.m_vTarget;
    else
    {
        const float f = fStep / fRest;
        a_rTurn.m_vCurrent = {a_rTurn.m_vCurrent.x + d.x * f, a_rTurn.m_vCurrent.y + d.y * f,
                              a_rTurn.m_vCurrent.z + d.z * f};
    }
    return a_rTurn.m_vCurrent;
}

CKSoundManager* TelepherSoundModule()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}

void TelepherSetPitch(CKSoundDictionaryID* a_pSounds, float a_fPitch)
{
    CSSoundObject* pSound = a_pSounds ? a_pSounds->GetObject(CKHkTelepher::SoundRolling) : nullptr;
    if (!pSound)
        return;
    // Without a sound manager the pitch is written straight into the sound object.
    if (CKSoundManager* pManager = TelepherSoundModule())
        pManager->SetPitch(pSound, a_fPitch);
    else
        pSound->m_fPitch = a_fPitch;
}

float TelepherSign(float a_f)
{
    // Zero counts as positive, so the result is never 0.
    return a_f < 0.0f ? -1.0f : 1.0f;
}
} // namespace

float CKHkTelepher::PathLength() const
{
    return m_pPath && m_pPath->m_pPath ? m_pPath->m_pPath->GetLength() : 0.0f;
}

int CKHkTelepher::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // Only the level kind registers the car, and it passes the call on to its path and sounds so
    // that they are declared along with it.
    KRegisterForSave(this);
    for (IKSerializable* p : {static_cast<IKSerializable*>(m_pPath), static_cast<IKSerializable*>(m_pSounds)})
        if (p)
            p->DeclareSave(KSaveLevel);
    return 1;
}

int CKHkTelepher::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pPath);
    KWriteObjectRef(a_pFile, m_pGround);
    const std::int32_t iMarker = KLevelMarkerIndex(m_pExitMarker);
    a_pFile->WriteValues(&iMarker, 4, 1);
    // The order of both float arrays is a contract with Load, which hands the values out by index.
    // A new value needs the same place in both methods, and RecordSize has to grow with it.
    const float afTuning[9] = {m_fSlopeForce,     m_fFriction,       m_fMotorForce, m_fRiderPull, m_fSwingDamping,
                               m_fSwingStiffness, m_fSwingLimit,     m_fMinSlope,   m_fSwingDrag};
    a_pFile->WriteValues(afTuning, 4, 9);
    a_pFile->WriteValues(&m_uFlags, 4, 1);
    const float afMore[4] = {m_oUpTurn.m_fSpeed, m_oDirTurn.m_fSpeed, m_fAcceleration, m_fStartDistance};
    a_pFile->WriteValues(afMore, 4, 4);
    a_pFile->WriteValues(&m_u16BoardEvent, 2, 1);
    KWriteObjectRef(a_pFile, m_pSounds);
    return 1;
}

int CKHkTelepher::Load(IKFile* a_pFile, int a_iKind)
{
    // The header comes twice; the second copy stays.
    if (!IKHkMeca::Load(a_pFile, a_iKind) || !IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    // Marker and tuning values go through locals, so a failed read leaves those members as they
    // were. The references, the flags and the board event are read straight into their members.
    std::int32_t iMarker = -1;
    float afTuning[9] = {};
    float afMore[4] = {};
    // The two-byte board event belongs to the level kind alone, hence the smaller size for the
    // others.
    const std::int64_t iSize = a_iKind == KSaveLevel ? RecordSize : RecordSize - 2;
    if (!KRecordHolds(a_pFile, iSize) || !KReadKindRef(a_pFile, m_pPath, CKFlaggedPath::ClassWord)
        || !KReadKindRef(a_pFile, m_pGround, CDynamicGround::ClassWord) || !KReadValue(a_pFile, iMarker)
        || a_pFile->ReadValues(afTuning, 4, 9) != 36 || !KReadValue(a_pFile, m_uFlags)
        || a_pFile->ReadValues(afMore, 4, 4) != 16 || (a_iKind == KSaveLevel && !KReadValue(a_pFile, m_u16BoardEvent))
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord))
        return 0;
    m_pExitMarker = KLevelMarkerAt(iMarker);
    m_fSlopeForce = afTuning[0];
    m_fFriction = afTuning[1];
    m_fMotorForce = afTuning[2];
    m_fRiderPull = afTuning[3];
    m_fSwingDamping = afTuning[4];
    m_fSwingStiffness = afTuning[5];
    m_fSwingLimit = afTuning[6];
    m_fMinSlope = afTuning[7];
    m_fSwingDrag = afTuning[8];
    m_oUpTurn.m_fSpeed = afMore[0];
    m_oDirTurn.m_fSpeed = afMore[1];
    m_fAcceleration = afMore[2];
    m_fDistance = m_fStartDistance = afMore[3];
    // A car needs its path and its floor.
    return a_iKind != KSaveLevel
                   || (KRequireRef(this, m_pPath, "m_pPath") && KRequireRef(this, m_pGround, "m_pGround"))
               ? 1
               : 0;
}

// --- messages ---------------------------------------------------------------------

void CKHkTelepher::PlaceAt(float a_fDistance)
{
    // Moves only the path position and the node. m_fDistance is not changed, so callers set it
    // themselves.
    if (!m_pPath)
        return;
    KV3d vPoint{};
    m_pPath->SetDistance(vPoint, a_fDistance, nullptr);
    SetNodeMatrixPosition(m_pNode, GfxVector3{vPoint.x, vPoint.y, vPoint.z});
}

void CKHkTelepher::StopInPlace()
{
    // Goes back to the distance before the last cable step and drops both speeds, so that a change
    // of direction starts from a standstill.
    m_fDistance = m_fPrevDistance;
    m_fSpeed = m_fAppliedSpeed = 0.0f;
    PlaceAt(m_fDistance);
}

int CKHkTelepher::OnMessage(int a_iMessage, void* a_pParameter)
{
    switch (a_iMessage & 0xFFFF)
    {
    case MessageBoard:
    {
        // A null record still marks the car as carrying, but without a rider and without the
        // boarding phase. Clearing FlagOffered keeps Update from offering the ride again.
        const auto* pRide = static_cast<const KHeroRideRecord*>(a_pParameter);
        SetCarrying(true);
        SetFlag(FlagBoarding, pRide && pRide->m_u8One != 0);
        m_pRider = pRide ? pRide->m_pHero : nullptr;
        SetFlag(FlagAtRest, false);
        SetSwingAtRest(false);
        SetFlag(FlagOffered, false);
        KSetEventFlag(m_u16BoardEvent);
        return 0;
    }
    case 0x0996:
        SetFlag(FlagAtRest, false);
        SetSwingAtRest(false);
        return 0;
    // Stops the car dead, without the ramp of m_fAcceleration. The motor flag stays, so a later
    // wake-up by 0x0996 drives on, and the swing is left to settle by itself.
    case 0x0997:
        m_fSpeed = m_fAppliedSpeed = 0.0f;
        SetFlag(FlagAtRest, true);
        return 0;
    case 0x0998:
        m_uFlags ^= FlagReversed;
        StopInPlace();
        return 0;
    case 0x0999: SetFlag(FlagOffered, true); return 0;
    case 0x099A: SetFlag(FlagOffered, false); return 0;
    case 0x099B:
        if (Has(FlagCarrying))
        {
            if (m_pRider)
                m_pRider->OnMessage(MessageCancelRide, nullptr);
            SetCarrying(false);
        }
        return 0;
    // Returns the car to its start at once, but not while it carries someone.
    case 0x099C:
        if (!Has(FlagCarrying))
        {
            ResetMotion();
            m_fDistance = m_fStartDistance;
            PlaceAt(m_fDistance);
        }
        return 0;
    // Sends an empty car back towards its start under motor power instead of placing it there.
    case 0x099D:
        if (Has(FlagCarrying))
            return 0;
        if (m_fDistance == m_fStartDistance)
        {
            ResetMotion();
            return 0;
        }
        SetFlag(FlagMotor, true);
        SetFlag(FlagAtRest, false);
        SetSwingAtRest(false);
        // The motor has to be reversed when its force points away from the start. At distance 40
        // with start 0 and force 5, reversing makes the motor's share negative and the distance
        // shrinks. At distance 10 with start 40 and force -5, it makes the share positive.
        if ((m_fDistance > m_fStartDistance && m_fMotorForce > 0.0f)
            || (m_fDistance <= m_fStartDistance && m_fMotorForce < 0.0f))
            SetFlag(FlagReversed, true);
        SetFlag(FlagOffered, false);
        StopInPlace();
        return 0;
    case 0x099E:
        SetFlag(FlagSlope, true);
        SetFlag(FlagAtRest, false);
        SetSwingAtRest(false);
        return 0;
    case 0x099F: SetFlag(FlagSlope, false); return 0;
    case 0x09A0:
        SetFlag(FlagMotor, true);
        SetFlag(FlagAtRest, false);
        SetSwingAtRest(false);
        return 0;
    case 0x09A1: SetFlag(FlagMotor, false); return 0;
    case 0x09A2: SetFlag(FlagConstantMotor, true); return 0;
    case 0x09A3: SetFlag(FlagConstantMotor, false); return 0;
    case 0x09A4:
        // Without an exit marker the message changes nothing, and the car goes on carrying.
        if (Has(FlagCarrying) && m_pExitMarker)
        {
            KSendHeroesToMarker(MessageExit, m_pExitMarker);
            SetCarrying(false);
        }
        return 0;
    default: return 1;
    }
}

// --- motion ------------------------------------------------------------------------

void CKHkTelepher::ResetMotion()
{
    m_fSpeed = m_fAppliedSpeed = 0.0f;
    SetFlag(FlagReversed, false);
    SetCarrying(false);
    SetFlag(FlagOffered, true);
    SetFlag(FlagBoarding, false);
    // Each working bit is reloaded from its level copy, LevelShift bits higher. A slope or motor
    // that is on also wakes the car and the swing.
    for (const std::uint32_t uFlag : {FlagSlope, FlagMotor})
    {
        const bool bOn = Has(uFlag << LevelShift);
        SetFlag(uFlag, bOn);
        if (bOn)
        {
            SetFlag(FlagAtRest, false);
            SetSwingAtRest(false);
        }
    }
    SetFlag(FlagConstantMotor, Has(FlagConstantMotor << LevelShift));
    // This overrides the wake-up of FlagAtRest in the loop, so the level's own rest bit decides. A
    // swing woken in the loop stays awake.
    SetFlag(FlagAtRest, Has(FlagLevelAtRest));
    if (!Has(FlagLevelAtRest))
        SetSwingAtRest(false);
}

void CKHkTelepher::MoveAlongCable(const KV3d& a_rTangent, float a_fDt)
{
    m_fPrevDistance = m_fDistance;
    // The tangent's y tells how steeply the path rises in its forward direction. With a negative
    // m_fSlopeForce the car is drawn downhill, with a positive one uphill. Slopes flatter than
    // m_fMinSlope leave just friction.
    const float s = a_rTangent.y;
    float a = -m_fFriction * m_fSpeed;
    if (Has(FlagSlope) && std::fabs(s) >= m_fMinSlope)
        a += m_fSlopeForce * s;
    m_fSpeed += a * a_fDt;
    if (!Has(FlagMotor))
        m_fTargetSpeed = m_fSpeed;
    else
    {
        // The motor never feeds into m_fSpeed, which holds the share of slope and friction; it is
        // added on top to give the target speed. A share that runs against the motor's direction
        // is dropped first, so the motor need not fight it.
        const float f = m_fMotorForce;
        const bool bReversed = Has(FlagReversed);
        if ((m_fSpeed >= 0.0f) != (bReversed ? f < 0.0f : f >= 0.0f))
            m_fSpeed = 0.0f;
        if (Has(FlagConstantMotor))
            m_fTargetSpeed = bReversed ? m_fSpeed - f : m_fSpeed + f;
        else
            m_fTargetSpeed = bReversed ? m_fSpeed - (1.0f + s) * f : m_fSpeed + (1.0f - s) * f;
    }
    // The applied speed nears the target by at most this step, and min and max keep it from
    // overshooting. An acceleration of 2 over 0.05 s allows a change of 0.1.
    const float fStep = m_fAcceleration * a_fDt;
    if (m_fAppliedSpeed < m_fTargetSpeed)
        m_fAppliedSpeed = std::min(m_fAppliedSpeed + fStep, m_fTargetSpeed);
    else if (m_fAppliedSpeed > m_fTargetSpeed)
        m_fAppliedSpeed = std::max(m_fAppliedSpeed - fStep, m_fTargetSpeed);
    m_fDistance += m_fAppliedSpeed * a_fDt;
    if (m_pPath)
    {
        KV3d vPoint{};
        m_pPath->MoveTo(vPoint, m_fDistance, nullptr);
        SetNodeMatrixPosition(m_pNode, GfxVector3{vPoint.x, vPoint.y, vPoint.z});
    }
    // Both limits are needed: a car turning round on a slope has almost no speed for a moment, yet
    // its acceleration shows that it is not at rest. A running motor rules rest out altogether.
    if (!Has(FlagMotor) && std::fabs(a) < 0.2f && std::fabs(m_fAppliedSpeed) < 0.01f)
        SetFlag(FlagAtRest, true);
    else
    {
        SetFlag(FlagAtRest, false);
        SetSwingAtRest(false);
    }
    ApplyEndStops();
}

void CKHkTelepher::ApplyEndStops()
{
    const float fLength = PathLength();
    // Overrunning an end puts the car on it, stops it and flips the direction, so a motor drives
    // it back from the next frame. On a path of 100, a distance of 100.3 becomes 100. Standing
    // exactly on an end does not flip anything.
    if (m_fDistance < 0.0f || m_fDistance > fLength)
    {
        m_fDistance = m_fDistance < 0.0f ? 0.0f : fLength;
        m_fSpeed = m_fAppliedSpeed = 0.0f;
        m_uFlags ^= FlagReversed;
    }
}

KV3d CKHkTelepher::StepDirection(const KV3d& a_rTangent, float a_fDt)
{
    // The turn continues from the direction the node really has, so a change made to it elsewhere
    // is taken up. The result is normalised because a straight step between two unit vectors
    // shortens them: halfway between perpendicular ones the length is about 0.71.
    if (const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
        m_oDirTurn.m_vCurrent = {pMatrix->m_vAt.x, pMatrix->m_vAt.y, pMatrix->m_vAt.z};
    m_oDirTurn.m_vTarget = a_rTangent;
    return TelepherNormalised(TelepherStep(m_oDirTurn, a_fDt));
}

bool CKHkTelepher::RiderOnFloor() const
{
    // The test for a floor matters: without it, a car with no floor and a rider with no ground
    // would compare equal as two nulls.
    return m_pGround && m_pRiderGround == static_cast<const ICollisionMesh*>(m_pGround);
}

void CKHkTelepher::UpdateSwing(const KV3d& a_rTangent, float a_fDt)
{
    Swing(a_rTangent, a_fDt, nullptr, true);
}

// Treats the swing as a point moving in the horizontal plane near the cabin: forces change its
// velocity, the velocity moves it, a limit holds it close, and the cabin's up vector leans away
// from it. The cable step has to come first, since the node's position is the anchor of all this.
void CKHkTelepher::Swing(const KV3d& a_rTangent, float a_fDt, const float* a_pExtraForce, bool a_bCarMotion)
{
    // The cabin's own position (what the path step last gave it).
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    const KV3d P = pMatrix ? KV3d{pMatrix->m_vPos.x, pMatrix->m_vPos.y, pMatrix->m_vPos.z} : KV3d{};
    // A car that does not swing stays upright and just turns along the cable.
    if (!Has(FlagSwing))
    {
        SetNodeOrientation(m_pNode, TelepherUp, StepDirection(a_rTangent, a_fDt));
        return;
    }
    float F[2];
    bool bAboard = false;
    if (Has(FlagBoarding))
    {
        // During boarding the rider is treated as if he stood at the swing point, so both factors
        // act on the same offset. A negative sum draws the point back to the cabin, a positive one
        // pushes it away.
        const float k = m_fSwingStiffness + m_fRiderPull;
        F[0] = k * (m_v2SwingPoint[0] - P.x);
        F[1] = k * (m_v2SwingPoint[1] - P.z);
        bAboard = true;
    }
    else
    {
        F[0] = m_fSwingStiffness * (m_v2SwingPoint[0] - P.x);
        F[1] = m_fSwingStiffness * (m_v2SwingPoint[1] - P.z);
        if (RiderOnFloor() && m_pRider)
        {
            // Once he stands on the floor, his real position counts, so walking to one side tilts
            // the cabin.
            const KV3d R = KMecaNodePosition(m_pRider->m_pNode);
            F[0] += m_fRiderPull * (R.x - P.x);
            F[1] += m_fRiderPull * (R.z - P.z);
            bAboard = true;
        }
    }
    if (a_pExtraForce)
    {
        F[0] += a_pExtraForce[0];
        F[1] += a_pExtraForce[1];
    }
    const float fCarSpeed = a_bCarMotion ? m_fAppliedSpeed : 0.0f;
    // Both accelerations are fixed before the loop changes any velocity, and the rest test at the
    // end uses them again.
    const float A[2] = {F[0] - m_fSwingDamping * m_v2SwingVelocity[0], F[1] - m_fSwingDamping * m_v2SwingVelocity[1]};
    for (int i = 0; i < 2; ++i)
    {
        m_v2SwingVelocity[i] += A[i] * a_fDt;
        m_v2SwingPoint[i] += m_v2SwingVelocity[i] * a_fDt;
    }
    // The frame time is capped for the drag alone, so one long frame cannot fling the point along
    // the cable. At speed 5, drag 0.5 and a frame of 0.1 s, the shift is 0.1 instead of 0.25.
    const float fDrag = fCarSpeed * std::min(a_fDt, 0.04f) * m_fSwingDrag;
    m_v2SwingPoint[0] += a_rTangent.x * fDrag;
    m_v2SwingPoint[1] += a_rTangent.z * fDrag;
    const float d[2] = {P.x - m_v2SwingPoint[0], P.z - m_v2SwingPoint[1]};
    const float L = m_fSwingLimit;
    bool bLimited = false;
    // The limit works on each axis separately, so the point stays inside a square. With limit 0.5,
    // the cabin at x 10 and the point at 10.8, the point is put back to 10.5.
    if (std::fabs(d[0]) > L)
    {
        m_v2SwingPoint[0] = P.x - TelepherSign(d[0]) * L;
        bLimited = true;
    }
    if (std::fabs(d[1]) > L)
    {
        m_v2SwingPoint[1] = P.z - TelepherSign(d[1]) * L;
        bLimited = true;
    }
    const float fDotD = m_v2SwingVelocity[0] * d[0] + m_v2SwingVelocity[1] * d[1];
    const float fDotMove = (m_v2SwingVelocity[0] * a_rTangent.x + m_v2SwingVelocity[1] * a_rTangent.z) * fCarSpeed;
    const float fLength = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    // At the limit, a velocity that leads outwards and not along the car's travel is mirrored, so
    // the swing bounces back at equal speed. With the direction to the cabin (1, 0), a velocity of
    // (-2, 1) becomes (2, 1). The offset used is the one from before the limit was applied.
    if (bLimited && fDotD < 0.0f && fDotMove <= 0.0f && fLength > 0.0f)
    {
        const float n[2] = {d[0] / fLength, d[1] / fLength};
        const float fDot = m_v2SwingVelocity[0] * n[0] + m_v2SwingVelocity[1] * n[1];
        m_v2SwingVelocity[0] -= 2.0f * fDot * n[0];
        m_v2SwingVelocity[1] -= 2.0f * fDot * n[1];
    }
    // The up vector runs from the swing point through the cabin, taking the height as 1. An offset
    // of 0.5 thus leans it by about 27 degrees, which m_oUpTurn approaches gradually.
    m_oUpTurn.m_vTarget = TelepherNormalised({P.x - m_v2SwingPoint[0], 1.0f, P.z - m_v2SwingPoint[1]});
    const KV3d U = TelepherNormalised(TelepherStep(m_oUpTurn, a_fDt));
    SetNodeOrientation(m_pNode, U, StepDirection(a_rTangent, a_fDt));
    const float fA2 = A[0] * A[0] + A[1] * A[1];
    const float fV2 = m_v2SwingVelocity[0] * m_v2SwingVelocity[0] + m_v2SwingVelocity[1] * m_v2SwingVelocity[1];
    // The swing may sleep only with the car at rest, nobody aboard, an acceleration below 0.2 and
    // a speed below about 0.03, both compared as squares.
    SetSwingAtRest(Has(FlagAtRest) && !bAboard && fA2 < 0.04f && fV2 < 0.001f);
}

void CKHkTelepher::UpdateRollingSound()
{
    const float v = std::fabs(m_fAppliedSpeed);
    if (!Has(FlagAtRest) && v > 0.02f)
    {
        // The pitch rises from about 0.5 near standstill to 1 at speed 5 and levels off towards
        // 1.5. The volume grows evenly and is full at about speed 5.
        const float fPitch = 1.0f - std::exp(-0.1386294f * v) + 0.5f;
        if (!KMecaSoundPlaying(m_pSounds, SoundRolling))
            KMecaPlayLoop(m_pSounds, SoundRolling, nullptr, m_pNode, fPitch);
        TelepherSetPitch(m_pSounds, fPitch);
        KMecaSetSoundVolume(m_pSounds, SoundRolling, std::min((v - 0.02f) * 0.2008032f, 1.0f));
    }
    else if (KMecaSoundPlaying(m_pSounds, SoundRolling))
    {
        KMecaStopSound(m_pSounds, SoundRolling);
        TelepherSetPitch(m_pSounds, 1.0f);
    }
}

void CKHkTelepher::Update(IKTime* a_pTime)
{
    const float fDt = KMecaFrameTime(a_pTime);
    // Without a path the car faces along z, so the later steps still get a usable direction.
    KV3d vTangent{0.0f, 0.0f, 1.0f};
    if (m_pPath && m_pPath->m_pPath)
    {
        KV3d vPoint{};
        m_pPath->m_pPath->ComputePoint(vPoint, m_fDistance, &vTangent);
    }
    // With no rider known, the leader is tried as a candidate together with the ground he stands
    // on.
    if (!m_pRider)
    {
        if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        {
            m_pRider = pHeroes->GetLeader();
            if (m_pRider)
                m_pRiderGround = dynamic_cast<ICollisionMesh*>(pHeroes->GetLeaderGround());
        }
    }
    else
    {
        // Cleared before the question, so a rider who gives no answer counts as standing on
        // nothing. Touching any ground ends the boarding phase.
        m_pRiderGround = nullptr;
        m_pRider->OnMessage(MessageGround, &m_pRiderGround);
        if (Has(FlagBoarding) && m_pRiderGround)
            SetFlag(FlagBoarding, false);
    }
    // Someone who is neither boarding nor on this floor is forgotten at once, which ends the ride
    // and lets the leader be tried afresh next frame.
    if (!Has(FlagBoarding) && !RiderOnFloor())
    {
        m_pRider = nullptr;
        m_pRiderGround = nullptr;
        SetCarrying(false);
    }
    OnRiderStepped();
    if (Has(FlagCarrying) || RiderOnFloor())
        SetSwingAtRest(false);
    // The order counts: the swing reads the node position that the cable step has just written.
    if (!Has(FlagAtRest))
        MoveAlongCable(vTangent, fDt);
    if (!Has(FlagSwingAtRest))
        UpdateSwing(vTangent, fDt);
    OnMoved(fDt);
    // Repeats each frame while the leader stands on the floor, until boarding or a message clears
    // FlagOffered.
    if (Has(FlagOffered) && !Has(FlagCarrying) && RiderOnFloor())
        OfferBoarding();
    UpdateRollingSound();
}

CSGLeaf* CKHkTelepher::BoardingPoint() const
{
    CSGLeaf* pPoint = nullptr;
    // The first marked child of the node serves as the attachment point; without one the link
    // carries null.
    if (m_pNode && m_pNode->CollectMarkedChildren(&pPoint, 1) > 0)
        return pPoint;
    return nullptr;
}

void CKHkTelepher::OfferBoarding()
{
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
    {
        IKHkTrio::KCableCarLink oLink;
        oLink.m_u8Kind = 0xFF;
        oLink.m_pAttach = BoardingPoint();
        oLink.m_pCar = this;
        pHeroes->OnMessage(MessageOffer, &oLink);
    }
}

// --- life --------------------------------------------------------------------------

void CKHkTelepher::OnStart()
{
    // Both rest flags must be set before ResetMotion, which can wake the swing but never puts it
    // to sleep.
    SetFlag(FlagAtRest, true);
    SetSwingAtRest(true);
    ResetMotion();
    // The previous distance is set too, so a StopInPlace before the first cable step stays at the
    // start instead of jumping to an old place.
    m_fDistance = m_fPrevDistance = m_fStartDistance;
    KV3d vTangent{0.0f, 0.0f, 1.0f};
    if (m_pPath)
    {
        KV3d vPoint{};
        m_pPath->SetDistance(vPoint, m_fStartDistance, &vTangent);
        SetNodeMatrixPosition(m_pNode, GfxVector3{vPoint.x, vPoint.y, vPoint.z});
    }
    // Current and target start out equal, so the cabin does not turn or tilt into place in its
    // first frames.
    m_oDirTurn.m_vTarget = m_oDirTurn.m_vCurrent = vTangent;
    m_oUpTurn.m_vTarget = m_oUpTurn.m_vCurrent = TelepherUp;
    SetNodeOrientation(m_pNode, TelepherUp, vTangent);
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    // The swing point is taken after the node has been placed, so the cabin begins with no offset
    // and no swing.
    m_v2SwingPoint[0] = pMatrix ? pMatrix->m_vPos.x : 0.0f;
    m_v2SwingPoint[1] = pMatrix ? pMatrix->m_vPos.z : 0.0f;
    m_v2SwingVelocity[0] = m_v2SwingVelocity[1] = 0.0f;
    m_pRider = nullptr;
    m_pRiderGround = nullptr;
    // The car stays hidden until Activate shows it.
    if (m_pNode)
        m_pNode->m_uFlags |= CSGLeaf::FlagHidden;
}

// Visibility and floor collision are switched together here and in Deactivate, so nobody can stand
// on an unseen floor. The motion flags are left alone, and the car keeps the state it had.
void CKHkTelepher::Activate()
{
    if (m_pNode)
        m_pNode->m_uFlags &= std::uint16_t(~CSGLeaf::FlagHidden);
    KMecaSetCollision(m_pGround, true);
}

void CKHkTelepher::Deactivate()
{
    if (m_pNode)
        m_pNode->m_uFlags |= CSGLeaf::FlagHidden;
    KMecaSetCollision(m_pGround, false);
}
