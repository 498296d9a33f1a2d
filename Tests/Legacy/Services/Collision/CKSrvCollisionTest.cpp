#include "KVolumeTestHelpers.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace
{
// One message an owner received: the message, and the pairs (0x300) or the
// (slot, group, member) triples (0x301) of its list, in list order.
struct SOwnerMessage
{
    const IKBaseClass* m_pOwner;
    int m_iMessage;
    std::vector<const CSCollisionPair*> m_vPairs;
    std::vector<std::vector<int>> m_vProjectile;
};
std::vector<SOwnerMessage> s_vOwnerMessages;
// What the next owner told of contacts does after noting them (once).
std::function<void()> s_fnOnContacts;

// A hook that receives contacts (12, 210); its record is empty.
class KTestContactOwner : public IKSerializable
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 210; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void* a_pList) override
    {
        SOwnerMessage o{this, a_iMessage, {}, {}};
        int iSteps = 0;
        if (a_iMessage == CKSrvCollision::MessagePairContacts)
            for (auto* p = static_cast<CSPairContactLink*>(a_pList); p && iSteps++ < 1000; p = p->m_pNext)
                o.m_vPairs.push_back(p->m_pPair);
        else
            for (auto* p = static_cast<CSProjectileContactLink*>(a_pList); p && iSteps++ < 1000;
                 p = p->m_pNext)
                o.m_vProjectile.push_back({p->m_uSlot, p->m_uGroup, p->m_uMember, p->m_uContact});
        s_vOwnerMessages.push_back(o);
        if (s_fnOnContacts)
            std::exchange(s_fnOnContacts, nullptr)();
        return 0;
    }
};
const CKTClassRegistration<KTestContactOwner> s_oTestContactOwnerRegistration(12, 210);

constexpr std::uint16_t Wants0 = CSCollisionPair::Owner0Wants;
constexpr std::uint16_t Wants01 = CSCollisionPair::Owner0Wants | CSCollisionPair::Owner1Wants;

oSLegacyCollisionPair Pair(std::uint32_t a_uFirst, std::uint32_t a_uSecond, std::uint16_t a_uFlags,
                           std::uint8_t a_uPriority, std::uint16_t a_uOwner0 = 0,
                           std::uint16_t a_uOwner1 = oLegacyNoPair, std::uint16_t a_uNext = oLegacyNoPair,
                           std::uint16_t a_uGroupLink = oLegacyNoPair)
{
    oSLegacyCollisionPair o;
    o.m_uFlags = a_uFlags;
    o.m_uFirst = oLegacyRef(11, 14, a_uFirst);
    o.m_uSecond = oLegacyRef(11, 14, a_uSecond);
    o.m_auOwners[0] = a_uOwner0;
    o.m_auOwners[1] = a_uOwner1;
    o.m_uPriority = a_uPriority;
    o.m_uNextOnOverlap = o.m_uNextOnMiss = a_uNext;
    o.m_uGroupLink = a_uGroupLink;
    return o;
}

// Pairs chained in the order given into the inactive list.
oSLegacyCollisionRecord Inactive(std::vector<oSLegacyCollisionPair> a_vPairs, std::uint16_t a_uOwners = 2)
{
    oSLegacyCollisionRecord o;
    for (std::size_t i = 0; i + 1 < a_vPairs.size(); ++i)
        a_vPairs[i].m_uNextOnOverlap = a_vPairs[i].m_uNextOnMiss = std::uint16_t(i + 1);
    o.m_vPairs = std::move(a_vPairs);
    o.m_uFirstInactive = o.m_vPairs.empty() ? oLegacyNoPair : 0;
    for (std::uint16_t i = 0; i < a_uOwners; ++i)
        o.m_vOwners.push_back(oLegacyRef(12, 210, i));
    return o;
}

