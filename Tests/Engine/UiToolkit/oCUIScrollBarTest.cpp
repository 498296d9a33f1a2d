/*
 * Tests a scroll bar's thumb geometry, dragging, commands and drawing. Geometry is checked on bars
 * standing alone; the dragging and drawing tests use a fixture that places one bar on a desktop,
 * supplies picture sizes and counts commands. Its steps mimic a window manager: once a drag has
 * set the capture pointer, input goes straight to that window, so the drag goes on outside the
 * bar. Drawing renders the bar by itself into a drawer that logs lines, so the fixture has to
 * provide the bar's origin.
 */
#include "Engine/UiToolkit/oCUIScrollBar.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace
{
// Known by address only: entry 0 is the track, 1 the thumb and 2 the thumb under the mouse.
int s_aiPictures[3];
// Every picture is 10 by 40.
bool BarPictureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    if (a_pTexture < &s_aiPictures[0] || a_pTexture > &s_aiPictures[2])
        return false;
    a_riWidth = 10;
    a_riHeight = 40;
    return true;
}

const char* PictureName(const void* a_pTexture)
{
    return a_pTexture == &s_aiPictures[0] ? "track" : a_pTexture == &s_aiPictures[1] ? "thumb" : "over";
}

// Whole pictures and cornered pieces are logged in different forms, so a test also sees which of
// the two calls the bar chose.
class oCBarDrawer : public oIUIDrawer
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
    void DrawTexture(void* a_pTexture, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                     const oCColor& a_rColor) override
    {
        char acLine[160];
        std::snprintf(acLine, sizeof(acLine), "%s at %d,%d %dx%d alpha %g", PictureName(a_pTexture), a_iX, a_iY,
                      a_iWidth, a_iHeight, a_rColor.m_fA);
        m_vLog.push_back(acLine);
    }
    void DrawTextureCorners(void* a_pTexture, const float a_afCorners[8], int32_t a_iX, int32_t a_iY,
                            int32_t a_iWidth, int32_t a_iHeight, const oCColor& a_rColor) override
    {
        char acLine[200];
        std::snprintf(acLine, sizeof(acLine), "%s corners %g,%g %g,%g %g,%g %g,%g at %d,%d %dx%d colour %g alpha %g",
                      PictureName(a_pTexture), a_afCorners[0], a_afCorners[1], a_afCorners[2], a_afCorners[3],
                      a_afCorners[4], a_afCorners[5], a_afCorners[6], a_afCorners[7], a_iX, a_iY, a_iWidth,
                      a_iHeight, a_rColor.m_fR, a_rColor.m_fA);
        m_vLog.push_back(acLine);
    }
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    std::vector<std::string> m_vLog;
};

intptr_t CountBarCommand(void* a_pCount, void* a_pEvent)
{
    const oSUICommandEvent& rEvent = *static_cast<const oSUICommandEvent*>(a_pEvent);
    // Counts only events that are committed and name their sender; a command lacking either leaves
    // the count short and fails the test.
    if (rEvent.m_bCommitted && rEvent.m_pSender)
        ++*static_cast<int*>(a_pCount);
    return 0;
}

