/*
 * Drives a picture button through a desktop and a panel and checks its clicks, cursor, focus and
 * drawing. The fixture lends the toolkit its own hovered, capture, focus and pressed pointers, so
 * a test reads or presets the input state through plain members. Mouse steps enter at the desktop
 * and come out as calls on the button's two delegates, which count into one shared record. For
 * drawing, the desktop renders into a drawer that turns textured quads and captions into text
 * lines to compare. The input state is global, so the fixture attaches it first and detaches it at
 * the end.
 */
#include "Engine/UiToolkit/oCUIPictureButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Shared target of both delegates. Clicks and commands are counted apart because a mouse click
// raises both, while ClickAtCenter raises the click alone.
struct oSPictureButtonCounts
{
    int m_iClicks = 0;
    int m_iCommands = 0;
    oSUIMouseEvent m_oLast;
};
intptr_t CountPictureClick(void* a_pCounts, void* a_pEvent)
{
    oSPictureButtonCounts& rCounts = *static_cast<oSPictureButtonCounts*>(a_pCounts);
    ++rCounts.m_iClicks;
    rCounts.m_oLast = *static_cast<oSUIMouseEvent*>(a_pEvent);
    return 0;
}
intptr_t CountPictureCommand(void* a_pCounts, void*)
{
    ++static_cast<oSPictureButtonCounts*>(a_pCounts)->m_iCommands;
    return 0;
}

// A plain global because the cursor hook is a bare function pointer without a context argument; -1
// stands for no call since the last reset.
int s_iCursor = -1;
void RecordCursor(int32_t a_iIndex)
{
    s_iCursor = a_iIndex;
}

// Logs textured quads and captions and ignores the other drawing calls. With scale 1 and offset 0
// the logged numbers can be read as desktop pixels.
class oCPictureButtonDrawer : public oIUIDrawer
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
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void* a_pTexture, const float a_afCorners[8], int32_t a_iX, int32_t a_iY,
                            int32_t a_iWidth, int32_t a_iHeight, const oCColor& a_rColor) override
    {
        char acLine[160];
        // Corners 0,1 and 4,5 are the top left and the bottom right of the texture area. Of the
        // colour only red and alpha are written, so tints have to differ in red to be told apart.
        std::snprintf(acLine, sizeof(acLine), "%s (%g,%g)-(%g,%g) at %d,%d %dx%d tint %g %g",
                      Name(a_pTexture), a_afCorners[0], a_afCorners[1], a_afCorners[4], a_afCorners[5], a_iX,
                      a_iY, a_iWidth, a_iHeight, a_rColor.m_fR, a_rColor.m_fA);
        m_vLog.push_back(acLine);
    }
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char* a_pText, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                       int32_t a_iHorzAlign, int32_t a_iVertAlign, const oCColor& a_rColor, const void*,
                       float a_fScale, bool, const oIUICharFilter*) override
    {
        char acLine[160];
        // The two alignments are printed without a gap, so the 11 in the expected lines is
        // horizontal 1 and vertical 1.
        std::snprintf(acLine, sizeof(acLine), "text '%s' at %d,%d %dx%d %d%d colour %g %g zoom %g", a_pText,
                      a_iX, a_iY, a_iWidth, a_iHeight, a_iHorzAlign, a_iVertAlign, a_rColor.m_fR,
                      a_rColor.m_fA, a_fScale);
        m_vLog.push_back(acLine);
    }
    const char* Name(const void* a_pTexture) const
    {
        // Textures are compared by address alone, so a test may use the address of a plain
        // variable as one.
        return a_pTexture == m_pNormal ? "normal" : a_pTexture == m_pHighlight ? "highlight" : "other";
    }
    std::vector<std::string> m_vLog;
    const void* m_pNormal = nullptr;
    const void* m_pHighlight = nullptr;
};