class CKSrvCollisionTest : public KVolumeTest
{
protected:
    void SetUp() override
    {
        KVolumeTest::SetUp();
        s_vOwnerMessages.clear();
        s_fnOnContacts = nullptr;
        m_pService = dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, 2));
        ASSERT_NE(nullptr, m_pService);
        ASSERT_EQ(1, m_pService->Init());
    }
    void TearDown() override
    {
        m_pLoader.reset();
        if (m_pService)
        {
            m_pService->Clear();
            m_pService->Shutdown();
            oGetLegacyFactory()->Destroy(m_pService);
        }
        KVolumeTest::TearDown();
    }
    // A level of a_iSpheres enabled spheres of radius 1 (11, 14, i) at the
    // origin, four owners (12, 210, i) and the service record.
    int Load(const oSLegacyCollisionRecord& a_rService, int a_iSpheres = 4)
    {
        oSLegacyVolumeRecord oVolume;
        oVolume.m_uFlags = IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive;
        oVolume.m_fRadius = 1.0f;
        oSLegacyClassRecords oSpheres{11, 14, std::uint16_t(a_iSpheres), 1, 0, {}};
        for (int i = 0; i < a_iSpheres; ++i)
            oSpheres.m_vObjects.push_back(oLegacySphereData(oVolume));
        const int iLoaded = LoadLevel({{1, 2, 0, 0, 0, {oLegacyCollisionServiceData(a_rService)}},
                                       oSpheres,
                                       {12, 210, 4, 1, 0, {{}, {}, {}, {}}}});
        for (int i = 0; iLoaded == 1 && i < a_iSpheres; ++i)
            Place(Volume(i), GfxVector3{0.0f, 0.0f, 0.0f});
        return iLoaded;
    }
    CKBoundingSphere* Volume(int a_i) const { return Object<CKBoundingSphere>(11, 14, std::uint32_t(a_i)); }
    IKBaseClass* Owner(int a_i) const { return Object<IKBaseClass>(12, 210, std::uint32_t(a_i)); }
    std::vector<SOwnerMessage> Frame()
    {
        s_vOwnerMessages.clear();
        m_pService->Update(nullptr);
        return s_vOwnerMessages;
    }
    // The active list, pair indices in order.
    std::vector<int> ActiveList() const
    {
        std::vector<int> v;
        for (const CSCollisionPair* p = m_pService->GetFirstActivePair(); p && v.size() < 1000;
             p = p->m_pNextOnOverlap)
            v.push_back(int(p - m_pService->GetPair(0)));
        return v;
    }

    CKSrvCollision* m_pService = nullptr;
};

TEST_F(CKSrvCollisionTest, OwnersReceiveTheirPairContactsInOneMessageAFrame)
{
    // Sphere 3 stands apart; pair 3 has no owner bit and never becomes active.
    ASSERT_EQ(1, Load(Inactive({Pair(0, 1, Wants0, 5), Pair(0, 2, Wants01, 3, 0, 1), Pair(0, 3, Wants0, 1),
                                Pair(1, 2, 0, 9)})));
    Place(Volume(3), GfxVector3{10.0f, 0.0f, 0.0f});
    EXPECT_EQ(CKSrvCollision::FlagActivatePending | CKSrvCollision::FlagDeactivatePending,
              m_pService->GetFlags());
    std::vector<SOwnerMessage> v = Frame();
    EXPECT_EQ((std::vector<int>{0, 1, 2}), ActiveList());
    EXPECT_EQ(0u, m_pService->GetFlags());
    ASSERT_EQ(std::size_t(2), v.size());
    // The owner touched last is told first; the later pair heads a list.
    EXPECT_EQ(Owner(1), v[0].m_pOwner);
    EXPECT_EQ((std::vector<const CSCollisionPair*>{m_pService->GetPair(1)}), v[0].m_vPairs);
    EXPECT_EQ(Owner(0), v[1].m_pOwner);
    EXPECT_EQ(CKSrvCollision::MessagePairContacts, v[1].m_iMessage);
    EXPECT_EQ((std::vector<const CSCollisionPair*>{m_pService->GetPair(1), m_pService->GetPair(0)}),
              v[1].m_vPairs);
    EXPECT_EQ(0, m_pService->GetPair(0)->m_uContact);
    EXPECT_EQ(1, m_pService->GetPair(1)->m_uContact);
    EXPECT_EQ(KCollisionContacts(), &m_pService->GetContact(0));
    EXPECT_EQ(CSPairContact::HasDepth | CSPairContact::HasPoint, KCollisionContacts()[0].m_uFlags & 0xF);

    // A disabled volume takes its pairs out at the next frame; enabled again,
    // they come back.
    m_pService->DisableVolume(Volume(1));
    EXPECT_EQ(0, Volume(1)->m_uVolumeFlags & (IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive));
    v = Frame();
    EXPECT_EQ((std::vector<int>{1, 2}), ActiveList());
    ASSERT_EQ(std::size_t(2), v.size());
    EXPECT_EQ(std::size_t(1), v[1].m_vPairs.size());
    m_pService->EnableVolume(Volume(1));
    v = Frame();
    EXPECT_EQ((std::vector<int>{0, 1, 2}), ActiveList());
    EXPECT_EQ(std::size_t(2), v[1].m_vPairs.size());
    // Without an owner bit a pair leaves and stays out.
    EXPECT_TRUE(m_pService->ClearPairVolumeBit(Volume(1), Volume(0), Owner(0)));
    EXPECT_EQ((std::vector<int>{1, 2}), ActiveList());
    m_pService->ActivatePairOf(Volume(0), Volume(1));
    EXPECT_EQ((std::vector<int>{1, 2}), ActiveList());
    EXPECT_TRUE(m_pService->SetPairVolumeBit(Volume(0), Volume(1), Owner(0)));
    m_pService->ActivatePairOf(Volume(0), Volume(1));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), ActiveList());
    EXPECT_FALSE(m_pService->SetPairVolumeBit(Volume(0), Volume(1), Owner(3)));
}

