/*
 * Loads, saves and resets a rideable boat, and turns numbered messages into changes of its drive
 * mode, gear, flags and place on a path. Loading a level record fills the settings and then clears
 * the running state. The life object's start, restart and stop put the boat back at its checkpoint
 * distance, and its update passes the time step to the ride. Message 0x490F stores the current
 * path distance as that checkpoint, the one value the boat's checkpoint save writes. The group
 * relays only the checkpoint and wreck messages to its boats.
 */
#include "Legacy/Gameplay/Water/CKHkBoat.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KLevelMarkers.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Gameplay/Water/KWaterShared.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>
#include <limits>

namespace
{
const CKTClassRegistration<CKHkBoat> s_oBoatRegistration(2, 39);
const CKTClassRegistration<CKHkBoatLife> s_oBoatLifeRegistration(3, 55);
const CKTClassRegistration<CKGrpBoat> s_oBoatGroupRegistration(4, 16);

// Each word equals the second registration number times 64 plus the first: 39 * 64 + 2 = 2498, 55
// * 64 + 3 = 3523 and 16 * 64 + 4 = 1028.
static_assert(CKHkBoat::ClassWord == 2498u && CKHkBoatLife::ClassWord == 3523u && CKGrpBoat::GroupWord == 1028u);

template<class T>
void BoatWrite(IKFile* a_pFile, const T& a_rValue)
{
    a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
}

// The record's plain values in file order, shared by Load and Save.
template<class TBoat, class TFn>
void BoatHullValues(TBoat& a_rBoat, TFn a_fnField)
{
    // Hull and ride values are two lists because the record has the piloted byte between them. The
    // order is the file layout: swapping two floats would still load, but into the wrong fields.
    a_fnField(a_rBoat.m_fHullLength);
    a_fnField(a_rBoat.m_fDraught);
    a_fnField(a_rBoat.m_fMaxPitch);
    a_fnField(a_rBoat.m_fMaxRoll);
    a_fnField(a_rBoat.m_fPitchLift);
}
template<class TBoat, class TFn>
void BoatRideValues(TBoat& a_rBoat, TFn a_fnField)
{
    for (float* p : {&a_rBoat.m_fMass, &a_rBoat.m_fBuoyancy, &a_rBoat.m_fHeaveDamping, &a_rBoat.m_fReserved,
                     &a_rBoat.m_fSwayMass, &a_rBoat.m_fPitchSpring, &a_rBoat.m_fPitchDamping, &a_rBoat.m_fRollSpring,
                     &a_rBoat.m_fRollDamping, &a_rBoat.m_fMaxLateralOffset, &a_rBoat.m_fSoftLateralOffset,
                     &a_rBoat.m_fMaxSteerAngle, &a_rBoat.m_fLateralSpeed, &a_rBoat.m_fSteerRate, &a_rBoat.m_fRecentreRate})
        a_fnField(*p);
    for (float& r : a_rBoat.m_afGearSpeed)
        a_fnField(r);
    for (float& r : a_rBoat.m_afGearAccel)
        a_fnField(r);
    for (auto& rGear : a_rBoat.m_aGearThrottle)
        for (float& r : rGear)
            a_fnField(r);
    a_fnField(a_rBoat.m_fCrashCooldown);
    a_fnField(a_rBoat.m_u32WallMask);
}
} // namespace

CKHkBoat::CKHkBoat()
{
    m_fCrashTimer = std::numeric_limits<float>::max();
    GfxMatrixSetIdentity(&m_oModelMatrix);
}

void CKHkBoat::Clear()
{
    // The wakes are handed back before the pool pointer is dropped below.
    ReturnWakes();
    m_pAuxObject = m_pDeckGround = m_pSeatTorvik = m_pSeatGrumbo = m_pSeatWuffel = nullptr;
    m_pHullNode = m_pCrewNode = nullptr;
    m_apMarkerNodes.fill(nullptr);
    m_pPath = nullptr;
    m_pWakePool = nullptr;
    m_pExitMarkerA = m_pExitMarkerB = nullptr;
    m_pSounds = nullptr;
}

int CKHkBoat::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    KRegisterForSave(this);
    return 1;
}

