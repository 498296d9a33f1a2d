/*
 * Tests the input objects by feeding the shared key table by hand and checking what a key binder,
 * a binding line or a key test makes of it. A frame is a step of 0.1 seconds in which the key
 * codes are written, after which a binder or a whole state stack is updated and the chosen key is
 * read back through callbacks. The storage tests save an object to a buffer, cut it down to the
 * layout of an older minor version and load it again over preset values. The key table, the input
 * module and the active action list outlive a single test, so keys are reset, and listeners and
 * actions are taken out again before the local objects they point to go.
 */
#include "Kernel/oListenerActsTestKit.h"
#include "Engine/Input/Module/oCGameOptionsInputKeyBinderGs.h"
#include "Engine/Input/Module/oCInputApplicationSettingsSection.h"
#include "Engine/Input/Module/oCInputModule.h"
#include "Engine/Input/Module/oCInputTesterGameTest.h"
#include "Engine/Input/Module/oCOptionsMenuKeyBindingElementGameUi.h"

#include "Common/Files/oCApplicationSettings.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oIDocWriter.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oCEnumMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Game/oSGameStateStack.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"
#include "Engine/UiToolkit/oCUILabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// Drives the binder's hooks as the state stack would, frame by frame, with
// the key table set directly.
class oKeyBinderTest : public ::testing::Test
{
protected:
    // Key states are global, so a key left down by one test would count as held in the next; the
    // reset runs on both sides of a test.
    void SetUp() override { oInputResetKeys(); }
    void TearDown() override { oInputResetKeys(); }

    // The binder's callbacks are an object pointer and a plain function, so these are static and
    // cast the first argument back to the fixture. Cancelled counts its calls instead of setting a
    // flag, so a second call for one binder would show.
    static void Chosen(void* a_pTest, uint32_t a_uKey) { static_cast<oKeyBinderTest*>(a_pTest)->m_uChosen = a_uKey; }
    static void Cancelled(void* a_pTest) { ++static_cast<oKeyBinderTest*>(a_pTest)->m_uCancelled; }
    // Used as the binder's filter: true lets a key through, and code 2 is refused. The object
    // pointer is unused, so the case table's setup passes null for it.
    static bool NotB(void*, uint32_t a_uKey) { return a_uKey != 2; }

    // Pushes a binder on a stack of its own and runs it over frames of keys
    // until it asks to close; pops it; answers whether it asked to close.
    template <class TSetup>
    bool Run(TSetup a_Setup, const std::vector<std::vector<uint32_t>>& a_rvFrames)
    {
        auto* pBinder = oMetaNew<oCGameOptionsInputKeyBinderGs>();
        pBinder->m_oChosen = {this, &Chosen};
        pBinder->m_oCancelled = {this, &Cancelled};
        a_Setup(*pBinder);
        oSGameStateStack oStack;
        EXPECT_TRUE(oStack.Push(m_oTime, pBinder));
        for (const std::vector<uint32_t>& rvDown : a_rvFrames)
        {
            // The clock moves before the keys are written, so a stroke carries the time of the
            // frame that the binder then updates with.
            m_oTime.m_fTotal += 0.1f;
            // All codes from 1 up are written, so a key missing from the frame's list is released.
            // The frames {{}, {73}} thus mean nothing held, then a fresh stroke of 73. Code 0 is
            // left out because it stands for no key.
            for (uint32_t uCode = 1; uCode < oInputKeyCount; ++uCode)
                oInputSetKeyDown(uCode, std::find(rvDown.begin(), rvDown.end(), uCode) != rvDown.end(), 0.1f,
                                 m_oTime.m_fTotal);
            // The binder is updated directly and not through the stack, so the loop can stop in
            // the very frame in which it asks to close.
            pBinder->Update(m_oTime);
            if (pBinder->IsFinished())
                break;
        }
        // Read before the pop: the binder was handed to the stack and is not deleted here, so
        // pBinder must not be used after PopTop.
        const bool bFinished = pBinder->IsFinished();
        oStack.PopTop(m_oTime);
        return bFinished;
    }

    oSTime m_oTime;
    uint32_t m_uChosen = 0;
    uint32_t m_uCancelled = 0;
};

