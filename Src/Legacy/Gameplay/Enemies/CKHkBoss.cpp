/*
 * Runs a boss that travels a path, shoots at the heroes and opens up to four sides, with two weak
 * points each, until the sides present have fallen. The life object starts, stops and updates the
 * boss; Load and Prepare must have run for a fight to work. Each frame the state table moves the
 * boss and sets timers and slides, then the nodes are placed from those values. Contacts and level
 * messages come in through OnMessage, where hits bring down weak points and sides. A fallen side
 * raises the phase, which selects the speeds, timings and shots used from then on.
 */
#include "Legacy/Gameplay/Enemies/CKHkBoss.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
const CKTClassRegistration<CKHkBoss> s_oBossRegistration(2, CKHkBoss::ClassId);
const CKTClassRegistration<CKHkBossLife> s_oBossLifeRegistration(3, CKHkBossLife::ClassId);

// Side k faces direction k: +x, +z, -x, -z. FireShot, the debris, the vents and the node placing
// all index by this order, so it must match the order of the sides in the record.
const KV3d s_av3Direction[CKHkBoss::SideCount] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
// The tangent is the up axis crossed with the side's direction: for side 0, (0,1,0) x (1,0,0) =
// (0,0,-1). Weak point 2k sits on the positive tangent side and 2k + 1 on the negative one.
const KV3d s_av3Tangent[CKHkBoss::SideCount] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
// Indexed by the two flag bits at QuarterShift, together with the turret's yaw in AnimateSides.
const KV3d s_av3QuarterOffset[4] = {{0, 0, 0}, {-0.35f, 0, 0.15f}, {0, 0, 0.55f}, {0.35f, 0, 0.15f}};

KV3d BossAdd(const KV3d& a, const KV3d& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
KV3d BossScale(const KV3d& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
// 1 - 2r/32767 for a draw r: from -1 to 1.
float BossSigned(int a_iDraw)
{
    return 1.0f - 2.0f * float(a_iDraw) / 32767.0f;
}
// A draw of 0 gives 0 and a draw of 32767 gives 1, so both ends of a range scaled by it can be
// reached.
float BossUnit(int a_iDraw)
{
    return float(a_iDraw) / 32767.0f;
}

CKSrvCamera* BossCamera()
{
    return KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService);
}

void BossShake(const CKHkBoss::SShake& a_r)
{
    // The period is stored unsigned. It is capped at 0x7FFFFFFF before the cast, since a larger
    // value would turn negative as an int.
    if (CKSrvCamera* pCamera = BossCamera())
        pCamera->RequestShake(a_r.m_fAmplitude, a_r.m_fMinAmplitude,
                              int(std::min<std::uint32_t>(a_r.m_u32Period, 0x7FFFFFFF)), a_r.m_fDuration,
                              a_r.m_fDecay);
}

void BossClearCameraFlag()
{
    if (CKSrvCamera* pCamera = BossCamera())
        pCamera->SetFlag(CKHkBoss::CameraBossFlag, false);
}

// Null both when there is no game manager and when the manager is of another class.
const CKTorvikPlayer* BossCurrentPlayer()
{
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    return pManager ? pManager->GetCurrentPlayer() : nullptr;
}

// Attacks and shakes need a living player; without a player record (no
// game manager) the heroes count as living.
bool BossPlayerAlive()
{
    const CKTorvikPlayer* pPlayer = BossCurrentPlayer();
    return !pPlayer || pPlayer->m_u8Health > 0;
}

// Writes the position alone, in the parent's frame, and keeps the rotation rows. A turn already
// applied therefore survives, and the callers can turn first and place last.
void BossPlaceNode(CSGMovable* a_pNode, const KV3d& a_rAt)
{
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode))
    {
        pMatrix->m_vPos = {a_rAt.x, a_rAt.y, a_rAt.z};
        KMecaNodeChanged(a_pNode);
    }
}

// Drops rotation and position together. AnimateSides calls it before turning the weak points,
// because their turns are absolute and would otherwise add up from frame to frame.
void BossResetNode(CSGMovable* a_pNode)
{
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode))
    {
        GfxMatrixSetIdentity(pMatrix);
        KMecaNodeChanged(a_pNode);
    }
}

// Rodrigues' rotation of a vector about a unit axis.
GfxVector3 BossTurn(const GfxVector3& v, const KV3d& k, float c, float s)
{
    // d is the part of v along the axis, which the turn keeps. The axis must have length one or
    // the result is scaled.
    const float d = k.x * v.x + k.y * v.y + k.z * v.z;
    // The cross product k x v gives the sense of the turn. With k = (0,1,0), v = (1,0,0) and 90
    // degrees, c = 0 and s = 1, so x turns to (0,0,-1) and, likewise, z turns to +x.
    const KV3d x{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return {v.x * c + x.x * s + k.x * d * (1 - c), v.y * c + x.y * s + k.y * d * (1 - c),
            v.z * c + x.z * s + k.z * d * (1 - c)};
}

// The node's whole transform turned (in its parent's frame) about an axis
// through a pivot: points go to pivot + R(w - pivot), the rows turn by R.
void BossHingeTurn(CSGMovable* a_pNode, float a_fDegrees, const KV3d& a_rPivot, KV3d a_vAxis)
{
    GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode);
    // The axis is passed by value, so normalizing it here leaves the caller's vector alone. An
    // axis of zero length gives no direction to turn about and the node stays as it is.
    if (!pMatrix || V3dNormalize(a_vAxis) <= 0.0f)
        return;
    const float a = a_fDegrees * 0.017453292f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    pMatrix->m_vRight = BossTurn(pMatrix->m_vRight, a_vAxis, c, s);
    pMatrix->m_vUp = BossTurn(pMatrix->m_vUp, a_vAxis, c, s);
    pMatrix->m_vAt = BossTurn(pMatrix->m_vAt, a_vAxis, c, s);
    // With the node's own position as pivot w is zero, so the node turns on the spot. With a zero
    // pivot the position swings round the parent's origin.
    const GfxVector3 w{pMatrix->m_vPos.x - a_rPivot.x, pMatrix->m_vPos.y - a_rPivot.y,
                       pMatrix->m_vPos.z - a_rPivot.z};
    const GfxVector3 r = BossTurn(w, a_vAxis, c, s);
    pMatrix->m_vPos = {a_rPivot.x + r.x, a_rPivot.y + r.y, a_rPivot.z + r.z};
    pMatrix->m_uFlags = 0;
    KMecaNodeChanged(a_pNode);
}

// The node's turn about its own z axis (its at row), in degrees.
void BossTurnAboutOwnZ(CSGMovable* a_pNode, float a_fDegrees)
{
    GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode);
    if (!pMatrix)
        return;
    // The axis is copied out before the turn, which rewrites the matrix rows it comes from.
    const KV3d vAxis{pMatrix->m_vAt.x, pMatrix->m_vAt.y, pMatrix->m_vAt.z};
    BossHingeTurn(a_pNode, a_fDegrees, {pMatrix->m_vPos.x, pMatrix->m_vPos.y, pMatrix->m_vPos.z}, vAxis);
}

// Falls back to +z when the node, its frame or its world matrix is missing, so callers get a
// usable direction in each case.
KV3d BossWorldForward(const CSGLeaf* a_pNode)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
    return pWorld ? KV3d{pWorld->m_vAt.x, pWorld->m_vAt.y, pWorld->m_vAt.z} : KV3d{0.0f, 0.0f, 1.0f};
}

// A sound entry attached to a node (it follows it) and played once.
void BossPlayOn(CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex, CSGLeaf* a_pNode)
{
    // The binding has to come before the play call for the sound to start on the node. Without a
    // node the entry is still played, with no new binding.
    if (a_pNode)
        KMecaBindSound(a_pSounds, a_pNode, a_uIndex);
    KMecaPlaySound(a_pSounds, a_uIndex, nullptr, 1.0f);
}

// The two-stage field reads of the record, each failing on a short record
// or a reference of another kind.
template <class T> bool BossRef(IKFile* a_pFile, T*& a_rp, std::uint32_t a_uWord)
{
    return KReadKindRef(a_pFile, a_rp, a_uWord);
}
} // namespace

CKHkBoss::CKHkBoss()
{
    m_oAvoidance.m_oAgent = {};
}

CKHkBoss::~CKHkBoss()
{
    if (m_oAvoidance.m_bRegistered)
    {
        // The avoidance service was given the address of an agent stored inside this object, so it
        // has to let go of it before the memory goes away.
        if (auto* pAvoidance = KFindInPages<CKSrvAvoidance>(&CKYellowPages::GetAvoidanceService))
            pAvoidance->Unregister(&m_oAvoidance.m_oAgent);
    }
    Release();
}

// --- Record ---------------------------------------------------------------

