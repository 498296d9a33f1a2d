/*
 * Answers questions about a group of three heroes, hands the lead between the two human ones, and
 * steps the group once a frame. Nearly all queries resolve a hero through the leader or tracker
 * index and fall back to null, 0, false or a shared zero vector when that hero is missing. The
 * life class at the end drives it all: its start, restart, stop and update calls are passed to the
 * group it holds. The frame step runs in a fixed order, because the early steps refresh the flags
 * and frame time that the later ones use.
 */
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrioLife.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <cmath>
#include <cstdio>

namespace
{
// The first argument is the category that, with the class id, forms the class word: 4 + 64 * 12 =
// 772 for the group, 5 + 64 * 6 = 389 for its life.
const CKTClassRegistration<CKGrpTrio> s_oTrioRegistration(4, CKGrpTrio::ClassId);
const CKTClassRegistration<CKGrpTrioLife> s_oTrioLifeRegistration(5, CKGrpTrioLife::ClassId);

constexpr float TrioTwoPi = 6.2831855f;
constexpr float TrioPi = 3.1415927f;
constexpr float TrioDegToRad = 0.01745329f;

// Copies one row of the node's world matrix into a_rOut and returns it. Without a node or frame
// a_rOut stays untouched and the zero vector is returned instead, so callers must read the
// returned reference, not their own variable.
const KV3d& TrioNodeRow(CSGLeaf* a_pNode, bool a_bForward, KV3d& a_rOut)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    if (!pFrame)
        return IKGrpLeader::ZeroVector();
    const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(pFrame);
    const GfxVector3& v = a_bForward ? pWorld->m_vAt : pWorld->m_vPos;
    a_rOut = {v.x, v.y, v.z};
    return a_rOut;
}

// The ground of a hero's contact (none past the probed kinds).
IKBaseClass* TrioGround(const IKHkTrio* a_pHero, bool a_bAlsoAirborne)
{
    if (!a_pHero || a_pHero->m_oGround.m_iState >= CSGroundContact::NoGround)
        return nullptr;
    // A contact can still be recorded while the hero is off the ground, so a nonzero air state
    // hides it unless the caller asks for airborne contacts too.
    if (!a_bAlsoAirborne && a_pHero->GetAirState() != 0)
        return nullptr;
    return a_pHero->m_oGround.m_pMesh;
}

// The heading of a view vector on the ground plane: acos(x), 2 pi less it
// when z < 0; 0 for a vertical or zero vector.
float TrioHeadingOf(const GfxVector3& a_rView)
{
    const float fLength = std::sqrt(a_rView.x * a_rView.x + a_rView.z * a_rView.z);
    // Written as a negated test so that a NaN length is caught as well; isfinite catches squares
    // that overflowed.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return 0.0f;
    const float x = a_rView.x / fLength, z = a_rView.z / fLength;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN, so both ends
    // are answered before the call.
    if (x >= 1.0f)
        return 0.0f;
    if (x <= -1.0f)
        return TrioPi;
    const float h = std::acos(x);
    // acos covers only 0 to pi, and the sign of z picks the half turn. A view of (0, 0, -1) gives
    // x = 0, acos = pi/2, and so a heading of 3 pi/2.
    return z < 0.0f ? TrioTwoPi - h : h;
}

CKSrvCamera* TrioCamera()
{
    return KGetCameraService();
}
} // namespace

CKGrpTrio::CKGrpTrio() = default;

// Repeats Clear's releases without emptying the hook list. A group that was already cleared passes
// through here a second time, so DestroyUvMatrices has to accept matrices that are already gone.
CKGrpTrio::~CKGrpTrio()
{
    DestroyUvMatrices();
    for (CSFlashFxParams* p : {&m_oFlashAction, &m_oFlashSparkle, &m_oFlashStart})
        GfxTextureHold(p->m_pTexture, nullptr);
}

