/*
 * Drives a single powder keg through its three states, intact (0), lit (1) and exploded (2), and
 * checks what each change does to the world around it. The fixture loads the keg from record
 * bytes, wires it to nodes, sounds and a heroes' group that it owns, and activates it. Tests then
 * act through messages, contacts and Update with a hand-stepped time, and read the result from the
 * state, the raised events, the recorded sound calls and the on/off flags of body, ground and
 * node. Events and recorded calls pile up until they are taken, so a test drains them before the
 * step it wants to measure.
 */
#include "KBonusTestHelpers.h"
#include "KFireTestHelpers.h"
#include "KMecaEventTestHelpers.h"
#include "KMecaTestHelpers.h"

#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrumblyZone.h"
#include "Legacy/Gameplay/Mechanisms/CKHkPowderKeg.h"
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Tools/LegacyRecords/oLegacyExplosiveRecords.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"

#include <cstring>
#include <memory>

namespace
{
// Objects made by the legacy factory have to go back through its Destroy, so the default delete of
// unique_ptr would be wrong for them.
struct KKegDeleter
{
    void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

// A keg on a node at (4, 0, 0) with its body, ground and a one-entry fuse
// sound list, lit event 10 and exploded event 11, a fuse of 1 s and a light
// radius of 2; the mechanism group's first component holds the keg blast;
// the heroes' group records what it is told.
class KPowderKegTest : public KMecaTest
{
protected:
    // The nodes, the sound list and the component's blast must be in place before Make, which
    // hands their addresses to the keg and activates it. The final take discards the calls
    // recorded during the set-up.
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_pEvents = std::make_unique<KMecaTestEvents>();
        m_pNodes = std::make_unique<SNodes>();
        m_oSounds.Resize(1);
        m_oTrio.m_apHero[0] = &m_oLeader;
        m_oLeader.m_pNode = &m_pNodes->m_oLeader;
        m_pScene->m_oManager.SetLevelObject(1, &m_oTrio);
        Group().m_apCpnt[0] = &m_oCpnt;
        const float afBlast[7] = {0.5f, 2.0f, 1.0f, 6.0f, 0.25f, 100.0f, 1.5f};
        // The blast is seven floats copied as raw bytes. The last test finds the first (0.5) in
        // m_fFadeMargin, the third in m_fSpinFactor, the fourth (6) in m_fTargetSize and the
        // seventh (1.5) in m_fBlastRadiusFactor.
        std::memcpy(m_oCpnt.m_auKegBlast, afBlast, sizeof(afBlast));
        m_oKeg = Make(1.0f);
        KTakeRecordedCalls();
    }
    // Undoes the wiring before the objects go: the scene must not keep pointers to members of the
    // fixture, and the keg, which points into m_pNodes, is destroyed before the nodes.
    void TearDown() override
    {
        Group().m_apCpnt[0] = nullptr;
        m_pScene->m_oManager.SetLevelObject(1, nullptr);
        m_oKeg.reset();
        m_oLeader.m_pNode = nullptr;
        m_pNodes.reset();
        m_pEvents.reset();
        KMecaTest::TearDown();
    }
    static oSLegacyPowderKegRecord Record(float a_fFuse)
    {
        oSLegacyPowderKegRecord o;
        o.m_uLitEvent = 10;
        o.m_uExplodedEvent = 11;
        o.m_fFuseTime = a_fFuse;
        o.m_fLightRadius = 2.0f;
        o.m_fKept = 7.0f;
        o.m_fMarkerSize = 0.5f;
        return o;
    }
    // Returns an activated, intact keg. A test that assigns it to m_oKeg replaces the old keg, but
    // the nodes are shared, so the flags left on them by the old keg are reset only by the new
    // one's activation.
    std::unique_ptr<CKHkPowderKeg> Make(float a_fFuse)
    {
        auto p = std::make_unique<CKHkPowderKeg>();
        KMemBytes oBytes(oLegacyPowderKegData(Record(a_fFuse)));
        EXPECT_EQ(1, p->Load(&oBytes.m_oFile, KSaveLevel));
        // No level loader resolves refs here, so the links are set by hand, after Load and before
        // Activate, which switches the linked parts on.
        p->m_pNode = &m_pNodes->m_oKeg;
        p->m_pBody = &m_pNodes->m_oBody;
        p->m_pGround = &m_pNodes->m_oGround;
        p->m_pFuseSound = &m_oSounds;
        SetNodeMatrixPosition(&m_pNodes->m_oKeg, {4.0f, 0.0f, 0.0f});
        GfxFrameGetWorldMatrix(m_pNodes->m_oKeg.GetFrame());
        p->Activate();
        return p;
    }
    CKHkPowderKeg& Keg() { return *m_oKeg; }
    bool BodyOn() const { return m_pNodes->m_oBody.m_uVolumeFlags & IKBoundingVolume::FlagPairs; }
    bool GroundOn() const { return m_pNodes->m_oGround.IsActive(); }
    bool Shown() const { return !(m_pNodes->m_oKeg.m_uFlags & CSGLeaf::FlagHidden); }
    // The lit and exploded events raised since the last look.
    std::vector<std::uint16_t> Raised()
    {
        std::vector<std::uint16_t> v;
        for (std::uint16_t u : {10, 11})
            if (m_pEvents->Raised(u))
                v.push_back(u);
        m_pEvents->Lower({10, 11});
        return v;
    }

