#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oIConfirmDestroyAccess.h"
#include "Engine/UiToolkit/oCUIBasicMemStatWindow.h"
#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIEngineSettingsWindow.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUIConfirmDestroy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A window whose class asks its instances whether they may go.
class oCRefusingTestWindow : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCRefusingTestWindow);

public:
    oMETA_CLASS_VIRTUALS()
    bool m_bAgrees = true;
    int m_iAsked = 0;
};
oMETA_CLASS_DEFINE_CONCRETE(oCRefusingTestWindow, 0x7E57D001, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
class oCRefusingAccess : public oIConfirmDestroyAccess
{
public:
    bool ConfirmDestroy(oCSubject& a_rSubject) override
    {
        // The cast holds because this access is added only to the meta class of
        // oCRefusingTestWindow. Adding it to another class would make the cast misread that
        // object.
        oCRefusingTestWindow* pWindow = static_cast<oCRefusingTestWindow*>(a_rSubject.m_oValue.GetValue());
        ++pWindow->m_iAsked;
        return pWindow->m_bAgrees;
    }
};

void AddRefusingAccess()
{
    // The adapter goes onto the static meta class, which outlives a single test, so the flag keeps
    // a repeated run in the same process from adding it twice.
    static bool s_bAdded = false;
    if (s_bAdded)
        return;
    s_bAdded = true;
    static_cast<oCMetaClass*>(oCRefusingTestWindow::GetStaticMetaClass())
        ->AddAdapter(oCTMetaAdapterImpl<oIConfirmDestroyAccess, oCRefusingAccess>::Create(), nullptr, 0, oSStringRef());
}

TEST(oUIConfirmDestroy, ChildrenAreAskedInOrderUpToTheFirstRefusal)
{
    // This has to come before the first question: a window without the access counts as agreeing,
    // as pPlain does, and its counter would stay at 0.
    AddRefusingAccess();
    oCUIWindow oParent;
    oCRefusingTestWindow* pFirst = oParent.CreateChild<oCRefusingTestWindow>();
    oCRefusingTestWindow* pSecond = oParent.CreateChild<oCRefusingTestWindow>();
    oCRefusingTestWindow* pThird = oParent.CreateChild<oCRefusingTestWindow>();
    oCUIWindow* pPlain = oParent.CreateChild<oCUIWindow>(); // no access: agrees
    EXPECT_TRUE(oUIConfirmDestroyWindow(pPlain));
    EXPECT_TRUE(oUIConfirmDestroyWindow(pFirst));
    EXPECT_EQ(pFirst->m_iAsked, 1);
    // Child order is the order of the child list, whatever it is.
    std::vector<oCRefusingTestWindow*> vpOrder;
    // pPlain is left out because it is a plain oCUIWindow and must not reach the downcast.
    for (oCUIWindow* pChild = oParent.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        if (pChild != pPlain)
            vpOrder.push_back(static_cast<oCRefusingTestWindow*>(pChild));
    // An assertion that stops the test, since the code below indexes entries 0 to 2.
    ASSERT_EQ(vpOrder.size(), 3u);
    // Refusing in the middle shows both sides of the rule: the window before it is still asked,
    // the one after it is not.
    vpOrder[1]->m_bAgrees = false;
    // The direct question to pFirst above already counted once, so the counters start again from
    // 0.
    for (oCRefusingTestWindow* pWindow : vpOrder)
        pWindow->m_iAsked = 0;
    oSUIConfirmDestroyResult oResult;
    oUIConfirmDestroyChildren(&oParent, oResult);
    EXPECT_TRUE(oResult.m_bRefused);
    EXPECT_EQ(vpOrder[0]->m_iAsked, 1);
    EXPECT_EQ(vpOrder[1]->m_iAsked, 1);
    EXPECT_EQ(vpOrder[2]->m_iAsked, 0); // not asked after the refusal
    // The list form asks children only, never the listed windows.
    oCTVector<oCUIWindow*> vpList;
    // This window would refuse if asked itself, but it has no children, so the list passes. Adding
    // oParent brings the same window in as a child, and the answer turns to false.
    vpList.Add(vpOrder[1]);
    EXPECT_TRUE(oUIConfirmDestroyWindows(vpList));
    vpList.Add(&oParent);
    EXPECT_FALSE(oUIConfirmDestroyWindows(vpList));
    vpOrder[1]->m_bAgrees = true;
    EXPECT_TRUE(oUIConfirmDestroyWindows(vpList));
    (void)pSecond, (void)pThird;
}

TEST(oCUIEngineSettingsWindow, BoundBoxesFollowTheirSettingsWhileOnADesktopAndWriteClicksBack)
{
    oCUIDesktop oDesktop;
    oCUIEngineSettingsWindow* pPanel = new oCUIEngineSettingsWindow;
    // The boxes keep the addresses of these locals, so both must outlive the panel. Fog starts
    // true while its box starts at 0, which makes the first synchronisation visible.
    bool bWire = false, bFog = true;
    // The third argument is a slot that receives the new box, as the check on m_apBoxes[0] below
    // confirms.
    oCUICheckBox* pWire = oCUIEngineSettingsWindow::AddSettingCheckBox(pPanel, pPanel, &pPanel->m_apBoxes[0],
                                                                        "Wireframe", &bWire);
    oCUICheckBox* pFog =
        oCUIEngineSettingsWindow::AddSettingCheckBox(pPanel, pPanel, &pPanel->m_apBoxes[1], "Fog", &bFog, "F2");
    oCUICheckBox* pFree = pPanel->CreateChild<oCUICheckBox>(); // no setting
    ASSERT_EQ(pPanel->m_apBoxes[0], pWire);
    EXPECT_STREQ(pFog->GetLabel()->GetText().c_str(), "Fog (F2)");
    EXPECT_EQ(pWire->m_iMinWidth, 210);
    EXPECT_EQ(pWire->m_aiSpacings[oCUIWindow::SideLeft], 10);
    EXPECT_EQ(pWire->m_aiSpacings[oCUIWindow::SideTop], 0);
    EXPECT_EQ(pFog->GetState(), 0); // until the first frame
    pFree->SetChecked(true);
    const oSTime oFrame;
    oDesktop.Update(oFrame); // not on a desktop yet: nothing
    EXPECT_FALSE(pPanel->m_bExtraUpdates);
    EXPECT_EQ(pFog->GetState(), 0);
    oDesktop.AddChild(pPanel);
    EXPECT_TRUE(pPanel->m_bExtraUpdates);
    oDesktop.Update(oFrame);
    EXPECT_EQ(pFog->GetState(), 1);
    EXPECT_EQ(pWire->GetState(), 0);
    EXPECT_TRUE(pFree->IsChecked()); // keeps its own state
    // A setting changed by code shows at the next frame.
    bWire = true;
    oDesktop.Update(oFrame);
    EXPECT_EQ(pWire->GetState(), 1);
    // A click toggles the box, which writes the setting.
    oSUIMouseEvent oClick;
    // The event goes straight to the box, with no hit test, so no mouse position is needed. The
    // fog box stands at 1, so the press takes it to 0 and writes false to bFog.
    oClick.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = true;
    oClick.m_pWindow = pFog;
    pFog->OnMouseButton(oClick);
    EXPECT_FALSE(bFog);
    // Detached: no synchronisation; attached again: it resumes.
    oDesktop.RemoveChild(pPanel);
    EXPECT_FALSE(pPanel->m_bExtraUpdates);
    // The box is still at 0 from the click, so setting and box now differ. Any synchronisation
    // while detached would show as a 1.
    bFog = true;
    oDesktop.Update(oFrame);
    EXPECT_EQ(pFog->GetState(), 0);
    oDesktop.AddChild(pPanel);
    oDesktop.Update(oFrame);
    EXPECT_EQ(pFog->GetState(), 1);
    // A panel destroyed on the desktop leaves its list.
    const uint32_t uUpdates = oDesktop.GetUpdateCount();
    delete pPanel;
    EXPECT_EQ(oDesktop.GetUpdateCount(), uUpdates - 1);
    // One more frame after the delete: a panel still in the update list would be reached through a
    // dangling pointer here.
    oDesktop.Update(oFrame);
}

// Keeps the fills and the render view they were drawn in.
class oCViewDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    // Scale 1 and offsets 0 leave the recorded coordinates equal to the window coordinates.
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t, int32_t, const oCColor&) override
    {
        // m_pRenderView is read at the moment of the fill, so the suffix tells whether a view was
        // set during that very draw, not before or after it.
        m_vsFills.push_back(std::to_string(a_iX) + "," + std::to_string(a_iY) + (m_pRenderView ? " in view" : ""));
    }
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    std::vector<std::string> m_vsFills;
};