TEST_F(CKSrvCollisionTest, AGroupHeadThatMissesSkipsItsMembers)
{
    // Head 0 (spheres 0 and 3) with members 1 and 2; pair 3 after them.
    ASSERT_EQ(1, Load(Inactive({Pair(0, 3, CSCollisionPair::KindHead | Wants0, 4, 1),
                                Pair(0, 1, CSCollisionPair::KindMember | Wants0, 4, 0, oLegacyNoPair, 0, 0),
                                Pair(0, 2, CSCollisionPair::KindMember | Wants0, 4, 0, oLegacyNoPair, 0, 0),
                                Pair(1, 2, Wants0, 2, 2)},
                               4)));
    Place(Volume(3), GfxVector3{10.0f, 0.0f, 0.0f});
    std::vector<SOwnerMessage> v = Frame();
    // Members follow the head, the later one first; the head skips past them.
    EXPECT_EQ((std::vector<int>{0, 2, 1, 3}), ActiveList());
    EXPECT_EQ(m_pService->GetPair(3), m_pService->GetPair(0)->m_pNextOnMiss);
    ASSERT_EQ(std::size_t(1), v.size());
    EXPECT_EQ(Owner(2), v[0].m_pOwner);
    // The head overlapping records nothing itself; its members do.
    Place(Volume(3), GfxVector3{0.5f, 0.0f, 0.0f});
    v = Frame();
    ASSERT_EQ(std::size_t(2), v.size());
    EXPECT_EQ(Owner(2), v[0].m_pOwner);
    EXPECT_EQ(Owner(0), v[1].m_pOwner);
    EXPECT_EQ((std::vector<const CSCollisionPair*>{m_pService->GetPair(1), m_pService->GetPair(2)}),
              v[1].m_vPairs);
    // The last member leaving takes the head (without owner bits) with it.
    m_pService->GetPair(0)->m_uFlags &= std::uint16_t(~Wants0);
    m_pService->DisableVolume(Volume(1));
    m_pService->DisableVolume(Volume(2));
    Frame();
    EXPECT_EQ((std::vector<int>{}), ActiveList());
}

TEST_F(CKSrvCollisionTest, AFrameRecordsAtMost120PairContacts)
{
    std::vector<oSLegacyCollisionPair> vPairs(121, Pair(0, 1, Wants0, 1));
    vPairs[120].m_uPriority = 0;
    ASSERT_EQ(1, Load(Inactive(vPairs)));
    const std::vector<SOwnerMessage> v = Frame();
    ASSERT_EQ(std::size_t(1), v.size());
    EXPECT_EQ(std::size_t(120), v[0].m_vPairs.size());
    EXPECT_EQ(120, ActiveList()[120]);
    EXPECT_EQ(CSCollisionPair::NoContact, m_pService->GetPair(120)->m_uContact);
}

