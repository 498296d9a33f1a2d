/*
 * Runs a boar that stands on a beacon until a volume strikes it, then bolts, may drop a bonus and
 * vanishes once the lifetime packed in its beacon has passed. SpawnOnBeacon reads the beacon,
 * places and registers the boar and settles it on the ground. Contact messages reach StruckBy,
 * which makes it struck; Update takes it on to running and back to standing. The avoidance and
 * shadow services are handed the addresses of m_oAvoidance and m_oShadow, and Withdraw takes both
 * entries out again.
 */
#include "Legacy/Gameplay/Enemies/CKHkWildBoar.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KPairTests.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>
#include <cstring>

namespace
{
const CKTClassRegistration<CKHkWildBoar> s_oWildBoarRegistration(IKHook::Category, CKHkWildBoar::ClassId);

constexpr float BoarPi = 3.14159265f;
// The boar's ground query: down to 5 units below, steps of half a unit.
const CSGroundThresholds s_oBoarProbe = {5.0f, 0.5f, 0};

// The legacy game's own generator, apart from the C library's (oRand): it
// decides the drops alone.
std::uint32_t s_uBoarDropSeed = 1;

KV3d BoarAdd(const KV3d& a_rA, const KV3d& a_rB)
{
    return {a_rA.x + a_rB.x, a_rA.y + a_rB.y, a_rA.z + a_rB.z};
}

KV3d BoarScale(const KV3d& a_rV, float a_fScale)
{
    return {a_rV.x * a_fScale, a_rV.y * a_fScale, a_rV.z * a_fScale};
}

float BoarLength(const KV3d& a_rV)
{
    return std::sqrt(a_rV.x * a_rV.x + a_rV.y * a_rV.y + a_rV.z * a_rV.z);
}

CKSrvBeacon* BoarBeacons()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? KCastRef<CKSrvBeacon>(pPages->GetBeaconService()) : nullptr;
}

CKSrvAvoidance* BoarAvoidance()
{
    return KFindInPages<CKSrvAvoidance>(&CKYellowPages::GetAvoidanceService);
}

CKSrvCollision* BoarCollision()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? KCastRef<CKSrvCollision>(pPages->GetCollisionService()) : nullptr;
}

CKSrvPathFinding* BoarPaths()
{
    return KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
}

// A path cell outside its grid, or one that is not free, pushes.
bool BoarCellBlocks(const CKSrvPathFinding& a_rPaths, const CSPFCell& a_rCell, bool a_bExists, int a_iNode)
{
    // The neighbour's existence is tested first, so a cell that GetNeighbour could not give never
    // reaches the grid tests.
    return !a_bExists || !a_rPaths.IsCellInGrid(a_rCell, a_iNode) || !a_rPaths.IsCellFree(a_rCell, a_iNode);
}
} // namespace

// --- record ---------------------------------------------------------------

int CKHkWildBoar::DeclareSave(int a_iKind)
{
    // Kinds from KSaveCheckpoint to KSaveOptions declare nothing here, just as Load reads no boar
    // fields for them.
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    KRegisterForSave(this);
    for (IKSerializable* p : {static_cast<IKSerializable*>(m_pAnimSet), static_cast<IKSerializable*>(m_pVolume),
                              static_cast<IKSerializable*>(m_pCpnt), static_cast<IKSerializable*>(m_pShadowSource)})
        if (p)
            p->DeclareSave(a_iKind);
    return 1;
}

int CKHkWildBoar::Save(IKFile* a_pFile, int a_iKind)
{
    KMecaShowNode(m_pNode, false);
    return IKHkBonus::Save(a_pFile, a_iKind);
}

