/*
 * Runs the collision work of a frame: tests volume pairs, then projectile spheres against volume
 * groups, tells the owners of what touched, and lastly updates the klusters. Pairs sit in an
 * inactive list or in an active list sorted by falling priority, and enabling or disabling a
 * volume merely raises a flag that the next UpdatePairs turns into list moves. Init creates the
 * sphere pool, which Load needs when its record names spheres; Load fills the tables and Clear
 * empties them. Owners may clear the tables while they are being told, so life anchors guard those
 * walks.
 */
#include "Legacy/Services/Collision/CKSrvCollision.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"

#include <algorithm>
#include <string>
#include <utility>

namespace
{
const CKTClassRegistration<CKSrvCollision> s_oServiceCollisionRegistration(1, 2);

// Read-only views of the records of the service that published last, for the free functions below.
// They point into that service's own storage and are null before the first publication.
const CSPairContact* s_pCollisionContacts = nullptr;
const CSProjectileSlot* s_pCollisionSlots = nullptr;
const CSVolumeGroup* s_pCollisionGroups = nullptr;
const oCLifeAnchor* s_pCollisionLinks = nullptr;

// A null volume has no flags, so callers need no check of their own.
bool CollisionVolumeHas(const IKBoundingVolume* a_pVolume, std::uint8_t a_uFlag)
{
    return a_pVolume && (a_pVolume->m_uVolumeFlags & a_uFlag) != 0;
}

// A pair index as a pair pointer: none for 0xFFFF, false past the pairs.
bool CollisionPairAt(std::vector<CSCollisionPair>& a_rPairs, std::uint16_t a_uIndex,
                     CSCollisionPair*& a_rpPair)
{
    if (a_uIndex == CSCollisionPair::NoIndex)
    {
        a_rpPair = nullptr;
        return true;
    }
    if (a_uIndex >= a_rPairs.size())
        return false;
    // Points into the vector's storage: resolve indices only once the vector has stopped growing.
    a_rpPair = &a_rPairs[a_uIndex];
    return true;
}

bool CollisionReadPairIndex(IKFile* a_pFile, std::vector<CSCollisionPair>& a_rPairs,
                            CSCollisionPair*& a_rpPair)
{
    std::uint16_t uIndex = 0;
    return KSceneReadValue(a_pFile, uIndex) && CollisionPairAt(a_rPairs, uIndex, a_rpPair);
}
} // namespace

bool KPairSides(const CSCollisionPair* a_pPair, const IKBaseClass* a_pOwner, const IKBoundingVolume*& a_rpOurs,
                const IKBoundingVolume*& a_rpOther)
{
    if (!a_pPair || !a_pPair->m_pFirst || !a_pPair->m_pSecond)
        return false;
    // If a_pOwner owns neither volume, the second counts as ours; if it owns both, the first does.
    // On a false return the outputs are untouched.
    const bool bFirst = a_pPair->m_pFirst->m_pOwner == a_pOwner;
    a_rpOurs = bFirst ? a_pPair->m_pFirst : a_pPair->m_pSecond;
    a_rpOther = bFirst ? a_pPair->m_pSecond : a_pPair->m_pFirst;
    return true;
}

const CSPairContact* KCollisionContacts()
{
    return s_pCollisionContacts;
}
const CSProjectileSlot* KCollisionProjectileSlots()
{
    return s_pCollisionSlots;
}
const oCLifeAnchor* KCollisionLinksLife()
{
    return s_pCollisionLinks;
}
// Null unless Load has read at least one group. Clear drops it because the groups lie in a vector
// whose storage it frees.
const CSVolumeGroup* KCollisionVolumeGroups()
{
    return s_pCollisionGroups;
}

CKSrvCollision::CKSrvCollision()
{
    m_uPriority = 210;
    // The touched list ends at this marker and not at null, because a null next link means that an
    // owner is not in the list. The last owner thus still has a link that is not null.
    m_pTouchedOwners = &m_oEndMarker;
    KFileInPages(&CKYellowPages::SetCollisionService, this);
}

CKSrvCollision::~CKSrvCollision()
{
    DestroySpheres();
    // Each view is withdrawn only if it still points at this service, since another one may have
    // published its own records in the meantime.
    if (s_pCollisionContacts == m_aContacts)
        s_pCollisionContacts = nullptr;
    if (s_pCollisionSlots == m_aSlots)
        s_pCollisionSlots = nullptr;
    if (s_pCollisionLinks == &m_oLinks)
        s_pCollisionLinks = nullptr;
    if (s_pCollisionGroups && (m_vGroups.empty() || s_pCollisionGroups == m_vGroups.data()))
        s_pCollisionGroups = nullptr;
    KWithdrawFromPages(&CKYellowPages::GetCollisionService, &CKYellowPages::SetCollisionService, this);
}

void CKSrvCollision::Trace(const char* a_pOperation) const
{
    if (KIsCallRecording())
        KRecordCall(std::string("Service2.") + a_pOperation);
}

void CKSrvCollision::Restart()
{
    Trace("Restart");
}
void CKSrvCollision::Stop()
{
    Trace("Stop");
}
void CKSrvCollision::Pause()
{
    Trace("Pause");
}
void CKSrvCollision::Resume()
{
    Trace("Resume");
}
// Leaves the tables standing; Clear empties them, called from Init and Load.
void CKSrvCollision::ReleaseLevel()
{
    Trace("ReleaseLevel");
}

// The groups are left out because their vector moves as it grows; Load publishes them once they
// are all read.
void CKSrvCollision::PublishRecords()
{
    s_pCollisionContacts = m_aContacts;
    s_pCollisionSlots = m_aSlots;
    s_pCollisionLinks = &m_oLinks;
}

