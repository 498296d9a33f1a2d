/*
 * Drives a real manager with made-up mouse states and reads back its tooltip owner, shared label,
 * modal stack, focus and release list. The fixture builds one desktop with a "hint" window, and
 * Step() sends a single mouse point through RouteMouse(), which opens, keeps or closes the
 * tooltip. Delegates get a plain context pointer and answer through the query object, so the tests
 * can supply popups or destroy windows from inside a handler. Windows put on the release list stay
 * readable until Update() empties it, so checks on such a window come before that call.
 */
#include "Engine/Application/oSUIManager.h"
#include "Engine/UiToolkit/oCUIButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"

#include <gtest/gtest.h>

// Tooltips through the real manager: the shared label, the owner and the
// popups a tooltip delegate gives.
namespace
{
oSUIMouseState TooltipMouse(bool a_bLeftDown)
{
    oSUIMouseState oMouse;
    oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = a_bLeftDown;
    return oMouse;
}

// The context MakePopup() works on. It lives on the stack of the test and must outlast the mouse
// steps that can run the delegate. It doesn't own the popup, so m_pPopup dangles once the manager
// has deleted it.
struct oSPopupMaker
{
    oCUIDesktop* m_pDesktop = nullptr;
    oCUIWindow* m_pPopup = nullptr;
    int m_iAsked = 0;
};

// Creates the popup at the first query and hands out the same one afterwards, until a test sets
// m_pPopup back to null. The answer travels in the query's m_pPopup, not in the return value.
intptr_t MakePopup(void* a_pMaker, void* a_pQuery)
{
    oSPopupMaker& rMaker = *static_cast<oSPopupMaker*>(a_pMaker);
    ++rMaker.m_iAsked;
    if (!rMaker.m_pPopup)
    {
        rMaker.m_pPopup = rMaker.m_pDesktop->CreateChild<oCUIWindow>();
        // Starts hidden, so that a visible popup in a test proves that the manager showed it.
        rMaker.m_pPopup->SetVisible(false, true);
    }
    static_cast<oSUITooltipQuery*>(a_pQuery)->m_pPopup = rMaker.m_pPopup;
    return 0;
}

class oSUIManagerTooltipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pManager = new oSUIManager;
        m_pDesktop = m_pManager->CreateDesktop();
        m_pDesktop->SetSize(400, 300);
        m_pManager->InitSkin();
        // The tests use the label without a null check, so a missing one has to stop them here.
        ASSERT_NE(m_pManager->m_pTooltipLabel, nullptr);
        m_pWindow = AddWindow("hint", 100, 100);
    }
    // Windows still on the desktop are left to the manager; a test that takes one out deletes it
    // itself.
    void TearDown() override { delete m_pManager; }
    // Makes a 50 x 50 window without insets. At (100, 100) it covers 100 to 149 on both axes, so
    // the point (110, 120) is (10, 20) inside it.
    oCUIWindow* AddWindow(const char* a_pTooltip, int32_t a_iX, int32_t a_iY)
    {
        oCUIWindow* pWindow = m_pDesktop->CreateChild<oCUIWindow>();
        pWindow->SetInsets(0, 0);
        pWindow->SetPosition(a_iX, a_iY);
        pWindow->SetSize(50, 50);
        pWindow->SetTooltip(a_pTooltip);
        return pWindow;
    }
    void Step(int32_t a_iX, int32_t a_iY, bool a_bLeftDown = false)
    {
        const oSUIMouseState oMouse = TooltipMouse(a_bLeftDown);
        m_pManager->RouteMouse(m_pDesktop, a_iX, a_iY, &oMouse);
    }
    oSUIManager* m_pManager = nullptr;
    oCUIDesktop* m_pDesktop = nullptr;
    oCUIWindow* m_pWindow = nullptr;
};
} // namespace