int CKHkBoss::Load(IKFile* a_pFile, int a_iKind)
{
    // The base part is read first and also brings the flags that the completeness check below
    // depends on. For kinds other than the level save nothing more is read, and that counts as
    // success.
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // The smallest record that can be complete: the fixed part, at least two bytes for the named
    // object, four for the float after it, and the tail. The name's real length is not known yet,
    // so the tail is checked again after it has been read.
    if (!KRecordHolds(a_pFile, FixedRecordSize + 2 + 4 + TailRecordSize))
        return 0;
    // Read into a scratch machine: a record that fails leaves this one as
    // it was.
    auto pNew = std::make_unique<CKHkBoss>();
    CKHkBoss& o = *pNew;
    // Velocity and radius go into locals because they belong to m_oAvoidance, which also holds the
    // live registration. Copying that struct whole from the scratch machine would lose the
    // registration.
    KV3d vVelocity{};
    float fRadius = 0.0f;
    // The reads follow the record's layout, so their order must not change. ReadValues answers in
    // bytes, hence TuningCount * 4. After one failure bRead stays false and the short-circuit
    // keeps the later reads from running.
    bool bRead = KReadValue(a_pFile, vVelocity) && KReadValue(a_pFile, fRadius) &&
                 a_pFile->ReadValues(o.m_afTuning.data(), 4, TuningCount) == TuningCount * 4 &&
                 KReadValue(a_pFile, o.m_fShakeDistance) && KReadValue(a_pFile, o.m_fShakeMinDistance) &&
                 KReadValue(a_pFile, o.m_fRumbleFactor) && KReadValue(a_pFile, o.m_iBonusCountA) &&
                 KReadValue(a_pFile, o.m_iBonusCountB) && KReadValue(a_pFile, o.m_iBonusCountC) &&
                 KReadValue(a_pFile, o.m_u8WeakPointHits) && KReadValue(a_pFile, o.m_u8HeroClass);
    for (SPhase& r : o.m_oPhases)
    {
        // Twelve bytes lie between the lead factor and the shot count. They are read and dropped
        // to keep the file position right for the next field.
        std::uint8_t au8Unused[12] = {};
        bRead = bRead && KReadValue(a_pFile, r.m_u32Unused1) && KReadValue(a_pFile, r.m_fTremble) &&
                KReadValue(a_pFile, r.m_u32Unused3) && KReadValue(a_pFile, r.m_fEnginePitch) &&
                KReadValue(a_pFile, r.m_fSideSpin) && KReadValue(a_pFile, r.m_fShieldTime) &&
                KReadValue(a_pFile, r.m_fSlideTarget) && KReadValue(a_pFile, r.m_fSlideTopSpeed) &&
                KReadValue(a_pFile, r.m_fVentThreshold) && KReadValue(a_pFile, r.m_fPathSpeed) &&
                KReadValue(a_pFile, r.m_fShotSpread) && KReadValue(a_pFile, r.m_fShotInterval) &&
                KReadValue(a_pFile, r.m_fShieldOpenTime) && KReadValue(a_pFile, r.m_fEndPause) &&
                KReadValue(a_pFile, r.m_fVolleyPause) && KReadValue(a_pFile, r.m_fShotLead) &&
                a_pFile->ReadValues(au8Unused, 1, 12) == 12 && KReadValue(a_pFile, r.m_u8ShotsPerVolley);
    }
    for (SShake* p : {&o.m_oShakeDefeat, &o.m_oShakeNear, &o.m_oShakeSide})
        bRead = bRead && KReadValue(a_pFile, p->m_fAmplitude) && KReadValue(a_pFile, p->m_fMinAmplitude) &&
                KReadValue(a_pFile, p->m_u32Period) && KReadValue(a_pFile, p->m_fDuration) &&
                KReadValue(a_pFile, p->m_fDecay);
    bRead = bRead && BossRef(a_pFile, o.m_pSounds, CKSoundDictionaryID::ClassWord);
    for (CParticlesNodeFx*& rp : o.m_pBossParticles)
        bRead = bRead && BossRef(a_pFile, rp, CParticlesNodeFx::ClassWord);
    // The index decides the use: 0 is the gun in FireShot, 1 the debris of a weak point, 2 and 3
    // the debris of a fallen side.
    for (SShot& r : o.m_oShots)
        bRead = bRead && BossRef(a_pFile, r.m_pKind, IKProjectileType::ClassWord) &&
                KReadValue(a_pFile, r.m_fValue) && KReadValue(a_pFile, r.m_fMinSpeed) &&
                KReadValue(a_pFile, r.m_fMaxSpeed) && KReadValue(a_pFile, r.m_fSpread);
    for (IKBoundingVolume*& rp : o.m_pFenceBoxes)
        bRead = bRead && BossRef(a_pFile, rp, IKBoundingVolume::ClassWord);
    bRead = bRead && BossRef(a_pFile, o.m_pTriggerVolume, IKBoundingVolume::ClassWord);
    for (IKBoundingVolume*& rp : o.m_pBodyVolumes)
        bRead = bRead && BossRef(a_pFile, rp, IKBoundingVolume::ClassWord);
    bRead = bRead && BossRef(a_pFile, o.m_pTurretNode, CSGLeaf::ClassWord) &&
            BossRef(a_pFile, o.m_pHeadNode, CSGLeaf::ClassWord) &&
            BossRef(a_pFile, o.m_pPath, CKFlaggedPath::ClassWord);
    for (IKBaseClass*& rp : o.m_pCollisionObjects)
        bRead = bRead && KReadCollisionRef(a_pFile, rp);
    for (SSide& r : o.m_oSides)
        bRead = bRead && BossRef(a_pFile, r.m_pNode, CSGLeaf::ClassWord) &&
                BossRef(a_pFile, r.m_pShieldVolume, IKBoundingVolume::ClassWord) &&
                BossRef(a_pFile, r.m_pFurtherVolume, IKBoundingVolume::ClassWord) &&
                BossRef(a_pFile, r.m_pShadowSource, CKShadowCpnt::ClassWord);
    for (SWeakPoint& r : o.m_oWeakPoints)
        bRead = bRead && BossRef(a_pFile, r.m_pNode, CSGLeaf::ClassWord) &&
                BossRef(a_pFile, r.m_pSecondNode, CSGLeaf::ClassWord) &&
                KReadCollisionRef(a_pFile, r.m_pCollisionObject) &&
                BossRef(a_pFile, r.m_pHitVolume, IKBoundingVolume::ClassWord) &&
                BossRef(a_pFile, r.m_pSecondVolume, IKBoundingVolume::ClassWord);
    bRead = bRead && KReadValue(a_pFile, o.m_u16EventDone) && KReadValue(a_pFile, o.m_u16EventOnTop) &&
            KReadValue(a_pFile, o.m_u16EventShieldClosed) && KReadValue(a_pFile, o.m_u16EventShieldEnd) &&
            KReadValue(a_pFile, o.m_u16EventCameraDone) && KReadValue(a_pFile, o.m_u16EventDefeat) &&
            KReadValue(a_pFile, o.m_oDefeatFxA.m_fA) && KReadValue(a_pFile, o.m_oDefeatFxA.m_fB) &&
            a_pFile->ReadValues(o.m_oDefeatFxA.m_au8Bytes, 1, 8) == 8;
    // Defeat effect A's graphics object: a name resolved by the file's reader
    // (which keeps no count of its own); the machine holds it until Release.
    void* pShared = nullptr;
    // After an earlier failure this call is skipped and pShared stays null, so no count is taken
    // below.
    bRead = bRead && a_pFile->ReadNamedObject(&pShared) >= 2;
    o.m_oDefeatFxA.m_pShared = static_cast<GfxTexture*>(pShared);
    // The count is taken at once, even though a later read may still fail: the scratch machine's
    // destructor gives it back in that case.
    if (o.m_oDefeatFxA.m_pShared)
        ++o.m_oDefeatFxA.m_pShared->m_iRefCount;
    bRead = bRead && KReadValue(a_pFile, o.m_oDefeatFxA.m_fC) && KRecordHolds(a_pFile, TailRecordSize) &&
            a_pFile->ReadValues(o.m_oDefeatFxB.m_au32Words, 4, 7) == 28 &&
            KReadObjectRef(a_pFile, o.m_oDefeatFxB.m_pObject) &&
            BossRef(a_pFile, o.m_pCameraPath, IKPath::ClassWord);
    // The fight moves along the path and hurts the sides through their
    // nodes and weak points: without them there is no fight.
    // Only the sides the level marks present are fought.
    bool bComplete = bRead && o.m_pPath;
    for (int k = 0; k < SideCount && bComplete; ++k)
    {
        // The flags tested are those of this object, read by the base class. The scratch machine
        // never had them loaded.
        if (!(m_u32Flags & (FlagSide0 << k)))
            continue;
        bComplete = o.m_oSides[std::size_t(k)].m_pNode != nullptr;
        // Side k owns weak points 2k and 2k + 1; side 2, for example, has 4 and 5. The same
        // pairing is used throughout the fight.
        for (int i : {2 * k, 2 * k + 1})
        {
            const SWeakPoint& r = o.m_oWeakPoints[std::size_t(i)];
            bComplete = bComplete && r.m_pNode && r.m_pSecondNode && r.m_pHitVolume;
        }
    }
    if (!bComplete)
        return 0; // the scratch machine gives its graphics object back
    // Runs only once the whole record has proved complete. It gives back the texture held so far,
    // whose pointer is about to be overwritten, and drops the state table, which Prepare builds.
    Release();
    m_oAvoidance.m_v3Velocity = vVelocity;
    m_oAvoidance.m_oAgent.m_fRadius = fRadius;
    m_afTuning = o.m_afTuning;
    m_fShakeDistance = o.m_fShakeDistance;
    m_fShakeMinDistance = o.m_fShakeMinDistance;
    m_fRumbleFactor = o.m_fRumbleFactor;
    m_iBonusCountA = o.m_iBonusCountA;
    m_iBonusCountB = o.m_iBonusCountB;
    m_iBonusCountC = o.m_iBonusCountC;
    m_u8WeakPointHits = o.m_u8WeakPointHits;
    m_u8HeroClass = o.m_u8HeroClass;
    m_oPhases = o.m_oPhases;
    m_oShakeDefeat = o.m_oShakeDefeat;
    m_oShakeNear = o.m_oShakeNear;
    m_oShakeSide = o.m_oShakeSide;
    m_pSounds = o.m_pSounds;
    m_pBossParticles = o.m_pBossParticles;
    m_oShots = o.m_oShots;
    m_pFenceBoxes = o.m_pFenceBoxes;
    m_pTriggerVolume = o.m_pTriggerVolume;
    m_pBodyVolumes = o.m_pBodyVolumes;
    m_pTurretNode = o.m_pTurretNode;
    m_pHeadNode = o.m_pHeadNode;
    m_pPath = o.m_pPath;
    m_pCollisionObjects = o.m_pCollisionObjects;
    m_oSides = o.m_oSides;
    m_oWeakPoints = o.m_oWeakPoints;
    m_u16EventDone = o.m_u16EventDone;
    m_u16EventOnTop = o.m_u16EventOnTop;
    m_u16EventShieldClosed = o.m_u16EventShieldClosed;
    m_u16EventShieldEnd = o.m_u16EventShieldEnd;
    m_u16EventCameraDone = o.m_u16EventCameraDone;
    m_u16EventDefeat = o.m_u16EventDefeat;
    m_oDefeatFxA = o.m_oDefeatFxA;
    // The reference moves over without a new count. If the scratch machine kept the pointer, its
    // destructor would give back the count this machine now relies on.
    o.m_oDefeatFxA.m_pShared = nullptr;
    m_oDefeatFxB = o.m_oDefeatFxB;
    m_pCameraPath = o.m_pCameraPath;
    return 1;
}

