/*
 * Carries what the enemies share: loading, placement, state machine, shadow, wakes and reports to
 * the squad. Init builds the state table and blanks the run-time fields, Restart registers the
 * avoidance body and the shadow, and Deactivate gives both back with the wakes and the path slot.
 * In between, UpdateStep lets the state handlers change position, heading and velocity, then
 * carries the result to the node, the shadow and the wakes. The velocity is kept inside the
 * avoidance body, not in a field of its own. Calls that reach the squad may destroy the enemy, so
 * the code after them first checks that it is still alive.
 */
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"
#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Mechanisms/CKHkBonusSpitter.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Klusters/ICollisionMesh.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"

#include <cmath>
#include <cstring>

namespace
{
CKSrvAvoidance* EnemyAvoidance()
{
    return KFindInPages<CKSrvAvoidance>(&CKYellowPages::GetAvoidanceService);
}

CKSrvPathFinding* EnemyPaths()
{
    return KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
}
} // namespace

IKHkEnemy::IKHkEnemy() = default;

IKHkEnemy::~IKHkEnemy() = default;

void IKHkEnemy::Clear()
{
    // The table loses its owner and the entity pointer is nulled after the delete, so a second
    // Clear finds no entity to delete.
    m_oStates.Destroy();
    m_oStates.m_pOwner = nullptr;
    if (m_pEntity)
    {
        KEntityUnlinkAndDelete(m_pEntity);
        m_pEntity = nullptr;
    }
}

int IKHkEnemy::OnMessage(int a_iMessage, void* a_pParameter)
{
    // Only the low 16 bits select the message: 0x00010C0A is handled as 0x0C0A.
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage == MessageKindQuery)
    {
        if (!a_pParameter)
            return 2;
        // The sender's record must have this same layout: the byte first, then the 32-bit word at
        // its own alignment, offset 4 on the usual platforms.
        struct SAnswer
        {
            std::uint8_t m_u8Class;
            std::uint32_t m_uKind;
        };
        auto* pAnswer = static_cast<SAnswer*>(a_pParameter);
        pAnswer->m_u8Class = m_pCpnt ? m_pCpnt->m_u8HeroClass : 0;
        // Just bits 0-2 of the kind go out: a kind of 13 is answered as 5.
        pAnswer->m_uKind = m_pCpnt ? (m_pCpnt->m_uKind & 7u) : 0;
        return 0;
    }
    if (iMessage == MessageVariantQuery)
    {
        if (!a_pParameter)
            return 2;
        *static_cast<std::uint8_t*>(a_pParameter) = m_u8Variant;
        return 0;
    }
    return 1;
}

bool IKHkEnemy::LoadEnemyRecord(IKFile* a_pFile)
{
    KRecordFields oFields(a_pFile);
    // The 58 bytes are flags 4, position 12, heading 4, hit points 1, variant 1, group 4, velocity
    // 12, radius 4 and four more references of 4 each. A field added below must be added to
    // RecordSize too.
    if (!oFields.Holds(int(RecordSize)))
        return false;
    float afPosition[3] = {}, afVelocity[3] = {};
    CKEnemyCpnt* pDropped = nullptr;
    // The order of the terms is the order in the file, and the chain stops at the first failure.
    // Fields after that point keep their old values, while position and velocity, read through
    // zeroed locals, are still written below.
    const bool bRead = oFields.Values(&m_uEnemyFlags, 4, 1) && oFields.Values(afPosition, 4, 3) &&
                       oFields.Values(&m_fYaw, 4, 1) && oFields.Values(&m_u8HitPoints, 1, 1) &&
                       oFields.Values(&m_u8Variant, 1, 1) &&
                       oFields.KindRef(m_pGroup, IKBaseGroup::ClassWord) &&
                       oFields.Values(afVelocity, 4, 3) && oFields.Values(&m_oAvoid.m_fRadius, 4, 1) &&
                       oFields.KindRef(pDropped, CKEnemyCpnt::ClassWord) &&
                       oFields.KindRef(m_pNextMember, IKHook::ClassWord) &&
                       oFields.KindRef(m_pShadow, CKShadowCpnt::ClassWord) &&
                       oFields.KindRef(m_pFxSource, CKHkWaterFx::ClassWord);
    m_v3Position = {afPosition[0], afPosition[1], afPosition[2]};
    // The three floats are copied as raw bytes into the owner words, the form GetVelocity and
    // SetVelocity use.
    std::memcpy(m_oAvoid.m_auOwnerWords, afVelocity, sizeof(afVelocity));
    // The body has no node until Restart gives it one, just before registering it.
    m_oAvoid.m_pNode = nullptr;
    // While this is null, Restart keeps the hit points of the record, SteerToward does nothing and
    // OnDefeated queues no reward.
    m_pCpnt = nullptr;
    return bRead;
}

int IKHkEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    const bool bRead = a_iKind != KSaveLevel || LoadEnemyRecord(a_pFile);
    // Cleared for other kinds too, so that the next Restart adds the shadow instead of taking it
    // as already held.
    m_oShadow.m_uRegistered = 0;
    return bRead ? 1 : 0;
}

int IKHkEnemy::Prepare(int a_iKind)
{
    if (!IKHook::Prepare(a_iKind))
        return 0;
    Init(0);
    return 1;
}

void* IKHkEnemy::GetRecord(std::uint32_t a_uWord)
{
    if (a_uWord == AvoidanceWord)
        return &m_oAvoid;
    if (a_uWord == MoveWord && m_pCpnt)
        return &m_pCpnt->m_oMove;
    // SquadSlotWord ends here as well: this base holds no squad-member block, so the answer is
    // null unless an override gives one.
    return nullptr;
}

const void* IKHkEnemy::GetEntitySettings()
{
    const KEnemyGameLayer& r = KGetEnemyGameLayer();
    const void* pSettings = r.m_pfnEntitySettings ? r.m_pfnEntitySettings(m_iEnemyIndex) : nullptr;
    return pSettings ? pSettings : r.m_pDefaultEntitySettings;
}

// NoGround is what keeps PlaceShadow and UpdateFx off the nulled mesh until a probe fills the
// record again.
void IKHkEnemy::ResetGroundRecord()
{
    m_oGround.m_pMesh = nullptr;
    m_oGround.m_pTriangle = nullptr;
    m_oGround.m_iState = CSGroundContact::NoGround;
    m_oGround.m_uProbeInterval = 0;
    m_oGround.m_uSector = 0;
}

void IKHkEnemy::Init(int a_iArgument)
{
    (void)a_iArgument;
    // This enters state 0 before the lines below run, so an OnState0 handler called from here
    // still sees the old ground record, time and path fields, and what it writes to them is
    // overwritten.
    SetupStates();
    m_u32Flags &= ~1u;
    m_uEnemyFlags &= ~FlagLoaded;
    m_oProbe.m_fTolerance1 = 0.2f;
    m_oProbe.m_fTolerance2 = 2.0f;
    m_oProbe.m_uAllGrounds = 0;
    ResetGroundRecord();
    m_pTime = nullptr;
    m_u16PathStatus = 0;
    m_i16PathNodeB = -1;
    m_i8PathSlot = -1;
    m_v3MoveA = {};
    m_v3MoveB = {};
    m_pFxA = nullptr;
    m_pFxB = nullptr;
}

void IKHkEnemy::Restart()
{
    // Clears bits 1-4, among them FlagLost and FlagReenter, and keeps bit 0: flags of 0x13 become
    // 0x01. With FlagLost gone, UpdateStuckTime can report the enemy again.
    m_uEnemyFlags &= ~0x1Eu;
    m_u32Flags &= ~1u;
    ResetGroundRecord();
    m_u8HitPoints = m_pCpnt ? m_pCpnt->m_u8MaxHitPoints : m_u8HitPoints;
    // Velocity and node are set before Register, so the service is never handed a body with the
    // last run's motion or without its current node.
    std::memset(m_oAvoid.m_auOwnerWords, 0, sizeof(m_oAvoid.m_auOwnerWords));
    m_oAvoid.m_pNode = m_pNode;
    if (CKSrvAvoidance* pAvoidance = EnemyAvoidance())
        pAvoidance->Register(&m_oAvoid);
    m_u16PathStatus = 0;
    m_i16PathNodeA = -1;
    m_i16PathNodeB = -1;
    m_i8PathSlot = -1;
    m_v3MoveA = {};
    m_v3MoveB = {};
    m_u8PathFollow = 0;
    m_bBlocked = 0;
    m_fStuckTime = 0.0f;
    m_oDetour = CSEnemyDetour{};
    // An already registered shadow is left as it is. A new one starts flat under the enemy, normal
    // straight up and height 0, so the request holds a usable placement before the first
    // PlaceShadow.
    if (m_pShadow && !m_oShadow.m_uRegistered)
    {
        m_oShadow.m_afGroundPoint[0] = m_v3Position.x;
        m_oShadow.m_afGroundPoint[1] = m_v3Position.y;
        m_oShadow.m_afGroundPoint[2] = m_v3Position.z;
        m_oShadow.m_afGroundNormal[0] = 0.0f;
        m_oShadow.m_afGroundNormal[1] = 1.0f;
        m_oShadow.m_afGroundNormal[2] = 0.0f;
        m_oShadow.m_fHeight = 0.0f;
        auto* pNode = dynamic_cast<CNode*>(m_pNode);
        if (CKSrvShadow* pShadows = CKSrvShadow::GetInstance(); pShadows && pNode)
            pShadows->AddShadow(m_pShadow, pNode, &m_oShadow);
    }
}

