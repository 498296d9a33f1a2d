#pragma once

#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Legacy/Services/Collision/KPairTests.h"
#include "Legacy/Services/IKService.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <type_traits>
#include <vector>

class CKDynBSphereProjectile;
class IKBoundingVolume;
struct CSCollisionPair;

// Contact lists handed to owners. Pair contacts (message 0x300) link the
// pairs that touched; the pair's contact index names its contact record.
struct CSPairContactLink
{
    CSPairContactLink* m_pNext = nullptr;
    CSCollisionPair* m_pPair = nullptr;
};

// Projectile contacts (message 0x301): the contact record (120-209), the
// projectile slot, the volume group and its member (0 for a one-member
// group).
struct CSProjectileContactLink
{
    CSProjectileContactLink* m_pNext = nullptr;
    std::uint8_t m_uContact = 0;
    std::uint8_t m_uSlot = 0;
    std::uint16_t m_uGroup = 0; // wide enough for every group of a level
    std::uint8_t m_uMember = 0;
};

struct CSProjectileSlot
{
    CSProjectileContactLink* m_pContacts = nullptr;
    CKDynBSphereProjectile* m_pSphere = nullptr;
};

// Member 0 is the group's coarse volume; in a larger group members 1 and up
// are tested only when member 0 is hit.
struct CSVolumeGroup
{
    static constexpr int MaxMembers = 16;
    CSProjectileContactLink* m_pContacts = nullptr;
    IKBoundingVolume* m_apMembers[MaxMembers] = {};
    std::uint8_t m_uMemberCount = 0;
};

// An object (a hook) that receives pair contacts; in the touched list while
// its next touched is set.
struct CSVolumeOwner
{
    CSPairContactLink* m_pContacts = nullptr;
    IKBaseClass* m_pOwner = nullptr;
    CSVolumeOwner* m_pNextTouched = nullptr;
};

// A pair of volumes that may touch. The active list runs through next on
// overlap in decreasing priority; a group head is followed by its active
// members and its next on miss skips them; for every other pair next on
// miss equals next on overlap. The inactive list runs through next on
// overlap.
struct CSCollisionPair
{
    static constexpr std::uint16_t NoIndex = 0xFFFF;
    static constexpr std::uint8_t NoContact = 211;
    // Pair flags.
    static constexpr std::uint16_t KindMask = 0x3; // 0 single pair, 1 group head, 2 group member
    static constexpr std::uint16_t KindHead = 1;
    static constexpr std::uint16_t KindMember = 2;
    static constexpr std::uint16_t Owner0Wants = 0x4;
    static constexpr std::uint16_t Owner1Wants = 0x8;
    static constexpr std::uint16_t InActiveList = 0x10;

    IKBoundingVolume* m_pFirst = nullptr;
    IKBoundingVolume* m_pSecond = nullptr;
    std::uint16_t m_auOwners[2] = {NoIndex, NoIndex};
    CSCollisionPair* m_pNextOnOverlap = nullptr;
    CSCollisionPair* m_pNextOnMiss = nullptr;
    // A member's group head (other pairs: as the level gave it).
    CSCollisionPair* m_pGroupLink = nullptr;
    std::uint16_t m_uFlags = 0;
    std::uint8_t m_uContact = NoContact;
    std::uint8_t m_uPriority = 0;
    // Work links of the list passes.
    CSCollisionPair* m_pNextMoved = nullptr;
    std::uint8_t m_uList = 0; // 0 in no list, 1 inactive, 2 active

    std::uint16_t Kind() const { return std::uint16_t(m_uFlags & KindMask); }
    bool WantsContacts() const { return (m_uFlags & (Owner0Wants | Owner1Wants)) != 0; }
};

// The legacy collision service (1, 2; class word 129; priority 210). Each
// frame it tests the level's active volume pairs (at most 120 contacts)
// and the projectile spheres in use against the volume groups (at most 90
// contacts), and sends each interested owner one message with the list of
// its contacts: 0x300 for pairs, 0x301 for projectiles. It owns the pool of
// 50 projectile spheres, made at Init, lent to the projectile code and
// saved as free when taken at run time, and answers the world queries
// (CKCollisionQueries) over the sectors' collision meshes. It stands in the
// registry while it lives.
//
// Its level record: volume group count, used projectile count (at most 50),
// the 50 slots' spheres, the groups (member count, at most 16, and the
// members), owner count, pair count, owners, pairs (flags, two volumes, two
// owner indices, priority, next on overlap, next on miss, group link), the
// first inactive and the first active pair. A record whose counts or
// indices are out of range or whose pair lists loop or share pairs fails the
// load. The contact records, links and lists are rewritten each frame: an
// owner reads its contacts in the frame it receives them.
class CKSrvCollision : public IKService, public CKCollisionQueries
{
public:
    static constexpr int ClassId = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    static constexpr int ProjectileCount = 50;
    static constexpr int MaxPairContacts = 120;
    static constexpr int MaxProjectileContacts = 90;
    static constexpr int ContactCount = MaxPairContacts + MaxProjectileContacts;
    static constexpr int PairLinkCount = 2 * MaxPairContacts;
    static constexpr int ProjectileLinkCount = 2 * MaxProjectileContacts;
    static constexpr int MessagePairContacts = 0x300;
    static constexpr int MessageProjectileContacts = 0x301;
    // Service flags.
    static constexpr std::uint32_t FlagActivatePending = 0x1;
    static constexpr std::uint32_t FlagDeactivatePending = 0x2;

