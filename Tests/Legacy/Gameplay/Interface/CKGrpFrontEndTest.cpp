/*
 * Drives the front end group through its messages and checks which screens are entered and left,
 * then covers the records, save registration, sounds and input and menu helpers of the group and
 * its screens. The test screens log Enter and Leave, so a chain of messages becomes an ordered
 * list to compare. The state of a switch lies in three places that must agree with the rules: a
 * four-bit current screen id in the group, a four-bit return screen id in each screen, and a
 * screen pointer in the game manager. Logged calls stay until taken, so tests drain the log before
 * the step they measure.
 */
#include "KInterfaceTestHelpers.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A screen that records its calls as "S<id>.<operation>".
class KTFrontEndScreen : public CKHkInterfaceBase
{
public:
    // The id is given here because loading does not set it. It must stay within 1 to 15 to be a
    // switch target: the group keeps the current id in four bits, and 0 there means no screen.
    explicit KTFrontEndScreen(std::uint8_t a_uId = 0) { m_u8ScreenId = a_uId; }
    void Enter() override { Note("Enter"); }
    void Leave() override { Note("Leave"); }

private:
    void Note(const char* a_pWhat) const { KRecordCall("S" + std::to_string(m_u8ScreenId) + "." + a_pWhat); }
};

class CKGrpFrontEndTest : public KInterfaceTest
{
protected:
    void SetUp() override
    {
        KInterfaceTest::SetUp();
        // The list holds the screens 1, 3, 4, 7 and 9 (9 first).
        for (std::uint8_t uId : {1, 3, 4, 7, 9})
        {
            m_vScreens.push_back(std::make_unique<KTFrontEndScreen>(uId));
            // Set by hand because these screens are not loaded; without this link a screen plays
            // no front end sound.
            m_vScreens.back()->m_pFrontEnd = &m_oGroup;
            m_oGroup.AddHook(m_vScreens.back().get());
        }
    }
    void TearDown() override
    {
        // The group lists the screens but m_vScreens owns them. That vector is declared after the
        // group and so is destroyed before it, which would leave the group linked to dead screens
        // if it were not emptied here.
        m_oGroup.Clear();
        KInterfaceTest::TearDown();
    }
    // The cast is unchecked and holds as long as SetUp adds nothing but KTFrontEndScreen objects.
    KTFrontEndScreen* Screen(std::uint8_t a_uId) { return static_cast<KTFrontEndScreen*>(m_oGroup.FindScreen(a_uId)); }
    // The message carries a pointer to the id, and here that is a local which is gone once the
    // call returns.
    void GoTo(std::uint8_t a_uId)
    {
        std::uint8_t u = a_uId;
        EXPECT_EQ(0, m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, &u));
    }
    void Back() { EXPECT_EQ(0, m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr)); }

    CKGrpFrontEnd m_oGroup;
    std::vector<std::unique_ptr<KTFrontEndScreen>> m_vScreens;
};
} // namespace