    std::unique_ptr<KMecaTestEvents> m_pEvents;
    struct SNodes
    {
        CSGLeaf m_oKeg;
        CKBoundingSphere m_oBody;
        CDynamicGround m_oGround;
        CSGLeaf m_oLeader;
    };
    std::unique_ptr<SNodes> m_pNodes;
    CKSoundDictionaryID m_oSounds;
    KFireTrio m_oTrio;
    KBonusLeader m_oLeader;
    CKGrpMecaCpntTorvik m_oCpnt;
    std::unique_ptr<CKHkPowderKeg> m_oKeg;
    KMecaTestTime m_oTime;
};
} // namespace

TEST_F(KPowderKegTest, TheRecordsReadBackWhatTheyWriteAndTheImageKeepsTheState)
{
    EXPECT_EQ(1.0f, Keg().m_fFuseTime);
    EXPECT_EQ(2.0f, Keg().m_fLightRadius);
    EXPECT_EQ(7.0f, Keg().m_fKept);
    EXPECT_EQ(0.5f, Keg().m_fMarkerSize);
    EXPECT_EQ(10, Keg().m_u16LitEvent);
    EXPECT_EQ(11, Keg().m_u16ExplodedEvent);
    // Save writes the keg's own fields as they were read.
    std::vector<std::uint8_t> vOwn = oLegacyPowderKegData(Record(1.0f));
    // Save leaves out the hook part, so the expected bytes drop it too; its length comes from
    // serializing an empty hook record.
    vOwn.erase(vOwn.begin(), vOwn.begin() + std::ptrdiff_t(oLegacyHookData({}).size()));
    CKHkPowderKeg oBare;
    {
        KMemBytes oBytes(oLegacyPowderKegData(Record(1.0f)));
        ASSERT_EQ(1, oBare.Load(&oBytes.m_oFile, KSaveLevel));
    }
    KMemBytes oOut({});
    ASSERT_EQ(1, oBare.Save(&oOut.m_oFile, KSaveLevel));
    EXPECT_EQ(vOwn, oOut.Used());
    // A level record in any state loads intact; cut short it fails.
    oSLegacyPowderKegRecord oLit = Record(1.0f);
    // Both a state and the marker bit are stored in the flags, yet a level load has to come out
    // intact: only the save image brings a state back.
    oLit.m_oHook.m_uFlags = CKHkPowderKeg::StateExploded | CKHkPowderKeg::FlagMarker;
    {
        KMemBytes oBytes(oLegacyPowderKegData(oLit));
        ASSERT_EQ(1, oBare.Load(&oBytes.m_oFile, KSaveLevel));
        EXPECT_EQ(CKHkPowderKeg::StateIntact, oBare.GetState());
    }
    std::vector<std::uint8_t> vCut = oLegacyPowderKegData(Record(1.0f));
    // One missing byte at the end is enough for Load to return 0.
    vCut.pop_back();
    KMemBytes oCut(vCut);
    EXPECT_EQ(0, oBare.Load(&oCut.m_oFile, KSaveLevel));

    // The save image: the state, one byte; a state above 2 fails.
    for (std::uint8_t uState : {0, 1, 2, 3, 255})
    {
        KMemBytes oIn({uState});
        CKHkPowderKeg oBack;
        // The upper bound is tested on both sides: 2 loads, 3 does not, and 255 shows that large
        // values are refused too.
        EXPECT_EQ(uState <= 2 ? 1 : 0, oBack.Load(&oIn.m_oFile, KSaveCheckpoint)) << int(uState);
        if (uState <= 2)
        {
            EXPECT_EQ(uState, oBack.GetState());
            KMemBytes oImage({});
            ASSERT_EQ(1, oBack.Save(&oImage.m_oFile, KSaveCheckpoint));
            EXPECT_EQ(std::vector<std::uint8_t>{uState}, oImage.Used());
        }
    }
    for (std::uint32_t uWord : {4930u, 3458u, 2u, 12u})
        EXPECT_TRUE(Keg().IsKindOf(uWord)) << uWord;
}