    CKSrvCollision();
    ~CKSrvCollision() override;
    CKSrvCollision(const CKSrvCollision&) = delete;
    CKSrvCollision& operator=(const CKSrvCollision&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Frees the level's groups, pairs and owners; the spheres stay.
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // (11, 6) with a count of 50: the pool's spheres in slot order.
    bool QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut) override;
    // Kind 0: registers the service and resets the 50 spheres. 1.
    int DeclareSave(int a_iKind) override;
    // Group count, the pool (spheres taken at run time saved as free), the
    // groups' members, owner and pair counts, first inactive and first
    // active pair. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // The level record; both list passes run at the next update. 1; 0 for a
    // short or damaged record (which leaves no level data).
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Empties the touched owners and the contact counters.
    void Start() override;
    // Restart, Stop, Pause and Resume do nothing (the call record hears
    // them, as it hears every life-cycle call of the services).
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    // With the time running (or without a time): pairs, projectiles, then
    // the klusters of the walked sectors.
    void Update(IKTime* a_pTime) override;
    // Publishes the records, fills the pair-test table and makes the 50
    // spheres. 1; 0 when the spheres cannot be made.
    int Init() override;
    // Releases and destroys the spheres.
    void Shutdown() override;
    void ReleaseLevel() override;

    // Volume switches used by the hooks: enabling sets the pair bit (the
    // activation pass then runs) and the active bit; disabling clears them
    // (the deactivation pass then runs).
    void EnableVolume(IKBoundingVolume* a_pVolume);
    void DisableVolume(IKBoundingVolume* a_pVolume);
    // The next free pool sphere (flags gain bits 2 and 4, lose bit 3; kind
    // code and mask 0), null with 50 in use.
    CKDynBSphereProjectile* AllocateProjectileVolume();
    // Returns a sphere handed out by the pool: the used slots stay
    // contiguous (the last used slot moves into its place).
    void ReleaseProjectileVolume(CKDynBSphereProjectile* a_pSphere);
    // The pair test of the two volumes' types.
    bool TestPair(IKBoundingVolume* a_pFirst, IKBoundingVolume* a_pSecond, CSPairContact* a_pContact) const;

    // Pair operations by object: the pair of A and B (either order); the
    // owner index whose owner record holds the owner object.
    bool SetPairVolumeBit(const IKBaseClass* a_pA, const IKBaseClass* a_pB, const IKBaseClass* a_pOwner);
    bool ClearPairVolumeBit(const IKBaseClass* a_pA, const IKBaseClass* a_pB, const IKBaseClass* a_pOwner);
    void ActivatePairOf(const IKBaseClass* a_pA, const IKBaseClass* a_pB);

    // The frame's passes (Update runs them). The owners' contact messages
    // may clear the service (a level let go) or destroy it: then the pass
    // ends at once and answers false, and nothing of the service is touched.
    [[nodiscard]] bool UpdatePairs();
    [[nodiscard]] bool UpdateProjectileVolumes();

    std::uint32_t GetFlags() const { return m_uFlags; }
    int GetUsedProjectileCount() const { return m_uUsedProjectiles; }
    const CSProjectileSlot& GetProjectileSlot(int a_i) const { return m_aSlots[a_i]; }
    CKDynBSphereProjectile* GetProjectileSphere(int a_i) const { return m_apSpheres[a_i]; }
    const CSPairContact& GetContact(int a_i) const { return m_aContacts[a_i]; }
    CSCollisionPair* GetFirstActivePair() const { return m_pActivePairs; }
    CSCollisionPair* GetFirstInactivePair() const { return m_pInactivePairs; }
    CSCollisionPair* GetPair(int a_i) { return &m_vPairs[std::size_t(a_i)]; }
    int GetPairCount() const { return int(m_vPairs.size()); }
    CSVolumeOwner* GetOwner(int a_i) { return &m_vOwners[std::size_t(a_i)]; }
    int GetOwnerCount() const { return int(m_vOwners.size()); }
    CSVolumeGroup* GetGroup(int a_i) { return &m_vGroups[std::size_t(a_i)]; }
    int GetGroupCount() const { return int(m_vGroups.size()); }

private:
    void Trace(const char* a_pOperation) const;
    void DestroySpheres();
    bool LoadGroups(IKFile* a_pFile, std::uint16_t a_uCount);
    bool LoadPairs(IKFile* a_pFile, std::uint16_t a_uCount);
    bool LinkLoadedLists();
    void SaveProjectilePool(IKFile* a_pFile) const;
    void WritePairIndex(IKFile* a_pFile, const CSCollisionPair* a_pPair) const;
    void PublishRecords();
    void EmptyTouchedOwners();
    void ClearProjectileContacts();