int CKHkWildBoar::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkBonus::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
    {
        float afAvoid[4];
        // The size is checked before the first read: four references (16 bytes), four floats (16)
        // and the shadow reference (4), 36 bytes in all.
        if (!KRecordHolds(a_pFile, 4 * 4 + 16 + 4) || !KReadKindRef(a_pFile, m_pVolume, IKBoundingVolume::ClassWord)
            || !KReadKindRef(a_pFile, m_pAnimSet, CAnimationDictionary::ClassWord)
            || !KReadKindRef(a_pFile, m_pCpnt, CKWildBoarCpnt::ClassWord) || !KReadObjectRef(a_pFile, m_pEffects)
            || a_pFile->ReadValues(afAvoid, 4, 4) != 16
            || !KReadKindRef(a_pFile, m_pShadowSource, CKShadowCpnt::ClassWord))
            return 0;
        // The leading floats are copied bit for bit, without conversion; the fourth is the
        // avoidance radius.
        std::memcpy(m_oAvoidance.m_auOwnerWords, afAvoid, sizeof(m_oAvoidance.m_auOwnerWords));
        m_oAvoidance.m_fRadius = afAvoid[3];
    }
    ClearContact();
    m_oAvoidance.m_pNode = nullptr;
    // Cleared for every kind: with FlagShadow left set, RegisterShadow would return early and the
    // boar would get no shadow.
    m_u32Flags &= ~(FlagVolumeHeld | FlagShadow);
    return 1;
}

int CKHkWildBoar::Prepare(int a_iKind)
{
    if (!IKHkBonus::Prepare(a_iKind))
        return 0;
    KMecaShowNode(m_pNode, false);
    m_oAvoidance.m_pNode = m_pNode;
    return 1;
}

void CKHkWildBoar::AttachNodes(CSGBranch* a_pParent)
{
    if (!a_pParent)
        return;
    // A volume already under this parent is left alone, so a repeated call does not add it twice.
    // Otherwise it leaves its old parent first, since a leaf has only one m_pParent.
    if (m_pVolume && m_pVolume->m_pParent != a_pParent)
    {
        if (m_pVolume->m_pParent)
            m_pVolume->m_pParent->RemoveChild(m_pVolume);
        a_pParent->AddChild(m_pVolume);
    }
    m_oAvoidance.m_pNode = a_pParent;
}

void CKHkWildBoar::ClearContact()
{
    m_oContact = CSGroundContact();
    m_oContact.m_iState = CSGroundContact::NoGround;
}

// --- placement ------------------------------------------------------------

KV3d CKHkWildBoar::NodePosition() const
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    return pMatrix ? KV3d{pMatrix->m_vPos.x, pMatrix->m_vPos.y, pMatrix->m_vPos.z} : KV3d{};
}

KV3d CKHkWildBoar::NodeForward() const
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    return pMatrix ? KV3d{pMatrix->m_vAt.x, pMatrix->m_vAt.y, pMatrix->m_vAt.z} : KV3d{0.0f, 0.0f, 1.0f};
}

void CKHkWildBoar::RegisterShadow()
{
    if (m_u32Flags & FlagShadow)
        return;
    CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
    auto* pNode = dynamic_cast<CNode*>(m_pNode);
    // With a part missing the flag stays clear, so the next PlaceAt tries again and Withdraw has
    // nothing to remove.
    if (!m_pShadowSource || !pShadows || !pNode)
        return;
    pShadows->AddShadow(m_pShadowSource, pNode, &m_oShadow);
    m_u32Flags |= FlagShadow;
}

void CKHkWildBoar::PlaceAt(const KV3d& a_rPosition)
{
    if (m_pNode)
        SetNodeMatrixPosition(m_pNode, {a_rPosition.x, a_rPosition.y, a_rPosition.z});
    KMecaShowNode(m_pNode, true);
    // Forgets what an earlier stay left: WallPush searches its path node afresh, and the flee time
    // counts from 0 again.
    m_i16PathCell = -1;
    m_fFleeTime = 0.0f;
    m_pHitBy = nullptr;
    // At MaxAgents the boar is still placed and shown, but no entry is added for it.
    if (CKSrvAvoidance* pAvoidance = BoarAvoidance(); pAvoidance && pAvoidance->GetAgentCount() < CKSrvAvoidance::MaxAgents)
    {
        bool bListed = false;
        for (int i = 0; i < pAvoidance->GetAgentCount(); ++i)
            bListed = bListed || pAvoidance->GetAgent(i) == &m_oAvoidance;
        m_oAvoidance.m_vPush = {0.0f, 0.0f, 0.0f};
        m_oAvoidance.m_iNeighbours = 0;
        // A boar placed again without being withdrawn keeps its one entry.
        if (!bListed)
            pAvoidance->Register(&m_oAvoidance);
    }
    RegisterShadow();
}

