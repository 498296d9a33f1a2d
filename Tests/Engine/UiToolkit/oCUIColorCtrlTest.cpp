/*
 * Checks colour swatches and the control that opens a colour picker from one. A swatch splits a
 * colour into a shown part and a multiplier, and a drawer records its fills and lines as letters
 * with their colours. The control stores a colour, raises commands with a committed flag and takes
 * changes back from its picker. For the picker test, global manager and shell calls put windows
 * into vectors, so nothing is deleted or shown behind the test's back. Those calls are cleared
 * after the windows have gone.
 */
#include "Engine/UiToolkit/oCColorPickWindow.h"
#include "Engine/UiToolkit/oCUIColorCtrl.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oCUIColorZoneWindow.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Keeps what is drawn, a letter per shape: F fill, L line.
class oCSwatchDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    // Fills add a letter, a colour and four numbers; lines add just a letter and a colour. Letter
    // n therefore always belongs to colour n, while the rectangles are counted by fills alone.
    void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iW, int32_t a_iH, const oCColor& a_rColor) override
    {
        m_sShapes += "F";
        m_voColors.push_back(a_rColor);
        m_viRects.insert(m_viRects.end(), {a_iX, a_iY, a_iW, a_iH});
    }
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor& a_rColor) override
    {
        m_sShapes += "L";
        m_voColors.push_back(a_rColor);
    }
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&, const void*,
                       float, bool, const oIUICharFilter*) override
    {
    }
    std::string m_sShapes;
    std::vector<oCColor> m_voColors;
    std::vector<int32_t> m_viRects;
};

// The context is an array of two: entry 0 counts the commands, entry 1 holds the committed flag of
// the latest one.
intptr_t CountColorCommand(void* a_pCount, void* a_pEvent)
{
    int* piCount = static_cast<int*>(a_pCount);
    piCount[0] += 1;
    piCount[1] = static_cast<oSUICommandEvent*>(a_pEvent)->m_bCommitted ? 1 : 0;
    return 0;
}
float ColorLine(const void*)
{
    return 13.0f;
}

TEST(oCUIColorZoneWindowTest, TheHdrSplitNormalisesColoursBrighterThanOne)
{
    // The multiplier is the largest of red, green and blue once that exceeds 1: (2, 1, 0.5) is
    // divided by 2. A largest part of exactly 1 leaves the colour alone with multiplier 1, and
    // alpha is not scaled in any row.
    const struct
    {
        oCColor m_oIn, m_oOut;
        float m_fMultiplier;
    } aCases[] = {
        {{2.0f, 1.0f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.25f, 1.0f}, 2.0f},
        {{0.2f, 0.4f, 1.0f, 0.5f}, {0.2f, 0.4f, 1.0f, 0.5f}, 1.0f},
        {{0.0f, 0.0f, 4.0f, 0.25f}, {0.0f, 0.0f, 1.0f, 0.25f}, 4.0f},
    };
    for (const auto& rCase : aCases)
    {
        oCColor oOut;
        EXPECT_FLOAT_EQ(oCUIColorZoneWindow::SplitHdr(rCase.m_oIn, oOut), rCase.m_fMultiplier);
        EXPECT_EQ(oOut, rCase.m_oOut);
    }
}

