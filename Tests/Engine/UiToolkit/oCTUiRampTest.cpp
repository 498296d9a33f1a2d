/*
 * Drives the float, vec2 and colour ramp editors through mouse, key, clipboard, popup and drawing
 * calls and checks the ramps, ranges and edit reports that result. The fixture installs its own
 * shell and window manager functions, which write into a record owned by the running test and
 * reached through a static pointer. Editors report their edits through the command delegate into a
 * two-int array shared by the editors of one test, so counts add up across them unless a test
 * resets them. Tests delete their editors themselves; popups are deleted by the fixture's
 * destructor from the list of modal windows.
 */
#include "Engine/UiToolkit/oCColorPickWindow.h"
#include "Engine/UiToolkit/oCUIColorRamp.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIFloatRamp.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oCUISpinner.h"
#include "Engine/UiToolkit/oCUIVec2Ramp.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUIShellCalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Keeps the lines and rectangles drawn.
class oCRampDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    // With scale 1 and offset 0 the recorded coordinates need no conversion before a test compares
    // them with pixel values.
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iW, int32_t a_iH, const oCColor& a_rColor) override
    {
        // Rectangles are stored flat, four ints each, while the colours get one entry each, so the
        // number of rectangles is m_voRectColors.size().
        m_viRects.insert(m_viRects.end(), {a_iX, a_iY, a_iW, a_iH});
        m_voRectColors.push_back(a_rColor);
    }
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t a_iX0, int32_t a_iY0, int32_t a_iX1, int32_t a_iY1, float,
                         const oCColor&) override
    {
        // Four ints per segment in the order x0, y0, x1, y1. Segment n therefore has its start y
        // at index 4n + 1 and its end y at 4n + 3, which is how the drawing test picks its values.
        m_viLines.insert(m_viLines.end(), {a_iX0, a_iY0, a_iX1, a_iY1});
    }
    void DrawTextInBox(const char* a_pText, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
        m_vsTexts.push_back(a_pText);
    }
    std::vector<int32_t> m_viRects;
    std::vector<oCColor> m_voRectColors;
    std::vector<int32_t> m_viLines;
    std::vector<std::string> m_vsTexts;
};

// What the shell functions below read and write. It is a member of the fixture, and gtest builds a
// new fixture for each test, so clipboard text and window lists do not leak from one test into the
// next.
struct oSRampShell
{
    bool m_bHasClipboard = false;
    std::string m_sClipboard;
    std::vector<oCUIWindow*> m_vpModal;
    std::vector<oCUIWindow*> m_vpDeleted;
};
oSRampShell* s_pRampShell = nullptr;

bool RampGetClipboard(oCString& a_rsOut)
{
    // Until something has been set, the call fails and leaves a_rsOut untouched, which is
    // different from a clipboard that holds an empty text.
    if (!s_pRampShell->m_bHasClipboard)
        return false;
    a_rsOut.AssignCStr(s_pRampShell->m_sClipboard.c_str());
    return true;
}
bool RampSetClipboard(const char* a_pText)
{
    s_pRampShell->m_bHasClipboard = true;
    s_pRampShell->m_sClipboard = a_pText;
    return true;
}
// Records the popup without showing it. The order of the calls is the index tests use in
// m_vpModal, and the list also tells the destructor what to delete.
void RampPushModal(oCUIWindow* a_pWindow, oCUIDesktop*, bool)
{
    s_pRampShell->m_vpModal.push_back(a_pWindow);
}
// Records the request without deleting, so a test can still inspect a popup after its editor has
// let it go. The memory is released later through m_vpModal; deleting here as well would free the
// window twice.
void RampQueueDelete(oCUIWindow* a_pWindow)
{
    s_pRampShell->m_vpDeleted.push_back(a_pWindow);
}

// Delegate target of the editors: the first int counts the reports, the second holds the committed
// flag of the latest one as 0 or 1. It is overwritten each time, so a live change after a
// committed one turns it back to 0.
intptr_t CountRampEdit(void* a_pCounts, void* a_pEvent)
{
    int* piCounts = static_cast<int*>(a_pCounts);
    ++piCounts[0];
    piCounts[1] = static_cast<oSUICommandEvent*>(a_pEvent)->m_bCommitted ? 1 : 0;
    return 0;
}

