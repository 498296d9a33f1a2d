/*
 * Runs a level's crate stacks: it sets free stacks on entering beacons, takes them off leaving
 * ones, and passes on hits, chain collapses and break effects. Whether a beacon is occupied and
 * how many crates and bonuses it has is kept in the beacon service's state bits, not in the
 * stacks. Messages release stacks or raise FlagPlacement, and UpdatePlacement does the placing
 * later. Loose pieces travel between stacks and a linked free list. Releasing and placing call out
 * to code that may destroy the group or the component, so a false answer means that no member may
 * be touched any more.
 */
#include "Legacy/Gameplay/Mechanisms/CKCrateCpnt.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrate.h"
#include "Legacy/Gameplay/Mechanisms/KBeaconBlockMessages.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace
{
const CKTClassRegistration<CKCrateCpnt> s_oCrateCpntRegistration(6, 5);

// The pieces a free list walk visits at most (a list that loops ends).
constexpr std::uint32_t CrateMaxFreePieces = 4096;
// The record after the five references.
constexpr std::int64_t CrateRecordTail = 24 + 1 + 448 + 224 + 16 + 2 + 1;

void CrateShake(float a_fAmplitude, float a_fDuration)
{
    if (auto* pCamera = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService))
        pCamera->RequestShake(a_fAmplitude, 0.0f, 1, a_fDuration, 6.0f);
}

// Every stack of the component's group, in list order, as WalkHooks walks
// them while the function calls out (a release's breaks, bonuses and
// collision notices): a stack that left the group meanwhile is passed over
// (also one built in its storage), one added waits. False when the group
// (released or destroyed) or the component went: the walk ended and the
// caller touches nothing of the component.
template<class TFunction>
[[nodiscard]] bool CrateWalkStacks(CKGrpCrate* a_pGroup, const oCLifeAnchor& a_rCpnt, TFunction&& a_rFunction)
{
    // No group counts as a finished walk, so callers carry on as if every stack had been visited.
    if (!a_pGroup)
        return true;
    // The guard is a local taken before the first call out, so it can still be asked once the
    // component is gone.
    const oCLifeGuard oCpnt(a_rCpnt);
    const bool bGroupStays = a_pGroup->WalkHooks([&](IKHook& a_rHook) {
        // Hooks of another class are passed over without ending the walk.
        if (auto* pCrate = KCastRef<CKHkCrate>(&a_rHook))
            a_rFunction(*pCrate);
        // Answering false stops the walk as soon as a call has taken the component with it.
        return oCpnt.IsAlive();
    });
    return bGroupStays && oCpnt.IsAlive();
}

// The beacons of a run of sets, each with its id, until the function
// answers false.
template<class TFunction>
void CrateForEachBeacon(CSBeaconSet* a_pSets, TFunction&& a_rFunction)
{
    std::uint32_t uSets = 0;
    for (CSBeaconSet* pSet = a_pSets; pSet && uSets < KMaxFrameworkList; pSet = pSet->m_pNext, ++uSets)
    {
        CSBeaconHandle oHandle;
        pSet->BeginIteration(oHandle);
        // At most 255 beacons of a set are visited. Next moves the handle on, so it is called
        // exactly once a round.
        for (std::uint32_t i = 0; i < pSet->m_uCount && i < 255; ++i)
            if (!a_rFunction(pSet->Next(oHandle, nullptr)))
                return;
    }
}