void CKSrvCollision::EmptyTouchedOwners()
{
    // Every owner is in the list at most once: the walk ends after as many
    // owners as there are.
    std::size_t uSteps = 0;
    for (CSVolumeOwner* p = m_pTouchedOwners; p && p != &m_oEndMarker && uSteps++ <= m_vOwners.size();)
    {
        // The next owner must be read before the link is cleared. A null link is what tells
        // UpdatePairs that the owner may be added again.
        CSVolumeOwner* pNext = p->m_pNextTouched;
        p->m_pContacts = nullptr;
        p->m_pNextTouched = nullptr;
        p = pNext;
    }
    m_pTouchedOwners = &m_oEndMarker;
}

// The counters say how many lists are not empty, so both loops stop at the last one and do not
// start when there is none. Code that empties or starts a list must keep its counter in step.
void CKSrvCollision::ClearProjectileContacts()
{
    for (int k = 0; k < m_uUsedProjectiles && m_uSlotsWithContacts > 0; ++k)
        if (m_aSlots[k].m_pContacts)
        {
            m_aSlots[k].m_pContacts = nullptr;
            --m_uSlotsWithContacts;
        }
    for (std::size_t l = 0; l < m_vGroups.size() && m_uGroupsWithContacts > 0; ++l)
        if (m_vGroups[l].m_pContacts)
        {
            m_vGroups[l].m_pContacts = nullptr;
            --m_uGroupsWithContacts;
        }
}

void CKSrvCollision::Clear()
{
    // A pass telling owners of this level's contacts ends here, and so does
    // an owner's walk of its links.
    m_oTables.Invalidate();
    m_oLinks.Invalidate();
    // Has to come before the owners are freed, because the touched list runs through their
    // records.
    EmptyTouchedOwners();
    for (CSProjectileSlot& rSlot : m_aSlots)
        rSlot.m_pContacts = nullptr;
    m_uSlotsWithContacts = 0;
    m_uGroupsWithContacts = 0;
    // Compared before the swap, while data() still gives the published address.
    if (s_pCollisionGroups && !m_vGroups.empty() && s_pCollisionGroups == m_vGroups.data())
        s_pCollisionGroups = nullptr;
    // Swapping with a temporary releases the storage, which clear() would keep.
    std::vector<CSVolumeGroup>().swap(m_vGroups);
    std::vector<CSCollisionPair>().swap(m_vPairs);
    std::vector<CSVolumeOwner>().swap(m_vOwners);
    // Both list heads point into the pairs just freed.
    m_pActivePairs = nullptr;
    m_pInactivePairs = nullptr;
}

bool CKSrvCollision::QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut)
{
    // Answers for the projectile class alone, and only for the full pool size once the pool
    // exists. a_pOut is the address of a table pointer, and the table must have room for
    // ProjectileCount entries.
    if (a_iCategory != CKDynBSphereProjectile::Category || a_iClassId != CKDynBSphereProjectile::ClassId ||
        a_iCount != ProjectileCount || !a_pOut || !m_pSphereArray)
        return false;
    IKBaseClass** ppTable = *static_cast<IKBaseClass***>(a_pOut);
    if (!ppTable)
        return false;
    // Given in slot order, in which the spheres in use come first.
    for (int i = 0; i < ProjectileCount; ++i)
        ppTable[i] = m_aSlots[i].m_pSphere;
    return true;
}

int CKSrvCollision::DeclareSave(int a_iKind)
{
    if (KIsCallRecording())
        KRecordCall("Service2.DeclareSave(" + std::to_string(a_iKind) + ")");
    // Other kinds have nothing to declare, which still counts as success.
    if (a_iKind != KSaveLevel)
        return 1;
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(this, nullptr);
    for (CKDynBSphereProjectile* pSphere : m_apSpheres)
        if (pSphere)
            pSphere->DeclareSave(KSaveLevel);
    return 1;
}

void CKSrvCollision::WritePairIndex(IKFile* a_pFile, const CSCollisionPair* a_pPair) const
{
    // The index is the distance from the first pair, so the pointer must lead into m_vPairs: the
    // fourth pair is written as 3, and null as NoIndex.
    const std::uint16_t uIndex =
        a_pPair && !m_vPairs.empty() ? std::uint16_t(a_pPair - m_vPairs.data()) : CSCollisionPair::NoIndex;
    KSceneWriteValue(a_pFile, uIndex);
}

void CKSrvCollision::SaveProjectilePool(IKFile* a_pFile) const
{
    // Sorted in a copy, so that saving leaves the live slots and their contact lists as they are.
    CSProjectileSlot aCopy[ProjectileCount];
    std::copy(std::begin(m_aSlots), std::end(m_aSlots), aCopy);
    int iUsed = m_uUsedProjectiles;
    // Taken spheres move behind the used range and are not counted. With A, B, C in use and B
    // taken, the order becomes A, C, B and the count 2. Going backwards, the slot swapped in has
    // already been checked.
    for (int k = iUsed - 1; k >= 0; --k)
        if (aCopy[k].m_pSphere && aCopy[k].m_pSphere->IsTaken())
        {
            std::swap(aCopy[k], aCopy[iUsed - 1]);
            --iUsed;
        }
    KSceneWriteValue(a_pFile, std::uint8_t(iUsed));
    // Every slot is written, also those past the count, since Load wants each sphere of the pool
    // named once.
    for (const CSProjectileSlot& rSlot : aCopy)
        KSceneWriteRef(a_pFile, rSlot.m_pSphere);
}