// Each row gives the state before, the message, the state after, and the events and sound calls
// expected. 0x5128 lights, 0x5129 puts out and 0x5196 explodes.
TEST_F(KPowderKegTest, MessagesLightPutOutAndExplodeByTheState)
{
    struct SCase
    {
        int m_iState;
        int m_iMessage;
        int m_iAfter;
        std::vector<std::uint16_t> m_vEvents;
        KStrings m_vCalls;
    };
    // Repeats are silent: lighting a lit keg neither raises event 10 again nor restarts the loop.
    // Putting out stops the sound but raises nothing. Exploding stops the fuse sound even for an
    // intact keg whose loop never started, and an exploded keg ignores all three messages.
    const SCase aCases[] = {
        {0, 0x5128, 1, {10}, {"Loop(0)"}},
        {1, 0x5128, 1, {}, {}},
        {2, 0x5128, 2, {}, {}},
        {0, 0x5129, 0, {}, {}},
        {1, 0x5129, 0, {}, {"StopSound(0)"}},
        {2, 0x5129, 2, {}, {}},
        {0, 0x5196, 2, {11}, {"StopSound(0)"}},
        {1, 0x5196, 2, {11}, {"StopSound(0)"}},
        {2, 0x5196, 2, {}, {}},
    };
    for (const SCase& c : aCases)
    {
        // A fresh keg for each row, since an exploded one cannot return to an earlier state by
        // message.
        m_oKeg = Make(1.0f);
        // The start state is reached by real messages: a row with state 2 lights the keg first and
        // then explodes it.
        if (c.m_iState >= 1)
            Keg().OnMessage(0x5128, nullptr);
        if (c.m_iState == 2)
            Keg().OnMessage(0x5196, nullptr);
        // Drops what reaching the start state produced; without this, the row that lights a lit
        // keg would still see event 10 and Loop(0).
        Raised();
        KTakeRecordedCalls();
        EXPECT_EQ(0, Keg().OnMessage(c.m_iMessage, nullptr)) << c.m_iState << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_iAfter, Keg().GetState()) << c.m_iState << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_vEvents, Raised()) << c.m_iState << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_vCalls, KTakeSoundCalls()) << c.m_iState << std::hex << c.m_iMessage;
        // The parts: intact with body and ground on and the node shown;
        // lit with the body off and the ground on; exploded all gone.
        EXPECT_EQ(c.m_iAfter == 0, BodyOn()) << c.m_iState << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_iAfter != 2, GroundOn()) << c.m_iState << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_iAfter != 2, Shown()) << c.m_iState << std::hex << c.m_iMessage;
        // Lit is answered for a lit or exploded keg.
        std::uint32_t uLit = 0x77777777u;
        // The answer is preset to a value that is neither 0 nor 1, so a keg that answered without
        // writing would be caught.
        EXPECT_EQ(0, Keg().OnMessage(0x512A, &uLit));
        EXPECT_EQ(c.m_iAfter != 0 ? 1 : 0, uLit);
    }
    // The kind asked: 4 and 3. Other messages answer 1.
    std::uint32_t auKind[2] = {};
    // From here on the keg is the exploded one of the last row, so these answers do not depend on
    // its being intact.
    EXPECT_EQ(0, Keg().OnMessage(0x0C0A, auKind));
    EXPECT_EQ(4u, auKind[0]);
    EXPECT_EQ(3u, auKind[1]);
    EXPECT_EQ(1, Keg().OnMessage(0x5130, nullptr));
    // The lit question without a place for the answer must still be answered with 0 and not write
    // through the null pointer.
    EXPECT_EQ(0, Keg().OnMessage(0x512A, nullptr));
    // Not selectable by the select messages (answered, nothing selected);
    // given the marker, it carries it at its node, raised by its size.
    EXPECT_EQ(0, Keg().OnMessage(0x090D, nullptr));
    EXPECT_EQ(nullptr, Group().m_pSelectedMeca);
    EXPECT_FALSE(Keg().m_u32Flags & CKHkPowderKeg::FlagMarker);
    Keg().OnSelected();
    EXPECT_TRUE(Keg().m_u32Flags & CKHkPowderKeg::FlagMarker);
    // The keg's node is at y 0, so the whole 1.2 is the height added for the marker.
    EXPECT_FLOAT_EQ(1.2f, Group().GetMarkerBranchPosition().y);
    Keg().OnDeselected();
    EXPECT_FALSE(Keg().m_u32Flags & CKHkPowderKeg::FlagMarker);
}

