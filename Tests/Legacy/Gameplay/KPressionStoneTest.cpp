// Pressure plates: their record and save image, the slab they need, who
// presses them, the sinking and rising with their sounds and events, the
// lock, the commands and the selection.
#include "KMecaTestHelpers.h"
#include "KSwitchTestHelpers.h"
#include "KTrioTestHero.h"

#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKHkPressionStone.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Sound/CSSoundObject.h"
#include "Tools/LegacyRecords/oLegacyDoorRecords.h"

namespace
{
constexpr std::uint16_t PlatePressed = 0x0030;
constexpr std::uint16_t PlateReleased = 0x0031;
constexpr float PlateDt = 0.125f;

KStrings PlateSounds()
{
    KStrings v;
    for (const std::string& r : KTakeRecordedCalls())
        if (r.rfind("Sound", 0) == 0)
            v.push_back(r);
    return v;
}
} // namespace

// A plate on a branch whose first child is the slab, a ground, a sound list
// of two entries, the heroes' group (the ground under its leader set by
// hand) and a presser group of its own, in the test mechanism scene.
class KPressionStoneTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_pParts = std::make_unique<SParts>();
        SParts& r = *m_pParts;
        r.m_oNode.AddChild(&r.m_oSlab);
        r.m_oSounds.Resize(2);
        r.m_oTrio.m_apHero[0] = &r.m_oHero;
        r.m_oPressers.m_apHero[0] = &r.m_oMember;
        m_pScene->m_oManager.SetLevelObject(1, &r.m_oTrio);
        m_oPlate.m_pNode = &r.m_oNode;
        m_oPlate.m_pGround = &r.m_oGround;
        m_oPlate.m_pSounds = &r.m_oSounds;
        m_oPlate.m_pPresserGroup = &r.m_oPressers;
        m_oPlate.m_fDepth = 0.5f;
        m_oPlate.m_fSinkSpeed = 1.0f;
        m_oPlate.m_fRiseSpeed = 2.0f;
        m_oPlate.m_fMarkerScale = 1.5f;
        m_oPlate.m_u16PressedEvent = PlatePressed;
        m_oPlate.m_u16ReleasedEvent = PlateReleased;
        m_oPlate.m_u32Flags = CKHkPressionStone::FlagHeroPresses;
        SetNodeMatrixPosition(&r.m_oNode, {4.0f, 1.0f, -2.0f});
        GfxFrameGetWorldMatrix(r.m_oNode.GetFrame());
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        m_pParts->m_oNode.DetachAllChildren();
        m_pParts.reset();
        KMecaTest::TearDown();
    }
    void Stand(bool a_bOn) { m_pParts->m_oHero.StandOn(a_bOn ? &m_pParts->m_oGround : nullptr); }
    void Frames(int a_iCount, float a_fDt = PlateDt)
    {
        for (int i = 0; i < a_iCount; ++i)
            m_oPlate.UpdateBy(a_fDt);
    }
    // The events raised since the last call, cleared.
    std::vector<int> Raised()
    {
        std::vector<int> v;
        for (std::uint16_t u : {PlatePressed, PlateReleased})
            if (m_pParts->m_oEvents.Raised(u))
            {
                v.push_back(u);
                KClearEventFlag(u);
            }
        return v;
    }

    struct SParts
    {
        CSGBranch m_oNode;
        CSGLeaf m_oSlab;
        CDynamicGround m_oGround;
        CDynamicGround m_oOtherGround;
        CKSoundDictionaryID m_oSounds;
        CKGrpTrio m_oTrio;
        CKGrpTrio m_oPressers;
        KTrioTestHero m_oHero;
        KTrioTestHero m_oMember;
        KSwitchEvents m_oEvents;
    };
    std::unique_ptr<SParts> m_pParts;
    CKHkPressionStone m_oPlate;
};