// The beacons of a run of sets as CrateForEachBeacon walks them, each with
// its id, whether a stack stands on it and its crate count (what the
// service's GetBeaconFlag6 and GetBeaconBits3 answer), until the function
// answers false.
template<class TFunction>
void CrateForEachBeaconState(const CKSrvBeacon& a_rService, CSBeaconSet* a_pSets, TFunction&& a_rFunction)
{
    std::uint32_t uSets = 0;
    for (CSBeaconSet* pSet = a_pSets; pSet && uSets < KMaxFrameworkList; pSet = pSet->m_pNext, ++uSets)
    {
        // Where the set's handles name the set, its state bits are read in
        // place.
        const CSBeaconBits* pBits = a_rService.GetNamedSetBits(pSet);
        // The reader goes by index and Next by handle, so both must step through the set in the
        // same order: round i reads the state of the beacon whose id Next has just given.
        const CSBeaconStateReader oStates(*pSet, pBits);
        CSBeaconHandle oHandle;
        pSet->BeginIteration(oHandle);
        for (std::uint32_t i = 0; i < pSet->m_uCount && i < 255; ++i)
        {
            const std::uint32_t uId = pSet->Next(oHandle, nullptr);
            // A set without named bits is asked through the service, id by id; both ways give the
            // function the same kind of answer.
            const bool bOccupied = pBits ? oStates.Read(i, CKCrateCpnt::StateOccupied, 1) != 0
                                         : a_rService.GetBeaconFlag6(uId) != 0;
            const std::uint32_t uCrates = pBits ? oStates.Read(i, CKCrateCpnt::StateCrates, 3)
                                                : a_rService.GetBeaconBits3(uId, CKCrateCpnt::StateCrates);
            if (!a_rFunction(uId, bOccupied, uCrates))
                return;
        }
    }
}

// The first stack of a group that is not placed, from where the last
// answer stood on (placing a stack frees no other, so the stacks before it
// stay placed), while the placing calls out. The stacks are the group's
// when the walk began, each held by its place in the list
// (IKHook::m_oGroupPlace), so that one that left the group meanwhile (or
// was destroyed, or one built in its storage) is passed over and one added
// waits for the next pass; at most KMaxFrameworkList of them (a list linked
// since Prepare may loop). The group released or destroyed ends the walk:
// Gone says so.
class KCrateFreeStacks
{
public:
    explicit KCrateFreeStacks(CKGrpCrate* a_pGroup);
    // The stack is only offered, not taken: the same one is answered again until it is placed or
    // leaves the group.
    CKHkCrate* First();
    // Without a group there is no guard and this stays false, so a component with no group is not
    // taken for one that lost it.
    bool Gone() const { return m_oGroup && !m_oGroup->IsAlive(); }

private:
    // These pointers may outlive their stacks; the guard at the same index in m_pPlaces must be
    // asked before one is followed.
    std::vector<IKHook*> m_vpStacks;
    std::unique_ptr<std::optional<oCLifeGuard>[]> m_pPlaces;
    std::optional<oCLifeGuard> m_oGroup;
    std::size_t m_uNext = 0;
};

KCrateFreeStacks::KCrateFreeStacks(CKGrpCrate* a_pGroup)
{
    if (!a_pGroup)
        return;
    m_oGroup.emplace(a_pGroup->m_oLife);
    // The whole list is copied before anything calls out, so later changes to the links cannot
    // lead the walk astray.
    for (IKHook* p = a_pGroup->GetFirstHook(); p && m_vpStacks.size() < KMaxFrameworkList; p = p->m_pNextHook)
        m_vpStacks.push_back(p);
    m_pPlaces = std::make_unique<std::optional<oCLifeGuard>[]>(m_vpStacks.size());
    for (std::size_t i = 0; i < m_vpStacks.size(); ++i)
        m_pPlaces[i].emplace(m_vpStacks[i]->m_oGroupPlace);
}

CKHkCrate* KCrateFreeStacks::First()
{
    if (Gone())
        return nullptr;
    for (; m_uNext < m_vpStacks.size(); ++m_uNext)
    {
        const std::optional<oCLifeGuard>& rPlace = m_pPlaces[m_uNext];
        // The guard comes before the cast, because the cast already reads the stack, which may be
        // destroyed by now.
        if (!rPlace->IsAlive())
            continue;
        // The index is not moved on when a stack is answered. The next call tests that stack again
        // and steps past it once it is placed.
        if (auto* pCrate = KCastRef<CKHkCrate>(m_vpStacks[m_uNext]); pCrate && !pCrate->IsPlaced())
            return pCrate;
    }
    return nullptr;
}

} // namespace