// A vertical bar 20 by 200 at (50, 20) of a desktop, mouse routed like the
// manager does: to the capture window while one holds it, else through
// the desktop.
struct oSBarFixture
{
    oSBarFixture()
    {
        m_oState.m_ppHovered = &m_pHovered;
        m_oState.m_ppCapture = &m_pCapture;
        m_oState.m_ppPressed = &m_pPressed;
        oSetUIWindowInputState(&m_oState);
        oSUIWindowResourceCalls oCalls;
        oCalls.m_pfnGetTextureSize = &BarPictureSize;
        oSetUIWindowResourceCalls(&oCalls);
        m_oDesktop.SetSize(400, 300);
        m_pBar = m_oDesktop.CreateChild<oCUIScrollBar>();
        m_pBar->SetPosition(50, 20);
        m_pBar->SetSize(20, 200);
        m_pBar->m_oCommandDelegate.Set(&m_iCommands, &CountBarCommand);
    }
    // Both are unset before the members are destroyed, so the bar and the desktop are torn down
    // with no global state pointing into this object.
    ~oSBarFixture()
    {
        oSetUIWindowResourceCalls(nullptr);
        oSetUIWindowInputState(nullptr);
    }
    // The left button: 'd' down, 'h' held, 'u' up, '-' none; the point in
    // the bar's coordinates.
    void Step(char a_cLeft, int32_t a_iX, int32_t a_iY)
    {
        oSUIMouseState oMouse;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = a_cLeft == 'd' || a_cLeft == 'h';
        oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = a_cLeft == 'd';
        oMouse.m_aButtons[oSUIMouseState::Left].m_bReleased = a_cLeft == 'u';
        // The capture stays as it is, so a drag begun in one step decides the route of the next.
        m_pHovered = nullptr;
        m_pPressed = nullptr;
        // A captured window is given its own coordinates directly. Otherwise the bar's place,
        // 50,20, is added, so the point 10,50 enters the desktop at 60,70.
        if (m_pCapture)
            m_pCapture->DispatchMouse(a_iX, a_iY, oMouse);
        else
            m_oDesktop.DispatchMouse(a_iX + 50, a_iY + 20, oMouse);
    }
    std::vector<std::string> Draw()
    {
        oCBarDrawer oDrawer;
        oDrawer.m_aiClipRect[2] = 400;
        oDrawer.m_aiClipRect[3] = 300;
        // The bar is rendered without its desktop, so the origins are set by hand to its position.
        oDrawer.m_aiOrigin[0] = oDrawer.m_aiClientOrigin[0] = 50;
        oDrawer.m_aiOrigin[1] = oDrawer.m_aiClientOrigin[1] = 20;
        m_pBar->Render(oDrawer);
        return oDrawer.m_vLog;
    }
    oSUIWindowInputState m_oState;
    oCUIWindow* m_pHovered = nullptr;
    oCUIWindow* m_pCapture = nullptr;
    oCUIWindow* m_pPressed = nullptr;
    oCUIDesktop m_oDesktop;
    oCUIScrollBar* m_pBar = nullptr;
    int m_iCommands = 0;
};
} // namespace

TEST(oCUIScrollBar, ANewBarIsVerticalWithoutInsetsAndItsSecondRatioStartsAtZero)
{
    // Built over memory that is not zero, so a field left unset shows.
    alignas(oCUIScrollBar) unsigned char acMemory[sizeof(oCUIScrollBar)];
    // A float made of 0xFF bytes is NaN and equals nothing, so an unset ratio cannot pass for 0.
    std::memset(acMemory, 0xFF, sizeof(acMemory));
    oCUIScrollBar* pBar = new (acMemory) oCUIScrollBar;
    EXPECT_EQ(pBar->m_fThumbRatio2, 0.0f);
    EXPECT_EQ(pBar->m_fThumbRatio, 0.0f);
    EXPECT_EQ(pBar->m_fPosition, 0.0f);
    EXPECT_EQ(pBar->m_uOrientation, 1u);
    EXPECT_FALSE(pBar->m_bDualRatio || pBar->m_bHover || pBar->m_bDragging || pBar->m_bSplit);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(pBar->m_aiSpacings[i], 0) << i;
    // The sum of 4 stands for white at full alpha, each channel being 1.
    for (const oCColor& rColor : pBar->m_oPictureColors)
        EXPECT_EQ(rColor.m_fR + rColor.m_fG + rColor.m_fB + rColor.m_fA, 4.0f);
    EXPECT_EQ(pBar->m_oSplit[5][2][1], 0);
    // The object lives in a local array, so its destructor is called by hand and there is nothing
    // to delete; the memory goes with the scope.
    pBar->~oCUIScrollBar();

    oCUIScrollBar oBar;
    EXPECT_STREQ(oBar.GetMetaClass()->GetNameText(), "oCUIScrollBar");
    EXPECT_EQ(oBar.GetClassId(), 10556647u);
    EXPECT_STREQ(oCUIScrollBar::GetPictureName(0).m_pText, "Scroll Bkg");
    EXPECT_STREQ(oCUIScrollBar::GetPictureName(2).m_pText, "Scroll Cursor Over");
    // An index past the three pictures gives an empty text, not a null pointer.
    EXPECT_STREQ(oCUIScrollBar::GetPictureName(3).m_pText, "");
    EXPECT_STREQ(oCUIScrollBar::GetOrientationName(0).m_pText, "Horizontal");
    EXPECT_STREQ(oCUIScrollBar::GetOrientationName(1).m_pText, "Vertical");
}