TEST_F(KPressionStoneTest, TheRecordSetsThePressersAndSavesBackItsOwnFields)
{
    oSLegacyPressionStoneRecord oRecord;
    // Stored bits 5 and 7 give the presser bits 4 and 6; bit 3 locks; the
    // state and bit 8 in the file are dropped.
    oRecord.m_oHook.m_uFlags = 0xA8 | 0x3 | CKHkPressionStone::FlagSelected;
    oRecord.m_uPresserGroup = 0x100;
    oRecord.m_uGround = 0x101;
    oRecord.m_uSounds = 0x102;
    oRecord.m_uPressedEvent = 0x0123;
    oRecord.m_uReleasedEvent = 0x0456;
    oRecord.m_fDepth = 0.5f;
    oRecord.m_fRiseSpeed = 2.0f;
    oRecord.m_fSinkSpeed = 1.0f;
    oRecord.m_fMarkerScale = 1.5f;
    const std::vector<std::uint8_t> vRecord = oLegacyPressionStoneData(oRecord);
    // After the 16 bytes of the hook: group, ground, sounds, the two events,
    // depth, rising speed, sinking speed, marker scale.
    const std::vector<std::uint8_t> vOwn = {0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x02, 0x01, 0x00,
                                            0x00, 0x23, 0x01, 0x56, 0x04, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00,
                                            0x00, 0x40, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0xC0, 0x3F};
    ASSERT_EQ(std::size_t(IKHook::RecordSize) + vOwn.size(), vRecord.size());
    EXPECT_EQ(vOwn, std::vector<std::uint8_t>(vRecord.begin() + IKHook::RecordSize, vRecord.end()));

    SParts& r = *m_pParts;
    KTestReader oReader;
    oReader.m_vObjects = {&r.m_oPressers, &r.m_oGround, &r.m_oSounds, &r.m_oSlab};
    CKHkPressionStone oPlate;
    {
        KMemBytes oIn(vRecord);
        oIn.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, oPlate.Load(&oIn.m_oFile, KSaveLevel));
    }
    for (std::uint32_t uWord : {1346u, 3458u, 2u, 12u})
        EXPECT_TRUE(oPlate.IsKindOf(uWord)) << uWord;
    EXPECT_EQ(21, oPlate.GetClassId());
    EXPECT_EQ(0xF8u, oPlate.m_u32Flags);
    EXPECT_EQ(CKHkPressionStone::StateUp, oPlate.GetState());
    EXPECT_EQ(&r.m_oPressers, oPlate.m_pPresserGroup);
    EXPECT_EQ(&r.m_oGround, oPlate.m_pGround);
    EXPECT_EQ(&r.m_oSounds, oPlate.m_pSounds);
    EXPECT_EQ(0x0123, oPlate.m_u16PressedEvent);
    EXPECT_EQ(0x0456, oPlate.m_u16ReleasedEvent);
    EXPECT_EQ(0.5f, oPlate.m_fDepth);
    EXPECT_EQ(2.0f, oPlate.m_fRiseSpeed);
    EXPECT_EQ(1.0f, oPlate.m_fSinkSpeed);
    EXPECT_EQ(1.5f, oPlate.m_fMarkerScale);
    KTestWriter oWriter;
    oWriter.m_vObjects = oReader.m_vObjects;
    {
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        EXPECT_EQ(1, oPlate.Save(&oOut.m_oFile, KSaveLevel));
        EXPECT_EQ(vOwn, oOut.Used());
    }
    // Without presser bits in the file, none; a group may be none.
    oRecord.m_oHook.m_uFlags = 0x50;
    oRecord.m_uPresserGroup = oLegacyNoRef;
    {
        KMemBytes oIn(oLegacyPressionStoneData(oRecord));
        oIn.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, oPlate.Load(&oIn.m_oFile, KSaveLevel));
        EXPECT_EQ(0u, oPlate.m_u32Flags);
        EXPECT_EQ(nullptr, oPlate.m_pPresserGroup);
    }
    // Damaged records: cut short, or references of another kind.
    struct SCase
    {
        const char* m_pWhat;
        std::vector<std::uint8_t> m_vBytes;
    };
    std::vector<SCase> vCases = {{"cut in the hook", {vRecord.begin(), vRecord.begin() + 12}},
                                 {"cut after the references", {vRecord.begin(), vRecord.begin() + 28}},
                                 {"cut in the marker scale", {vRecord.begin(), vRecord.end() - 1}}};
    for (auto [pWhat, iWord] : {std::pair{"a group that is a leaf", 0}, std::pair{"a ground that is a leaf", 1},
                                std::pair{"a sound list that is a leaf", 2}})
    {
        std::vector<std::uint8_t> v = vRecord;
        v[std::size_t(IKHook::RecordSize + 4 * iWord)] = 0x03; // 0x103: the slab
        vCases.push_back({pWhat, v});
    }
    for (const SCase& c : vCases)
    {
        KMemBytes oIn(c.m_vBytes);
        oIn.m_oFile.SetReader(&oReader);
        CKHkPressionStone oBack;
        EXPECT_EQ(0, oBack.Load(&oIn.m_oFile, KSaveLevel)) << c.m_pWhat;
    }
    // Kind 0 registers the plate and declares its group and sounds; kind 4
    // only registers.
    oPlate.m_pPresserGroup = &r.m_oPressers;
    oGetLegacyYellowPages()->SetSavingManager(&oWriter);
    oPlate.DeclareSave(KSaveLevel);
    ASSERT_GE(oWriter.m_vRegistered.size(), 2u);
    EXPECT_EQ(&oPlate, oWriter.m_vRegistered[0].first);
    EXPECT_EQ(&r.m_oPressers, oWriter.m_vRegistered[1].first);
    const std::size_t uLevel = oWriter.m_vRegistered.size();
    oPlate.DeclareSave(KSaveCheckpoint);
    oPlate.DeclareSave(KSaveGame);
    oGetLegacyYellowPages()->SetSavingManager(nullptr);
    EXPECT_EQ(uLevel + 1, oWriter.m_vRegistered.size());
    EXPECT_EQ(&oPlate, oWriter.m_vRegistered.back().first);
}