// Can be called more than once: the pointer is cleared before the count goes down, so a second
// call finds nothing to give back.
void CKHkBoss::Release()
{
    m_oStates.Destroy();
    m_oStates.m_uCurrent = CKStateTable::NoState;
    if (GfxTexture* pShared = m_oDefeatFxA.m_pShared)
    {
        m_oDefeatFxA.m_pShared = nullptr;
        if (--pShared->m_iRefCount <= 0)
            GfxTextureDestroy(pShared);
    }
}

int CKHkBoss::Prepare(int a_iKind)
{
    if (IKHook::Prepare(a_iKind) != 1)
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // A table that is already built is kept, so a second Prepare only resets the fight.
    if (m_oStates.m_uCount == 0)
    {
        // The entries share one callback, which makes the table's current index the only thing
        // that tells the states apart.
        KStateEntry aEntries[StateCount];
        for (KStateEntry& r : aEntries)
            r.m_pfnCallback = &CKHkBoss::StateCallback;
        m_oStates.Build(this, aEntries, StateCount);
    }
    ResetFight();
    return 1;
}

// --- Fight set-up -----------------------------------------------------------

float CKHkBoss::PathLength() const
{
    // Zero when either the flagged path or the path inside it is missing. StateDrive then ends on
    // its first step forward, since any positive parameter is past the end.
    return m_pPath && m_pPath->m_pPath ? m_pPath->m_pPath->GetLength() : 0.0f;
}

// The point starts as the current position, so without a path the boss stays where it is.
KV3d CKHkBoss::PathAt(float a_fParam, bool a_bMove)
{
    KV3d v = m_v3Position;
    if (m_pPath)
    {
        if (a_bMove)
            m_pPath->MoveTo(v, a_fParam, nullptr);
        else
            m_pPath->SetDistance(v, a_fParam, nullptr);
    }
    return v;
}

// Puts the values, nodes and fence back to the start of a fight. It changes neither the current
// state nor the collision and service registrations; EnableFight and SetState do that.
void CKHkBoss::ResetFight()
{
    // Only the flags that change during a fight are touched. The ones for present sides, path mode
    // and remote shield are level settings and must survive a restart.
    m_u32Flags = (m_u32Flags | FlagForward) & ~(FlagUpdated | FlagShieldOpen | FlagCameraPath);
    m_i8Phase = 0;
    m_fPathParam = m_fStateTimer = m_fVolleyTimer = m_fShieldTimer = m_fPushCooldown = 0.0f;
    m_u8VolleyCount = 0;
    m_pLastAttacker = nullptr;
    m_i16PathCell = -1;
    m_v3CameraAim = {0.0f, 1.0f, 0.0f};
    m_v3CameraPos = {};
    m_fCameraProgress = 0.0f;
    m_fTurretHeight = m_fTurretTarget = m_fTurretSpeed = 0.0f;
    // The position is reset before the node is placed from it. PathAt falls back to m_v3Position,
    // so without a path the boss restarts where it last stood.
    m_v3Position = PathAt(0.0f, false);
    BossResetNode(m_pNode);
    BossPlaceNode(m_pNode, m_v3Position);
    for (SSide& r : m_oSides)
    {
        KMecaShowNode(r.m_pNode, true);
        r.m_fShieldTimer = r.m_fSlideTarget = r.m_fSlideTopSpeed = r.m_fSlideSpeed = r.m_fSlide = 0.0f;
        // Ten times the top speed means that speed is reached in a tenth of a second: 2 units per
        // second gives an acceleration of 20. Later phases change the top speed but keep this
        // acceleration.
        r.m_fSlideAccel = 10.0f * m_oPhases[0].m_fSlideTopSpeed;
    }
    for (SWeakPoint& r : m_oWeakPoints)
    {
        // Weak points of absent sides get full hits too, which is why the fight asks IsSidePresent
        // as well as IsSideAlive.
        r.m_u8Hits = m_u8WeakPointHits;
        KMecaShowNode(r.m_pNode, true);
        KMecaShowNode(r.m_pSecondNode, true);
        r.m_fOpeningTarget = r.m_fOpeningRate = r.m_fOpening = 0.0f;
    }
    KMecaShowNode(m_pNode, true);
    KMecaShowNode(m_pHeadNode, true);
    KMecaShowNode(m_pTurretNode, true);
    const float h = m_afTuning[11];
    const float y = m_afTuning[10];
    // Four walls at distance h from the parent's origin, in the same order as the side directions:
    // +x, +z, -x, -z.
    const KV3d avAt[4] = {{h, y, 0}, {0, y, h}, {-h, y, 0}, {0, y, -h}};
    for (int i = 0; i < 4; ++i)
    {
        IKBoundingVolume* pBox = m_pFenceBoxes[std::size_t(i)];
        BossPlaceNode(pBox, avAt[i]);
        // Tuning 8 is the half length along the wall and tuning 9 the half thickness. Walls 0 and
        // 2 stand on the x axis and run along z; walls 1 and 3 have the two swapped. Volumes that
        // are not boxes are placed but keep their size.
        if (auto* pAabb = dynamic_cast<IKBoundingBox*>(pBox))
            pAabb->m_vHalfExtents = (i % 2 == 0) ? GfxVector3{m_afTuning[9], m_afTuning[7], m_afTuning[8]}
                                                 : GfxVector3{m_afTuning[8], m_afTuning[7], m_afTuning[9]};
    }
}

// Changes only the half extent along each wall, z for the even ones and x for the odd ones,
// matching ResetFight. StateDrive enters with tuning 8 times tuning 34 and leaves with plain
// tuning 8: with 3 and 2 the half length is 6 while driving and 3 afterwards.
void CKHkBoss::PlaceFenceLength(float a_fLength)
{
    for (int i = 0; i < 4; ++i)
        if (auto* pBox = dynamic_cast<IKBoundingBox*>(m_pFenceBoxes[std::size_t(i)]))
        {
            if (i % 2 == 0)
                pBox->m_vHalfExtents.z = a_fLength;
            else
                pBox->m_vHalfExtents.x = a_fLength;
        }
}

// Switches everything that can touch or be touched. The shadow and avoidance registrations are
// guarded by their own flags, so a repeated call with the same value does not register or remove
// twice.
void CKHkBoss::EnableFight(bool a_bOn)
{
    for (IKBaseClass* p : m_pCollisionObjects)
        KMecaSetCollision(p, a_bOn);
    for (SWeakPoint& r : m_oWeakPoints)
    {
        KMecaSetCollision(r.m_pCollisionObject, a_bOn);
        KMecaSwitchVolume(r.m_pHitVolume, a_bOn);
        KMecaSwitchVolume(r.m_pSecondVolume, a_bOn);
    }
    for (IKBoundingVolume* p : m_pBodyVolumes)
        KMecaSwitchVolume(p, a_bOn);
    CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
    for (int k = 0; k < SideCount; ++k)
    {
        SSide& r = m_oSides[std::size_t(k)];
        KMecaSwitchVolume(r.m_pShieldVolume, a_bOn);
        KMecaSwitchVolume(r.m_pFurtherVolume, a_bOn);
        // The shadow is registered under the node of the side's first weak point, not the side's
        // node. Removal here and in DestroyWeakPoint has to name the same node.
        auto* pShadowNode = dynamic_cast<CNode*>(m_oWeakPoints[std::size_t(2 * k)].m_pNode);
        if (pShadows && pShadowNode && r.m_pShadowSource)
        {
            if (a_bOn && !r.m_u8ShadowRegistered)
            {
                // AddShadow takes the source first and RemoveShadow the node first. The service is
                // also given the address of m_oShadow, which AnimateSides fills in each frame.
                pShadows->AddShadow(r.m_pShadowSource, pShadowNode, &r.m_oShadow);
                r.m_u8ShadowRegistered = 1;
            }
            else if (!a_bOn && r.m_u8ShadowRegistered)
            {
                pShadows->RemoveShadow(pShadowNode, r.m_pShadowSource);
                r.m_u8ShadowRegistered = 0;
            }
        }
    }
    for (IKBoundingVolume* p : m_pFenceBoxes)
        KMecaSwitchVolume(p, a_bOn);
    // The trigger volume takes part only in fights with a remote shield; otherwise it stays off
    // even when the rest is switched on.
    KMecaSwitchVolume(m_pTriggerVolume, a_bOn && (m_u32Flags & FlagRemoteShield));
    auto* pAvoidance = KFindInPages<CKSrvAvoidance>(&CKYellowPages::GetAvoidanceService);
    // Leaves early when there is no avoidance service, so anything that must happen without it
    // belongs above this line.
    if (!pAvoidance)
        return;
    // With AvoidanceLimit agents already registered the boss is left out, and it is tried again
    // only at the next EnableFight(true).
    if (a_bOn && !m_oAvoidance.m_bRegistered && pAvoidance->GetAgentCount() < int(AvoidanceLimit))
    {
        // Node, push and neighbour count are set before the agent is handed over, so the service
        // does not start from values of an earlier fight.
        m_oAvoidance.m_oAgent.m_pNode = m_pNode;
        m_oAvoidance.m_oAgent.m_vPush = {0.0f, 0.0f, 0.0f};
        m_oAvoidance.m_oAgent.m_iNeighbours = 0;
        pAvoidance->Register(&m_oAvoidance.m_oAgent);
        m_oAvoidance.m_bRegistered = true;
    }
    else if (!a_bOn && m_oAvoidance.m_bRegistered)
    {
        pAvoidance->Unregister(&m_oAvoidance.m_oAgent);
        m_oAvoidance.m_bRegistered = false;
    }
}

// The number of sides the level marks present, fallen or not. DestroyWeakPoint compares the phase
// with it to decide on defeat.
int CKHkBoss::PresentSides() const
{
    int n = 0;
    for (int k = 0; k < SideCount; ++k)
        n += IsSidePresent(k) ? 1 : 0;
    return n;
}