void CKGrpTrio::Clear()
{
    ClearGroup();
    DestroyUvMatrices();
    for (CSFlashFxParams* p : {&m_oFlashAction, &m_oFlashSparkle, &m_oFlashStart})
        GfxTextureHold(p->m_pTexture, nullptr);
}

int CKGrpTrio::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveLevel && a_iKind <= KSaveGlobalLoc)
        KRegisterForSave(this);
    // The level's effect objects the group alone names.
    if (a_iKind == KSaveLevel)
        for (IKBaseClass* p : {m_pSparkleFx, m_pHaloNode, m_pSoundList})
            if (auto* pObject = dynamic_cast<IKSerializable*>(p))
                pObject->DeclareSave(a_iKind);
    return IKGrpLeader::DeclareSave(a_iKind);
}

// ---------------------------------------------------------------- queries

IKHkTrio* CKGrpTrio::GetHero(int a_iIndex) const
{
    return KCastRef<IKHkTrio>(HeroAt(a_iIndex));
}

CSGLeaf* CKGrpTrio::GetLeaderNode()
{
    const IKHook* pLeader = GetLeader();
    return pLeader ? pLeader->m_pNode : nullptr;
}

const KV3d& CKGrpTrio::HeroPosition(int a_iHero, KV3d& a_rOut) const
{
    return TrioNodeRow(GetHeroNode(a_iHero), false, a_rOut);
}

// The reference points at a member that the next call overwrites. Copy the value to compare
// positions from two moments.
const KV3d& CKGrpTrio::GetLeaderPosition()
{
    return HeroPosition(m_u8Leader, m_vLeaderPosition);
}

const KV3d& CKGrpTrio::GetLeaderForward()
{
    return TrioNodeRow(GetHeroNode(m_u8Leader), true, m_vLeaderForward);
}

// Const for its callers, yet it refreshes the mutable tracker copy; it is kept apart from the
// leader's copy so that both positions can be held at once.
const KV3d& CKGrpTrio::GetCompanionPosition() const
{
    return HeroPosition(m_u8Tracker, m_vTrackerPosition);
}

IKBaseClass* CKGrpTrio::GetLeaderGround()
{
    return TrioGround(GetHero(m_u8Leader), false);
}

IKBaseClass* CKGrpTrio::GetCompanionGround() const
{
    return TrioGround(GetHero(m_u8Tracker), false);
}

IKBaseClass* CKGrpTrio::GetDogGround() const
{
    return TrioGround(GetHero(2), false);
}

IKBaseClass* CKGrpTrio::GetLeaderGroundAny() const
{
    return TrioGround(GetHero(m_u8Leader), true);
}

IKBaseClass* CKGrpTrio::GetTrackerGroundAny() const
{
    return TrioGround(GetHero(m_u8Tracker), true);
}

IKBaseClass* CKGrpTrio::GetCarrierGround() const
{
    const IKHkTrio* pHero = GetHero(m_u8Leader);
    return pHero ? const_cast<CDynamicGround*>(pHero->m_pCarrierGround) : nullptr;
}

IKBaseClass* CKGrpTrio::GetCompanionCarrierGround() const
{
    const IKHkTrio* pHero = GetHero(m_u8Tracker);
    return pHero ? const_cast<CDynamicGround*>(pHero->m_pCarrierGround) : nullptr;
}

// Reads the position stored in the hero, not the node's matrix as GetLeaderPosition does. The two
// can differ until the hero is brought in line with its node, which CatchUpPausedLeader does for a
// paused leader.
const KV3d& CKGrpTrio::GetLeaderReferencePoint() const
{
    const IKHkTrio* pHero = GetHero(m_u8Leader);
    return pHero ? pHero->m_vPosition : IKGrpLeader::ZeroVector();
}

IKHook* CKGrpTrio::GetLeaderTarget() const
{
    const IKHkTrio* pHero = GetHero(m_u8Leader);
    return pHero ? pHero->m_pTarget : nullptr;
}

