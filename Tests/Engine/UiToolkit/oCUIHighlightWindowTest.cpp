/*
 * Runs highlight windows and a layout window on a real oCUIDesktop and checks what they draw,
 * where they sit and when they leave. The fixture installs QueueForTest as the delete call, so a
 * highlight whose time is up is noted in g_vQueued and stays allocated. Time moves by the Update
 * calls a test makes, each given a step and a running total. Rendering goes to an oCFillDrawer,
 * whose recorded fills are compared afterwards. The layout test needs neither recorder and asks
 * HitTest and FindWindowAt directly.
 */
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIHighlightWindow.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Shared by the tests here, so the fixture's constructor empties it. Pointers noted by an earlier
// test would otherwise be counted, and their windows may be gone.
std::vector<oCUIWindow*> g_vQueued;

void QueueForTest(oCUIWindow* a_pWindow) { g_vQueued.push_back(a_pWindow); }

// A drawer that keeps the fills (position, size, alpha).
class oCFillDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override { m_bScissor = true; }
    void ResetScissor() override { m_bScissor = false; }
    bool IsScissorApplied() const override { return m_bScissor; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                       const oCColor& a_rColor) override
    {
        // Index 4 is the alpha; the first four are the rectangle, which the test compares as one
        // vector. The small integers are exact as floats, so an equality check holds.
        m_vFills.push_back({float(a_iX), float(a_iY), float(a_iWidth), float(a_iHeight), a_rColor.m_fA});
        // Sampled at the fill itself, because m_bScissor may be switched again before the render
        // ends.
        m_bScissorAtFill = m_bScissor;
    }
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override { ++m_iFrames; }
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    std::vector<std::vector<float>> m_vFills;
    int m_iFrames = 0;
    bool m_bScissor = false;
    // Starts true so that the EXPECT_FALSE on it passes only after a fill made with the scissor
    // off.
    bool m_bScissorAtFill = true;
};

struct oSHighlightFixture
{
    oSHighlightFixture()
    {
        g_vQueued.clear();
        oSUIWindowManagerCalls oCalls;
        oCalls.m_pfnQueueDelete = &QueueForTest;
        oSetUIWindowManagerCalls(&oCalls);
        m_oDesktop.SetSize(400, 300);
    }
    // This body runs before the members are destroyed, so the desktop goes with the calls already
    // reset.
    ~oSHighlightFixture() { oSetUIWindowManagerCalls(nullptr); }
    void Draw(oCFillDrawer& a_rDrawer, int32_t a_iClipX = 0)
    {
        // Left, top, right and bottom. Only the left edge varies: raising it cuts into a highlight
        // from its left side.
        const int32_t aiClip[4] = {a_iClipX, 0, 400, 300};
        for (uint32_t i = 0; i < 4; ++i)
            a_rDrawer.m_aiClipRect[i] = aiClip[i];
        m_oDesktop.Render(a_rDrawer);
    }
    oCUIDesktop m_oDesktop;
};
} // namespace

TEST(oCUIHighlightWindow, FadesFromPointSixAndQueuesItselfWhenItsTimeIsUp)
{
    oSHighlightFixture oFixture;
    oCUIWindow* pBelow = oFixture.m_oDesktop.CreateChild<oCUIWindow>();
    // A parent at half alpha makes inheritance visible: mixed in, it would turn the expected 0.3
    // below into 0.15.
    pBelow->SetAlpha(0.5f);
    oCUIHighlightWindow* pHighlight =
        oCUIHighlightWindow::HighlightRect(pBelow, oCUIHighlightWindow::kfUnsetDuration, 10, 20, 30, 40);
    oFixture.m_oDesktop.CreateChild<oCUIWindow>(); // above it at first
    EXPECT_FLOAT_EQ(pHighlight->GetDuration(), 0.2f);
    EXPECT_FALSE(pHighlight->TakesMouse());
    // The highlight is on the desktop's update list although its parent is pBelow; the two plain
    // windows add nothing to the count.
    EXPECT_EQ(oFixture.m_oDesktop.GetUpdateCount(), 1u);

    oFixture.m_oDesktop.Update(oSTime{0.1f, 0.1f});
    EXPECT_EQ(pBelow->GetLastChild(), pHighlight);
    oCFillDrawer oDrawer;
    oFixture.Draw(oDrawer);
    // Half its life: 0.3, whatever its ancestors' alphas; the scissor off.
    ASSERT_EQ(oDrawer.m_vFills.size(), 1u);
    EXPECT_FALSE(oDrawer.m_bScissorAtFill);
    // 0.1 of 0.2 seconds has passed, so 0.6 x 0.5 = 0.3.
    EXPECT_FLOAT_EQ(oDrawer.m_vFills[0][4], 0.3f);
    EXPECT_EQ((std::vector<float>(oDrawer.m_vFills[0].begin(), oDrawer.m_vFills[0].begin() + 4)),
              (std::vector<float>{15.0f, 25.0f, 30.0f, 40.0f})) << "inside its parent's insets of 5";

    // Cut to the clip; outside it nothing.
    oCFillDrawer oCut;
    oFixture.Draw(oCut, 30);
    ASSERT_EQ(oCut.m_vFills.size(), 1u);
    // The fill spans x 15 to 45. A clip from 30 leaves 30 to 45, hence x 30 and width 15, while a
    // clip from 100 leaves nothing to fill.
    EXPECT_EQ(oCut.m_vFills[0][0], 30.0f);
    EXPECT_EQ(oCut.m_vFills[0][2], 15.0f);
    oCFillDrawer oOutside;
    oFixture.Draw(oOutside, 100);
    EXPECT_TRUE(oOutside.m_vFills.empty());

    // The second step brings the elapsed time to the full 0.2 seconds. The highlight queues itself
    // and leaves the update list in the same Update, so the third one cannot queue it again.
    oFixture.m_oDesktop.Update(oSTime{0.1f, 0.2f});
    ASSERT_EQ(g_vQueued.size(), 1u);
    EXPECT_EQ(g_vQueued[0], pHighlight);
    EXPECT_EQ(oFixture.m_oDesktop.GetUpdateCount(), 0u);
    oFixture.m_oDesktop.Update(oSTime{0.1f, 0.3f});
    EXPECT_EQ(g_vQueued.size(), 1u) << "queued once";
    // The recorder freed nothing, so the highlight is still a live window and the test has to
    // dispose of it.
    pHighlight->CloseAndDelete();
}