bool CKHkWildBoar::ReadBeacon(std::uint32_t a_uBeacon, KV3d& a_rPosition, KV3d& a_rForward)
{
    // Stored before the record is tested, so the handle is set even when the read fails.
    m_uBeacon = a_uBeacon;
    CKSrvBeacon* pBeacons = BoarBeacons();
    // A set whose records are shorter than a beacon holds no place to read.
    const CSBeaconSet* pSet = pBeacons ? pBeacons->HandleSet(a_uBeacon) : nullptr;
    const std::uint8_t* pData = pBeacons ? pBeacons->GetBeaconData(a_uBeacon) : nullptr;
    if (!pData || !pSet || pSet->m_uBytesPerBeacon < sizeof(CSBeacon))
        return false;
    CSBeacon oBeacon;
    std::memcpy(&oBeacon, pData, sizeof(oBeacon));
    a_rPosition = {oBeacon.m_aiPosition[0] * CSBeacon::PositionUnit, oBeacon.m_aiPosition[1] * CSBeacon::PositionUnit,
                   oBeacon.m_aiPosition[2] * CSBeacon::PositionUnit};
    // The parameter packs two values: the low 8 bits are the heading, 256 steps a turn from +z,
    // and bits 8-12 the lifetime, 0 to 31. So 0x0A40 gives 64 * pi / 128, a quarter turn facing
    // +x, and a lifetime of 10.
    const float a = float(oBeacon.m_uParameter & 0xFFu) * BoarPi / 128.0f;
    a_rForward = {std::sin(a), 0.0f, std::cos(a)};
    m_fLifetime = float((oBeacon.m_uParameter >> 8) & 0x1Fu);
    return true;
}

// Probes the ground under the node and snaps the boar to it. Returns false only when there is no
// ground, and by then the boar has been taken away: with a puff if a_bVanish is set, silently if
// not.
bool CKHkWildBoar::SettleOnGround(const KV3d& a_rForward, bool a_bVanish)
{
    const KV3d vAt = NodePosition();
    const int iState = KProbeMecaGround(nullptr, s_oBoarProbe, m_oContact, vAt);
    if (iState == CSGroundContact::NoGround)
    {
        if (a_bVanish)
            Vanish();
        else
            Withdraw();
        return false;
    }
    // Relies on the order of the state values: one above FarBelow leaves the node and the shadow
    // as they are and still counts as settled.
    if (iState > CSGroundContact::FarBelow)
        return true;
    const KV3d vPoint = KMecaContactPoint(m_oContact);
    if (m_pNode)
        SetNodeMatrixPosition(m_pNode, {vPoint.x, vPoint.y, vPoint.z});
    SetNodeOrientation(m_pNode, m_oContact.m_vNormal, a_rForward);
    // The node now stands on the contact point, so the shadow gets that same point and a height of
    // 0.
    m_oShadow.m_afGroundPoint[0] = vPoint.x;
    m_oShadow.m_afGroundPoint[1] = vPoint.y;
    m_oShadow.m_afGroundPoint[2] = vPoint.z;
    m_oShadow.m_afGroundNormal[0] = m_oContact.m_vNormal.x;
    m_oShadow.m_afGroundNormal[1] = m_oContact.m_vNormal.y;
    m_oShadow.m_afGroundNormal[2] = m_oContact.m_vNormal.z;
    m_oShadow.m_fHeight = 0.0f;
    return true;
}

// Withdrawal has to come last: PlaceAt shows and registers the boar and the volume is switched on
// here, so an earlier Withdraw would be undone.
void CKHkWildBoar::SpawnOnBeacon(std::uint32_t a_uBeacon)
{
    KV3d vPosition, vForward{0.0f, 0.0f, 1.0f};
    const bool bRead = ReadBeacon(a_uBeacon, vPosition, vForward);
    PlaceAt(vPosition);
    m_u8BoarState = StateStanding;
    SetAnimation(0);
    KMecaSwitchVolume(m_pVolume, true);
    m_u32Flags &= ~FlagVolumeHeld;
    // Set before settling, because SettleOnGround may leave the node untouched; this upright pose
    // towards the beacon's heading is then the one that stays.
    SetNodeOrientation(m_pNode, {0.0f, 1.0f, 0.0f}, vForward);
    // A beacon that is not in the service (its sector gone) has no place:
    // the boar goes as over a hole.
    if (!bRead)
    {
        Withdraw();
        return;
    }
    SettleOnGround(vForward, false);
}