int CKSrvCollision::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    KSceneWriteValue(a_pFile, std::uint16_t(m_vGroups.size()));
    SaveProjectilePool(a_pFile);
    for (const CSVolumeGroup& rGroup : m_vGroups)
    {
        KSceneWriteValue(a_pFile, rGroup.m_uMemberCount);
        for (int m = 0; m < rGroup.m_uMemberCount; ++m)
            KSceneWriteRef(a_pFile, rGroup.m_apMembers[m]);
    }
    KSceneWriteValue(a_pFile, std::uint16_t(m_vOwners.size()));
    KSceneWriteValue(a_pFile, std::uint16_t(m_vPairs.size()));
    WritePairIndex(a_pFile, m_pInactivePairs);
    WritePairIndex(a_pFile, m_pActivePairs);
    return 1;
}

bool CKSrvCollision::LoadGroups(IKFile* a_pFile, std::uint16_t a_uCount)
{
    // Grown as the groups are read: the count alone claims nothing.
    for (std::uint32_t g = 0; g < a_uCount; ++g)
    {
        CSVolumeGroup oGroup;
        // The limit must be checked before the loop below, which writes into an array of fixed
        // size.
        if (!KSceneReadValue(a_pFile, oGroup.m_uMemberCount) ||
            oGroup.m_uMemberCount > CSVolumeGroup::MaxMembers)
            return false;
        for (int m = 0; m < oGroup.m_uMemberCount; ++m)
            if (!KReadObjectRef(a_pFile, oGroup.m_apMembers[m]))
                return false;
        m_vGroups.push_back(oGroup);
    }
    return true;
}

bool CKSrvCollision::LoadPairs(IKFile* a_pFile, std::uint16_t a_uCount)
{
    // The links are read as indices first and become pointers once every
    // pair is in place.
    std::vector<std::uint16_t> vLinks;
    for (std::uint32_t p = 0; p < a_uCount; ++p)
    {
        CSCollisionPair oPair;
        std::uint16_t auLinks[3] = {};
        // The last read takes three values of two bytes and must return 6; anything less is a
        // truncated record.
        if (!KSceneReadValue(a_pFile, oPair.m_uFlags) || !KReadObjectRef(a_pFile, oPair.m_pFirst) ||
            !KReadObjectRef(a_pFile, oPair.m_pSecond) || !KSceneReadValue(a_pFile, oPair.m_auOwners[0]) ||
            !KSceneReadValue(a_pFile, oPair.m_auOwners[1]) || !KSceneReadValue(a_pFile, oPair.m_uPriority) ||
            a_pFile->ReadValues(auLinks, 2, 3) != 6)
            return false;
        // UpdatePairs uses these indices without checking them, so a bad one must be refused here.
        // This is also why the owners are loaded before the pairs.
        for (std::uint16_t uOwner : oPair.m_auOwners)
            if (uOwner != CSCollisionPair::NoIndex && uOwner >= m_vOwners.size())
                return false;
        m_vPairs.push_back(oPair);
        vLinks.insert(vLinks.end(), std::begin(auLinks), std::end(auLinks));
    }
    // Pointers taken during the first loop would be lost when the vector grows, and a link may
    // name a pair further on. The links of pair 2 are entries 6, 7 and 8.
    for (std::size_t p = 0; p < m_vPairs.size(); ++p)
    {
        CSCollisionPair& r = m_vPairs[p];
        if (!CollisionPairAt(m_vPairs, vLinks[3 * p], r.m_pNextOnOverlap) ||
            !CollisionPairAt(m_vPairs, vLinks[3 * p + 1], r.m_pNextOnMiss) ||
            !CollisionPairAt(m_vPairs, vLinks[3 * p + 2], r.m_pGroupLink))
            return false;
    }
    return true;
}

// Gives null for a pair that is not a member, and for a member whose link is missing, points to
// itself or leads to a pair that is not a head. The list code then treats such a member as a
// single pair.
CSCollisionPair* CKSrvCollision::GroupHeadOf(const CSCollisionPair* a_pMember) const
{
    if (!a_pMember || a_pMember->Kind() != CSCollisionPair::KindMember)
        return nullptr;
    CSCollisionPair* pHead = a_pMember->m_pGroupLink;
    return pHead && pHead != a_pMember && pHead->Kind() == CSCollisionPair::KindHead ? pHead : nullptr;
}

bool CKSrvCollision::LinkLoadedLists()
{
    // Each list is a chain through next on overlap; a pair met twice (a
    // loop, or the two lists sharing pairs) damages the record.
    for (CSCollisionPair& r : m_vPairs)
        r.m_uList = 0;
    // The list number doubles as the visited mark, hence the reset to 0 above. A pair reached from
    // neither head keeps 0.
    const auto Walk = [](CSCollisionPair* a_pFirst, std::uint8_t a_uList)
    {
        for (CSCollisionPair* p = a_pFirst; p; p = p->m_pNextOnOverlap)
        {
            if (p->m_uList != 0)
                return false;
            p->m_uList = a_uList;
        }
        return true;
    };
    if (!Walk(m_pInactivePairs, 1) || !Walk(m_pActivePairs, 2))
        return false;
    // The active bit follows the lists, and next on miss is the skip link of
    // the active list: past a head's members, else the next pair (a link
    // into another list or backwards could close a loop at run time).
    for (CSCollisionPair& r : m_vPairs)
    {
        r.m_uFlags = std::uint16_t(r.m_uList == 2 ? r.m_uFlags | CSCollisionPair::InActiveList
                                                  : r.m_uFlags & ~CSCollisionPair::InActiveList);
        // The loaded links on miss are replaced here, whatever they held.
        r.m_pNextOnMiss = r.m_pNextOnOverlap;
    }
    for (CSCollisionPair* p = m_pActivePairs; p; p = p->m_pNextOnOverlap)
        if (p->Kind() == CSCollisionPair::KindHead)
        {
            CSCollisionPair* pAfter = p->m_pNextOnOverlap;
            // For a head H followed by members a and b and then pair X, H's link on miss becomes
            // X. A head without members gets the next pair.
            while (pAfter && GroupHeadOf(pAfter) == p)
                pAfter = pAfter->m_pNextOnOverlap;
            p->m_pNextOnMiss = pAfter;
        }
    return true;
}