// A 100 x 40 editor (no insets): the key band is y 30 to 39, x = (mouse x +
// 1) / 100, keys within 0.02 of it are found.
struct oSRampFixture : ::testing::Test
{
    oSRampFixture()
    {
        // Set before the functions are installed, because they dereference this pointer without a
        // check.
        s_pRampShell = &m_oShell;
        oSUIShellCalls oCalls;
        oCalls.m_pfnGetClipboardText = &RampGetClipboard;
        oCalls.m_pfnSetClipboardText = &RampSetClipboard;
        oCalls.m_pfnPushModal = &RampPushModal;
        oSetUIShellCalls(&oCalls);
        oSUIWindowManagerCalls oManager;
        oManager.m_pfnQueueDelete = &RampQueueDelete;
        oSetUIWindowManagerCalls(&oManager);
        m_pDesktop = new oCUIDesktop;
    }
    ~oSRampFixture() override
    {
        // The windows go first and the installed functions last, so a window that queues a
        // deletion or uses the clipboard while being destroyed still finds a valid record.
        delete m_pDesktop;
        for (oCUIWindow* pWindow : m_oShell.m_vpModal)
            delete pWindow;
        oSetUIWindowManagerCalls(nullptr);
        oSetUIShellCalls(nullptr);
        s_pRampShell = nullptr;
    }
    template<class E>
    E* MakeEditor()
    {
        // The caller deletes the editor, and must do so before the fixture deletes the desktop it
        // was added to.
        E* pEditor = new E;
        pEditor->SetInsets(0, 0);
        m_pDesktop->AddChild(pEditor);
        pEditor->SetSize(100, 40);
        // Each editor gets the same array, so a count of 0 proves that none of the editors in the
        // test reported an edit.
        pEditor->m_oCommandDelegate.Set(m_aiEdits, &CountRampEdit);
        return pEditor;
    }
    // Sends one mouse event with a freshly built state, so nothing carries over from the previous
    // call. A press passes pressed and down, a drag step down alone, and a release just the
    // released flag. A negative a_iButton sends a move with no button set.
    static void Mouse(oCUIWindow& a_rEditor, int32_t a_iX, int32_t a_iY, int a_iButton, bool a_bPressed,
                      bool a_bDown, bool a_bReleased = false, bool a_bDouble = false)
    {
        oSUIMouseState oState;
        if (a_iButton >= 0)
        {
            oSUIMouseButton& rButton = oState.m_aButtons[a_iButton];
            rButton.m_bPressed = a_bPressed;
            rButton.m_bDown = a_bDown;
            rButton.m_bReleased = a_bReleased;
            rButton.m_bDoubleClicked = a_bDouble;
        }
        a_rEditor.DispatchMouse(a_iX, a_iY, oState);
    }
    static std::vector<float> KeyXs(const oCFloatRamp& a_rRamp)
    {
        std::vector<float> vfXs;
        for (uint32_t i = 0; i < a_rRamp.GetKeyCount(); ++i)
            vfXs.push_back(a_rRamp.GetKey(i).m_fX);
        return vfXs;
    }
    // The curve rises from 0 to 1 at x 0.5 and falls to 0.5 at x 1. The middle key has the highest
    // value, so a moved or pasted ramp is easy to recognise, and x 0.25 evaluates to 0.5.
    static oCFloatRamp ThreeKeys()
    {
        oCFloatRamp oRamp;
        oRamp.SetKey(0.0f, 0.0f);
        oRamp.SetKey(0.5f, 1.0f);
        oRamp.SetKey(1.0f, 0.5f);
        return oRamp;
    }

    oSRampShell m_oShell;
    oCUIDesktop* m_pDesktop = nullptr;
    int m_aiEdits[2] = {};
};