TEST_F(KPowderKegTest, TheFuseBurnsItsTimeAndALitKegComesBackExploded)
{
    Keg().OnMessage(0x5128, nullptr);
    // Takes away event 10 from the lighting, so that the emptiness check below speaks of the
    // explosion event alone.
    Raised();
    Keg().Update(&m_oTime.Step(0.05f));
    EXPECT_EQ(CKHkPowderKeg::StateLit, Keg().GetState());
    // With the update above this makes 19 steps of 0.05 s, or 0.95 s of the 1 s fuse: still lit.
    // The twentieth step reaches 1 s and explodes the keg.
    for (int i = 0; i < 18; ++i)
        Keg().Update(&m_oTime.Step(0.05f));
    EXPECT_EQ(CKHkPowderKeg::StateLit, Keg().GetState());
    EXPECT_TRUE(Raised().empty());
    Keg().Update(&m_oTime.Step(0.05f));
    EXPECT_EQ(CKHkPowderKeg::StateExploded, Keg().GetState());
    EXPECT_EQ((std::vector<std::uint16_t>{11}), Raised());
    // A further update must not raise the exploded event a second time.
    Keg().Update(&m_oTime.Step(0.05f));
    EXPECT_TRUE(Raised().empty());

    // A fuse of 0 goes off at the first update after lighting.
    m_oKeg = Make(0.0f);
    Keg().OnMessage(0x5128, nullptr);
    // The step is 0 s long, so a burnt time equal to the fuse time already counts as burnt out.
    Keg().Update(&m_oTime.Step(0.0f));
    EXPECT_EQ(CKHkPowderKeg::StateExploded, Keg().GetState());

    // A keg lit when its sector went comes back exploded, with nothing on;
    // an intact one comes back as it was.
    m_oKeg = Make(1.0f);
    Keg().OnMessage(0x5128, nullptr);
    // Deactivating hides the lit keg at once, but the change to exploded is looked for only after
    // the next Activate.
    Keg().Deactivate();
    EXPECT_FALSE(Shown());
    Keg().Activate();
    EXPECT_EQ(CKHkPowderKeg::StateExploded, Keg().GetState());
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(BodyOn());
    EXPECT_FALSE(GroundOn());
    m_oKeg = Make(1.0f);
    // OnStart leaves the keg hidden; it takes Activate to show it and switch its body on.
    Keg().OnStart();
    EXPECT_FALSE(Shown());
    Keg().Activate();
    EXPECT_EQ(CKHkPowderKeg::StateIntact, Keg().GetState());
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(BodyOn());
}

