/*
 * Tests the editor's small test objects: their class identities, their behaviour in a scene and
 * their stored forms. The input tests write shared key states, run one update and count the game
 * calls it queued, while a recording drawer catches the label of the localisation object. Older
 * versions are made from a current save by changing the minor in the class entry and then adding
 * or cutting the bytes that differ; the two changes belong together, since the minor tells the
 * reader which fields to expect. The last test makes level files in the same way and writes them
 * only when an environment variable names a folder.
 */
#include "Engine/Editor/oCAnimTesterGO.h"
#include "Engine/Editor/oCGoReaderTestGo.h"
#include "Engine/Editor/oCGpnTestGo.h"
#include "Engine/Editor/oCInputTestGo.h"
#include "Engine/Editor/oCLocalTestGo.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Threads/oThread.h"
#include "Common/Reflection/CopyRefusalTestHelpers.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oTMetaTypeOf.h"
#include "Engine/Input/Module/oCUiInputPadTestWindow.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "oSampleEditorLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace ServiceTestObjects
{
// The first pad's buttons 0 to 3 as the frame left them.
void SetFirstPadButtons(bool a_bStroked, bool a_bBlocked)
{
    // Each key starts from Reset, so flags of the frame before do not leak into this one. Without
    // a stroke the keys end up Held, not released.
    for (uint32_t u = 0; u < 4; ++u)
    {
        oSInputKeyState& rKey = oGetInputKeyState(oInputFirstPadKey + u);
        rKey.Reset();
        if (a_bStroked)
            rKey.ForcePress(0.0f);
        else
            rKey.m_uFlags |= oSInputKeyState::Held; // held since an earlier frame
        if (a_bBlocked)
            rKey.m_uFlags |= oSInputKeyState::Suppressed;
    }
}

// An input test in a started scene, its pad window going under a root
// window of 1280 x 720 with margins, each signal holding one log call.
class oInputTest : public ::testing::Test
{
protected:
    // The pad count is shared by the whole process, so it is noted here before a test can change
    // it and put back in TearDown. The scene is started before the object gets it, and the root
    // window is handed over before registration, which is when the pad window is placed under it.
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        m_uPadsBefore = oSInputPadSet::Get().GetExtraPadCount();
        // The two margins differ and are not zero, so a position that drops or swaps them does not
        // pass.
        m_oRoot.SetSize(1280, 720);
        m_oRoot.m_aiMargins[oCUIWindow::SideLeft] = 3;
        m_oRoot.m_aiMargins[oCUIWindow::SideBottom] = 4;
        m_oScene.Start();
        m_oTest.SetScene(&m_oScene);
        m_oTest.SetRootWindowForTests(&m_oRoot);
        for (uint32_t u = 0; u < 4; ++u)
            m_oTest.GetButtonSignal(u).AddCall(oCreateSerializableOf<oCLogGameCall>(), true);
    }
    // Undoes the shared state first, then takes the object out of the scene before the scene
    // stops. GameUnregister also runs here after tests that never registered or have already
    // unregistered, so it has to accept both.
    void TearDown() override
    {
        SetFirstPadButtons(false, false);
        // The call above leaves the keys marked Held, hence the second pass.
        for (uint32_t u = 0; u < 4; ++u)
            oGetInputKeyState(oInputFirstPadKey + u).Reset();
        oSInputPadSet::Get().SetExtraPadCount(m_uPadsBefore);
        m_oTest.GameUnregister();
        m_oScene.Stop();
    }
    // The cast is unchecked: C must be the very class that its static meta class creates.
    template <class C> static C* oCreateSerializableOf()
    {
        return static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
    }
    uint32_t Queued() { return m_oScene.GetGameCallStep().GetQueuedCount(); }
    // A window counts only while it hangs under the fixture's root; one that exists but is
    // detached gives false.
    bool HasWindow() const
    {
        const oCUiInputPadTestWindow* pWindow = m_oTest.GetPadWindow();
        return pWindow != nullptr && pWindow->GetParent() == &m_oRoot;
    }

    // Null entries in the child list are skipped, so an emptied slot does not count as a window.
    int ChildCount() const
    {
        int i = 0;
        for (const oCUIWindow* pChild : m_oRoot.GetChildren())
            i += pChild != nullptr;
        return i;
    }

    uint32_t m_uPadsBefore = 0;
    // Members are destroyed in reverse order: the object under test goes first, while the scene
    // and the root window it was given still exist. Keep it declared last.
    oCUIWindow m_oRoot;
    oCGameScene m_oScene;
    oCInputTestGo m_oTest;
};