int CKHkBoat::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    // The kinds are tested as a range, so this relies on their numeric order. The boat's own part
    // of such a record is one 4-byte distance.
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return KRecordHolds(a_pFile, 4) && KReadValue(a_pFile, m_fCheckpointDistance) ? 1 : 0;
    if (a_iKind != KSaveLevel)
        return 1;
    if (!KRecordHolds(a_pFile, RecordHead))
        return 0;
    bool bRead = true;
    // After the first failed read bRead stays false and later reads through it are skipped, so one
    // test further down covers a whole run of fields.
    const auto Field = [&](auto& a_rField) { bRead = bRead && KReadValue(a_pFile, a_rField); };
    BoatHullValues(*this, Field);
    Field(m_bPiloted);
    BoatRideValues(*this, Field);
    IKBaseClass* pPath = nullptr;
    bRead = bRead && KReadObjectRef(a_pFile, m_pAuxObject) && KReadKindRef(a_pFile, m_pHullNode, CAnimatedNode::ClassWord)
            && KReadObjectRef(a_pFile, m_pDeckGround) && KReadObjectRef(a_pFile, m_pSeatTorvik)
            && KReadObjectRef(a_pFile, m_pSeatGrumbo) && KReadObjectRef(a_pFile, m_pSeatWuffel)
            && KReadKindRef(a_pFile, pPath, CKFlaggedPath::ClassWord);
    m_pPath = KCastRef<CKFlaggedPath>(pPath);
    Field(m_fMarkerSpan);
    Field(m_u32MarkerCount);
    Field(m_bMarkers);
    // The corridor has room for 64 marker nodes.
    if (!bRead || m_u32MarkerCount > MaxMarkerNodes)
        return 0;
    // The record has a reference for each slot, whatever the marker count says.
    for (CSGLeaf*& rpNode : m_apMarkerNodes)
        bRead = bRead && KReadKindRef(a_pFile, rpNode, CSGLeaf::ClassWord);
    bRead = bRead && KReadObjectRef(a_pFile, m_pHullAnims) && KReadObjectRef(a_pFile, m_pCrewAnims);
    Field(m_fJumpSpeed);
    Field(m_fReserved2);
    // The record holds this value twice; this read replaces the one made before the ride values.
    Field(m_bPiloted);
    Field(m_fJumpPitch);
    Field(m_fLandingKick);
    bRead = bRead && KReadKindRef(a_pFile, m_pCrewNode, CAnimatedNode::ClassWord);
    Field(m_bFreeSteer);
    Field(m_fWaterHeight);
    Field(m_fLandingSteerDelay);
    bRead = bRead && KReadKindRef(a_pFile, m_pWakePool, CKHkWaterFx::ClassWord);
    std::uint32_t uStrengths = 0;
    Field(uStrengths);
    // A table of four strengths: a larger count is a malformed record.
    if (!bRead || uStrengths > WakeCount || !KRecordHolds(a_pFile, std::int64_t(uStrengths) * 4 + RecordTail))
        return 0;
    // With fewer than four strengths the remaining entries keep their values. Save writes the full
    // table.
    for (std::uint32_t i = 0; i < uStrengths; ++i)
        Field(m_afWakeStrength[i]);
    Field(m_u16StartEvent);
    Field(m_u16EndEvent);
    bRead = bRead && KReadObjectRef(a_pFile, m_pSprayEmitter) && KReadKindRef(a_pFile, m_pSplashFx, INodeFx::ClassWord);
    std::int32_t aiExits[2] = {-1, -1};
    Field(aiExits[0]);
    Field(aiExits[1]);
    // The exits are stored as level marker indices and become pointers here; Save turns them back
    // with KLevelMarkerIndex.
    m_pExitMarkerA = KLevelMarkerAt(aiExits[0]);
    m_pExitMarkerB = KLevelMarkerAt(aiExits[1]);
    for (INodeFx** ppFx : {&m_pLandingFx, &m_pWakeFxA, &m_pWakeFxB, &m_pWakeFxC})
        bRead = bRead && KReadKindRef(a_pFile, *ppFx, INodeFx::ClassWord);
    Field(m_fPushStrength);
    Field(m_fPushLift);
    bRead = bRead && KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord);
    Field(m_fRespawnDistanceA);
    Field(m_fRespawnDistanceB);
    if (!bRead)
        return 0;
    // Runs last because it derives the inverse masses and the sway limits from values just read.
    InitialState();
    return 1;
}