const CSBeacon* KCrateBeacon(std::uint32_t a_uBeaconId)
{
    CKSrvBeacon* pService = KGetBeaconService();
    // Null comes back without a service, so callers test the answer before they read the beacon.
    return pService ? reinterpret_cast<const CSBeacon*>(pService->GetBeaconData(a_uBeaconId)) : nullptr;
}

KV3d KCrateBeaconPosition(const CSBeacon& a_rBeacon)
{
    // Beacon coordinates are stored as multiples of PositionUnit and are scaled to world units
    // here.
    return {a_rBeacon.m_aiPosition[0] * CSBeacon::PositionUnit, a_rBeacon.m_aiPosition[1] * CSBeacon::PositionUnit,
            a_rBeacon.m_aiPosition[2] * CSBeacon::PositionUnit};
}

std::uint32_t KCrateBeaconState(std::uint32_t a_uBeaconId, int a_iOffset)
{
    CKSrvBeacon* pService = KGetBeaconService();
    // Without a service the answer is 0, which BlockPaths takes as a beacon with no crates.
    return pService ? pService->GetBeaconBits3(a_uBeaconId, a_iOffset) : 0;
}

void KCrateSetBeaconState(std::uint32_t a_uBeaconId, int a_iOffset, std::uint32_t a_uValue)
{
    if (CKSrvBeacon* pService = KGetBeaconService())
        pService->SetBeaconBits3(a_uBeaconId, a_iOffset, a_uValue);
}

bool KCrateBeaconOccupied(std::uint32_t a_uBeaconId)
{
    CKSrvBeacon* pService = KGetBeaconService();
    return pService && pService->GetBeaconFlag6(a_uBeaconId) != 0;
}

void KCrateSetBeaconOccupied(std::uint32_t a_uBeaconId, bool a_bOccupied)
{
    if (CKSrvBeacon* pService = KGetBeaconService())
        pService->SetBeaconBit(a_uBeaconId, CKCrateCpnt::StateOccupied, a_bOccupied ? 1 : 0);
}

bool KCrateWithin(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius)
{
    const float fX = a_rA.x - a_rB.x, fY = a_rA.y - a_rB.y, fZ = a_rA.z - a_rB.z;
    // The box test turns far points away before squares are needed, but the sphere decides. With
    // radius 2, an offset of (1.5, 1.5, 0) passes the box, yet its 4.5 is above 4 and it is
    // outside. A distance equal to the radius is within.
    if (fX > a_fRadius || fX < -a_fRadius || fY > a_fRadius || fY < -a_fRadius || fZ > a_fRadius || fZ < -a_fRadius)
        return false;
    return fX * fX + fY * fY + fZ * fZ <= a_fRadius * a_fRadius;
}

float KCrateFraction()
{
    // An oRand value of 0 gives 0.0 and 32767 gives 1.0.
    return float(oRand()) / 32767.0f;
}

int CKCrateCpnt::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel && a_iKind != KSaveCheckpoint)
        return 1;
    KRegisterForSave(this);
    // A checkpoint takes in the component alone; the group, sounds, effect, scrap and pieces are
    // declared for a level only.
    if (a_iKind != KSaveLevel)
        return 1;
    IKSerializable* apOwned[] = {m_pCrateGroup, m_pSounds, m_pBreakFx, m_pScrap};
    for (IKSerializable* p : apOwned)
        if (p)
            p->DeclareSave(a_iKind);
    std::uint32_t uCount = 0;
    // Free pieces are linked on the component's own list, so they are declared here one by one.
    // The count ends a list that loops.
    for (CSGLeaf* p = m_pFreePieces; p && uCount < CrateMaxFreePieces; p = p->m_pNext, ++uCount)
        p->DeclareSave(a_iKind);
    return 1;
}