// Draws one swatch in four settings and reads the outcome from the string of shapes, then looks
// closely at the checker's rectangles.
TEST(oCUIColorZoneWindowTest, SwatchesDrawTheCheckerAndTheOutlines)
{
    oCUIColorZoneWindow oZone;
    oZone.SetSize(20, 10);
    // This window has no insets, so the fill covers its full 20 by 10.
    EXPECT_EQ(oZone.GetInnerWidth(), 20);
    const struct
    {
        const char* m_pName;
        oCColor m_oColor;
        bool m_bEnabled;
        const char* m_pShapes;
    } aCases[] = {
        {"opaque", {0.5f, 0.5f, 0.5f, 1.0f}, true, "FLLLL"},
        {"translucent", {0.5f, 0.5f, 0.5f, 0.5f}, true, "FFFFLLLL"},
        {"brighter than 1", {2.0f, 1.0f, 0.5f, 1.0f}, true, "FLLLLLLLL"},
        {"disabled", {0.5f, 0.5f, 0.5f, 1.0f}, false, "FLLLLLLLL"},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oZone.m_oColor = rCase.m_oColor;
        oZone.SetEnabled(rCase.m_bEnabled);
        oCSwatchDrawer oDrawer;
        oDrawer.m_aiClientOrigin[0] = 100;
        oDrawer.m_aiClientOrigin[1] = 50;
        oZone.Draw(oDrawer);
        EXPECT_EQ(oDrawer.m_sShapes, rCase.m_pShapes);
        // The colour is the last fill before the first line: in "FFFFLLLL" the first L is at 4, so
        // the fill is at 3. The same index works for the recorded colours.
        const size_t uFill = oDrawer.m_sShapes.find('L') - 1;
        oCColor oShown;
        oCUIColorZoneWindow::SplitHdr(rCase.m_oColor, oShown);
        EXPECT_EQ(oDrawer.m_voColors[uFill], oShown);
        // The last four numbers are the colour's own fill, placed over the whole client area from
        // its origin.
        EXPECT_EQ(std::vector<int32_t>(oDrawer.m_viRects.end() - 4, oDrawer.m_viRects.end()),
                  (std::vector<int32_t>{100, 50, 20, 10}));
        const oCColor& rOuter = oDrawer.m_voColors[uFill + 1];
        // Red alone tells the outlines apart: black when enabled, grey when disabled.
        EXPECT_FLOAT_EQ(rOuter.m_fR, rCase.m_bEnabled ? 0.0f : 0.5f);
        // Nine shapes are one fill and two outlines, so the last line belongs to the inner one:
        // white for a bright colour, grey for a disabled swatch.
        if (oDrawer.m_sShapes.size() == 9)
            EXPECT_FLOAT_EQ(oDrawer.m_voColors.back().m_fR, rCase.m_bEnabled ? 1.0f : 0.5f);
    }
    // The checker: white, then the top-left and bottom-right quarters black.
    oZone.SetEnabled(true);
    oZone.m_oColor = oCColor(0.5f, 0.5f, 0.5f, 0.5f);
    oCSwatchDrawer oDrawer;
    oZone.Draw(oDrawer);
    // Twelve numbers are the first three fills: the whole area, then two quarters of 10 by 5 in
    // opposite corners. This drawer keeps its client origin at 0, 0.
    EXPECT_EQ(std::vector<int32_t>(oDrawer.m_viRects.begin(), oDrawer.m_viRects.begin() + 12),
              (std::vector<int32_t>{0, 0, 20, 10, 0, 0, 10, 5, 10, 5, 10, 5}));
}