struct oSPictureButtonFixture
{
    oSPictureButtonFixture()
    {
        // The state holds the addresses of this fixture's members: what the toolkit writes through
        // them shows up in the fixture, and what a test assigns is seen by the toolkit. The
        // fixture must therefore not be copied or moved while in use.
        m_oState.m_ppHovered = &m_pHovered;
        m_oState.m_ppCapture = &m_pCapture;
        m_oState.m_ppFocus = &m_pFocus;
        m_oState.m_ppPressed = &m_pPressed;
        m_oState.m_pfnSetStandardCursor = &RecordCursor;
        oSetUIWindowInputState(&m_oState);
        s_iCursor = -1;
        m_oDesktop.SetSize(400, 300);
        m_pPanel = m_oDesktop.CreateChild<oCUIWindow>();
        // Without insets the panel's client area starts at the desktop's corner, so the button's
        // 100,100 is also its place on the desktop.
        m_pPanel->SetInsets(0, 0);
        m_pPanel->SetPosition(0, 0);
        m_pPanel->SetSize(400, 300);
        m_pButton = m_pPanel->CreateChild<oCUIPictureButton>();
        m_pButton->SetPosition(100, 100);
        m_pButton->SetSize(81, 25);
        m_pButton->m_oClickDelegate.Set(&m_oCounts, &CountPictureClick);
        m_pButton->m_oCommandDelegate.Set(&m_oCounts, &CountPictureCommand);
    }
    // Runs before the members are destroyed, so the desktop and its windows go away with the input
    // state already detached from this object.
    ~oSPictureButtonFixture() { oSetUIWindowInputState(nullptr); }
    // The left button: 'd' down, 'h' held, 'u' up, '-' none; the manager
    // forgets the hovered and pressed windows before each step.
    void Step(char a_cLeft, int32_t a_iX, int32_t a_iY = 110)
    {
        oSUIMouseState oMouse;
        // A press is down plus pressed, a hold is down alone and a release is released alone, so
        // 'd' and 'u' are the edges and 'h' the state between them.
        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = a_cLeft == 'd' || a_cLeft == 'h';
        oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = a_cLeft == 'd';
        oMouse.m_aButtons[oSUIMouseState::Left].m_bReleased = a_cLeft == 'u';
        // Capture and focus are not cleared here, so they carry over from one step to the next.
        m_pHovered = nullptr;
        m_pPressed = nullptr;
        m_oDesktop.DispatchMouse(a_iX, a_iY, oMouse);
    }
    oSUIWindowInputState m_oState;
    oCUIWindow* m_pHovered = nullptr;
    oCUIWindow* m_pCapture = nullptr;
    oCUIWindow* m_pFocus = nullptr;
    oCUIWindow* m_pPressed = nullptr;
    oCUIDesktop m_oDesktop;
    oCUIWindow* m_pPanel = nullptr;
    oCUIPictureButton* m_pButton = nullptr;
    oSPictureButtonCounts m_oCounts;
};
} // namespace

TEST(oCUIPictureButton, ClicksOnlyWhenEnabledInTreeTakingTheMouseAndTheMouseWindow)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bButtonEnabled;
        bool m_bParentEnabled;
        bool m_bTakesMouse;
        bool m_bOtherCapture; // another window holds the capture
        const char* m_pSteps; // each at x 120 (inside) or, in capitals, 300 (outside)
        int m_iClicks;
    };
    static const oSCase s_aCases[] = {
        {"down and up inside", true, true, true, false, "du", 1},
        {"down inside, up outside", true, true, true, false, "dU", 0},
        {"leaves held and comes back", true, true, true, false, "dHhu", 1},
        {"a disabled parent", true, false, true, false, "du", 0},
        {"a disabled button", false, true, true, false, "du", 0},
        {"not taking the mouse", true, true, false, false, "du", 0},
        {"another window captured", true, true, true, true, "du", 0},
    };
    for (const oSCase& rCase : s_aCases)
    {
        // A new fixture for each case starts the counts, the capture and the button's flags
        // afresh.
        oSPictureButtonFixture oFixture;
        oFixture.m_pButton->SetEnabled(rCase.m_bButtonEnabled);
        oFixture.m_pPanel->SetEnabled(rCase.m_bParentEnabled);
        if (!rCase.m_bTakesMouse)
            oFixture.m_pButton->m_uFlags &= ~oCUIWindow::FlagTakesMouse;
        // Puts the capture on the panel before the first step, so the button is under the mouse
        // while another window holds it.
        if (rCase.m_bOtherCapture)
            oFixture.m_pCapture = oFixture.m_pPanel;
        for (const char* p = rCase.m_pSteps; *p; ++p)
        {
            // Capitals choose the place, and the letter is then lowered to the action: 'U' becomes
            // 'u' at x 300, beyond the button's right edge at 181.
            const bool bOutside = *p >= 'A' && *p <= 'Z';
            oFixture.Step(char(bOutside ? *p - 'A' + 'a' : *p), bOutside ? 300 : 120);
        }
        EXPECT_EQ(oFixture.m_oCounts.m_iClicks, rCase.m_iClicks) << rCase.m_pName;
        EXPECT_EQ(oFixture.m_oCounts.m_iCommands, rCase.m_iClicks) << rCase.m_pName;
        if (rCase.m_iClicks > 0)
        {
            EXPECT_EQ(oFixture.m_oCounts.m_oLast.m_pWindow, oFixture.m_pButton) << rCase.m_pName;
            // Relative to the button: 120 on the desktop minus its left edge at 100.
            EXPECT_EQ(oFixture.m_oCounts.m_oLast.m_iX, 20) << rCase.m_pName;
            EXPECT_TRUE(oFixture.m_oCounts.m_oLast.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bReleased);
        }
    }
}