// Keeps every label text, but position, size and colour of the latest label only. Lines and
// spheres are ignored.
class oCTextDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawLabel(const char* a_szText, const oCVec3& a_v3Position, float a_fSize, const oCColor& a_cColor) override
    {
        m_vsTexts.push_back(a_szText);
        m_v3At = a_v3Position;
        m_fSize = a_fSize;
        m_cColor = a_cColor;
    }
    std::vector<std::string> m_vsTexts;
    oCVec3 m_v3At;
    float m_fSize = 0.0f;
    oCColor m_cColor;
};
} // namespace ServiceTestObjects
using namespace ServiceTestObjects;

TEST(oServiceTestObjects, IdentitiesAndNoCopies)
{
    // The version holds the major in its low 16 bits and the minor above them: 1u | (1u << 16) is
    // 65537, read as 1.1, and plain 1u is 1.0. A null label means that the label is not checked.
    struct
    {
        oIMetaClass* m_pClass;
        const char* m_pLabel;
        uint32_t m_uId;
        uint32_t m_uVersion;
    } const aCases[] = {
        {oCInputTestGo::GetStaticMetaClass(), "Input test", 9954, 1u | (1u << 16)},
        {oCGoReaderTestGo::GetStaticMetaClass(), nullptr, 9955, 1u},
        {oCLocalTestGo::GetStaticMetaClass(), "Localization test", 85395921, 1u | (1u << 16)},
    };
    for (const auto& c : aCases)
    {
        auto* pClass = static_cast<oCMetaClass*>(c.m_pClass);
        SCOPED_TRACE(c.m_uId);
        EXPECT_EQ(pClass->GetId(), c.m_uId);
        EXPECT_EQ(pClass->GetVersion(), c.m_uVersion);
        if (c.m_pLabel)
            EXPECT_STREQ(pClass->GetLabel().GetText(), c.m_pLabel);
        EXPECT_EQ(pClass->GetCopyConstructCallback(), nullptr);
    }
    oExpectCopyRefused<oCInputTestGo>("input test");
    // Made through its meta class, deleted through any of its interfaces.
    for (int iPart = 0; iPart < 3; ++iPart)
    {
        // Each turn needs a new object, as the turn before deleted its own. The interfaces may lie
        // at different offsets inside the object, so the pointer given to oMetaDelete need not be
        // the address of the whole object.
        oISerializable* pObject = oCreateSerializable(oFindMetaClassById(9954));
        oCInputTestGo* pGo = dynamic_cast<oCInputTestGo*>(pObject);
        ASSERT_NE(pGo, nullptr);
        if (iPart == 0)
            oMetaDelete(static_cast<oIImmaterialGo*>(pGo));
        else if (iPart == 1)
            oMetaDelete(static_cast<oIGoPtrOwner*>(pGo));
        else
            oMetaDelete(static_cast<oIGameNamedEventReceiver*>(pGo));
    }
    oCGoReaderTestGo oReader;
    // A reader that was never set already carries the meta type of float as its value.
    EXPECT_EQ(oReader.m_oReader.GetValue(), static_cast<void*>(oGetValueMetaType<float>()));
    EXPECT_EQ(oGetValueMetaType<float>()->GetId(), 15u);
}

TEST_F(oInputTest, TheRequiredPadCountIsAtMostFour)
{
    // 7 and 0xFFFFFFFF both end as 4. The setter must reach the shared pad set and the getter must
    // report the limited count, not the one asked for.
    for (const uint32_t u : {0u, 2u, 4u, 7u, 0xFFFFFFFFu})
    {
        m_oTest._Ui_SetRequiredPadscount(u);
        EXPECT_EQ(oSInputPadSet::Get().GetExtraPadCount(), std::min(u, 4u)) << u;
        EXPECT_EQ(m_oTest._Ui_GetRequiredPadscount(), std::min(u, 4u));
    }
}