// A side lives while either of its weak points has hits left. An absent side can answer true as
// well, because ResetFight fills all the weak points.
bool CKHkBoss::IsSideAlive(int a_iSide) const
{
    return m_oWeakPoints[std::size_t(2 * a_iSide)].m_u8Hits > 0 ||
           m_oWeakPoints[std::size_t(2 * a_iSide + 1)].m_u8Hits > 0;
}

void CKHkBoss::TellHeroes(int a_iMessage, void* a_pParameter)
{
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        pHeroes->OnMessage(a_iMessage, a_pParameter);
}

// --- Messages -------------------------------------------------------------

int CKHkBoss::OnMessage(int a_iMessage, void* a_pParameter)
{
    // Only the low 16 bits name the message; whatever the caller put above them is ignored.
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage < 0x0300 || iMessage > 0x4CFF)
        return 0;
    const std::uint8_t uState = GetState();
    // Once the boss is beaten, messages that would change the state are ignored, so a defeat
    // cannot be undone by a late start or halt.
    const bool bOver = uState == StateDefeated || uState == StateDone;
    switch (iMessage)
    {
    case MessageContacts:
        // False means the walk ended early because the boss may be gone. Nothing of this object
        // may be read after it.
        if (!OnContacts(a_pParameter))
            return 0;
        break;
    case MessageSphereContacts:
        if (!OnSphereContacts(a_pParameter))
            return 0;
        break;
    case MessageHeroQuery:
        if (auto* pOut = static_cast<std::uint32_t*>(a_pParameter))
        {
            pOut[0] = m_u8HeroClass;
            pOut[1] = 3;
        }
        break;
    case MessageKind:
        if (auto* pOut = static_cast<std::uint32_t*>(a_pParameter))
            *pOut = 3;
        break;
    case MessageKindB:
        if (auto* pOut = static_cast<std::uint32_t*>(a_pParameter))
            *pOut = 15;
        break;
    case MessageCamera:
        if (auto* pOut = static_cast<KV3d**>(a_pParameter))
        {
            // Hands out the addresses of the members, not copies. The receiver sees each later
            // step of CameraPathStep through them, and they are good only as long as the boss
            // exists.
            pOut[0] = &m_v3CameraAim;
            pOut[1] = &m_v3CameraPos;
        }
        break;
    case MessageStart:
        // In path mode the boss goes straight to patrol, unless its sides are open, and a running
        // pause at a path end is cut short. Otherwise it first drives the path once. Coming from
        // StateDormant, LeaveState switches the fight on.
        if (m_u32Flags & FlagPathMode)
        {
            if (uState != StateShield && !bOver)
            {
                m_fStateTimer = 0.0f;
                SetState(StatePatrol);
            }
        }
        else if (!bOver)
            SetState(StateDrive);
        break;
    case MessageRemoteShield:
        // Only starts the countdown and sets the turret's goal; the state stays the same.
        // StatePatrol runs the countdown and closes the shield when it ends.
        m_fShieldTimer = Phase().m_fShieldOpenTime;
        m_fTurretTarget = m_afTuning[29];
        m_fTurretSpeed = m_afTuning[27];
        BossPlayOn(m_pSounds, SoundShieldPhase, m_pTurretNode);
        break;
    case MessageShield:
        OpenShield();
        break;
    case MessageHalt:
        if (!bOver)
            SetState(StateHalt);
        break;
    case MessageDestroyAll:
        if (!bOver)
        {
            for (int i = 0; i < WeakPointCount; ++i)
                if (!DestroyWeakPoint(i))
                    return 0; // the boss went
            // The last side to fall may already have brought on the defeat. Entering the state
            // again would restart its timer and the camera path.
            if (GetState() != StateDefeated && GetState() != StateDone)
                SetState(StateDefeated);
        }
        break;
    default:
        break;
    }
    return 0;
}

// Reached from a message and from a projectile that hits the trigger volume. The flag, event and
// sound come even after defeat, but the state is then left alone.
void CKHkBoss::OpenShield()
{
    m_u32Flags |= FlagShieldOpen;
    KSetEventFlag(m_u16EventOnTop);
    const std::uint8_t uState = GetState();
    if (uState != StateDefeated && uState != StateDone)
        SetState(StateShield);
    BossPlayOn(m_pSounds, SoundShieldTriggered, m_pHeadNode);
}

bool CKHkBoss::OnContacts(void* a_pParameter)
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    IKHook* pLeader = pHeroes ? pHeroes->GetLeader() : nullptr;
    return KWalkContacts(static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
                         [this, pLeader](CSPairContactLink& r)
                         {
                             const CSCollisionPair* pPair = r.m_pPair;
                             if (!pPair || !pPair->m_pFirst || !pPair->m_pSecond)
                                 return true;
                             // Either volume of the pair may be the boss's. The second is taken
                             // whenever the first is not, so the owner still has to be checked
                             // below before it is used.
                             IKBoundingVolume* pOwn =
                                 pPair->m_pFirst->m_pOwner == this ? pPair->m_pFirst : pPair->m_pSecond;
                             IKBoundingVolume* pOther = pOwn == pPair->m_pFirst ? pPair->m_pSecond : pPair->m_pFirst;
                             if (pOwn->m_pOwner != this)
                                 return true;
                             if (pOwn->m_uKindCode == 2 && pLeader && pOther->m_pOwner == pLeader &&
                                 m_fPushCooldown <= 0.0f)
                             {
                                 // The leader touching a volume of kind 2 switches off the volumes
                                 // of the four sides for 0.2 seconds. FrameWith counts the time
                                 // down and switches them back on for living sides.
                                 for (SSide& rSide : m_oSides)
                                 {
                                     KMecaSwitchVolume(rSide.m_pShieldVolume, false);
                                     KMecaSwitchVolume(rSide.m_pFurtherVolume, false);
                                 }
                                 m_fPushCooldown = 0.2f;
                                 return true;
                             }
                             // Hits count only on volumes of kind 3 while the sides are open. The
                             // last attacker is skipped, so one swing that stays in contact over
                             // several frames costs one hit.
                             if (pOwn->m_uKindCode != 3 || GetState() != StateShield || pOther == m_pLastAttacker)
                                 return true;
                             bool bShield = false;
                             // The boss's own side shields may touch its hit volumes and must not
                             // count as attackers.
                             for (const SSide& rSide : m_oSides)
                                 bShield = bShield || pOther == rSide.m_pShieldVolume;
                             return bShield || TakeHit(pOwn, pOther);
                         });
}

bool CKHkBoss::OnSphereContacts(void* a_pParameter)
{
    return KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                        [this](CSProjectileContactLink& r)
                        {
                            IKBoundingVolume* pSphere = nullptr;
                            IKBoundingVolume* pWall = nullptr;
                            if (!KMecaReportVolumes(r, pSphere, pWall))
                                return true;
                            // The boss's own shots reach this point because FireShot launches them
                            // with the boss as owner. Their contact is passed on to the kind that
                            // launched them.
                            if (pSphere && pSphere->m_pOwner == this &&
                                (pWall->m_uKindCode == 1 || pWall->m_uKindCode == 3))
                            {
                                if (IKProjectileType* pKind = m_oShots[0].m_pKind)
                                    pKind->OnContact(&r);
                            }
                            else if (pWall == m_pTriggerVolume && !(m_u32Flags & FlagShieldOpen))
                                OpenShield();
                            return true;
                        });
}

// --- Hits and weak points ---------------------------------------------------

bool CKHkBoss::TakeHit(IKBoundingVolume* a_pOwn, IKBoundingVolume* a_pAttacker)
{
    // Clearing the flag keeps the attacker remembered for the next update. That update sets the
    // flag again, and the one after it forgets the attacker.
    m_u32Flags &= ~FlagUpdated;
    m_pLastAttacker = a_pAttacker;
    for (int i = 0; i < WeakPointCount; ++i)
    {
        SWeakPoint& r = m_oWeakPoints[std::size_t(i)];
        // Only the hit volume counts. A contact on any other volume still records the attacker but
        // costs no weak point a hit.
        if (r.m_pHitVolume != a_pOwn)
            continue;
        // The attacker's owner is told before the hit is counted. A false answer ends everything
        // at once, without touching a member again.
        if (a_pAttacker && !TellOther(a_pAttacker->m_pOwner, MessageHitScored, nullptr))
            return false;
        // Guards the unsigned counter: taking one from 0 would give 255 hits.
        if (r.m_u8Hits > 0)
            --r.m_u8Hits;
        const KV3d vAt = KMecaNodePosition(r.m_pNode);
        KMecaPlaySound(m_pSounds, SoundWeakHit, &vAt, 1.0f - 0.3f * BossUnit(oRand()));
        if (r.m_u8Hits == 0)
            return DestroyWeakPoint(i);
        return true;
    }
    return true;
}

