/*
 * Tests the hearth mechanism through its saved forms, its messages and its work per frame. The
 * fixture gives each hearth a node, a fire node and sounds, and makes a trio with a leader level
 * object 1, where the hearth's offers arrive. A test loads a hearth with Make, drives it by
 * OnMessage, Update or the sector calls, then looks at its flags, the recorded calls, the raised
 * events and the trio's messages. Raised and KTakeRecordedCalls both empty what they return, so
 * each check sees only what came since the last one.
 */
#include "KBonusTestHelpers.h"
#include "KFireTestHelpers.h"
#include "KMecaEventTestHelpers.h"
#include "KMecaTestHelpers.h"

#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKHkHearth.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"
#include "Tools/LegacyRecords/oLegacyFireRecords.h"

#include <memory>

namespace
{
template<int TClassId>
using KHearthHeld = KFireHeld<TClassId>;
using KHearthTrio = KFireTrio;

// A hearth on a node at (4, 0, 0) with a fire node and a sound list of
// three entries, its events 10 (lit) to 14 (put out), an offer radius of
// 2; the event service of the registry knows every event; the heroes'
// group's leader stands on a node.
class KHearthTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_pEvents = std::make_unique<KMecaTestEvents>();
        ASSERT_NE(nullptr, m_pEvents->m_pEvents);
        // The nodes have frames once the graphics library runs.
        m_pNodes = std::make_unique<SNodes>();
        m_oSounds.Resize(3);
        m_oTrio.m_apHero[0] = &m_oLeader;
        m_oLeader.m_pNode = &m_pNodes->m_oLeader;
        m_pScene->m_oManager.SetLevelObject(1, &m_oTrio);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the level object and the leader's node pointer are
        // dropped before the nodes they lead to are freed, and the base is torn down last.
        m_pScene->m_oManager.SetLevelObject(1, nullptr);
        m_oLeader.m_pNode = nullptr;
        m_pNodes.reset();
        m_pEvents.reset();
        KMecaTest::TearDown();
    }
    oSLegacyHearthRecord Record(std::uint32_t a_uFlags) const
    {
        oSLegacyHearthRecord o;
        o.m_oHook.m_uFlags = a_uFlags;
        // The tests see 10 raised on lighting, 11 on each burning frame, 12 by message 0x512F, 13
        // by message 0x512E and 14 on putting out.
        o.m_auEvents = {10, 11, 12, 13, 14};
        o.m_fOfferRadius = 2.0f;
        o.m_fMarkerSize = 0.5f;
        o.m_afFlameOffset = {0.0f, 1.0f, 0.0f};
        o.m_afKept = {7.0f, 8.0f, 9.0f};
        return o;
    }
    // A hearth loaded from its record, on its nodes.
    std::unique_ptr<CKHkHearth> Make(std::uint32_t a_uFlags)
    {
        auto p = std::make_unique<CKHkHearth>();
        KMemBytes oBytes(oLegacyHearthData(Record(a_uFlags)));
        EXPECT_EQ(1, p->Load(&oBytes.m_oFile, KSaveLevel));
        // Set after Load, so loading cannot replace them. All hearths of one test share these
        // nodes and sounds, and a fire flag set through one is seen through the others.
        p->m_pNode = &m_pNodes->m_oHearth;
        p->m_pFireNode = &m_pNodes->m_oFire;
        p->m_pSounds = &m_oSounds;
        SetNodeMatrixPosition(&m_pNodes->m_oHearth, {4.0f, 0.0f, 0.0f});
        GfxFrameGetWorldMatrix(m_pNodes->m_oHearth.GetFrame());
        return p;
    }
    // The events raised since the last look.
    std::vector<std::uint16_t> Raised()
    {
        // Looks at events 10 to 14 only and lists them by number, not in the order they were
        // raised. Each one found is cleared, so the next call reports it only if it was raised
        // again.
        std::vector<std::uint16_t> v;
        for (std::uint16_t u = 10; u <= 14; ++u)
            if (m_pEvents->Raised(u))
            {
                v.push_back(u);
                KClearEventFlag(u);
            }
        return v;
    }
    void PlaceLeader(const KV3d& a_rAt)
    {
        SetNodeMatrixPosition(&m_pNodes->m_oLeader, {a_rAt.x, a_rAt.y, a_rAt.z});
        GfxFrameGetWorldMatrix(m_pNodes->m_oLeader.GetFrame());
    }

    std::unique_ptr<KMecaTestEvents> m_pEvents;
    CKSoundDictionaryID m_oSounds;
    // Kept behind a pointer because the fixture's direct members are constructed before SetUp
    // runs, which is too early for the nodes.
    struct SNodes
    {
        CSGLeaf m_oHearth;
        CSGLeaf m_oFire;
        CSGLeaf m_oLeader;
    };
    std::unique_ptr<SNodes> m_pNodes;
    KHearthTrio m_oTrio;
    KBonusLeader m_oLeader;
};
} // namespace