TEST_F(KPressionStoneTest, TheSaveImageKeepsThePressersAndTheStateAndRefusesOtherStates)
{
    struct SCase
    {
        std::uint32_t m_uFlags;
        std::uint8_t m_uImage;
    };
    constexpr std::uint32_t H = CKHkPressionStone::FlagHeroPresses, G = CKHkPressionStone::FlagGroupPresses;
    const SCase aCases[] = {{0, 0x00}, {H, 0x01}, {G | 1, 0x06}, {H | G | 5, 0x17}, {H | 2, 0x09}};
    for (const SCase& c : aCases)
    {
        CKHkPressionStone oPlate;
        // The lock and selection bits are not part of the image.
        oPlate.m_u32Flags = c.m_uFlags | CKHkPressionStone::FlagLocks;
        KMemBytes oOut({});
        EXPECT_EQ(1, oPlate.Save(&oOut.m_oFile, KSaveCheckpoint));
        EXPECT_EQ(std::vector<std::uint8_t>{c.m_uImage}, oOut.Used()) << c.m_uFlags;
        CKHkPressionStone oBack;
        oBack.m_u32Flags = CKHkPressionStone::FlagLocks | H | G | 4;
        KMemBytes oIn({c.m_uImage});
        EXPECT_EQ(1, oBack.Load(&oIn.m_oFile, KSaveCheckpoint));
        EXPECT_EQ(c.m_uFlags | CKHkPressionStone::FlagLocks, oBack.m_u32Flags) << c.m_uFlags;
    }
    // States 6 and 7 do not exist: the load fails and changes nothing; an
    // empty image fails too.
    for (const std::vector<std::uint8_t>& v : {std::vector<std::uint8_t>{0x18}, std::vector<std::uint8_t>{0x1F},
                                               std::vector<std::uint8_t>{}})
    {
        CKHkPressionStone oBack;
        oBack.m_u32Flags = G | 2;
        KMemBytes oIn(v);
        EXPECT_EQ(0, oBack.Load(&oIn.m_oFile, KSaveCheckpoint));
        EXPECT_EQ(G | 2, oBack.m_u32Flags);
    }
    // Other kinds write nothing.
    KMemBytes oOut({});
    EXPECT_EQ(1, m_oPlate.Save(&oOut.m_oFile, KSaveGame));
    EXPECT_TRUE(oOut.Used().empty());
}

