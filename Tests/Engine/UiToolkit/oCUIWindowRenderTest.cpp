/*
 * Renders small window trees into a drawer that writes requests down instead of drawing, then
 * compares the record with the expected one. Trees are built with AddWindow; RenderDesktopInto
 * sets the starting clip and calls Render, which calls back into the recorder. Clips, fills and
 * frames go as text into one log, so its order is the drawing order, while alphas and transforms
 * go into lists of their own. The origin, clip rectangle and transform live in the drawer's
 * inherited members, and tests read them after the pass to see that they were put back. The last
 * test draws nothing and checks the link between views and their bound windows.
 */
#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Records what the windows ask of the drawer, one line per call.
class oCRecordingUiDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override
    {
        // The rectangle is an inherited member set before the call, so the log keeps its value at
        // this moment; later changes to it do not alter the line.
        m_vLog.push_back("clip " + Rect(m_aiClipRect));
        m_bScissor = true;
    }
    void ResetScissor() override { m_bScissor = false; }
    bool IsScissorApplied() const override { return m_bScissor; }
    // Kept apart from the log, so the exact log comparisons need no entry for it. The inherited
    // transform is copied per call, which lets a test compare a window's transform with its
    // child's.
    void ApplyTransform() override { m_vTransforms.push_back(m_oTransform); }
    // Leaves m_oTransform as it is: a test that finds it to be identity after the pass is seeing
    // what the window code put back, not this call.
    void ResetTransform() override { m_vLog.push_back("identity"); }
    float GetScale() const override { return m_fScale; }
    // The two offsets differ, so x and y mixed up would show in the logged frames.
    float GetOffsetX() const override { return 10.0f; }
    float GetOffsetY() const override { return 20.0f; }
    void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight, const oCColor&) override
    {
        // The colour is not recorded, so a fill adds nothing to m_vAlphas and a test counting
        // alphas counts frames, texts and textures.
        const int32_t aiRect[4] = {a_iX, a_iY, a_iWidth, a_iHeight};
        m_vLog.push_back("fill " + Rect(aiRect));
    }
    void DrawSkinFrame(uint32_t a_uRow, int32_t a_iLeft, int32_t a_iTop, int32_t a_iRight, int32_t a_iBottom,
                       const oCColor& a_rColor) override
    {
        // Frames come as edges, not as position and size, hence the dash: "210,120-610,320" runs
        // from the left top to the right bottom corner.
        m_vLog.push_back("frame " + std::to_string(a_uRow) + " " + std::to_string(a_iLeft) + "," +
                         std::to_string(a_iTop) + "-" + std::to_string(a_iRight) + "," + std::to_string(a_iBottom));
        m_vAlphas.push_back(a_rColor.m_fA);
    }
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char* a_pText, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                       int32_t a_iHorzAlign, int32_t a_iVertAlign, const oCColor& a_rColor, const void*,
                       float a_fScale, bool a_bStyleFlag, const oIUICharFilter*) override
    {
        const int32_t aiRect[4] = {a_iX, a_iY, a_iWidth, a_iHeight};
        // The text must not be null, as a std::string is built from it. The two alignments are
        // written without a separator: 1 and 2 give "align 12".
        m_vLog.push_back("text '" + std::string(a_pText) + "' " + Rect(aiRect) + " align " +
                         std::to_string(a_iHorzAlign) + std::to_string(a_iVertAlign) + (a_bStyleFlag ? " style" : ""));
        m_vTextScales.push_back(a_fScale);
        m_vAlphas.push_back(a_rColor.m_fA);
    }
    void DrawTexture(void* a_pTexture, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                     const oCColor& a_rColor) override
    {
        const int32_t aiRect[4] = {a_iX, a_iY, a_iWidth, a_iHeight};
        // A null texture is still logged, under its own word, so a request without a texture can
        // be told from no request.
        m_vLog.push_back(std::string(a_pTexture ? "texture " : "no texture ") + Rect(aiRect));
        m_vAlphas.push_back(a_rColor.m_fA);
    }
    void DrawTextureCorners(void* a_pTexture, const float*, int32_t a_iX, int32_t a_iY, int32_t a_iWidth,
                            int32_t a_iHeight, const oCColor& a_rColor) override
    {
        const int32_t aiRect[4] = {a_iX, a_iY, a_iWidth, a_iHeight};
        m_vLog.push_back(std::string(a_pTexture ? "corners " : "no corners ") + Rect(aiRect));
        m_vAlphas.push_back(a_rColor.m_fA);
    }
    static std::string Rect(const int32_t a_aiRect[4])
    {
        // {115, 75, 30, 40} becomes "115,75 30x40".
        return std::to_string(a_aiRect[0]) + "," + std::to_string(a_aiRect[1]) + " " + std::to_string(a_aiRect[2]) +
               "x" + std::to_string(a_aiRect[3]);
    }

    std::vector<std::string> m_vLog;
    std::vector<oSUITransform> m_vTransforms;
    std::vector<float> m_vAlphas;
    std::vector<float> m_vTextScales;
    float m_fScale = 1.0f;
    bool m_bScissor = false;
};