// Records a document as plain lines that can be compared with a list: a second-level heading
// becomes "# text", a paragraph its text, a table row "|a|b|" and the end of a table ".". The
// other calls leave no trace, so a test using this writer says nothing about them.
struct oSInputDocTestWriter : oIDocWriter
{
    std::vector<std::string> m_vLines;
    void BeginDocument(const oSStringRef&) override {}
    void Heading1(const oSStringRef&) override {}
    void Heading2(const oSStringRef& a_rText) override { m_vLines.push_back("# " + std::string(a_rText.GetText())); }
    void Heading3(const oSStringRef&) override {}
    void Heading4(const oSStringRef&) override {}
    void BeginBlock(bool) override {}
    void EndBlock() override {}
    void Bold(oCTString<char>&, const oSStringRef&) override {}
    void Italic(oCTString<char>&, const oSStringRef&) override {}
    void BeginList() override {}
    void ListItem(const oSStringRef&) override {}
    void EndList() override {}
    void Paragraph(const oSStringRef& a_rText, const oCColor* = nullptr) override { m_vLines.push_back(a_rText.GetText()); }
    void Link(const oSStringRef&, const oSStringRef&) override {}
    void TableHeader(const oSStringRef* a_pTitles, std::uint32_t a_uCount) override
    {
        std::string sLine = "|";
        for (uint32_t i = 0; i < a_uCount; ++i)
            sLine += std::string(a_pTitles[i].GetText()) + "|";
        m_vLines.push_back(sLine);
    }
    // A row is collected in m_sRow and becomes a line only in EndRow, so the cells "Pause" and
    // "Pause" give "|Pause|Pause|".
    void BeginRow() override { m_sRow = "|"; }
    void Cell(const oSStringRef& a_rText) override { m_sRow += std::string(a_rText.GetText()) + "|"; }
    void EndRow() override { m_vLines.push_back(m_sRow); }
    void EndTable() override { m_vLines.push_back("."); }
    void Image(const oSStringRef&, std::int32_t) override {}
    void EndDocument() override {}
    std::string m_sRow;
};

// The index of a byte pattern in a buffer (npos when missing).
size_t InputObjectsTestFind(const oCTVector<uint8_t>& a_rvBytes, const std::string& a_sPattern)
{
    // The length is passed explicitly because the buffer holds zero bytes, which would otherwise
    // end the string early. The search returns the first match.
    const std::string sBytes(reinterpret_cast<const char*>(a_rvBytes.Data()), a_rvBytes.Count());
    return sBytes.find(a_sPattern);
}

// Lays the words out as they are in memory, four bytes each in the machine's byte order: on a
// little-endian machine {73} gives 49 00 00 00 in hexadecimal. It matches a buffer only where the
// values are stored in that same form.
std::string InputObjectsTestWords(std::initializer_list<uint32_t> a_lWords)
{
    std::string sBytes;
    for (uint32_t uWord : a_lWords)
        sBytes.append(reinterpret_cast<const char*>(&uWord), 4);
    return sBytes;
}

// Sets the stored minor version of a class in a binary object buffer: the
// class table holds the name, the id, the major and the minor version.
void InputObjectsTestSetMinor(oCTVector<uint8_t>& a_rvBytes, uint32_t a_uClassId, uint32_t a_uMinor)
{
    // Searches for the id followed by major version 1, so it works only for classes whose major
    // version is 1. The id takes bytes 0 to 3 of the match and the major version 4 to 7, which
    // puts the minor version at 8.
    const size_t uAt = InputObjectsTestFind(a_rvBytes, InputObjectsTestWords({a_uClassId, 1u}));
    // A failed ASSERT leaves only this helper: the caller goes on with an unchanged buffer, and
    // the test is marked as failed.
    ASSERT_NE(uAt, std::string::npos);
    const uint32_t uMinorAt = static_cast<uint32_t>(uAt + 8);
    std::memcpy(a_rvBytes.Data() + uMinorAt, &a_uMinor, 4);
}
} // namespace

TEST_F(oKeyBinderTest, EscapeCancelsAndNoForbiddenKeyIsChosen)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<std::vector<uint32_t>> m_vFrames;
        bool m_bListenPad;
        // 0 means that no key was chosen, in which case exactly one cancel is expected.
        uint32_t m_uChosen;
        bool m_bFinished;
    };
    // In "the opening stroke is skipped" key 1 is already down in the first frame and stays down,
    // so no new stroke follows and nothing is chosen; the other cases begin with an empty frame
    // for that reason. With 1 and 94 struck together the pad's 94 wins, but with pad listening off
    // the same frame gives 1. 94 + 13 = 107 is accepted while 94 + 16 = 110 is not. A refused key
    // leaves the binder open: after 2 is filtered out, 3 is still taken.
    const oSCase aCases[] = {
        {"escape cancels", {{}, {73}}, true, 0, true},
        {"first pad start cancels", {{}, {103}}, true, 0, true},
        {"start cancels with pads not listened to", {{}, {103}}, false, 0, true},
        {"never chosen", {{}, {82}, {87}, {88}, {102}}, true, 0, false},
        {"the opening stroke is skipped", {{1}, {1}}, true, 0, false},
        {"A and pad button 0 in one frame choose the pad", {{}, {1, 94}}, true, 94, true},
        {"pad buttons off", {{}, {1, 94}}, false, 1, true},
        {"a D-pad direction", {{}, {94 + 13}}, true, 107, true},
        {"a stick direction is never taken", {{}, {94 + 16}}, true, 0, false},
        {"the filter refuses B", {{}, {2}, {3}}, true, 3, true},
        {"wheel", {{}, {92}}, true, 92, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // The cases share one fixture and one key table, so the keys of the last frame and both
        // results are cleared before the next case.
        oInputResetKeys();
        m_uChosen = 0;
        m_uCancelled = 0;
        const bool bListenPad = rCase.m_bListenPad;
        const auto Setup = [bListenPad](oCGameOptionsInputKeyBinderGs& a_rBinder)
        {
            a_rBinder.m_bListenPad = bListenPad;
            a_rBinder.m_oFilter = {nullptr, &NotB};
        };
        EXPECT_EQ(Run(Setup, rCase.m_vFrames), rCase.m_bFinished);
        EXPECT_EQ(m_uChosen, rCase.m_uChosen);
        // Holds also for the cases where the binder did not ask to close: popping it with nothing
        // chosen counts as a cancel, so whoever opened it hears exactly one answer.
        EXPECT_EQ(m_uCancelled, rCase.m_uChosen == 0 ? 1u : 0u);
        // The flag is expected after a choice, a cancel and a plain pop alike. The next test shows
        // what it does to a key that is still held.
        EXPECT_TRUE(oIsInputSuppressNextFrame());
    }
}