TEST_F(KPressionStoneTest, APlateNeedsItsSlab)
{
    EXPECT_EQ(1, m_oPlate.Prepare(KSaveLevel));
    // Neither the ground nor the group nor the sounds are required.
    m_oPlate.m_pGround = nullptr;
    m_oPlate.m_pPresserGroup = nullptr;
    m_oPlate.m_pSounds = nullptr;
    EXPECT_EQ(1, m_oPlate.Prepare(KSaveLevel));
    // A branch without a child, a leaf node, no node: no slab.
    CSGBranch oEmpty;
    CSGLeaf oLeaf;
    for (CSGLeaf* pNode : {static_cast<CSGLeaf*>(&oEmpty), &oLeaf, static_cast<CSGLeaf*>(nullptr)})
    {
        m_oPlate.m_pNode = pNode;
        EXPECT_EQ(nullptr, m_oPlate.GetSlab());
        EXPECT_EQ(0, m_oPlate.Prepare(KSaveLevel));
        EXPECT_NE(std::string::npos, KFrameworkLastError().find(pNode ? "slab" : "m_pNode")) << KFrameworkLastError();
        EXPECT_EQ(1, m_oPlate.Prepare(KSaveCheckpoint));
        // Without a slab the plate runs without moving anything.
        Stand(true);
        Frames(2);
    }
}

TEST_F(KPressionStoneTest, WhoPressesThePlate)
{
    struct SCase
    {
        const char* m_pWhat;
        std::uint32_t m_uFlags;
        bool m_bHeroOn, m_bMemberOn, m_bMemberThere, m_bPlateGround;
        bool m_bPressed;
    };
    constexpr std::uint32_t H = CKHkPressionStone::FlagHeroPresses, G = CKHkPressionStone::FlagGroupPresses;
    const SCase aCases[] = {
        {"hero on, hero presses", H, true, false, true, true, true},
        {"hero on, only the member presses", G, true, false, true, true, false},
        {"member on, member presses", G, false, true, true, true, true},
        {"member on, only the hero presses", H, false, true, true, true, false},
        {"member on, but the group has no current member", G, false, true, false, true, false},
        {"both press, nobody on", H | G, false, false, true, true, false},
        {"both press, both on", H | G, true, true, true, true, true},
        {"a plate without a ground", H | G, true, true, true, false, false},
    };
    SParts& r = *m_pParts;
    for (const SCase& c : aCases)
    {
        m_oPlate.m_u32Flags = c.m_uFlags;
        m_oPlate.m_pGround = c.m_bPlateGround ? &r.m_oGround : nullptr;
        IKBaseClass* pOn = c.m_bPlateGround ? static_cast<IKBaseClass*>(&r.m_oGround) : nullptr;
        r.m_oHero.StandOn(c.m_bHeroOn ? pOn : &r.m_oOtherGround);
        r.m_oMember.StandOn(c.m_bMemberOn ? pOn : &r.m_oOtherGround);
        r.m_oPressers.m_u8Leader = c.m_bMemberThere ? 0 : 3;
        EXPECT_EQ(c.m_bPressed, m_oPlate.IsPressed()) << c.m_pWhat;
    }
    // Without a presser group, or without the heroes' group.
    m_oPlate.m_pGround = &r.m_oGround;
    m_oPlate.m_u32Flags = G;
    m_oPlate.m_pPresserGroup = nullptr;
    EXPECT_FALSE(m_oPlate.IsPressed());
    m_oPlate.m_u32Flags = H;
    r.m_oHero.StandOn(&r.m_oGround);
    m_pScene->m_oManager.SetLevelObject(1, nullptr);
    EXPECT_FALSE(m_oPlate.IsPressed());
}