int CKCrateCpnt::Save(IKFile* a_pFile, int a_iKind)
{
    // A checkpoint writes nothing here, although DeclareSave registers the component for it.
    if (a_iKind != KSaveLevel)
        return 1;
    // Load reads the fields in this same order and with these same sizes, so a change here needs
    // the same change there and in CrateRecordTail.
    KWriteObjectRef(a_pFile, m_pCrateGroup);
    KWriteObjectRef(a_pFile, m_pBreakFx);
    KWriteObjectRef(a_pFile, m_pSounds);
    KWriteObjectRef(a_pFile, m_pScrap);
    KWriteObjectRef(a_pFile, m_pFreePieces);
    const float afFloats[6] = {m_fCrateHeight, m_fFallAccel, m_fLandSpeed, m_fChainRadius, m_fChainMaxDelay, m_fScrapSpeed};
    a_pFile->WriteValues(afFloats, 4, 6);
    a_pFile->WriteValues(&m_u8ScrapCount, 1, 1);
    a_pFile->WriteValues(m_afLayoutXZ, 4, LayoutEntries * 2);
    a_pFile->WriteValues(m_afLayoutYaw, 4, LayoutEntries);
    a_pFile->WriteValues(m_aiBonusKind, 4, 4);
    a_pFile->WriteValues(&m_u16Flags, 2, 1);
    // The record closes with one byte that Load reads and drops; it must be written to keep the
    // length.
    const std::uint8_t uZero = 0;
    a_pFile->WriteValues(&uZero, 1, 1);
    return 1;
}

int CKCrateCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // The filter is not part of the record, so one set before the load is lost and has to be set
    // again afterwards.
    m_pfnHitFilter = nullptr;
    // Five references of 4 bytes and a tail of 716 make 736 bytes. A shorter record is refused
    // before any field is read.
    if (!KRecordHolds(a_pFile, 20 + CrateRecordTail))
        return 0;
    float afFloats[6] = {};
    std::uint8_t uIgnored = 0;
    // Reading stops at the first part that fails. References and tables read before it already
    // hold their new values, while the six floats are copied over only once everything has been
    // read.
    if (!KReadKindRef(a_pFile, m_pCrateGroup, CKGrpCrate::ClassWord)
        || !KReadKindRef(a_pFile, m_pBreakFx, CParticlesNodeFx::ClassWord)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
        || !KReadKindRef(a_pFile, m_pScrap, IKProjectileType::ClassWord)
        || !KReadKindRef(a_pFile, m_pFreePieces, CSGLeaf::ClassWord) || a_pFile->ReadValues(afFloats, 4, 6) != 24
        || a_pFile->ReadValues(&m_u8ScrapCount, 1, 1) != 1
        || a_pFile->ReadValues(m_afLayoutXZ, 4, LayoutEntries * 2) != 4 * LayoutEntries * 2
        || a_pFile->ReadValues(m_afLayoutYaw, 4, LayoutEntries) != 4 * LayoutEntries
        || a_pFile->ReadValues(m_aiBonusKind, 4, 4) != 16 || a_pFile->ReadValues(&m_u16Flags, 2, 1) != 2
        || a_pFile->ReadValues(&uIgnored, 1, 1) != 1)
        return 0;
    m_fCrateHeight = afFloats[0];
    m_fFallAccel = afFloats[1];
    m_fLandSpeed = afFloats[2];
    m_fChainRadius = afFloats[3];
    m_fChainMaxDelay = afFloats[4];
    m_fScrapSpeed = afFloats[5];
    return 1;
}

