/*
 * Runs a breakable obstacle from contact messages to its broken state. OnMessage finds the hook on
 * the other side of each contact and passes it to HitBy, which checks the flag bits for that
 * hook's class; Hit then counts down and calls Break at the last hit. Update ages the two hit bits
 * once a frame, so a contact that lasts costs one hit. Broken or intact is read from the current
 * node, while checkpoints keep only the hit counter, so OnStart has to turn the counter back into
 * a node before Activate sets wall, collision object and path cells from it.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkCrumblyZone.h"

#include "Kernel/Math/oRandom.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/CKHkPowderKeg.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cstdlib>

namespace
{
const CKTClassRegistration<CKHkCrumblyZone> s_oCrumblyZoneRegistration(2, 102);
// The word packs class number and category: 102 * 64 + 2 = 6530.
static_assert(CKHkCrumblyZone::ClassWord == 6530u);

// Class numbers HitBy compares with the hitting hook's GetClassId.
constexpr int CrumblyFirstHero = 28;
constexpr int CrumblySecondHero = 29;
constexpr int CrumblyMachineGun = 31;
constexpr int CrumblyPowderKeg = CKHkPowderKeg::ClassId;

CKSrvCollision* CrumblyCollision()
{
    return KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
}

void CrumblyCollisionChanged()
{
    KMecaGroundsChanged();
}

float CrumblyUniform()
{
    // A draw of 0 gives 0 and one of 32767 gives 1.
    return float(oRand()) / 32767.0f;
}
float CrumblySymmetric()
{
    // A draw of 0 gives 1 and one of 32767 gives -1, so an offset can fall on either side of the
    // centre.
    return 1.0f - 2.0f * float(oRand()) / 32767.0f;
}

// The hook a collision volume reports its contacts to, or null.
IKHook* CrumblyOwnerHook(const IKBoundingVolume* a_pVolume)
{
    // Null also when the volume's owner is not a hook; HitBy ignores a null hook.
    return a_pVolume ? KCastRef<IKHook>(a_pVolume->m_pOwner) : nullptr;
}

template<class T>
void CrumblyWrite(IKFile* a_pFile, const T& a_rValue)
{
    a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
}
} // namespace

int CKHkCrumblyZone::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    if (a_iKind != KSaveLevel)
        return 1;
    // The collision object is not among the declared parts, although the level record refers to
    // it. Parts the level leaves null are skipped.
    for (IKSerializable* p : {static_cast<IKSerializable*>(m_pSounds), static_cast<IKSerializable*>(m_pIntactNode),
                              static_cast<IKSerializable*>(m_pBrokenNode), static_cast<IKSerializable*>(m_pWall),
                              static_cast<IKSerializable*>(m_pDebrisFx), static_cast<IKSerializable*>(m_pDebrisEmitter)})
        if (p)
            p->DeclareSave(KSaveLevel);
    return 1;
}

int CKHkCrumblyZone::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveCheckpoint)
    {
        std::uint8_t u8Hits = 0;
        // The checkpoint holds only the counter; the node it implies is chosen later, in OnStart.
        if (!KRecordHolds(a_pFile, 1) || !KReadValue(a_pFile, u8Hits))
            return 0;
        // The counter has six bits, so SetHitsLeft keeps 0 to 63; a byte of 64 would come out as
        // 0.
        SetHitsLeft(u8Hits);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    // RecordSize is checked before the first read: seven references of 4 bytes, three floats and
    // two 16-bit values make 28 + 12 + 4 = 44. The reads run in file order, with the emitter
    // before the effect, and Save must write the same order.
    const bool bRead = KRecordHolds(a_pFile, RecordSize) && KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
                       && KReadKindRef(a_pFile, m_pCollision, IKBoundingVolume::ClassWord)
                       && KReadKindRef(a_pFile, m_pIntactNode, CSGLeaf::ClassWord)
                       && KReadKindRef(a_pFile, m_pBrokenNode, CSGLeaf::ClassWord)
                       && KReadKindRef(a_pFile, m_pWall, CWall::ClassWord)
                       && KReadKindRef(a_pFile, m_pDebrisEmitter, CParticlesNodeFx::ClassWord)
                       && KReadKindRef(a_pFile, m_pDebrisFx, INodeFx::ClassWord) && KReadValue(a_pFile, m_fDebrisSize)
                       && KReadValue(a_pFile, m_fDebrisSpread) && KReadValue(a_pFile, m_fDebrisHeight)
                       && KReadValue(a_pFile, m_u16PathSector) && KReadValue(a_pFile, m_u16BreakEvent);
    if (!bRead)
        return 0;
    // A level load starts with the full count: bits 23-28 are copied into bits 17-22. With 3 hits
    // needed, 3 are left.
    SetHitsLeft(int((m_u32Flags & HitsMask) >> HitsShift));
    return 1;
}

int CKHkCrumblyZone::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        CrumblyWrite(a_pFile, std::uint8_t(GetHitsLeft()));
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    // Null parts are written too, since each reference has its fixed place in the record.
    for (IKBaseClass* p : {static_cast<IKBaseClass*>(m_pSounds), static_cast<IKBaseClass*>(m_pCollision),
                           static_cast<IKBaseClass*>(m_pIntactNode), static_cast<IKBaseClass*>(m_pBrokenNode),
                           static_cast<IKBaseClass*>(m_pWall), static_cast<IKBaseClass*>(m_pDebrisEmitter),
                           static_cast<IKBaseClass*>(m_pDebrisFx)})
        KWriteObjectRef(a_pFile, p);
    CrumblyWrite(a_pFile, m_fDebrisSize);
    CrumblyWrite(a_pFile, m_fDebrisSpread);
    CrumblyWrite(a_pFile, m_fDebrisHeight);
    CrumblyWrite(a_pFile, m_u16PathSector);
    CrumblyWrite(a_pFile, m_u16BreakEvent);
    return 1;
}

int CKHkCrumblyZone::OnMessage(int a_iMessage, void* a_pParameter)
{
    // Only the low 16 bits name the message.
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage != CKSrvCollision::MessagePairContacts && iMessage != CKSrvCollision::MessageProjectileContacts
        && iMessage != 0x5196)
        return 1;
    // Tested before the message is told apart, so a second 0x5196 does not throw the debris or
    // raise the event again.
    if (IsBroken())
        return 0;
    if (iMessage == 0x5196)
    {
        // The counter goes to 0 along with the break, because a checkpoint stores the counter
        // alone and OnStart picks the broken node from 0.
        SetHitsLeft(0);
        Break();
        return 0;
    }
    // The answers are 0 whether or not a hit's calls destroyed the zone.
    if (iMessage == CKSrvCollision::MessagePairContacts)
    {
        (void)KWalkContacts(static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
                            [this](CSPairContactLink& r)
                            {
                                // An earlier contact of the same walk may have broken the zone;
                                // the remaining ones then have nothing to hit.
                                if (IsBroken())
                                    return false;
                                const CSCollisionPair* pPair = r.m_pPair;
                                if (!pPair)
                                    return true;
                                // The zone may stand on either side of a pair. Its side is
                                // recognised by the collision object itself or by a volume this
                                // zone owns, and the other side is the one that hits.
                                const bool bFirstIsOurs = pPair->m_pFirst == m_pCollision ||
                                                          (pPair->m_pFirst && pPair->m_pFirst->m_pOwner == this);
                                return HitBy(CrumblyOwnerHook(bFirstIsOurs ? pPair->m_pSecond : pPair->m_pFirst));
                            });
        return 0;
    }
    (void)KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                        [this](CSProjectileContactLink& r)
                        {
                            if (IsBroken())
                                return false;
                            return HitBy(CrumblyOwnerHook(KMecaContactSphere(r)));
                        });
    return 0;
}

// True means the zone still exists, not that the hit counted. The first contact that counts in a
// frame sets FlagHitNow and shuts out the others, so two hitters in one frame cost one hit.
bool CKHkCrumblyZone::HitBy(IKHook* a_pHook)
{
    if (!a_pHook || (m_u32Flags & FlagHitNow) || IsBroken())
        return true;
    switch (a_pHook->GetClassId())
    {
    case CrumblyFirstHero:
        // Without running power time this hero leaves FlagHitNow unset, so a touch that began
        // earlier still counts as a new hit once the power starts.
        if (m_u32Flags & FlagFirstHero)
        {
            auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
            const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
            if (pPlayer && pPlayer->m_fPowerUpTime > 0.0f)
                return Hit(true, a_pHook);
        }
        break;
    case CrumblySecondHero:
        if (m_u32Flags & FlagSecondHero)
            return Hit(true, a_pHook);
        break;
    case CrumblyMachineGun:
        if (m_u32Flags & FlagMachineGun)
            return Hit(false, a_pHook);
        break;
    case CrumblyPowderKeg:
        if (m_u32Flags & FlagPowderKeg)
        {
            // Skips the counter: a keg breaks the zone whatever number of hits is left. The hit
            // bits still apply, so a contact carried over from the previous frame does nothing.
            m_u32Flags |= FlagHitNow;
            if (!(m_u32Flags & FlagHitBefore))
            {
                SetHitsLeft(0);
                Break();
            }
        }
        break;
    default:
        break;
    }
    return true;
}

bool CKHkCrumblyZone::Hit(bool a_bHero, IKHook* a_pHook)
{
    // Set before the FlagHitBefore test, so that an uncounted contact also carries over to the
    // next frame. Otherwise a steady contact would cost a hit every second frame.
    m_u32Flags |= FlagHitNow;
    if (m_u32Flags & FlagHitBefore)
        return true;
    // With 3 hits needed, the first leaves 2, the second leaves 1, and the third finds 1 and
    // breaks the zone. A count of 0 breaks at once as well.
    const int iLeft = GetHitsLeft();
    if (iLeft > 1)
    {
        SetHitsLeft(iLeft - 1);
        KMecaRestartFx(m_pDebrisFx);
        return true;
    }
    SetHitsLeft(0);
    Break();
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    // Sent only when the hitting hero is the group's present leader, and after Break, so the
    // receiver meets a zone already broken. The answer may destroy the zone, so its result is
    // returned directly and no member is used after it.
    if (a_bHero && pHeroes && pHeroes->GetLeader() == a_pHook)
        return TellOther(pHeroes, 0x0907, this);
    return true;
}

// Leaves the hit counter alone; callers set it to 0 first.
void CKHkCrumblyZone::Break()
{
    // The node changes first because IsBroken depends on it: from here on further contacts and
    // break messages are turned away.
    if (m_pBrokenNode && m_pNode != m_pBrokenNode)
        SetNode(m_pBrokenNode);
    KMecaRestartFx(m_pDebrisFx);
    CrumblyCollisionChanged();
    SwitchCollision(false);
    SwitchWall(false);
    // Position and direction come from the intact node, as m_pNode may by now be the broken one.
    // Without a frame, the debris spreads along the x axis.
    GfxFrame* pFrame = m_pIntactNode ? m_pIntactNode->GetFrame() : nullptr;
    const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
    const KV3d vAt = pWorld ? KV3d{pWorld->m_vPos.x, pWorld->m_vPos.y, pWorld->m_vPos.z} : KMecaNodePosition(m_pIntactNode);
    const GfxVector3 vRight = pWorld ? pWorld->m_vRight : GfxVector3{1.0f, 0.0f, 0.0f};
    if (m_pDebrisEmitter)
    {
        // Six bits, so at most 63 particles.
        const std::uint32_t uDebris = (m_u32Flags & DebrisMask) >> DebrisShift;
        for (std::uint32_t i = 0; i < uDebris; ++i)
        {
            // Particles start along the node's right direction, up to the spread on either side,
            // and from its base up to the debris height. With a spread of 2, a symmetric draw of
            // -0.5 puts one 1 unit to the left.
            const float e = CrumblySymmetric() * m_fDebrisSpread;
            const float r = CrumblyUniform();
            const GfxVector3 vPosition{vAt.x + vRight.x * e, vAt.y + r * m_fDebrisHeight, vAt.z + vRight.z * e};
            const float vx = CrumblySymmetric();
            const float vz = CrumblySymmetric();
            // The upward part is fixed at 1 while the sideways parts lie between -1 and 1, so each
            // particle starts upwards.
            const GfxVector3 vVelocity{vx, 1.0f, vz};
            // The particle size is the emitter's own.
            m_pDebrisEmitter->EmitAt(vPosition, &vVelocity);
        }
    }
    KMecaPlaySound(m_pSounds, 0, &vAt, 1.0f);
    MarkPathCells(false);
    KSetEventFlag(m_u16BreakEvent);
}

void CKHkCrumblyZone::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    // This frame's hit becomes the previous frame's and bit 11 is freed. Contact in frames 1 to 5
    // costs one hit; after a frame without contact both bits are clear and the next touch counts
    // again.
    m_u32Flags = (m_u32Flags & ~(FlagHitBefore | FlagHitNow)) | ((m_u32Flags & FlagHitNow) ? FlagHitBefore : 0u);
}

void CKHkCrumblyZone::OnStart()
{
    m_u32Flags &= ~(FlagHitBefore | FlagHitNow);
    // After a checkpoint load this is where a count of 0 becomes the broken node, which IsBroken
    // and so Activate rely on.
    CSGLeaf* pWanted = GetHitsLeft() > 0 ? m_pIntactNode : m_pBrokenNode;
    if (pWanted && pWanted != m_pNode)
    {
        SetNode(pWanted);
        // The new node stays hidden until Activate shows it.
        KMecaShowNode(pWanted, false);
    }
    SwitchWall(false);
}

void CKHkCrumblyZone::Activate()
{
    const bool bIntact = !IsBroken();
    SwitchWall(bIntact);
    SwitchCollision(bIntact);
    MarkPathCells(bIntact);
    // SwitchWall gives no notice when the zone has no wall, so the change is reported here in
    // either case.
    CrumblyCollisionChanged();
    KMecaShowNode(m_pNode, true);
}

void CKHkCrumblyZone::Deactivate()
{
    // The collision object and the path cells keep the state that Activate or Break gave them.
    SwitchWall(false);
    KMecaShowNode(m_pNode, false);
}

void CKHkCrumblyZone::SwitchWall(bool a_bOn)
{
    if (!m_pWall)
        return;
    m_pWall->m_uStateFlags = std::uint16_t(a_bOn ? (m_pWall->m_uStateFlags | ICollisionMesh::StateActive)
                                                 : (m_pWall->m_uStateFlags & ~ICollisionMesh::StateActive));
    CrumblyCollisionChanged();
}

void CKHkCrumblyZone::SwitchCollision(bool a_bOn)
{
    if (!m_pCollision)
        return;
    // With a collision service, the volume is switched through it; without one, only the volume's
    // own pair flag is set or cleared.
    if (CKSrvCollision* pCollision = CrumblyCollision())
    {
        if (a_bOn)
            pCollision->EnableVolume(m_pCollision);
        else
            pCollision->DisableVolume(m_pCollision);
    }
    else
        m_pCollision->m_uVolumeFlags = std::uint8_t(a_bOn ? (m_pCollision->m_uVolumeFlags | IKBoundingVolume::FlagPairs)
                                                         : (m_pCollision->m_uVolumeFlags & ~IKBoundingVolume::FlagPairs));
}

void CKHkCrumblyZone::MarkPathCells(bool a_bBlocked)
{
    const auto* pBox = dynamic_cast<const CKAABB*>(m_pCollision);
    auto* pPaths = KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
    // Only an axis-aligned box can be marked. The default sector 0xFFFF is 65535 as an int and is
    // normally turned away here as beyond the node count.
    if (!pBox || !pPaths || int(m_u16PathSector) >= pPaths->GetNodeCount())
        return;
    const KV3d vMin{pBox->GetMin(0), pBox->GetMin(1), pBox->GetMin(2)};
    const KV3d vMax{pBox->GetMax(0), pBox->GetMax(1), pBox->GetMax(2)};
    pPaths->MarkBox(int(m_u16PathSector), vMin, vMax, a_bBlocked);
}