TEST_F(CKSrvCollisionTest, ThePoolLendsFiftySpheresAndKeepsTheUsedSlotsTogether)
{
    ASSERT_EQ(1, Load({}));
    std::vector<CKDynBSphereProjectile*> v;
    for (int i = 0; i < 50; ++i)
        v.push_back(m_pService->AllocateProjectileVolume());
    EXPECT_EQ(nullptr, m_pService->AllocateProjectileVolume());
    EXPECT_EQ(v[49], m_pService->GetProjectileSphere(49));
    EXPECT_EQ(IKBoundingVolume::FlagPooled | IKBoundingVolume::FlagTaken, v[7]->m_uVolumeFlags);
    for (int i = 49; i >= 10; --i)
        m_pService->ReleaseProjectileVolume(v[i]);
    EXPECT_EQ(10, m_pService->GetUsedProjectileCount());
    m_pService->ReleaseProjectileVolume(v[3]);
    EXPECT_EQ(9, m_pService->GetUsedProjectileCount());
    EXPECT_EQ(v[9], m_pService->GetProjectileSlot(3).m_pSphere);
    EXPECT_EQ(v[3], m_pService->GetProjectileSlot(9).m_pSphere);
    EXPECT_FALSE(v[3]->IsPooled());
    // Released twice: ignored.
    m_pService->ReleaseProjectileVolume(v[3]);
    EXPECT_EQ(9, m_pService->GetUsedProjectileCount());
    // The pool answers the query for its 50 spheres in slot order.
    IKBaseClass* apTable[50] = {};
    IKBaseClass** ppTable = apTable;
    EXPECT_TRUE(m_pService->QueryObject(11, 6, 50, &ppTable));
    EXPECT_EQ(v[9], apTable[3]);
    EXPECT_FALSE(m_pService->QueryObject(11, 6, 49, &ppTable));

    // Saved, the spheres taken at run time count as free; one a level gave
    // stays in use.
    v[0]->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagTaken);
    KMemBytes oOut({});
    m_pService->Save(&oOut.m_oFile, 0);
    const std::vector<std::uint8_t> vSaved = oOut.Used();
    ASSERT_GE(vSaved.size(), std::size_t(3 + 200));
    EXPECT_EQ(1, vSaved[2]);
    EXPECT_EQ(9, m_pService->GetUsedProjectileCount());
}

TEST_F(CKSrvCollisionTest, ProjectilesMeetTheVolumeGroupsUpTo90ContactsAFrame)
{
    oSLegacyCollisionRecord oRecord;
    oRecord.m_vGroups = {{oLegacyRef(11, 14, 0)},
                         {oLegacyRef(11, 14, 1)},
                         {oLegacyRef(11, 14, 2), oLegacyRef(11, 14, 3), oLegacyRef(11, 14, 4)}};
    ASSERT_EQ(1, Load(oRecord, 5));
    for (int i = 0; i < 5; ++i)
        Volume(i)->m_pOwner = Owner(i % 4);
    Volume(4)->m_pOwner = nullptr;
    // One sphere against the three groups: the large group reports members
    // 1 and 2, never its coarse member.
    CKDynBSphereProjectile* pFirst = m_pService->AllocateProjectileVolume();
    pFirst->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
    pFirst->m_fRadius = 1.0f;
    Place(pFirst, GfxVector3{0.5f, 0.0f, 0.0f});
    pFirst->m_pOwner = Owner(3);
    std::vector<SOwnerMessage> v = Frame();
    ASSERT_EQ(std::size_t(4), v.size());
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 0, 120}}), v[0].m_vProjectile);
    EXPECT_EQ(CKSrvCollision::MessageProjectileContacts, v[0].m_iMessage);
    // Member 2's owner is none: only the sphere hears of it.
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 2, 1, 122}}), v[2].m_vProjectile);
    EXPECT_EQ(Owner(3), v[3].m_pOwner);
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 2, 2, 123}, {0, 2, 1, 122}, {0, 1, 0, 121}, {0, 0, 0, 120}}),
              v[3].m_vProjectile);
    // A restart empties the lists with their counters: the next frame's
    // lists hold that frame's links alone.
    m_pService->Start();
    v = Frame();
    ASSERT_EQ(std::size_t(4), v.size());
    EXPECT_EQ(std::size_t(4), v[3].m_vProjectile.size());
    // Fifty spheres: 90 contacts, then testing stops.
    for (int i = 1; i < 50; ++i)
    {
        CKDynBSphereProjectile* p = m_pService->AllocateProjectileVolume();
        p->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
        p->m_fRadius = 1.0f;
        Place(p, GfxVector3{0.0f, 0.0f, 0.0f});
    }
    v = Frame();
    std::size_t uGroupLinks = 0;
    for (const SOwnerMessage& r : v)
        if (r.m_pOwner != Owner(3))
            uGroupLinks += r.m_vProjectile.size();
    // Groups 0 and 1 and member 1 of group 2 have owners; 90 contacts of 4 a
    // sphere cover 22 spheres and two contacts of the 23rd.
    EXPECT_EQ(std::size_t(22 * 3 + 2), uGroupLinks);
    int iLastContact = 0;
    for (const SOwnerMessage& r : v)
        for (const std::vector<int>& rLink : r.m_vProjectile)
            iLastContact = std::max(iLastContact, rLink[3]);
    EXPECT_EQ(209, iLastContact);
}