void CKGrpTrio::FillViewFrame(GfxMatrix& a_rFrame) const
{
    // The identity is written first, so the early return below still leaves the caller a usable
    // frame.
    a_rFrame = GfxMatrix{};
    a_rFrame.m_vRight = {1.0f, 0.0f, 0.0f};
    a_rFrame.m_vUp = {0.0f, 1.0f, 0.0f};
    a_rFrame.m_vAt = {0.0f, 0.0f, 1.0f};
    const IKHkTrio* pHero = GetHero(0);
    GfxFrame* pFrame = pHero && pHero->m_pNode ? pHero->m_pNode->GetFrame() : nullptr;
    if (!pFrame)
        return;
    const GfxMatrix& rWorld = *GfxFrameGetWorldMatrix(pFrame);
    a_rFrame.m_vRight = rWorld.m_vRight;
    a_rFrame.m_vUp = rWorld.m_vUp;
    // Only this one axis is flipped, so the frame has the opposite handedness to the node's
    // matrix.
    a_rFrame.m_vAt = {-rWorld.m_vAt.x, -rWorld.m_vAt.y, -rWorld.m_vAt.z};
    a_rFrame.m_vPos = rWorld.m_vPos;
    const auto* pHeld = dynamic_cast<const IKHook*>(pHero->m_pHeld);
    // Only the origin moves to the held object; the axes remain those of the hero.
    if (pHero->m_oAnimStates.m_uCurrent == 35 && pHeld && pHeld->m_pNode && pHeld->m_pNode->GetFrame())
        a_rFrame.m_vPos = GfxFrameGetWorldMatrix(pHeld->m_pNode->GetFrame())->m_vPos;
}

IKBaseClass* CKGrpTrio::GetHeldObject() const
{
    const IKHkTrio* pHero = GetHero(m_u8Leader);
    return pHero ? pHero->m_pHeld : nullptr;
}

IKBaseClass* CKGrpTrio::GetFirstHeroHeldObject() const
{
    const IKHkTrio* pHero = GetHero(0);
    return pHero ? pHero->m_pHeld : nullptr;
}

int CKGrpTrio::GetFirstHeroHeldPower() const
{
    // The power of a held torch is its flame level.
    const CKHkTorch* pTorch = dynamic_cast<const CKHkTorch*>(GetFirstHeroHeldObject());
    // Empty hands and any held object other than a torch both count as 0.
    return pTorch ? pTorch->GetFlameLevel() : 0;
}

bool CKGrpTrio::IsLeaderInAction()
{
    const IKHkTrio* pHero = GetHero(m_u8Leader);
    if (!pHero)
        return false;
    const int iPhase = pHero->GetFightPhase();
    return pHero->IsPropShown() && iPhase >= 1 && iPhase <= 3;
}

float CKGrpTrio::GetLeaderStrength()
{
    const IKHkTrio* pHero = GetHero(m_u8Leader);
    return pHero ? pHero->m_fGroupValue : 0.0f;
}

float CKGrpTrio::GetLeaderSpeed()
{
    const IKHkTrio* pHero = GetHero(m_u8Leader);
    return pHero ? pHero->m_fSpeed : 0.0f;
}

// A missing hero answers 0, which is also a real mode, so IsLeaderPlayable is true without a
// leader too.
int CKGrpTrio::GetHeroMode(int a_iHero) const
{
    const IKHkTrio* pHero = GetHero(a_iHero);
    return pHero ? pHero->GetControlMode() : 0;
}

bool CKGrpTrio::IsHeroFollower(int a_iHero) const
{
    const IKHkTrio* pHero = GetHero(a_iHero);
    return pHero && pHero->IsFollower();
}

bool CKGrpTrio::GetHeroKeepPlacement(int a_iHero) const
{
    const IKHkTrio* pHero = GetHero(a_iHero);
    return pHero && pHero->m_bKeepPlacement != 0;
}