TEST_F(CKGrpFrontEndTest, ScreensAreEnteredLeftAndReturnedToByTheSwitchRules)
{
    using KCalls = std::vector<std::string>;
    struct SCase
    {
        const char* m_pName;
        std::vector<int> m_vSteps; // a screen id to go to, -1 back
        std::uint8_t m_uStart;     // the current screen before the steps
        KCalls m_vCalls;
        std::uint8_t m_uCurrent;     // the group's current screen after
        int m_iManagerScreen;        // the manager's current screen after (0 none)
        std::uint8_t m_uReturnOf;    // a screen whose return screen is checked
        std::uint8_t m_uReturn;      // its return screen
    };
    // In the first case going from 1 to 3 leaves 1, enters 3 and notes 1 as the return screen of
    // 3; going back leaves 3 and enters 1, and 3 keeps its note. Going to the unknown 12 from
    // screen 7 leaves and re-enters 7, whose return screen stays 0. With no screen current, the
    // unknown 12 is still stored as the group's current id, although nothing is entered and the
    // manager has no screen.
    const SCase aCases[] = {
        {"main menu to options and back", {1, 3, -1}, 0, {"S1.Enter", "S1.Leave", "S3.Enter", "S3.Leave", "S1.Enter"}, 1, 1, 3, 1},
        {"in-game display to the pause: no Leave, return 0", {9, 4}, 0, {"S9.Enter", "S4.Enter"}, 4, 4, 4, 0},
        {"unknown screen while the shop is current", {7, 12}, 0, {"S7.Enter", "S7.Leave", "S7.Enter"}, 7, 7, 7, 0},
        {"the current screen again", {3, 3}, 0, {"S3.Enter", "S3.Leave", "S3.Enter"}, 3, 3, 3, 3},
        {"unknown screen with none current", {12}, 0, {}, 12, 0, 1, 0},
        {"back from the pause to none", {4, -1}, 0, {"S4.Enter", "S4.Leave"}, 0, 0, 4, 0},
        {"back with no current screen", {-1}, 0, {}, 0, 0, 1, 0},
        {"back to a return screen no hook carries", {-1}, 5, {}, 5, 0, 1, 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // The screens are shared by all cases, so the three places that hold switch state are set
        // anew; a return screen left from an earlier case would change where back leads. A start
        // of 5 names an id that no screen carries.
        m_oGroup.SetCurrentScreen(c.m_uStart);
        for (auto& rpScreen : m_vScreens)
            rpScreen->SetReturnScreen(0);
        m_oGame.m_pCurrentScreen = nullptr;
        KTakeRecordedCalls();
        for (int iStep : c.m_vSteps)
            iStep < 0 ? Back() : GoTo(std::uint8_t(iStep));
        EXPECT_EQ(c.m_vCalls, KTakeRecordedCalls());
        EXPECT_EQ(c.m_uCurrent, m_oGroup.GetCurrentScreen());
        // A 0 in the table means a null pointer, not a screen with id 0. The group's id and the
        // manager's pointer are checked apart because they can differ: after the unknown 12 the
        // group says 12 and the manager null.
        EXPECT_EQ(c.m_iManagerScreen ? Screen(std::uint8_t(c.m_iManagerScreen)) : nullptr, m_oGame.m_pCurrentScreen);
        EXPECT_EQ(c.m_uReturn, Screen(c.m_uReturnOf)->GetReturnScreen());
    }
}

TEST_F(CKGrpFrontEndTest, OnlyTheFrontEndFamilyIsLookedAtAndEveryMessageAnswersZero)
{
    GoTo(1);
    KTakeRecordedCalls();
    std::uint8_t uThree = 3;
    // The first two messages carry a usable id, so only their message number keeps screen 3 from
    // being entered; the third has the right number but no data. As ignored messages answer 0 as
    // well, the log and the current screen are what show that nothing happened.
    EXPECT_EQ(0, m_oGroup.OnMessage(0x4F02, &uThree));
    EXPECT_EQ(0, m_oGroup.OnMessage(0x5300, &uThree));
    EXPECT_EQ(0, m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, nullptr));
    EXPECT_TRUE(KTakeRecordedCalls().empty());
    EXPECT_EQ(1, m_oGroup.GetCurrentScreen());
}

TEST_F(CKGrpFrontEndTest, TheFourBitFieldsKeepTheOtherBits)
{
    m_oGroup.m_u32FrontEndFlags = 0xFFFFFFF0u;
    // Only the low four bits are taken: 0x1B becomes 0xB, which is 11, and the 28 bits above stay
    // set.
    m_oGroup.SetCurrentScreen(0x1B);
    EXPECT_EQ(0xFFFFFFFBu, m_oGroup.m_u32FrontEndFlags);
    EXPECT_EQ(11, m_oGroup.GetCurrentScreen());
    KTFrontEndScreen oScreen;
    // Bit 0x20 lies just above the field's neighbour bits and must survive: 0x20 with return
    // screen 4 gives 0x24.
    oScreen.m_u32ScreenFlags = 0x20u;
    oScreen.SetReturnScreen(4);
    EXPECT_EQ(0x24u, oScreen.m_u32ScreenFlags);
    EXPECT_EQ(4, oScreen.GetReturnScreen());
}