// Applies colours in turn to one control and follows the command count and the committed flag.
TEST(oCUIColorCtrlTest, ApplyColorRaisesTheCommandUnlessALiveChangeChangesNothing)
{
    oSUILabelTextCalls oText;
    oText.m_pfnGetLineHeight = &ColorLine;
    // Installed before the control is made, because its content height is checked right after
    // construction.
    oSetUILabelTextCalls(&oText);
    {
        oCUIColorCtrl oCtrl;
        EXPECT_EQ(oCtrl.m_iContentHeight, 13);
        EXPECT_EQ(oCtrl.m_aiMargins[0], 1);
        EXPECT_EQ(oCtrl.m_aiSpacings[0], 0);
        EXPECT_EQ(oCtrl.m_oColor, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
        int aiCount[2] = {};
        oCtrl.m_oCommandDelegate.Set(aiCount, &CountColorCommand);
        // The steps build on each other: the control starts red, so the first two rows repeat its
        // colour and the third changes it. A live change raises a command just when the colour
        // differs, a final one even when it does not.
        const struct
        {
            oCColor m_oColor;
            bool m_bFinal;
            int m_iCommands, m_iFinal;
        } aSteps[] = {
            {{1.0f, 0.0f, 0.0f, 1.0f}, false, 0, 0}, // the same colour, live: nothing
            {{1.0f, 0.0f, 0.0f, 1.0f}, true, 1, 1},  // the same colour, final: raised
            {{0.0f, 1.0f, 0.0f, 1.0f}, false, 2, 0},
        };
        for (const auto& rStep : aSteps)
        {
            oCtrl.ApplyColor(rStep.m_oColor, rStep.m_bFinal);
            EXPECT_EQ(aiCount[0], rStep.m_iCommands);
            EXPECT_EQ(aiCount[1], rStep.m_iFinal);
            EXPECT_EQ(*oCtrl.GetColorAddress(), rStep.m_oColor);
        }
        oCtrl.SetColor(oCColor(0.0f, 0.0f, 1.0f, 1.0f));
        // Setting a colour directly stores it without a command, so the count stays at 2 from the
        // steps.
        EXPECT_EQ(aiCount[0], 2);
        // (2, 1, 0.5, 1) draws with the white inner outline.
        oCtrl.SetColor(oCColor(2.0f, 1.0f, 0.5f, 1.0f));
        oCSwatchDrawer oDrawer;
        oCtrl.Draw(oDrawer);
        EXPECT_EQ(oDrawer.m_sShapes, "FLLLLLLLL");
        // The swatch shows the normalised colour, (2, 1, 0.5) divided by 2, although the control
        // keeps the bright one.
        EXPECT_EQ(oDrawer.m_voColors[0], oCColor(1.0f, 0.5f, 0.25f, 1.0f));
    }
    oSetUILabelTextCalls(nullptr);
}
// The window calls are plain functions without a context argument, so they reach the running
// test's vectors through these two pointers. They must be set before a call can arrive.
std::vector<oCUIWindow*>* s_pColorQueue = nullptr;
std::vector<oCUIWindow*>* s_pColorPushed = nullptr;
// Records the window instead of deleting it, which leaves the deletion to the test.
void ColorQueueDelete(oCUIWindow* a_pWindow)
{
    s_pColorQueue->push_back(a_pWindow);
}
void ColorPushModal(oCUIWindow* a_pWindow, oCUIDesktop*, bool a_bAtMouse)
{
    // The picker is expected to ask for a place at the mouse.
    EXPECT_TRUE(a_bAtMouse);
    s_pColorPushed->push_back(a_pWindow);
}

// Follows one control through two pickers: the first ends with Ok, the second loses its control
// while still open.
TEST(oCUIColorCtrlTest, AClickOpensOnePickerWhoseChangesComeBack)
{
    std::vector<oCUIWindow*> vpQueue, vpPushed;
    s_pColorQueue = &vpQueue;
    s_pColorPushed = &vpPushed;
    oSUIWindowManagerCalls oManager;
    oManager.m_pfnQueueDelete = &ColorQueueDelete;
    oSetUIWindowManagerCalls(&oManager);
    oSUIShellCalls oShell;
    oShell.m_pfnPushModal = &ColorPushModal;
    oSetUIShellCalls(&oShell);
    {
        oCUIDesktop oDesktop;
        oCUIColorCtrl* pCtrl = new oCUIColorCtrl;
        oDesktop.AddChild(pCtrl);
        int aiCount[2] = {};
        pCtrl->m_oCommandDelegate.Set(aiCount, &CountColorCommand);
        int iTag = 0;
        // The tag reaches the picker as its user data, which is checked once the picker is open.
        pCtrl->SetPickerTag(&iTag);
        oSUIMouseEvent oPress;
        oPress.m_pWindow = pCtrl;
        // The press is handed straight to the control, without going through the desktop's
        // dispatch. It uses the right button, so that one must open the picker too.
        oPress.m_oMouse.m_aButtons[oSUIMouseState::Right].m_bPressed = true;
        // Disabled: nothing opens.
        pCtrl->SetEnabled(false);
        pCtrl->OnMouseButton(oPress);
        EXPECT_EQ(pCtrl->GetPicker(), nullptr);
        pCtrl->SetEnabled(true);
        pCtrl->SetColor(oCColor(2.0f, 1.0f, 0.5f, 1.0f));
        pCtrl->OnMouseButton(oPress);
        // The second press finds a picker already open, so there is still one pushed window.
        pCtrl->OnMouseButton(oPress);
        ASSERT_EQ(vpPushed.size(), 1u);
        oCColorPickWindow* pPicker = pCtrl->GetPicker();
        ASSERT_EQ(vpPushed[0], pPicker);
        EXPECT_EQ(pPicker->m_pUserData, &iTag);
        // The picker receives the bright colour already split: (2, 1, 0.5) has multiplier 2.
        EXPECT_FLOAT_EQ(pPicker->m_fMultiplier, 2.0f);
        // A live change comes back not final; Ok final, and the link ends.
        pPicker->OnHexText("00ff00");
        // The hex text gives (0, 1, 0), and the picker's multiplier of 2 makes it (0, 2, 0) on the
        // way back.
        EXPECT_EQ(pCtrl->m_oColor, oCColor(0.0f, 2.0f, 0.0f, 1.0f));
        EXPECT_EQ(aiCount[0], 1);
        EXPECT_EQ(aiCount[1], 0);
        pPicker->Ok();
        // Ok leaves the colour as it is but still raises a command, now committed.
        EXPECT_EQ(aiCount[0], 2);
        EXPECT_EQ(aiCount[1], 1);
        EXPECT_EQ(pCtrl->GetPicker(), nullptr);
        // Closing puts the picker in the queue once. It still exists, as the queue call just
        // records it, so the test deletes it next.
        ASSERT_EQ(vpQueue.size(), 1u);
        EXPECT_EQ(vpQueue[0], pPicker);
        delete pPicker;
        // Emptied so that the next size check counts the second picker alone.
        vpQueue.clear();
        // A control that goes while its picker is open closes it.
        pCtrl->OnMouseButton(oPress);
        pPicker = pCtrl->GetPicker();
        ASSERT_NE(pPicker, nullptr);
        // The control is still a child of the desktop here and has to cope with its own deletion
        // while a picker refers to it.
        delete pCtrl;
        ASSERT_EQ(vpQueue.size(), 1u);
        EXPECT_EQ(vpQueue[0], pPicker);
        // User data and delegate are both cleared, so the picker, which outlives the control,
        // cannot call back into it.
        EXPECT_EQ(pPicker->m_pUserData, nullptr);
        EXPECT_FALSE(pPicker->m_oColorDelegate.IsSet());
        delete pPicker;
    }
    // Done after the block, when the desktop and both pickers are gone, so no window is destroyed
    // without the calls.
    oSetUIShellCalls(nullptr);
    oSetUIWindowManagerCalls(nullptr);
}
} // namespace