bool CKGrpTrio::IsTrackerWaiting() const
{
    const IKHkTrio* pHero = GetHero(m_u8Tracker);
    return pHero && pHero->m_oTrackerStates.m_uCurrent == 3;
}

bool CKGrpTrio::IsLeaderPhase8() const
{
    const IKHkTrio* pHero = GetHero(m_u8Leader);
    return pHero && pHero->GetFightPhase() == 8;
}

bool CKGrpTrio::IsLeaderMotion9or10() const
{
    const IKHkTrio* pHero = GetHero(m_u8Leader);
    return pHero && (pHero->m_oAnimStates.m_uCurrent == 9 || pHero->m_oAnimStates.m_uCurrent == 10);
}

float CKGrpTrio::GetLeaderAnimTimeLeft() const
{
    const IKHkTrio* pHero = GetHero(m_u8Leader);
    const CAnimatedNode* pNode = pHero ? pHero->GetAnimatedNode() : nullptr;
    const float fLength = pNode && pNode->m_pCurrent ? pNode->m_pCurrent->m_fDuration : 0.0f;
    // Also covers a missing node or animation, whose length was set to 0; past this test pNode is
    // known to be valid and the fmod divisor is positive.
    if (!(fLength > 0.0f))
        return 0.0f;
    // With a length of 2.0 and a time of 5.5, fmod gives 1.5 and 0.5 is left. On an exact
    // multiple, such as 4.0, the full 2.0 is returned rather than 0.
    return fLength - std::fmod(pNode->m_fAnimationTime, fLength);
}

int CKGrpTrio::GetHeroIndex(const IKHook* a_pHook) const
{
    for (int i = 0; i < HeroCount; ++i)
        if (a_pHook && m_apHero[i] == a_pHook)
            return i;
    return HeroCount;
}

// Compares addresses against the heroes, then against the near lists as last collected, without
// refreshing them. The closing cast catches enemies that are in neither list, for instance those
// too far away.
int CKGrpTrio::RelationOf(const IKBaseClass* a_pObject) const
{
    if (!a_pObject)
        return 0;
    for (const IKHook* pHero : m_apHero)
        if (pHero && pHero == a_pObject)
            return 1;
    for (int i = 0; i < GetNearEnemyCount(); ++i)
        if (GetNearEnemy(i) == a_pObject)
            return 3;
    return dynamic_cast<const IKHkEnemy*>(a_pObject) ? 3 : 0;
}

void CKGrpTrio::PlayGroupSound(int a_iEntry)
{
    const auto* pList = dynamic_cast<const CKSoundDictionaryID*>(m_pSoundList);
    // The sign is tested before the conversion, since -1 would otherwise become index 4294967295.
    CSSoundObject* pSound = pList && a_iEntry >= 0 ? pList->GetObject(std::uint32_t(a_iEntry)) : nullptr;
    auto* pManager = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
    if (pSound && pManager)
        pManager->PlaySound(pSound, false, 0.0f, false, 1.0f);
}

// -------------------------------------------------------------- switching