int CKCrateCpnt::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iMessage = a_iMessage & 0xFFFF;
    // Beacon messages pack two numbers into the parameter instead of a pointer: the beacon kind in
    // the high byte and the sector in the low one. 0x0305 is kind 3, sector 5.
    const int iValue = int(reinterpret_cast<std::uintptr_t>(a_pParameter) & 0xFFFFu);
    switch (iMessage)
    {
    case CKSrvCollision::MessagePairContacts:
    {
        // A link of no crate ends the list and answers 3.
        int iAnswer = 0;
        (void)KWalkContacts(static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
                            [this, &iAnswer](CSPairContactLink& r)
                            {
                                IKBoundingVolume* pFirst = r.m_pPair ? r.m_pPair->m_pFirst : nullptr;
                                IKBoundingVolume* pSecond = r.m_pPair ? r.m_pPair->m_pSecond : nullptr;
                                // The crate may be on either side of the pair. The first volume is
                                // tried before the second, so when both belong to crates the first
                                // one's stack takes the hit. pPiece ends up as the crate's volume
                                // and pOther as what touched it.
                                auto* pCrate =
                                    pFirst ? KCastKindRef<CKHkCrate>(pFirst->m_pOwner, CKHkCrate::ClassWord) : nullptr;
                                IKBoundingVolume* pPiece = pFirst;
                                IKBoundingVolume* pOther = pSecond;
                                if (!pCrate)
                                {
                                    pCrate = pSecond ? KCastKindRef<CKHkCrate>(pSecond->m_pOwner, CKHkCrate::ClassWord)
                                                     : nullptr;
                                    pPiece = pSecond;
                                    pOther = pFirst;
                                }
                                if (!pCrate)
                                {
                                    iAnswer = 3;
                                    return false;
                                }
                                HitStack(pCrate, pOther, pPiece);
                                return true;
                            });
        return iAnswer;
    }
    case CKSrvCollision::MessageProjectileContacts:
    {
        int iAnswer = 0;
        (void)KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                            [this, &iAnswer](CSProjectileContactLink& r)
                            {
                                // A projectile report tells the two volumes apart itself, so the
                                // crate is looked for only on the wall's side.
                                IKBoundingVolume *pHitting = nullptr, *pWall = nullptr;
                                KMecaReportVolumes(r, pHitting, pWall);
                                auto* pCrate =
                                    pWall ? KCastKindRef<CKHkCrate>(pWall->m_pOwner, CKHkCrate::ClassWord) : nullptr;
                                if (!pCrate)
                                {
                                    iAnswer = 3;
                                    return false;
                                }
                                HitStack(pCrate, pHitting, pWall);
                                return true;
                            });
        return iAnswer;
    }
    case CKSrvBeacon::MessageWriteData:
    case CKSrvBeacon::MessageReadData:
        KAnswerBeaconBlockMessage(iMessage, a_pParameter);
        return 0;
    case CKSrvBeacon::MessageRestored:
        // The flag makes the next UpdatePlacement mark the path boxes again; the placing of stacks
        // does not wait for it.
        m_u16Flags |= FlagPlacement;
        return 0;
    case CKSrvBeacon::MessageFirstLoad:
        if (m_u16Flags & FlagRefill)
        {
            // Stacks come off before the refill, so none still stands on a beacon whose occupied
            // bit is about to be cleared. On false the component may be gone, and so the flag
            // below is not touched.
            if (!ReleaseAll())
                return 0;
            RefillBeacons(iValue >> 8, iValue & 0xFF);
        }
        m_u16Flags |= FlagPlacement;
        return 0;
    case CKSrvBeacon::MessageUnloading:
        // FlagPlacement is a member, so it is raised only when the component outlived the release.
        if (!ReleaseSector(iValue & 0xFF))
            return 0;
        m_u16Flags |= FlagPlacement;
        return 0;
    default:
        return 1;
    }
}

bool CKCrateCpnt::AdmitsHit(IKBoundingVolume* a_pHitting, IKBoundingVolume* a_pPiece)
{
    // Without a filter, every hit is admitted.
    return !m_pfnHitFilter || m_pfnHitFilter(a_pHitting, a_pPiece, this);
}

void CKCrateCpnt::HitStack(CKHkCrate* a_pCrate, IKBoundingVolume* a_pHitting, IKBoundingVolume* a_pPiece)
{
    if (AdmitsHit(a_pHitting, a_pPiece) && !a_pCrate->OnHit(a_pHitting, a_pPiece))
        return; // the crate or the component went; the contacts' walk reads the component's life
}