void CKHkBoat::InitialState()
{
    m_u32RideFlags = FlagOutOfWater;
    m_fHullBottom = 1.0f;
    // A zero mass gives an inverse of 0 instead of a division by zero; a mass of 4 gives 0.25.
    m_fInverseMass = m_fMass != 0.0f ? 1.0f / m_fMass : 0.0f;
    m_fInverseSwayMass = m_fSwayMass != 0.0f ? 1.0f / m_fSwayMass : 0.0f;
    m_vPosition = m_vVelocity = m_vImpulse = m_vPrevPosition = m_vPathTangent = KV3d();
    m_vSwayPoint = m_vSwayVelocity = m_vSwayImpulse = KV3d();
    m_fPathDistance = m_fLateralOffset = m_fRollOffset = m_fPitchOffset = 0.0f;
    m_fTargetSpeed = m_fAcceleration = m_fSpeed = 0.0f;
    m_fSteerInput = m_fThrottleInput = m_fTurnRate = 0.0f;
    m_fHeading = m_fTargetHeading = StraightAhead;
    m_fYawSmoothing = 0.5f;
    m_fTargetYaw = m_fSmoothedYaw = 0.0f;
    m_fYaw = m_fPitch = m_fRoll = 0.0f;
    m_fCrashTimer = std::numeric_limits<float>::max();
    m_u8HullAnim = 255;
    // Loading a level clears the checkpoint distance, so a checkpoint record has to be loaded
    // after the level record.
    m_fCheckpointDistance = 0.0f;
    ComputeSwayLimits();
    GfxMatrixSetIdentity(&m_oModelMatrix);
}

int CKHkBoat::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
    {
        BoatWrite(a_pFile, m_fCheckpointDistance);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    IKHook::Save(a_pFile, a_iKind);
    const auto Field = [&](const auto& a_rField) { BoatWrite(a_pFile, a_rField); };
    BoatHullValues(*this, Field);
    // Written as one byte, exactly 0 or 1; the field itself is written again after the jump
    // values.
    BoatWrite(a_pFile, std::uint8_t(m_bPiloted == 1 ? 1 : 0));
    BoatRideValues(*this, Field);
    for (IKBaseClass* p : {m_pAuxObject, static_cast<IKBaseClass*>(m_pHullNode), m_pDeckGround, m_pSeatTorvik,
                           m_pSeatGrumbo, m_pSeatWuffel, static_cast<IKBaseClass*>(m_pPath)})
        KWriteObjectRef(a_pFile, p);
    Field(m_fMarkerSpan);
    Field(m_u32MarkerCount);
    Field(m_bMarkers);
    for (CSGLeaf* p : m_apMarkerNodes)
        KWriteObjectRef(a_pFile, p);
    KWriteObjectRef(a_pFile, m_pHullAnims);
    KWriteObjectRef(a_pFile, m_pCrewAnims);
    Field(m_fJumpSpeed);
    Field(m_fReserved2);
    Field(m_bPiloted);
    Field(m_fJumpPitch);
    Field(m_fLandingKick);
    KWriteObjectRef(a_pFile, m_pCrewNode);
    Field(m_bFreeSteer);
    Field(m_fWaterHeight);
    Field(m_fLandingSteerDelay);
    KWriteObjectRef(a_pFile, m_pWakePool);
    Field(std::uint32_t(WakeCount));
    for (float f : m_afWakeStrength)
        Field(f);
    Field(m_u16StartEvent);
    Field(m_u16EndEvent);
    KWriteObjectRef(a_pFile, m_pSprayEmitter);
    KWriteObjectRef(a_pFile, m_pSplashFx);
    Field(KLevelMarkerIndex(m_pExitMarkerA));
    Field(KLevelMarkerIndex(m_pExitMarkerB));
    for (INodeFx* p : {m_pLandingFx, m_pWakeFxA, m_pWakeFxB, m_pWakeFxC})
        KWriteObjectRef(a_pFile, p);
    Field(m_fPushStrength);
    Field(m_fPushLift);
    KWriteObjectRef(a_pFile, m_pSounds);
    Field(m_fRespawnDistanceA);
    Field(m_fRespawnDistanceB);
    return 1;
}

std::uint32_t CKHkBoat::CurvePathKind() const
{
    const IKPath* pCurve = m_pPath ? m_pPath->m_pPath : nullptr;
    // Without a curve the switch sees -1 and answers 0, as it does for a class id that has no
    // case. ResetPlacement keeps the result in the PathKindMask bits of the ride flags.
    switch (pCurve ? pCurve->GetClassId() : -1)
    {
    case 11:
        return 1;
    case 31:
        return 2;
    case 30:
        return 3;
    default:
        return 0;
    }
}

void CKHkBoat::ComputeSwayLimits()
{
    // Turns the tilt limits, in radians as std::tan expects, into offsets over the hull's length:
    // a limit of 0.1 with length 10 gives about 1.003. Must run again when the length or a limit
    // changes.
    m_fMaxPitchOffset = std::tan(m_fMaxPitch) * m_fHullLength;
    m_fMaxRollOffset = std::tan(m_fMaxRoll) * m_fHullLength;
}