TEST_F(CKGrpFrontEndTest, TypeWordsAndFactoryRegistrations)
{
    struct SCase
    {
        int m_iCategory, m_iClassId;
        std::vector<std::uint32_t> m_vWords;
    };
    // The first word of each row is class id times 64 plus category: 128 * 64 + 2 = 8194, 53 * 64
    // + 4 = 3396, 179 * 64 + 2 = 11458. Class 179 also answers to 8194, the word of class 128. The
    // refused 8258 would be class 129 of category 2.
    const SCase aCases[] = {{2, 128, {8194, 2, 12}}, {4, 53, {3396, 382, 4, 12}}, {2, 179, {11458, 8194, 2, 12}}};
    for (const SCase& c : aCases)
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(c.m_iCategory, c.m_iClassId);
        ASSERT_NE(nullptr, p) << c.m_iClassId;
        for (std::uint32_t u : c.m_vWords)
            EXPECT_TRUE(p->IsKindOf(u)) << u;
        EXPECT_FALSE(p->IsKindOf(8258));
        EXPECT_EQ(c.m_iClassId, p->GetClassId());
        oGetLegacyFactory()->Destroy(p);
    }
    EXPECT_EQ(1, m_oGroup.GetParentClassId());
}

TEST_F(CKGrpFrontEndTest, RecordsLoadSaveAndMakeTheGroupTheManagers)
{
    CKSoundDictionaryID oSounds;
    KInterfaceTestReferences oTable;
    // The position in this table is the reference number used in the records below: 0 the group, 1
    // the sound list, 2 the first screen.
    oTable.m_vpObjects = {&m_oGroup, &oSounds, m_vScreens[0].get()};
    // The screen: hook record (next, flags, life, node), menu index 6, the group.
    const std::vector<std::uint8_t> vScreen = {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                               0xFF, 6, 0, 0, 0, 0, 0, 0, 0};
    KTFrontEndScreen oScreen(4);
    // Given a value so that the load can be seen to clear it, while the id 4 has to survive.
    oScreen.SetReturnScreen(7);
    {
        KMemBytes oBytes(vScreen);
        oBytes.m_oFile.SetReader(&oTable);
        oBytes.m_oFile.SetRecordEnd(std::int64_t(vScreen.size()));
        ASSERT_EQ(1, oScreen.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(6, oScreen.m_i32MenuIndex);
    EXPECT_EQ(&m_oGroup, oScreen.m_pFrontEnd);
    EXPECT_EQ(1u, oScreen.m_u32Flags);
    EXPECT_EQ(0, oScreen.GetReturnScreen());
    EXPECT_EQ(4, oScreen.m_u8ScreenId); // the base never sets the id
    // Other kinds read nothing and still clear the return screen.
    oScreen.SetReturnScreen(3);
    {
        KMemBytes oBytes({});
        ASSERT_EQ(1, oScreen.Load(&oBytes.m_oFile, KSaveGame));
    }
    EXPECT_EQ(0, oScreen.GetReturnScreen());
    // Writes through the same table, so each pointer turns back into the number it was read from
    // and the bytes can be compared whole.
    KInterfaceTestWriter oWriter(&oTable);
    {
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        ASSERT_EQ(1, oScreen.Save(&oOut.m_oFile, KSaveLevel));
        EXPECT_EQ(vScreen, oOut.Used()); // the whole record: it reads back
        KMemBytes oOther({});
        oOther.m_oFile.SetWriter(&oWriter);
        ASSERT_EQ(1, oScreen.Save(&oOther.m_oFile, KSaveGame));
        EXPECT_TRUE(oOther.Used().empty());
    }
    // A cut record, and a front-end reference naming the sound list, fail.
    for (std::size_t uCut : {std::size_t(15), std::size_t(18), std::size_t(22)})
    {
        // Each cut falls in another part of the 24 bytes: 15 inside the hook record, 18 inside the
        // menu index, 22 inside the group reference.
        KMemBytes oBytes(std::vector<std::uint8_t>(vScreen.begin(), vScreen.begin() + std::ptrdiff_t(uCut)));
        oBytes.m_oFile.SetReader(&oTable);
        oBytes.m_oFile.SetRecordEnd(std::int64_t(uCut));
        EXPECT_EQ(0, oScreen.Load(&oBytes.m_oFile, KSaveLevel)) << uCut;
    }
    std::vector<std::uint8_t> vWrongKind = vScreen;
    // Byte 20 is the low byte of the group reference. Changed from 0 to 1 it resolves to the sound
    // list, an object of the wrong class.
    vWrongKind[20] = 1;
    {
        KMemBytes oBytes(vWrongKind);
        oBytes.m_oFile.SetReader(&oTable);
        EXPECT_EQ(0, oScreen.Load(&oBytes.m_oFile, KSaveLevel));
    }

    // The group: group record (28 bytes: next, parent, second, bundle,
    // flags, first child, first hook = screen 2), then the sound list.
    std::vector<std::uint8_t> vGroup(28, 0xFF);
    // Bytes 16 to 19 are the flags; the references left at 0xFF name nothing.
    for (int i = 16; i < 20; ++i)
        vGroup[std::size_t(i)] = 0;
    // The lowest byte comes first, so 2, 0, 0, 0 is reference 2.
    for (int i = 24; i < 28; ++i)
        vGroup[std::size_t(i)] = i == 24 ? 2 : 0;
    for (std::uint8_t u : {1, 0, 0, 0})
        vGroup.push_back(u);
    CKGrpFrontEnd oGroup;
    // A current screen from before the load must not outlast it.
    oGroup.SetCurrentScreen(9);
    {
        KMemBytes oBytes(vGroup);
        oBytes.m_oFile.SetReader(&oTable);
        oBytes.m_oFile.SetRecordEnd(std::int64_t(vGroup.size()));
        ASSERT_EQ(1, oGroup.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(&oSounds, oGroup.m_pSounds);
    EXPECT_EQ(m_vScreens[0].get(), oGroup.m_pFirstHook);
    EXPECT_EQ(0, oGroup.GetCurrentScreen());
    EXPECT_EQ(&oGroup, m_oGame.m_pFrontEndGroup);
    {
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        ASSERT_EQ(1, oGroup.Save(&oOut.m_oFile, KSaveLevel));
        EXPECT_EQ(vGroup, oOut.Used()); // the whole record: it reads back
    }
    // The sound reference naming the group fails the load.
    vGroup[28] = 0;
    {
        KMemBytes oBytes(vGroup);
        oBytes.m_oFile.SetReader(&oTable);
        EXPECT_EQ(0, oGroup.Load(&oBytes.m_oFile, KSaveLevel));
    }
    // The screen is owned by m_vScreens and also listed in the fixture's group, so clearing has to
    // let go of it without destroying it.
    oGroup.Clear();
    EXPECT_EQ(nullptr, oGroup.m_pFirstHook);
}

TEST_F(CKGrpFrontEndTest, ResetRegistersExceptForTheSmallKinds)
{
    KInterfaceTestWriter oWriter(nullptr);
    oGetLegacyYellowPages()->SetSavingManager(&oWriter);
    CKSoundDictionaryID oSounds;
    m_oGroup.m_pSounds = &oSounds;
    for (int iKind = 0; iKind <= 7; ++iKind)
    {
        SCOPED_TRACE(iKind);
        KTakeRecordedCalls();
        EXPECT_EQ(1, m_vScreens[0]->DeclareSave(iKind));
        // Kinds 4, 5 and 6 register nothing, yet DeclareSave answers 1 for them too, so the log
        // has to tell the difference.
        const bool bRegisters = iKind < 4 || iKind > 6;
        EXPECT_EQ(bRegisters ? std::vector<std::string>{"Register(8194)"} : std::vector<std::string>{},
                  KTakeRecordedCalls());
        EXPECT_EQ(1, m_oGroup.DeclareSave(iKind));
        std::vector<std::string> vCalls = KTakeRecordedCalls();
        // The group's call may log more than its own entry, so its word is searched for instead of
        // comparing the whole list.
        const bool bGroup = std::find(vCalls.begin(), vCalls.end(), "Register(3396)") != vCalls.end();
        EXPECT_EQ(bRegisters, bGroup);
    }
    // The writer is a local and must not stay reachable through the yellow pages.
    oGetLegacyYellowPages()->SetSavingManager(nullptr);
}

TEST_F(CKGrpFrontEndTest, FrontEndSoundsPlayTheirEntryOfTheSoundList)
{
    CKSoundDictionary oDictionary;
    oDictionary.Resize(3);
    m_oManager.m_vDictionaries = {&oDictionary};
    CKSoundDictionaryID oSounds;
    oSounds.Resize(3);
    for (std::uint32_t i = 0; i < 3; ++i)
        oSounds.GetObject(i)->m_uSoundRef = i;
    // Entries 0 and 1 keep the sound of their own number; the last one becomes an empty reference.
    oSounds.GetObject(2)->m_uSoundRef = KSoundRef::None;
    m_oGroup.m_pSounds = &oSounds;
    KSoundRecordingRouting::Take();
    m_vScreens[0]->PlayFrontEndSound(1);
    m_oGroup.PlaySound(0);
    m_oGroup.PlaySound(2); // the empty reference plays nothing
    m_oGroup.PlaySound(9); // past the list: nothing
    // Four calls leave two starts, in call order: entry 1 through the screen, then entry 0 through
    // the group.
    EXPECT_EQ((KSoundStrings{"Start 1 0 1 0", "Start 0 0 1 0"}), KSoundRecordingRouting::Take("Start"));
    KTFrontEndScreen oLoose;
    oLoose.PlayFrontEndSound(0); // no group: nothing
    EXPECT_TRUE(KSoundRecordingRouting::Take("Start").empty());
    // The manager's list holds the address of a local dictionary.
    m_oManager.m_vDictionaries.clear();
}

TEST_F(CKGrpFrontEndTest, TheScreensHelpersReadTheMapsMenusAndTheQuestionStub)
{
    KTFrontEndScreen oScreen(1);
    EXPECT_FALSE(oScreen.IsPressed(CKHkInterfaceBase::ActionValidate)); // no map yet
    oScreen.FetchInputMap();
    ASSERT_EQ(m_pInput->m_oInput.GetCell(0, 1), oScreen.m_pInputMap);
    EXPECT_EQ(m_pInput->m_oInput.GetCell(1, 0), CKHkInterfaceBase::FindInputMap(CKHkInterfaceBase::HeroMapName, 0));
    EXPECT_EQ(nullptr, CKHkInterfaceBase::FindInputMap("Torvik Baliste", 0));
    CKHkInterfaceBase::SwitchInputGroups(true);
    Press({CKHkInterfaceBase::ActionValidate, CKHkInterfaceBase::ActionDownAlt});
    EXPECT_TRUE(oScreen.IsPressed(CKHkInterfaceBase::ActionValidate));
    EXPECT_TRUE(oScreen.IsPressed(CKHkInterfaceBase::ActionDownAlt));
    EXPECT_FALSE(oScreen.IsPressed(CKHkInterfaceBase::ActionDown));
    EXPECT_FALSE(oScreen.IsPressed(40)); // past the map
    // The menus: by index in the menu manager's list.
    CContainer2d* pFirst = Menu();
    CContainer2d* pSecond = Menu();
    oScreen.m_i32MenuIndex = 1;
    EXPECT_EQ(pSecond, oScreen.GetMenu());
    EXPECT_EQ(pFirst, CKHkInterfaceBase::GetMenuAt(0));
    // With two menus, index 2 is the first one past the end.
    EXPECT_EQ(nullptr, CKHkInterfaceBase::GetMenuAt(2));
    EXPECT_EQ(nullptr, CKHkInterfaceBase::GetMenuAt(-1));
    oScreen.HideMenu();
    EXPECT_FALSE(pSecond->IsVisible());
    Button(pSecond);
    CColorTextButton2d* pButton = Button(pSecond); // the last added is selected
    // Starts at -2, a value neither check expects, so both 1 and the later -1 must have been
    // written by the call.
    int iIndex = -2;
    EXPECT_EQ(pButton, pSecond->GetSelectedChild(&iIndex));
    EXPECT_EQ(1, iIndex);
    pButton->Hide();
    // Hiding the selected button does not move the selection to the first one: there is simply no
    // selected child.
    EXPECT_EQ(nullptr, pSecond->GetSelectedChild(&iIndex));
    EXPECT_EQ(-1, iIndex);
    // The product's question answers 0 and leaves the menu input on.
    CMessageBox2d oPlainBox;
    m_oMenus.SetMessageBox(&oPlainBox);
    // Switched off beforehand, so the press below can only be seen if AskQuestion switched the
    // group on again.
    CKHkInterfaceBase::EnableInputGroup(CKHkInterfaceBase::MenuGroup, false);
    EXPECT_EQ(0, CKHkInterfaceBase::AskQuestion(12));
    Press({CKHkInterfaceBase::ActionValidate});
    EXPECT_TRUE(oScreen.IsPressed(CKHkInterfaceBase::ActionValidate));
    m_oMenus.SetMessageBox(nullptr);
    // The answer is 0 without a message box as well.
    EXPECT_EQ(0, CKHkInterfaceBase::AskQuestion(12));
}