void CKCrateCpnt::RequestPlacement(int a_iBeaconKind)
{
    (void)a_iBeaconKind;
    m_u16Flags |= FlagPlacement;
    // The breaks that PlayBreak has counted are forgotten, as at the end of UpdatePlacement.
    m_u8BreakCount = 0;
}

bool CKCrateCpnt::ReleaseStack(CKHkCrate* a_pCrate)
{
    // A stack already collapsing is broken at once and any other is cleared. False means that the
    // stack went, so it can no longer be asked to leave its beacon.
    if (!(a_pCrate->IsCollapsing() ? a_pCrate->BreakAll() : a_pCrate->ClearStack()))
        return false;
    a_pCrate->LeaveBeacon();
    return true;
}

bool CKCrateCpnt::ReleaseSector(int a_iSectorSlot)
{
    return CrateWalkStacks(m_pCrateGroup, m_oAnchor, [&](CKHkCrate& r) {
        // IsPlaced is asked first, because the beacon id is used only for a stack that stands on a
        // beacon.
        if (r.IsPlaced() && CSBeaconHandle::SectorOf(r.m_u32BeaconId) == a_iSectorSlot)
            (void)ReleaseStack(&r); // the walk passes over a stack that went
    });
}

bool CKCrateCpnt::ReleaseAll()
{
    return CrateWalkStacks(m_pCrateGroup, m_oAnchor, [&](CKHkCrate& r) {
        if (r.IsPlaced())
            (void)ReleaseStack(&r); // the walk passes over a stack that went
    });
}

void CKCrateCpnt::RefillBeacons(int a_iBeaconKind, int a_iSector)
{
    CKSrvBeacon* pService = KGetBeaconService();
    if (!pService)
        return;
    CrateForEachBeacon(pService->GetSectorSets(std::uint8_t(a_iBeaconKind), a_iSector), [&](std::uint32_t a_uId) {
        const CSBeacon* pBeacon = KCrateBeacon(a_uId);
        // The bit is cleared even when the beacon's record is not found; the counts need the
        // record and then stay as they were.
        KCrateSetBeaconOccupied(a_uId, false);
        if (pBeacon)
        {
            // The parameter's lowest three bits are the crates and the next three the bonuses,
            // each 0 to 7. A parameter of 29 gives 5 crates and 3 bonuses.
            KCrateSetBeaconState(a_uId, StateCrates, pBeacon->m_uParameter & 7u);
            KCrateSetBeaconState(a_uId, StateBonuses, (pBeacon->m_uParameter >> 3) & 7u);
        }
        return true;
    });
}

void CKCrateCpnt::BlockPaths(int a_iBeaconKind)
{
    CKSrvBeacon* pService = KGetBeaconService();
    if (!pService)
        return;
    CSBeaconSet* pSecond = nullptr;
    CSBeaconSet* pSets = pService->FindBeacons(std::uint8_t(a_iBeaconKind), 0, &pSecond, nullptr);
    // Half the diagonal of a square as wide as the crate is high. A height of 1.0 gives 0.707 to
    // each side, enough to cover such a crate however it is turned about the vertical.
    const float fHalf = m_fCrateHeight * 0.70710677f;
    CrateForEachBeacon(pSets, [&](std::uint32_t a_uId) {
        const CSBeacon* pBeacon = KCrateBeacon(a_uId);
        // A beacon whose crates are used up is not marked, whether or not a stack stands there.
        if (!pBeacon || KCrateBeaconState(a_uId, StateCrates) == 0)
            return true;
        const KV3d v = KCrateBeaconPosition(*pBeacon);
        // Both corners have the beacon's own height, so the box is flat.
        KMarkPathBox(v, {v.x - fHalf, v.y, v.z - fHalf}, {v.x + fHalf, v.y, v.z + fHalf}, true);
        return true;
    });
}