// The window lives from registration to unregistration, or from start to
// stop with display-on-play-only; switching the flag acts at once.
TEST_F(oInputTest, ThePadWindowFollowsRegistrationOrPlay)
{
    m_oTest.GameRegister();
    m_oTest.OnPostGameRegister();
    ASSERT_TRUE(HasWindow());
    // This reference is good only until the first step below closes the window, so the geometry is
    // checked before the steps.
    const oCUiInputPadTestWindow& rWindow = *m_oTest.GetPadWindow();
    EXPECT_EQ(rWindow.m_iWidth, 1280);
    EXPECT_EQ(rWindow.m_iHeight, 600);
    EXPECT_EQ(rWindow.m_iX, 3 + rWindow.m_aiMargins[oCUIWindow::SideLeft]);
    // With the root's bottom margin of 4 this is 720 - 600 - 4 = 116, less the window's own bottom
    // margin.
    EXPECT_EQ(rWindow.m_iY, 720 - 600 - 4 - rWindow.m_aiMargins[oCUIWindow::SideBottom]);
    EXPECT_EQ(rWindow.m_uAnchors, 6u);

    // The steps form one sequence: each starts from the flag, play state and window the previous
    // one left, and the first from the window opened by registration. Moving or dropping a step
    // changes what the later ones should expect.
    struct
    {
        const char* m_pStep;
        int m_iAction; // 0 flag on, 1 flag off, 2 start, 3 stop
        bool m_bWindow;
    } const aSteps[] = {
        {"on closes at once", 0, false}, {"start opens", 2, true},  {"stop closes", 3, false},
        {"off opens outside play", 1, true}, {"start keeps it", 2, true}, {"stop keeps it", 3, true},
        {"on again closes", 0, false},
    };
    for (const auto& s : aSteps)
    {
        SCOPED_TRACE(s.m_pStep);
        if (s.m_iAction == 0)
            m_oTest._Ui_SetDisplayOnPlayOnly(true);
        else if (s.m_iAction == 1)
            m_oTest._Ui_SetDisplayOnPlayOnly(false);
        else if (s.m_iAction == 2)
            m_oTest.GameStart();
        else
            m_oTest.GameStop();
        // Three views of the same state: the window hangs under the root, the object holds a
        // pointer to it, and the root has no other child. A window detached but still held, or
        // forgotten under the root, fails one of them.
        EXPECT_EQ(HasWindow(), s.m_bWindow);
        EXPECT_EQ(m_oTest.GetPadWindow() != nullptr, s.m_bWindow);
        EXPECT_EQ(ChildCount(), s.m_bWindow ? 1 : 0) << "no window left behind";
    }
    m_oTest._Ui_SetDisplayOnPlayOnly(false);
    ASSERT_TRUE(HasWindow());
    m_oTest.GameUnregister();
    EXPECT_FALSE(HasWindow());
    EXPECT_EQ(ChildCount(), 0);
    // A root that deletes its children first leaves the test nothing to free.
    m_oTest.GameRegister();
    ASSERT_TRUE(HasWindow());
    // The window is deleted behind the object's back here, so unregistering must not delete it a
    // second time.
    m_oRoot.DeleteAllChildren();
    m_oTest.GameUnregister();
    EXPECT_EQ(m_oTest.GetPadWindow(), nullptr);
}