// Answers false only when the boss was destroyed during a launch; the caller must then stop using
// it. The first weak point of a side just bursts, and the second brings the side down.
bool CKHkBoss::DestroyWeakPoint(int a_iWeakPoint)
{
    const int k = a_iWeakPoint / 2;
    SSide& rSide = m_oSides[std::size_t(k)];
    SWeakPoint& r = m_oWeakPoints[std::size_t(a_iWeakPoint)];
    // A hidden side has already fallen and a missing node means there is none. MessageDestroyAll
    // can therefore run over all the weak points without felling a side twice.
    if (!rSide.m_pNode || (rSide.m_pNode->m_uFlags & CSGLeaf::FlagHidden))
        return true;
    // The shot kinds' launches (another party's code) may destroy the boss.
    const oCLifeGuard oAlive(m_oAnchor);
    r.m_u8Hits = 0;
    KMecaShowNode(r.m_pSecondNode, false);
    if (const SShot& rA = m_oShots[1]; rA.m_pKind)
    {
        const KV3d vFrom = KMecaNodePosition(r.m_pSecondNode);
        const KV3d vForward = BossWorldForward(r.m_pSecondNode);
        for (int n = 0; n < 2; ++n)
        {
            // The first draw spreads z, the second y and the third x; a fourth sets the speed.
            // Changing the order would give other shots for the same random sequence.
            const int a = oRand();
            const int b = oRand();
            const int c = oRand();
            KV3d d = BossAdd(vForward, {BossSigned(c) * rA.m_fSpread, BossSigned(b) * rA.m_fSpread,
                                        BossSigned(a) * rA.m_fSpread});
            V3dNormalize(d);
            const float fSpeed = rA.m_fMinSpeed + BossUnit(oRand()) * (rA.m_fMaxSpeed - rA.m_fMinSpeed);
            rA.m_pKind->Launch(vFrom, d, fSpeed, nullptr);
            if (!oAlive.IsAlive())
                return false;
        }
    }
    KMecaSwitchVolume(r.m_pHitVolume, false);
    KMecaSwitchVolume(r.m_pSecondVolume, false);
    // Flipping the lowest bit gives the partner on the same side: 4 and 5 name each other.
    const SWeakPoint& rOther = m_oWeakPoints[std::size_t(a_iWeakPoint ^ 1)];
    if (rOther.m_u8Hits > 0)
        return true;
    // The side falls.
    const float fCap = Phase().m_fVentThreshold;
    // Read before the phase goes up, so this is the threshold of the phase just ending. Open sides
    // with more time left drop to it, which makes them vent and draw in sooner; shorter times are
    // kept.
    for (SSide& rEach : m_oSides)
        rEach.m_fShieldTimer = std::min(rEach.m_fShieldTimer, fCap);
    auto* pShadowNode = dynamic_cast<CNode*>(m_oWeakPoints[std::size_t(2 * k)].m_pNode);
    if (CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
        pShadows && pShadowNode && rSide.m_u8ShadowRegistered)
    {
        // Clearing the flag along with the removal keeps EnableFight(false) from removing the same
        // shadow again.
        pShadows->RemoveShadow(pShadowNode, rSide.m_pShadowSource);
        rSide.m_u8ShadowRegistered = 0;
    }
    BossPlayOn(m_pSounds, SoundSideDown, rSide.m_pNode);
    BossShake(m_oShakeSide);
    // The phase counts fallen sides and stops at PhaseCount - 1, the last entry of the tuning.
    // From here on Phase() means the new phase, including the engine pitch and the slide target
    // used below.
    m_i8Phase = std::int8_t(std::min<int>(m_i8Phase + 1, PhaseCount - 1));
    if (CSSoundObject* pEngine = m_pSounds ? m_pSounds->GetObject(SoundEngine) : nullptr)
    {
        if (auto* pManager = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule))
            pManager->SetPitch(pEngine, Phase().m_fEnginePitch);
    }
    // Hiding the node is also what marks the side as fallen for the test at the top.
    KMecaShowNode(rSide.m_pNode, false);
    for (int i : {2 * k, 2 * k + 1})
    {
        SWeakPoint& rPoint = m_oWeakPoints[std::size_t(i)];
        KMecaShowNode(rPoint.m_pNode, false);
        KMecaSetCollision(rPoint.m_pCollisionObject, false);
    }
    KMecaSwitchVolume(rSide.m_pShieldVolume, false);
    KMecaSwitchVolume(rSide.m_pFurtherVolume, false);
    const KV3d& D = s_av3Direction[k];
    const KV3d& T = s_av3Tangent[k];
    auto Debris = [&](const SShot& a_rShot, const KV3d& a_rFrom)
    {
        const int a = oRand();
        const int b = oRand();
        const int c = oRand();
        const float s = a_rShot.m_fSpread;
        // Debris flies outward along the side's direction, spread sideways by up to s. The upward
        // part lies between 0.5 and 0.5 + s, so pieces start upwards for any spread that is not
        // negative.
        KV3d d = BossAdd(D, {BossSigned(c) * s, 0.5f + BossUnit(b) * s, BossSigned(a) * s});
        V3dNormalize(d);
        const float fSpeed =
            a_rShot.m_fMinSpeed + BossUnit(oRand()) * (a_rShot.m_fMaxSpeed - a_rShot.m_fMinSpeed);
        a_rShot.m_pKind->Launch(a_rFrom, d, fSpeed, nullptr);
        return oAlive.IsAlive();
    };
    if (const SShot& rC = m_oShots[3]; rC.m_pKind)
    {
        // Six pieces along the side's edge. With tuning 0 at 3 the step is 1 and they start at -3,
        // -2, -1, 0, 1 and 2 along the tangent; the far end at 3 gets none.
        KV3d vFrom = BossAdd(BossAdd(m_v3Position, BossScale(D, rSide.m_fSlide + m_afTuning[4])),
                             BossScale(T, -m_afTuning[0]));
        for (int n = 0; n < 6; ++n, vFrom = BossAdd(vFrom, BossScale(T, m_afTuning[0] * 2.0f / 6.0f)))
            if (!Debris(rC, vFrom))
                return false;
    }
    if (const SShot& rB = m_oShots[2]; rB.m_pKind)
    {
        // Five pieces on each of the two flanks, going outward from the side's current slide. A
        // slide target of 5 gives a step of 1 and offsets 0 to 4.
        const float fStep = Phase().m_fSlideTarget / 5.0f;
        for (float fSide : {1.0f, -1.0f})
        {
            KV3d vFrom = BossAdd(BossAdd(m_v3Position, BossScale(D, rSide.m_fSlide)),
                                 BossScale(T, fSide * m_afTuning[5]));
            for (int n = 0; n < 5; ++n, vFrom = BossAdd(vFrom, BossScale(D, fStep)))
                if (!Debris(rB, vFrom))
                    return false;
        }
    }
    // With two sides present, the second fall makes the phase 2 and the boss is beaten. PhaseCount
    // - 1 must not be below the number of present sides, or this test cannot pass.
    if (m_i8Phase >= PresentSides() && GetState() != StateDone && GetState() != StateDefeated)
        SetState(StateDefeated);
    return true;
}

// --- Attacks ----------------------------------------------------------------

void CKHkBoss::FireShot()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    const SShot& rShot = m_oShots[0];
    if (!pHeroes || !BossPlayerAlive())
        return;
    const SPhase& rPhase = Phase();
    // The draws go to y, x and z in that order, and each moves the target by up to the phase's
    // spread either way.
    const float fUy = BossSigned(oRand());
    const float fUx = BossSigned(oRand());
    const float fUz = BossSigned(oRand());
    const KV3d& vLeader = pHeroes->GetLeaderPosition();
    const KV3d vTarget{vLeader.x + fUx * rPhase.m_fShotSpread, vLeader.y + fUy * rPhase.m_fShotSpread,
                       vLeader.z + fUz * rPhase.m_fShotSpread};
    const float dx = vTarget.x - m_v3Position.x;
    const float dz = vTarget.z - m_v3Position.z;
    const float fHalf = m_afTuning[12] + 1.0f;
    // No shot at a target inside the square around the boss, one unit wider than its footprint.
    // Both distances must be inside: a target far off on one axis is still shot at.
    if (std::fabs(dx) < fHalf && std::fabs(dz) < fHalf)
        return;
    // Picks the side facing the target along the longer axis. For dx = 3 and dz = -5 the z
    // distance wins and is negative, giving side 3, which faces -z. Equal distances go to z.
    const int k = std::fabs(dx) > std::fabs(dz) ? (dx > 0.0f ? 0 : 2) : (dz > 0.0f ? 1 : 3);
    const KV3d& D = s_av3Direction[k];
    const KV3d vStart =
        BossAdd(BossAdd(m_v3Position, BossScale(D, m_afTuning[22] + 0.2f)), {0.0f, m_afTuning[23], 0.0f});
    if (CParticlesNodeFx* pMuzzle = m_pBossParticles[3])
    {
        pMuzzle->EmitAt({vStart.x, vStart.y, vStart.z}, nullptr);
        pMuzzle->m_uFlags |= 0x40;
        if (!pMuzzle->IsActive())
            pMuzzle->SetActive(true);
    }
    // Direction times speed gives the leader's velocity, passed on with the phase's lead factor.
    const KV3d vLead = BossScale(pHeroes->GetLeaderForward(), pHeroes->GetLeaderSpeed());
    if (rShot.m_pKind)
        rShot.m_pKind->LaunchAt(vStart, vTarget, m_afTuning[24], this, &vLead, rPhase.m_fShotLead);
    ++m_u32ShotsFired;
    KMecaPlaySound(m_pSounds, SoundShot, &vStart, 1.0f);
}

void CKHkBoss::Volleys()
{
    const SPhase& rPhase = Phase();
    // A phase with no shots per volley does not fire at all.
    if (rPhase.m_u8ShotsPerVolley == 0)
        return;
    // The frame in which the timer reaches zero does not fire; the shot comes on the next call.
    if (m_fVolleyTimer > 0.0f)
    {
        m_fVolleyTimer = std::max(0.0f, m_fVolleyTimer - m_fFrameTime);
        return;
    }
    // A shot that FireShot declines still counts towards the volley, so the rhythm does not depend
    // on where the heroes stand.
    FireShot();
    ++m_u8VolleyCount;
    // With 3 shots, an interval of 0.2 and a pause of 2, two waits of 0.2 seconds separate the
    // shots and 2 seconds follow the third.
    if (m_u8VolleyCount < rPhase.m_u8ShotsPerVolley)
        m_fVolleyTimer = rPhase.m_fShotInterval;
    else
    {
        m_fVolleyTimer = rPhase.m_fVolleyPause;
        m_u8VolleyCount = 0;
    }
}