bool CKCrateCpnt::UpdatePlacement(int a_iBeaconKind, IKTime* a_pTime)
{
    (void)a_pTime;
    CKSrvBeacon* pService = KGetBeaconService();
    if (pService)
    {
        CSBeaconSet* pLeaving = nullptr;
        CSBeaconSet* pEntering = pService->FindBeacons(std::uint8_t(a_iBeaconKind), 7, &pLeaving, nullptr);
        // This leaves before FlagPlacement is cleared, so a pending marking of the paths waits for
        // a later pass.
        if (m_u16Flags & FlagCratesOff)
            return ReleaseAll();
        bool bChanged = false;
        CrateForEachBeacon(pLeaving, [&](std::uint32_t a_uId) {
            if (KCrateBeaconOccupied(a_uId))
            {
                // Only the bit changes here. The stacks are released afterwards in a single walk
                // that looks for placed stacks whose beacon is no longer occupied, instead of one
                // search for each beacon.
                KCrateSetBeaconOccupied(a_uId, false);
                bChanged = true;
            }
            return true;
        });
        // Leaving beacons are dealt with before entering ones, so that a stack released here can
        // be placed again in the same pass. Nothing is walked when no bit changed.
        if (bChanged && !CrateWalkStacks(m_pCrateGroup, m_oAnchor, [&](CKHkCrate& r) {
                if (r.IsPlaced() && !KCrateBeaconOccupied(r.m_u32BeaconId))
                    (void)ReleaseStack(&r); // the walk passes over a stack that went
            }))
            return false;
        // Placing stops with the first beacon that finds no free stack (with
        // none free, the walk would change nothing); a placing that lets the
        // group or the component go ends the pass.
        const oCLifeGuard oCpnt(m_oAnchor);
        KCrateFreeStacks oFree(m_pCrateGroup);
        // Asked once before the walk, so that no beacon state is read when every stack is already
        // placed.
        if (oFree.First())
            CrateForEachBeaconState(*pService, pEntering, [&](std::uint32_t a_uId, bool a_bOccupied,
                                                              std::uint32_t a_uCrates) {
                // A beacon that has its stack, or has no crates left, uses up no free stack.
                if (a_bOccupied || a_uCrates == 0)
                    return true;
                CKHkCrate* pFree = oFree.First();
                if (!pFree)
                    return false;
                // A stack that went is passed over by the free stacks.
                (void)pFree->PlaceOnBeacon(a_uId);
                return oCpnt.IsAlive() && !oFree.Gone();
            });
        // Checked again after the walk, because the lambda's answer only stops the walk and does
        // not say why.
        if (!oCpnt.IsAlive() || oFree.Gone())
            return false;
    }
    // This part is reached without a beacon service too; BlockPaths then marks nothing, but the
    // flag is still cleared.
    if (m_u16Flags & FlagPlacement)
    {
        BlockPaths(a_iBeaconKind);
        m_u16Flags &= std::uint16_t(~FlagPlacement);
    }
    m_u8BreakCount = 0;
    return true;
}

CSGLeaf* CKCrateCpnt::TakePiece()
{
    CSGLeaf* pPiece = m_pFreePieces;
    // The list may run out, so the caller has to cope with null.
    if (!pPiece)
        return nullptr;
    m_pFreePieces = pPiece->m_pNext;
    // The piece must not keep its link into the free list, because m_pNext also links the children
    // of a branch.
    pPiece->m_pNext = nullptr;
    // A piece the level hung somewhere comes off there first.
    if (pPiece->m_pParent)
        pPiece->m_pParent->RemoveChild(pPiece);
    return pPiece;
}

void CKCrateCpnt::ReturnPieces(CSGLeaf** a_ppPieces, int a_iCount)
{
    // Going backwards puts the first piece at the head of the list. A, B and C are pushed as C, B,
    // A, and TakePiece hands them out again as A, B, C.
    for (int i = a_iCount; i-- > 0;)
    {
        CSGLeaf* pPiece = a_ppPieces[i];
        // The caller's slot is emptied so that a piece given back is not used or returned twice;
        // slots already null are skipped.
        a_ppPieces[i] = nullptr;
        if (!pPiece)
            continue;
        // The piece leaves its parent before m_pNext is overwritten, since the parent's child list
        // runs through that same link.
        if (pPiece->m_pParent)
            pPiece->m_pParent->RemoveChild(pPiece);
        KMecaShowNode(pPiece, false);
        pPiece->m_pNext = m_pFreePieces;
        m_pFreePieces = pPiece;
        if (IKBoundingVolume* pVolume = KMecaPieceVolume(pPiece))
        {
            // With the component as owner, a contact on this volume no longer leads OnMessage to
            // the stack that had the piece.
            pVolume->m_pOwner = this;
            KMecaSwitchVolume(pVolume, false);
        }
    }
}