int CKSrvCollision::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    // The old tables go first, so a failed load leaves the service empty and not with the previous
    // level.
    Clear();
    std::uint16_t uGroups = 0, uOwners = 0, uPairs = 0;
    std::uint8_t uUsed = 0;
    CKDynBSphereProjectile* apSpheres[ProjectileCount] = {};
    bool bRead =
        KSceneReadValue(a_pFile, uGroups) && KSceneReadValue(a_pFile, uUsed) && uUsed <= ProjectileCount;
    for (int i = 0; bRead && i < ProjectileCount; ++i)
        bRead = KReadObjectRef(a_pFile, apSpheres[i]);
    // The slots take the pool's spheres in the record's order; a record
    // naming none of them keeps the slots as they are.
    const bool bNoSpheres =
        std::all_of(std::begin(apSpheres), std::end(apSpheres), [](auto* p) { return !p; });
    // Each sphere of the pool must be named exactly once, so the record can only reorder the pool,
    // not lose or double a sphere. A pool that was never created fails here as well.
    if (bRead && !bNoSpheres)
        for (int i = 0; bRead && i < ProjectileCount; ++i)
            bRead =
                std::count(std::begin(apSpheres), std::end(apSpheres), m_apSpheres[i]) == 1 && m_apSpheres[i];
    // The order matters: each step stops the chain on failure, and the pairs further down check
    // their owner indices against the owners read in between.
    bRead = bRead && LoadGroups(a_pFile, uGroups) && KSceneReadValue(a_pFile, uOwners) &&
            KSceneReadValue(a_pFile, uPairs);
    for (std::uint32_t o = 0; bRead && o < uOwners; ++o)
    {
        CSVolumeOwner oOwner;
        bRead = KReadObjectRef(a_pFile, oOwner.m_pOwner);
        if (bRead)
            m_vOwners.push_back(oOwner);
    }
    bRead = bRead && LoadPairs(a_pFile, uPairs) &&
            CollisionReadPairIndex(a_pFile, m_vPairs, m_pInactivePairs) &&
            CollisionReadPairIndex(a_pFile, m_vPairs, m_pActivePairs) && LinkLoadedLists();
    if (!bRead)
    {
        Clear();
        return 0;
    }
    // Slots and used count are written only after everything was read, so a failed load leaves the
    // pool's order alone.
    if (!bNoSpheres)
        for (int i = 0; i < ProjectileCount; ++i)
            m_aSlots[i] = CSProjectileSlot{nullptr, apSpheres[i]};
    m_uUsedProjectiles = uUsed;
    // Makes the next UpdatePairs compare the loaded lists with the current flags of the volumes.
    m_uFlags |= FlagActivatePending | FlagDeactivatePending;
    PublishRecords();
    // Taken last, when the vector no longer grows.
    s_pCollisionGroups = m_vGroups.empty() ? nullptr : m_vGroups.data();
    return 1;
}

void CKSrvCollision::Start()
{
    Trace("Start");
    EmptyTouchedOwners();
    // The lists go with their counters: a list left behind would be pushed
    // onto next frame with links that frame rewrites.
    for (CSProjectileSlot& rSlot : m_aSlots)
        rSlot.m_pContacts = nullptr;
    for (CSVolumeGroup& rGroup : m_vGroups)
        rGroup.m_pContacts = nullptr;
    m_uSlotsWithContacts = 0;
    m_uGroupsWithContacts = 0;
}

void CKSrvCollision::Update(IKTime* a_pTime)
{
    Trace("Update");
    // A missing time counts as running.
    if (a_pTime && a_pTime->GetState() != IKTime::Running)
        return;
    // False means an owner's answer cleared the tables or destroyed this service, so no member may
    // be touched from here on.
    if (!UpdatePairs() || !UpdateProjectileVolumes())
        return;
    UpdateKlusters();
}

int CKSrvCollision::Init()
{
    Trace("Init");
    PublishRecords();
    SetQueryStamp(0);
    m_uFlags = 0;
    Clear();
    s_pCollisionGroups = nullptr;
    KFillPairTestTable(m_apPairTests);
    m_pTouchedOwners = &m_oEndMarker;
    m_uSlotsWithContacts = 0;
    m_uGroupsWithContacts = 0;
    // The pool is created once. A repeated Init keeps its spheres, their slot order and the used
    // count.
    if (m_pSphereArray)
        return 1;
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    IKBaseClass* pArray =
        pFactory ? pFactory->CreateArray(CKDynBSphereProjectile::Category, CKDynBSphereProjectile::ClassId,
                                         ProjectileCount, nullptr)
                 : nullptr;
    auto* pFirst = dynamic_cast<CKDynBSphereProjectile*>(pArray);
    if (!pFirst)
    {
        // An array of another type is handed back to the factory before the failure is reported.
        if (pArray)
            pFactory->DestroyArray(pArray);
        return 0;
    }
    m_pSphereArray = pArray;
    m_uUsedProjectiles = 0;
    for (int i = 0; i < ProjectileCount; ++i)
    {
        // The factory returned one array, so the spheres lie next to each other and pointer steps
        // reach them.
        m_apSpheres[i] = pFirst + i;
        m_aSlots[i] = CSProjectileSlot{nullptr, m_apSpheres[i]};
    }
    return 1;
}