void CKHkBoss::ProximityShake(float a_fFactor)
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if (!pHeroes || !BossPlayerAlive())
        return;
    const float d = V3dDistance(pHeroes->GetLeaderPosition(), m_v3Position);
    // The factor shortens the reach as well as weakening the shake: at 0.5 the effect starts at
    // half the distance.
    const float fReach = m_fShakeDistance * a_fFactor;
    // Written as a negated comparison so that a distance that is no number also ends here.
    if (!(d < fReach))
        return;
    // A reach not beyond the minimum distance leaves no span to fade over:
    // the shake is then full.
    const float fSpan = fReach - m_fShakeMinDistance;
    // Full up to the minimum distance, then fading in a straight line. With a reach of 20 and a
    // minimum of 5, a distance of 12.5 gives 1 - 7.5 / 15 = 0.5.
    const float k =
        fSpan > 0.0f ? 1.0f - (std::max(d, m_fShakeMinDistance) - m_fShakeMinDistance) / fSpan : 1.0f;
    // The controller rumbles only while the leader stands on something, and only with the game's
    // vibration flag set. The strength is capped at 255 before it is divided, so it does not
    // exceed 1.
    if (pHeroes->GetLeaderGround())
    {
        auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
        if (pManager && pManager->GetGameFlag(CKTorvikGameManager::FlagVibration))
            if (IKInputBridge* pBridge = KGetLegacyGameLayer().m_pInputBridge)
                pBridge->QueueVibration(0, 0.01f,
                                        std::min(255.0f, k * 255.0f * m_fRumbleFactor * a_fFactor) / 255.0f);
    }
    // Of the factors used in this class, 1.0 shakes the camera and 0.5 gives rumble alone.
    if (a_fFactor > 0.7f)
        if (CKSrvCamera* pCamera = BossCamera())
            pCamera->RequestShake(m_oShakeNear.m_fAmplitude * k * a_fFactor, m_oShakeNear.m_fMinAmplitude * k,
                                  int(std::min<std::uint32_t>(m_oShakeNear.m_u32Period, 0x7FFFFFFF)),
                                  m_oShakeNear.m_fDuration, m_oShakeNear.m_fDecay);
}

void CKHkBoss::Footprint(bool a_bBlock)
{
    const KV3d vNode = KMecaNodePosition(m_pNode);
    // Frees the squares where the node still stands, one unit wider than the mark, before the new
    // position is marked. In the other order the clearing would wipe part of the new mark.
    KMecaMarkSquare(vNode, m_afTuning[12] + 1.0f, false);
    if (!a_bBlock)
        return;
    KMecaMarkSquare(m_v3Position, m_afTuning[12], true);
    m_i16PathCell = 0;
}

void CKHkBoss::SideVent(int a_iSide)
{
    const KV3d& D = s_av3Direction[a_iSide];
    const KV3d& T = s_av3Tangent[a_iSide];
    // Both jets sit at the same distance and height, apart along the tangent by twice tuning 5,
    // and blow along the side's direction.
    const KV3d vBase =
        BossAdd(BossAdd(m_v3Position, BossScale(D, m_afTuning[13])), {0.0f, m_afTuning[17] + 0.2f, 0.0f});
    const KV3d vA = BossAdd(vBase, BossScale(T, m_afTuning[5]));
    const KV3d vB = BossAdd(vBase, BossScale(T, -m_afTuning[5]));
    if (CParticlesNodeFx* pVent = m_pBossParticles[0])
    {
        const GfxVector3 vDir{D.x, D.y, D.z};
        pVent->EmitAt({vA.x, vA.y, vA.z}, &vDir);
        pVent->EmitAt({vB.x, vB.y, vB.z}, &vDir);
    }
    // Called every frame for each venting side, so the sound starts only when it is not already
    // running.
    if (!KMecaSoundPlaying(m_pSounds, SoundVent))
        KMecaPlaySound(m_pSounds, SoundVent, &vB, 1.0f);
}

void CKHkBoss::StartCameraPath()
{
    m_fCameraProgress = 0.0f;
    // The path starts from the heroes' tracker when the group is a trio; for another group the
    // last camera position stays.
    if (auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup()))
        m_v3CameraPos = pTrio->GetTrackerPosition();
    m_v3CameraAim = {0.0f, 0.0f, 1.0f};
    m_u32Flags |= FlagCameraPath;
    // Sent last, because the heroes may ask for the camera through MessageCamera as soon as they
    // hear of it.
    TellHeroes(0x487A, this);
}

void CKHkBoss::CameraPathStep()
{
    if (!(m_u32Flags & FlagCameraPath))
        return;
    // The progress never runs backwards past the start; without a camera
    // path (or a progress that is no number) the path ends at once.
    m_fCameraProgress = std::max(0.0f, m_fCameraProgress + m_fFrameTime * m_afTuning[33]);
    const float fLength = m_pCameraPath ? m_pCameraPath->GetLength() : 0.0f;
    // The negated comparison also ends the path for a length of zero. At the end the camera is set
    // exactly on the last point, not left at the previous step.
    if (!m_pCameraPath || !(m_fCameraProgress < fLength))
    {
        if (m_pCameraPath)
            m_pCameraPath->ComputePoint(m_v3CameraPos, fLength, &m_v3CameraAim);
        KSetEventFlag(m_u16EventCameraDone);
        // Cleared before the heroes are told, so that a camera path started in answer to the
        // messages is not switched off here.
        m_u32Flags &= ~FlagCameraPath;
        TellHeroes(0x487C);
        TellHeroes(0x4800);
        return;
    }
    m_pCameraPath->ComputePoint(m_v3CameraPos, m_fCameraProgress, &m_v3CameraAim);
}

void CKHkBoss::Explode()
{
    KMecaShowNode(m_pNode, false);
    KMecaShowNode(m_pHeadNode, false);
    KMecaShowNode(m_pTurretNode, false);
    // Takes the boss out of collision, shadows and avoidance before the explosion and the bonuses
    // start at its position.
    EnableFight(false);
    CSExplosionFxParams oParams{};
    KMecaExplosionParams(oParams, m_oDefeatFxB.m_au32Words, m_oDefeatFxB.m_pObject);
    KMecaStartExplosion(&oParams, m_v3Position, 0, 80, this);
    BossPlayOn(m_pSounds, SoundDefeat, m_pNode);
    BossShake(m_oShakeDefeat);
    ThrowBonuses();
}

void CKHkBoss::ThrowBonuses()
{
    const float s = m_afTuning[13];
    auto Throw = [&](int a_iKind, std::int32_t a_iCount, float a_fSpread, float a_fRise)
    {
        // A negative count throws nothing and a large one stops at 256.
        for (std::int32_t i = 0; i < a_iCount && i < 256; ++i)
        {
            IKHook* pBonus = KMecaSpawnBonus(a_iKind, m_v3Position);
            // When one bonus cannot be made, the rest of its kind is given up, but the next kind
            // is still tried.
            if (!pBonus)
                return;
            const int a = oRand();
            const int b = oRand();
            const int c = oRand();
            // The upward speed lies between the rise and the rise plus 5: from 5 to 10 for the
            // counted kinds and from 10 to 15 for the extra ones below.
            KMecaThrowBonus(
                pBonus, {BossSigned(c) * a_fSpread, BossUnit(b) * 5.0f + a_fRise, BossSigned(a) * a_fSpread});
        }
    };
    Throw(1, m_iBonusCountA, s, 5.0f);
    Throw(2, m_iBonusCountB, s, 5.0f);
    Throw(5, m_iBonusCountC, s, 5.0f);
    if (m_iBonusCountA != 0)
        Throw(7, 8, 1.0f, 10.0f);
}

// --- States -----------------------------------------------------------------

int CKHkBoss::StateCallback(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKHkBoss*>(a_pOwner)->OnState(a_iPhase, a_iArgument);
}

int CKHkBoss::OnState(int a_iPhase, int a_iArgument)
{
    // The table calls every entry with the same callback: the state is the
    // current one while it updates or leaves; on entering it has just
    // become current.
    const std::uint8_t uState = m_oStates.m_uCurrent;
    switch (a_iPhase)
    {
    case CKStateTable::PhaseUpdate:
        return UpdateState(uState);
    case CKStateTable::PhaseEnter:
        EnterState(uState, a_iArgument);
        return 0;
    default:
        LeaveState(uState, a_iArgument);
        return 0;
    }
}

void CKHkBoss::EnterState(std::uint8_t a_uState, int)
{
    const SPhase& rPhase = Phase();
    switch (a_uState)
    {
    // The resting state: hidden, without contacts, and skipped by FrameWith. Only a message can
    // bring the boss out of it.
    case StateDormant:
        BossClearCameraFlag();
        EnableFight(false);
        KMecaShowNode(m_pNode, false);
        break;
    case StateDrive:
        KMecaPlayLoop(m_pSounds, SoundDrive, nullptr, m_pNode, 1.0f);
        if (CSSoundObject* p = m_pSounds ? m_pSounds->GetObject(SoundDrive) : nullptr)
        {
            if (auto* pManager = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule))
                pManager->SetPitch(p, rPhase.m_fEnginePitch);
        }
        PlaceFenceLength(m_afTuning[34] * m_afTuning[8]);
        break;
    case StatePatrol:
        m_fStateTimer = 0.0f;
        m_u8VolleyCount = 0;
        // Starting with the pause keeps the boss from firing the moment it begins to patrol.
        m_fVolleyTimer = rPhase.m_fVolleyPause;
        break;
    case StateHalt:
        Footprint(true);
        break;
    case StateShield:
        BossPlayOn(m_pSounds, SoundShieldPhase, m_pNode);
        // Only sides that are present and still alive open. A fallen side keeps its old values and
        // is skipped by the update too.
        for (int k = 0; k < SideCount; ++k)
            if (IsSidePresent(k) && IsSideAlive(k))
            {
                SSide& r = m_oSides[std::size_t(k)];
                r.m_fShieldTimer = rPhase.m_fShieldTime;
                r.m_fSlideTarget = rPhase.m_fSlideTarget;
                r.m_fSlideTopSpeed = rPhase.m_fSlideTopSpeed;
                r.m_fSlideSpeed = 0.0f;
            }
        m_fVolleyTimer = rPhase.m_fVolleyPause;
        m_u8VolleyCount = 0;
        // Without a remote shield both timers are used afresh in this state. With one, the shield
        // timer is the countdown begun by MessageRemoteShield and has to go on.
        if (!(m_u32Flags & FlagRemoteShield))
            m_fShieldTimer = m_fStateTimer = 0.0f;
        break;
    case StateDefeated:
        KSetEventFlag(m_u16EventDefeat);
        m_fStateTimer = 0.0f;
        if (!(m_u32Flags & FlagRemoteShield))
            StartCameraPath();
        break;
    case StateDone:
        KMecaStopSound(m_pSounds, SoundEngine);
        KSetEventFlag(m_u16EventDone);
        break;
    default:
        break;
    }
}