TEST_F(KPressionStoneTest, APressSinksTheSlabToTheBottomAndALeaveRaisesIt)
{
    m_oPlate.Activate();
    EXPECT_EQ(0.0f, m_oPlate.GetHeight());
    // Nobody on: nothing.
    Frames(3);
    EXPECT_EQ(CKHkPressionStone::StateUp, m_oPlate.GetState());
    EXPECT_EQ(KStrings{}, PlateSounds());
    // On: an eighth a frame down to 0.5; between until the fourth frame,
    // which arrives with the pressed event, once.
    Stand(true);
    for (int i = 1; i <= 3; ++i)
    {
        Frames(1);
        EXPECT_FLOAT_EQ(-0.125f * float(i), m_oPlate.GetHeight()) << i;
        EXPECT_EQ(CKHkPressionStone::StateBetween, m_oPlate.GetState()) << i;
    }
    EXPECT_EQ(KStrings(3, "Sound(0)"), PlateSounds()); // no sound module: never playing
    EXPECT_EQ(std::vector<int>{}, Raised());
    Frames(1);
    EXPECT_FLOAT_EQ(-0.5f, m_oPlate.GetHeight());
    EXPECT_EQ(CKHkPressionStone::StateDown, m_oPlate.GetState());
    EXPECT_EQ(std::vector<int>{PlatePressed}, Raised());
    Frames(3);
    EXPECT_EQ(std::vector<int>{}, Raised());
    EXPECT_EQ(KStrings{"Sound(0)"}, PlateSounds());
    // Off: up at 2 a second, the released event on arrival.
    Stand(false);
    Frames(1);
    EXPECT_FLOAT_EQ(-0.25f, m_oPlate.GetHeight());
    EXPECT_EQ(CKHkPressionStone::StateBetween, m_oPlate.GetState());
    EXPECT_EQ(KStrings{"Sound(1)"}, PlateSounds());
    Frames(1);
    EXPECT_EQ(0.0f, m_oPlate.GetHeight());
    EXPECT_EQ(CKHkPressionStone::StateUp, m_oPlate.GetState());
    EXPECT_EQ(std::vector<int>{PlateReleased}, Raised());
    Frames(2);
    EXPECT_EQ(std::vector<int>{}, Raised());
    // Stepping on again half-way back up sinks it again from there.
    Stand(true);
    Frames(2);
    Stand(false);
    Frames(1);
    EXPECT_FLOAT_EQ(0.0f, m_oPlate.GetHeight());
    EXPECT_EQ(std::vector<int>{PlateReleased}, Raised());
    // Sounds already playing are not started again.
    Stand(true);
    m_pParts->m_oSounds.GetObject(0)->m_uFlags |= CSSoundObject::FlagPlaying;
    PlateSounds();
    Frames(2);
    EXPECT_EQ(KStrings{}, PlateSounds());
}

TEST_F(KPressionStoneTest, APlateLyingAtTheBottomStaysBetweenAndRaisesNothing)
{
    Stand(true);
    m_oPlate.SetHeight(-0.5f);
    Frames(4);
    EXPECT_EQ(CKHkPressionStone::StateBetween, m_oPlate.GetState());
    EXPECT_FLOAT_EQ(-0.5f, m_oPlate.GetHeight());
    EXPECT_EQ(std::vector<int>{}, Raised());
    EXPECT_EQ(KStrings{}, PlateSounds());
    // Stepping off raises it as usual.
    Stand(false);
    Frames(2);
    EXPECT_EQ(CKHkPressionStone::StateUp, m_oPlate.GetState());
    EXPECT_EQ(std::vector<int>{PlateReleased}, Raised());
}