int CKGrpTrio::SwitchLeader(int a_iHero, bool a_bAlwaysBlend)
{
    if (a_iHero != 0 && a_iHero != 1)
        return 0;
    IKHkTrio* pNew = GetHero(a_iHero);
    IKHkTrio* pOld = GetHero(1 - a_iHero);
    const IKHkTrio* pLeader = GetHero(m_u8Leader);
    // Requiring the new leader to be a follower also turns away the hero that already leads.
    if (!pNew || !pNew->IsFollower() || (pLeader && (pLeader->m_u32Misc & (1u << 2))))
        return 0;
    // Measured before the indices change.
    KV3d vA{}, vB{};
    const KV3d& a = HeroPosition(0, vA);
    const KV3d& b = HeroPosition(1, vB);
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Squared distances are compared to avoid a root: heroes 3 apart in x and 4 in z give 25,
    // which is under 36 for a blend distance of 6, so the camera blends.
    const bool bBlend =
        a_bAlwaysBlend || dx * dx + dy * dy + dz * dz < m_fSwitchBlendDistance * m_fSwitchBlendDistance;

    // A switch keeps each hero's mode base: the new leader's mode drops by
    // one, the new follower's rises by one.
    const auto AddMode = [](IKHkTrio* a_pHero, int a_iStep) {
        // The control byte holds the follower bit in bit 0 and the mode in bits 1 to 4. A follower
        // at 0x03 has mode 1; stepping by -1 gives 0x01, and clearing bit 0 afterwards gives 0x00.
        // The mask wraps the mode within 0 to 15, so mode 0 less one becomes 15, and the other
        // bits of the byte are kept.
        const int iMode = (a_pHero->GetControlMode() + a_iStep) & 0xF;
        a_pHero->m_u8Control = std::uint8_t((a_pHero->m_u8Control & ~0x1Eu) | (iMode << 1));
    };
    AddMode(pNew, -1);
    pNew->m_u8Control &= std::uint8_t(~1u);
    if (pOld)
    {
        AddMode(pOld, 1);
        pOld->m_u8Control |= 1u;
        // A request left from an earlier spell as follower must not carry over into the new one.
        pOld->m_u8TrackerRequest = 0;
        pOld->m_uTrackFlags |= 1u << 11;
    }
    if (CKSrvCamera* pCamera = TrioCamera())
    {
        pCamera->FollowNode(bBlend ? 1.0f : 0.0f, pNew->m_pNode, !bBlend);
        pCamera->m_uFlags &= ~(1u << 1);
    }
    // Both indices are written together so that they stay 0 and 1 in some order; the leader and
    // tracker queries depend on it.
    m_u8Leader = std::uint8_t(a_iHero);
    m_u8Tracker = std::uint8_t(1 - a_iHero);
    return 0;
}

// ------------------------------------------------------------ group frame

void CKGrpTrio::OnLifeStart()
{
    // Cleared first, so that without an input module the map stays null and RunCheats does
    // nothing.
    m_pInputMap = nullptr;
    if (CKInput* pInput = KFindInPages<CKInput>(&CKYellowPages::GetInputModule))
        m_pInputMap = pInput->GetCell(pInput->FindActionByName("Torvik Trio"), 0);
    StopRing();
    ResetEffects();
    OnLifeRestart();
}

// Runs on a restart and also as the last part of OnLifeStart. The input map is left alone here, so
// it survives a restart.
void CKGrpTrio::OnLifeRestart()
{
    m_bCheatToggle = false;
    m_pVehicle = nullptr;
    m_pTorch = nullptr;
    // Ending each list at its first slot and zeroing the counts is enough; older entries behind it
    // are no longer reached through either.
    m_apNearSeizable[0] = m_apNearOther[0] = nullptr;
    m_u8NearCountA = m_u8NearCountB = 0;
    m_fControlHeadingTarget = 0.0f;
    m_fControlHeading = 0.0f;
    // The tuning value is in degrees a second, the heading in radians: 180 becomes about 3.1416.
    m_fControlTurnRate = m_fControlTurnRateDeg * TrioDegToRad;
    m_v3CameraPos = {};
    m_v3ControlDir = {};
    for (float& f : m_afFxTimers)
        f = 0.0f;
    m_fFightEndTime = -1000.0f;
    // Clears the vehicle and torch bits together with the pointers reset above, and marks the
    // enemy lists as out of date.
    m_uGroupFlags = 0;
    ResetEffects();
    for (std::uint8_t& u : m_au8FxActive)
        u = 0;
}

void CKGrpTrio::OnLifeStop()
{
    StopPowerUp();
}