// Skips PlaceAt, so the state, animation, timers and registrations carry on; besides the place,
// the new beacon gives only the handle and the lifetime.
void CKHkWildBoar::MoveToBeacon(std::uint32_t a_uBeacon)
{
    KV3d vPosition, vForward{0.0f, 0.0f, 1.0f};
    if (!ReadBeacon(a_uBeacon, vPosition, vForward))
    {
        Withdraw();
        return;
    }
    if (m_pNode)
        SetNodeMatrixPosition(m_pNode, {vPosition.x, vPosition.y, vPosition.z});
    SetNodeOrientation(m_pNode, {0.0f, 1.0f, 0.0f}, vForward);
    SettleOnGround(vForward, false);
}

void CKHkWildBoar::Withdraw()
{
    KMecaSwitchVolume(m_pVolume, false);
    if (CKSrvAvoidance* pAvoidance = BoarAvoidance())
        pAvoidance->Unregister(&m_oAvoidance);
    // RemoveShadow is tried only for a shadow that was added. The flag is cleared even when the
    // service is gone, so a second Withdraw skips this part.
    if (m_u32Flags & FlagShadow)
    {
        if (CKSrvShadow* pShadows = CKSrvShadow::GetInstance(); pShadows && m_pShadowSource)
            if (auto* pNode = dynamic_cast<CNode*>(m_pNode))
                pShadows->RemoveShadow(pNode, m_pShadowSource);
        m_u32Flags &= ~FlagShadow;
    }
    KMecaShowNode(m_pNode, false);
}

// Counts only the particle effects among the branch's children: if the first child is something
// else and the next two are particles, index 1 gives the third child. Index 0 is the running dust,
// 1 the vanishing puff; null when there are too few.
CParticlesNodeFx* CKHkWildBoar::Effect(int a_iIndex) const
{
    const auto* pBranch = dynamic_cast<const CSGBranch*>(m_pEffects);
    int iFound = 0;
    std::uint32_t uCount = 0;
    // The cap counts every child, particles or not, so even a chain that links back to itself ends
    // the walk.
    for (CSGLeaf* p = pBranch ? pBranch->m_pFirstChild : nullptr; p && uCount < KMaxFrameworkList;
         p = p->m_pNext, ++uCount)
        if (auto* pFx = dynamic_cast<CParticlesNodeFx*>(p))
        {
            if (iFound == a_iIndex)
                return pFx;
            ++iFound;
        }
    return nullptr;
}

void CKHkWildBoar::Vanish()
{
    if (CParticlesNodeFx* pPuff = Effect(1))
    {
        // Emitted where the boar stands, before Withdraw hides it. The puff is optional: without
        // one the boar is still withdrawn.
        const KV3d v = NodePosition();
        pPuff->EmitAt({v.x, v.y, v.z}, nullptr);
        pPuff->m_uFlags |= CParticlesNodeFx::FlagStartLocal;
        if (!pPuff->IsActive())
            pPuff->SetActive(true);
    }
    Withdraw();
}

void CKHkWildBoar::SetAnimation(int a_iEntry)
{
    auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode);
    if (pNode && m_pAnimSet)
        pNode->SetAnimation(m_pAnimSet->GetPair(a_iEntry), 0.0f);
}

// --- strikes ----------------------------------------------------------------

