/*
 * Runs a gun that heroes can mount, steer, drive along a track and fire. Frame does the work of
 * each update: it reads the input, moves and aims the gun, slides the bolt through the barrel
 * until it is launched as a projectile, and then refreshes the blocked path cells, the animation
 * and the sounds. Both the hook's Update and its life's Update lead there, and both store the time
 * first, because the helpers read it from the gun. The steps talk to each other through flag bits
 * that last one frame, so their order matters. Start has to run after a load, since it turns the
 * start fraction into a distance on the track.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkMachinegun.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
const CKTClassRegistration<CKHkMachinegun> s_oMachinegunRegistration(2, CKHkMachinegun::ClassId);
const CKTClassRegistration<CKHkMachinegunLife> s_oMachinegunLifeRegistration(3, CKHkMachinegunLife::ClassId);
const CKTClassRegistration<CKGrpMachinegun> s_oMachinegunGroupRegistration(4, CKGrpMachinegun::ClassId);

constexpr float GunRadiansPerDegree = 3.14159265f / 180.0f;

template<class T>
void GunWrite(IKFile* a_pFile, const T& a_rValue)
{
    // Writes the raw bytes of the value, so it suits plain numbers and vectors; objects are
    // written as references.
    a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
}

// The record's values and references in file order, for Load and Save
// alike: a_fnValue(field) and a_fnRef(field, kind word).
template<class TGun, class TValue, class TRef>
void GunRecord(TGun& a_r, TValue a_fnValue, TRef a_fnRef)
{
    // The order of these calls is the file layout: a field added, removed or moved shifts what
    // follows for Load and Save together, and the record size that Load checks beforehand has to
    // match.
    a_fnValue(a_r.m_fFireInterval);
    a_fnValue(a_r.m_fBoltSpeed);
    a_fnRef(a_r.m_pTrack, IKPath::ClassWord);
    // The position takes up its place in the record, but the value read does not last: Init
    // replaces it with the start fraction.
    for (float* p : {&a_r.m_fPosition, &a_r.m_fStartFraction})
        a_fnValue(*p);
    a_fnValue(a_r.m_vTrackPoint);
    for (float* p : {&a_r.m_fMaxSpeed, &a_r.m_fSteerAccel, &a_r.m_fMaxYaw, &a_r.m_fYawSpeed, &a_r.m_fMaxRecoil,
                     &a_r.m_fRecoilKick, &a_r.m_fRecoilReturn})
        a_fnValue(*p);
    a_fnValue(a_r.m_u8BurstLength);
    a_fnValue(a_r.m_u8SmokeShots);
    for (float* p : {&a_r.m_fOverheatPitch, &a_r.m_fMaxPitchSpeed, &a_r.m_fPitchAccel, &a_r.m_fMountRadius,
                     &a_r.m_fLaunchHeight, &a_r.m_fBarrelLength, &a_r.m_fRestPitch})
        a_fnValue(*p);
    a_fnRef(a_r.m_pAnimations, CAnimationDictionary::ClassWord);
    a_fnRef(a_r.m_pSounds, CKSoundDictionaryID::ClassWord);
    a_fnRef(a_r.m_pGunNode, CAnimatedNode::ClassWord);
    a_fnRef(a_r.m_pBolt, CSGLeaf::ClassWord);
    a_fnValue(a_r.m_vBoltRest);
    a_fnRef(a_r.m_pBoltTrailFx, INodeFx::ClassWord);
    a_fnRef(a_r.m_pSmokeFx, INodeFx::ClassWord);
    a_fnRef(a_r.m_pFireFx, INodeFx::ClassWord);
    for (float& r : a_r.m_afKept)
        a_fnValue(r);
    for (CSGLeaf*& r : a_r.m_apWheels)
        a_fnRef(r, CSGLeaf::ClassWord);
    a_fnValue(a_r.m_vWheelCentre);
    a_fnValue(a_r.m_vWheelOffset);
    a_fnValue(a_r.m_fWheelSize);
    a_fnValue(a_r.m_fWheelTurnFactor);
    a_fnRef(a_r.m_pBoltParent, CSGBranch::ClassWord);
    a_fnRef(a_r.m_pTorvikSpot, CSGLeaf::ClassWord);
    a_fnRef(a_r.m_pGrumboSpot, CSGLeaf::ClassWord);
    a_fnRef(a_r.m_pWuffelSpot, CSGLeaf::ClassWord);
    a_fnValue(a_r.m_u8Config);
    a_fnValue(a_r.m_u16MountEvent);
    a_fnValue(a_r.m_u16DismountEvent);
    a_fnRef(a_r.m_pGroundB, CDynamicGround::ClassWord);
    a_fnRef(a_r.m_pGroundA, CDynamicGround::ClassWord);
    a_fnRef(a_r.m_pProjectileKind, IKProjectileType::ClassWord);
    a_fnValue(a_r.m_vBoxMax);
    a_fnValue(a_r.m_vBoxMin);
    a_fnRef(a_r.m_pShadowDesc, CKShadowCpnt::ClassWord);
    a_fnValue(a_r.m_fProbeOffset);
    a_fnValue(a_r.m_u8Marker);
}

KV3d GunAdd(const KV3d& a_rA, const KV3d& a_rB)
{
    return {a_rA.x + a_rB.x, a_rA.y + a_rB.y, a_rA.z + a_rB.z};
}

float GunSign(float a_f)
{
    // Zero gives 0 and not a direction, so centred steering asks for no side.
    return a_f > 0.0f ? 1.0f : (a_f < 0.0f ? -1.0f : 0.0f);
}

// The node's world matrix, its frame brought up to date; null without one.
const GfxMatrix* GunWorldMatrix(CSGLeaf* a_pNode)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    return pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
}

KV3d GunVector(const GfxVector3& a_r)
{
    return {a_r.x, a_r.y, a_r.z};
}

// The rows of a frame facing a horizontal direction, at a position.
void GunFacing(GfxMatrix& a_rMatrix, const KV3d& a_rForward, const KV3d& a_rPosition)
{
    // The right row is up x forward: forward (0, 0, 1) gives right (1, 0, 0). The direction must
    // be horizontal and of length 1, or the orthonormal mark set below would be untrue.
    a_rMatrix.m_vRight = {a_rForward.z, 0.0f, -a_rForward.x};
    a_rMatrix.m_vUp = {0.0f, 1.0f, 0.0f};
    a_rMatrix.m_vAt = {a_rForward.x, a_rForward.y, a_rForward.z};
    a_rMatrix.m_vPos = {a_rPosition.x, a_rPosition.y, a_rPosition.z};
    a_rMatrix.m_uFlags = GfxMatrixOrthonormal;
}

} // namespace

// --- Record and life ----------------------------------------------------------

void CKHkMachinegun::Clear()
{
    CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
    auto* pNode = dynamic_cast<CNode*>(m_pNode);
    // The shadow is taken back only if it was registered, and while its description is still
    // known, as the service is given both the node and the description.
    if (m_oShadow.m_uRegistered && m_pShadowDesc && pNode && pShadows)
        pShadows->RemoveShadow(pNode, m_pShadowDesc);
    m_oShadow.m_uRegistered = 0;
    m_pShadowDesc = nullptr;
}

int CKHkMachinegun::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // The record as a load leaves it: the run-time bits and the distance
    // reached are not level values (what it writes reads back the same).
    const std::uint8_t uConfig = m_u8Config;
    const std::uint8_t uMarker = m_u8Marker;
    const float fPosition = m_fPosition;
    // The members are changed in place for the write and put back below, so nothing may return
    // between here and the restoring lines.
    m_u8Config = std::uint8_t(uConfig & ~(ConfigBoltOut | ConfigShotSound | ConfigOverheatLoop | ConfigRollingLoop));
    m_u8Marker = std::uint8_t(uMarker & ~1u);
    // Init sets the position to the start fraction after a load, so writing that value makes a
    // saved record and a loaded one agree.
    m_fPosition = m_fStartFraction;
    GunRecord(
        *this, [&](const auto& a_rValue) { GunWrite(a_pFile, a_rValue); },
        [&](auto* a_pObject, std::uint32_t) { KWriteObjectRef(a_pFile, a_pObject); });
    m_u8Config = uConfig;
    m_u8Marker = uMarker;
    m_fPosition = fPosition;
    return 1;
}

int CKHkMachinegun::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveLevel)
    {
        if (!KRecordHolds(a_pFile, RecordSize))
            return 0;
        bool bRead = true;
        // Once one read fails, the && skips the remaining ones, so nothing is read from a wrong
        // place in the file; the failure is reported after the walk.
        GunRecord(
            *this, [&](auto& a_rValue) { bRead = bRead && KReadValue(a_pFile, a_rValue); },
            [&](auto*& a_rpObject, std::uint32_t a_uWord) { bRead = bRead && KReadKindRef(a_pFile, a_rpObject, a_uWord); });
        if (!bRead)
            return 0;
    }
    // Runs for the other kinds as well, so the run-time values start afresh after any load that
    // succeeds.
    Init();
    return 1;
}

void CKHkMachinegun::Init()
{
    m_fLastShotTime = 0.0f;
    m_u8Config &= std::uint8_t(~(ConfigBoltOut | ConfigShotSound | ConfigOverheatLoop | ConfigRollingLoop));
    m_fSteer = m_fDrive = m_fDriveLevel = 0.0f;
    m_fSteerTarget = m_fSmoothSteer = 0.0f;
    m_fYaw = m_fYawTarget = m_fYawRate = m_fPrevYaw = 0.0f;
    m_fRecoil = m_fRecoilSpeed = 0.0f;
    m_fPitch = m_fPitchTarget = m_fPitchSpeed = m_fPitchSpeedLimit = m_fPitchAccelNow = 0.0f;
    m_u8ShotCount = 0;
    // Until Start runs, the position holds a fraction of the track and not a distance.
    m_fPosition = m_fPrevPosition = m_fStartFraction;
    GfxMatrixSetIdentity(&m_oBaseMatrix);
    m_u8AnimState = AnimStartIdle;
    // The whole word is replaced: the gun is unmounted, has no movement mode and does not settle,
    // and its first frame probes the ground.
    m_u32GunFlags = FlagProbe;
    m_oProbeInput = {0.5f, 1.0f, 0};
    m_oProbe = {};
    m_oProbe.m_iState = CSGroundContact::NoGround;
    m_u8Marker &= std::uint8_t(~1u);
    m_vBlockedMin = m_vBlockedMax = m_vBlockedAt = {};
    m_bBlocked = false;
    m_oShadow = {};
}

void CKHkMachinegun::OnNodeChanged(CSGLeaf* a_pNewNode)
{
    // Bound to the new node here, which is why PlaySounds can play these three without giving a
    // position.
    for (std::uint32_t u : {SoundShot, SoundOverheat, SoundRolling})
        KMecaBindSound(m_pSounds, a_pNewNode, u);
}

int CKHkMachinegunLife::DeclareSave(int a_iKind)
{
    // The life registers itself and passes the call on, so the gun is declared through its life.
    KRegisterForSave(this);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

CKHkMachinegun* CKHkMachinegunLife::GetGun() const
{
    return dynamic_cast<CKHkMachinegun*>(m_pHook);
}

void CKHkMachinegunLife::Start()
{
    if (CKHkMachinegun* pGun = GetGun())
    {
        // True makes Start look up the path cells from the gun node instead of the main node.
        pGun->Start(true);
        pGun->m_u32GunFlags |= CKHkMachinegun::FlagProbe;
    }
}

void CKHkMachinegunLife::Update(IKTime* a_pTime)
{
    if (CKHkMachinegun* pGun = GetGun())
    {
        // The time has to be stored before Frame, because Now and the frame time are taken from
        // it.
        pGun->m_pTime = a_pTime;
        pGun->Frame();
    }
}

// --- Messages -----------------------------------------------------------------

int CKHkMachinegun::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)IKHkMeca::OnMessage(a_iMessage, a_pParameter);
    switch (a_iMessage & 0xFFFF)
    {
    case 0x0301:
        // The answer is 1 whether or not a contact's call destroyed the gun.
        (void)KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                            [this](CSProjectileContactLink& r)
                            {
                                if (m_pProjectileKind)
                                    m_pProjectileKind->OnContact(&r);
                                return true;
                            });
        return 1;
    case MessageMount:
        // The parameter serves as a switch: not null mounts the gun, null dismounts it.
        if (a_pParameter)
        {
            m_u32GunFlags = (m_u32GunFlags | FlagMounted) & ~ModeMask;
            // The fire interval counts from the mounting, so a fire button held down already does
            // not shoot at once.
            m_fLastShotTime = Now();
            m_fYaw = m_fYawTarget = m_fPrevYaw = 0.0f;
            m_fSmoothSteer = m_fSteerTarget = m_fDrive = 0.0f;
            KSetEventFlag(m_u16MountEvent);
        }
        else
        {
            m_u32GunFlags &= ~(FlagMounted | ModeMask);
            KSetEventFlag(m_u16DismountEvent);
        }
        // Worked out again here because mounting has just set the drive to 0; a query before the
        // next frame would otherwise get the old speed.
        m_fDriveLevel = DriveLevel();
        return 0;
    case MessageTorvikSpot:
    case MessageGrumboSpot:
    case MessageWuffelSpot:
    {
        // The queries write through the parameter, so without one they answer 2 and write nothing.
        if (!a_pParameter)
            return 2;
        const int iMessage = a_iMessage & 0xFFFF;
        *static_cast<CSGLeaf**>(a_pParameter) =
            iMessage == MessageTorvikSpot ? m_pTorvikSpot : (iMessage == MessageGrumboSpot ? m_pGrumboSpot : m_pWuffelSpot);
        return 0;
    }
    case MessageDrive:
        if (!a_pParameter)
            return 2;
        *static_cast<float*>(a_pParameter) = m_fDriveLevel;
        return 0;
    case MessageSteering:
        // Steering input counts from this message on, until Frame finds the gun unmounted and
        // clears the bit.
        m_u8Config |= ConfigSteering;
        return 0;
    default:
        return 1;
    }
}

// --- Mechanism operations ----------------------------------------------------

void CKHkMachinegun::Update(IKTime* a_pTime)
{
    m_pTime = a_pTime;
    Frame();
}

void CKHkMachinegun::OnStart()
{
    Start(false);
    m_u32GunFlags |= FlagProbe;
    if (m_pGunNode && m_pAnimations)
        m_pGunNode->SetAnimation(m_pAnimations->GetPair(0), 0.0f);
}

void CKHkMachinegun::OnSelected()
{
    KMecaPlaceMarker(m_pNode, 3.0f);
    // While this bit is set Frame makes no mount offers, so a selected gun does not offer itself
    // again.
    m_u8Marker |= 1u;
}

void CKHkMachinegun::OnDeselected()
{
    m_u8Marker &= std::uint8_t(~1u);
}

void CKHkMachinegun::Activate()
{
    KMecaShowNode(m_pNode, true);
    KMecaShowNode(m_pGunNode, true);
    KMecaShowNode(m_pBolt, true);
    // The last ground contact is forgotten, as it may no longer hold after the time the gun was
    // inactive.
    m_oProbe = {};
    m_oProbe.m_iState = CSGroundContact::NoGround;
}

void CKHkMachinegun::Deactivate()
{
    KMecaShowNode(m_pNode, false);
    KMecaShowNode(m_pGunNode, false);
    KMecaShowNode(m_pBolt, false);
    // Asks for a ground probe in the first frame after the gun comes back.
    m_u32GunFlags |= FlagProbe;
}

float CKHkMachinegun::TrackLength() const
{
    return m_pTrack ? m_pTrack->GetLength() : 0.0f;
}

float CKHkMachinegun::Now() const
{
    const auto* pTime = dynamic_cast<const CKTime*>(m_pTime);
    return pTime ? pTime->GetTotal() : 0.0f;
}

void CKHkMachinegun::TellHeroes(int a_iMessage, void* a_pParameter) const
{
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        pHeroes->OnMessage(a_iMessage, a_pParameter);
}

void CKHkMachinegun::Start(bool a_bFromLife)
{
    m_iInputMap = KMecaFindInputMap(InputMapName);
    // Copied before the track moves the node: a gun without a track takes its facing and its aim
    // from this matrix later on.
    if (const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
        m_oBaseMatrix = *pMatrix;
    m_fLastShotTime = 0.0f;
    if (m_pTrack)
    {
        // Turns the fraction into a distance: 0.25 on a track of length 40 gives 10. It starts
        // from the stored fraction, so a second Start gives the same place.
        m_fPosition = m_fStartFraction * TrackLength();
        KV3d t{};
        m_pTrack->ComputePoint(m_vTrackPoint, m_fPosition, &t);
        m_vTrackTangent = t;
        if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
        {
            pMatrix->m_vPos = {m_vTrackPoint.x, m_vTrackPoint.y, m_vTrackPoint.z};
            // The gun faces across the track: a tangent of (1, 0, 0) gives a forward row of (0, 0,
            // -1). PlaceNode uses the same quarter turn, so the gun does not jump when it starts
            // to move.
            pMatrix->m_vRight = {-t.x, t.y, -t.z};
            pMatrix->m_vAt = {t.z, t.y, -t.x};
            pMatrix->m_uFlags &= ~GfxMatrixTypeMask;
            KMecaNodeChanged(m_pNode);
        }
    }
    const KV3d& c = m_vWheelCentre;
    const KV3d& o = m_vWheelOffset;
    // The order counts: wheels 0 and 1 lie on the +z side, 2 and 3 on the -z side, and TurnWheels
    // turns the two pairs in opposite directions.
    const KV3d avWheels[4] = {{c.x + o.x, c.y + o.y, c.z + o.z},
                              {c.x - o.x, c.y + o.y, c.z + o.z},
                              {c.x + o.x, c.y + o.y, c.z - o.z},
                              {c.x - o.x, c.y + o.y, c.z - o.z}};
    for (int i = 0; i < 4; ++i)
        SetNodeMatrixPosition(m_apWheels[std::size_t(i)], GfxVector3{avWheels[i].x, avWheels[i].y, avWheels[i].z});
    if (m_pBolt && m_pBoltParent && m_pBolt->m_pParent != m_pBoltParent)
    {
        // The bolt leaves its old branch before it joins the new one, and the old branch is
        // remembered in case the new one does not take it.
        CSGBranch* pOld = m_pBolt->m_pParent;
        if (pOld)
            pOld->RemoveChild(m_pBolt);
        m_pBoltParent->AddChild(m_pBolt);
        // A parent the branch refuses (one inside the bolt, which would
        // close a loop) leaves the bolt where it hung.
        if (!m_pBolt->m_pParent && pOld)
            pOld->AddChild(m_pBolt);
    }
    m_fPitch = m_fRestPitch;
    CSGLeaf* pLookup = a_bFromLife && m_pGunNode ? static_cast<CSGLeaf*>(m_pGunNode) : m_pNode;
    // Cells blocked by an earlier Start are freed first, because BlockCells overwrites the box
    // they were marked with.
    FreeCells();
    BlockCells(KMecaNodePosition(pLookup));
}

// --- The frame ----------------------------------------------------------------

void CKHkMachinegun::Frame()
{
    const float fDt = KMecaFrameTime(m_pTime);
    if (m_u32GunFlags & FlagProbe)
    {
        ProbeGround();
        auto* pNode = dynamic_cast<CNode*>(m_pNode);
        CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
        // The registered mark keeps the shadow from being added again at each later probe.
        if (!(m_u8Config & ConfigNoProbe) && m_pShadowDesc && pNode && pShadows && !m_oShadow.m_uRegistered)
            pShadows->AddShadow(m_pShadowDesc, pNode, &m_oShadow);
        m_u32GunFlags &= ~FlagProbe;
    }
    // Read once, before the offer, so the branches below keep to one side for the whole frame even
    // if the answer to the offer mounts the gun.
    const bool bMounted = IsMounted();
    if (!(m_u8Marker & 1u) && !bMounted)
        OfferMount();
    if (!bMounted)
    {
        // An unmounted gun goes on moving until yaw, recoil and pitch are back at rest. The
        // comparisons are exact, so each of the three has to land on its rest value and not just
        // near it.
        const bool bSettling = m_fYaw != 0.0f || m_fRecoil != 0.0f || m_fPitch != m_fRestPitch;
        m_u32GunFlags = bSettling ? (m_u32GunFlags | FlagSettling) : (m_u32GunFlags & ~FlagSettling);
        KMecaSwitchFx(m_pSmokeFx, false);
        m_u8Config &= std::uint8_t(~ConfigSteering);
    }
    if (bMounted)
    {
        // The order carries the fire bit: ReadInput sets it, the recoil in MoveAndAim and the bolt
        // in Fire use it, and MovementMode tells the heroes about it.
        ReadInput();
        MoveAndAim(fDt);
        Fire(fDt);
        MovementMode();
        m_fDriveLevel = DriveLevel();
    }
    else if (m_u32GunFlags & FlagSettling)
    {
        // A dismount can catch the bolt halfway along the barrel, so it is put back to its rest
        // place.
        SetNodeMatrixPosition(m_pBolt, GfxVector3{m_vBoltRest.x, m_vBoltRest.y, m_vBoltRest.z});
        ReadInput();
        MoveAndAim(fDt);
    }
    else
    {
        // A gun at rest does not move, so its blocked cells stay as they are. The sounds still
        // run, because that is where a loop left playing is stopped.
        Animate(fDt);
        PlaySounds();
        return;
    }
    // Free before block: the cells are freed with the stored box of the last place, which
    // BlockCells then replaces.
    FreeCells();
    BlockCells(KMecaNodePosition(m_pNode));
    Animate(fDt);
    PlaySounds();
}

void CKHkMachinegun::OfferMount()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if (!pHeroes || !pHeroes->GetLeader())
        return;
    const KV3d vHero = pHeroes->GetLeaderPosition();
    const KV3d vGun = KMecaNodePosition(m_pNode);
    const float fX = vHero.x - vGun.x, fY = vHero.y - vGun.y, fZ = vHero.z - vGun.z;
    // Squared lengths are compared, which saves the root: with a radius of 3, a leader at an
    // offset of (1, 0, 2) gives 5 < 9 and gets the offer.
    if (fX * fX + fY * fY + fZ * fZ < m_fMountRadius * m_fMountRadius)
        pHeroes->OnMessage(MessageOffer, this);
}

void CKHkMachinegun::ReadInput()
{
    // Cleared at the start, so a shot is seen for one frame unless it is asked for again.
    m_u32GunFlags &= ~FlagFire;
    if (!IsMounted())
    {
        // A settling gun comes through here as well; with the steering at 0 only the way back to
        // rest moves it.
        m_fSteer = 0.0f;
        return;
    }
    // Without the map (m_iInputMap -1) every value reads 0: no steering,
    // and the burst ends as when the button is released.
    m_fSteer = (m_u8Config & ConfigSteering)
                   ? KMecaInputValue(m_iInputMap, InputRight) - KMecaInputValue(m_iInputMap, InputLeft)
                   : 0.0f;
    // Letting go of the button ends the burst, which also ends the overheating in Pitch. Otherwise
    // a shot is due once the interval has passed since the last launch: with 0.2 s and a launch at
    // 5.0, not at 5.1 but at 5.3.
    if (KMecaInputValue(m_iInputMap, InputFire) == 0.0f)
        m_u8ShotCount = 0;
    else if (m_fFireInterval < Now() - m_fLastShotTime)
        m_u32GunFlags |= FlagFire;
}

void CKHkMachinegun::TurnYaw(float a_fTarget, float a_fRate, float a_fDt)
{
    m_fYawTarget = a_fTarget;
    m_fYawRate = a_fRate;
    // The rate is per second, so the step is scaled by the frame time; target and rate are kept in
    // members beside the yaw.
    m_fYaw = KMecaApproach(m_fYaw, a_fTarget, a_fRate * a_fDt);
}

bool CKHkMachinegun::DriveOnTrack(float a_fDt)
{
    if (m_u8Config & ConfigSmoothSteer)
    {
        m_fSteerTarget = m_fSteer;
        // The drive follows the stick at a limited rate, so the gun gathers speed and rolls out
        // instead of jumping to the new value.
        m_fSmoothSteer = KMecaApproach(m_fSmoothSteer, m_fSteerTarget, m_fSteerAccel * a_fDt);
        m_fDrive = m_fSmoothSteer;
    }
    else
        m_fDrive = m_fSteer;
    const float fDrive = m_fDrive;
    const float fLength = TrackLength();
    // Input runs up to 255, which stands for full speed: a drive of 127.5 with a top speed of 4
    // moves the gun 0.5 * 127.5 * 4 / 255 = 1 in half a second.
    const float fNew = m_fPosition + a_fDt * fDrive * m_fMaxSpeed / 255.0f;
    bool bMoves = true;
    // The turn rate grows with the drive, so with no drive the barrel stays where it is although
    // its target is 0. Between the two end zones the yaw is not changed here at all.
    const float fTurnRate = m_fYawSpeed * std::fabs(fDrive) / 255.0f;
    if (m_fPosition < TrackEndZone)
    {
        // At the start the gun first turns; it moves away only once its
        // barrel no longer points back.
        TurnYaw(GunSign(fDrive) * m_fMaxYaw, fTurnRate, a_fDt);
        if (fDrive > 0.0f)
        {
            if (m_fYaw < 0.0f)
                bMoves = false;
            else
                m_fYawRate = 0.0f;
        }
        else
            bMoves = false;
    }
    else if (m_fPosition > fLength - TrackEndZone)
    {
        // The mirror image of the start: driving back leaves the end zone only once the yaw is no
        // longer positive, and driving further on turns the barrel without moving the gun.
        TurnYaw(GunSign(fDrive) * m_fMaxYaw, fTurnRate, a_fDt);
        if (fDrive < 0.0f)
        {
            if (m_fYaw > 0.0f)
                bMoves = false;
            else
                m_fYawRate = 0.0f;
        }
        else
            bMoves = false;
    }
    // A step past either end is dropped, not cut short: at 39.9 on a track of 40, a step of 0.2
    // leaves the gun at 39.9.
    if (fNew < 0.0f || fNew > fLength)
        bMoves = false;
    if (bMoves)
        m_fPosition = fNew;
    // The point is computed anew even when the gun stands still, because ProbeGround changes its
    // height; without this the gun would drift up or down frame by frame.
    KV3d t{};
    m_pTrack->ComputePoint(m_vTrackPoint, m_fPosition, &t);
    m_vTrackTangent = t;
    return bMoves;
}

void CKHkMachinegun::MoveAndAim(float a_fDt)
{
    // Kept before anything moves: MovementMode compares these with the new values to find the
    // direction.
    m_fPrevPosition = m_fPosition;
    m_fPrevYaw = m_fYaw;
    bool bMoved = false;
    if ((m_u8Config & ConfigTrack) && m_pTrack)
        bMoved = DriveOnTrack(a_fDt);
    else
        TurnYaw(GunSign(m_fSteer) * m_fMaxYaw, m_fYawSpeed * std::fabs(m_fSteer) / 255.0f, a_fDt);
    if (m_u32GunFlags & FlagSettling)
        TurnYaw(0.0f, m_fYawSpeed, a_fDt);
    Recoil(a_fDt);
    Pitch(a_fDt);
    if (bMoved)
        TurnWheels(a_fDt);
    // Before PlaceNode, which puts the node at the track point and so needs the height found here.
    ProbeGround();
    if (bMoved)
        PlaceNode();
    PlaceBarrel();
}

void CKHkMachinegun::Recoil(float a_fDt)
{
    // The kick sets the speed, and the constant pull back is taken off before the speed is
    // applied. With a kick of 4, a return of 20 and steps of 0.1 s the speed is 2 and the recoil
    // 0.2, then the speed is 0, and after that the barrel comes forward again.
    if (m_u32GunFlags & FlagFire)
        m_fRecoilSpeed = m_fRecoilKick;
    if (m_fRecoil == 0.0f && m_fRecoilSpeed == 0.0f)
        return;
    m_fRecoilSpeed -= m_fRecoilReturn * a_fDt;
    m_fRecoil += m_fRecoilSpeed * a_fDt;
    if (m_fRecoil < 0.0f)
        m_fRecoil = m_fRecoilSpeed = 0.0f;
    else if (m_fRecoil > m_fMaxRecoil)
    {
        // At the limit the speed is dropped as well, so the return begins at once instead of first
        // using up the rest of the kick.
        m_fRecoil = m_fMaxRecoil;
        m_fRecoilSpeed = 0.0f;
    }
}

void CKHkMachinegun::Pitch(float a_fDt)
{
    // Once a burst reaches its length the barrel tilts to the overheat pitch and stays there until
    // the button is released, which sets the count to 0. The smoke can start earlier, from its own
    // number of shots on.
    if (m_u8ShotCount < m_u8BurstLength || (m_u32GunFlags & FlagSettling))
    {
        m_fPitchTarget = m_fRestPitch;
        KMecaSwitchFx(m_pSmokeFx, m_u8ShotCount >= m_u8SmokeShots && IsMounted());
    }
    else
    {
        m_fPitchTarget = m_fRestPitch + m_fOverheatPitch;
        m_u8Config |= ConfigOverheatLoop;
    }
    m_fPitchSpeedLimit = m_fMaxPitchSpeed;
    m_fPitchAccelNow = m_fPitchAccel;
    if (m_fPitch == m_fPitchTarget)
    {
        // At the target only the speed runs down, never below 0, so a new move soon after starts
        // with what is left of it.
        m_fPitchSpeed = std::max(m_fPitchSpeed - m_fPitchAccel * a_fDt, 0.0f);
        return;
    }
    m_fPitchSpeed = KMecaApproach(m_fPitchSpeed, m_fMaxPitchSpeed, m_fPitchAccel * a_fDt);
    m_fPitch = KMecaApproach(m_fPitch, m_fPitchTarget, m_fPitchSpeed * a_fDt);
}

void CKHkMachinegun::TurnWheels(float a_fDt)
{
    // A wheel size of 0 gives no turn instead of a division by zero.
    const float w = m_fWheelSize != 0.0f
                        ? a_fDt * m_fDrive * m_fMaxSpeed / m_fWheelSize * m_fWheelTurnFactor
                        : 0.0f;
    for (std::size_t i = 0; i < m_apWheels.size(); ++i)
        if (m_apWheels[i])
            RotateNodeFrame(m_apWheels[i], GfxVector3{0.0f, 0.0f, 1.0f}, i < 2 ? -w : w);
    // Has to be asked for in each frame the gun rolls, as PlaySounds clears the request.
    if (m_fDrive != 0.0f)
        m_u8Config |= ConfigRollingLoop;
}

void CKHkMachinegun::ProbeGround()
{
    const bool bTrack = (m_u8Config & ConfigTrack) != 0;
    const float fLift = m_vWheelOffset.y - m_fWheelSize * 0.5f;
    if (bTrack && (m_u8Config & ConfigNoProbe))
    {
        m_vTrackPoint.y -= m_vWheelOffset.y + m_fWheelSize * 0.5f;
        SetNodeMatrixPosition(m_pNode, GfxVector3{m_vTrackPoint.x, m_vTrackPoint.y, m_vTrackPoint.z});
        return;
    }
    // A gun without a track stays in place, so it looks for ground only when a probe was asked
    // for; one on a track does so each time it is moved.
    if (!bTrack && (!(m_u32GunFlags & FlagProbe) || (m_u8Config & ConfigNoProbe)))
        return;
    // The gun's own grounds are off while it looks for the ground under it.
    if (m_pGroundB)
        m_pGroundB->SetActive(false);
    const KV3d vAt{m_vTrackPoint.x, m_vTrackPoint.y + fLift, m_vTrackPoint.z};
    const int iState = KProbeMecaGround(m_pGroundA, m_oProbeInput, m_oProbe, vAt);
    if (m_pGroundB)
        m_pGroundB->SetActive(true);
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    const KV3d vUp = pMatrix ? GunVector(pMatrix->m_vUp) : KV3d{0.0f, 1.0f, 0.0f};
    const auto ShadowAt = [&](const KV3d& a_rFrom) {
        m_oShadow.m_afGroundPoint[0] = a_rFrom.x + vUp.x * m_fProbeOffset;
        m_oShadow.m_afGroundPoint[1] = a_rFrom.y + vUp.y * m_fProbeOffset;
        m_oShadow.m_afGroundPoint[2] = a_rFrom.z + vUp.z * m_fProbeOffset;
    };
    if (iState == CSGroundContact::OnSurface || iState == CSGroundContact::Below)
    {
        const KV3d vContact = KMecaContactPoint(m_oProbe);
        // This undoes fLift, so the point that was probed comes to lie on the contact: a contact
        // at 2, an offset of 0.3 and a wheel size of 1 give fLift -0.2 and a node height of 2.2.
        m_vTrackPoint.y = vContact.y - m_vWheelOffset.y + m_fWheelSize * 0.5f;
        SetNodeMatrixPosition(m_pNode, GfxVector3{m_vTrackPoint.x, m_vTrackPoint.y, m_vTrackPoint.z});
        ShadowAt(vContact);
    }
    else if (iState == CSGroundContact::FarBelow || iState == CSGroundContact::NoGround)
    {
        // A gun on a track may reach ground further along, so it asks again; a fixed one would
        // find the same nothing each time and gives up probing. The shadow then falls at the node
        // itself.
        if (bTrack)
            m_u32GunFlags |= FlagProbe;
        else
            m_u8Config |= ConfigNoProbe;
        ShadowAt(KMecaNodePosition(m_pNode));
    }
}

void CKHkMachinegun::PlaceNode()
{
    GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    if (!pMatrix)
        return;
    const bool bTrack = (m_u8Config & ConfigTrack) && m_pTrack;
    const KV3d& t = m_vTrackTangent;
    // The tangent is turned by a quarter and flattened, so the gun stays upright on a sloping
    // track; the slope shows only in its position.
    const KV3d vForward = bTrack ? KMecaNormalised({t.z, 0.0f, -t.x})
                                 : KMecaNormalised({m_oBaseMatrix.m_vAt.x, 0.0f, m_oBaseMatrix.m_vAt.z});
    const KV3d vPosition = bTrack ? m_vTrackPoint : GunVector(m_oBaseMatrix.m_vPos);
    GunFacing(*pMatrix, vForward, vPosition);
    KMecaNodeChanged(m_pNode);
}

void CKHkMachinegun::PlaceBarrel()
{
    GfxMatrix* pMatrix = KMecaNodeMatrix(m_pGunNode);
    if (!pMatrix)
        return;
    const float y = m_fYaw * GunRadiansPerDegree;
    const float c = std::cos(y), s = std::sin(y);
    KV3d d{-s, 0.0f, c};
    if (!(m_u8Config & ConfigTrack) || !m_pTrack)
    {
        const GfxVector3& f = m_oBaseMatrix.m_vAt;
        // The base direction turned by the yaw: for a base facing (0, 0, 1) it gives (-s, 0, c),
        // the same as the start value of d above.
        d = KMecaNormalised({f.x * c - f.z * s, 0.0f, f.z * c + f.x * s});
    }
    // The recoil pushes the barrel back along the way it points, so it follows the yaw.
    GunFacing(*pMatrix, d, {-m_fRecoil * d.x, -m_fRecoil * d.y, -m_fRecoil * d.z});
    KMecaNodeChanged(m_pGunNode);
    // The pitch comes last, because GunFacing overwrites the whole matrix and would wipe it out.
    RotateNodeFrame(m_pGunNode, GfxVector3{1.0f, 0.0f, 0.0f}, -m_fPitch);
}

void CKHkMachinegun::Fire(float a_fDt)
{
    if (m_u32GunFlags & FlagFire)
    {
        m_u8Config |= ConfigBoltOut | ConfigShotSound;
        // Off and then on, so the effect starts again even if the last shot's is still running.
        KMecaSwitchFx(m_pFireFx, false);
        KMecaSwitchFx(m_pFireFx, true);
        auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
        if (pManager && pManager->GetGameFlag(CKTorvikGameManager::FlagVibration))
            if (IKInputBridge* pBridge = KGetLegacyGameLayer().m_pInputBridge)
                pBridge->QueueVibration(RumbleMotor, RumbleDuration, RumbleStrength);
    }
    if (!(m_u8Config & ConfigBoltOut))
        return;
    const GfxMatrix* pBolt = KMecaNodeMatrix(m_pBolt);
    const GfxVector3 vBolt = pBolt ? pBolt->m_vPos : GfxVector3{m_vBoltRest.x, m_vBoltRest.y, m_vBoltRest.z};
    const float fZ = vBolt.z + m_fBoltSpeed * a_fDt;
    // The bolt is launched at nine tenths of the barrel: with a length of 2, a speed of 10 and
    // steps of 0.05 s from z = 0 it stands at 0.5, 1.0 and 1.5, and the fourth step passes 1.8 and
    // launches it.
    if (fZ < 0.9f * m_fBarrelLength)
    {
        SetNodeMatrixPosition(m_pBolt, GfxVector3{vBolt.x, vBolt.y, fZ});
        KMecaSwitchFx(m_pBoltTrailFx, true);
        return;
    }
    LaunchBolt();
}

void CKHkMachinegun::LaunchBolt()
{
    m_u8Config &= std::uint8_t(~ConfigBoltOut);
    KMecaSwitchFx(m_pBoltTrailFx, false);
    SetNodeMatrixPosition(m_pBolt, GfxVector3{m_vBoltRest.x, m_vBoltRest.y, m_vBoltRest.z});
    m_fLastShotTime = Now();
    // Set after this frame's recoil has run, and cleared again by the next ReadInput: the launch
    // reaches the heroes and the firing animation, but gives no kick of its own.
    m_u32GunFlags |= FlagFire;
    // The count stops at 255; wrapping round to 0 would look like a new burst and end the
    // overheating while the button is still held.
    if (m_u8ShotCount < 0xFF)
        ++m_u8ShotCount;
    // The bolt, the timing and the count above work without a projectile kind, too; only the
    // flying shot is left out.
    if (!m_pProjectileKind)
        return;
    const GfxMatrix* pWorld = GunWorldMatrix(m_pGunNode);
    const KV3d vBase = pWorld ? GunVector(pWorld->m_vPos) : KMecaNodePosition(m_pNode);
    const KV3d vAt = pWorld ? GunVector(pWorld->m_vAt) : KV3d{0.0f, 0.0f, 1.0f};
    const KV3d vForward = KMecaNormalised(vAt);
    // The shot starts at the muzzle: the gun node's world place, one barrel length along the unit
    // direction, raised by the launch height.
    const KV3d vStart{vBase.x + vForward.x * m_fBarrelLength, vBase.y + m_fLaunchHeight + vForward.y * m_fBarrelLength,
                      vBase.z + vForward.z * m_fBarrelLength};
    m_pProjectileKind->Launch(vStart, vAt, m_fBoltSpeed, this);
}

float CKHkMachinegun::DriveLevel() const
{
    // Reads 0 in the end zones, where the gun may be turning on the spot although the drive is not
    // 0.
    return m_fPosition >= TrackEndZone && m_fPosition <= TrackLength() - TrackEndZone ? m_fMaxSpeed * m_fDrive / 255.0f
                                                                                       : 0.0f;
}

void CKHkMachinegun::MovementMode()
{
    int iMode = ModeStill;
    // A change of position decides first; the yaw counts only while the gun stands still, so
    // turning on the spot also gives the heroes a movement.
    if (m_fPrevPosition != m_fPosition)
        iMode = m_fPrevPosition > m_fPosition ? ModeBackward : ModeForward;
    else if (m_fYaw < m_fPrevYaw)
        iMode = ModeForward;
    else if (m_fYaw > m_fPrevYaw)
        iMode = ModeBackward;
    if (iMode != GetMode())
    {
        m_u32GunFlags = (m_u32GunFlags & ~ModeMask) | (std::uint32_t(iMode) << ModeShift);
        // The mode travels in the pointer itself, not behind it, so the receiver must turn it back
        // into a number and not follow it. It is sent on a change only, while a shot is reported
        // whenever the fire bit is set.
        TellHeroes(MessageMode, reinterpret_cast<void*>(std::uintptr_t(iMode)));
    }
    if (m_u32GunFlags & FlagFire)
        TellHeroes(MessageFired, nullptr);
}

void CKHkMachinegun::BlockCells(const KV3d& a_rLookup)
{
    const KV3d vAt = KMecaNodePosition(m_pNode);
    m_vBlockedMin = GunAdd(vAt, m_vBoxMin);
    m_vBlockedMax = GunAdd(vAt, m_vBoxMax);
    // The box and the lookup point are stored because the node may have moved by the time the
    // cells are freed, and the same cells have to be named again.
    m_vBlockedAt = a_rLookup;
    m_bBlocked = KMarkPathBox(a_rLookup, m_vBlockedMin, m_vBlockedMax, true);
}

void CKHkMachinegun::FreeCells()
{
    // Only cells that were really marked are freed, and the mark is dropped afterwards, so a
    // second call does nothing.
    if (m_bBlocked)
        KMarkPathBox(m_vBlockedAt, m_vBlockedMin, m_vBlockedMax, false);
    m_bBlocked = false;
}

void CKHkMachinegun::Animate(float a_fDt)
{
    if (!m_pAnimations || !m_pGunNode)
        return;
    if (m_u8AnimState == AnimStartIdle)
    {
        m_pGunNode->SetAnimation(m_pAnimations->GetPair(0), 0.0f);
        m_u8AnimState = AnimIdle;
    }
    else if (m_u8AnimState == AnimFiring)
    {
        // The firing animation is run by the gun: it ends at the end of its
        // first loop.
        const GfxAnimation* pCurrent = m_pGunNode->m_pCurrent;
        // Without a current animation the duration is 0, so the test below ends the firing state
        // at once.
        const float fDuration = pCurrent ? pCurrent->m_fDuration : 0.0f;
        const float fInLoop = CAnimatedNode::WrapTime(m_pGunNode->m_fAnimationTime, pCurrent);
        m_pGunNode->m_fAnimationTime += a_fDt;
        // With a duration of 0.5, a time of 0.45 and a step of 0.1 the sum 0.55 passes the end, so
        // the idle animation takes over in this frame.
        if (fInLoop + a_fDt >= fDuration)
        {
            m_pGunNode->SetAnimation(m_pAnimations->GetPair(0), 0.0f);
            m_u8AnimState = AnimIdle;
        }
    }
    // Tested after the end of the old animation, so a shot in that same frame still starts the
    // firing animation from 0.
    if (m_u32GunFlags & FlagFire)
    {
        m_pGunNode->SetAnimation(m_pAnimations->GetPair(1), 0.0f);
        m_u8AnimState = AnimFiring;
    }
}

void CKHkMachinegun::PlaySounds()
{
    if (m_u8Config & ConfigShotSound)
        KMecaPlaySound(m_pSounds, SoundShot, nullptr, 1.0f);
    const bool bOverheat = (m_u8Config & ConfigOverheatLoop) != 0;
    const bool bRolling = (m_u8Config & ConfigRollingLoop) != 0;
    // A loop is started only when it is silent, so it is not set back to its beginning in each
    // frame, and it is stopped in the first frame nobody asked for it.
    if (bOverheat && !KMecaSoundPlaying(m_pSounds, SoundOverheat))
        KMecaPlayLoop(m_pSounds, SoundOverheat, nullptr, nullptr, 1.0f);
    else if (!bOverheat && KMecaSoundPlaying(m_pSounds, SoundOverheat))
        KMecaStopSound(m_pSounds, SoundOverheat);
    if (bRolling)
    {
        // The rolling gets louder with the drive, whichever way the gun goes: a drive of -102
        // gives 0.4, and the volume is held at 1.
        KMecaSetSoundVolume(m_pSounds, SoundRolling, std::min(1.0f, std::fabs(m_fDrive) / 255.0f));
        if (!KMecaSoundPlaying(m_pSounds, SoundRolling))
            KMecaPlayLoop(m_pSounds, SoundRolling, nullptr, nullptr, 1.0f);
    }
    else if (KMecaSoundPlaying(m_pSounds, SoundRolling))
        KMecaStopSound(m_pSounds, SoundRolling);
    // The requests count for one frame; the steps that want a loop to go on set their bit again in
    // the next.
    m_u8Config &= std::uint8_t(~(ConfigShotSound | ConfigOverheatLoop | ConfigRollingLoop));
}