void CKGrpTrio::RunCheats()
{
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    const CKInputDico* pMap = m_pInputMap;
    if (!pManager || !pManager->GetGameFlag(CKTorvikGameManager::FlagUnlockAll) || !pMap || !pMap->m_pOwner)
        return;
    const auto Pressed = [pMap](int a_iSlot) { return pMap->m_pOwner->GetResult(pMap->ActionAt(a_iSlot)) == 255; };
    if (Pressed(9))
    {
        CKSrvCamera* pCamera = TrioCamera();
        // Finds the hero the camera follows and moves it to the next slot, wrapping from 2 to 0.
        // Only the camera changes; the leader index does not.
        for (int i = 0; pCamera && i < HeroCount; ++i)
            if (m_apHero[i] && pCamera->m_pFollowedNode && m_apHero[i]->m_pNode == pCamera->m_pFollowedNode)
            {
                if (const IKHook* pNext = m_apHero[(i + 1) % HeroCount])
                    pCamera->FollowNode(1.0f, pNext->m_pNode, false);
                // Without this stop, the loop could match the newly followed node on its next pass
                // and move the camera on again.
                break;
            }
    }
    if (Pressed(11))
        m_bCheatToggle = !m_bCheatToggle;
    if (Pressed(14))
        pManager->DamagePlayer(1);
}

// Acts only when bit 1 of the life's flags is set. The stored position and facing are then copied
// from the node, so that queries reading the hero's own fields follow a node moved by something
// else.
void CKGrpTrio::CatchUpPausedLeader()
{
    IKHkTrio* pHero = GetHero(m_u8Leader);
    const auto* pLife = dynamic_cast<const IKLife*>(m_apHeroLife[m_u8Leader < HeroCount ? m_u8Leader : 0]);
    if (!pHero || !pLife || !(pLife->m_u32Flags & (1u << 1)) || !pHero->m_pNode || !pHero->m_pNode->GetFrame())
        return;
    const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(pHero->m_pNode->GetFrame());
    pHero->m_vPosition = {pWorld->m_vPos.x, pWorld->m_vPos.y, pWorld->m_vPos.z};
    // The old facing has to be saved before the next line overwrites it.
    pHero->m_vPrevFacing = pHero->m_vFacing;
    pHero->m_vFacing = {pWorld->m_vAt.x, pWorld->m_vAt.y, pWorld->m_vAt.z};
}

// Gives announcements a lifetime of one frame. An announced vehicle loses its announced bit here
// but keeps its pointer; if nothing announces it again and the held bit is clear, the next call
// drops the pointer and its kind bits. The torch works the same way with its single bit.
void CKGrpTrio::LatchFlags()
{
    m_uGroupFlags &= ~FlagTransient;
    if (!(m_uGroupFlags & (FlagVehicleHeld | FlagVehicleAnnounced)))
    {
        m_uGroupFlags &= ~(FlagBoat | FlagBallista);
        m_pVehicle = nullptr;
    }
    else
        m_uGroupFlags &= ~FlagVehicleAnnounced;
    if (!(m_uGroupFlags & FlagTorch))
        m_pTorch = nullptr;
    else
        m_uGroupFlags &= ~FlagTorch;
    // Marks the near-enemy lists as stale, so the next list query collects them again for this
    // frame.
    m_uGroupFlags &= ~FlagListsFresh;
}