// The desktop's pass as RenderDesktop starts it.
void RenderDesktopInto(oCUIDesktop& a_rDesktop, oCRecordingUiDrawer& a_rDrawer)
{
    // The pass starts with the whole desktop as its clip, in units before scale and offset. A
    // desktop of width 0 therefore starts with an empty clip.
    const int32_t aiClip[4] = {0, 0, a_rDesktop.m_iWidth, a_rDesktop.m_iHeight};
    for (uint32_t i = 0; i < 4; ++i)
        a_rDrawer.m_aiClipRect[i] = aiClip[i];
    a_rDesktop.Render(a_rDrawer);
}

// The position counts from the parent's client origin: x 10 in a panel at 100 with insets of 5
// lands at 115. The parent owns the new window, so callers do not delete it.
oCUIWindow* AddWindow(oCUIWindow& a_rParent, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight)
{
    oCUIWindow* pWindow = a_rParent.CreateChild<oCUIWindow>();
    pWindow->SetPosition(a_iX, a_iY);
    pWindow->SetSize(a_iWidth, a_iHeight);
    return pWindow;
}

// The first argument is the pointer given to the delegate's Set, here an int that must outlive the
// rendering.
intptr_t DrawInstead(void* a_pCount, void* a_pEvent)
{
    ++*static_cast<int*>(a_pCount);
    EXPECT_NE(static_cast<oSUIDrawEvent*>(a_pEvent)->m_pDrawer, nullptr);
    return 0;
}
} // namespace

TEST(oCUIWindowRender, ChildrenDrawInOrderAtTheirOriginsUnlessTheirAlphaIsZero)
{
    oCUIDesktop oDesktop;
    oDesktop.SetSize(400, 300);
    oCUIWindow* pPanel = AddWindow(oDesktop, 100, 50, 200, 100); // insets of 5
    AddWindow(*pPanel, 10, 20, 30, 40);
    oCUIWindow* pHidden = AddWindow(*pPanel, 0, 0, 8, 8);
    // With true the window is gone at once and leaves no line in the log; with false and a fade
    // duration it keeps its alpha for now. No time passes before the rendering, so the fade has
    // not run out.
    pHidden->SetVisible(false, true);
    oCUIWindow* pFadingOut = AddWindow(*pPanel, 50, 0, 8, 8);
    pFadingOut->SetFadeDuration(1.0f);
    pFadingOut->SetVisible(false, false); // hidden, still drawn while it fades

    oCRecordingUiDrawer oDrawer;
    // A scale other than 1 separates the two kinds of numbers: clips stay unscaled, frames are in
    // pixels. The child at 115,75 is clipped at "115,75" but framed from 115 x 2 + 10 = 240 and 75
    // x 2 + 20 = 170.
    oDrawer.m_fScale = 2.0f;
    RenderDesktopInto(oDesktop, oDrawer);
    // Frames in pixels: (origin x scale + offset); the desktop draws none.
    // The desktop does not clip; the panel does (as windows do by default):
    // its area is its client origin (105, 55) with its size, and each child
    // (clipping too) is clipped to that and to its own rectangle.
    EXPECT_EQ(oDrawer.m_vLog, (std::vector<std::string>{"clip 0,0 400x300", "clip 0,0 400x300",
                                                         "frame 0 210,120-610,320", "clip 115,75 30x40",
                                                         "frame 0 240,170-300,250", "clip 155,55 8x8",
                                                         "frame 0 320,130-336,146"}));
    // The drawer's tree state is as it was.
    EXPECT_EQ(oDrawer.m_aiOrigin[0], 0);
    EXPECT_EQ(oDrawer.m_aiOrigin[1], 0);
    EXPECT_TRUE(oDrawer.m_oTransform.IsIdentity());
}