// The reverse of SyncNode. A node without a matrix leaves position and heading as they were; a
// forward row of (1, 0, 0) gives a heading of pi/2.
void IKHkEnemy::ReadBackNode()
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    if (!pMatrix)
        return;
    m_v3Position = {pMatrix->m_vPos.x, pMatrix->m_vPos.y, pMatrix->m_vPos.z};
    m_fYaw = HeadingOfDirection({pMatrix->m_vAt.x, pMatrix->m_vAt.y, pMatrix->m_vAt.z});
}

// A negative slot means none is held. The slot is dropped even when the service is gone, so a
// second call does nothing.
void IKHkEnemy::ReleasePathAgent()
{
    if (m_i8PathSlot < 0)
        return;
    if (CKSrvPathFinding* pPaths = EnemyPaths())
        pPaths->ResetAgent(m_i8PathSlot);
    m_i8PathSlot = -1;
}

void IKHkEnemy::Deactivate()
{
    if (CKSrvAvoidance* pAvoidance = EnemyAvoidance())
        pAvoidance->Unregister(&m_oAvoid);
    // The registered byte is cleared even if the service or the node is missing; otherwise the
    // next Restart would skip AddShadow.
    if (m_pShadow && m_oShadow.m_uRegistered)
    {
        auto* pNode = dynamic_cast<CNode*>(m_pNode);
        if (CKSrvShadow* pShadows = CKSrvShadow::GetInstance(); pShadows && pNode)
            pShadows->RemoveShadow(pNode, m_pShadow);
        m_oShadow.m_uRegistered = 0;
    }
    if (m_pFxSource)
    {
        CKHkWaterFx::ReturnWake(&m_pFxA);
        CKHkWaterFx::ReturnWake(&m_pFxB);
    }
    ReleasePathAgent();
}

void IKHkEnemy::SettlePosition()
{
    // The probe gets a copy, so x and z of the enemy stay untouched and the height changes only on
    // a ground state. States up to FarBelow count as ground here, as in PlaceShadow and UpdateFx.
    KV3d vProbe = m_v3Position;
    const int iState = KProbeMecaGround(nullptr, m_oProbe, m_oGround, vProbe);
    if (iState <= CSGroundContact::FarBelow)
        m_v3Position.y = KMecaContactPoint(m_oGround).y;
}

IKBaseClass* IKHkEnemy::GetGround()
{
    return reinterpret_cast<IKBaseClass*>(m_oGround.m_pMesh);
}

void IKHkEnemy::BuildStateTable(const KStateEntry* a_pEntries, std::uint8_t a_u8Count)
{
    m_oStates.Build(this, a_pEntries, a_u8Count);
}

// With no current state the leave call is skipped and the enter call receives NoState as the
// previous one. The current state is already 0 when the enter handler runs, so GetState answers 0
// inside it.
void IKHkEnemy::EnterFirstState()
{
    if (m_oStates.m_uCurrent != CKStateTable::NoState)
        m_oStates.Call(m_oStates.m_uCurrent, CKStateTable::PhaseLeave, 0);
    const std::uint8_t u8Previous = m_oStates.m_uCurrent;
    m_oStates.m_uCurrent = 0;
    m_oStates.Call(0, CKStateTable::PhaseEnter, u8Previous);
}