void CKSrvCollision::Shutdown()
{
    Trace("Shutdown");
    DestroySpheres();
}

// Can run twice, from Shutdown and then from the destructor: the second time all pointers are null
// and nothing is destroyed again. The spheres are cleared while their array still exists.
void CKSrvCollision::DestroySpheres()
{
    for (CKDynBSphereProjectile* pSphere : m_apSpheres)
        if (pSphere)
            pSphere->Clear();
    if (m_pSphereArray)
        if (const CKCoreFactory* pFactory = oGetLegacyFactory())
            pFactory->DestroyArray(m_pSphereArray);
    m_pSphereArray = nullptr;
    for (int i = 0; i < ProjectileCount; ++i)
    {
        m_apSpheres[i] = nullptr;
        m_aSlots[i] = CSProjectileSlot{};
    }
    // With no used slots and null spheres, AllocateProjectileVolume returns null until Init has
    // made a new pool.
    m_uUsedProjectiles = 0;
    m_uSlotsWithContacts = 0;
    m_pTouchedOwners = &m_oEndMarker;
}

void CKSrvCollision::EnableVolume(IKBoundingVolume* a_pVolume)
{
    if (!a_pVolume)
        return;
    // The pairs are not moved here but at the next UpdatePairs, and a repeated call raises no new
    // work. FlagPairs decides about the pair lists, FlagActive about the projectile pass.
    if (!(a_pVolume->m_uVolumeFlags & IKBoundingVolume::FlagPairs))
    {
        a_pVolume->m_uVolumeFlags |= IKBoundingVolume::FlagPairs;
        m_uFlags |= FlagActivatePending;
    }
    a_pVolume->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
}

void CKSrvCollision::DisableVolume(IKBoundingVolume* a_pVolume)
{
    if (!a_pVolume)
        return;
    // UpdatePairs removes pairs before it tests any, so a volume disabled between frames gives no
    // more pair contacts. One disabled while owners are being told still stands in this frame's
    // links.
    if (a_pVolume->m_uVolumeFlags & IKBoundingVolume::FlagPairs)
    {
        a_pVolume->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagPairs);
        m_uFlags |= FlagDeactivatePending;
    }
    a_pVolume->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagActive);
}

CKDynBSphereProjectile* CKSrvCollision::AllocateProjectileVolume()
{
    if (m_uUsedProjectiles >= ProjectileCount)
        return nullptr;
    // The used slots are the first m_uUsedProjectiles, so the next index is free: with 3 in use,
    // slot 3 is handed out and the count becomes 4.
    CKDynBSphereProjectile* pSphere = m_aSlots[m_uUsedProjectiles].m_pSphere;
    if (!pSphere)
        return nullptr;
    // Handed out inactive, so the projectile pass skips the sphere until it is enabled.
    pSphere->m_uVolumeFlags =
        std::uint8_t((pSphere->m_uVolumeFlags | IKBoundingVolume::FlagPooled | IKBoundingVolume::FlagTaken) &
                     ~IKBoundingVolume::FlagActive);
    pSphere->m_uKindCode = 0;
    pSphere->m_uKindMask = 0;
    ++m_uUsedProjectiles;
    return pSphere;
}

void CKSrvCollision::ReleaseProjectileVolume(CKDynBSphereProjectile* a_pSphere)
{
    if (!a_pSphere || !a_pSphere->IsPooled())
        return;
    a_pSphere->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagPooled);
    a_pSphere->m_pOwner = nullptr;
    for (int k = 0; k < m_uUsedProjectiles; ++k)
        if (m_aSlots[k].m_pSphere == a_pSphere)
        {
            // Lowered first, so that it names the last used slot for the swap. With 4 in use and
            // slot 1 released, slots 1 and 3 change places and 3 stay in use.
            --m_uUsedProjectiles;
            if (m_aSlots[k].m_pContacts)
            {
                // Dropped before the slot leaves the used range, because ClearProjectileContacts
                // looks no further than that range.
                m_aSlots[k].m_pContacts = nullptr;
                if (m_uSlotsWithContacts > 0)
                    --m_uSlotsWithContacts;
            }
            std::swap(m_aSlots[k], m_aSlots[m_uUsedProjectiles]);
            return;
        }
}

bool CKSrvCollision::TestPair(IKBoundingVolume* a_pFirst, IKBoundingVolume* a_pSecond,
                              CSPairContact* a_pContact) const
{
    return KTestVolumePair(m_apPairTests, a_pFirst, a_pSecond, a_pContact);
}

// ---------------------------------------------------------------- pair lists

void CKSrvCollision::PushInactive(CSCollisionPair* a_pPair)
{
    // Overwrites both links, so the pair must already be out of its old list and the caller must
    // have saved its next pair. The inactive list has no skips, hence two equal links.
    a_pPair->m_pNextOnOverlap = a_pPair->m_pNextOnMiss = m_pInactivePairs;
    m_pInactivePairs = a_pPair;
    a_pPair->m_uList = 1;
    a_pPair->m_uFlags &= std::uint16_t(~CSCollisionPair::InActiveList);
}

void CKSrvCollision::UnlinkInactive(CSCollisionPair* a_pPair)
{
    // Walking the address of the link treats the first pair like any other. Links on miss are not
    // mended, as the inactive list is walked through next on overlap alone.
    for (CSCollisionPair** pp = &m_pInactivePairs; *pp; pp = &(*pp)->m_pNextOnOverlap)
        if (*pp == a_pPair)
        {
            *pp = a_pPair->m_pNextOnOverlap;
            break;
        }
    a_pPair->m_uList = 0;
}