// The keg stands at x 4 with a light radius of 2: a leader at 5.9 is 1.9 away and gets the offer,
// one at 6.1 is 2.1 away and does not. All other rows place the leader within the radius, so that
// only the named condition can refuse the offer.
TEST_F(KPowderKegTest, AnIntactKegIsOfferedToTheLeaderHoldingATorchCloseByButNotFromItsOwnTop)
{
    KFireHeld<32> oTorch;
    KFireHeld<31> oOther;
    struct SCase
    {
        const char* m_pWhat;
        IKHook* m_pHeld;
        KV3d m_vLeader;
        bool m_bOnKeg;
        int m_iState;
        bool m_bMarker;
        bool m_bOffered;
    };
    const SCase aCases[] = {
        {"torch within reach", &oTorch, {5.9f, 0.0f, 0.0f}, false, 0, false, true},
        {"torch out of reach", &oTorch, {6.1f, 0.0f, 0.0f}, false, 0, false, false},
        {"standing on the keg", &oTorch, {4.0f, 1.0f, 0.0f}, true, 0, false, false},
        {"something else", &oOther, {4.0f, 0.0f, 0.0f}, false, 0, false, false},
        {"nothing held", nullptr, {4.0f, 0.0f, 0.0f}, false, 0, false, false},
        {"lit", &oTorch, {4.0f, 0.0f, 0.0f}, false, 1, false, false},
        {"exploded", &oTorch, {4.0f, 0.0f, 0.0f}, false, 2, false, false},
        {"carrying the marker", &oTorch, {4.0f, 0.0f, 0.0f}, false, 0, true, false},
    };
    for (const SCase& c : aCases)
    {
        // The long fuse keeps the lit row lit through its update.
        m_oKeg = Make(10.0f);
        if (c.m_iState >= 1)
            Keg().OnMessage(c.m_iState == 1 ? 0x5128 : 0x5196, nullptr);
        if (c.m_bMarker)
            Keg().OnSelected();
        m_oLeader.m_pHeld = c.m_pHeld;
        KTrioPlaceLeader(m_oTrio, c.m_vLeader);
        m_oLeader.StandOn(c.m_bOnKeg ? &m_pNodes->m_oGround : nullptr);
        // Whatever the group was told while the row was being prepared must not count as an offer.
        m_oTrio.m_vMessages.clear();
        Keg().Update(&m_oTime.Step(0.02f));
        EXPECT_EQ(c.m_bOffered ? 1u : 0u, m_oTrio.m_vMessages.size()) << c.m_pWhat;
        if (c.m_bOffered && m_oTrio.m_vMessages.size() == 1)
        {
            // The offer is one message to the heroes' group with the keg itself as its argument.
            EXPECT_EQ(0x511E, m_oTrio.m_vMessages[0].first);
            EXPECT_EQ(&Keg(), m_oTrio.m_vMessages[0].second);
        }
    }
    // The held objects are locals of this test while the leader belongs to the fixture, so the
    // leader must let go of them before they are destroyed.
    m_oLeader.m_pHeld = nullptr;
    m_oLeader.StandOn(nullptr);
}