void IKHkEnemy::SetupStates()
{
    // The position in this array is the state number that ChooseState and the handlers answer
    // with. The array may be local because the table keeps its own copy.
    const KStateEntry aEntries[3] = {StateEntry<IKHkEnemy, &IKHkEnemy::OnState0>(),
                                     StateEntry<IKHkEnemy, &IKHkEnemy::OnState1>(),
                                     StateEntry<IKHkEnemy, &IKHkEnemy::OnState2>()};
    BuildStateTable(aEntries, 3);
    EnterFirstState();
}

void IKHkEnemy::ChangeState(std::uint8_t a_u8State)
{
    SetStateWithCallbacks(m_oStates, a_u8State);
}

float IKHkEnemy::FrameDelta() const
{
    return KMecaFrameTime(m_pTime);
}

void IKHkEnemy::UpdateStep()
{
    m_v3PrevPosition = m_v3Position;
    // Cleared before the handlers run, so a block they report in this step is the one
    // UpdateStuckTime reads at the end.
    m_bBlocked = 0;
    // A state's call may tell the squad, whose answer may destroy the
    // enemy: the step ends there.
    const oCLifeGuard oAlive(m_oAnchor);
    const std::uint8_t u8Wanted = ChooseState();
    // FlagReenter forces the leave and enter calls even when the wanted state is the current one.
    if ((m_uEnemyFlags & FlagReenter) || u8Wanted != m_oStates.m_uCurrent)
    {
        ChangeState(u8Wanted);
        if (!oAlive.IsAlive())
            return;
        // Runs after the enter handler, so a path-follow or blocked mark set on entering does not
        // last; the stuck time starts again from 0.
        ResetFlags();
    }
    // A re-enter request raised during the change above is dropped here, while one raised by the
    // update call below waits for the next step.
    m_uEnemyFlags &= ~FlagReenter;
    if (m_oStates.m_uCurrent != CKStateTable::NoState)
    {
        // The handler answers the state to be in, its own to stay. If state 1 answers 2, state 2
        // is entered in this same step, without ResetFlags, so the stuck time runs on. ChooseState
        // decides afresh next step and may go back to 1.
        const int iNext =
            m_oStates.Call(m_oStates.m_uCurrent, CKStateTable::PhaseUpdate, m_oStates.m_uCurrent);
        if (!oAlive.IsAlive())
            return;
        if (iNext != m_oStates.m_uCurrent)
            ChangeState(std::uint8_t(iNext));
        if (!oAlive.IsAlive())
            return;
    }
    // The node goes first because PlaceShadow reads the node's matrix when the ground was not
    // probed.
    SyncNode();
    if (m_oShadow.m_uRegistered)
        PlaceShadow();
    UpdateFx(1, 1);
    UpdateStuckTime();
}

void IKHkEnemy::SyncNode()
{
    // KMecaNodeChanged comes after both the rows and the position are written, so the node is told
    // about a complete placement.
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
    {
        KMecaYawRows(*pMatrix, m_fYaw);
        pMatrix->m_vPos = {m_v3Position.x, m_v3Position.y, m_v3Position.z};
        KMecaNodeChanged(m_pNode);
    }
}