// A button fires its signal in the frame of its stroke only, and not while
// the key is blocked.
TEST_F(oInputTest, StrokedButtonsFireTheirSignalsUnlessBlocked)
{
    m_oTest.GameRegister();
    m_oTest.OnPostGameRegister();
    // SetUp put one log call in each of the four signals, so a frame in which all four buttons
    // fire queues 4.
    struct
    {
        const char* m_pFrame;
        bool m_bStroked;
        bool m_bBlocked;
        uint32_t m_uQueued;
    } const aFrames[] = {
        {"stroked", true, false, 4},
        {"held", false, false, 0},
        {"stroked but blocked", true, true, 0},
        {"held and blocked", false, true, 0},
    };
    for (const auto& f : aFrames)
    {
        SCOPED_TRACE(f.m_pFrame);
        // The queue is never run here and would keep the calls of earlier frames; clearing it
        // makes the count that of the one update below.
        m_oScene.GetGameCallStep().Clear();
        SetFirstPadButtons(f.m_bStroked, f.m_bBlocked);
        m_oTest.GameUpdate(oSTime());
        EXPECT_EQ(Queued(), f.m_uQueued);
    }
    // One button alone fires its own signal.
    m_oScene.GetGameCallStep().Clear();
    // Holds all four keys and then strokes only button 2, so the three held ones must add nothing
    // to the count of 1.
    SetFirstPadButtons(false, false);
    oGetInputKeyState(oInputFirstPadKey + 2).ForcePress(0.0f);
    m_oTest.GameUpdate(oSTime());
    ASSERT_EQ(Queued(), 1u);
    // Unregistered, the signals queue nothing.
    m_oTest.GameUnregister();
    m_oScene.GetGameCallStep().Clear();
    // The same strokes queued 4 calls while registered, so a count of 0 comes from the
    // unregistration and not from the keys.
    SetFirstPadButtons(true, false);
    m_oTest.GameUpdate(oSTime());
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(oInputTest, TheStoredFormKeepsItsSignalsAndReadsVersion10)
{
    m_oTest.m_bDrawLabels = true;
    m_oTest._Ui_SetDisplayOnPlayOnly(true);
    // SetUp gave this signal exactly one oCLogGameCall, which makes both the index 0 and the cast
    // valid. The message shows later that the call came back with its content.
    static_cast<oCLogGameCall*>(m_oTest.m_oButton3Signal.GetCalls()[0])->m_sMsg = oCString("up");
    const std::vector<uint8_t> vBytes = oSaveBinary(&m_oTest);
    oCInputTestGo oBack;
    ASSERT_TRUE(oLoadBinary(vBytes, &oBack));
    EXPECT_TRUE(oBack.m_bDrawLabels);
    EXPECT_TRUE(oBack._Ui_GetDisplayOnPlayOnly());
    ASSERT_EQ(oBack.m_oButton3Signal.GetCalls().Count(), 1u);
    EXPECT_STREQ(static_cast<oCLogGameCall*>(oBack.m_oButton3Signal.GetCalls()[0])->m_sMsg.c_str(), "up");
    EXPECT_EQ(oBack.m_oButton0Signal.GetAttachedCalls().IsEmpty(), false) << "loaded calls are attached";

    // 1.0: the same without the last bool.
    oCBinaryFileBuilder oEntry;
    // The pattern is the class name, its id, major 1 and minor 1. Its last four bytes are the
    // minor, so the write at size - 4 hits the minor's first byte and turns 1 into 0.
    oEntry.String("oCInputTestGo").Word(oCInputTestGo::ClassId).Word(1).Word(1);
    std::vector<uint8_t> vOld = vBytes;
    const auto it = std::search(vOld.begin(), vOld.end(), oEntry.Bytes().begin(), oEntry.Bytes().end());
    ASSERT_NE(it, vOld.end());
    *(it + std::ptrdiff_t(oEntry.Bytes().size() - 4)) = 0;
    // The end mark takes the last four bytes, so the byte at size - 5 is the last field stored.
    // The check makes sure that it is the flag, stored as 1, before it is cut.
    ASSERT_EQ(vOld[vOld.size() - 5], 1u) << "the flag before the end mark";
    vOld.erase(vOld.end() - 5);
    oCInputTestGo oOld;
    ASSERT_TRUE(oLoadBinary(vOld, &oOld));
    // The flag was saved as true but is no longer in the bytes, so it keeps its default, while the
    // fields before it still load.
    EXPECT_FALSE(oOld._Ui_GetDisplayOnPlayOnly());
    EXPECT_TRUE(oOld.m_bDrawLabels);
    EXPECT_EQ(oOld.m_oButton3Signal.GetCalls().Count(), 1u);
}

// Index -1 draws nothing; a sentence without its table draws the not-loaded
// text one unit above the object, size 1, white. 1.0 files hold a bool more.
TEST(oServiceTestObjects, TheLocalisationTestDrawsItsSentence)
{
    oCLocalTestGo oTest;
    // Three different coordinates show which axis is raised: (1, 2, 3) must give a label at (1, 3,
    // 3).
    oTest.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    struct
    {
        int32_t m_iIndex;
        bool m_bDrawn;
    } const aCases[] = {{-1, false}, {0, true}, {5, true}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_iIndex);
        oTest.m_oSentence.SetIndex(c.m_iIndex);
        // A new drawer for each index, so the number of texts is that of this one draw.
        oCTextDrawer oDrawer;
        oTest.DebugDraw(oDrawer, oSDebugDrawContext());
        ASSERT_EQ(oDrawer.m_vsTexts.size(), c.m_bDrawn ? 1u : 0u);
        if (!c.m_bDrawn)
            continue;
        EXPECT_EQ(oDrawer.m_vsTexts[0], "<local sentence text not loaded>");
        EXPECT_EQ(oDrawer.m_v3At, oCVec3(1.0f, 3.0f, 3.0f));
        EXPECT_EQ(oDrawer.m_fSize, 1.0f);
        // Four channels of 1 add up to 4, which covers colour and opacity in one comparison.
        EXPECT_EQ(oDrawer.m_cColor.m_fR + oDrawer.m_cColor.m_fG + oDrawer.m_cColor.m_fB + oDrawer.m_cColor.m_fA, 4.0f);
    }

    // The sentence is set to a table and an id before saving; the id is what the reloaded copies
    // are compared by.
    oTest.m_oSentence.Set(oSStringRef("Texts"), oSStringRef("Menu.csv"));
    oTest.m_oSentence.SetId(oSStringRef("MENU_TITLE"));
    const std::vector<uint8_t> vBytes = oSaveBinary(&oTest);
    oCLocalTestGo oBack;
    ASSERT_TRUE(oLoadBinary(vBytes, &oBack));
    EXPECT_STREQ(oBack.m_oSentence.GetId().c_str(), "MENU_TITLE");
    // The object was moved to (1, 2, 3) above, so a zero position here means that it was left out
    // of the save.
    EXPECT_EQ(oBack.GetPosition(), oCVec3()) << "the position is not stored";
    // 1.0 holds one more bool after the sentence, read and dropped.
    oCBinaryFileBuilder oEntry;
    // Matches the class entry up to and including its minor, whose first byte is then set to 0.
    oEntry.String("oCLocalTestGo").Word(oCLocalTestGo::ClassId).Word(1).Word(1);
    std::vector<uint8_t> vOld = vBytes;
    const auto it = std::search(vOld.begin(), vOld.end(), oEntry.Bytes().begin(), oEntry.Bytes().end());
    ASSERT_NE(it, vOld.end());
    *(it + std::ptrdiff_t(oEntry.Bytes().size() - 4)) = 0;
    // The new byte goes in front of the four-byte end mark, right behind the sentence, where a 1.0
    // reader looks for it.
    vOld.insert(vOld.end() - 4, uint8_t(1));
    oCLocalTestGo oOld;
    ASSERT_TRUE(oLoadBinary(vOld, &oOld));
    EXPECT_STREQ(oOld.m_oSentence.GetId().c_str(), "MENU_TITLE");
    // Without the bool, 1.0 fails.
    vOld.erase(vOld.end() - 5);
    // The byte cut at end() - 5 is the one inserted above. The entry still says 1.0, so the reader
    // still wants a bool that is no longer there.
    oCLocalTestGo oShort;
    EXPECT_FALSE(oLoadBinary(vOld, &oShort));
}

