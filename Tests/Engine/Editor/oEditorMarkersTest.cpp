/*
 * Checks the registry of debug drawing switches and two editor marker objects: one compares an
 * entry of a config file with an expected value, the other shows a note as 3D text. Each of these
 * keeps state that outlives a single test (the current switch registry, the resource root path,
 * the camera matrix source), so the tests put it back when they are done. The marker tests fill an
 * object's fields first, then start or register it, since that is when the entry is read and the
 * scheduling is decided. Both markers are also saved to text and loaded into a fresh object.
 */
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Threads/oThread.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Editor/oCConfigFileEntryGo.h"
#include "Engine/Editor/oCEditionNoteGo.h"
#include "Engine/Editor/oDebugDrawBuiltInFlags.h"
#include "Engine/Game/Texts/oC3dTextGo.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
TEST(oDebugDrawBuiltInFlags, TheStartHookRegistersTheTenBuiltInsOffAndTheStopHookFreesThem)
{
    // The process's registry, started by the test environment as the program starts it.
    oCDebugDrawFlagsMgr* pManager = oCDebugDrawFlagsMgr::GetInstance();
    ASSERT_NE(pManager, nullptr);
    // At least ten, not exactly ten: the process's registry may hold more flags, but the loop
    // below needs the built-ins to come first and in the table's order.
    ASSERT_GE(pManager->GetFlagCount(), 10u);
    for (std::uint32_t u = 0; u < 10; ++u)
    {
        const oSBuiltInDebugDrawFlag& rBuiltIn = oBuiltInDebugDrawFlags[u];
        EXPECT_EQ(pManager->GetFlagId(u), rBuiltIn.m_uId);
        EXPECT_EQ(std::string(pManager->GetFlag(u).m_sName.c_str()), rBuiltIn.m_pName);
        EXPECT_EQ(std::string(pManager->GetFlag(u).m_sIconPath.c_str()), rBuiltIn.m_pIconPath);
        EXPECT_FALSE(pManager->GetFlag(u).m_bActive);
    }
    // Literals, not the table: the loop above would still pass if the table and the registry
    // changed together.
    EXPECT_EQ(std::string(pManager->GetFlag(4).m_sName.c_str()), "Fx");
    EXPECT_EQ(pManager->GetFlagId(4), 0x10A0DA99u);

    // On a registry of its own: start, switch one on, stop, start again.
    oCDebugDrawFlagsMgr oOwn;
    // True runs the start hook, false the stop hook.
    oRunDebugDrawFlagsHook(oOwn, true);
    EXPECT_EQ(oOwn.GetFlagCount(), 10u);
    ASSERT_TRUE(oOwn.SetFlagEnabled(264442689, true)); // "Light"
    // The query is static and names no registry, yet it sees the switch just set on oOwn, so by
    // now oOwn is the registry behind it.
    EXPECT_TRUE(oCDebugDrawFlagsMgr::IsFlagEnabled(264442689));
    oRunDebugDrawFlagsHook(oOwn, false);
    EXPECT_EQ(oOwn.GetFlagCount(), 0u);
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(264442689));
    oRunDebugDrawFlagsHook(oOwn, true);
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(264442689)) << "a new start begins with every switch off";
    // Makes the process's registry the current one again before oOwn goes out of scope, as later
    // tests reach it through GetInstance.
    pManager->SetInstance();
}

// Calls a method without arguments the way a script would, by its id in the meta class, and
// converts the variant result to bool. The name is checked too, so an id that moved to another
// method is noticed.
bool CallBoolMethod(oCGameObject& a_rObject, std::uint32_t a_uId, const char* a_pName)
{
    oIMetaMethod* pMethod = a_rObject.GetMetaClass()->FindMethodById(a_uId, true);
    EXPECT_NE(pMethod, nullptr) << a_pName;
    // EXPECT_NE records the failure but runs on, and the ASSERT macros cannot be used in a
    // function that returns a value, so the null pointer needs its own way out.
    if (!pMethod)
        return false;
    EXPECT_EQ(std::string(pMethod->GetName().c_str()), a_pName);
    oCVariant oResult;
    pMethod->Invoke(&a_rObject, nullptr, &oResult);
    return oResult.As<bool>();
}

// Points the global resource root at a temporary folder, so file names in the tests resolve under
// Root/.
class oCConfigFileEntryGoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sOldRoot = oGetResourceRootPath();
        m_oFolder.Write("Root/Sample.ini", "[Sample]\nGreeting=Hello\nEmpty=\n");
        // Holds the same entry as Root/Sample.ini but lies one level above the root: if a climbing
        // name were opened, the value would read "Hello" and the case would fail.
        m_oFolder.Write("Outside.ini", "[Sample]\nGreeting=Hello\n");
        oGetResourceRootPath() = oCString(oCFilesTestFolder::ToEngine(m_oFolder.Native("Root/")).c_str());
    }
    void TearDown() override { oGetResourceRootPath() = m_sOldRoot; }

    oCFilesTestFolder m_oFolder;
    oCString m_sOldRoot;
};