TEST(oCUIScrollBar, TheThumbIsTheRatioOfTheTrackAtThePosition)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct oSCase
    {
        uint32_t m_uOrientation;
        float m_fRatio;
        float m_fPosition;
        bool m_bDual;
        float m_fRatio2;
        // Left, top, width and height. The length is the ratio times the track, and the start is
        // the position times what is left: 0.333 * 200 truncates to 66, and at position 1 the
        // thumb starts at 200 - 66 = 134.
        int32_t m_aiRect[4];
    };
    // A 20 by 200 bar (vertical) or a 200 by 20 one (horizontal).
    static const oSCase s_aCases[] = {
        {1, 0.25f, 0.0f, false, 0.0f, {0, 0, 20, 50}},
        {1, 0.25f, 1.0f, false, 0.0f, {0, 150, 20, 50}},
        {1, 0.25f, 0.5f, false, 0.0f, {0, 75, 20, 50}},
        {1, 0.333f, 1.0f, false, 0.0f, {0, 134, 20, 66}},  // lengths truncate
        {7, 0.25f, 1.0f, false, 0.0f, {0, 150, 20, 50}},   // any orientation but 0 is vertical
        {0, 0.25f, 1.0f, false, 0.0f, {150, 0, 50, 20}},
        {1, 0.25f, 1.0f, true, 0.5f, {0, 100, 20, 100}},   // dual: the second ratio
        {1, 0.0f, 0.5f, false, 0.0f, {0, 100, 20, 0}},     // an empty thumb
        {1, 1.0f, 0.5f, false, 0.0f, {0, 0, 20, 200}},     // the whole track
        {1, 3.0f, 0.5f, false, 0.0f, {0, 0, 20, 200}},     // no more than the track
        {1, -2.0f, 2.0f, false, 0.0f, {0, 200, 20, 0}},    // nearest ends
        {1, fNaN, fNaN, false, 0.0f, {0, 0, 20, 0}},
        {1, 0.5f, 1e30f, false, 0.0f, {0, 100, 20, 100}},
    };
    // Ratio and position are held to 0..1, with NaN taken as 0: ratio -2 and position 2 give an
    // empty thumb at 200.
    for (const oSCase& rCase : s_aCases)
    {
        oCUIScrollBar oBar;
        oBar.Setup(rCase.m_uOrientation, rCase.m_fRatio, rCase.m_fPosition);
        oBar.m_bDualRatio = rCase.m_bDual;
        oBar.SetSecondaryRatio(rCase.m_fRatio2);
        if (rCase.m_uOrientation == 0)
            oBar.SetSize(200, 20);
        else
            oBar.SetSize(20, 200);
        int32_t aiRect[4];
        oBar.GetThumbRect(aiRect);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(aiRect[i], rCase.m_aiRect[i])
                << "orientation " << rCase.m_uOrientation << " ratio " << rCase.m_fRatio << " position "
                << rCase.m_fPosition << " value " << i;
    }
}