TEST_F(oSUIManagerTooltipTest, TheHoveredWindowsTextShowsInTheSharedLabelUntilAButtonIsHeld)
{
    oCUILabel* pLabel = m_pManager->m_pTooltipLabel;
    Step(110, 120);
    EXPECT_EQ(m_pManager->m_pTooltipOwner, m_pWindow);
    EXPECT_TRUE(pLabel->IsVisible());
    EXPECT_EQ(pLabel->GetParent(), m_pDesktop);
    EXPECT_STREQ(pLabel->GetText().GetText(), "hint");
    EXPECT_EQ(pLabel->m_oTextColor, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(pLabel->TakesMouse());
    // The point (10, 20) + (15, 15) + the window's root position + (5, 5).
    EXPECT_EQ(pLabel->m_iX, 10 + 15 + 100 + 5);
    EXPECT_EQ(pLabel->m_iY, 20 + 15 + 100 + 5);
    // Resting on the owner changes nothing; a held button closes it.
    Step(111, 120);
    // Placing the label again for x = 111 would have given 131, so 130 shows that it stayed where
    // it opened.
    EXPECT_EQ(pLabel->m_iX, 130);
    Step(111, 120, true);
    EXPECT_FALSE(pLabel->IsVisible());
    EXPECT_EQ(m_pManager->m_pTooltipOwner, nullptr);
}

TEST_F(oSUIManagerTooltipTest, AWindowWithoutTextShowsNothingYetOwnsTheTooltip)
{
    oCUIWindow* pSilent = AddWindow("", 200, 100);
    // The hint has to own the tooltip first, or the next step would have no leave to handle.
    Step(110, 120);
    // The hint's window leaves after the silent one (above it) took the
    // tooltip: the leave hides the label and forgets the owner; the next
    // step on the silent window owns it again.
    Step(210, 120);
    EXPECT_FALSE(m_pManager->m_pTooltipLabel->IsVisible());
    EXPECT_EQ(m_pManager->m_pTooltipOwner, nullptr);
    Step(211, 120);
    EXPECT_FALSE(m_pManager->m_pTooltipLabel->IsVisible());
    EXPECT_EQ(m_pManager->m_pTooltipOwner, pSilent);
    // Leaving to the bare desktop forgets the owner.
    Step(390, 290);
    EXPECT_EQ(m_pManager->m_pTooltipOwner, nullptr);
}

TEST_F(oSUIManagerTooltipTest, ChangingTheTextOrHidingTheOwnerClosesTheTooltip)
{
    struct oSCase
    {
        const char* m_pName;
        void (*m_pfnChange)(oCUIWindow&);
        bool m_bCloses;
    };
    // The closing case stays last, because the delete after the loop counts on a window that is
    // off the desktop.
    static const oSCase s_aCases[] = {
        {"the same text", [](oCUIWindow& a_rWindow) { a_rWindow.SetTooltip("hint"); }, false},
        {"another text", [](oCUIWindow& a_rWindow) { a_rWindow.SetTooltip("other"); }, true},
        {"hidden", [](oCUIWindow& a_rWindow) { a_rWindow.SetVisible(false, true); }, true},
        {"closed", [](oCUIWindow& a_rWindow) { a_rWindow.Close(); }, true},
    };
    for (const oSCase& rCase : s_aCases)
    {
        // Undoes what an earlier case did to the window: hidden, detached or given another text.
        m_pWindow->SetVisible(true, true);
        if (!m_pWindow->GetParent())
            m_pDesktop->AddChild(m_pWindow);
        m_pWindow->SetTooltip("hint");
        // The bare desktop first: after a case that keeps the tooltip open, the next step would
        // otherwise only rest on the same owner and open nothing.
        Step(300, 250);
        Step(110, 120);
        ASSERT_EQ(m_pManager->m_pTooltipOwner, m_pWindow) << rCase.m_pName;
        rCase.m_pfnChange(*m_pWindow);
        EXPECT_EQ(m_pManager->m_pTooltipLabel->IsVisible(), !rCase.m_bCloses) << rCase.m_pName;
        EXPECT_EQ(m_pManager->m_pTooltipOwner == nullptr, rCase.m_bCloses) << rCase.m_pName;
    }
    delete m_pWindow; // closed by the last case
}

TEST_F(oSUIManagerTooltipTest, ADelegatesPopupShowsAtThePointAndIsDeletedAfterTheMouseLeaves)
{
    oSPopupMaker oMaker;
    oMaker.m_pDesktop = m_pDesktop;
    m_pWindow->m_oTooltipDelegate.Set(&oMaker, &MakePopup);
    Step(110, 120);
    ASSERT_NE(oMaker.m_pPopup, nullptr);
    // A copy for the checks below, all of which come before Update() deletes the popup.
    oCUIWindow* pPopup = oMaker.m_pPopup;
    EXPECT_EQ(m_pWindow->GetPopup(), pPopup);
    EXPECT_TRUE(pPopup->IsVisible());
    EXPECT_FLOAT_EQ(pPopup->m_fFadeDuration, 0.5f);
    EXPECT_FALSE(pPopup->TakesMouse());
    // The point inside the window, (10, 20), plus (15, 15). Unlike for the label, neither the
    // window's root position nor (5, 5) is added.
    EXPECT_EQ(pPopup->m_iX, 25);
    EXPECT_EQ(pPopup->m_iY, 35);
    EXPECT_EQ(m_pDesktop->GetLastChild(), pPopup);
    EXPECT_FALSE(m_pManager->m_pTooltipLabel->IsVisible());

    Step(300, 250);
    EXPECT_EQ(m_pWindow->GetPopup(), nullptr);
    EXPECT_FALSE(pPopup->IsVisible());
    // Leaving drops the alpha to 0 at once, whatever the fade duration of 0.5 set when it was
    // shown.
    EXPECT_EQ(pPopup->m_fAlpha, 0.0f);
    ASSERT_EQ(m_pManager->m_vpReleaseList.Count(), 1u);
    EXPECT_EQ(m_pManager->m_vpReleaseList[0], pPopup);
    m_pManager->Update(oSTime{0.1f, 0.1f});
    EXPECT_EQ(m_pManager->m_vpReleaseList.Count(), 0u);
    // One hover asks the delegate once; neither the leave nor the update asks again.
    EXPECT_EQ(oMaker.m_iAsked, 1);
}

namespace
{
// The context is the window that owns the delegate, so that window goes while the manager is still
// in the tooltip step that called it. The query is left unanswered.
intptr_t DeleteOwnWindow(void* a_pWindow, void*)
{
    static_cast<oCUIWindow*>(a_pWindow)->CloseAndDelete();
    return 0;
}

// Deletes itself when it loses the focus.
class oCGoesOnFocusLost : public oCUIWindow
{
public:
    // Runs inside the manager's own focus change, so the caller must not use this window once the
    // handler returns.
    void OnFocusLost(oCUIWindow*) override { CloseAndDelete(); }
};
} // namespace

TEST_F(oSUIManagerTooltipTest, HandlersThatDestroyTheirWindowEndWhatRanThem)
{
    // A tooltip handler that deletes its window: the popup step ends.
    m_pWindow->m_oTooltipDelegate.Set(m_pWindow, &DeleteOwnWindow);
    Step(110, 120);
    EXPECT_EQ(m_pDesktop->FindDescendant("hint"), nullptr);
    EXPECT_EQ(m_pManager->m_pTooltipOwner, nullptr);

    // A modal window whose hiding hands on its focus and whose handler then
    // deletes it: popped, off the stack, nothing left naming it.
    oCGoesOnFocusLost* pModal = new oCGoesOnFocusLost;
    m_pManager->PushModal(pModal, true, false, m_pDesktop);
    // Without the focus the window would never lose it, its handler would not run and the checks
    // below would prove nothing.
    ASSERT_EQ(m_pManager->m_pFocusWindow, pModal);
    m_pManager->PopModal(pModal);
    EXPECT_EQ(m_pManager->m_vpModalStack.Count(), 0u);
    EXPECT_EQ(m_pManager->m_pFocusWindow, m_pDesktop);

    // The same from the deletion list.
    pModal = new oCGoesOnFocusLost;
    m_pManager->PushModal(pModal, true, false, m_pDesktop);
    // The window is now on both the modal stack and the release list, and deletes itself while
    // Update() is releasing it. Both must end up empty, with no second delete.
    m_pManager->QueueRelease(pModal);
    m_pManager->Update(oSTime{0.1f, 0.1f});
    EXPECT_EQ(m_pManager->m_vpModalStack.Count(), 0u);
    EXPECT_EQ(m_pManager->m_vpReleaseList.Count(), 0u);
}

// The popup is a child of the desktop and not of its owner, so destroying one doesn't reach the
// other through the tree; the link between them has to be cleared from either side.
TEST_F(oSUIManagerTooltipTest, APopupAndItsOwnerInDifferentTreesForgetEachOtherAsEitherGoes)
{
    oSPopupMaker oMaker;
    oMaker.m_pDesktop = m_pDesktop;
    m_pWindow->m_oTooltipDelegate.Set(&oMaker, &MakePopup);
    Step(110, 120);
    ASSERT_EQ(m_pWindow->GetPopup(), oMaker.m_pPopup);
    // The owner leaves the desktop; its popup, a child of the desktop, goes.
    m_pDesktop->RemoveChild(m_pWindow);
    oMaker.m_pPopup->CloseAndDelete();
    EXPECT_EQ(m_pWindow->GetPopup(), nullptr);
    delete m_pWindow;

    // The other way round: the owner goes first and queues its popup.
    oCUIWindow* pOwner = AddWindow("", 200, 100);
    // The first popup is gone. Null makes MakePopup() create a new one instead of handing out the
    // dangling pointer.
    oMaker.m_pPopup = nullptr;
    pOwner->m_oTooltipDelegate.Set(&oMaker, &MakePopup);
    Step(210, 120);
    ASSERT_NE(pOwner->GetPopup(), nullptr);
    m_pDesktop->RemoveChild(pOwner);
    delete pOwner;
    // The popup is queued and not yet deleted when its owner goes, and the first popup left no
    // entry behind.
    ASSERT_EQ(m_pManager->m_vpReleaseList.Count(), 1u);
    EXPECT_EQ(m_pManager->m_vpReleaseList[0], oMaker.m_pPopup);
}

TEST_F(oSUIManagerTooltipTest, AMessageIsAModalWindowThatOkQueuesForTheNextUpdate)
{
    struct oSCase
    {
        const char* m_pText;
        bool m_bLabelText;
    };
    // The empty text still gets a label, only without text. The second round also shows that the
    // first message left no modal window, block or queued entry behind.
    static const oSCase s_aCases[] = {{"", false}, {"Saved.", true}};
    for (const oSCase& rCase : s_aCases)
    {
        oCUIWindow* pMessage = m_pManager->ShowMessage(rCase.m_pText);
        ASSERT_NE(pMessage, nullptr);
        EXPECT_EQ(m_pManager->GetTopModal(), pMessage);
        EXPECT_EQ(pMessage->GetParent(), m_pDesktop);
        // The fixture's window stands for whatever lies beside the message: it is blocked while
        // the message is open and freed with it.
        EXPECT_TRUE(m_pWindow->m_bBlocked);
        EXPECT_FLOAT_EQ(pMessage->m_fFadeDuration, 0.25f);
        oCUILabel* pLabel = pMessage->FindChildOfClass<oCUILabel>();
        oCUIButton* pOk = pMessage->FindChildOfClass<oCUIButton>();
        ASSERT_NE(pLabel, nullptr);
        ASSERT_NE(pOk, nullptr);
        EXPECT_EQ(pLabel->GetText().IsEmpty(), !rCase.m_bLabelText) << rCase.m_pText;
        EXPECT_FALSE(pLabel->GetDrawFrame());
        EXPECT_STREQ(pOk->GetText().GetText(), "Ok");
        EXPECT_EQ(pOk->m_aiMargins[oCUIWindow::SideLeft], 10);
        // Centred in the desktop.
        EXPECT_EQ(pMessage->m_iX, (m_pDesktop->m_iWidth - pMessage->m_iWidth) / 2) << rCase.m_pText;

        // "Ok" clicked: queued, still there until the next update.
        oSUIMouseEvent oClick;
        oClick.m_pWindow = pOk;
        // Calls the delegate directly, so the click doesn't depend on mouse routing or on where
        // the button lies.
        pOk->m_oClickDelegate.Invoke(&oClick);
        // The button belongs to the message, so deleting at once would destroy it while its own
        // click is being handled.
        EXPECT_EQ(m_pManager->GetTopModal(), pMessage);
        ASSERT_EQ(m_pManager->m_vpReleaseList.Count(), 1u);
        // Deletes the message with its label and button; from here on just the manager and the
        // fixture's window may be read.
        m_pManager->Update(oSTime{0.1f, 0.1f});
        EXPECT_EQ(m_pManager->GetTopModal(), nullptr);
        EXPECT_FALSE(m_pWindow->m_bBlocked);
    }
}