TEST_F(oSRampFixture, DragsMoveTheSelectedKeyButNeverOntoAnotherKeyOrTheEnds)
{
    // Traced for the first row: the press at 49 picks x (49 + 1) / 100 = 0.5, the middle key, and
    // the move to 69 gives 0.7. In the sixth row 98 gives 0.99, which is less than 0.02 from the
    // key at 1, so the move is refused and no edit is reported.
    const struct
    {
        int32_t m_iPressX; // the key's pixel, less 1 for the +1 of the pick
        int32_t m_iToX;
        std::vector<float> m_vfKeys;
        int m_iEdits;
    } aCases[] = {
        {49, 69, {0.0f, 0.7f, 1.0f}, 1},  // moved 20 pixels right
        {49, 19, {0.0f, 0.2f, 1.0f}, 1},  // and left
        {49, 99, {0.0f, 0.5f, 1.0f}, 0},  // onto the key at 1
        {49, 150, {0.0f, 0.5f, 1.0f}, 0}, // beyond 1
        {49, -1, {0.0f, 0.5f, 1.0f}, 0},  // onto the key at 0
        {49, 98, {0.0f, 0.5f, 1.0f}, 0},  // within the tolerance of the key at 1
        {-1, 30, {0.0f, 0.5f, 1.0f}, 0},  // the key at 0 stays
        {99, 60, {0.0f, 0.5f, 1.0f}, 0},  // the key at 1 stays
        {20, 40, {0.0f, 0.5f, 1.0f}, 0},  // no key under the press
    };
    for (const auto& rCase : aCases)
    {
        oCUIFloatRamp* pEditor = MakeEditor<oCUIFloatRamp>();
        pEditor->SetRamp(ThreeKeys());
        // The counter outlives the editor of one row, so it has to start again for the next.
        m_aiEdits[0] = 0;
        Mouse(*pEditor, rCase.m_iPressX, 35, oSUIMouseState::Left, true, true);
        Mouse(*pEditor, rCase.m_iToX, 35, oSUIMouseState::Left, false, true);
        Mouse(*pEditor, rCase.m_iToX, 35, oSUIMouseState::Left, false, false, true);
        const std::vector<float> vfKeys = KeyXs(pEditor->GetRamp());
        ASSERT_EQ(vfKeys.size(), rCase.m_vfKeys.size()) << rCase.m_iToX;
        for (size_t i = 0; i < vfKeys.size(); ++i)
            EXPECT_NEAR(vfKeys[i], rCase.m_vfKeys[i], 1e-5f) << rCase.m_iPressX << " to " << rCase.m_iToX;
        // Press, move and release together make one edit, not one per event, and a refused drag
        // makes none.
        EXPECT_EQ(m_aiEdits[0], rCase.m_iEdits) << rCase.m_iToX;
        EXPECT_FALSE(pEditor->m_bKeyMoved); // the release clears it
        if (rCase.m_iEdits)
        {
            EXPECT_NEAR(pEditor->GetSelectedX(), rCase.m_vfKeys[1], 1e-5f); // the selection follows
            EXPECT_FLOAT_EQ(pEditor->GetRamp().GetKey(1).m_Value, 1.0f);  // the value goes along
        }
        delete pEditor;
    }
}