// Without a camera, the last target and camera position stay in use.
void CKGrpTrio::UpdateControlHeading(float a_fDelta)
{
    if (CKSrvCamera* pCamera = TrioCamera())
    {
        const GfxVector3& vEye = pCamera->m_oView.m_vEye;
        m_v3CameraPos = {vEye.x, vEye.y, vEye.z};
        m_fControlHeadingTarget = TrioHeadingOf(pCamera->m_vViewDirection);
    }
    const IKHkTrio* pLeader = GetHero(m_u8Leader);
    const bool bStill = !pLeader || (pLeader->m_vStick.x == 0.0f && pLeader->m_vStick.y == 0.0f &&
                                     pLeader->m_vStick.z == 0.0f);
    const float fTarget = m_fControlHeadingTarget;
    // With the stick at rest the heading jumps straight to the camera's. While it is held, the
    // heading turns at a limited rate, so a camera cut does not abruptly change the direction the
    // player is steering.
    if (bStill)
        m_fControlHeading = fTarget;
    else if (m_fControlHeading != fTarget)
    {
        // d is the upward turn to the target, brought into 0 to 2 pi; above pi, turning down is
        // shorter. From 6.0 to 0.2 it is -5.8 + 6.283 = 0.483, so the heading rises through the
        // wrap.
        float d = fTarget - m_fControlHeading;
        if (d < 0.0f)
            d += TrioTwoPi;
        const float s = m_fControlTurnRate * a_fDelta;
        if (d <= TrioPi)
        {
            // A step larger than the remaining angle lands on the target, which prevents swinging
            // back and forth around it.
            if (s > d)
                m_fControlHeading = fTarget;
            else if ((m_fControlHeading += s) >= TrioTwoPi)
                m_fControlHeading -= TrioTwoPi;
        }
        else if (s > TrioTwoPi - d)
            m_fControlHeading = fTarget;
        else if ((m_fControlHeading -= s) < 0.0f)
            m_fControlHeading += TrioTwoPi;
    }
    // Cosine on x and sine on z undo TrioHeadingOf, giving a unit vector on the ground plane.
    m_v3ControlDir = {std::cos(m_fControlHeading), 0.0f, std::sin(m_fControlHeading)};
}

// A time object of another type counts as a step of 0 at time 0. LatchFlags must come before
// DetectFight, or the fight test could work with the previous frame's enemy lists.
void CKGrpTrio::UpdateGroup(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    const float fDelta = pTime ? pTime->GetDelta() : 0.0f;
    RunCheats();
    CatchUpPausedLeader();
    LatchFlags();
    const float fNow = pTime ? pTime->GetTotal() : 0.0f;
    // Stored for work done outside this call: WhirlFx passes it on as the time step of an aura
    // update.
    m_fFrameDelta = fDelta;
    DetectFight(fNow);
    UpdateControlHeading(fDelta);
    StepRing(fDelta);
    StepRisingMarker(fDelta, fNow);
    StepPowerUp(fDelta, fNow);
}

// ---------------------------------------------------------------- effects