void CKHkBoss::LeaveState(std::uint8_t a_uState, int)
{
    switch (a_uState)
    {
    // Every way out of rest passes here, so the fight is switched on whichever state comes next.
    case StateDormant:
        m_fStateTimer = m_fPathParam = 0.0f;
        m_u32Flags |= FlagForward;
        EnableFight(true);
        KMecaShowNode(m_pNode, true);
        // The loop is stopped before it is started, so a restarted fight does not run the engine
        // sound twice.
        KMecaStopSound(m_pSounds, SoundEngine);
        KMecaPlayLoop(m_pSounds, SoundEngine, nullptr, m_pNode, 1.0f);
        if (CSSoundObject* p = m_pSounds ? m_pSounds->GetObject(SoundEngine) : nullptr)
        {
            if (auto* pManager = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule))
                pManager->SetPitch(p, m_oPhases[0].m_fEnginePitch);
        }
        break;
    case StateDrive:
        KMecaStopSound(m_pSounds, SoundDrive);
        BossClearCameraFlag();
        // Undoes the longer fence that entering the state set up.
        PlaceFenceLength(m_afTuning[8]);
        break;
    case StatePatrol:
        BossClearCameraFlag();
        break;
    case StateShield:
        // Not zero on purpose of the countdown in StatePatrol, which runs only above zero: with a
        // remote shield, this last thousandth lets it expire there, clearing FlagShieldOpen and
        // raising the closed event.
        m_fShieldTimer = 0.001f;
        break;
    case StateDefeated:
        // Frees the ground the boss had blocked, as no later state does it.
        Footprint(false);
        break;
    default:
        break;
    }
}

// Does one frame of the state and answers the state to go on with; answering the same one stays in
// it.
int CKHkBoss::UpdateState(std::uint8_t a_uState)
{
    const SPhase& rPhase = Phase();
    const float dt = m_fFrameTime;
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    switch (a_uState)
    {
    case StateDormant:
        return StateDormant;
    case StateDrive:
    {
        m_fPathParam += rPhase.m_fPathSpeed * dt;
        const float fLength = PathLength();
        // At the end the parameter is held on the path's length and the direction turned round, so
        // a patrol in path mode starts by going back.
        if (m_fPathParam > fLength)
        {
            m_fPathParam = fLength;
            m_u32Flags &= ~FlagForward;
            m_v3Position = PathAt(m_fPathParam, true);
            return StatePatrol;
        }
        m_v3Position = PathAt(m_fPathParam, true);
        Footprint(true);
        ProximityShake(1.0f);
        return StateDrive;
    }
    case StatePatrol:
    {
        if (m_u32Flags & FlagPathMode)
        {
            BossClearCameraFlag();
            if (m_fStateTimer > 0.0f)
            {
                // With this flag the pause does not run down: the boss waits at the path's end
                // until MessageStart sets the timer to zero.
                if (!(m_u32Flags & FlagNoEndPause))
                    m_fStateTimer -= dt;
                ProximityShake(0.5f);
            }
            else
            {
                ProximityShake(1.0f);
                const float fLength = PathLength();
                // The boss shuttles between the ends. From 0.1 going back at speed 2 with a frame
                // of 0.1 the parameter becomes -0.1, is held at 0, and the direction and pause are
                // set for the way forward.
                m_fPathParam += (m_u32Flags & FlagForward ? 1.0f : -1.0f) * rPhase.m_fPathSpeed * dt;
                if (m_fPathParam < 0.0f)
                {
                    m_fPathParam = 0.0f;
                    m_u32Flags |= FlagForward;
                    m_fStateTimer = rPhase.m_fEndPause;
                }
                else if (m_fPathParam > fLength)
                {
                    m_fPathParam = fLength;
                    m_u32Flags &= ~FlagForward;
                    m_fStateTimer = rPhase.m_fEndPause;
                }
            }
        }
        else
            ProximityShake(0.5f);
        m_v3Position = PathAt(m_fPathParam, (m_u32Flags & FlagPathMode) != 0);
        Footprint(true);
        Volleys();
        if (m_u32Flags & FlagRemoteShield)
        {
            if (m_fShieldTimer > 0.0f)
            {
                const float fBefore = m_fShieldTimer;
                m_fShieldTimer -= dt;
                const float fMark = rPhase.m_fShieldOpenTime - m_afTuning[32];
                // True only in the frame that crosses the mark, so the event is raised once per
                // countdown. An opening time of 10 with tuning 32 at 4 puts it 4 seconds after the
                // start.
                if (fBefore > fMark && m_fShieldTimer <= fMark)
                    KSetEventFlag(m_u16EventShieldEnd);
                if (m_fShieldTimer <= 0.0f)
                {
                    m_u32Flags &= ~FlagShieldOpen;
                    m_fShieldTimer = 0.0f;
                    m_fTurretTarget = 0.0f;
                    m_fTurretSpeed = m_afTuning[27];
                    KSetEventFlag(m_u16EventShieldClosed);
                    BossPlayOn(m_pSounds, SoundShieldPhase, m_pTurretNode);
                    BossPlayOn(m_pSounds, SoundShieldTriggered, m_pHeadNode);
                }
            }
        }
        else if (pHeroes && m_pCollisionObjects[2] && pHeroes->GetLeaderGround() == m_pCollisionObjects[2])
        {
            // The leader has climbed onto the third collision object, which opens the sides. The
            // test requires that object to exist, so a leader in the air, with no ground, does not
            // match a missing one.
            BossPlayOn(m_pSounds, SoundShieldTriggered, m_pHeadNode);
            m_u32Flags |= FlagShieldOpen;
            KSetEventFlag(m_u16EventOnTop);
            TellHeroes(0x48B9);
            TellHeroes(0x4802);
            return StateShield;
        }
        CameraPathStep();
        return StatePatrol;
    }
    case StateHalt:
        ProximityShake(0.5f);
        return StateHalt;
    case StateShield:
    {
        ProximityShake(0.5f);
        Volleys();
        if (!(m_u32Flags & FlagRemoteShield) && m_fShieldTimer < m_afTuning[32])
        {
            // Counts up from the zero set on entering. Holding it at exactly tuning 32 makes the
            // outer test fail from then on, so the messages and the event go out once.
            m_fShieldTimer = std::min(m_fShieldTimer + dt, m_afTuning[32]);
            if (m_fShieldTimer >= m_afTuning[32])
            {
                TellHeroes(0x4801);
                TellHeroes(0x4802);
                KSetEventFlag(m_u16EventShieldEnd);
            }
        }
        bool bAllIn = true;
        for (int k = 0; k < SideCount; ++k)
        {
            if (!IsSidePresent(k) || !IsSideAlive(k))
                continue;
            SSide& r = m_oSides[std::size_t(k)];
            const float fBefore = r.m_fShieldTimer;
            r.m_fShieldTimer -= dt;
            // Venting announces the closing: it starts at the threshold and goes on while the side
            // draws in, as the timer keeps falling below zero.
            if (r.m_fShieldTimer <= rPhase.m_fVentThreshold)
                SideVent(k);
            // Only the frame that crosses zero sends the side back, with its speed restarting from
            // zero.
            if (fBefore > 0.0f && r.m_fShieldTimer <= 0.0f)
            {
                r.m_fShieldTimer = 0.0f;
                r.m_fSlideTarget = r.m_fSlideSpeed = 0.0f;
                r.m_fSlideTopSpeed = rPhase.m_fSlideTopSpeed;
            }
            if (r.m_fSlide == r.m_fSlideTarget)
            {
                if (r.m_fSlideSpeed > 0.0f)
                    r.m_fSlideSpeed = std::max(0.0f, r.m_fSlideSpeed - r.m_fSlideAccel * dt);
            }
            else
            {
                // The speed is raised first and then used. With a top speed of 2, an acceleration
                // of 20 and a frame of 0.05, the speed is 1 after the first frame and 2 after the
                // second.
                r.m_fSlideSpeed = KMecaApproach(r.m_fSlideSpeed, r.m_fSlideTopSpeed, r.m_fSlideAccel * dt);
                r.m_fSlide = KMecaApproach(r.m_fSlide, r.m_fSlideTarget, r.m_fSlideSpeed * dt);
            }
            // The exact comparison relies on KMecaApproach landing on its target rather than near
            // it.
            bAllIn = bAllIn && r.m_fSlide == 0.0f;
        }
        int iNext = StateShield;
        if (bAllIn)
        {
            if (m_u32Flags & FlagRemoteShield)
            {
                BossPlayOn(m_pSounds, SoundShieldTriggered, m_pHeadNode);
                BossPlayOn(m_pSounds, SoundShieldPhase, m_pNode);
                iNext = StatePatrol;
            }
            else if (m_fStateTimer > 0.0f)
            {
                // The wait after the heroes have been told. When it ends, the shield flag is
                // cleared and the camera path leads back into patrol.
                m_fStateTimer -= dt;
                if (m_fStateTimer <= 0.0f)
                {
                    m_fStateTimer = 0.0f;
                    BossPlayOn(m_pSounds, SoundShieldTriggered, m_pHeadNode);
                    m_u32Flags &= ~FlagShieldOpen;
                    StartCameraPath();
                    iNext = StatePatrol;
                }
            }
            else if (pHeroes && pHeroes->GetLeaderGround())
            {
                // Reached once the sides are in and the leader stands on something. Tuning 37 must
                // be above zero: it starts the wait that keeps this branch from running again each
                // frame.
                TellHeroes(0x48B9);
                KSetEventFlag(m_u16EventShieldClosed);
                m_fStateTimer = m_afTuning[37];
            }
        }
        // The speed follows the distance left, so the turret slows as it arrives. With tuning 29
        // at 0.8 and tuning 27 at 2, a remaining 0.4 gives a speed of 1. The test avoids a
        // division by zero.
        if (m_afTuning[29] != 0.0f)
            m_fTurretSpeed = std::fabs(m_fTurretTarget - m_fTurretHeight) / m_afTuning[29] * m_afTuning[27];
        m_fTurretHeight = KMecaApproach(m_fTurretHeight, m_fTurretTarget, m_fTurretSpeed * dt);
        return iNext;
    }
    case StateDefeated:
        ProximityShake(1.0f);
        CameraPathStep();
        m_fStateTimer += dt;
        // All four sides blow here, fallen ones included.
        for (int k = 0; k < SideCount; ++k)
            SideVent(k);
        if (m_fStateTimer > m_afTuning[26])
        {
            Explode();
            return StateDone;
        }
        return StateDefeated;
    case StateDone:
        CameraPathStep();
        return StateDone;
    default:
        return a_uState;
    }
}