TEST_F(oKeyBinderTest, TheClosingKeyReachesNoActionOnTheNextFrame)
{
    oSInputAction oAction(1, oSInputModifiers());
    oSInputActionList oList;
    oList.Activate(oAction);
    // The empty setup leaves the binder without a filter and with its own default for pad
    // listening. Key 1 is still marked as down when Run returns, which is the situation tested
    // below.
    EXPECT_TRUE(Run([](oCGameOptionsInputKeyBinderGs&) {}, {{}, {1}}));
    EXPECT_EQ(m_uChosen, 1u);
    // The next frame: A still held, refreshed as suppressed.
    m_oTime.m_fTotal += 0.1f;
    oInputSetKeyDown(1, true, 0.1f, m_oTime.m_fTotal);
    // The order matters: the held key is refreshed while the flag is still set, then the flag is
    // cleared, and only then does the action list look at the key. The checks thus show that the
    // suppression stays with the key and does not depend on the flag.
    oInputSetSuppressNextFrame(false);
    oList.Update(0.1f, m_oTime.m_fTotal);
    EXPECT_FALSE(oAction.IsJustStroke());
    EXPECT_FALSE(oAction.IsPressed());
    EXPECT_FALSE(oIsInputKeyEvent(1, oSInputKeyEventKind::JustStroke));
    oList.Deactivate(oAction);
}

TEST(oCInputTesterGameTest, EvaluatesKeyEventsAndDescribesThem)
{
    oInputResetKeys();
    oCInputTesterGameTest oTest;
    bool bResult = true;
    oTest.m_uFirstKey = 0;
    // The return value and the answer are separate: Evaluate returns true although the condition
    // is false. bResult starts as true, so the false that follows must have been written by the
    // call.
    EXPECT_TRUE(oTest.Evaluate(bResult));
    EXPECT_FALSE(bResult);
    oTest.m_bNegate = true;
    // The negate flag is checked through EvaluateEffective, which turns the false of an unset key
    // into true.
    EXPECT_TRUE(oTest.EvaluateEffective(bResult));
    EXPECT_TRUE(bResult);
    oTest.m_bNegate = false;

    // Space just stroke: one frame per press, none while suppressed.
    oTest.m_uFirstKey = 78;
    std::vector<bool> vResults;
    // At 0.1 s the key goes down and counts as struck, at 0.2 s it is merely held, at 0.3 s it is
    // up and at 0.4 s it is struck again, giving true, false, false, true. The event kind is not
    // set before this, so the result also rests on its default acting as "just stroke".
    const bool abDown[] = {true, true, false, true};
    float fTotal = 0.0f;
    for (bool bDown : abDown)
    {
        fTotal += 0.1f;
        oInputSetKeyDown(78, bDown, 0.1f, fTotal);
        oTest.Evaluate(bResult);
        vResults.push_back(bResult);
    }
    EXPECT_EQ(vResults, (std::vector<bool>{true, false, false, true}));
    oInputSuppressKey(78);
    oTest.Evaluate(bResult);
    EXPECT_FALSE(bResult);
    // The key is still down from the last frame. Suppressing it hid the stroke, but this test's
    // Pressed kind still sees it as held.
    oTest.m_uEventKind = oSInputKeyEventKind::Pressed;
    oTest.Evaluate(bResult);
    EXPECT_TRUE(bResult);
    // The second key answers when the first does not.
    oTest.m_uFirstKey = 73;
    oTest.m_uSecondKey = 78;
    oTest.Evaluate(bResult);
    EXPECT_TRUE(bResult);

    struct oSCase
    {
        bool m_bNegate;
        uint32_t m_uFirst, m_uSecond, m_uKind;
        const char* m_pText;
    };
    // The kinds are 0 for just stroke, 1 for just released and 2 for pressed. A second key of 0 is
    // left out of the text, two keys are put in brackets with OR, and the kind follows with no
    // space in between.
    const oSCase aCases[] = {
        {false, 78, 0, 2, "SpcPressed"},
        {true, 78, 73, 1, "NOT (Spc OR Esc)Just released"},
        {false, 94, 0, 0, "FpBt0Just stroke"},
    };
    for (const oSCase& rCase : aCases)
    {
        oCInputTesterGameTest oDescribed;
        oDescribed.m_bNegate = rCase.m_bNegate;
        oDescribed.m_uFirstKey = rCase.m_uFirst;
        oDescribed.m_uSecondKey = rCase.m_uSecond;
        oDescribed.m_uEventKind = rCase.m_uKind;
        oCString sText;
        oDescribed.AppendDescription(sText);
        EXPECT_STREQ(sText.GetText(), rCase.m_pText);
    }
    oInputResetKeys();
}