void CKSrvCollision::UnlinkActive(CSCollisionPair* a_pFirst, CSCollisionPair* a_pAfter)
{
    // Only the pair before the removed run and the head of its group point
    // into it.
    if (m_pActivePairs == a_pFirst)
        m_pActivePairs = a_pAfter;
    // Takes out the run from a_pFirst up to a_pAfter. For a head H with a member m followed by P,
    // removing P changes both links of m and the link on miss of H. Links inside the run are left
    // to the caller.
    for (CSCollisionPair* p = m_pActivePairs; p; p = p->m_pNextOnOverlap)
    {
        if (p->m_pNextOnOverlap == a_pFirst)
            p->m_pNextOnOverlap = a_pAfter;
        if (p->m_pNextOnMiss == a_pFirst)
            p->m_pNextOnMiss = a_pAfter;
    }
}

void CKSrvCollision::RemoveActivePair(CSCollisionPair* a_pPair)
{
    if (!a_pPair || a_pPair->m_uList != 2)
        return;
    if (a_pPair->Kind() == CSCollisionPair::KindHead)
    {
        // The head goes with the members that follow it.
        CSCollisionPair* pAfter = a_pPair->m_pNextOnMiss;
        UnlinkActive(a_pPair, pAfter);
        for (CSCollisionPair* p = a_pPair; p && p != pAfter;)
        {
            // Read before PushInactive rewrites the link. Each pair goes to the front, so the run
            // ends up in reverse order in the inactive list.
            CSCollisionPair* pNext = p->m_pNextOnOverlap;
            PushInactive(p);
            p = pNext;
        }
        return;
    }
    CSCollisionPair* pHead = GroupHeadOf(a_pPair);
    UnlinkActive(a_pPair, a_pPair->m_pNextOnOverlap);
    PushInactive(a_pPair);
    // Equal links on a head mean that no members are left behind it. If no owner wants the head's
    // own contacts either, it has nothing left to do and leaves too. The call goes one level deep,
    // since a head is not a member.
    if (pHead && pHead->m_uList == 2 && pHead->m_pNextOnOverlap == pHead->m_pNextOnMiss &&
        !pHead->WantsContacts())
        RemoveActivePair(pHead);
}

void CKSrvCollision::InsertActivePair(CSCollisionPair* a_pPair)
{
    if (!a_pPair || a_pPair->m_uList == 2)
        return;
    // Must leave the inactive list before its links are rewritten, or that list would continue
    // into the active one.
    if (a_pPair->m_uList == 1)
        UnlinkInactive(a_pPair);
    a_pPair->m_uList = 2;
    a_pPair->m_uFlags |= CSCollisionPair::InActiveList;
    if (CSCollisionPair* pHead = GroupHeadOf(a_pPair))
    {
        // A member follows its head at once.
        if (pHead->m_uList != 2)
            InsertActivePair(pHead);
        // The new member goes directly behind the head, before older members. The head's link on
        // miss stays, because it already points past the group.
        a_pPair->m_pNextOnOverlap = a_pPair->m_pNextOnMiss = pHead->m_pNextOnOverlap;
        pHead->m_pNextOnOverlap = a_pPair;
        return;
    }
    // Before the first unit (a pair, or a head with its members) of a lower
    // or equal priority.
    CSCollisionPair* pUnit = m_pActivePairs;
    CSCollisionPair* pPrevious = nullptr;
    CSCollisionPair* pPreviousLast = nullptr;
    // With active priorities 30, 20 and 10, a new 20 goes before the existing 20. Stepping by next
    // on miss passes whole groups, so a single pair never lands among the members of a head.
    while (pUnit && pUnit->m_uPriority > a_pPair->m_uPriority)
    {
        CSCollisionPair* pLast = pUnit;
        // The last pair of a unit is the one whose next on overlap is the unit's next on miss; for
        // a pair alone that is the pair itself.
        while (pLast->m_pNextOnOverlap && pLast->m_pNextOnOverlap != pUnit->m_pNextOnMiss)
            pLast = pLast->m_pNextOnOverlap;
        pPrevious = pUnit;
        pPreviousLast = pLast;
        pUnit = pUnit->m_pNextOnMiss;
    }
    a_pPair->m_pNextOnOverlap = a_pPair->m_pNextOnMiss = pUnit;
    if (!pPrevious)
    {
        m_pActivePairs = a_pPair;
        return;
    }
    // Both ways into the next unit must lead to the new pair: from the last member, and from the
    // head when it misses. If the head's link were left out, a miss there would jump over the new
    // pair.
    pPreviousLast->m_pNextOnOverlap = pPreviousLast->m_pNextOnMiss = a_pPair;
    pPrevious->m_pNextOnMiss = a_pPair;
}

void CKSrvCollision::DeactivatePairs()
{
    for (CSCollisionPair* p = m_pActivePairs; p;)
    {
        if (CollisionVolumeHas(p->m_pFirst, IKBoundingVolume::FlagPairs) &&
            CollisionVolumeHas(p->m_pSecond, IKBoundingVolume::FlagPairs))
        {
            p = p->m_pNextOnOverlap;
            continue;
        }
        // Chosen before the removal rewrites the links. A head takes its members with it, so the
        // walk goes on behind them.
        CSCollisionPair* pNext =
            p->Kind() == CSCollisionPair::KindHead ? p->m_pNextOnMiss : p->m_pNextOnOverlap;
        RemoveActivePair(p);
        p = pNext;
    }
    m_uFlags &= ~FlagDeactivatePending;
}