// --- Frame ------------------------------------------------------------------

void CKHkBoss::AnimateSides()
{
    const float dt = m_fFrameTime;
    const SPhase& rPhase = Phase();
    if (m_u32Flags & FlagRemoteShield)
    {
        // The two bits give 0 to 3, each a quarter turn, in radians for KMecaSetNodeYaw.
        const int q = int((m_u32Flags >> QuarterShift) & 3u);
        KMecaSetNodeYaw(m_pTurretNode, float(q) * 1.5707964f);
        BossPlaceNode(m_pTurretNode,
                      BossAdd({0.0f, m_afTuning[28] + m_fTurretHeight, 0.0f}, s_av3QuarterOffset[q]));
        // An open shield sinks the head by 0.4: along z with a remote shield and downwards without
        // one.
        BossPlaceNode(m_pHeadNode,
                      {0.0f, m_afTuning[30], m_afTuning[31] - (m_u32Flags & FlagShieldOpen ? 0.4f : 0.0f)});
    }
    else
        BossPlaceNode(m_pHeadNode,
                      {0.0f, m_afTuning[30] - (m_u32Flags & FlagShieldOpen ? 0.4f : 0.0f), 0.0f});
    for (int k = 0; k < SideCount; ++k)
    {
        if (!IsSideAlive(k))
            continue;
        SSide& rSide = m_oSides[std::size_t(k)];
        const KV3d& D = s_av3Direction[k];
        const KV3d& T = s_av3Tangent[k];
        // Gives 1, 0, -1 and -2, so the yaw below is 90, 0, -90 and -180 degrees. That turns a
        // node's z axis to +x, +z, -x and -z, the direction of its side.
        const float J = float(1 - k);
        const float m = m_afTuning[4] + rSide.m_fSlide;
        // The shadow's point is in the world and includes the boss's position, while the side's
        // own place below is relative to the boss's node.
        const KV3d vShadow = BossAdd(m_v3Position, BossScale(D, m));
        rSide.m_oShadow.m_afGroundPoint[0] = vShadow.x;
        rSide.m_oShadow.m_afGroundPoint[1] = vShadow.y;
        rSide.m_oShadow.m_afGroundPoint[2] = vShadow.z;
        rSide.m_oShadow.m_afGroundNormal[0] = 0.0f;
        rSide.m_oShadow.m_afGroundNormal[1] = 1.0f;
        rSide.m_oShadow.m_afGroundNormal[2] = 0.0f;
        rSide.m_oShadow.m_fHeight = 0.0f;
        const KV3d vSideAt = BossAdd(BossScale(D, m), {0.0f, m_afTuning[3], 0.0f});
        BossPlaceNode(rSide.m_pNode, vSideAt);
        // The side is not reset, so its spin adds up over the frames. The pivot is the place just
        // set, which keeps it there. The spin is in radians per second and is turned into degrees
        // for BossHingeTurn.
        BossHingeTurn(rSide.m_pNode, rPhase.m_fSideSpin * dt / 0.017453292f, vSideAt, T);
        for (int n = 0; n < 2; ++n)
        {
            SWeakPoint& r = m_oWeakPoints[std::size_t(2 * k + n)];
            const SWeakPoint& rOther = m_oWeakPoints[std::size_t(2 * k + (n ^ 1))];
            // The tremble grows with the hits the partner has lost, in degrees: with 3 hits at the
            // start and 1 left on the partner, this weak point shakes by up to 2 degrees either
            // way.
            const float h = float(int(m_u8WeakPointHits) - int(rOther.m_u8Hits));
            BossResetNode(r.m_pNode);
            // Turned about its own axis first, then yawed to its side and placed last. The yaw
            // goes round the parent's origin, so a position set earlier would be swung away.
            BossTurnAboutOwnZ(r.m_pNode, BossSigned(oRand()) * h);
            BossHingeTurn(r.m_pNode, J * 90.0f, {}, {0.0f, 1.0f, 0.0f});
            const float fSign = n == 0 ? 1.0f : -1.0f;
            BossPlaceNode(r.m_pNode, BossAdd(BossScale(T, fSign * m_afTuning[5]),
                                             BossScale(D, m_afTuning[6] + rSide.m_fSlide)));
        }
        for (int n = 0; n < 2; ++n)
        {
            SWeakPoint& r = m_oWeakPoints[std::size_t(2 * k + n)];
            r.m_fOpeningTarget = float(int(m_u8WeakPointHits) - int(r.m_u8Hits));
            // The part opens by one unit per lost hit and closes in on that by a share of the
            // distance left, so it starts fast and slows down.
            r.m_fOpeningRate = (r.m_fOpeningTarget - r.m_fOpening) * m_afTuning[19];
            const float fNext = r.m_fOpening + r.m_fOpeningRate * dt;
            // A long frame could step past the target. From 0 to 1 with tuning 19 at 5, a frame of
            // 0.1 reaches 0.5, while one of 0.3 would reach 1.5 and is held at 1.
            const bool bPassed = (r.m_fOpeningRate > 0.0f && fNext > r.m_fOpeningTarget) ||
                                 (r.m_fOpeningRate < 0.0f && fNext < r.m_fOpeningTarget);
            r.m_fOpening = bPassed ? r.m_fOpeningTarget : fNext;
            BossResetNode(r.m_pSecondNode);
            BossTurnAboutOwnZ(r.m_pSecondNode, m_afTuning[20] * r.m_fOpening / 0.017453292f);
            BossHingeTurn(r.m_pSecondNode, J * 90.0f, {}, {0.0f, 1.0f, 0.0f});
            const float fSign = n == 0 ? 1.0f : -1.0f;
            // Each unit of opening also moves the part outward along the side by tuning 21.
            BossPlaceNode(r.m_pSecondNode,
                          BossAdd(BossAdd({0.0f, m_afTuning[17], 0.0f}, BossScale(T, fSign * m_afTuning[16])),
                                  BossScale(D, m_afTuning[18] + m_afTuning[21] * r.m_fOpening)));
        }
    }
}

void CKHkBoss::Frame(IKTime* a_pTime)
{
    m_pTime = a_pTime;
    FrameWith(KMecaFrameTime(a_pTime));
    m_pTime = nullptr;
}

void CKHkBoss::FrameWith(float a_fDt)
{
    // Resting, finished and unbuilt machines do nothing, so neither timers nor nodes change for
    // them.
    const std::uint8_t uState = GetState();
    if (uState == StateDormant || uState == StateDone || uState == CKStateTable::NoState)
        return;
    m_fFrameTime = a_fDt;
    // A volume that scored must wait for two updates before it scores again.
    if (m_u32Flags & FlagUpdated)
        m_pLastAttacker = nullptr;
    else
        m_u32Flags |= FlagUpdated;
    if (m_fPushCooldown > 0.0f)
    {
        m_fPushCooldown -= a_fDt;
        if (m_fPushCooldown <= 0.0f)
        {
            m_fPushCooldown = 0.0f;
            // Fallen sides had their volumes switched off for good and must not get them back when
            // the push time ends.
            for (int k = 0; k < SideCount; ++k)
                if (IsSideAlive(k))
                {
                    KMecaSwitchVolume(m_oSides[std::size_t(k)].m_pShieldVolume, true);
                    KMecaSwitchVolume(m_oSides[std::size_t(k)].m_pFurtherVolume, true);
                }
        }
    }
    // The states run before the node is moved: Footprint finds the squares to free from the node,
    // which still stands at the last frame's position.
    m_oStates.Update();
    BossPlaceNode(m_pNode, m_v3Position);
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
    {
        const float A = Phase().m_fTremble;
        const int a = oRand();
        const int b = oRand();
        const int c = oRand();
        // The up row is rebuilt from straight up each frame, so the tilt does not build up. A
        // tremble of zero leaves the boss upright.
        pMatrix->m_vUp = {BossSigned(c) * A, 1.0f + BossSigned(b) * A, BossSigned(a) * A};
        pMatrix->m_uFlags = 0;
        KMecaNodeChanged(m_pNode);
    }
    // The state is asked again because the update may just have ended the fight and hidden the
    // boss.
    if (GetState() != StateDone)
        AnimateSides();
    m_fFrameTime = 0.0f;
}

void CKHkBoss::OnLifeStart()
{
    ResetFight();
    // SetState needs a built table, so it is made here if Prepare has not run or a later load
    // dropped it.
    if (m_oStates.m_uCount == 0)
        Prepare(KSaveLevel);
    SetState(StateDormant);
    BossClearCameraFlag();
    // Repeats what entering StateDormant does, so the boss is hidden and without contacts however
    // SetState treats a state that is already current.
    EnableFight(false);
    KMecaShowNode(m_pNode, false);
}

void CKHkBoss::OnLifeStop()
{
    // Must come before ResetFight, which moves the node back to the start of the path; the squares
    // at its present place would otherwise stay blocked.
    Footprint(false);
    KMecaStopSound(m_pSounds, SoundEngine);
    KMecaStopSound(m_pSounds, SoundDrive);
    BossClearCameraFlag();
    EnableFight(false);
    ResetFight();
}

// --- Life -------------------------------------------------------------------

CKHkBoss* CKHkBossLife::GetBoss() const
{
    // Null when the hook is missing or of another class, so each caller tests the result.
    return KCastRef<CKHkBoss>(m_pHook);
}

int CKHkBossLife::Load(IKFile* a_pFile, int a_iKind)
{
    return a_iKind == KSaveLevel ? IKHookLife::Load(a_pFile, a_iKind) : 1;
}

void CKHkBossLife::Start()
{
    if (CKHkBoss* pBoss = GetBoss())
        pBoss->OnLifeStart();
}

void CKHkBossLife::Restart()
{
    // Stopping first frees the ground and the registrations at the boss's present place before the
    // fight is set up anew.
    Stop();
    Start();
}

void CKHkBossLife::Stop()
{
    if (CKHkBoss* pBoss = GetBoss())
        pBoss->OnLifeStop();
}

void CKHkBossLife::Update(IKTime* a_pTime)
{
    if (CKHkBoss* pBoss = GetBoss())
        pBoss->Frame(a_pTime);
}