bool CKCrateCpnt::TriggerChain(const KV3d& a_rPosition)
{
    return CrateWalkStacks(m_pCrateGroup, m_oAnchor, [&](CKHkCrate& r) {
        // Stacks already collapsing are left out, so two neighbours cannot keep restarting each
        // other. The random delay, from 0 to m_fChainMaxDelay, spreads the collapses over time.
        if (r.IsPlaced() && !r.IsCollapsing() && KCrateWithin(KMecaNodePosition(r.m_pNode), a_rPosition, m_fChainRadius))
            r.StartCollapse(KCrateFraction() * m_fChainMaxDelay);
    });
}

void CKCrateCpnt::PlayBreak(const KV3d& a_rPosition, const KV3d* a_pDirection)
{
    KMecaBurstAt(m_pBreakFx, a_rPosition, a_pDirection);
    // Without a scrap type the loop does not run, and the burst and the sound still play.
    for (int i = 0; m_pScrap && i < m_u8ScrapCount; ++i)
    {
        KV3d vThrow;
        if (a_pDirection)
        {
            // The direction is copied and brought to length 1 first, so the random part added to x
            // and z weighs the same however long the given vector was.
            vThrow = *a_pDirection;
            V3dNormalize(vThrow);
            vThrow.x += 2.0f * KCrateFraction();
            vThrow.z += 2.0f * KCrateFraction();
        }
        else
        {
            // Without a direction, x and z each lie between -2 and 2: a fraction of 0.25 gives
            // 1.0.
            vThrow.x = 2.0f * (1.0f - 2.0f * KCrateFraction());
            vThrow.z = 2.0f * (1.0f - 2.0f * KCrateFraction());
        }
        // The upward part replaces any y the direction had, so scrap flies up even from a downward
        // hit. The vector is not brought back to length 1 before the launch.
        vThrow.y = 1.0f;
        m_pScrap->Launch(a_rPosition, vThrow, m_fScrapSpeed, nullptr);
    }
    // Picks one of the sounds 0 to 3 for oRand values up to 32767; 20000 gives 80000 >> 15, which
    // is 2.
    const std::uint32_t uSound = std::uint32_t((oRand() * 4) >> 15);
    // The pitch runs from 1.8 at fraction 0 down to 0.8 at fraction 1.
    const float fPitch = (1.0f - 2.0f * KCrateFraction()) * 0.5f + 1.3f;
    KMecaPlaySound(m_pSounds, uSound, &a_rPosition, fPitch);
    if (m_u16Flags & FlagShakeOnBreak)
        CrateShake(0.15f, 1.0f);
    // Counts the breaks since the last placement pass; UpdatePlacement and RequestPlacement set it
    // back to 0.
    ++m_u8BreakCount;
}

void CKCrateCpnt::PlayBlast(const KV3d& a_rPosition)
{
    KMecaBurstAt(m_pBreakFx, a_rPosition);
    // Sound 5 lies outside the range PlayBreak picks from. The pitch varies only from 1.0 to about
    // 1.1.
    KMecaPlaySound(m_pSounds, 5, &a_rPosition, 1.0f + float(oRand()) / 32766.5f * 0.1f);
    // The blast's shake is weaker than a break's but lasts longer, 5.0 against 1.0. A blast throws
    // no scrap and does not add to the break count.
    if (m_u16Flags & FlagShakeOnBlast)
        CrateShake(0.07f, 5.0f);
}