TEST(oCUIHighlightWindow, LeavesTheUpdateListWhenItLeavesItsParentOrGoes)
{
    oSHighlightFixture oFixture;
    oCUIDesktop oOther;
    oCUIHighlightWindow* pHighlight = oCUIHighlightWindow::HighlightRect(&oFixture.m_oDesktop, 1.0f, 0, 0, 5, 5);
    // Adding it to another desktop moves it there, and its place on the update list moves along: 0
    // on the old one, 1 on the new.
    oOther.AddChild(pHighlight);
    EXPECT_EQ(oFixture.m_oDesktop.GetUpdateCount(), 0u);
    EXPECT_EQ(oOther.GetUpdateCount(), 1u);
    pHighlight->Close();
    EXPECT_EQ(oOther.GetUpdateCount(), 0u);
    EXPECT_FALSE(pHighlight->m_bExtraUpdates);
    oFixture.m_oDesktop.AddChild(pHighlight);
    // Deleted directly, without a Close first. A pointer left on the update list would be followed
    // by the Update below, after the window is freed.
    delete pHighlight;
    EXPECT_EQ(oFixture.m_oDesktop.GetUpdateCount(), 0u);
    oFixture.m_oDesktop.Update(oSTime{0.5f, 0.5f});
}

TEST(oCUIHighlightWindow, CreationPlacesItOverAWindowsClientArea)
{
    oSHighlightFixture oFixture;
    oCUIWindow* pPanel = oFixture.m_oDesktop.CreateChild<oCUIWindow>();
    pPanel->SetPosition(50, 60);
    pPanel->SetSize(100, 80);
    // The panel's insets of 5 come off each side: 50 + 5 = 55, 60 + 5 = 65, 100 - 10 = 90 and 80 -
    // 10 = 70.
    oCUIHighlightWindow* pOver = oCUIHighlightWindow::HighlightWindow(&oFixture.m_oDesktop, 0.5f, pPanel);
    EXPECT_EQ(pOver->GetRect().m_iX, 55);
    EXPECT_EQ(pOver->GetRect().m_iY, 65);
    EXPECT_EQ(pOver->GetRect().m_iWidth, 90);
    EXPECT_EQ(pOver->GetRect().m_iHeight, 70);
    // The offset counts from the panel's client origin, so 50 + 5 + 3 = 58 and 60 + 5 + 4 = 69.
    oCUIHighlightWindow* pIn = oCUIHighlightWindow::HighlightInWindow(&oFixture.m_oDesktop, pPanel, 3, 4, 7, 8, 0.5f);
    EXPECT_EQ(pIn->GetRect().m_iX, 58);
    EXPECT_EQ(pIn->GetRect().m_iY, 69);
    // Replaces the 0.5 given above with a random duration, 0.2 included and 0.4 excluded.
    pIn->StartRandom();
    EXPECT_GE(pIn->GetDuration(), 0.2f);
    EXPECT_LT(pIn->GetDuration(), 0.4f);
}

TEST(oCUILayoutWindow, IsHitOnlyWhereAVisibleChildIsUnlessItTakesTheMouse)
{
    oCUIDesktop oDesktop;
    oDesktop.SetSize(400, 300);
    oCUILayoutWindow* pLayout = oDesktop.CreateChild<oCUILayoutWindow>();
    pLayout->SetTakesMouse(false);
    pLayout->SetPosition(100, 100);
    pLayout->SetSize(100, 50);
    oCUIWindow* pLeft = pLayout->CreateChild<oCUIWindow>();
    pLeft->SetPosition(0, 0);
    pLeft->SetSize(50, 50);
    struct oSCase
    {
        int32_t m_iX, m_iY;
        bool m_bTakes;
        bool m_bLeftVisible;
        bool m_bHit;
    };
    // Points are relative to the layout, whose left half is covered by the child. A hidden child
    // does not count as a hit, and taking the mouse makes the bare half count too. The points at x
    // 0 and x 101 miss even then.
    static const oSCase s_aCases[] = {
        {25, 25, false, true, true},  {75, 25, false, true, false}, {25, 25, false, false, false},
        {75, 25, true, true, true},   {0, 25, true, true, false},   {101, 25, true, true, false},
    };
    for (const oSCase& rCase : s_aCases)
    {
        pLayout->SetTakesMouse(rCase.m_bTakes);
        pLeft->SetVisible(rCase.m_bLeftVisible, true);
        EXPECT_EQ(pLayout->HitTest(rCase.m_iX, rCase.m_iY), rCase.m_bHit) << rCase.m_iX << "," << rCase.m_iY;
    }
    // A search of every window passes through its right half.
    pLayout->SetTakesMouse(false);
    pLeft->SetVisible(true, true);
    // Desktop coordinates this time: 175 - 100 = 75 is in the bare half and falls through to the
    // desktop, 125 - 100 = 25 lands on the child.
    EXPECT_EQ(oDesktop.FindWindowAt(175, 125, true), &oDesktop);
    EXPECT_EQ(oDesktop.FindWindowAt(125, 125, true), pLeft);
}