void CKSrvCollision::ActivatePairs()
{
    // The pairs to move are chained apart first: moving one can move its
    // group head, which may stand anywhere in the inactive list.
    CSCollisionPair* pMoved = nullptr;
    // Appending through the tail pointer keeps the order of the inactive list without a special
    // case for the first pair.
    CSCollisionPair** ppTail = &pMoved;
    for (CSCollisionPair* p = m_pInactivePairs; p; p = p->m_pNextOnOverlap)
        if (CollisionVolumeHas(p->m_pFirst, IKBoundingVolume::FlagPairs) &&
            CollisionVolumeHas(p->m_pSecond, IKBoundingVolume::FlagPairs) && p->WantsContacts())
        {
            *ppTail = p;
            ppTail = &p->m_pNextMoved;
        }
    *ppTail = nullptr;
    for (CSCollisionPair* p = pMoved; p;)
    {
        CSCollisionPair* pNext = p->m_pNextMoved;
        p->m_pNextMoved = nullptr;
        // Returns at once for a head that one of its members has already brought along.
        InsertActivePair(p);
        p = pNext;
    }
    m_uFlags &= ~FlagActivatePending;
}

bool CKSrvCollision::UpdatePairs()
{
    // Runs before the tests, so pairs whose volumes were disabled are gone and newly enabled ones
    // take part in this frame.
    if (m_uFlags & FlagDeactivatePending)
        DeactivatePairs();
    if (m_uFlags & FlagActivatePending)
        ActivatePairs();
    // Last frame's lists must go before m_aPairLinks is filled again from the start.
    EmptyTouchedOwners();
    // The links are written again: an owner still walking them (this pass
    // run from inside its visit) stops.
    m_oLinks.Invalidate();
    int iContacts = 0;
    int iLinks = 0;
    for (CSCollisionPair* p = m_pActivePairs; p && iContacts < MaxPairContacts;)
    {
        if (!TestPair(p->m_pFirst, p->m_pSecond, &m_aContacts[iContacts]))
        {
            // On a miss the walk follows the skip link: a head that is not touched saves the tests
            // of all its members.
            p = p->m_pNextOnMiss;
            continue;
        }
        // An overlapping head only opens the way to its members. Its contact is not counted, so
        // the next test writes over the same record.
        if (p->Kind() != CSCollisionPair::KindHead)
        {
            p->m_uContact = std::uint8_t(iContacts);
            for (std::uint16_t uOwner : p->m_auOwners)
            {
                // Owners are filled from the front: an empty first entry ends the loop without
                // looking at the second.
                if (uOwner == CSCollisionPair::NoIndex)
                    break;
                CSVolumeOwner& rOwner = m_vOwners[uOwner];
                CSPairContactLink& rLink = m_aPairLinks[iLinks++];
                rLink.m_pPair = p;
                rLink.m_pNext = rOwner.m_pContacts;
                rOwner.m_pContacts = &rLink;
                // A null link means not listed yet, so an owner with several contacts is added,
                // and later told, once. All its links hang on m_pContacts, newest first.
                if (!rOwner.m_pNextTouched)
                {
                    rOwner.m_pNextTouched = m_pTouchedOwners;
                    m_pTouchedOwners = &rOwner;
                }
            }
            ++iContacts;
        }
        p = p->m_pNextOnOverlap;
    }
    if (iContacts == 0)
        return true;
    // An owner's answer may clear the tables (the owner records with them)
    // or destroy the service: the walk ends before the next link is read.
    const oCLifeGuard oTables(m_oTables);
    for (CSVolumeOwner* pOwner = m_pTouchedOwners; pOwner && pOwner != &m_oEndMarker;
         pOwner = pOwner->m_pNextTouched)
        if (pOwner->m_pOwner)
        {
            // Sent after all the tests, so an owner sees its complete list for the frame.
            pOwner->m_pOwner->OnMessage(MessagePairContacts, pOwner->m_pContacts);
            if (!oTables.IsAlive())
                return false;
        }
    return true;
}