TEST_F(oSRampFixture, RightClicksAddKeysOnTheCurveAndAboveTheBandOfferCopyAndPaste)
{
    oCUIFloatRamp* pEditor = MakeEditor<oCUIFloatRamp>();
    pEditor->SetRamp(ThreeKeys());
    Mouse(*pEditor, 49, 35, oSUIMouseState::Right, true, true); // on the key at 0.5
    EXPECT_EQ(pEditor->GetRamp().GetKeyCount(), 3u);
    EXPECT_EQ(m_aiEdits[0], 0);
    // Pixel 24 gives (24 + 1) / 100 = 0.25, which is 0.25 away from the nearest keys and so far
    // outside the pick tolerance.
    Mouse(*pEditor, 24, 35, oSUIMouseState::Right, true, true); // x 0.25
    ASSERT_EQ(pEditor->GetRamp().GetKeyCount(), 4u);
    EXPECT_FLOAT_EQ(pEditor->GetRamp().GetKey(1).m_fX, 0.25f);
    EXPECT_FLOAT_EQ(pEditor->GetRamp().GetKey(1).m_Value, 0.5f); // on the line from 0 to 1
    EXPECT_FLOAT_EQ(pEditor->GetSelectedX(), 0.25f);
    EXPECT_EQ(m_aiEdits[0], 1);
    // Adding a key is reported as committed at once; there is no live phase as with the popups.
    EXPECT_EQ(m_aiEdits[1], 1);
    // Above the band: the menu, and nothing else.
    Mouse(*pEditor, 24, 10, oSUIMouseState::Right, true, true);
    EXPECT_EQ(pEditor->GetRamp().GetKeyCount(), 4u);
    ASSERT_EQ(m_oShell.m_vpModal.size(), 1u);
    oCUIMenu* pMenu = dynamic_cast<oCUIMenu*>(m_oShell.m_vpModal[0]);
    ASSERT_NE(pMenu, nullptr);
    ASSERT_EQ(pMenu->GetRowCount(), 2u);
    EXPECT_STREQ(pMenu->GetRow(0)->m_sText.c_str(), "Copy values");
    EXPECT_STREQ(pMenu->GetRow(1)->m_sText.c_str(), "Paste values");
    // The copy row's handler puts the ramp on the clipboard.
    oSUIMenuChosenEvent oChosen;
    pMenu->GetRow(0)->m_voChosenHandlers.m_aEntries[0].Invoke(&oChosen);
    // rfind with position 0 can match just at the start, so a result of 0 means the text begins
    // with this header.
    EXPECT_EQ(m_oShell.m_sClipboard.rfind("//HALBERON oCTextSaver", 0), 0u) << m_oShell.m_sClipboard;
    EXPECT_NE(m_oShell.m_sClipboard.find("oCFloatRamp"), std::string::npos);
    // The menu is in m_vpModal, so the destructor deletes it in addition to the desktop. Detaching
    // it keeps the desktop from holding it when both are destroyed.
    m_pDesktop->RemoveChild(pMenu);
    delete pEditor;
}