TEST(oCInputTesterGameTest, StoredFormAndAnOldGameTestVersion)
{
    oCInputTesterGameTest oTest;
    oTest.m_bNegate = true;
    // This value comes back from the buffer unchanged, and together with the next two fields it
    // forms the byte pattern by which the stored values are found further down.
    oTest.m_uFirstKey = 0x5A5A;
    oTest.m_uSecondKey = 73;
    oTest.m_uEventKind = 1;
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oTest, vBytes));
    oCInputTesterGameTest oLoaded;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oLoaded));
    EXPECT_TRUE(oLoaded.m_bNegate);
    EXPECT_EQ(oLoaded.m_uFirstKey, 0x5A5Au);
    EXPECT_EQ(oLoaded.m_uSecondKey, 73u);
    EXPECT_EQ(oLoaded.m_uEventKind, 1u);

    // Game test version 1.0 stored no negate flag: it keeps its value.
    InputObjectsTestSetMinor(vBytes, oIGameTest::ClassId, 0);
    // Both keys and the event kind are stored as three words in a row, with the one-byte negate
    // flag directly before them. Removing that byte gives the layout of a 1.0 record; if it
    // stayed, a loader that skips the flag would read the keys one byte off.
    const size_t uValues = InputObjectsTestFind(vBytes, InputObjectsTestWords({0x5A5Au, 73u, 1u}));
    ASSERT_NE(uValues, std::string::npos);
    // Keeps uValues - 1 from wrapping round when the pattern sits at the very start.
    ASSERT_GT(uValues, 0u);
    vBytes.RemoveAt(static_cast<uint32_t>(uValues - 1));
    oCInputTesterGameTest oOld;
    // Set to the opposite of the saved true, so a false after loading shows that the loader left
    // the field alone.
    oOld.m_bNegate = false;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oOld));
    EXPECT_FALSE(oOld.m_bNegate);
    EXPECT_EQ(oOld.m_uFirstKey, 0x5A5Au);
    EXPECT_EQ(oOld.m_uEventKind, 1u);

    // The identity of the tester.
    EXPECT_EQ(oCInputTesterGameTest::GetStaticMetaClass()->GetId(), 8317u);
    EXPECT_STREQ(oCInputTesterGameTest::GetStaticMetaClass()->GetLabel().GetText(), "Test Input");
}

TEST(oCInputApplicationSettingsSection, MinorZeroKeepsTheStyleDefaultsAndRegistersOnce)
{
    oCInputApplicationSettingsSection oSection;
    oSection.m_bWinEnableHid = true;
    oSection.m_bSwitchEnableStyleJoyLeft = false;
    oSection.m_bSwitchEnableStyleJoyRight = false;
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSection, vBytes));
    oCInputApplicationSettingsSection oSame;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oSame));
    EXPECT_TRUE(oSame.m_bWinEnableHid);
    EXPECT_FALSE(oSame.m_bSwitchEnableStyleJoyLeft);
    // A 1.0 record ends after the third switch: the two last bytes before
    // the record's end marker go.
    InputObjectsTestSetMinor(vBytes, oCInputApplicationSettingsSection::ClassId, 0);
    const std::string sBytes(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count());
    // The search runs from the back, because the marker that counts is the last one, which closes
    // the record.
    const size_t uEnd = sBytes.rfind(InputObjectsTestWords({0xAABB2222u}));
    ASSERT_NE(uEnd, std::string::npos);
    ASSERT_GE(uEnd, 2u);
    // The later byte goes first, since a removal shifts what follows. With the marker at 50,
    // removing 49 and then 48 takes the two switches; removing 48 first would move the marker to
    // 49, and the second removal would cut into it.
    vBytes.RemoveAt(static_cast<uint32_t>(uEnd - 1));
    vBytes.RemoveAt(static_cast<uint32_t>(uEnd - 2));
    oCInputApplicationSettingsSection oOld;
    // Both were saved as false and are preset to true, so true after the load means that the
    // missing values were not touched.
    oOld.m_bSwitchEnableStyleJoyLeft = true;
    oOld.m_bSwitchEnableStyleJoyRight = true;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oOld));
    EXPECT_TRUE(oOld.m_bWinEnableHid);
    EXPECT_TRUE(oOld.m_bSwitchEnableStyleJoyLeft);
    EXPECT_TRUE(oOld.m_bSwitchEnableStyleJoyRight);

    oCApplicationSettings& rSettings = oCApplicationSettings::GetInstance();
    oRegisterInputApplicationSettingsSection(true);
    // A second registration, even with the other argument, must not list the section again. The
    // count goes by class id over the shared settings, so it also covers a registration made
    // before this test.
    oRegisterInputApplicationSettingsSection(false);
    uint32_t uCount = 0;
    for (uint32_t i = 0; i < rSettings.m_vuSectionIds.Count(); ++i)
        uCount += rSettings.m_vuSectionIds[i] == oCInputApplicationSettingsSection::ClassId ? 1u : 0u;
    EXPECT_EQ(uCount, 1u);
    EXPECT_STREQ(rSettings.GetSection(oCInputApplicationSettingsSection::ClassId)->m_sName.GetText(), "Input");
}