TEST(oCUIPictureButton, ShowsTheHandCursorAndTakesTheFocusOnMovesWhenTheHighlightFollowsIt)
{
    oSPictureButtonFixture oFixture;
    oFixture.Step('-', 120);
    EXPECT_EQ(s_iCursor, 1);
    EXPECT_EQ(oFixture.m_pFocus, nullptr);

    oFixture.m_pButton->SetHandCursor(false);
    oFixture.m_pButton->SetHighlightFollowsFocus(true);
    // Back to -1, so that a cursor call in the next step would show.
    s_iCursor = -1;
    // A new x counts as a move, and the focus is taken without a button going down.
    oFixture.Step('-', 122);
    EXPECT_EQ(s_iCursor, -1);
    EXPECT_EQ(oFixture.m_pFocus, oFixture.m_pButton);
    // No move: the focus given elsewhere stays there.
    oFixture.m_pFocus = oFixture.m_pPanel;
    oFixture.Step('-', 122);
    EXPECT_EQ(oFixture.m_pFocus, oFixture.m_pPanel);
    oFixture.Step('-', 121);
    EXPECT_EQ(oFixture.m_pFocus, oFixture.m_pButton);
}

TEST(oCUIPictureButton, DrawsThePictureOfItsHighlightWithTheTintsAndTheCaption)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bHovered;
        bool m_bFollowsFocus;
        bool m_bFocused;
        bool m_bHighlightPicture;
        const char* m_pPicture;
        const char* m_pText;
    };
    static const oSCase s_aCases[] = {
        {"normal", false, false, false, true, "normal (0.5,0)-(1,0.5) at 100,100 81x25 tint 0.25 0.5",
         "text 'Go' at 100,100 81x25 11 colour 0.75 0.5 zoom 2"},
        {"hovered", true, false, false, true, "highlight (0,0.5)-(0.5,1) at 100,100 81x25 tint 0.125 0.5",
         "text 'Go' at 100,100 81x25 11 colour 0.625 0.5 zoom 2"},
        {"hovered without a highlight picture: the normal one in the highlight tint", true, false, false,
         false, "normal (0.5,0)-(1,0.5) at 100,100 81x25 tint 0.125 0.5",
         "text 'Go' at 100,100 81x25 11 colour 0.625 0.5 zoom 2"},
        {"focused, following the focus, the mouse elsewhere", false, true, true, true,
         "highlight (0,0.5)-(0.5,1) at 100,100 81x25 tint 0.125 0.5",
         "text 'Go' at 100,100 81x25 11 colour 0.625 0.5 zoom 2"},
        {"hovered but following the unheld focus", true, true, false, true,
         "normal (0.5,0)-(1,0.5) at 100,100 81x25 tint 0.25 0.5",
         "text 'Go' at 100,100 81x25 11 colour 0.75 0.5 zoom 2"},
    };
    static int s_iNormal = 0, s_iHighlight = 0;
    for (const oSCase& rCase : s_aCases)
    {
        oSPictureButtonFixture oFixture;
        oCUIPictureButton& rButton = *oFixture.m_pButton;
        rButton.SetText("Go");
        rButton.SetPicture(&s_iNormal);
        rButton.SetHighlightPicture(rCase.m_bHighlightPicture ? &s_iHighlight : nullptr);
        // Left, top, width and height in parts of the texture: 0.5, 0, 0.5, 0.5 is drawn with the
        // corners (0.5,0)-(1,0.5).
        rButton.SetPictureRect(0.5f, 0.0f, 0.5f, 0.5f);
        rButton.SetHighlightPictureRect(0.0f, 0.5f, 0.5f, 0.5f);
        // The four colours differ in red, and these fractions are exact in binary, so the log
        // prints them without rounding.
        rButton.SetPictureColor(oCColor(0.25f, 1.0f, 1.0f, 1.0f));
        rButton.SetHighlightPictureColor(oCColor(0.125f, 1.0f, 1.0f, 1.0f));
        rButton.SetTextColor(oCColor(0.75f, 1.0f, 1.0f, 1.0f));
        rButton.SetHighlightTextColor(oCColor(0.625f, 1.0f, 1.0f, 1.0f));
        rButton.SetTextZoom(2.0f);
        rButton.SetHighlightFollowsFocus(rCase.m_bFollowsFocus);
        // Multiplies into the alpha of 1 of the picture and of the caption, giving the 0.5 in the
        // expected lines.
        rButton.SetAlpha(0.5f);
        if (rCase.m_bHovered)
            rButton.m_uFlags |= oCUIWindow::FlagHovered;
        if (rCase.m_bFocused)
            oFixture.m_pFocus = &rButton;
        oCPictureButtonDrawer oDrawer;
        oDrawer.m_pNormal = &s_iNormal;
        oDrawer.m_pHighlight = &s_iHighlight;
        oDrawer.m_aiClipRect[2] = 400;
        oDrawer.m_aiClipRect[3] = 300;
        oFixture.m_oDesktop.Render(oDrawer);
        // The order counts too: the picture first, then the caption over it.
        EXPECT_EQ(oDrawer.m_vLog, (std::vector<std::string>{rCase.m_pPicture, rCase.m_pText}))
            << rCase.m_pName;
    }

    // Without a caption only the picture is drawn.
    oSPictureButtonFixture oFixture;
    oFixture.m_pButton->SetPicture(&s_iNormal);
    oCPictureButtonDrawer oDrawer;
    oDrawer.m_pNormal = &s_iNormal;
    oDrawer.m_aiClipRect[2] = 400;
    oDrawer.m_aiClipRect[3] = 300;
    oFixture.m_oDesktop.Render(oDrawer);
    EXPECT_EQ(oDrawer.m_vLog, (std::vector<std::string>{"normal (0,0)-(1,1) at 100,100 81x25 tint 1 1"}));
}