int CKHkWildBoar::OnMessage(int a_iMessage, void* a_pParameter)
{
    // Until a beacon has been taken contacts are ignored, since StruckBy marks that beacon in the
    // service.
    if (a_iMessage != MessageContacts || m_uBeacon == NoBeacon)
        return 0;
    const CKSrvCollision* pCollision = BoarCollision();
    // The answer is 0 whether or not a striker's answer destroyed the boar.
    (void)KWalkContacts(static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
                        [this, pCollision](CSPairContactLink& rLink)
                        {
                            const CSCollisionPair* pPair = rLink.m_pPair;
                            if (!pPair || !pPair->m_pFirst || !pPair->m_pSecond || !pCollision ||
                                pPair->m_uContact >= CKSrvCollision::ContactCount)
                                return true;
                            constexpr std::uint32_t uNeeded = CSPairContact::HasDepth | CSPairContact::HasNormal;
                            if ((pCollision->GetContact(pPair->m_uContact).m_uFlags & uNeeded) != uNeeded)
                                return true;
                            // Picks the other side of the pair. If both volumes are the boar's
                            // own, the owner test below passes the pair over.
                            IKBoundingVolume* pOther =
                                pPair->m_pFirst->m_pOwner == this ? pPair->m_pSecond : pPair->m_pFirst;
                            // True carries on with the next link. False comes only from StruckBy
                            // and means the boar no longer exists, so nothing of it may be used
                            // after that.
                            return pOther->m_pOwner == this || pOther->m_uKindCode != 2 || StruckBy(pOther);
                        });
    return 0;
}

bool CKHkWildBoar::StruckBy(IKBoundingVolume* a_pStriker)
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    m_pHitBy = pHeroes ? pHeroes->GetLeader() : nullptr;
    // Without a leader the strike still counts: the striker is the hook
    // that owns the striking volume.
    if (!m_pHitBy)
        m_pHitBy = dynamic_cast<IKHook*>(a_pStriker->m_pOwner);
    // The last resort is the boar itself, so m_pHitBy is never null from here on.
    if (!m_pHitBy)
        m_pHitBy = this;
    if (CKSrvBeacon* pBeacons = BoarBeacons())
        pBeacons->SetBeaconBit(m_uBeacon, 0, 1);
    // State, animation and volume are all changed before TellOther, because its call may destroy
    // the boar. The volume stays off under FlagVolumeHeld until Update switches it on again.
    m_u8BoarState = StateStruck;
    SetAnimation(1);
    KMecaSwitchVolume(m_pVolume, false);
    m_u32Flags |= FlagVolumeHeld;
    if (!TellOther(a_pStriker->m_pOwner, MessageStruck, nullptr))
        return false;

    // Drawn at each strike that gets this far, whether or not a bonus follows, so the private seed
    // moves on by one draw each time.
    const float fDraw = oRandomUnitFromDraw(oRandomDraw(s_uBoarDropSeed));
    const KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
    // Without a layer function the chance is 0 and nothing drops. With a chance of 0.25, a draw of
    // 0.1 drops a bonus and a draw of 0.25 does not.
    const float fChance = rLayer.m_pfnBoarDropChance ? rLayer.m_pfnBoarDropChance(KEnemyDifficultyIndex()) : 0.0f;
    if (fDraw < fChance)
        if (IKHook* pBonus = KMecaSpawnBonus(DropKind, BoarAdd(NodePosition(), {0.0f, 1.0f, 0.0f})))
        {
            const float a = float(oRand());
            const float b = float(oRand());
            KMecaThrowBonus(pBonus, {b / 32767.0f, 5.0f, a / 32767.0f});
        }
    return true;
}

// --- the frame ----------------------------------------------------------------