TEST(oCUIScrollBar, DragsMoveThePositionFromTheirStartClampedAndReleaseAnywhere)
{
    struct oSStep
    {
        char m_cLeft;
        int32_t m_iY;
        float m_fPosition;
        bool m_bDragging;
        // Running total since the fixture was made, not the number raised by this step.
        int m_iCommands;
    };
    struct oSCase
    {
        const char* m_pName;
        float m_fRatio;
        float m_fStart;
        std::vector<oSStep> m_vSteps; // all at x 10 (inside), a release at x 300
    };
    // Ratio 0.5: a thumb 100 long, 100 pixels of travel.
    const oSCase aCases[] = {
        {"down, move 30, back 10",
         0.5f,
         0.0f,
         {{'d', 50, 0.0f, true, 0}, {'h', 80, 0.3f, true, 1}, {'h', 70, 0.2f, true, 2}, {'u', 70, 0.2f, false, 2}}},
        {"past either end clamps, coming back reverses from the start",
         0.5f,
         0.5f,
         {{'d', 100, 0.5f, true, 0},
          {'h', 400, 1.0f, true, 1},
          {'h', 110, 0.6f, true, 2},
          {'h', -300, 0.0f, true, 3},
          {'h', 101, 0.51f, true, 4}}},
        {"no move raises nothing", 0.5f, 0.0f, {{'d', 50, 0.0f, true, 0}, {'h', 50, 0.0f, true, 0}}},
        {"a press off the thumb starts nothing", 0.5f, 0.0f, {{'d', 150, 0.0f, false, 0}, {'h', 190, 0.0f, false, 0}}},
        {"the leading edge is outside the thumb", 0.5f, 0.0f, {{'d', 0, 0.0f, false, 0}, {'h', 40, 0.0f, false, 0}}},
        {"the trailing edge is inside", 0.5f, 0.0f, {{'d', 100, 0.0f, true, 0}, {'h', 110, 0.1f, true, 1}}},
        {"a thumb filling the track does not move",
         1.0f,
         0.0f,
         {{'d', 50, 0.0f, true, 0}, {'h', 120, 0.0f, true, 0}, {'u', 120, 0.0f, false, 0}}},
        {"an empty thumb cannot be grabbed", 0.0f, 0.0f, {{'d', 0, 0.0f, false, 0}, {'h', 50, 0.0f, false, 0}}},
    };
    // Positions are worked out from the press, not from the step before: pressed at 100 with 0.5,
    // the mouse at 400 clamps to 1, and at 110 it is 0.5 + 10 / 100 = 0.6. In these cases a
    // command comes only with a changed position, so a thumb with no travel can be held without
    // raising one.
    for (const oSCase& rCase : aCases)
    {
        oSBarFixture oFixture;
        oFixture.m_pBar->Setup(1, rCase.m_fRatio, rCase.m_fStart);
        for (size_t i = 0; i < rCase.m_vSteps.size(); ++i)
        {
            const oSStep& rStep = rCase.m_vSteps[i];
            // A release comes at x 300, far off the bar 20 wide. It still ends the drag, because
            // the capture set by the press routes it to the bar.
            oFixture.Step(rStep.m_cLeft, rStep.m_cLeft == 'u' ? 300 : 10, rStep.m_iY);
            EXPECT_FLOAT_EQ(oFixture.m_pBar->m_fPosition, rStep.m_fPosition) << rCase.m_pName << " step " << i;
            EXPECT_EQ(oFixture.m_pBar->m_bDragging, rStep.m_bDragging) << rCase.m_pName << " step " << i;
            EXPECT_EQ(oFixture.m_pCapture == oFixture.m_pBar, rStep.m_bDragging) << rCase.m_pName << " step " << i;
            EXPECT_EQ(oFixture.m_iCommands, rStep.m_iCommands) << rCase.m_pName << " step " << i;
        }
    }
}

TEST(oCUIScrollBar, HoverFollowsTheThumbAndLeavingKeepsTheDrag)
{
    oSBarFixture oFixture;
    oCUIScrollBar& rBar = *oFixture.m_pBar;
    // The thumb covers 0 to 100 and leaves 100 to 200 of the track free.
    rBar.Setup(1, 0.5f, 0.0f);
    oFixture.Step('-', 10, 50);
    EXPECT_TRUE(rBar.m_bHover);
    oFixture.Step('-', 10, 150);
    EXPECT_FALSE(rBar.m_bHover);
    oFixture.Step('-', 10, 50);
    oFixture.Step('-', 300, 50); // off the bar: the desktop tells it the mouse left
    EXPECT_FALSE(rBar.m_bHover);
    oFixture.Step('d', 10, 50);
    // Called directly, since with the capture held the steps no longer go through the desktop,
    // which would otherwise tell the bar.
    rBar.OnMouseLeave();
    EXPECT_FALSE(rBar.m_bHover);
    EXPECT_TRUE(rBar.m_bDragging);
    oFixture.Step('h', 10, 150); // the drag goes on off the thumb
    // From 50 to 150 is the whole travel of 100, so the position goes from 0 to 1.
    EXPECT_FLOAT_EQ(rBar.m_fPosition, 1.0f);
    EXPECT_FALSE(rBar.m_bHover) << "tested where the thumb was";
    // The same point again: the thumb now covers 100 to 200, so 150 is on it.
    oFixture.Step('h', 10, 150);
    EXPECT_TRUE(rBar.m_bHover) << "the thumb followed the mouse";
}