TEST_F(KPowderKegTest, AnIgnitingContactWithItsBodyBlowsItUpAtOnce)
{
    CKBoundingSphere oFlame;
    CKBoundingSphere oStone;
    CKBoundingSphere oAway;
    // Bit 0x2 of the kind mask is the one that ignites: 0x1 alone does nothing, here or for the
    // projectile below, whose 0x3 sets the keg off.
    oFlame.m_uKindMask = 0x2;
    oStone.m_uKindMask = 0x1;
    CSCollisionPair oStonePair{&oStone, &m_pNodes->m_oBody};
    CSCollisionPair oFlameElsewhere{&oFlame, &oAway};
    CSCollisionPair oFlamePair{&m_pNodes->m_oBody, &oFlame};
    CSPairContactLink aLinks[3];
    // The first list has two near misses: the keg's body touched by something that does not
    // ignite, and a flame touching another volume. Both conditions must hold in the same pair.
    aLinks[0].m_pPair = &oStonePair;
    aLinks[0].m_pNext = &aLinks[1];
    aLinks[1].m_pPair = &oFlameElsewhere;
    EXPECT_EQ(0, Keg().OnMessage(CKSrvCollision::MessagePairContacts, aLinks));
    EXPECT_EQ(CKHkPowderKeg::StateIntact, Keg().GetState());
    // The igniting pair is third in the chain, so the keg must walk past the misses. It also has
    // the body as its first volume, whereas the stone pair has it second: either side counts.
    aLinks[1].m_pNext = &aLinks[2];
    aLinks[2].m_pPair = &oFlamePair;
    EXPECT_EQ(0, Keg().OnMessage(CKSrvCollision::MessagePairContacts, aLinks));
    EXPECT_EQ(CKHkPowderKeg::StateExploded, Keg().GetState());
    EXPECT_EQ((std::vector<std::uint16_t>{11}), Raised());
    // An exploded keg takes no contact.
    EXPECT_EQ(0, Keg().OnMessage(CKSrvCollision::MessagePairContacts, aLinks));
    EXPECT_TRUE(Raised().empty());

    // A projectile of the collision service's pool: only an igniting one.
    std::unique_ptr<CKSrvCollision, KKegDeleter> pCollision(
        dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, CKSrvCollision::ClassId)));
    ASSERT_NE(nullptr, pCollision);
    ASSERT_EQ(1, pCollision->Init());
    // Projectile contacts carry a slot number instead of a volume, so the keg needs the registered
    // service to find the volume and its kind mask.
    oGetLegacyYellowPages()->SetCollisionService(pCollision.get());
    CKDynBSphereProjectile* pShot = pCollision->AllocateProjectileVolume();
    ASSERT_NE(nullptr, pShot);
    m_oKeg = Make(1.0f);
    CSProjectileContactLink aHits[2];
    // A slot out of range has to be skipped without ending the walk, because the hit that matters
    // is in the next link.
    aHits[0].m_uSlot = 200; // no such slot
    aHits[0].m_pNext = &aHits[1];
    aHits[1].m_uSlot = 0;
    pShot->m_uKindMask = 0x1;
    EXPECT_EQ(0, Keg().OnMessage(CKSrvCollision::MessageProjectileContacts, aHits));
    EXPECT_EQ(CKHkPowderKeg::StateIntact, Keg().GetState());
    pShot->m_uKindMask = 0x3;
    EXPECT_EQ(0, Keg().OnMessage(CKSrvCollision::MessageProjectileContacts, aHits));
    EXPECT_EQ(CKHkPowderKeg::StateExploded, Keg().GetState());
    // The service is destroyed at the end of this test, so the yellow pages must drop it first.
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
}