TEST(oCInputApplicationSettingsSection, ActionTableListsGroupsInOrder)
{
    // The list is shared by the whole program while the actions below are locals, so they must be
    // deactivated before the test ends.
    oSInputActionList& rList = oGetActiveInputActions();
    oSInputAction oDebug("Free camera", "");
    // The middle one of the three flags is Ctrl, as the expected "Ctrl+F5" shows.
    oDebug.SetKey(0, 51, false, true, false); // Ctrl+F5
    oDebug.SetKey(1, 78, false, false, false);
    oSInputAction oShot("Take screen shot", "Engine");
    oShot.SetKey(0, 82, false, false, false);
    oSInputAction oHidden("Door", "GameObject specific");
    oSInputAction oPause("Pause", "Engine");
    oPause.SetKey(0, 83, false, false, false);
    for (oSInputAction* pAction : {&oPause, &oHidden, &oDebug, &oShot})
        rList.Activate(*pAction);
    oSInputDocTestWriter oWriter;
    oWriteInputActionTable(oWriter);
    // The named group comes first and actions without a group follow under "Others", while the
    // "GameObject specific" action is left out. In "Engine" the screen shot stands before Pause
    // although Pause was activated first and comes first by name. Only the key in slot 0 is
    // printed: key 78 in slot 1 of "Free camera" does not appear.
    const std::vector<std::string> vExpected = {
        "# Engine", "|Action|Keys|", "|Take screen shot|PrintScreen|", "|Pause|Pause|", ".",
        "# Others", "|Action|Keys|", "|Free camera|Ctrl+F5|", ".",
    };
    // EXPECT and not ASSERT, so that a difference still lets the deactivation below run.
    EXPECT_EQ(oWriter.m_vLines, vExpected);
    for (oSInputAction* pAction : {&oPause, &oHidden, &oDebug, &oShot})
        rList.Deactivate(*pAction);
}

namespace
{
// A state with no behaviour of its own, used as the menu that a binder opens from.
class oCInputObjectsTestMenuGs : public oIGameState
{
};

// Keeps the binding it was last told about; the pointer stays null if the module does not call it.
struct oSInputObjectsTestBindingListener
{
    const void* m_pBinding = nullptr;
    static void Call(void* a_pListener, const void* a_pBinding)
    {
        static_cast<oSInputObjectsTestBindingListener*>(a_pListener)->m_pBinding = a_pBinding;
    }
};
} // namespace

TEST_F(oKeyBinderTest, TheBindingElementStoresTheChosenKeyAndTellsTheModule)
{
    oSInputAction oJump(78, oSInputModifiers());
    oCOptionsMenuKeyBindingElementGameUi oElement;
    oElement.m_pAction = &oJump;
    // The action already has 78 in slot 0; binding slot 1 must leave that key as it is.
    oElement.m_uSlot = 1;
    oSInputObjectsTestBindingListener oListener;
    oCInputModule* pModule = oCInputModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    // The module keeps this pair after the call, and it points to a local object. The removal at
    // the end names the same object and function, which is how the listener is found again.
    pModule->AddBindingListener({&oListener, &oSInputObjectsTestBindingListener::Call});

    oSGameStateStack oStack;
    auto* pMenu = oMetaNew<oCInputObjectsTestMenuGs>();
    ASSERT_TRUE(oStack.Push(m_oTime, pMenu));
    ASSERT_TRUE(oElement.OpenBinder(*pMenu));
    EXPECT_FALSE(oElement.OpenBinder(*pMenu)); // one binder at a time
    // OpenBinder leaves the binder as the menu's pending child, so the first empty frames give the
    // stack time to bring it up before a key is struck. 94 + 2 = 96 is struck in the fourth frame,
    // and the empty frames after it let the binder close, leaving the menu alone on the stack.
    const std::vector<std::vector<uint32_t>> vFrames = {{}, {}, {}, {94 + 2}, {}, {}};
    for (const std::vector<uint32_t>& rvDown : vFrames)
    {
        m_oTime.m_fDelta = 0.1f;
        m_oTime.m_fTotal += 0.1f;
        for (uint32_t uCode = 1; uCode < oInputKeyCount; ++uCode)
            oInputSetKeyDown(uCode, std::find(rvDown.begin(), rvDown.end(), uCode) != rvDown.end(), 0.1f,
                             m_oTime.m_fTotal);
        oStack.Update(m_oTime);
    }
    EXPECT_EQ(oStack.m_uCount, 1u);
    EXPECT_FALSE(oElement.IsBinding());
    EXPECT_EQ(oJump.GetKeyCode(1), 96u);
    EXPECT_EQ(oJump.GetKeyCode(0), 78u);
    EXPECT_EQ(oListener.m_pBinding, &oElement);
    pModule->RemoveBindingListener({&oListener, &oSInputObjectsTestBindingListener::Call});
    oStack.PopAll(m_oTime);
}