TEST_F(CKSrvCollisionTest, DamagedRecordsFailTheLoadAndLeaveNothing)
{
    struct SCase
    {
        const char* m_pWhat;
        std::function<void(oSLegacyCollisionRecord&)> m_fnDamage;
    };
    const SCase aCases[] = {
        {"17 members in a group", [](oSLegacyCollisionRecord& r)
         { r.m_vGroups = {std::vector<std::uint32_t>(17, oLegacyRef(11, 14))}; }},
        {"51 projectiles in use", [](oSLegacyCollisionRecord& r) { r.m_uUsedProjectiles = 51; }},
        {"an owner index past the owners",
         [](oSLegacyCollisionRecord& r) { r.m_vPairs[1].m_auOwners[1] = 2; }},
        {"a pair link past the pairs",
         [](oSLegacyCollisionRecord& r) { r.m_vPairs[0].m_uNextOnOverlap = 2; }},
        {"a group link past the pairs", [](oSLegacyCollisionRecord& r) { r.m_vPairs[0].m_uGroupLink = 7; }},
        {"a first pair past the pairs", [](oSLegacyCollisionRecord& r) { r.m_uFirstActive = 2; }},
        {"a looping list", [](oSLegacyCollisionRecord& r) { r.m_vPairs[1].m_uNextOnOverlap = 0; }},
        {"a pair in both lists", [](oSLegacyCollisionRecord& r) { r.m_uFirstActive = 1; }},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        oSLegacyCollisionRecord oRecord = Inactive({Pair(0, 1, Wants0, 1), Pair(0, 2, Wants0, 1)});
        ASSERT_EQ(1, Load(oRecord));
        r.m_fnDamage(oRecord);
        EXPECT_NE(1, Load(oRecord));
        EXPECT_EQ(0, m_pService->GetPairCount());
        EXPECT_EQ(0, m_pService->GetGroupCount());
        EXPECT_EQ(nullptr, m_pService->GetFirstInactivePair());
    }
    // A skip link leading back is remade from the list: the missed pair
    // ends the frame instead of leading to the first one again.
    oSLegacyCollisionRecord oRecord = Inactive({Pair(0, 1, Wants0, 1), Pair(0, 2, Wants0, 1)});
    oRecord.m_uFirstActive = 0;
    oRecord.m_uFirstInactive = oLegacyNoPair;
    oRecord.m_vPairs[1].m_uNextOnMiss = 0;
    ASSERT_EQ(1, Load(oRecord));
    Place(Volume(2), GfxVector3{5.0f, 0.0f, 0.0f});
    const std::vector<SOwnerMessage> v = Frame();
    ASSERT_EQ(std::size_t(1), v.size());
    EXPECT_EQ(std::size_t(1), v[0].m_vPairs.size());
}
} // namespace

// The first owner told of the frame's pair or projectile contacts clears the
// service (the level's tables go, as when the level is let go): the pass ends
// there, the owners after it are not told, nothing freed is read, and the
// next frame runs on what is left.
TEST_F(CKSrvCollisionTest, AnOwnerThatClearsTheServiceEndsTheContactPass)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bProjectiles;
        bool m_bClear;
        std::size_t m_uTold;
    };
    const SCase aCases[] = {
        {"pairs, nothing", false, false, 2},
        {"pairs, clear", false, true, 1},
        {"projectiles, nothing", true, false, 4},
        {"projectiles, clear", true, true, 1},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        m_pLoader.reset();
        m_pService->Clear();
        if (!rCase.m_bProjectiles)
            ASSERT_EQ(1, Load(Inactive({Pair(0, 1, Wants0, 5), Pair(0, 2, Wants01, 3, 0, 1)})));
        else
        {
            oSLegacyCollisionRecord oRecord;
            oRecord.m_vGroups = {{oLegacyRef(11, 14, 0)},
                                 {oLegacyRef(11, 14, 1)},
                                 {oLegacyRef(11, 14, 2), oLegacyRef(11, 14, 3), oLegacyRef(11, 14, 4)}};
            ASSERT_EQ(1, Load(oRecord, 5));
            for (int i = 0; i < 5; ++i)
                Volume(i)->m_pOwner = Owner(i % 4);
            Volume(4)->m_pOwner = nullptr;
            CKDynBSphereProjectile* pSphere = m_pService->AllocateProjectileVolume();
            ASSERT_NE(nullptr, pSphere);
            pSphere->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
            pSphere->m_fRadius = 1.0f;
            Place(pSphere, GfxVector3{0.5f, 0.0f, 0.0f});
            pSphere->m_pOwner = Owner(3);
        }
        if (rCase.m_bClear)
            s_fnOnContacts = [this] { m_pService->Clear(); };
        EXPECT_EQ(rCase.m_uTold, Frame().size());
        s_fnOnContacts = nullptr;
        if (rCase.m_bClear)
            EXPECT_TRUE(Frame().empty()) << "the tables went with the clear";
        if (rCase.m_bProjectiles)
            m_pService->ReleaseProjectileVolume(m_pService->GetProjectileSphere(0));
    }
}