float CKHkBoat::GetPathLength() const
{
    return m_pPath && m_pPath->m_pPath ? m_pPath->m_pPath->GetLength() : 0.0f;
}

void CKHkBoat::PlaceOnPath(float a_fDistance)
{
    if (!m_pPath)
        return;
    KV3d vPoint = m_vPosition;
    // The current position goes in as vPoint, and whatever the path leaves there becomes the new
    // one. Position, sway point and previous position are then set alike, so no gap from the old
    // place remains between them. m_fPathDistance is left to the caller, which must set it to
    // match.
    m_pPath->SetDistance(vPoint, a_fDistance, &m_vPathTangent);
    m_vPosition = m_vSwayPoint = m_vPrevPosition = vPoint;
}

void CKHkBoat::ResetPlacement()
{
    m_oProbe.m_uAllGrounds = 1;
    // The old kind bits are cleared before the new kind goes in; otherwise an old 2 and a new 1
    // would combine to 3.
    m_u32RideFlags = (m_u32RideFlags & ~PathKindMask) | CurvePathKind();
    m_fPathDistance = m_fCheckpointDistance;
    m_fLateralOffset = 0.0f;
    PlaceOnPath(m_fPathDistance);
    if (m_pPath && m_pNode)
        SetNodeMatrixPosition(m_pNode, GfxVector3{m_vPosition.x, m_vPosition.y, m_vPosition.z});
    ProbeAndWalls();
    ComputeSwayLimits();
    m_vVelocity = m_vImpulse = m_vSwayVelocity = m_vSwayImpulse = KV3d();
    SetDriveMode(DriveIdle);
    // Message 0x4900 clears this flag again and takes the boat from idle to cruising.
    m_u32RideFlags |= FlagRideEnded;
    m_fTargetSpeed = m_fAcceleration = m_fSpeed = 0.0f;
    if (m_bMarkers == 1)
        PlaceMarkers(m_fPathDistance);
    m_fTimeSinceJump = m_fLandingSteerDelay;
    SetGear(0);
    m_u32RideFlags = (m_u32RideFlags & ~(FlagOutOfWater | FlagSteerNegative)) | FlagSteerPositive;
    // Pair 2 exists only with at least three entries. The cast is needed because the reference is
    // read without a class word and held as a base pointer.
    if (auto* pCrewAnims = dynamic_cast<CAnimationDictionary*>(m_pCrewAnims); m_pCrewNode && pCrewAnims
                                                                               && pCrewAnims->GetCount() > 2)
        m_pCrewNode->SetAnimation(pCrewAnims->GetPair(2), 0.0f);
    m_u8CrewAnim = 2;
    m_fPitchKickRate = 10.0f;
    m_fPitchKick = m_fPitchKickTarget = 0.0f;
    for (INodeFx* pFx : {m_pWakeFxC, m_pWakeFxA, m_pWakeFxB, m_pLandingFx})
        if (auto* pParticles = dynamic_cast<CParticlesNodeFx*>(pFx))
            pParticles->SetActive(false);
}

void CKHkBoat::ReturnWakes()
{
    for (KSWaterWake*& rpWake : m_apWakes)
        CKHkWaterFx::ReturnWake(&rpWake);
}

void CKHkBoat::TellHeroes(int a_iMessage, void* a_pParameter)
{
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        pHeroes->OnMessage(a_iMessage, a_pParameter);
}