TEST_F(oKeyBinderTest, TheBindingLineOpensTheBinderFromItsButtonAndSkipsForbiddenKeys)
{
    oSInputAction oJump(78, oSInputModifiers());
    oCOptionsMenuKeyBindingElementGameUi oElement;
    auto* pRoot = new oCUIWindow;
    auto* pMain = pRoot->CreateChild<oCUIGameButton>();
    // The window tree is built and its parts are named before AttachWindow, which picks up the
    // parts it needs, such as the input display, from the tree.
    pMain->SetName("MAIN_BUTTON");
    auto* pValue = pRoot->CreateChild<oCUILabel>();
    pValue->SetName("VALUE_LABEL");
    auto* pDisplay = pRoot->CreateChild<oCUIGameInputDisplay>();
    pDisplay->SetName("INPUT_DISPLAY");
    ASSERT_TRUE(oElement.AttachWindow(nullptr, pRoot));
    EXPECT_EQ(oElement.m_pInputDisplay, pDisplay);
    std::uint32_t uValue = 78;
    oElement.m_pAction = &oJump;
    oElement.m_uSlot = 0;
    // The setting's key code lives outside the action. A choice must reach both, which is why
    // uValue and the action's slot 0 are checked separately below.
    oElement.m_puValue = &uValue;
    oElement.m_vuForbidden.Add(96);
    struct oSBefore
    {
        std::string m_sLog;
        const std::uint32_t* m_puValue = nullptr;
        // Logs the new key together with the setting as it is during the call. "98 over 78;"
        // therefore proves that the listener runs before the value is overwritten.
        static void Call(void* a_pObject, oCOptionsMenuKeyBindingElementGameUi*, std::uint32_t a_uKey)
        {
            auto* pBefore = static_cast<oSBefore*>(a_pObject);
            pBefore->m_sLog += std::to_string(a_uKey) + " over " + std::to_string(*pBefore->m_puValue) + ";";
        }
    } oBefore;
    oBefore.m_puValue = &uValue;
    oElement.AddBeforeChangeListener({&oBefore, &oSBefore::Call});

    oSGameStateStack oStack;
    auto* pMenu = oMetaNew<oCInputObjectsTestMenuGs>();
    ASSERT_TRUE(oStack.Push(m_oTime, pMenu));
    // The button has no menu argument to pass on, unlike the direct OpenBinder calls in the other
    // tests, so the element needs its host menu before the button is used.
    oElement.m_pHostMenu = pMenu;
    oElement.Refresh();
    EXPECT_FALSE(pValue->IsVisible());
    EXPECT_TRUE(pDisplay->IsVisible());
    // The main button opens the binder: the value label stands in meanwhile.
    pMain->Validate();
    EXPECT_TRUE(oElement.IsBinding());
    EXPECT_TRUE(pValue->IsVisible());
    EXPECT_FALSE(pDisplay->IsVisible());
    // 96 is forbidden, 98 is taken.
    const std::vector<std::vector<uint32_t>> vFrames = {{}, {}, {96}, {}, {98}, {}, {}};
    for (const std::vector<uint32_t>& rvDown : vFrames)
    {
        m_oTime.m_fDelta = 0.1f;
        m_oTime.m_fTotal += 0.1f;
        for (uint32_t uCode = 1; uCode < oInputKeyCount; ++uCode)
            oInputSetKeyDown(uCode, std::find(rvDown.begin(), rvDown.end(), uCode) != rvDown.end(), 0.1f,
                             m_oTime.m_fTotal);
        oStack.Update(m_oTime);
    }
    EXPECT_FALSE(oElement.IsBinding());
    // A single entry shows that the forbidden 96 was dropped without telling the listeners and
    // without closing the binder, which then went on to take 98.
    EXPECT_EQ(oBefore.m_sLog, "98 over 78;");
    EXPECT_EQ(uValue, 98u);
    EXPECT_EQ(oJump.GetKeyCode(0), 98u);
    EXPECT_FALSE(pValue->IsVisible());
    EXPECT_TRUE(pDisplay->IsVisible());
    oStack.PopAll(m_oTime);
    oElement.UnloadWindowDesc();
}