TEST_F(KPressionStoneTest, ALockingPressEndsLockedDownUntilForcedUp)
{
    m_oPlate.m_u32Flags |= CKHkPressionStone::FlagLocks;
    Stand(true);
    Frames(4);
    EXPECT_EQ(CKHkPressionStone::StateLockedDown, m_oPlate.GetState());
    EXPECT_EQ(std::vector<int>{PlatePressed}, Raised());
    // Off the plate, and forced down: it stays at the bottom.
    Stand(false);
    EXPECT_EQ(0, m_oPlate.OnMessage(0x0997, nullptr));
    Frames(4);
    EXPECT_EQ(CKHkPressionStone::StateLockedDown, m_oPlate.GetState());
    EXPECT_FLOAT_EQ(-0.5f, m_oPlate.GetHeight());
    EXPECT_EQ(std::vector<int>{}, Raised());
    // Forced up: it rises even with the hero on it, and is up again.
    Stand(true);
    EXPECT_EQ(0, m_oPlate.OnMessage(0x0996, nullptr));
    Frames(1);
    EXPECT_EQ(CKHkPressionStone::StateForcedUp, m_oPlate.GetState());
    Frames(1);
    EXPECT_EQ(CKHkPressionStone::StateUp, m_oPlate.GetState());
    EXPECT_EQ(std::vector<int>{PlateReleased}, Raised());
    // Forced down from up: sinks whoever stands on it and locks (bit 3).
    Stand(false);
    EXPECT_EQ(0, m_oPlate.OnMessage(0x0997, nullptr));
    Frames(4);
    EXPECT_EQ(CKHkPressionStone::StateLockedDown, m_oPlate.GetState());
    m_oPlate.m_u32Flags &= ~CKHkPressionStone::FlagLocks;
    m_oPlate.OnMessage(0x0996, nullptr);
    Frames(2);
    m_oPlate.OnMessage(0x0997, nullptr);
    Frames(4);
    EXPECT_EQ(CKHkPressionStone::StateDown, m_oPlate.GetState());
    // Locked down by message from up: it sinks and stays.
    m_oPlate.OnMessage(0x0996, nullptr);
    Frames(2);
    Raised();
    EXPECT_EQ(0, m_oPlate.OnMessage(0x099E, nullptr));
    Frames(4);
    EXPECT_EQ(CKHkPressionStone::StateLockedDown, m_oPlate.GetState());
    EXPECT_FLOAT_EQ(-0.5f, m_oPlate.GetHeight());
    EXPECT_EQ(std::vector<int>{PlatePressed}, Raised());
}

TEST_F(KPressionStoneTest, ThePresserCommandsSetTheirBitsAndOtherMessagesAreNotAnswered)
{
    struct SCase
    {
        int m_iMessage;
        std::uint32_t m_uBefore, m_uAfter;
    };
    constexpr std::uint32_t H = CKHkPressionStone::FlagHeroPresses, G = CKHkPressionStone::FlagGroupPresses;
    const SCase aCases[] = {
        {0x0998, 0, H},     {0x0998, H, H},     {0x0999, H | G, G}, {0x099A, G, H | G}, {0x099A, H, 0},
        {0x099B, H, H | G}, {0x099C, H | G, H}, {0x099D, 0, G},     {0x099D, G, 0},
        {0x0996, H | 5, H | 3}, {0x0997, 2, 4}, {0x0997, G | 5, G | 5}, {0x099E, 1, 5},
    };
    for (const SCase& c : aCases)
    {
        m_oPlate.m_u32Flags = c.m_uBefore;
        EXPECT_EQ(0, m_oPlate.OnMessage(c.m_iMessage, nullptr)) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_uAfter, m_oPlate.m_u32Flags) << std::hex << c.m_iMessage << " " << c.m_uBefore;
    }
    m_oPlate.m_u32Flags = H;
    for (int iMessage : {0x0995, 0x099F, 0x0900, 0x0A98})
        EXPECT_EQ(1, m_oPlate.OnMessage(iMessage, nullptr)) << std::hex << iMessage;
    EXPECT_EQ(H, m_oPlate.m_u32Flags);
}