KV3d CKHkWildBoar::WallPush()
{
    // Builds a push away from blocked cells beside the boar's own: nothing in the middle of the
    // cell, growing towards 1 at its edges. Without a service or a cell the push is zero.
    CKSrvPathFinding* pPaths = BoarPaths();
    if (!pPaths)
        return {};
    CSPFLocation oAt;
    oAt.m_vPosition = NodePosition();
    // Carries the path node found last time into this search; a negative value stands for none.
    oAt.m_uNode = m_i16PathCell < 0 ? CKSrvPathFinding::NoNode : std::uint16_t(m_i16PathCell);
    if (!pPaths->FindCell(oAt))
    {
        m_i16PathCell = -1;
        return {};
    }
    m_i16PathCell = std::int16_t(oAt.m_uNode);
    float w = 0.0f, d = 0.0f, x = 0.0f, z = 0.0f;
    CSPFCell oCell;
    // Written as !(w > 0) so that a NaN size is refused along with zero and negative ones; both
    // sizes are divisors below.
    if (!pPaths->LocateInCell(oAt, w, d, x, z, oCell) || !(w > 0.0f) || !(d > 0.0f))
        return {};
    // Keeps the place off the cell's very edge, which bounds each push: at 0.01 of the width it is
    // 1 - 0.01 / 0.5 = 0.98.
    x = std::fmin(std::fmax(x, 0.01f * w), 0.99f * w);
    z = std::fmin(std::fmax(z, 0.01f * d), 0.99f * d);
    const int iNode = int(oAt.m_uNode);
    KV3d vPush;
    CSPFCell oNext;
    // Neighbours: 0 row - 1 (lower z), 1 column + 1, 2 row + 1, 3 column - 1.
    if (z < d * 0.5f)
    {
        const bool bExists = oCell.GetNeighbour(0, oNext);
        // The nearer the blocked side, the stronger the push: depth 2 and z 0.5 give 1 - 0.5 / 1 =
        // 0.5 towards higher z. The other three sides work alike, and a place exactly halfway gets
        // no push on that axis.
        if (BoarCellBlocks(*pPaths, oNext, bExists, iNode))
            vPush.z += 1.0f - z / (d * 0.5f);
    }
    else if (z > d * 0.5f)
    {
        const bool bExists = oCell.GetNeighbour(2, oNext);
        if (BoarCellBlocks(*pPaths, oNext, bExists, iNode))
            vPush.z -= (z - d * 0.5f) / (d * 0.5f);
    }
    if (x < w * 0.5f)
    {
        const bool bExists = oCell.GetNeighbour(3, oNext);
        if (BoarCellBlocks(*pPaths, oNext, bExists, iNode))
            vPush.x += 1.0f - x / (w * 0.5f);
    }
    else if (x > w * 0.5f)
    {
        const bool bExists = oCell.GetNeighbour(1, oNext);
        if (BoarCellBlocks(*pPaths, oNext, bExists, iNode))
            vPush.x -= (x - w * 0.5f) / (w * 0.5f);
    }
    return vPush;
}