TEST(oCUIWindowRender, AClippingParentSkipsChildrenOutsideAndClipsTheOthers)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bParentClips;
        bool m_bChildClips;
        // Relative to the parent's client origin at 105: 500 lies far beyond its right edge at
        // 205, while 90 puts the child at 195 to 215, across that edge.
        int32_t m_iChildX;
        std::vector<std::string> m_vChildLog; // after the parent's clip and frame
    };
    // Frames are logged whole even where they are cut: the child at 195 is framed from 205 to 225
    // in pixels, and the clip set before it does the cutting. When the child clips too, its 195 to
    // 215 meets the parent's edge at 205, which leaves a clip 10 wide.
    const oSCase aCases[] = {
        {"outside a clipping parent", true, false, 500, {}},
        {"outside a parent that does not clip", false, false, 500, {"clip 0,0 400x300", "frame 0 615,125-635,145"}},
        // The parent's area: its client origin (105, 105) and size 100 x 100.
        {"across a clipping parent's edge", true, false, 90, {"clip 105,105 100x100", "frame 0 205,125-225,145"}},
        {"a clipping child too", true, true, 90, {"clip 195,105 10x20", "frame 0 205,125-225,145"}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCUIDesktop oDesktop;
        oDesktop.SetSize(400, 300);
        oCUIWindow* pParent = AddWindow(oDesktop, 100, 100, 100, 100);
        // Both flags are set or cleared outright, because windows clip by default and a case must
        // not depend on that.
        pParent->m_uFlags = rCase.m_bParentClips ? (pParent->m_uFlags | oCUIWindow::FlagClipChildren)
                                                 : (pParent->m_uFlags & ~oCUIWindow::FlagClipChildren);
        oCUIWindow* pChild = AddWindow(*pParent, rCase.m_iChildX, 0, 20, 20);
        pChild->m_uFlags = rCase.m_bChildClips ? (pChild->m_uFlags | oCUIWindow::FlagClipChildren)
                                               : (pChild->m_uFlags & ~oCUIWindow::FlagClipChildren);
        pChild->SetInsets(0, 0);
        oCRecordingUiDrawer oDrawer;
        RenderDesktopInto(oDesktop, oDrawer);
        // The same in every case: the desktop's clip, then the parent's clip and frame. The
        // parent's own flag does not narrow the clip its frame is drawn with; it acts on its
        // children.
        std::vector<std::string> vExpected{"clip 0,0 400x300", "clip 0,0 400x300", "frame 0 110,120-210,220"};
        vExpected.insert(vExpected.end(), rCase.m_vChildLog.begin(), rCase.m_vChildLog.end());
        EXPECT_EQ(oDrawer.m_vLog, vExpected) << rCase.m_pName;
        // The clip narrowed for the children must be back at the desktop's 0, 0, 400, 300 when the
        // pass ends.
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(oDrawer.m_aiClipRect[i], (i < 2 ? 0 : i == 2 ? 400 : 300)) << rCase.m_pName;
    }
}

TEST(oCUIWindowRender, RotationTurnsTheWindowAndItsChildrenAboutItsClientCentre)
{
    oCUIDesktop oDesktop;
    oDesktop.SetSize(400, 300);
    oCUIWindow* pWindow = AddWindow(oDesktop, 100, 100, 60, 40);
    AddWindow(*pWindow, 0, 0, 10, 10);
    // In radians, as the comparison with std::cos and std::sin below shows.
    pWindow->m_fAngle = 0.5f;
    oCRecordingUiDrawer oDrawer;
    RenderDesktopInto(oDesktop, oDrawer);
    // Transforms: desktop, the window, its child (still turned).
    ASSERT_EQ(oDrawer.m_vTransforms.size(), 3u);
    // Six values, taken as x' = v0 x + v2 y + v4 and y' = v1 x + v3 y + v5. The point is in units
    // before scale and offset, so the drawer's 10 and 20 play no part. Only the centre maps onto
    // itself, which pins down the translation as well as the angle.
    const float* pTurn = oDrawer.m_vTransforms[1].m_afValues;
    // The client centre (105 + 25, 105 + 15) stays where it is.
    const float fX = pTurn[0] * 130.0f + pTurn[2] * 120.0f + pTurn[4];
    const float fY = pTurn[1] * 130.0f + pTurn[3] * 120.0f + pTurn[5];
    EXPECT_NEAR(fX, 130.0f, 1e-3f);
    EXPECT_NEAR(fY, 120.0f, 1e-3f);
    EXPECT_NEAR(pTurn[0], std::cos(0.5f), 1e-6f);
    EXPECT_NEAR(pTurn[1], std::sin(0.5f), 1e-6f);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(oDrawer.m_vTransforms[2].m_afValues[i], pTurn[i]);
    // The module is reset after the window's own drawing.
    EXPECT_NE(std::find(oDrawer.m_vLog.begin(), oDrawer.m_vLog.end(), "identity"), oDrawer.m_vLog.end());
    EXPECT_TRUE(oDrawer.m_oTransform.IsIdentity());
}