TEST_F(oSRampFixture, DeleteActsOnThePressOfASelectedInnerKey)
{
    oCUIFloatRamp* pEditor = MakeEditor<oCUIFloatRamp>();
    pEditor->SetRamp(ThreeKeys());
    oSUIKeyEvent oKey;
    oKey.m_uKey = oUIKey_Delete;
    oKey.m_bDown = true;
    pEditor->OnKey(oKey); // nothing selected: it bubbles on
    EXPECT_FALSE(oKey.m_bStop);
    pEditor->SetSelectedX(1.0f);
    pEditor->OnKey(oKey); // the end key is taken but kept
    EXPECT_TRUE(oKey.m_bStop);
    EXPECT_EQ(pEditor->GetRamp().GetKeyCount(), 3u);
    pEditor->SetSelectedX(0.5f);
    // A new event is needed here: oKey already has m_bStop set from the end key, which would hide
    // whether the release was taken.
    oSUIKeyEvent oRelease;
    oRelease.m_uKey = oUIKey_Delete;
    pEditor->OnKey(oRelease); // the release does nothing
    EXPECT_EQ(pEditor->GetRamp().GetKeyCount(), 3u);
    EXPECT_FALSE(oRelease.m_bStop);
    oSUIKeyEvent oPress;
    oPress.m_uKey = oUIKey_Delete;
    oPress.m_bDown = true;
    pEditor->OnKey(oPress);
    EXPECT_TRUE(oPress.m_bStop);
    EXPECT_EQ(KeyXs(pEditor->GetRamp()), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_FALSE(pEditor->HasSelectedKey());
    // The count covers the whole test, so it also shows that the refused delete of the end key and
    // the release reported nothing.
    EXPECT_EQ(m_aiEdits[0], 1);
    delete pEditor;
}

TEST_F(oSRampFixture, PasteTakesOnlyARampOfTheEditorsKind)
{
    oCUIFloatRamp* pSource = MakeEditor<oCUIFloatRamp>();
    pSource->SetRamp(ThreeKeys());
    pSource->CopyValues();
    // Kept as a separate string because the loop below overwrites the clipboard. It is never
    // modified, so the pointer from c_str() stays the same and can serve as a marker.
    const std::string sFloatRamp = m_oShell.m_sClipboard;
    oCUIFloatRamp* pTarget = MakeEditor<oCUIFloatRamp>();
    oCUIColorRamp* pColors = MakeEditor<oCUIColorRamp>();
    oCUIVec2Ramp* pPairs = MakeEditor<oCUIVec2Ramp>();
    m_aiEdits[0] = 0;
    const char* const apOther[] = {"", "just text", "//HALBERON oCTextSaver\n//V1.15\n", sFloatRamp.c_str()};
    // Other text, and a float ramp offered to the other two kinds: nothing.
    for (const char* pText : apOther)
    {
        m_oShell.m_bHasClipboard = true;
        m_oShell.m_sClipboard = pText;
        // Compares pointers, not text: the last entry is this very pointer. The float editor skips
        // it because it would accept that ramp, and its key count must still be 0 after the loop.
        if (pText != sFloatRamp.c_str())
            pTarget->PasteValues();
        pColors->PasteValues();
        pPairs->PasteValues();
    }
    EXPECT_EQ(m_aiEdits[0], 0);
    EXPECT_EQ(pTarget->GetRamp().GetKeyCount(), 0u);
    EXPECT_EQ(pColors->GetRamp().GetKeyCount(), 0u);
    EXPECT_EQ(pPairs->GetRamp().GetKeyCount(), 0u);
    // The float ramp into a float editor: keys, range and an edit.
    m_oShell.m_sClipboard = sFloatRamp;
    pTarget->PasteValues();
    EXPECT_EQ(m_aiEdits[0], 1);
    EXPECT_EQ(KeyXs(pTarget->GetRamp()), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(pTarget->GetRamp().Evaluate(0.25f), 0.5f);
    // Pasting refits the value range as well; 1 is the highest value in ThreeKeys.
    EXPECT_FLOAT_EQ(pTarget->m_fMax, 1.0f);
    // Colour and vec2 ramps round-trip too.
    oCColorRamp oColorRamp;
    oColorRamp.SetKey(0.0f, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    // A blue of 2 and an alpha of 0.5 show that the text form neither clamps components to 1 nor
    // drops alpha.
    oColorRamp.SetKey(1.0f, oCColor(0.0f, 0.0f, 2.0f, 0.5f));
    pColors->SetRamp(oColorRamp);
    pColors->CopyValues();
    oCUIColorRamp* pColorsCopy = MakeEditor<oCUIColorRamp>();
    pColorsCopy->PasteValues();
    ASSERT_EQ(pColorsCopy->GetRamp().GetKeyCount(), 2u);
    EXPECT_EQ(pColorsCopy->GetRamp().GetKey(1).m_Value, oCColor(0.0f, 0.0f, 2.0f, 0.5f));
    // The clipboard now holds the colour ramp with two keys, so a count still at 3 shows that the
    // float ramp was not replaced.
    pTarget->PasteValues(); // a colour ramp in a float editor: nothing
    EXPECT_EQ(pTarget->GetRamp().GetKeyCount(), 3u);
    delete pSource;
    delete pTarget;
    delete pColors;
    delete pColorsCopy;
    delete pPairs;
}

TEST_F(oSRampFixture, RangesAndFlatRampsDrawInsideTheArea)
{
    // The y is 30 - 19 * (value - min) / (max - min), with the fraction cut off. In the first row
    // 2 lies at 0.4 of the range 0 to 5, and 30 - 7.6 = 22.4 gives 22; 3 gives 30 - 11.4 = 18.6,
    // so 18. A flat ramp would divide by zero and is placed at half height instead, 30 - 9.5 =
    // 20.5, so 20.
    const struct
    {
        std::vector<float> m_vfValues; // at x 0, 0.5, 1
        float m_fMin, m_fMax;
        std::vector<int32_t> m_viY; // the curve's three points (bottom 30, height 19)
    } aCases[] = {
        {{2.0f, 5.0f, 3.0f}, 0.0f, 5.0f, {22, 11, 18}}, // 0 is kept inside the range
        {{-1.0f, 1.0f, 0.0f}, -1.0f, 1.0f, {30, 11, 20}},
        {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, {20, 20, 20}}, // flat: mid height
        {{-4.0f, -4.0f, -4.0f}, -4.0f, -4.0f, {20, 20, 20}},
    };
    for (const auto& rCase : aCases)
    {
        oCUIFloatRamp* pEditor = MakeEditor<oCUIFloatRamp>();
        oCFloatRamp oRamp;
        oRamp.SetKey(0.0f, rCase.m_vfValues[0]);
        oRamp.SetKey(0.5f, rCase.m_vfValues[1]);
        oRamp.SetKey(1.0f, rCase.m_vfValues[2]);
        pEditor->SetRamp(oRamp);
        EXPECT_FLOAT_EQ(pEditor->m_fMin, rCase.m_fMin);
        EXPECT_FLOAT_EQ(pEditor->m_fMax, rCase.m_fMax);
        oCRampDrawer oDrawer;
        pEditor->Draw(oDrawer);
        // Three keys make two segments of four ints. Indices 1, 3 and 7 are the first start, the
        // shared middle point and the last end.
        ASSERT_EQ(oDrawer.m_viLines.size(), 8u);
        EXPECT_EQ((std::vector<int32_t>{oDrawer.m_viLines[1], oDrawer.m_viLines[3], oDrawer.m_viLines[7]}),
                  rCase.m_viY)
            << rCase.m_vfValues[0];
        delete pEditor;
    }
    // An empty ramp draws its background and no curve.
    oCUIVec2Ramp* pPairs = MakeEditor<oCUIVec2Ramp>();
    pPairs->SetRamp(oCVec2Ramp());
    oCRampDrawer oEmpty;
    pPairs->Draw(oEmpty);
    EXPECT_TRUE(oEmpty.m_viLines.empty());
    EXPECT_EQ(oEmpty.m_voRectColors.size(), 2u);
    oCVec2Ramp oFlat;
    oFlat.SetKey(0.0f, oCVec2(1.0f, 2.0f));
    oFlat.SetKey(1.0f, oCVec2(3.0f, 2.0f));
    pPairs->SetRamp(oFlat);
    // Each component has its own range, and unlike the float editor 0 is not pulled in: x spans 1
    // to 3 and y stays flat at 2.
    EXPECT_EQ(pPairs->m_v2Min, oCVec2(1.0f, 2.0f));
    EXPECT_EQ(pPairs->m_v2Max, oCVec2(3.0f, 2.0f));
    oCRampDrawer oDrawer;
    pPairs->Draw(oDrawer);
    // Two keys make one segment per component: the first runs from bottom to top for x, the second
    // stays at mid height for y because its range is empty.
    ASSERT_EQ(oDrawer.m_viLines.size(), 8u);
    EXPECT_EQ((std::vector<int32_t>{oDrawer.m_viLines[1], oDrawer.m_viLines[3]}), (std::vector<int32_t>{30, 11}));
    EXPECT_EQ((std::vector<int32_t>{oDrawer.m_viLines[5], oDrawer.m_viLines[7]}), (std::vector<int32_t>{20, 20}));
    delete pPairs;
}

TEST_F(oSRampFixture, KeyPopupsSetTheSelectedKey)
{
    oCUIFloatRamp* pEditor = MakeEditor<oCUIFloatRamp>();
    pEditor->SetRamp(ThreeKeys());
    // The left press selects the key at 0.5; the middle press then opens the popup for it.
    Mouse(*pEditor, 49, 35, oSUIMouseState::Left, true, true);
    Mouse(*pEditor, 49, 35, oSUIMouseState::Middle, true, true);
    ASSERT_EQ(m_oShell.m_vpModal.size(), 1u);
    oCUISpinner* pSpinner = dynamic_cast<oCUISpinner*>(m_oShell.m_vpModal[0]);
    ASSERT_NE(pSpinner, nullptr);
    EXPECT_STREQ(pSpinner->GetText().c_str(), "1");
    // The edit counts are running totals over the rows. Text that is no finite number leaves the
    // value at 2.5 and the count at 1, so it raises no report; \"-1\" then brings the total to 2.
    const struct
    {
        const char* m_pText;
        float m_fValue;
        int m_iEdits;
    } aCases[] = {{"2.5", 2.5f, 1}, {"nan", 2.5f, 1}, {"x", 2.5f, 1}, {"-1", -1.0f, 2}};
    for (const auto& rCase : aCases)
    {
        pSpinner->SetText(rCase.m_pText);
        oSUICommandEvent oEvent{pSpinner, false};
        pSpinner->RaiseCommand(oEvent);
        EXPECT_FLOAT_EQ(pEditor->GetRamp().Evaluate(0.5f), rCase.m_fValue) << rCase.m_pText;
        EXPECT_EQ(m_aiEdits[0], rCase.m_iEdits) << rCase.m_pText;
        EXPECT_EQ(m_aiEdits[1], 0); // the spinner's live change
    }
    // The range follows the edit: the middle key now holds -1, below the other values 0 and 0.5.
    EXPECT_FLOAT_EQ(pEditor->m_fMin, -1.0f);
    // The editor going first lets the popup go: its delegates are unbound.
    delete pEditor;
    // Reading the spinner here works because RampQueueDelete merely noted it. Were the delegate
    // still bound, a later report would reach the deleted editor.
    EXPECT_FALSE(pSpinner->m_oCommandDelegate.IsSet());
    EXPECT_EQ(m_oShell.m_vpDeleted.size(), 1u);

    // The vec2 popup: two spinners named X and Y.
    oCUIVec2Ramp* pPairs = MakeEditor<oCUIVec2Ramp>();
    oCVec2Ramp oRamp;
    oRamp.SetKey(0.0f, oCVec2(0.0f, 0.0f));
    oRamp.SetKey(1.0f, oCVec2(1.0f, 4.0f));
    pPairs->SetRamp(oRamp);
    pPairs->SetSelectedX(1.0f);
    pPairs->EditSelectedKey();
    ASSERT_EQ(m_oShell.m_vpModal.size(), 2u);
    oCUIWindow* pHolder = m_oShell.m_vpModal[1];
    oCUIWindow* pY = pHolder->FindChild("Y");
    ASSERT_NE(pY, nullptr);
    EXPECT_STREQ(pY->GetText().c_str(), "4");
    pY->SetText("7");
    oSUICommandEvent oEvent{pY, true};
    pY->RaiseCommand(oEvent);
    // The Y spinner changes y from 4 to 7 and leaves x at 1.
    EXPECT_EQ(pPairs->GetRamp().Evaluate(1.0f), oCVec2(1.0f, 7.0f));
    EXPECT_EQ(m_aiEdits[1], 1);
    delete pPairs;

    // The colour ramp's picker sets the key and lets go on its final report.
    oCUIColorRamp* pColors = MakeEditor<oCUIColorRamp>();
    oCColorRamp oColorRamp;
    oColorRamp.SetKey(0.0f, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    oColorRamp.SetKey(1.0f, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    pColors->SetRamp(oColorRamp);
    pColors->SetSelectedX(0.0f);
    pColors->EditSelectedKey();
    ASSERT_EQ(m_oShell.m_vpModal.size(), 3u);
    oCColorPickWindow* pPicker = pColors->GetPicker();
    ASSERT_EQ(pPicker, m_oShell.m_vpModal[2]);
    // The digit pairs 00, ff, 00, ff give red 0, green 1, blue 0 and alpha 1.
    pPicker->OnHexText("00ff00ff");
    EXPECT_EQ(pColors->GetRamp().GetKey(0).m_Value, oCColor(0.0f, 1.0f, 0.0f, 1.0f));
    // The flag was 1 after the vec2 edit, so 0 shows that the picker's live change did arrive as
    // an uncommitted report.
    EXPECT_EQ(m_aiEdits[1], 0);
    pPicker->Ok();
    EXPECT_EQ(m_aiEdits[1], 1);
    EXPECT_EQ(pColors->GetPicker(), nullptr);
    delete pColors;
}
} // namespace