void CKHkWildBoar::Update(IKTime* a_pTime)
{
    const CKTime* pTime = KCastRef<const CKTime>(a_pTime);
    const float fDt = pTime ? pTime->GetDelta() : 0.0f;
    const float fTotal = pTime ? pTime->GetTotal() : 0.0f;
    if (IsStruck())
    {
        // Tested before the state step, so a boar whose time is up makes no further move. With a
        // lifetime of 10 it vanishes in the frame where the sum reaches 10, with 0 in the first
        // one.
        m_fFleeTime += fDt;
        if (m_fFleeTime >= m_fLifetime)
        {
            Vanish();
            return;
        }
    }
    auto* pAnimated = dynamic_cast<CAnimatedNode*>(m_pNode);
    const float fRunSpeed = m_pCpnt ? m_pCpnt->m_fRunSpeed : 0.0f;
    const float fRunTime = m_pCpnt ? m_pCpnt->m_fRunTime : 0.0f;
    switch (m_u8BoarState)
    {
    case StateStanding:
        // Set from the total clock rather than advanced by steps, so standing boars on the same
        // clock have the same animation time.
        if (pAnimated)
            pAnimated->m_fAnimationTime = fTotal;
        break;
    case StateStruck:
    {
        const GfxAnimation* pAnimation = m_pAnimSet ? m_pAnimSet->GetPair(1).m_pFirst : nullptr;
        const float fLength = pAnimation ? pAnimation->m_fDuration : 0.0f;
        // The strike ends in the frame whose step would reach the animation's end, before the time
        // can wrap: length 1.2, time 1.18 and a step of 0.03 give 1.21, so it is over.
        const float fTime = pAnimated ? pAnimated->m_fAnimationTime : 0.0f;
        // Without an animation (or of no length) the strike ends at once.
        const bool bOver = !(fLength > 0.0f) || std::fmod(fTime, fLength) + fDt >= fLength;
        if (bOver)
        {
            m_fRunTimer = fRunTime;
            m_u8BoarState = StateRunning;
            SetAnimation(2);
            m_v3Velocity = BoarScale(NodeForward(), fRunSpeed);
            if (CKSoundDictionaryID* pSounds = m_pCpnt ? m_pCpnt->m_pSounds : nullptr)
            {
                KMecaBindSound(pSounds, m_pNode, 0);
                // The last argument varies at random between 0.8 and 1.2.
                KMecaPlaySound(pSounds, 0, nullptr, 1.0f + 0.2f * (1.0f - 2.0f * float(oRand()) / 32767.0f));
            }
        }
        else if (pAnimated)
            pAnimated->m_fAnimationTime += fDt;
        break;
    }
    case StateRunning:
    {
        m_fRunTimer -= fDt;
        const float fVolumeOff = m_pCpnt ? m_pCpnt->m_fVolumeOffTime : 0.0f;
        // The timer counts down from fRunTime: with a run of 3 and a volume-off time of 0.5, the
        // volume returns once the timer is below 2.5.
        if ((m_u32Flags & FlagVolumeHeld) && m_fRunTimer < fRunTime - fVolumeOff)
        {
            KMecaSwitchVolume(m_pVolume, true);
            m_u32Flags &= ~FlagVolumeHeld;
        }
        if (m_fRunTimer <= 0.0f)
        {
            m_u8BoarState = StateStanding;
            SetAnimation(0);
            // Reached with the volume still off when the volume-off time is longer than the run;
            // without this the standing boar would keep it off and could not be struck.
            if (m_u32Flags & FlagVolumeHeld)
            {
                KMecaSwitchVolume(m_pVolume, true);
                m_u32Flags &= ~FlagVolumeHeld;
            }
            break;
        }
        const KV3d vSteer = BoarAdd(WallPush(), {m_oAvoidance.m_vPush.x, m_oAvoidance.m_vPush.y, m_oAvoidance.m_vPush.z});
        // Pushes turn the boar but do not change its pace: at run speed 4, velocity (0, 0, 4) and
        // push (0.5, 0, 0) sum to (2, 0, 4), scaled back to length 4 as about (1.79, 0, 3.58).
        m_v3Velocity = BoarAdd(m_v3Velocity, BoarScale(vSteer, fRunSpeed));
        const float fLength = BoarLength(m_v3Velocity);
        if (fLength > 0.0f && std::isfinite(fLength))
            m_v3Velocity = BoarScale(m_v3Velocity, fRunSpeed / fLength);
        else
        {
            // A push that cancels the velocity leaves no direction to scale, so a random level
            // heading is taken instead.
            const float h = (1.0f - 2.0f * float(oRand()) / 32767.0f) * BoarPi;
            m_v3Velocity = {std::cos(h) * fRunSpeed, 0.0f, std::sin(h) * fRunSpeed};
        }
        const KV3d vAt = BoarAdd(NodePosition(), BoarScale(m_v3Velocity, fDt));
        if (m_pNode)
            SetNodeMatrixPosition(m_pNode, {vAt.x, vAt.y, vAt.z});
        SetNodeOrientation(m_pNode, {0.0f, 1.0f, 0.0f}, m_v3Velocity);
        if (CParticlesNodeFx* pDust = Effect(0))
            pDust->EmitAt({vAt.x, vAt.y, vAt.z}, nullptr);
        if (pAnimated)
            pAnimated->m_fAnimationTime += fDt;
        break;
    }
    default:
        break;
    }
    // Runs after the state step so that it probes the new position. A boar that has just stopped
    // running is already standing and is not probed.
    if (m_u8BoarState == StateStruck || m_u8BoarState == StateRunning)
    {
        KV3d vForward = NodeForward();
        // SettleOnGround leans the node with the slope, so its forward may point up or down;
        // flattening it keeps that lean out of the next heading. A purely vertical forward falls
        // back to +z.
        vForward.y = 0.0f;
        if (!(BoarLength(vForward) > 0.0f))
            vForward = {0.0f, 0.0f, 1.0f};
        SettleOnGround(vForward, true);
    }
}