TEST_F(oCConfigFileEntryGoTest, ReadsItsEntryAtStartAndComparesItWithTheExpectedValue)
{
    struct oSCase
    {
        const char* m_pWhat;
        const char* m_pFile;
        const char* m_pSection;
        const char* m_pEntry;
        const char* m_pExpected;
        // What GetValue must return after the start; empty when nothing was read.
        const char* m_pRead;
        bool m_bHasExpected;
    };
    // In the third case the file does hold "Hello", but with an empty expected value the entry is
    // left unread, and empty against empty counts as equal. A failed read also gives an empty
    // value, which differs from "Hello" and so gives false.
    const oSCase aCases[] = {
        {"the entry equals the expected value", "Sample.ini", "Sample", "Greeting", "Hello", "Hello", true},
        {"bytes compare, case counts", "Sample.ini", "Sample", "Greeting", "hello", "Hello", false},
        {"an empty expected value reads nothing", "Sample.ini", "Sample", "Greeting", "", "", true},
        {"a missing file", "Missing.ini", "Sample", "Greeting", "Hello", "", false},
        {"a missing entry", "Sample.ini", "Sample", "Farewell", "Hello", "", false},
        {"a missing section", "Sample.ini", "Other", "Greeting", "Hello", "", false},
        {"a name leading out of the root is not opened", "..\\Outside.ini", "Sample", "Greeting", "Hello", "", false},
        {"nor one that climbs with slashes", "../Outside.ini", "Sample", "Greeting", "Hello", "", false},
        {"nor an absolute one", "/etc/passwd", "Sample", "Greeting", "Hello", "", false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oCConfigFileEntryGo oEntry;
        oEntry.m_sFileName = oCString(rCase.m_pFile);
        oEntry.m_sSection = oCString(rCase.m_pSection);
        oEntry.m_sEntry = oCString(rCase.m_pEntry);
        oEntry.m_sExpectedValue = oCString(rCase.m_pExpected);
        EXPECT_TRUE(oEntry.GetValue().IsEmpty()) << "nothing is read before the start";
        oEntry.GameStart();
        EXPECT_EQ(std::string(oEntry.GetValue().c_str()), rCase.m_pRead);
        // Both methods are called in each case, since they must give opposite answers even when
        // the file or the entry is missing.
        EXPECT_EQ(CallBoolMethod(oEntry, 0x8658A88, "Sc_HasExpectedValue"), rCase.m_bHasExpected);
        EXPECT_EQ(CallBoolMethod(oEntry, 0x8658A89, "Sc_HasNotExpectedValue"), !rCase.m_bHasExpected);
        oEntry.GameStop();
    }
}

TEST_F(oCConfigFileEntryGoTest, LabelStoredFormAndEveryStartReadsAgain)
{
    oCConfigFileEntryGo oEntry;
    oEntry.m_sFileName = oCString("Sample.ini");
    oEntry.m_sSection = oCString("Sample");
    oEntry.m_sEntry = oCString("Greeting");
    oEntry.m_sExpectedValue = oCString("Hello");
    oCString sLabel;
    oEntry.AppendLabel(sLabel);
    // Section and entry, joined by a dash; the file name is not part of the label.
    EXPECT_STREQ(sLabel.c_str(), "Sample-Greeting");
    oCConfigFileEntryGo oNoEntry;
    oNoEntry.m_sSection = oCString("Sample");
    oCString sOther;
    oNoEntry.AppendLabel(sOther);
    EXPECT_STREQ(sOther.c_str(), "Config file entry") << "an empty entry: the game object's label";
    EXPECT_TRUE(oCConfigFileEntryGo::GetStaticMetaClass()->HasFlag(oEMetaItemFlag::ScriptExposed));

    oCString sText;
    ASSERT_TRUE(SaveToText(&oEntry, sText));
    EXPECT_NE(std::string(sText.c_str()).find("oCConfigFileEntryGo[140872323](1.0)"), std::string::npos) << sText.c_str();
    oCConfigFileEntryGo oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.c_str();
    EXPECT_STREQ(oRead.m_sFileName.c_str(), "Sample.ini");
    EXPECT_STREQ(oRead.m_sSection.c_str(), "Sample");
    EXPECT_STREQ(oRead.m_sEntry.c_str(), "Greeting");
    EXPECT_STREQ(oRead.m_sExpectedValue.c_str(), "Hello");

    oRead.GameStart();
    EXPECT_TRUE(oRead.Sc_HasExpectedValue());
    oRead.GameStop();
    // The file changes between a stop and the next start. "Bye" can come only from a second read,
    // as a value kept from the first start would still be "Hello".
    m_oFolder.Write("Root/Sample.ini", "[Sample]\nGreeting=Bye\n");
    oRead.GameStart();
    EXPECT_STREQ(oRead.GetValue().c_str(), "Bye");
    EXPECT_FALSE(oRead.Sc_HasExpectedValue());
}

// Gives each test a scene and clears the camera matrix source before and after, because that
// source is static and a lambda set by one test would otherwise still serve the next.
class oCEditionNoteGoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Declares the thread that runs the test to be the main thread before the resource manager
        // starts.
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        oC3dTextGo::SetCameraMatrixSource(nullptr);
    }
    void TearDown() override { oC3dTextGo::SetCameraMatrixSource(nullptr); }

    oCGameScene m_oScene;
};