// Fills its client origin.
class oCFillWindow : public oCUIWindow
{
public:
    void Draw(oIUIDrawer& a_rDrawer) override
    {
        a_rDrawer.FillRectangle(a_rDrawer.m_aiClientOrigin[0], a_rDrawer.m_aiClientOrigin[1], 1, 1, oCColor());
    }
};

TEST(oCUIDeferredRenderWindow, BoundWindowsDrawOnlyInsideTheViewsDrawAtTheirPlace)
{
    oCUIDesktop oDesktop;
    oDesktop.SetSize(800, 600);
    oCUIDeferredRenderWindow* pView = oDesktop.CreateChild<oCUIDeferredRenderWindow>();
    pView->SetPosition(300, 300);
    pView->SetSize(10, 10);
    oCUIWindow* pHolder = oDesktop.CreateChild<oCUIWindow>();
    pHolder->SetPosition(100, 50);
    pHolder->SetSize(200, 200);
    oCFillWindow* pBound = new oCFillWindow;
    pHolder->AddChild(pBound);
    pBound->SetPosition(10, 20);
    pBound->SetSize(50, 50);
    oCFillWindow* pChild = new oCFillWindow; // unbound, inside the bound one
    pBound->AddChild(pChild);
    pChild->SetPosition(1, 1);
    oCFillWindow* pHidden = new oCFillWindow;
    pHolder->AddChild(pHidden);
    // All are made visible, pHidden too, so that its zero alpha is the only thing that keeps it
    // from drawing.
    for (oCUIWindow* pWindow : {static_cast<oCUIWindow*>(pView), pHolder, static_cast<oCUIWindow*>(pBound),
                                static_cast<oCUIWindow*>(pChild), static_cast<oCUIWindow*>(pHidden)})
        pWindow->SetVisible(true, true);
    pHidden->m_fAlpha = 0.0f; // skipped by the view
    pBound->BindRenderView(pView);
    pHidden->BindRenderView(pView);
    // The ordinary pass leaves the bound window out (its child with it).
    oCViewDrawer oPass;
    // The clip takes the desktop's 800 by 600. With an empty clip, the check for no fills could
    // pass for the wrong reason.
    oPass.m_aiClipRect[2] = 800;
    oPass.m_aiClipRect[3] = 600;
    pHolder->Render(oPass);
    EXPECT_TRUE(oPass.m_vsFills.empty());
    // The view's draw draws it at its root position (holder's insets 5 and
    // the bound window's 5), with its unbound child, in the view.
    oCViewDrawer oView;
    oView.m_aiClipRect[2] = 800;
    oView.m_aiClipRect[3] = 600;
    pView->Draw(oView);
    // In x, 100 + 5 + 10 + 5 = 120, and in y, 50 + 5 + 20 + 5 = 80. The child adds its position 1
    // and its own inset 5, giving 126 and 86. pHidden is bound as well but adds no entry.
    EXPECT_EQ(oView.m_vsFills, (std::vector<std::string>{"120,80 in view", "126,86 in view"}));
    // The view is set on the drawer only for the length of the draw; left set, it would mark later
    // fills as drawn in the view.
    EXPECT_EQ(oView.m_pRenderView, nullptr);
    // Closing the view lets its windows go: they draw in the ordinary pass.
    pView->Close();
    // The link is cut on both sides: the window forgets the view, and the view's list is emptied.
    EXPECT_EQ(pBound->m_pRenderView, nullptr);
    EXPECT_EQ(pView->GetBoundWindows().Count(), 0u);
    oCViewDrawer oAfter;
    oAfter.m_aiClipRect[2] = 800;
    oAfter.m_aiClipRect[3] = 600;
    pHolder->Render(oAfter);
    // Two fills from three filling windows: pBound and its child return, while pHidden still has
    // zero alpha.
    EXPECT_EQ(oAfter.m_vsFills.size(), 2u);
    // Close leaves the view object alive, as the call to GetBoundWindows after it relies on, so it
    // is deleted here.
    delete pView;
    EXPECT_EQ(oCUIBasicMemStatWindow().GetClassId(), 5579u);
}
} // namespace