TEST_F(KPressionStoneTest, SelectedThePlateIgnoresWhoStandsOnItAndCarriesTheMarker)
{
    // 0x090D (icon 0) is the mechanism base's: it selects the plate, whose
    // marker stands over the node at the marker scale.
    EXPECT_EQ(0, m_oPlate.OnMessage(0x090D, nullptr));
    EXPECT_EQ(&m_oPlate, Group().m_pSelectedMeca);
    EXPECT_TRUE(m_oPlate.IsSelected());
    const KV3d vBranch = Group().GetMarkerBranchPosition();
    EXPECT_FLOAT_EQ(4.0f, vBranch.x);
    EXPECT_FLOAT_EQ(1.0f + 1.5f + 0.7f, vBranch.y);
    EXPECT_FLOAT_EQ(-2.0f, vBranch.z);
    EXPECT_FLOAT_EQ(1.5f, KMecaNodeMatrix(&m_pScene->m_oMarker)->m_vRight.x);
    Stand(true);
    Frames(3);
    EXPECT_EQ(CKHkPressionStone::StateUp, m_oPlate.GetState());
    EXPECT_EQ(0.0f, m_oPlate.GetHeight());
    // Selected between, it rises even with the hero on it; selected down,
    // likewise.
    for (int iState : {CKHkPressionStone::StateBetween, CKHkPressionStone::StateDown})
    {
        m_oPlate.SetState(iState);
        m_oPlate.SetHeight(-0.4f);
        Frames(1);
        EXPECT_FLOAT_EQ(-0.15f, m_oPlate.GetHeight()) << iState;
    }
    // Released: it takes the press again.
    EXPECT_EQ(0, m_oPlate.OnMessage(0x090A, nullptr));
    EXPECT_FALSE(m_oPlate.IsSelected());
    m_oPlate.SetState(CKHkPressionStone::StateUp);
    m_oPlate.SetHeight(0.0f);
    Frames(1);
    EXPECT_EQ(CKHkPressionStone::StateBetween, m_oPlate.GetState());
}

TEST_F(KPressionStoneTest, ActivationPlacesTheSlabForTheStateAndDeselects)
{
    const float afHeights[CKHkPressionStone::StateCount] = {0.0f, -0.5f, -0.25f, -0.25f, -0.25f, -0.5f};
    for (int iState = 0; iState < CKHkPressionStone::StateCount; ++iState)
    {
        m_oPlate.m_u32Flags = CKHkPressionStone::FlagSelected;
        m_oPlate.SetState(iState);
        m_oPlate.SetHeight(3.0f);
        m_oPlate.Activate();
        EXPECT_FLOAT_EQ(afHeights[iState], m_oPlate.GetHeight()) << iState;
        EXPECT_FALSE(m_oPlate.IsSelected()) << iState;
        EXPECT_EQ(iState, m_oPlate.GetState());
    }
    // The slab keeps its x and z.
    SetNodeMatrixPosition(&m_pParts->m_oSlab, {1.0f, 0.0f, 2.0f});
    m_oPlate.SetState(CKHkPressionStone::StateDown);
    m_oPlate.Activate();
    EXPECT_EQ(1.0f, KMecaNodeMatrix(&m_pParts->m_oSlab)->m_vPos.x);
    EXPECT_EQ(2.0f, KMecaNodeMatrix(&m_pParts->m_oSlab)->m_vPos.z);
}