void CKGrpTrio::WhirlFx(EWhirlFx a_eFx, int a_iHero, float a_fValue, const KV3d& a_rPoint, const KV3d& a_rSecond)
{
    // Recorded before the switch, so requests that fall to the default case leave a trace as well.
    // The longest possible text is under 30 characters and fits the buffer.
    if (KIsCallRecording())
    {
        char acText[48];
        std::snprintf(acText, sizeof(acText), "Trio.WhirlFx(%d,%d)", int(a_eFx), a_iHero);
        KRecordCall(acText);
    }
    // Takes the handle by reference so that it ends up null in the member itself. An effect that
    // is already idle is not stopped again, but its handle is still dropped.
    const auto Release = [](IKFx*& a_rpFx) {
        if (a_rpFx && !a_rpFx->IsIdle())
            a_rpFx->Stop();
        a_rpFx = nullptr;
    };
    switch (a_eFx)
    {
    case EWhirlFx::HideAura:
    case EWhirlFx::ShowAura:
        ShowAura(a_iHero, a_eFx == EWhirlFx::ShowAura);
        break;
    case EWhirlFx::UpdateAura:
    case EWhirlFx::UpdateAuraForced:
    {
        // The aura turned by the value about the vertical.
        GfxMatrix m{};
        m.m_vUp = {0.0f, 1.0f, 0.0f};
        KMecaYawRows(m, a_fValue);
        UpdateAura(m, a_iHero, a_rPoint, a_eFx == EWhirlFx::UpdateAuraForced, m_fFrameDelta);
        break;
    }
    case EWhirlFx::StartFlash:
        StartActionFlash(a_fValue);
        break;
    case EWhirlFx::ReleaseFlash:
        Release(m_pFlashActionFx);
        break;
    case EWhirlFx::StrikeA:
        StrikeLightningA(a_fValue, a_rPoint);
        break;
    case EWhirlFx::StrikeB:
        StrikeLightningB(a_fValue, a_rPoint);
        break;
    case EWhirlFx::StartLightning:
        StartLightningAt(a_fValue);
        break;
    // Only moves the end points in descriptor A; it neither starts an effect nor checks that one
    // is running.
    case EWhirlFx::StretchA:
        m_oLightningA.m_afPointA[0] = a_rPoint.x;
        m_oLightningA.m_afPointA[1] = a_rPoint.y;
        m_oLightningA.m_afPointA[2] = a_rPoint.z;
        m_oLightningA.m_afPointB[0] = a_rSecond.x;
        m_oLightningA.m_afPointB[1] = a_rSecond.y;
        m_oLightningA.m_afPointB[2] = a_rSecond.z;
        break;
    case EWhirlFx::ReleaseA:
        Release(m_pLightningAFx);
        break;
    case EWhirlFx::ReleaseB:
        Release(m_pLightningBFx);
        break;
    default:
        break;
    }
}

// Only the flash and the two strikes have a handle to ask; any other value, StartLightning
// included, answers false.
bool CKGrpTrio::IsWhirlFxRunning(EWhirlFx a_eFx) const
{
    const IKFx* pFx = a_eFx == EWhirlFx::StartFlash ? m_pFlashActionFx
                      : a_eFx == EWhirlFx::StrikeA  ? m_pLightningAFx
                      : a_eFx == EWhirlFx::StrikeB  ? m_pLightningBFx
                                                    : nullptr;
    return pFx && !pFx->IsIdle();
}

void CKGrpTrio::ScatterEnemies(IKBaseClass*, const KV3d&)
{
    if (KIsCallRecording())
        KRecordCall("Trio.Scatter");
}

// ------------------------------------------------------------- group life

CKGrpTrio* CKGrpTrioLife::GetTrio() const
{
    return KCastRef<CKGrpTrio>(m_pGroup);
}

// The group is declared before the life. The result is 1 even without a group, and the group's own
// result is not passed on.
int CKGrpTrioLife::DeclareSave(int a_iKind)
{
    if (CKGrpTrio* pTrio = GetTrio())
        pTrio->DeclareSave(a_iKind);
    if (a_iKind >= KSaveLevel && a_iKind <= KSaveGlobalLoc)
        KRegisterForSave(this);
    return 1;
}

int CKGrpTrioLife::Save(IKFile*, int)
{
    return 1;
}

int CKGrpTrioLife::Load(IKFile* a_pFile, int a_iKind)
{
    // The class word restricts the group this life accepts to a heroes' group.
    return LoadOfGroup(a_pFile, a_iKind, CKGrpTrio::ClassWord);
}

// Reaches OnLifeRestart as well, through OnLifeStart, so Restart need not be called after it.
void CKGrpTrioLife::Start()
{
    if (CKGrpTrio* pTrio = GetTrio())
        pTrio->OnLifeStart();
}

void CKGrpTrioLife::Restart()
{
    if (CKGrpTrio* pTrio = GetTrio())
        pTrio->OnLifeRestart();
}

void CKGrpTrioLife::Stop()
{
    if (CKGrpTrio* pTrio = GetTrio())
        pTrio->OnLifeStop();
}

void CKGrpTrioLife::Update(IKTime* a_pTime)
{
    if (CKGrpTrio* pTrio = GetTrio())
        pTrio->UpdateGroup(a_pTime);
}