TEST(oCUIPictureButton, ClickAtCenterInvokesTheClickOnceWithTheCentreAndNoCommand)
{
    oSPictureButtonFixture oFixture;
    EXPECT_TRUE(oFixture.m_pButton->ClickAtCenter());
    EXPECT_EQ(oFixture.m_oCounts.m_iClicks, 1);
    EXPECT_EQ(oFixture.m_oCounts.m_iCommands, 0);
    EXPECT_EQ(oFixture.m_oCounts.m_oLast.m_pWindow, oFixture.m_pButton);
    // 81 / 2 and 25 / 2 in whole numbers give 40 and 12, relative to the button.
    EXPECT_EQ(oFixture.m_oCounts.m_oLast.m_iX, 40);
    EXPECT_EQ(oFixture.m_oCounts.m_oLast.m_iY, 12);
    EXPECT_FALSE(oFixture.m_oCounts.m_oLast.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bDown);
    EXPECT_EQ(oFixture.m_pFocus, nullptr);

    // With an empty delegate the call still returns true, and the count staying at 1 shows that
    // the old callback is gone.
    oFixture.m_pButton->m_oClickDelegate = oSCallback();
    EXPECT_TRUE(oFixture.m_pButton->ClickAtCenter());
    EXPECT_EQ(oFixture.m_oCounts.m_iClicks, 1);
}

namespace
{
int s_iButtonTexture = 0;
bool ButtonTextureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    // Any other address is reported as having no size, which is how a texture still loading looks
    // to the button.
    if (a_pTexture != &s_iButtonTexture)
        return false;
    a_riWidth = 48;
    a_riHeight = 24;
    return true;
}
} // namespace

TEST(oCUIPictureButton, AddPictureButtonSizesTheButtonToItsLoadedTexture)
{
    oSUIWindowResourceCalls oCalls;
    oCalls.m_pfnGetTextureSize = &ButtonTextureSize;
    oSetUIWindowResourceCalls(&oCalls);
    oCUIWindow oParent;
    oCUIPictureButton* pSized = oParent.AddPictureButton(&s_iButtonTexture);
    EXPECT_EQ(pSized->GetParent(), &oParent);
    EXPECT_EQ(pSized->m_pPicture, &s_iButtonTexture);
    EXPECT_EQ(pSized->m_iWidth, 48);
    EXPECT_EQ(pSized->m_iHeight, 24);
    // The texture's width becomes the minimum width as well, not just the current one.
    EXPECT_EQ(pSized->m_iMinWidth, 48);
    static int s_iLoading = 0;
    oCUIPictureButton* pLoading = oParent.AddPictureButton(&s_iLoading);
    EXPECT_EQ(pLoading->m_iMinWidth, 0) << "a texture without a size leaves the button as made";
    oSetUIWindowResourceCalls(nullptr);
}