bool CKSrvCollision::UpdateProjectileVolumes()
{
    // Must come before the links are reused: Push hangs new links onto whatever list a slot or
    // group still has.
    ClearProjectileContacts();
    m_oLinks.Invalidate();
    int c = 0;
    int iLinks = 0;
    const auto Push = [this, &iLinks](CSProjectileContactLink*& a_rpHead, auto& a_rCounter, int a_iContact,
                                      int a_iSlot, std::size_t a_uGroup, int a_iMember)
    {
        CSProjectileContactLink& rLink = m_aProjectileLinks[iLinks++];
        rLink = CSProjectileContactLink{a_rpHead, std::uint8_t(a_iContact), std::uint8_t(a_iSlot),
                                        std::uint16_t(a_uGroup), std::uint8_t(a_iMember)};
        // Counts the lists that are not empty, not the contacts, which is what
        // ClearProjectileContacts counts down.
        if (!a_rpHead)
            ++a_rCounter;
        a_rpHead = &rLink;
    };
    const auto Record = [&](CSProjectileSlot& a_rSlot, CSVolumeGroup& a_rGroup, int k, std::size_t l, int m)
    {
        // Projectile contacts lie behind the pair contacts in the same array, so this pass leaves
        // those of UpdatePairs intact. With c at 2 the index is MaxPairContacts + 2, the element
        // TestPair has just written.
        const int iContact = MaxPairContacts + c;
        // One contact can give two links, one for the group and one for the slot. A side without
        // an owner gets none, but the contact is counted either way.
        if (a_rGroup.m_apMembers[m]->m_pOwner)
            Push(a_rGroup.m_pContacts, m_uGroupsWithContacts, iContact, k, l, m);
        if (a_rSlot.m_pSphere->m_pOwner)
            Push(a_rSlot.m_pContacts, m_uSlotsWithContacts, iContact, k, l, m);
        ++c;
    };
    for (int k = 0; k < m_uUsedProjectiles && c < MaxProjectileContacts; ++k)
    {
        CSProjectileSlot& rSlot = m_aSlots[k];
        if (!CollisionVolumeHas(rSlot.m_pSphere, IKBoundingVolume::FlagActive))
            continue;
        for (std::size_t l = 0; l < m_vGroups.size() && c < MaxProjectileContacts; ++l)
        {
            CSVolumeGroup& rGroup = m_vGroups[l];
            // Member 0 stands for the whole group: if it is inactive or not touched, the others
            // are not tested.
            if (rGroup.m_uMemberCount == 0 ||
                !CollisionVolumeHas(rGroup.m_apMembers[0], IKBoundingVolume::FlagActive) ||
                !TestPair(rSlot.m_pSphere, rGroup.m_apMembers[0], &m_aContacts[MaxPairContacts + c]))
                continue;
            // In a group of one, the test just made is already the contact. In a group of four it
            // is only a gate, and its contact record is overwritten by the tests of members 1 to
            // 3.
            if (rGroup.m_uMemberCount == 1)
            {
                Record(rSlot, rGroup, k, l, 0);
                continue;
            }
            for (int m = 1; m < rGroup.m_uMemberCount && c < MaxProjectileContacts; ++m)
                if (CollisionVolumeHas(rGroup.m_apMembers[m], IKBoundingVolume::FlagActive) &&
                    TestPair(rSlot.m_pSphere, rGroup.m_apMembers[m], &m_aContacts[MaxPairContacts + c]))
                    Record(rSlot, rGroup, k, l, m);
        }
    }
    if (m_uGroupsWithContacts == 0 && m_uSlotsWithContacts == 0)
        return true;
    // As UpdatePairs: an answer that clears the tables or destroys the
    // service ends the pass.
    const oCLifeGuard oTables(m_oTables);
    for (std::size_t l = 0; l < m_vGroups.size(); ++l)
        if (CSProjectileContactLink* pList = m_vGroups[l].m_pContacts)
            if (IKBoundingVolume* pCoarse = m_vGroups[l].m_apMembers[0])
                if (pCoarse->m_pOwner)
                {
                    pCoarse->m_pOwner->OnMessage(MessageProjectileContacts, pList);
                    if (!oTables.IsAlive())
                        return false;
                }
    for (int k = 0; k < m_uUsedProjectiles; ++k)
        if (CSProjectileContactLink* pList = m_aSlots[k].m_pContacts)
            if (m_aSlots[k].m_pSphere && m_aSlots[k].m_pSphere->m_pOwner)
            {
                m_aSlots[k].m_pSphere->m_pOwner->OnMessage(MessageProjectileContacts, pList);
                if (!oTables.IsAlive())
                    return false;
            }
    return true;
}

// ---------------------------------------------------------------- pairs by object

CSCollisionPair* CKSrvCollision::FindPair(const IKBaseClass* a_pA, const IKBaseClass* a_pB)
{
    // The order of the two objects does not matter, and the first match wins.
    for (CSCollisionPair& r : m_vPairs)
        if ((r.m_pFirst == a_pA && r.m_pSecond == a_pB) || (r.m_pFirst == a_pB && r.m_pSecond == a_pA))
            return &r;
    return nullptr;
}

// The answer 0 or 1 also selects the pair's wants flag for that owner. An owner standing in both
// places is found as 0, and -1 means the pair does not name it.
int CKSrvCollision::FindOwnerIndex(const CSCollisionPair* a_pPair, const IKBaseClass* a_pOwner) const
{
    for (int k = 0; k < 2; ++k)
    {
        const std::uint16_t uOwner = a_pPair->m_auOwners[k];
        if (uOwner != CSCollisionPair::NoIndex && uOwner < m_vOwners.size() &&
            m_vOwners[uOwner].m_pOwner == a_pOwner)
            return k;
    }
    return -1;
}

bool CKSrvCollision::SetPairVolumeBit(const IKBaseClass* a_pA, const IKBaseClass* a_pB,
                                      const IKBaseClass* a_pOwner)
{
    CSCollisionPair* pPair = FindPair(a_pA, a_pB);
    const int k = pPair ? FindOwnerIndex(pPair, a_pOwner) : -1;
    if (k < 0)
        return false;
    // Only notes the wish. The pair changes lists through ActivatePairOf, or in UpdatePairs when
    // an activation is pending.
    pPair->m_uFlags |= k == 0 ? CSCollisionPair::Owner0Wants : CSCollisionPair::Owner1Wants;
    return true;
}

bool CKSrvCollision::ClearPairVolumeBit(const IKBaseClass* a_pA, const IKBaseClass* a_pB,
                                        const IKBaseClass* a_pOwner)
{
    CSCollisionPair* pPair = FindPair(a_pA, a_pB);
    const int k = pPair ? FindOwnerIndex(pPair, a_pOwner) : -1;
    if (k < 0)
        return false;
    pPair->m_uFlags &= std::uint16_t(~(k == 0 ? CSCollisionPair::Owner0Wants : CSCollisionPair::Owner1Wants));
    // Unlike setting the bit, this moves the pair at once when nobody wants it any more. For a
    // head, its members leave the active list as well.
    if (pPair->m_uList == 2 && !pPair->WantsContacts())
        RemoveActivePair(pPair);
    return true;
}

void CKSrvCollision::ActivatePairOf(const IKBaseClass* a_pA, const IKBaseClass* a_pB)
{
    CSCollisionPair* pPair = FindPair(a_pA, a_pB);
    // Acts only on a pair in the inactive list that some owner wants, so SetPairVolumeBit has to
    // come first. If the pair is a member, InsertActivePair brings its head along.
    if (pPair && pPair->m_uList == 1 && pPair->WantsContacts())
        InsertActivePair(pPair);
}