TEST(oCUIScrollBar, ScrollByClampsAndRaisesSetupAndFieldWritesDoNot)
{
    oSBarFixture oFixture;
    oCUIScrollBar& rBar = *oFixture.m_pBar;
    // Setup stores the position without raising a command, unlike ScrollBy.
    rBar.Setup(0, 0.5f, 0.75f);
    EXPECT_EQ(rBar.m_uOrientation, 0u);
    EXPECT_EQ(oFixture.m_iCommands, 0);
    struct oSCase
    {
        float m_fDelta;
        float m_fPosition;
    };
    // Each delta applies to the result before it, starting at 0.75: 1.25 clamps to 1, then 0.75,
    // then -1.25 clamps to 0.
    static const oSCase s_aCases[] = {{0.5f, 1.0f}, {-0.25f, 0.75f}, {-2.0f, 0.0f}, {0.0f, 0.0f}};
    int iCommands = 0;
    for (const oSCase& rCase : s_aCases)
    {
        rBar.ScrollBy(rCase.m_fDelta);
        EXPECT_FLOAT_EQ(rBar.m_fPosition, rCase.m_fPosition) << rCase.m_fDelta;
        // Counted up for each case, the last included: a delta of 0 still raises a command, which
        // a drag without a move does not.
        EXPECT_EQ(oFixture.m_iCommands, ++iCommands) << rCase.m_fDelta;
    }
}

TEST(oCUIScrollBar, DrawsNothingWhileTheContentFitsAndTheThumbPictureFollowsTheMouse)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fRatio;
        bool m_bDual;
        float m_fRatio2;
        bool m_bTrack;
        bool m_bThumbs;
        bool m_bHover;
        uint32_t m_uOrientation;
        std::vector<std::string> m_vDrawn;
    };
    const oSCase aCases[] = {
        {"vertical", 0.25f, false, 0.0f, true, true, false, 1,
         {"track at 50,20 20x200 alpha 0.5", "thumb at 50,95 20x50 alpha 0.5"}},
        {"hovered", 0.25f, false, 0.0f, true, true, true, 1,
         {"track at 50,20 20x200 alpha 0.5", "over at 50,95 20x50 alpha 0.5"}},
        {"thumb only", 0.25f, false, 0.0f, false, true, false, 1, {"thumb at 50,95 20x50 alpha 0.5"}},
        {"horizontal: a quarter turn", 0.25f, false, 0.0f, true, true, false, 0,
         {"track corners 1,0 1,1 0,1 0,0 at 50,20 200x20 colour 1 alpha 0.5",
          "thumb corners 1,0 1,1 0,1 0,0 at 125,20 50x20 colour 1 alpha 0.5"}},
        {"the content fits", 1.0f, false, 0.0f, true, true, false, 1, {}},
        {"dual, the second fits", 0.5f, true, 1.0f, true, true, false, 1, {}},
        {"dual, both below 1: the second sizes the thumb", 0.5f, true, 0.25f, true, true, false, 1,
         {"track at 50,20 20x200 alpha 0.5", "thumb at 50,95 20x50 alpha 0.5"}},
        {"no pictures", 0.25f, false, 0.0f, false, false, false, 1, {}},
    };
    // With ratio 0.25 at position 0.5 the thumb starts at (200 - 50) / 2 = 75, hence 20 + 75 = 95
    // down, or 50 + 75 = 125 across. A horizontal bar turns the same pictures, so they go out by
    // corners; the first corner drawn shows the picture's top right, 1,0. At a ratio of 1 even the
    // track is left out.
    for (const oSCase& rCase : aCases)
    {
        oSBarFixture oFixture;
        oCUIScrollBar& rBar = *oFixture.m_pBar;
        rBar.Setup(rCase.m_uOrientation, rCase.m_fRatio, 0.5f);
        rBar.m_bDualRatio = rCase.m_bDual;
        rBar.SetSecondaryRatio(rCase.m_fRatio2);
        if (rCase.m_uOrientation == 0)
            rBar.SetSize(200, 20);
        rBar.SetPicture(0, rCase.m_bTrack ? &s_aiPictures[0] : nullptr);
        rBar.SetPicture(1, rCase.m_bThumbs ? &s_aiPictures[1] : nullptr);
        rBar.SetPicture(2, rCase.m_bThumbs ? &s_aiPictures[2] : nullptr);
        rBar.SetPicture(3, &s_aiPictures[0]); // no such picture
        rBar.m_bHover = rCase.m_bHover;
        rBar.SetAlpha(0.5f);
        EXPECT_EQ(oFixture.Draw(), rCase.m_vDrawn) << rCase.m_pName;
    }
}