    void DeactivatePairs();
    void ActivatePairs();
    void InsertActivePair(CSCollisionPair* a_pPair);
    void RemoveActivePair(CSCollisionPair* a_pPair);
    void UnlinkActive(CSCollisionPair* a_pFirst, CSCollisionPair* a_pAfter);
    void UnlinkInactive(CSCollisionPair* a_pPair);
    void PushInactive(CSCollisionPair* a_pPair);
    CSCollisionPair* GroupHeadOf(const CSCollisionPair* a_pMember) const;
    CSCollisionPair* FindPair(const IKBaseClass* a_pA, const IKBaseClass* a_pB);
    int FindOwnerIndex(const CSCollisionPair* a_pPair, const IKBaseClass* a_pOwner) const;

    std::uint32_t m_uFlags = 0;
    CKDynBSphereProjectile* m_apSpheres[ProjectileCount] = {};
    IKBaseClass* m_pSphereArray = nullptr;
    CSProjectileSlot m_aSlots[ProjectileCount];
    std::vector<CSVolumeGroup> m_vGroups;
    std::uint8_t m_uUsedProjectiles = 0;
    std::uint8_t m_uSlotsWithContacts = 0;
    std::uint16_t m_uGroupsWithContacts = 0;
    CSCollisionPair* m_pInactivePairs = nullptr;
    CSCollisionPair* m_pActivePairs = nullptr;
    CSVolumeOwner* m_pTouchedOwners = nullptr;
    std::vector<CSCollisionPair> m_vPairs;
    std::vector<CSVolumeOwner> m_vOwners;
    CSVolumeOwner m_oEndMarker;
    CSPairContact m_aContacts[ContactCount];
    CSPairContactLink m_aPairLinks[PairLinkCount];
    CSProjectileContactLink m_aProjectileLinks[ProjectileLinkCount];
    KFnPairTest m_apPairTests[KPairTestTableSize] = {};
    // The level's tables (groups, pairs, owners): ended by Clear and with
    // the service, so that a pass telling owners stops when they go.
    oCLifeAnchor m_oTables;
    // The contact links handed to owners: ended when a pass writes them
    // again, by Clear and with the service (KWalkContacts stands on it).
    oCLifeAnchor m_oLinks;
};

// The records the service publishes for the hooks that read contacts: the
// contact records and the projectile slots (from Init and Load) and the
// volume groups (from Load); null when there is no service.
const CSPairContact* KCollisionContacts();
const CSProjectileSlot* KCollisionProjectileSlots();
// The life of the contact links the service hands out (from Init and Load);
// null when there is no service.
const oCLifeAnchor* KCollisionLinksLife();
const CSVolumeGroup* KCollisionVolumeGroups();
// The two volumes of a whole pair as a_pOwner sees them: its own (the first
// volume when that one is a_pOwner's, else the second) and the other. False
// for a pair with a side missing (nothing written then).
bool KPairSides(const CSCollisionPair* a_pPair, const IKBaseClass* a_pOwner, const IKBoundingVolume*& a_rpOurs,
                const IKBoundingVolume*& a_rpOther);

// The longest contact list a service hands out: a list that loops (one not
// built by the service) ends there.
template <class TLink>
constexpr int KContactLinkBound =
    std::is_same_v<TLink, const CSPairContactLink> || std::is_same_v<TLink, CSPairContactLink>
        ? CKSrvCollision::PairLinkCount
        : CKSrvCollision::ProjectileLinkCount;

// Walks a contact list the service handed an owner (the parameter of
// message 0x300 or 0x301), in list order, while a_fnVisit tells other
// parties of the contacts (OnMessage, OnContact: calls that may do
// anything). The links are the service's, and the pairs they name are its
// level tables, so the walk stands on them and on the owner: it ends before
// the next link is read when a call made the service write its links again
// (an update run from inside a visit), cleared its tables (the level let
// go) or destroyed it, or when a call ended the owner (a_rOwner: the
// owner's life anchor). a_fnVisit takes the link and answers true to go on,
// false to end the list there. Answers false when the owner went (touch
// nothing of it then), true otherwise.
template <class TLink, class TVisit>
[[nodiscard]] bool KWalkContacts(TLink* a_pFirst, const oCLifeAnchor& a_rOwner, TVisit&& a_fnVisit)
{
    const oCLifeAnchor oNoService; // a list built without a service
    const oCLifeAnchor* pLinks = KCollisionLinksLife();
    const oCLifeGuard oLinks(pLinks ? *pLinks : oNoService);
    const oCLifeGuard oOwner(a_rOwner);
    int iLeft = KContactLinkBound<TLink>;
    for (TLink* p = a_pFirst; p && iLeft-- > 0; p = p->m_pNext)
    {
        const bool bGoOn = a_fnVisit(*p);
        if (!oOwner.IsAlive())
            return false;
        if (!bGoOn || !oLinks.IsAlive())
            break;
    }
    return true;
}