TEST_F(oCEditionNoteGoTest, TheLabelIsTheTextOnOneLineOrTheObjectsLabel)
{
    oCEditionNoteGo oNote;
    EXPECT_EQ(oNote.GetText().GetOwnerObject(), &oNote);
    oCString sLabel;
    oNote.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.c_str(), "Edition note");
    // The line break must come out as a space, so that the label stays on one line.
    oNote.GetText().m_sText = oCString("Mind the gap\nat the bridge");
    oCString sShown("held before");
    oNote.AppendLabel(sShown);
    EXPECT_STREQ(sShown.c_str(), "Mind the gap at the bridge") << "the text replaces what the label held";
    EXPECT_TRUE(oNote.m_b3dTextVisible);
    EXPECT_FALSE(oNote.m_bFaceCamera);
}

TEST_F(oCEditionNoteGoTest, OnlyANoteFacingTheCameraIsScheduledAndItsTextTurnsEachFrame)
{
    oC3dTextGo::SetCameraMatrixSource(
        [](oCGameScene*, oCMatrix4& a_rm4)
        {
            // A camera turned a quarter about Y: its across axis, row 0, points along -Z, which an
            // unturned text could not show by chance.
            a_rm4.SetIdentity();
            a_rm4.SetRow(0, oCVec3(0.0f, 0.0f, -1.0f));
            a_rm4.SetRow(2, oCVec3(1.0f, 0.0f, 0.0f));
            return true;
        });
    oCEditionNoteGo oStill;
    oStill.GetText().m_sText = oCString("Still");
    oStill.SetScene(&m_oScene);
    oStill.GameRegister();
    // Without m_bFaceCamera the note is registered but gets no scheduler, so it costs no step per
    // frame.
    EXPECT_EQ(oStill.GetScheduler(), nullptr);
    EXPECT_FALSE(oStill.IsStepScheduled());
    oStill.GameUnregister();

    oCEditionNoteGo oFacing;
    oFacing.GetText().m_sText = oCString("Facing");
    oFacing.m_bFaceCamera = true;
    oFacing.SetScene(&m_oScene);
    oFacing.GameRegister();
    EXPECT_EQ(oFacing.GetScheduler(), &m_oScene.GetMainScheduler());
    EXPECT_EQ(oFacing.m_iPriority, oCEditionNoteGo::StepPriority);
    const oCMatrix3dGraphNode* pNode = oFacing.GetText().GetNode();
    ASSERT_NE(pNode, nullptr);
    const oCVec3 v3Across = pNode->GetLocalMatrix().GetRow(0);
    // Row 0 is the camera's across axis (0, 0, -1) scaled by the text size over 100; a size of 50
    // would give a Z of -0.5.
    EXPECT_NEAR(v3Across.m_fZ, -oFacing.GetText().GetSize() / 100.0f, 1e-5f) << "the camera's across axis";
    oFacing.GameUnregister();
    EXPECT_EQ(oFacing.GetScheduler(), nullptr);
}

TEST_F(oCEditionNoteGoTest, TheStoredFormKeepsTheTextFlagsAddressAndDescription)
{
    oCEditionNoteGo oNote;
    // The line break must survive the text form, which is itself made of lines.
    oNote.GetText().m_sText = oCString("Two\nlines");
    oNote.m_sUrl = oCString("https://example.org/notes/1");
    oNote.m_sDescription = oCString("Why the bridge is closed");
    oNote.m_b3dTextVisible = false;
    oNote.m_bFaceCamera = true;
    oNote.m_oExtent.SetBox(oCVec3(2.0f, 3.0f, 4.0f));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oNote, sText));
    oCEditionNoteGo oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.c_str();
    EXPECT_STREQ(oRead.GetText().m_sText.c_str(), "Two\nlines");
    EXPECT_STREQ(oRead.m_sUrl.c_str(), "https://example.org/notes/1");
    EXPECT_STREQ(oRead.m_sDescription.c_str(), "Why the bridge is closed");
    EXPECT_FALSE(oRead.m_b3dTextVisible);
    EXPECT_TRUE(oRead.m_bFaceCamera);
    // A file cut short fails and says so.
    const std::string sCut = std::string(sText.c_str()).substr(0, std::string(sText.c_str()).rfind("s|"));
    // The cut drops everything from the last "s|" on, so the load runs out of data partway through
    // the object.
    oCEditionNoteGo oShort;
    EXPECT_FALSE(LoadFromText(oCString(sCut.c_str()), &oShort));
}
} // namespace