// A reader that was never set must come back unset and still typed as float, and a save with its
// last field cut must be refused.
TEST(oServiceTestObjects, TheReaderTestStoresItsReader)
{
    oCGoReaderTestGo oTest;
    const std::vector<uint8_t> vBytes = oSaveBinary(&oTest);
    oCGoReaderTestGo oBack;
    ASSERT_TRUE(oLoadBinary(vBytes, &oBack));
    EXPECT_FALSE(oBack.m_oReader.IsSet());
    EXPECT_EQ(oBack.m_oReader.GetValue(), static_cast<void*>(oGetValueMetaType<float>()));
    std::vector<uint8_t> vCut = vBytes;
    // Cuts the four bytes before the end mark and leaves the mark itself, so the content is too
    // short although the file still ends as usual.
    vCut.erase(vCut.end() - 8, vCut.end() - 4);
    oCGoReaderTestGo oCut;
    EXPECT_FALSE(oLoadBinary(vCut, &oCut));
}

namespace ServiceTestObjects
{
// The level's binary copy (what follows the stream's word 16).
std::vector<uint8_t> LevelBinary(std::initializer_list<oCGameObject*> a_lpObjects)
{
    // The callers create the objects, hand them over and do not use or delete them after this
    // call.
    oCGameLevel oLevel;
    for (oCGameObject* p : a_lpObjects)
        oLevel.AddObject(p);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    oCMemoryBinaryStream oStream;
    // A fatal ASSERT cannot stand here: it returns without a value, which a function returning a
    // vector does not allow.
    EXPECT_TRUE(oLevel.SaveLevelToStream(oStream, 0, &oIdentifier, &oLinks));
    // Skips the first four bytes, the word that ExpectLevelLoads writes back in front before
    // reading.
    return std::vector<uint8_t>(oStream.Bytes.Data() + 4, oStream.Bytes.Data() + oStream.Bytes.Count());
}

// The class entry's minor set to a_uMinor.
void SetStoredMinor(std::vector<uint8_t>& a_rv, const char* a_pClass, uint32_t a_uId, uint32_t a_uMinor)
{
    // The pattern stops after the major, so the entry is found whatever minor it holds, and the
    // four bytes behind the match are overwritten. A failed ASSERT leaves only this helper; the
    // caller goes on with the bytes unchanged.
    oCBinaryFileBuilder oEntry;
    oEntry.String(a_pClass).Word(a_uId).Word(1);
    const auto it = std::search(a_rv.begin(), a_rv.end(), oEntry.Bytes().begin(), oEntry.Bytes().end());
    ASSERT_NE(it, a_rv.end()) << a_pClass;
    std::memcpy(&*(it + std::ptrdiff_t(oEntry.Bytes().size())), &a_uMinor, 4);
}

// The first a_rvFind in a_rv replaced by a_rvWith.
void ReplaceBytes(std::vector<uint8_t>& a_rv, const std::vector<uint8_t>& a_rvFind, const std::vector<uint8_t>& a_rvWith)
{
    const auto it = std::search(a_rv.begin(), a_rv.end(), a_rvFind.begin(), a_rvFind.end());
    ASSERT_NE(it, a_rv.end());
    // The place is kept as an index because erase invalidates the iterator that points at the
    // removed bytes. Find and replacement may differ in length, which moves everything behind
    // them.
    const std::ptrdiff_t iAt = it - a_rv.begin();
    a_rv.erase(a_rv.begin() + iAt, a_rv.begin() + iAt + std::ptrdiff_t(a_rvFind.size()));
    a_rv.insert(a_rv.begin() + iAt, a_rvWith.begin(), a_rvWith.end());
}

// Loads as a level again (the seed is a level the manager reads).
void ExpectLevelLoads(const std::vector<uint8_t>& a_rv, uint32_t a_uObjects)
{
    oCMemoryBinaryStream oStream;
    // Puts back the word that LevelBinary left out. The stream then stands at its end, so it must
    // be rewound before the level is read.
    const uint32_t uWord = 16;
    oStream.Write(&uWord, 4);
    oStream.Write(a_rv.data(), uint32_t(a_rv.size()));
    oStream.Rewind();
    oCGameLevel oLevel;
    ASSERT_TRUE(oLevel.ReadLevelFromMemory(oStream, nullptr, nullptr));
    EXPECT_EQ(oLevel.GetObjects().Count(), a_uObjects);
}
} // namespace ServiceTestObjects