TEST(oInputModuleReflection, ModuleClassAndKeyEventKindsAreReflected)
{
    oIMetaClass* pModule = oCInputModule::GetStaticMetaClass();
    ASSERT_EQ(oFindMetaClassById(0x14D7CC0), pModule);
    EXPECT_STREQ(pModule->GetLabelText(), "Input module");
    ASSERT_NE(oCInputModule::GetInstance(), nullptr);
    EXPECT_EQ(oCInputModule::GetInstance()->GetMetaClass(), pModule);

    oIMetaClass* pKinds = oTMetaClassOf<oSInputKeyEventKind::EType>::Get();
    ASSERT_EQ(oFindMetaClassById(8318), pKinds);
    EXPECT_STREQ(pKinds->GetNameText(), "oSInputKeyEventKind::EType");
    EXPECT_STREQ(pKinds->GetLabelText(), "Input Event Kind");
    // The cast is valid because pKinds is the meta class of an enum type, which the id lookup
    // above has confirmed.
    const oCEnumMetaClass* pEnum = static_cast<const oCEnumMetaClass*>(pKinds);
    struct oSRow
    {
        uint32_t m_uId;
        int32_t m_iValue;
        const char* m_pName;
        const char* m_pLabel;
    };
    // Registered in this order, not in value order.
    const oSRow aRows[] = {{8319, 2, "oSInputKeyEventKind::Pressed", "Pressed"},
                           {8320, 0, "oSInputKeyEventKind::JustStroke", "Just stroke"},
                           {8321, 1, "oSInputKeyEventKind::JustReleased", "Just released"}};
    // Checked with ASSERT because the loop uses the values at 0, 1 and 2 through pointers.
    ASSERT_EQ(pEnum->GetValueCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(aRows[i].m_pName);
        const oCMetaEnumValue* pValue = pEnum->GetValueAt(i);
        EXPECT_EQ(pValue->GetId(), aRows[i].m_uId);
        EXPECT_EQ(pValue->GetValue(), aRows[i].m_iValue);
        EXPECT_STREQ(pValue->GetNameText(), aRows[i].m_pName);
        EXPECT_STREQ(pValue->GetLabelText(), aRows[i].m_pLabel);
    }
}

namespace
{
// The listeners of a binding element's chosen key, each doing one thing to
// the element or to the other listeners (run under AddressSanitizer).
struct oSBindingHandlers
{
    enum EAct
    {
        Nothing,
        RemoveNext,     // unbinds the second before-change listener and frees it
        AddOne,         // binds a third before-change listener
        DeleteElement,  // the element goes (its menu closing)
    };
    // A listener that only logs its name. It is an object of its own and not part of the element,
    // so the second one can be freed while the element is still going through its listeners.
    struct oSLogger
    {
        std::string* m_psLog;
        const char* m_pName;
        static void Call(void* a_pLogger, oCOptionsMenuKeyBindingElementGameUi*, std::uint32_t)
        {
            auto* pLogger = static_cast<oSLogger*>(a_pLogger);
            *pLogger->m_psLog += std::string(pLogger->m_pName) + ";";
        }
    };
    std::string m_sLog;
    // Null once an act has deleted the element, which tells the test not to touch or delete it
    // again.
    oCOptionsMenuKeyBindingElementGameUi* m_pElement = nullptr;
    oSLogger* m_pSecond = nullptr;
    // Points to the log of this same object, so the struct must stay where it is: a copy would
    // still write to the original's log.
    oSLogger m_oThird{&m_sLog, "third"};
    // Where each act runs: "before", "change" or "module".
    std::string m_sWhere;
    EAct m_eAct = Nothing;

    // Logs the place first and acts only if it is the chosen one, so the log shows how far the
    // notification got even where the act ends it.
    void Act(const char* a_pWhere)
    {
        m_sLog += std::string(a_pWhere) + ";";
        if (m_sWhere != a_pWhere)
            return;
        switch (m_eAct)
        {
        case RemoveNext:
            // Unbinding comes before the delete, otherwise the element would be left with a
            // pointer to a freed logger. Setting m_pSecond to null makes the test's later delete
            // do nothing.
            m_pElement->RemoveBeforeChangeListener({m_pSecond, &oSLogger::Call});
            delete m_pSecond;
            m_pSecond = nullptr;
            break;
        case AddOne:
            m_pElement->AddBeforeChangeListener({&m_oThird, &oSLogger::Call});
            break;
        case DeleteElement:
            // This runs inside a call made by the element itself, so when the listener returns,
            // the element's code must not touch its own members.
            delete m_pElement;
            m_pElement = nullptr;
            break;
        default:
            break;
        }
    }
    static void Before(void* a_pSelf, oCOptionsMenuKeyBindingElementGameUi*, std::uint32_t)
    {
        static_cast<oSBindingHandlers*>(a_pSelf)->Act("before");
    }
    // Differs in signature from the other two because change listeners are bound through the
    // general oSCallback, which returns a value.
    static intptr_t Changed(void* a_pSelf, void*)
    {
        static_cast<oSBindingHandlers*>(a_pSelf)->Act("change");
        return 0;
    }
    static void Module(void* a_pSelf, const void*)
    {
        static_cast<oSBindingHandlers*>(a_pSelf)->Act("module");
    }
};
} // namespace