TEST(oCUIWindowRender, ViewsDelegatesEmptyClipsAndLayoutWindows)
{
    oCUIDesktop oDesktop;
    oDesktop.SetSize(400, 300);
    // Stands outside the tree and is declared after the desktop, so it is destroyed first, while
    // pInView is still bound to it.
    oCUIDeferredRenderWindow oView;
    oCUIWindow* pInView = AddWindow(oDesktop, 0, 0, 10, 10);
    pInView->BindRenderView(&oView);
    oCUIWindow* pDelegated = AddWindow(oDesktop, 0, 0, 10, 10);
    int iDelegated = 0;
    pDelegated->m_oDrawDelegate.Set(&iDelegated, &DrawInstead);
    oDesktop.CreateChild<oCUILayoutWindow>()->SetSize(50, 50);
    oCRecordingUiDrawer oDrawer;
    RenderDesktopInto(oDesktop, oDrawer);
    EXPECT_EQ(iDelegated, 1);
    // Only clips: the view's window is skipped, the delegate draws instead
    // of the frame, the layout window draws nothing.
    for (const std::string& rLine : oDrawer.m_vLog)
        EXPECT_EQ(rLine.rfind("clip", 0), 0u) << rLine;

    // A new drawer, since the first one's log already has lines. With an empty clip not even a
    // clip request is made.
    oCRecordingUiDrawer oEmpty;
    oDesktop.SetSize(0, 300);
    RenderDesktopInto(oDesktop, oEmpty);
    EXPECT_TRUE(oEmpty.m_vLog.empty());
}

TEST(oCUIWindowRender, FramesTakeTheEffectiveAlphaAndDesktopsTheirBackground)
{
    oCUIDesktop oDesktop;
    oDesktop.SetSize(400, 300);
    oCUIWindow* pWindow = AddWindow(oDesktop, 0, 0, 10, 10);
    // The window's alpha is multiplied by its parent's: 0.5 x 0.5 = 0.25.
    oDesktop.m_fAlpha = 0.5f;
    pWindow->SetAlpha(0.5f);
    oDesktop.m_oBackgroundColor = oCColor(0.0f, 0.0f, 0.0f, 0.5f);
    oCRecordingUiDrawer oDrawer;
    RenderDesktopInto(oDesktop, oDrawer);
    ASSERT_EQ(oDrawer.m_vAlphas.size(), 1u);
    EXPECT_FLOAT_EQ(oDrawer.m_vAlphas[0], 0.25f);
    // Entry 0 is the desktop's clip, so the background comes before any child. The fill is given
    // in unscaled units without the offset, unlike the frames.
    EXPECT_EQ(oDrawer.m_vLog[1], "fill 0,0 400x300");
}

TEST(oCUIWindowRender, BoundWindowsLeaveTheirViewWhenEitherGoes)
{
    oCUIDesktop oDesktop;
    oCUIDeferredRenderWindow* pView = oDesktop.CreateChild<oCUIDeferredRenderWindow>();
    oCUIDeferredRenderWindow* pOtherView = oDesktop.CreateChild<oCUIDeferredRenderWindow>();
    oCUIWindow* pFirst = oDesktop.CreateChild<oCUIWindow>();
    oCUIWindow* pSecond = oDesktop.CreateChild<oCUIWindow>();
    pFirst->BindRenderView(pView);
    pSecond->BindRenderView(pView);
    pSecond->BindRenderView(pView);
    // Binding pSecond twice to the same view counts once.
    ASSERT_EQ(pView->GetBoundWindows().Count(), 2u);
    // Binding to another view also takes the window off the first one's list, which leaves pFirst
    // alone there.
    pSecond->BindRenderView(pOtherView);
    EXPECT_EQ(pView->GetBoundWindows().Count(), 1u);
    EXPECT_EQ(pOtherView->GetBoundWindows().Count(), 1u);
    pFirst->CloseAndDelete();
    EXPECT_EQ(pView->GetBoundWindows().Count(), 0u);
    pOtherView->CloseAndDelete();
    // The window outlives its view here, so its pointer has to be cleared when the view goes;
    // otherwise it would be left pointing at a deleted window.
    EXPECT_EQ(pSecond->m_pRenderView, nullptr);
}