// With KORVEL_LEVEL_SEEDS set to a folder, the level fuzzer's seeds of the
// animation tester (every version 1.0 to 1.7), the input test (1.0, 1.1),
// the localisation test (1.0, 1.1), the reader test and the finder test are
// written there as binary levels (first byte 1); each reads back as a level.
TEST(oServiceTestObjects, LevelSeeds)
{
    // Without the variable the test is skipped before it creates or writes anything.
    const char* pDir = std::getenv("KORVEL_LEVEL_SEEDS");
    if (pDir == nullptr)
        GTEST_SKIP() << "KORVEL_LEVEL_SEEDS not set";
    oSetMainThreadId(oGetCurrentThreadId());
    // Checks the bytes as a level, then writes them behind the leading byte 1, which is not part
    // of the level itself. An ofstream creates no folders, so the named one must exist.
    const auto Write = [pDir](const std::string& a_sName, const std::vector<uint8_t>& a_rv, uint32_t a_uObjects)
    {
        ExpectLevelLoads(a_rv, a_uObjects);
        std::ofstream oOut(std::string(pDir) + "/" + a_sName, std::ios::binary);
        oOut << '\x01';
        oOut.write(reinterpret_cast<const char*>(a_rv.data()), std::streamsize(a_rv.size()));
    };
    // The tester, with every field away from its default.
    auto* pTester = oTCreateSerializable<oCAnimTesterGO>();
    // These values are repeated byte for byte in vvAdded below, where they serve to find the
    // stored fields. Changing one here means changing it there too.
    pTester->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\arm.ogeo"));
    pTester->m_rAnimation.Set(oSStringRef("Animations"), oSStringRef("Samples\\wave.oanim"));
    pTester->m_fPlaySpeed = 0.25f;
    pTester->m_fFixedTime = 1.5f;
    pTester->m_bUseFixedTime = true;
    pTester->m_bDrawPosedSkeleton = true;
    pTester->m_sBoneNameA = oCString("hand");
    pTester->m_fTwistAngleA = 0.5f;
    pTester->m_sBoneNameB = oCString("barrel");
    pTester->m_fTwistAngleB = -0.75f;
    pTester->m_bDrawTrajectory = pTester->m_bDrawPoseBox = pTester->m_bDrawGraphicBounds = true;
    pTester->m_bDrawGrownPoseBox = true;
    const std::vector<uint8_t> vTester = LevelBinary({pTester});
    // vvAdded[n] holds the bytes that minor n brought, in stored order; entry 0 stays empty. The
    // six bools are split as one each for 2, 3, 5 and 7 and two for 6.
    std::vector<std::vector<uint8_t>> vvAdded(8);
    vvAdded[1] = oCBinaryFileBuilder().Float(0.25f).Float(1.5f).Bytes();
    vvAdded[2] = vvAdded[3] = vvAdded[5] = vvAdded[7] = oCBinaryFileBuilder().Byte(1).Bytes();
    vvAdded[4] = oCBinaryFileBuilder().String("hand").Float(0.5f).String("barrel").Float(-0.75f).Bytes();
    vvAdded[6] = oCBinaryFileBuilder().Byte(1).Byte(1).Bytes();
    const std::vector<uint8_t> vEnd = oCBinaryFileBuilder().End().Bytes();
    for (uint32_t uMinor = 0; uMinor <= 7; ++uMinor)
    {
        // vAll is the complete tail of the current save and vKept the part that uMinor knows, both
        // closed by the end mark. For minor 2, vKept is 0.25, 1.5, one bool byte and the mark; for
        // minor 0 it is the mark alone, and for 7 both are equal.
        std::vector<uint8_t> v = vTester, vAll, vKept;
        for (uint32_t u = 1; u <= 7; ++u)
        {
            vAll.insert(vAll.end(), vvAdded[u].begin(), vvAdded[u].end());
            if (u <= uMinor)
                vKept.insert(vKept.end(), vvAdded[u].begin(), vvAdded[u].end());
        }
        vAll.insert(vAll.end(), vEnd.begin(), vEnd.end());
        vKept.insert(vKept.end(), vEnd.begin(), vEnd.end());
        // The minor and the tail have to change together: an older minor with the full tail would
        // leave bytes that its reader does not expect.
        SetStoredMinor(v, "oCAnimTesterGO", oCAnimTesterGO::ClassId, uMinor);
        ReplaceBytes(v, vAll, vKept);
        Write("binary_animation_tester_v1_" + std::to_string(uMinor), v, 1);
    }
    // The input test: 1.1 with its display-on-play-only flag, 1.0 without.
    auto* pInput = oTCreateSerializable<oCInputTestGo>();
    // Both bools differ from what a new object holds, and one signal gets a call, so the seed has
    // more than empty signals.
    pInput->m_bDrawLabels = true;
    pInput->_Ui_SetDisplayOnPlayOnly(true);
    pInput->m_oButton1Signal.AddCall(oTCreateSerializable<oCLogGameCall>(), true);
    const std::vector<uint8_t> vInput = LevelBinary({pInput});
    Write("binary_input_test_v1_1", vInput, 1);
    {
        std::vector<uint8_t> v = vInput;
        SetStoredMinor(v, "oCInputTestGo", oCInputTestGo::ClassId, 0);
        // The last signal's version word and bool, the flag, the end mark.
        const std::vector<uint8_t> vTail = oCBinaryFileBuilder().Word(1).Byte(0).Byte(1).End().Bytes();
        // The signal's own bytes stand unchanged in both patterns; they tie the match to the
        // object's tail, and only the flag between them and the end mark is dropped.
        ReplaceBytes(v, vTail, oCBinaryFileBuilder().Word(1).Byte(0).End().Bytes());
        Write("binary_input_test_v1_0", v, 1);
    }
    // The localisation test: 1.0 holds a bool after the sentence.
    auto* pLocal = oTCreateSerializable<oCLocalTestGo>();
    pLocal->m_oSentence.Set(oSStringRef("Texts"), oSStringRef("Common~GAM.csv"));
    // The id is the last value stored, so its text followed by the end mark locates the place of
    // the 1.0 bool. The two patterns below must use this same id.
    pLocal->m_oSentence.SetId(oSStringRef("Controls_Jump"));
    const std::vector<uint8_t> vLocal = LevelBinary({pLocal});
    Write("binary_localisation_test_v1_1", vLocal, 1);
    {
        std::vector<uint8_t> v = vLocal;
        SetStoredMinor(v, "oCLocalTestGo", oCLocalTestGo::ClassId, 0);
        const std::vector<uint8_t> vId = oCBinaryFileBuilder().String("Controls_Jump").End().Bytes();
        ReplaceBytes(v, vId, oCBinaryFileBuilder().String("Controls_Jump").Byte(1).End().Bytes());
        Write("binary_localisation_test_v1_0", v, 1);
    }
    // Both objects share one level, so the check on reading expects 2 objects instead of 1.
    auto* pReader = oTCreateSerializable<oCGoReaderTestGo>();
    auto* pFinder = oTCreateSerializable<oCGpnTestGo>();
    pFinder->m_iGpnTestId = 2;
    pFinder->m_uGpnCount = 9;
    Write("binary_reader_and_finder_tests", LevelBinary({pReader, pFinder}), 2);
    // The sample's notes level, one of each object as the sample writes it
    // (first byte even: the text file).
    const std::string sRoot = std::string(pDir) + "/notes-root/";
    // The sample writes a whole folder tree, so it gets a folder of its own, which is removed
    // again once the one level has been read.
    ASSERT_TRUE(oSampleWriteEditorLevel(oCFilesTestFolder::ToEngine(sRoot)));
    const std::string sNotes = sRoot + "Levels/01_Zadaz/LVL01_Notes.level.ot";
    std::ifstream oIn(sNotes, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. A file that could not be opened gives an empty string, which the check below
    // catches.
    const std::string sText((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
    // Closed before the folder is removed, since Windows does not delete a file that is still open
    // in this way.
    oIn.close();
    ASSERT_FALSE(sText.empty());
    // The leading space is byte 32, an even value, and so marks the text form.
    std::ofstream(std::string(pDir) + "/text_sample_notes_level", std::ios::binary) << ' ' << sText;
    std::error_code oError;
    // With the error code passed in, a folder that cannot be removed does not throw and does not
    // fail the test.
    std::filesystem::remove_all(sRoot, oError);
}