TEST_F(KHearthTest, TheRecordsReadTheirFieldsAndTheRunTimeBitsTakeTheLevelBits)
{
    struct SCase
    {
        std::uint32_t m_uLevel;
        std::uint32_t m_uRunTime;
    };
    // Level bits 0, 3, 7 and 9 set run-time bits 4, 2, 6 and 8. So 0x289, which has all four,
    // gives 0x154, while 0x002 has none of them and gives 0 even with every run-time bit in the
    // record.
    const SCase aCases[] = {
        {0x000, 0x000},
        {0x001, 0x010},
        {0x008, 0x004},
        {0x080, 0x040},
        {0x200, 0x100},
        // Run-time bits in the record are replaced by the level bits'.
        {0x289 | 0x154, 0x154},
        {0x002 | 0x154, 0x000},
    };
    for (const SCase& c : aCases)
    {
        std::unique_ptr<CKHkHearth> p = Make(c.m_uLevel);
        EXPECT_EQ(c.m_uRunTime, p->m_u32Flags & 0x154u) << c.m_uLevel;
    }
    std::unique_ptr<CKHkHearth> p = Make(0x001);
    EXPECT_EQ(10, p->m_u16LitEvent);
    EXPECT_EQ(14, p->m_u16PutOutEvent);
    EXPECT_EQ(2.0f, p->m_fOfferRadius);
    EXPECT_EQ(1.0f, p->m_vFlameOffset.y);
    EXPECT_EQ(9.0f, p->m_afKept[2]);
    // Save writes the hearth's own fields as they were read.
    std::vector<std::uint8_t> vOwn = oLegacyHearthData(Record(0x001));
    // The hook's part at the front is cut off by the length of an empty hook record, because the
    // hearth's Save is expected to write its own fields alone.
    vOwn.erase(vOwn.begin(), vOwn.begin() + std::ptrdiff_t(oLegacyHookData({}).size()));
    // This file gets no reference writer, so the sound list and the fire node are taken away
    // before saving.
    p->m_pSounds = nullptr;
    p->m_pFireNode = nullptr;
    KMemBytes oOut({});
    ASSERT_EQ(1, p->Save(&oOut.m_oFile, KSaveLevel));
    EXPECT_EQ(vOwn, oOut.Used());
    // Cut short, the record fails.
    std::vector<std::uint8_t> vCut = oLegacyHearthData(Record(0));
    // One missing byte at the very end is enough, so the last field is checked for length too.
    vCut.pop_back();
    CKHkHearth oCut;
    KMemBytes oCutBytes(vCut);
    EXPECT_EQ(0, oCut.Load(&oCutBytes.m_oFile, KSaveLevel));

    // The save image keeps lit, signals, burning event and selectable.
    p->m_u32Flags = CKHkHearth::FlagLit | CKHkHearth::FlagSelectable;
    KMemBytes oImage({});
    ASSERT_EQ(1, p->Save(&oImage.m_oFile, KSaveCheckpoint));
    EXPECT_EQ((std::vector<std::uint8_t>{1, 0, 0, 1}), oImage.Used());
    // Level bits 3 and 7 start this hearth with signals and burning event, the exact opposite of
    // the image's lit and selectable. All four run-time bits therefore have to change on loading,
    // and OnStop has to change all four back.
    std::unique_ptr<CKHkHearth> pBack = Make(0x088);
    KMemBytes oIn(oImage.Used());
    ASSERT_EQ(1, pBack->Load(&oIn.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(CKHkHearth::FlagLit | CKHkHearth::FlagSelectable, pBack->m_u32Flags & 0x154u);
    // Stopping its sector gives it the level's bits back.
    pBack->OnStop();
    EXPECT_EQ(CKHkHearth::FlagSignals | CKHkHearth::FlagBurningEvent, pBack->m_u32Flags & 0x154u);
    for (std::uint32_t uWord : {2114u, 3458u, 2u, 12u})
        EXPECT_TRUE(p->IsKindOf(uWord)) << uWord;
}

TEST_F(KHearthTest, MessagesLightPutOutAskAndSwitchTheEvents)
{
    std::unique_ptr<CKHkHearth> p = Make(0);
    // Drops whatever making the hearth recorded, so the next list holds the lighting alone.
    KTakeRecordedCalls();
    // Lighting an unlit hearth: loop, ignition, burning fire, lit event.
    EXPECT_EQ(0, p->OnMessage(0x5128, nullptr));
    EXPECT_TRUE(p->IsLit());
    EXPECT_TRUE(m_pNodes->m_oFire.m_uFlags & CKHkHearth::FireBurning);
    EXPECT_EQ(KStrings({"LoopSound(on)", "Sound(1)", "Service5.Raise(10)"}), KTakeRecordedCalls());
    EXPECT_EQ((std::vector<std::uint16_t>{10}), Raised());
    // Again: nothing.
    EXPECT_EQ(0, p->OnMessage(0x5128, nullptr));
    EXPECT_TRUE(KTakeRecordedCalls().empty());
    EXPECT_TRUE(Raised().empty());
    // Neither 0 nor 1, so finding 1 afterwards proves that the message wrote the answer. The later
    // query starts from that 1 and must turn it into 0.
    std::uint8_t uLit = 7;
    EXPECT_EQ(0, p->OnMessage(0x512A, &uLit));
    EXPECT_EQ(1, uLit);
    // Putting out: the loop stops, the put-out sound, the put-out event.
    EXPECT_EQ(0, p->OnMessage(0x5129, nullptr));
    EXPECT_FALSE(p->IsLit());
    EXPECT_FALSE(m_pNodes->m_oFire.m_uFlags & CKHkHearth::FireBurning);
    EXPECT_EQ(KStrings({"LoopSound(off)", "Sound(2)", "Service5.Raise(14)"}), KTakeRecordedCalls());
    EXPECT_EQ((std::vector<std::uint16_t>{14}), Raised());
    EXPECT_EQ(0, p->OnMessage(0x5129, nullptr));
    EXPECT_TRUE(KTakeRecordedCalls().empty());
    EXPECT_TRUE(Raised().empty());
    EXPECT_EQ(0, p->OnMessage(0x512A, &uLit));
    EXPECT_EQ(0, uLit);
    // The signals raise only with bit 2.
    EXPECT_EQ(0, p->OnMessage(0x512E, nullptr));
    EXPECT_EQ(0, p->OnMessage(0x512F, nullptr));
    EXPECT_TRUE(Raised().empty());

    // The switches: clear, toggle and set of bits 2, 6 and 8.
    struct SCase
    {
        int m_iMessage;
        std::uint32_t m_uBefore;
        std::uint32_t m_uAfter;
    };
    // The two rows of 0x5197 show a toggle, 0x000 to 0x004 and back, while the two of 0x519B show
    // a set, which leaves 0x040 in place when it is already there.
    const SCase aCases[] = {
        {0x5196, 0x004, 0x000}, {0x5197, 0x000, 0x004}, {0x5197, 0x004, 0x000}, {0x5198, 0x000, 0x004},
        {0x5199, 0x040, 0x000}, {0x519A, 0x000, 0x040}, {0x519B, 0x000, 0x040}, {0x519B, 0x040, 0x040},
        {0x519C, 0x100, 0x000}, {0x519D, 0x100, 0x000}, {0x519E, 0x000, 0x100},
    };
    for (const SCase& c : aCases)
    {
        // The mask 0x144 is bits 2, 6 and 8. Only these are replaced, so each row starts from its
        // own state whatever the row before left, and a message that changes a second switch by
        // mistake is noticed.
        p->m_u32Flags = (p->m_u32Flags & ~0x144u) | c.m_uBefore;
        EXPECT_EQ(0, p->OnMessage(c.m_iMessage, nullptr)) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_uAfter, p->m_u32Flags & 0x144u) << std::hex << c.m_iMessage;
    }
    p->m_u32Flags |= CKHkHearth::FlagSignals;
    p->OnMessage(0x512E, nullptr);
    EXPECT_EQ((std::vector<std::uint16_t>{13}), Raised());
    p->OnMessage(0x512F, nullptr);
    EXPECT_EQ((std::vector<std::uint16_t>{12}), Raised());
    // A message the hearth does not take is answered 1, unlike the ones above.
    EXPECT_EQ(1, p->OnMessage(0x5130, nullptr));
    // The selection messages are the mechanism's: answered 0, selecting
    // only while bit 8 is set.
    p->m_u32Flags &= ~CKHkHearth::FlagSelectable;
    // The answer is 0 whether or not the hearth gets selected, so the group's selected mechanism
    // has to be looked at to tell the two apart.
    EXPECT_EQ(0, p->OnMessage(0x090D, nullptr));
    EXPECT_EQ(nullptr, Group().m_pSelectedMeca);
    p->m_u32Flags |= CKHkHearth::FlagSelectable;
    EXPECT_EQ(0, p->OnMessage(0x090D, nullptr));
    EXPECT_EQ(p.get(), Group().m_pSelectedMeca);
    EXPECT_TRUE(p->m_u32Flags & CKHkHearth::FlagMarker);
    EXPECT_FLOAT_EQ(4.0f, Group().GetMarkerBranchPosition().x);
    EXPECT_FLOAT_EQ(1.2f, Group().GetMarkerBranchPosition().y);
    EXPECT_EQ(0, p->OnMessage(0x090A, nullptr));
    EXPECT_FALSE(p->m_u32Flags & CKHkHearth::FlagMarker);
}

TEST_F(KHearthTest, ALitHearthBurnsEveryFrameAndOffersItselfToATorchCloseBy)
{
    std::unique_ptr<CKHkHearth> p = Make(0x001 | 0x080);
    KMecaTestTime oTime;
    // Same template with different class ids, so what separates the two rows with a held object is
    // the id, 32 against 31.
    KHearthHeld<32> oTorch;
    KHearthHeld<31> oOther;
    struct SCase
    {
        const char* m_pWhat;
        IKHook* m_pHeld;
        KV3d m_vLeader;
        std::uint32_t m_uFlags;
        bool m_bOffered;
    };
    // The hearth is at x = 4 with a radius of 2: a leader at 5.9 is 1.9 away and gets the offer,
    // one at 6.1 is 2.1 away and does not. In the other rows the leader stands on the hearth
    // itself, so distance cannot be the reason for a refusal.
    const SCase aCases[] = {
        {"torch within reach", &oTorch, {5.9f, 0.0f, 0.0f}, CKHkHearth::FlagLit, true},
        {"torch out of reach", &oTorch, {6.1f, 0.0f, 0.0f}, CKHkHearth::FlagLit, false},
        {"something else", &oOther, {4.0f, 0.0f, 0.0f}, CKHkHearth::FlagLit, false},
        {"nothing held", nullptr, {4.0f, 0.0f, 0.0f}, CKHkHearth::FlagLit, false},
        {"unlit", &oTorch, {4.0f, 0.0f, 0.0f}, 0, false},
        {"unlit, offering", &oTorch, {4.0f, 0.0f, 0.0f}, CKHkHearth::LevelOffersUnlit, true},
        {"carrying the marker", &oTorch, {4.0f, 0.0f, 0.0f}, CKHkHearth::FlagLit | CKHkHearth::FlagMarker, false},
    };
    for (const SCase& c : aCases)
    {
        m_oLeader.m_pHeld = c.m_pHeld;
        PlaceLeader(c.m_vLeader);
        // Replaces all flags, including those from Make and any that the previous row's update
        // left.
        p->m_u32Flags = c.m_uFlags;
        m_oTrio.m_vMessages.clear();
        p->Update(&oTime.Step(0.02f));
        // An offer is exactly one message 0x511D that carries this hearth. The count is checked
        // again below, so a wrong message in a row without an offer fails as well.
        const bool bOffered = m_oTrio.m_vMessages.size() == 1 && m_oTrio.m_vMessages[0].first == 0x511D
                              && m_oTrio.m_vMessages[0].second == p.get();
        EXPECT_EQ(c.m_bOffered, bOffered) << c.m_pWhat;
        EXPECT_EQ(c.m_bOffered ? 1u : 0u, m_oTrio.m_vMessages.size()) << c.m_pWhat;
    }
    // The torch and the other object are locals and end before the fixture's leader does; with
    // nothing held, the frames below also bring no offers.
    m_oLeader.m_pHeld = nullptr;
    // The burning event every frame it burns with bit 6, none without.
    p->m_u32Flags = CKHkHearth::FlagLit | CKHkHearth::FlagBurningEvent;
    for (int i = 0; i < 3; ++i)
    {
        p->Update(&oTime.Step(0.02f));
        // Raised clears the event, so each of the three frames has to raise it anew.
        EXPECT_EQ((std::vector<std::uint16_t>{11}), Raised()) << i;
    }
    // Burning without bit 6 and bit 6 without burning are tried in turn: each alone raises
    // nothing, so the event needs both.
    p->m_u32Flags = CKHkHearth::FlagLit;
    p->Update(&oTime.Step(0.02f));
    EXPECT_TRUE(Raised().empty());
    p->m_u32Flags = CKHkHearth::FlagBurningEvent;
    p->Update(&oTime.Step(0.02f));
    EXPECT_TRUE(Raised().empty());
    // Its sector comes and goes: the node and fire shown with the loop, then
    // hidden with the loop stopped.
    p->m_u32Flags = CKHkHearth::FlagLit;
    // Empties the record of the frames above, leaving only the two sector calls for the final
    // list.
    KTakeRecordedCalls();
    p->Activate();
    EXPECT_FALSE(m_pNodes->m_oHearth.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(m_pNodes->m_oFire.m_uFlags & CKHkHearth::FireShown);
    EXPECT_TRUE(m_pNodes->m_oFire.m_uFlags & CKHkHearth::FireBurning);
    p->Deactivate();
    EXPECT_TRUE(m_pNodes->m_oHearth.m_uFlags & CSGLeaf::FlagHidden);
    // The complete list: a lit hearth whose sector comes back starts its loop but plays no
    // ignition sound and raises no lit event, unlike one lit by message 0x5128.
    EXPECT_EQ(KStrings({"LoopSound(on)", "LoopSound(off)"}), KTakeRecordedCalls());
}