TEST_F(oKeyBinderTest, BindingListenersMayUnbindOthersBindNewOnesOrDeleteTheElement)
{
    typedef oSBindingHandlers H;
    // An undisturbed change runs "before", "second", "change", "module". A listener removed
    // meanwhile is skipped, and one added meanwhile is not called for this change, so "third" does
    // not show up. The key code is written after the before-change listeners: deleting the element
    // there leaves 78, while deleting it in a change listener leaves 98 but the module is no
    // longer told.
    const struct
    {
        const char* m_pWhat;
        const char* m_pWhere;
        H::EAct m_eAct;
        const char* m_pLog;
        std::uint32_t m_uValue; // the settings' key code afterwards
    } aCases[] = {
        {"nothing", "", H::Nothing, "before;second;change;module;", 98},
        {"unbind the next", "before", H::RemoveNext, "before;change;module;", 98},
        {"bind one", "before", H::AddOne, "before;second;change;module;", 98},
        {"delete before the change", "before", H::DeleteElement, "before;", 78},
        {"delete in a change listener", "change", H::DeleteElement, "before;second;change;", 98},
        {"delete in the module's listener", "module", H::DeleteElement, "before;second;change;module;", 98},
    };
    oCInputModule* pModule = oCInputModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oSInputAction oJump(78, oSInputModifiers());
        std::uint32_t uValue = 78;
        H oHandlers;
        oHandlers.m_sWhere = rCase.m_pWhere;
        oHandlers.m_eAct = rCase.m_eAct;
        oHandlers.m_pElement = new oCOptionsMenuKeyBindingElementGameUi;
        oHandlers.m_pElement->m_pAction = &oJump;
        oHandlers.m_pElement->m_puValue = &uValue;
        oHandlers.m_pSecond = new H::oSLogger{&oHandlers.m_sLog, "second"};
        oHandlers.m_pElement->AddBeforeChangeListener({&oHandlers, &H::Before});
        // Bound after Before, so it is still waiting for its turn when an act in "before" removes
        // it or deletes the element.
        oHandlers.m_pElement->AddBeforeChangeListener({oHandlers.m_pSecond, &H::oSLogger::Call});
        oHandlers.m_pElement->AddChangeListener(oSCallback{&oHandlers, &H::Changed});
        pModule->AddBindingListener({&oHandlers, &H::Module});

        oSGameStateStack oStack;
        auto* pMenu = oMetaNew<oCInputObjectsTestMenuGs>();
        ASSERT_TRUE(oStack.Push(m_oTime, pMenu));
        ASSERT_TRUE(oHandlers.m_pElement->OpenBinder(*pMenu));
        // The binder is taken off the menu before the stack is updated, so it is never pushed and
        // the test now owns it. That lets the chosen key be handed over in one direct call,
        // without playing any frames.
        auto* pBinder = static_cast<oCGameOptionsInputKeyBinderGs*>(pMenu->GetPendingChild());
        pMenu->SetPendingChild(nullptr);
        // The binder's key: what its frames hand over once a key is struck.
        pBinder->m_oChosen.m_pfnCall(pBinder->m_oChosen.m_pObject, 98);
        // Only deleted after the call, because the callback being run is a member of the binder.
        oMetaDelete(pBinder);
        // The module lives on into the next case while oHandlers ends with this one.
        pModule->RemoveBindingListener({&oHandlers, &H::Module});
        EXPECT_EQ(oHandlers.m_sLog, rCase.m_pLog);
        EXPECT_EQ(uValue, rCase.m_uValue);
        EXPECT_EQ(oJump.GetKeyCode(0), rCase.m_uValue);
        if (oHandlers.m_pElement)
        {
            EXPECT_FALSE(oHandlers.m_pElement->IsBinding());
            delete oHandlers.m_pElement;
        }
        delete oHandlers.m_pSecond;
        oStack.PopAll(m_oTime);
    }
}

// Binding listeners that change the listeners while told: a removed one is
// not told, one added (also one removed and added again) waits for the next
// change.
TEST_F(oKeyBinderTest, BindingListenersChangingTheListenersWhileTold)
{
    oCInputModule* pModule = oCInputModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    // Adding and removing both build the pair here from the same cell and the same function, so
    // the removal finds the listener that was added.
    auto fnListener = [](oSListenerActs::oSCell* a_pCell) {
        return oCInputModule::oSBindingListener{a_pCell, [](void* a_p, const void*) { oSListenerActs::Heard(a_p); }};
    };
    for (const oSListenerActs::oSCase& r : oSListenerActs::Cases)
    {
        SCOPED_TRACE(int(r.m_eAct));
        oSListenerActs o(
            r.m_eAct, [&](oSListenerActs::oSCell* a_p) { pModule->AddBindingListener(fnListener(a_p)); },
            [&](oSListenerActs::oSCell* a_p) { pModule->RemoveBindingListener(fnListener(a_p)); });
        // The listeners here ignore the binding, so null will do. The first call is the one during
        // which a listener changes the list; the second shows the list that results from it.
        pModule->NotifyBindingChanged(nullptr);
        EXPECT_EQ(o.m_oHeard, r.m_pFirst);
        // Cleared so that the second comparison sees only what the second change brought.
        o.m_oHeard.clear();
        pModule->NotifyBindingChanged(nullptr);
        EXPECT_EQ(o.m_oHeard, r.m_pSecond);
        // Takes the remaining listeners out of the module before o and its cells go, so the next
        // case starts without them.
        o.RemoveAll();
    }
}