void IKHkEnemy::PlaceShadow()
{
    float* pPoint = m_oShadow.m_afGroundPoint;
    float* pNormal = m_oShadow.m_afGroundNormal;
    const int iState = m_oGround.m_iState;
    if (iState <= CSGroundContact::FarBelow)
    {
        const KV3d v = KMecaContactPoint(m_oGround);
        KV3d n = m_oGround.m_vNormal;
        // A moving ground's contact is in its own frame: its up goes along.
        const ICollisionMesh* pMesh = m_oGround.m_pMesh;
        // Only the three axis rows are applied, not the position, since a normal is a direction.
        // On a ground whose up row points along (1, 0, 0), a local normal of (0, 1, 0) becomes (1,
        // 0, 0).
        if (const GfxMatrix* pToWorld =
                pMesh && pMesh->IsKindOf(CDynamicGround::ClassWord) ? pMesh->GetLocalToWorld() : nullptr)
            n = {n.x * pToWorld->m_vRight.x + n.y * pToWorld->m_vUp.x + n.z * pToWorld->m_vAt.x,
                 n.x * pToWorld->m_vRight.y + n.y * pToWorld->m_vUp.y + n.z * pToWorld->m_vAt.y,
                 n.x * pToWorld->m_vRight.z + n.y * pToWorld->m_vUp.z + n.z * pToWorld->m_vAt.z};
        pPoint[0] = v.x;
        pPoint[1] = v.y;
        pPoint[2] = v.z;
        pNormal[0] = n.x;
        pNormal[1] = n.y;
        pNormal[2] = n.z;
        // Height of the enemy over the contact: 5 over a contact at 3 gives 2, and an enemy below
        // the contact gets a negative height.
        m_oShadow.m_fHeight = m_v3Position.y - v.y;
        return;
    }
    if (iState == CSGroundContact::NotProbed)
    {
        // No probe this frame: the shadow follows the node over the ground
        // it was last placed on.
        if (const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
        {
            // The point's y and the normal stay from the last placement; a node at height 6 over a
            // stored point at 4 gives 2.
            pPoint[0] = pMatrix->m_vPos.x;
            pPoint[2] = pMatrix->m_vPos.z;
            m_oShadow.m_fHeight = pMatrix->m_vPos.y - pPoint[1];
        }
        return;
    }
    // No ground: at the enemy, lying along no direction.
    pPoint[0] = m_v3Position.x;
    pPoint[1] = m_v3Position.y;
    pPoint[2] = m_v3Position.z;
    pNormal[0] = pNormal[1] = pNormal[2] = 0.0f;
    m_oShadow.m_fHeight = 0.0f;
}

void IKHkEnemy::UpdateFx(int a_iSplash, int a_iTrail)
{
    // Only an enemy the scene drew this frame leaves marks on its ground.
    const bool bDrawn = m_pNode && m_pNode->m_uStamp == KSceneFrameCounter();
    const ICollisionMesh* pGround = m_oGround.m_iState <= CSGroundContact::FarBelow ? m_oGround.m_pMesh : nullptr;
    // Zero flags stand for undrawn, no ground or no effects hook alike, so past the early return
    // below the ground and m_pFxSource are known to exist. Flags of 0x22 ask for both marks.
    const std::uint16_t uFlags = bDrawn && pGround && m_pFxSource ? pGround->m_uGroundFlags : 0;
    const bool bTrail = a_iTrail && (uFlags & GroundTrail);
    const bool bSplash = a_iSplash && (uFlags & GroundLiquid);
    // Both returns come before the early exit, so a wake goes back in the first frame its mark is
    // no longer made. A null pointer stands for no wake held.
    if (!bTrail)
        CKHkWaterFx::ReturnWake(&m_pFxB);
    if (!bSplash)
        CKHkWaterFx::ReturnWake(&m_pFxA);
    if (!bTrail && !bSplash)
        return;
    const KV3d vFacing = KDirectionOfHeading(m_fYaw);
    const GfxVector3 vDirection{vFacing.x, vFacing.y, vFacing.z};
    const KV3d vVelocity = GetVelocity();
    // The vertical part is left out: a velocity of (3, 7, 4) gives a speed of 5.
    const float fSpeed = std::sqrt(vVelocity.x * vVelocity.x + vVelocity.z * vVelocity.z);
    const float fSize = m_pCpnt ? m_pCpnt->m_fFxSize : 0.0f;
    const KV3d vContact = KMecaContactPoint(m_oGround);
    if (bTrail)
    {
        // A wake is borrowed once and then kept from frame to frame. The borrow may leave the
        // pointer null, hence the second test; the next frame tries again.
        if (!m_pFxB)
            m_pFxSource->BorrowWake(fSize, &m_pFxB, NoWakeTakeOver);
        if (m_pFxB)
            m_pFxSource->UpdateWake(*m_pFxB, {vContact.x, vContact.y, vContact.z}, vDirection, {0.0f, 1.0f, 0.0f},
                                    fSpeed, fSize, WakeKindTrail);
    }
    if (bSplash)
    {
        if (!m_pFxA)
            m_pFxSource->BorrowWake(fSize, &m_pFxA, NoWakeTakeOver);
        if (!m_pFxA)
            return;
        // In the water the mark sits on its surface.
        if (m_v3Position.y < vContact.y)
            m_pFxSource->UpdateWake(*m_pFxA, {m_v3Position.x, vContact.y, m_v3Position.z}, vDirection, {}, fSpeed,
                                    fSize, WakeKindInWater);
        else
            m_pFxSource->UpdateWake(*m_pFxA, {m_v3Position.x, m_v3Position.y, m_v3Position.z}, vDirection,
                                    {m_oGround.m_vNormal.x, m_oGround.m_vNormal.y, m_oGround.m_vNormal.z}, fSpeed,
                                    fSize, WakeKindOnGround);
    }
}

void IKHkEnemy::UpdateStuckTime()
{
    // Path following ends once node B is the squad's goal and differs from node A. The class check
    // must stand before the cast, because a group need not be a CKGrpSquad.
    if (m_u8PathFollow == 1 && m_pGroup && m_pGroup->IsKindOf(CKGrpSquad::ClassWord) &&
        m_i16PathNodeA != m_i16PathNodeB &&
        m_i16PathNodeB == static_cast<const CKGrpSquad*>(m_pGroup)->m_i16GoalNode)
        m_u8PathFollow = 0;
    // The time adds up while either mark is exactly 1; a single step with neither puts it back to
    // 0.
    if (m_u8PathFollow != 1 && m_bBlocked != 1)
    {
        m_fStuckTime = 0.0f;
        return;
    }
    m_fStuckTime += FrameDelta();
    // Strictly more than the limit: at exactly 10 seconds nothing happens yet. FlagLost keeps the
    // report from being repeated in later steps.
    if (m_fStuckTime > StuckLimit && !(m_uEnemyFlags & FlagLost))
    {
        // A stuck enemy is lost, not beaten: it raises no statistics.
        if (KGetEnemyGameLayer().m_pfnEnemyLost)
            KGetEnemyGameLayer().m_pfnEnemyLost(m_iEnemyIndex);
        m_uEnemyFlags |= FlagLost;
    }
}

void IKHkEnemy::ResetFlags()
{
    m_u8PathFollow = 0;
    m_bBlocked = 0;
    m_fStuckTime = 0.0f;
}

bool IKHkEnemy::OnDefeated()
{
    // Reported before the group is told, while the enemy and its index surely still exist.
    if (KGetEnemyGameLayer().m_pfnEnemyBeaten)
        KGetEnemyGameLayer().m_pfnEnemyBeaten(m_iEnemyIndex);
    if (IKBaseGroup* pGroup = m_pGroup)
    {
        // The first answer may destroy this enemy or let the squad go (its
        // release or its end): the second message goes only to the squad
        // that took the first, and nothing of a destroyed enemy is touched.
        const oCLifeGuard oSquad(pGroup->m_oLife);
        // TellOther answers false when this enemy did not outlive the message, and the caller must
        // then return without touching a member.
        if (!TellOther(pGroup, MessageMemberBeaten, this))
            return false;
        if (oSquad.IsAlive() && !TellOther(pGroup, MessageMemberHit, this))
            return false;
    }
    // The reward is read from the component, so it is queued last, once both messages have left
    // the enemy alive. Without a component or a spitter group it is skipped, and the answer is
    // still true.
    if (!m_pCpnt)
        return true;
    if (CKGrpBonusSpitter* pSpitters = KSpitterGroup())
        pSpitters->Enqueue(m_pCpnt->m_u8Reward);
    return true;
}

// The words are copied as bytes, not converted as numbers. This needs the owner words to be no
// larger than a KV3d: three floats, 12 bytes, as the load also assumes.
KV3d IKHkEnemy::GetVelocity() const
{
    KV3d v{};
    std::memcpy(&v, m_oAvoid.m_auOwnerWords, sizeof(m_oAvoid.m_auOwnerWords));
    return v;
}

void IKHkEnemy::SetVelocity(const KV3d& a_rVelocity)
{
    std::memcpy(m_oAvoid.m_auOwnerWords, &a_rVelocity, sizeof(m_oAvoid.m_auOwnerWords));
}

void IKHkEnemy::SteerToward(const KV3d& a_rPlace, const KV3d& a_rFacing, int a_iKind)
{
    if (!m_pCpnt)
        return;
    // The steering works on a local velocity, which must be written back afterwards or the
    // avoidance body would keep the old one. The detour is passed by address, so what it holds
    // carries over to the next step until Restart clears it.
    KV3d vVelocity = GetVelocity();
    const KV3d vPush = {m_oAvoid.m_vPush.x, m_oAvoid.m_vPush.y, m_oAvoid.m_vPush.z};
    m_pCpnt->m_oMove.Steer(m_v3Position, m_fYaw, a_rPlace, a_rFacing, FrameDelta(), vVelocity, a_iKind,
                           &m_oDetour, &vPush);
    SetVelocity(vVelocity);
}