TEST_F(KPowderKegTest, TheExplosionTakesTheComponentsKegBlastAndBreaksAZoneThatKegsBreak)
{
    // Without an effect service the keg explodes all the same.
    Keg().OnMessage(0x5196, nullptr);
    EXPECT_EQ(CKHkPowderKeg::StateExploded, Keg().GetState());
    // The blast parameters are filled from the component even when there is no effect to show
    // them: 6 is the fourth float of the fixture's blast.
    EXPECT_EQ(6.0f, Keg().m_oBlast.m_fTargetSize);

    // An effect service with one explosion: the keg's blast parameters,
    // its position, kind 146 and mode 0.
    static CKSrvFx* s_pFx = nullptr;
    std::unique_ptr<CKSrvFx, KKegDeleter> pFx(dynamic_cast<CKSrvFx*>(oGetLegacyFactory()->Create(1, CKSrvFx::ClassId)));
    std::unique_ptr<CKExplosionNodeFx, KKegDeleter> pExplosion(
        dynamic_cast<CKExplosionNodeFx*>(oGetLegacyFactory()->Create(12, CKExplosionNodeFx::ClassId)));
    ASSERT_NE(nullptr, pFx);
    ASSERT_NE(nullptr, pExplosion);
    // The find callback below captures nothing and reaches the service through this static
    // pointer.
    s_pFx = pFx.get();
    oSLegacyFxServiceRecord oService;
    oService.m_vPools = {{CKExplosionNodeFx::ClassWord, 1, 0}};
    oService.m_vInstances = {0x100};
    KTestReader oReader;
    oReader.m_vObjects = {pExplosion.get()};
    {
        KMemBytes oBytes(oLegacyFxServiceData(oService));
        // The reader supplies the explosion node for the service's single instance, so it has to
        // be attached before Load.
        oBytes.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, pFx->Load(&oBytes.m_oFile, KSaveLevel));
    }
    oGetLegacyYellowPages()->SetServiceManager(pFx.get());
    oGetLegacyYellowPages()->SetFindService(
        [](IKBaseClass*, int a_iClassId) -> IKBaseClass* { return a_iClassId == CKSrvFx::ClassId ? s_pFx : nullptr; });
    const float fSpin = 3.0f;
    // Overwrites the third float, 1 in the fixture, with 3, so the check of m_fSpinFactor shows
    // that the explosion uses the component's current values.
    std::memcpy(&m_oCpnt.m_auKegBlast[2], &fSpin, 4);
    m_oCpnt.m_pKegBlastRef = &m_oSounds;
    m_oKeg = Make(1.0f);
    Keg().OnMessage(0x5128, nullptr);
    Keg().OnMessage(0x5196, nullptr);
    // The explosion node points at the keg's own parameter block instead of a copy, so the keg has
    // to outlive the explosion's use of it.
    EXPECT_EQ(&Keg().m_oBlast, pExplosion->GetExplosionParams());
    EXPECT_EQ(3.0f, Keg().m_oBlast.m_fSpinFactor);
    EXPECT_EQ(0.5f, Keg().m_oBlast.m_fFadeMargin);
    EXPECT_EQ(1.5f, Keg().m_oBlast.m_fBlastRadiusFactor);
    // The sound comes from the component's blast reference: the first entry of the list set there.
    EXPECT_EQ(m_oSounds.GetObject(0), Keg().m_oBlast.m_pSound);
    // Both registrations go before the service does. Clear runs while the explosion node still
    // exists, since the unique_ptrs destroy their objects only when the test ends, and the static
    // pointer is reset because it outlives the test.
    oGetLegacyYellowPages()->SetFindService(nullptr);
    oGetLegacyYellowPages()->SetServiceManager(nullptr);
    pFx->Clear();
    s_pFx = nullptr;

    // The crumbly zone that kegs break knows the keg by its class.
    CKHkCrumblyZone oZone;
    oZone.m_u32Flags = CKHkCrumblyZone::FlagPowderKeg;
    oZone.SetHitsLeft(3);
    // One keg takes all the remaining hits at once, from 3 to 0 and not to 2.
    EXPECT_TRUE(oZone.HitBy(&Keg()));
    EXPECT_EQ(0, oZone.GetHitsLeft());
}