// An owner walks its pair contacts (KWalkContacts) while each visit calls
// out. A call that lets the level's tables go, writes the links again (an
// update run from inside the visit) or destroys the owner ends the walk
// before the next link is read; the answer says whether the owner stands.
// The visits are written as the pairs' indices, a nested walk's in brackets.
TEST_F(CKSrvCollisionTest, AnOwnersWalkOfItsContactsEndsWhenACallLetsThemOrTheOwnerGo)
{
    enum class EDo
    {
        Nothing,
        EndTheList,
        Clear,
        UpdateAgain,
        DestroyOwner,
        Nested,
        DestroyOwnerInNested,
    };
    struct SCase
    {
        const char* m_pName;
        EDo m_eDo;
        const char* m_pVisits;
        bool m_bStands;
    };
    const SCase aCases[] = {
        {"nothing", EDo::Nothing, "210", true},
        {"the visit ends the list", EDo::EndTheList, "2", true},
        {"the service is cleared (the level let go)", EDo::Clear, "2", true},
        {"the service updates again (the links written again in place)", EDo::UpdateAgain, "2", true},
        {"the owner is destroyed", EDo::DestroyOwner, "2", false},
        {"a nested walk", EDo::Nested, "2[210]10", true},
        {"the owner is destroyed in a nested walk", EDo::DestroyOwnerInNested, "2[21", false},
    };
    struct SOwner
    {
        oCLifeAnchor m_oAnchor;
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        m_pLoader.reset();
        m_pService->Clear();
        ASSERT_EQ(1, Load(Inactive({Pair(0, 1, Wants0, 5), Pair(0, 2, Wants0, 4), Pair(0, 3, Wants0, 3)})));
        ASSERT_EQ(std::size_t(1), Frame().size());
        CSPairContactLink* pList = m_pService->GetOwner(0)->m_pContacts;
        const CSCollisionPair* pFirstPair = m_pService->GetPair(0);
        auto pOwner = std::make_unique<SOwner>();
        const oCLifeAnchor& rAnchor = pOwner->m_oAnchor;
        std::string sVisits;
        int iVisits = 0;
        std::function<bool(CSPairContactLink&)> fnVisit = [&](CSPairContactLink& r)
        {
            // Reads the pair: a walk that went on over freed tables is caught.
            EXPECT_NE(nullptr, r.m_pPair->m_pFirst);
            sVisits += char('0' + (r.m_pPair - pFirstPair));
            ++iVisits;
            switch (rCase.m_eDo)
            {
            case EDo::Nothing: break;
            case EDo::EndTheList: return false;
            case EDo::Clear:
                if (iVisits == 1)
                    m_pService->Clear();
                break;
            case EDo::UpdateAgain:
                if (iVisits == 1)
                    m_pService->Update(nullptr);
                break;
            case EDo::DestroyOwner:
                if (iVisits == 1)
                    pOwner.reset();
                break;
            case EDo::Nested:
            case EDo::DestroyOwnerInNested:
                if (rCase.m_eDo == EDo::DestroyOwnerInNested && iVisits == 3)
                    pOwner.reset();
                if (iVisits == 1)
                {
                    sVisits += '[';
                    if (KWalkContacts(pList, rAnchor, fnVisit))
                        sVisits += ']';
                }
                break;
            }
            return true;
        };
        EXPECT_EQ(rCase.m_bStands, KWalkContacts(pList, rAnchor, fnVisit));
        EXPECT_EQ(rCase.m_pVisits, sVisits);
    }
}