int CKHkBoat::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The answer is 1 for a message not handled here and 0 for a handled one, even when the boat's
    // state makes it do nothing.
    if ((a_iMessage & 0xFF00) != 0x4900)
        return 1;
    // A wrecked boat ignores the gear, mode and halt messages below. ResetPlacement makes it
    // usable again by setting the idle mode.
    const bool bWrecked = GetDriveMode() == DriveWrecked;
    switch (a_iMessage)
    {
    case 0x4900:
        m_u32RideFlags &= ~FlagRideEnded;
        // Only an idle boat sets off, so repeating the message while it cruises does not tell the
        // heroes or set the start event again.
        if (GetDriveMode() == DriveIdle)
        {
            SetDriveMode(DriveCruising);
            // The parameter points at a local byte, so the receiver must read it during the call.
            std::uint8_t u8OnBoat = 1;
            TellHeroes(0x0B03, &u8OnBoat);
            SetGear(0);
            KSetEventFlag(m_u16StartEvent);
        }
        return 0;
    case 0x4902:
    case 0x4903:
    case 0x4904:
        // The gear is the distance from 0x4902, so 0x4904 selects gear 2.
        if (!bWrecked)
            SetGear(std::uint32_t(a_iMessage - 0x4902));
        return 0;
    case 0x4905:
        if (!bWrecked)
            SetDriveMode(DriveIdle);
        return 0;
    case 0x4906:
        if (!bWrecked)
            SetDriveMode(DriveCruising);
        return 0;
    case 0x4907:
        if (!bWrecked)
            SetDriveMode(DriveSteered);
        return 0;
    case 0x4908:
    case 0x4909:
    case 0x490A:
        // a_pParameter must point to an IKBaseClass pointer, which receives the seat: 0x4909 gives
        // the second one. The seat itself may be null.
        if (a_pParameter)
        {
            IKBaseClass* const apSeats[3] = {m_pSeatTorvik, m_pSeatGrumbo, m_pSeatWuffel};
            *static_cast<IKBaseClass**>(a_pParameter) = apSeats[a_iMessage - 0x4908];
        }
        return 0;
    case 0x490F:
        m_fCheckpointDistance = m_fPathDistance;
        return 0;
    case 0x4910:
        if (!bWrecked)
        {
            SetDriveMode(DriveIdle);
            // Unlike 0x4905, which only changes the mode, this message also drops velocity,
            // impulse and speed.
            m_vVelocity = m_vImpulse = KV3d();
            m_fTargetSpeed = m_fAcceleration = m_fSpeed = 0.0f;
        }
        return 0;
    case 0x4911:
        SetDriveMode(DriveWrecked);
        m_fWreckTime = 0.0f;
        KMecaPlaySound(m_pSounds, 1, &m_vPosition, 0.66f);
        return 0;
    case 0x4912:
        m_u32RideFlags &= ~FlagSecondExit;
        return 0;
    case 0x4913:
        m_u32RideFlags |= FlagSecondExit;
        return 0;
    case 0x4914:
    case 0x4915:
    {
        const float fDistance = a_iMessage == 0x4914 ? m_fRespawnDistanceA : m_fRespawnDistanceB;
        // A distance past the end falls back to the start: on a path of length 300, 500 becomes 0
        // while 300 stays. Without a path the length is 0 and the position does not change.
        m_fPathDistance = fDistance > GetPathLength() ? 0.0f : fDistance;
        PlaceOnPath(m_fPathDistance);
        return 0;
    }
    default:
        return 1;
    }
}

// --- Life -------------------------------------------------------------------

int CKHkBoatLife::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

int CKHkBoatLife::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHookLife::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // The boat reference is one 4-byte word after the base class's part.
    return KRecordHolds(a_pFile, 4) && KReadKindRef(a_pFile, m_pBoat, CKHkBoat::ClassWord) ? 1 : 0;
}

int CKHkBoatLife::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    IKHookLife::Save(a_pFile, a_iKind);
    KWriteObjectRef(a_pFile, m_pBoat);
    return 1;
}

void CKHkBoatLife::Start()
{
    if (!m_pBoat)
        return;
    m_pBoat->m_iInputGroup = KMecaFindInputMap("Torvik Bateau");
    m_pBoat->m_fTimeSinceJump = m_pBoat->m_fLandingSteerDelay;
    m_pBoat->ResetPlacement();
    m_pBoat->m_apWakes.fill(nullptr);
}

void CKHkBoatLife::Restart()
{
    if (m_pBoat)
        m_pBoat->ResetPlacement();
}

void CKHkBoatLife::Stop()
{
    if (!m_pBoat)
        return;
    m_pBoat->ResetPlacement();
    m_pBoat->ReturnWakes();
}

void CKHkBoatLife::Update(IKTime* a_pTime)
{
    if (m_pBoat)
    {
        // The time is stored before the ride starts, since Ride itself is given only the step.
        m_pBoat->m_pTime = a_pTime;
        m_pBoat->Ride(KWaterTimeStep(a_pTime));
    }
}

// --- Group ------------------------------------------------------------------

int CKGrpBoat::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    if (a_iMessage != 0x490F && a_iMessage != 0x4911)
        return 1;
    std::uint32_t uCount = 0;
    // The count bounds the walk, so even a list linked into a ring ends. Hooks that are not boats
    // are skipped. Null is enough as parameter because neither relayed message reads it.
    for (IKHook* p = m_pFirstHook; p && uCount < KMaxFrameworkList; p = p->m_pNextHook, ++uCount)
        if (auto* pBoat = KCastRef<CKHkBoat>(p))
            pBoat->OnMessage(a_iMessage, nullptr);
    return 0;
}

int CKGrpBoat::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    return IKGroup<CKHkBoat>::DeclareSave(a_iKind);
}