TEST(oCUIScrollBar, AThumbPastTheThirtyTwoBitRangeIsDrawnAtItsEnd)
{
    // A bar as tall as a window can be, at (50, 20), its thumb at the end.
    oSBarFixture oFixture;
    oCUIScrollBar& rBar = *oFixture.m_pBar;
    rBar.SetSize(20, INT32_MAX);
    // A ratio of 0 at position 1 puts an empty thumb at the very end, INT32_MAX.
    rBar.Setup(1, 0.0f, 1.0f);
    rBar.SetPicture(1, &s_aiPictures[1]);
    // 20 + 2147483647 does not fit in 32 bits, so the expected top is the largest value that does.
    // The stretched path still issues a draw of height 0, while the split path below issues none.
    const std::vector<std::string> vStretched = {"thumb at 50,2147483647 20x0 alpha 1"};
    EXPECT_EQ(oFixture.Draw(), vStretched);
    rBar.m_bSplit = true;
    // The second cut at the picture's full 10 by 40 makes all of it the centre slice.
    rBar.m_oSplit[1][1][0] = 10;
    rBar.m_oSplit[1][1][1] = 40;
    EXPECT_TRUE(oFixture.Draw().empty()) << "an empty thumb has no slices";
}

TEST(oCUIScrollBar, SplitPicturesAreNineSlicesInTheirOwnColours)
{
    oSBarFixture oFixture;
    oCUIScrollBar& rBar = *oFixture.m_pBar;
    rBar.Setup(1, 0.5f, 0.0f);
    rBar.m_bSplit = true;
    // The same size as a picture, so the track's slices keep their pixel sizes; the thumb takes
    // half of the height.
    rBar.SetSize(10, 40);
    for (uint32_t i = 0; i < 3; ++i)
        rBar.SetPicture(i, &s_aiPictures[i]);
    // Track: cut at 2 and 8 across, 5 and 35 down; borders 2 by 5.
    rBar.m_oSplit[0][0][0] = 2;
    rBar.m_oSplit[0][0][1] = 5;
    // The first index picks the part, the second the picture and the third the axis: part 0 is the
    // first cut, 1 the second and 2 the border size.
    rBar.m_oSplit[1][0][0] = 8;
    rBar.m_oSplit[1][0][1] = 35;
    rBar.m_oSplit[2][0][0] = 2;
    rBar.m_oSplit[2][0][1] = 5;
    rBar.m_oSplit[3][0][0] = 1;
    rBar.m_oSplit[3][0][1] = 1;
    // Thumb: its whole picture as the centre, no borders.
    rBar.m_oSplit[1][1][0] = 10;
    rBar.m_oSplit[1][1][1] = 40;
    rBar.m_oPictureColors[0] = oCColor(0.25f, 1.0f, 1.0f, 0.5f);
    rBar.m_oPictureColors[1] = oCColor(0.75f, 1.0f, 1.0f, 1.0f);
    const std::vector<std::string> vDrawn = oFixture.Draw();
    // Nine slices of the track, then the thumb over the top half.
    ASSERT_EQ(vDrawn.size(), 10u);
    // Texture corners are pixels over 10 by 40: 2 / 10 = 0.2 and 5 / 40 = 0.125.
    EXPECT_EQ(vDrawn[0], "track corners 0,0 0.2,0 0.2,0.125 0,0.125 at 50,20 2x5 colour 0.25 alpha 0.5");
    // The centre lies between the cuts, 8 - 2 = 6 by 35 - 5 = 30, offset by the border of 2 by 5.
    EXPECT_EQ(vDrawn[4], "track corners 0.2,0.125 0.8,0.125 0.8,0.875 0.2,0.875 at 52,25 6x30 colour 0.25 alpha 0.5");
    // The last slice starts at the second cut: 50 + 8 = 58 and 20 + 35 = 55.
    EXPECT_EQ(vDrawn[8], "track corners 0.8,0.875 1,0.875 1,1 0.8,1 at 58,55 2x5 colour 0.25 alpha 0.5");
    // The thumb comes after the track and as a single slice, since without borders the others have
    // no area. Its picture, 40 high, is squeezed to 20.
    EXPECT_EQ(vDrawn[9], "thumb corners 0,0 1,0 1,1 0,1 at 50,20 10x20 colour 0.75 alpha 1");
}
