#include "Engine/Application/oCursor.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The windows' side of the mouse step, the drag and the focus, through the
// real manager: which windows are reached, hovered, pressed and focused.
namespace
{
std::vector<std::string> g_vMouseLog;

class oCMouseTestWindow : public oCUIWindow
{
public:
    oCMouseTestWindow(const char* a_pName, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight)
    {
        SetName(a_pName);
        SetInsets(0, 0);
        SetPosition(a_iX, a_iY);
        SetSize(a_iWidth, a_iHeight);
    }
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override
    {
        g_vMouseLog.push_back(Name() + " mouse " + std::to_string(a_iX) + "," + std::to_string(a_iY));
        oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    }
    void OnMouseLeave() override
    {
        g_vMouseLog.push_back(Name() + " leave");
        oCUIWindow::OnMouseLeave();
    }
    void OnDragDrop(oSUIDragEvent& a_rEvent) override
    {
        g_vMouseLog.push_back(Name() + (a_rEvent.m_bStarting ? " drag start " : a_rEvent.m_bDrop ? " drop " : " over ") +
                              std::to_string(a_rEvent.m_iX) + "," + std::to_string(a_rEvent.m_iY));
        if (m_pDragItem && a_rEvent.m_bStarting)
        {
            auto* pPayload = static_cast<oSUIDragData*>(a_rEvent.m_pPayload);
            pPayload->m_vItems.Add(m_pDragItem);
            a_rEvent.m_bAccepted = true;
        }
        if (m_bAcceptDrop && !a_rEvent.m_bStarting)
        {
            a_rEvent.m_bAccepted = true;
            a_rEvent.m_sDescription.AssignCStr("into ");
            a_rEvent.m_sDescription.AppendCStr(GetName().GetText());
            if (a_rEvent.m_bDrop)
                a_rEvent.m_pPayload->m_vItems.Clear();
        }
        if (a_rEvent.m_bStarting && m_fnOnDragStart)
            m_fnOnDragStart();
    }
    void OnFocusGained() override { g_vMouseLog.push_back(Name() + " gained"); }
    void OnFocusLost(oCUIWindow* a_pNew) override
    {
        g_vMouseLog.push_back(Name() + " lost to " + (a_pNew ? a_pNew->GetName().GetText() : "none"));
        if (m_pCloseOnLost)
            m_pCloseOnLost->CloseAndDelete();
        if (m_fnOnLost)
            m_fnOnLost();
    }
    std::string Name() const { return GetName().GetText(); }

    void* m_pDragItem = nullptr;
    bool m_bAcceptDrop = false;
    oCUIWindow* m_pCloseOnLost = nullptr;
    std::function<void()> m_fnOnDragStart;
    std::function<void()> m_fnOnLost;
};

oSUIMouseState Mouse(bool a_bLeftDown, bool a_bLeftPressed, bool a_bLeftReleased)
{
    oSUIMouseState oMouse;
    oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = a_bLeftDown;
    oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = a_bLeftPressed;
    oMouse.m_aButtons[oSUIMouseState::Left].m_bReleased = a_bLeftReleased;
    return oMouse;
}

class oSUIManagerMouseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_vMouseLog.clear();
        m_pManager = new oSUIManager;
        m_pDesktop = m_pManager->CreateDesktop();
        m_pDesktop->SetSize(400, 300);
    }
    void TearDown() override { delete m_pManager; }
    oCMouseTestWindow* Add(oCUIWindow* a_pParent, const char* a_pName, int32_t a_iX, int32_t a_iY, int32_t a_iWidth,
                           int32_t a_iHeight)
    {
        oCMouseTestWindow* pWindow = new oCMouseTestWindow(a_pName, a_iX, a_iY, a_iWidth, a_iHeight);
        a_pParent->AddChild(pWindow);
        return pWindow;
    }
    void Step(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
    {
        g_vMouseLog.clear();
        m_pManager->RouteMouse(m_pDesktop, a_iX, a_iY, &a_rMouse);
    }
    oSUIManager* m_pManager = nullptr;
    oCUIDesktop* m_pDesktop = nullptr;
};

TEST_F(oSUIManagerMouseTest, TheTopChildThatTakesTheMouseIsReachedAndHovered)
{
    oCMouseTestWindow* pLower = Add(m_pDesktop, "lower", 10, 10, 100, 100);
    oCMouseTestWindow* pUpper = Add(m_pDesktop, "upper", 50, 50, 100, 100);
    oCMouseTestWindow* pGlass = Add(m_pDesktop, "glass", 0, 0, 400, 300);
    pGlass->SetTakesMouse(false);
    oCMouseTestWindow* pInner = Add(pUpper, "inner", 5, 5, 20, 20);
    pUpper->SetInsets(4, 2);
    pUpper->m_iScrollX = 1;

    struct oSCase
    {
        const char* m_pName;
        int32_t m_iX, m_iY;
        std::vector<std::string> m_vLog;
        oCUIWindow* m_pHovered;
    };
    const oSCase aCases[] = {
        // The glass does not take the mouse: reached, then the search goes on.
        {"only the lower one holds it", 20, 20, {"glass mouse 20,20", "lower mouse 10,10"}, pLower},
        // Both hold it: the upper one alone is reached, in its client area
        // (less its insets and scroll); the lower one, hovered, leaves.
        {"overlap", 80, 80, {"glass mouse 80,80", "upper mouse 25,28", "lower leave"}, pUpper},
        // The deepest window that takes the mouse is hovered.
        {"inner", 65, 65, {"glass mouse 65,65", "upper mouse 10,13", "inner mouse 5,8"}, pInner},
        {"outside every child", 300, 20, {"glass mouse 300,20", "upper leave", "inner leave"}, nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        Step(rCase.m_iX, rCase.m_iY, oSUIMouseState{});
        EXPECT_EQ(g_vMouseLog, rCase.m_vLog);
        EXPECT_EQ(m_pManager->m_pMouseTarget, rCase.m_pHovered);
        for (oCUIWindow* pWindow : {static_cast<oCUIWindow*>(pLower), static_cast<oCUIWindow*>(pUpper),
                                    static_cast<oCUIWindow*>(pInner)})
            EXPECT_EQ(pWindow->IsHovered(),
                      pWindow == rCase.m_pHovered || (pWindow == pUpper && rCase.m_pHovered == pInner))
                << pWindow->GetName().GetText();
    }
}

TEST_F(oSUIManagerMouseTest, APressFocusesAWindowThatFocusesOnClick)
{
    oCMouseTestWindow* pFocusing = Add(m_pDesktop, "focusing", 0, 0, 100, 100);
    oCMouseTestWindow* pPlain = Add(m_pDesktop, "plain", 200, 0, 100, 100);
    pPlain->m_uFlags &= ~oCUIWindow::FlagFocusOnClick;
    oCMouseTestWindow* pChild = Add(pFocusing, "child", 10, 10, 20, 20);

    struct oSCase
    {
        const char* m_pName;
        int32_t m_iX, m_iY;
        bool m_bPress;
        oCUIWindow* m_pFocus;
        oCUIWindow* m_pPressed;
    };
    const oSCase aCases[] = {
        {"moving over gives no focus", 50, 50, false, nullptr, nullptr},
        {"a press does", 50, 50, true, pFocusing, pFocusing},
        // The deepest window takes the press; its parent is not pressed too.
        {"the child's press", 15, 15, true, pChild, pChild},
        {"a window without focus on click keeps the focus where it is", 250, 50, true, pChild, nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        Step(rCase.m_iX, rCase.m_iY, Mouse(rCase.m_bPress, rCase.m_bPress, false));
        EXPECT_EQ(m_pManager->m_pFocusWindow, rCase.m_pFocus);
        EXPECT_EQ(m_pManager->m_pPressTarget, rCase.m_pPressed);
        Step(rCase.m_iX, rCase.m_iY, Mouse(false, false, rCase.m_bPress));
    }
}

TEST_F(oSUIManagerMouseTest, CaptureKeepsOthersFromBeingHovered)
{
    oCMouseTestWindow* pCapture = Add(m_pDesktop, "capture", 0, 0, 50, 50);
    oCMouseTestWindow* pOther = Add(m_pDesktop, "other", 100, 100, 50, 50);
    m_pManager->SetCapture(pCapture);
    // The capture window alone is asked, at its own coordinates, and is hovered.
    Step(120, 120, oSUIMouseState{});
    EXPECT_EQ(g_vMouseLog, (std::vector<std::string>{"capture mouse 120,120"}));
    EXPECT_EQ(m_pManager->m_pMouseTarget, pCapture);
    // Reached through the desktop while captured elsewhere, a window is not hovered.
    m_pManager->m_pMouseTarget = nullptr;
    m_pDesktop->DispatchMouse(120, 120, oSUIMouseState{});
    EXPECT_EQ(m_pManager->m_pMouseTarget, nullptr);
    m_pManager->SetCapture(nullptr);
    EXPECT_FALSE(pOther->HasFocus());
}

TEST_F(oSUIManagerMouseTest, ADragStartsAfterFourPixelsAndIsDropped)
{
    static int s_iItem = 0;
    oCMouseTestWindow* pSource = Add(m_pDesktop, "source", 0, 0, 100, 100);
    pSource->m_pDragItem = &s_iItem;
    oCMouseTestWindow* pTarget = Add(m_pDesktop, "target", 200, 0, 100, 100);
    pTarget->m_bAcceptDrop = true;
    oCMouseTestWindow* pInTarget = Add(pTarget, "in target", 10, 10, 30, 30);

    struct oSCase
    {
        const char* m_pName;
        int32_t m_iX, m_iY;
        oSUIMouseState m_oMouse;
        std::vector<std::string> m_vDragLog;
        bool m_bDragging;
    };
    const oSCase aCases[] = {
        {"press (it focuses on click)", 50, 50, Mouse(true, true, false), {"source gained"}, false},
        {"3 pixels do not start it", 51, 52, Mouse(true, false, false), {}, false},
        {"4 pixels do", 52, 52, Mouse(true, false, false), {"source drag start 52,52"}, true},
        // Over a window: the target and then its child under the point are offered it.
        {"over the target", 220, 20, Mouse(true, false, false), {"target over 20,20", "in target over 10,10"}, true},
        {"dropped", 220, 20, Mouse(false, false, true), {"target drop 20,20"}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        Step(rCase.m_iX, rCase.m_iY, rCase.m_oMouse);
        std::vector<std::string> vDragLog;
        for (const std::string& rLine : g_vMouseLog)
            if (rLine.find(" mouse ") == std::string::npos && rLine.find(" leave") == std::string::npos)
                vDragLog.push_back(rLine);
        EXPECT_EQ(vDragLog, rCase.m_vDragLog);
        EXPECT_EQ(m_pManager->m_oDrag.IsDragging(), rCase.m_bDragging);
    }
    EXPECT_STREQ(m_pManager->m_oDrag.m_sDropText.GetText(), "into target");
    EXPECT_EQ(m_pManager->m_pPressWindow, nullptr);
    (void)pInTarget;
}

TEST_F(oSUIManagerMouseTest, FocusChangesTellTheOldThenTheNewFocus)
{
    oCMouseTestWindow* pFirst = Add(m_pDesktop, "first", 0, 0, 10, 10);
    oCMouseTestWindow* pSecond = Add(m_pDesktop, "second", 0, 0, 10, 10);
    oCUIWindow::SetFocus(pFirst);
    oCUIWindow::SetFocus(pFirst);
    oCUIWindow::SetFocus(pSecond);
    EXPECT_TRUE(pSecond->HasFocus());
    EXPECT_TRUE(m_pDesktop->HasFocusWithin());
    EXPECT_FALSE(pFirst->HasFocusWithin());
    oCUIWindow::ClearFocus();
    EXPECT_EQ(g_vMouseLog,
              (std::vector<std::string>{"first gained", "first lost to second", "second gained", "second lost to none"}));
    // The old focus closes the new one while it loses the focus: the closed
    // window is forgotten and not told it gained it.
    g_vMouseLog.clear();
    oCUIWindow::SetFocus(pFirst);
    pFirst->m_pCloseOnLost = pSecond;
    oCUIWindow::SetFocus(pSecond);
    EXPECT_EQ(g_vMouseLog, (std::vector<std::string>{"first gained", "first lost to second"}));
    EXPECT_EQ(m_pManager->m_pFocusWindow, nullptr);
}

TEST_F(oSUIManagerMouseTest, AWindowDeletedByAHandlerEndsTheStep)
{
    // The upper window deletes itself and its lower sibling from its mouse
    // delegate: the step ends without touching either (AddressSanitizer).
    oCMouseTestWindow* pLower = Add(m_pDesktop, "lower", 0, 0, 100, 100);
    oCMouseTestWindow* pUpper = Add(m_pDesktop, "upper", 0, 0, 100, 100);
    pUpper->SetTakesMouse(false);
    Step(20, 20, oSUIMouseState{});
    ASSERT_TRUE(pLower->IsHovered());
    struct oSDeleter
    {
        oCUIWindow* m_pLower;
        oCUIWindow* m_pUpper;
        void OnMouse(void*)
        {
            m_pLower->CloseAndDelete();
            m_pUpper->CloseAndDelete();
        }
    } oDeleter{pLower, pUpper};
    pUpper->m_oMouseDelegate = oSCallback::Bind<&oSDeleter::OnMouse>(&oDeleter);
    Step(20, 20, oSUIMouseState{});
    EXPECT_EQ(g_vMouseLog, (std::vector<std::string>{"upper mouse 20,20"}));
    EXPECT_EQ(m_pDesktop->GetChildCount(), 0u);
    EXPECT_EQ(m_pManager->m_pMouseTarget, nullptr);
    Step(20, 20, oSUIMouseState{});
}

TEST_F(oSUIManagerMouseTest, ACaptureWindowClosedByItsHandlerIsNotHovered)
{
    // In no tree, the window unlinks nothing as it closes: the close alone
    // must end its step, or it becomes the hovered window once forgotten.
    oCMouseTestWindow* pCapture = new oCMouseTestWindow("capture", 0, 0, 50, 50);
    struct oSCloser
    {
        oCUIWindow* m_pWindow;
        void OnMouse(void*) { m_pWindow->DeleteLater(); }
    } oCloser{pCapture};
    pCapture->m_oMouseDelegate = oSCallback::Bind<&oSCloser::OnMouse>(&oCloser);
    m_pManager->SetCapture(pCapture);
    Step(10, 10, Mouse(true, true, false));
    EXPECT_EQ(m_pManager->m_pCaptureWindow, nullptr);
    EXPECT_EQ(m_pManager->m_pMouseTarget, nullptr);
    EXPECT_EQ(m_pManager->m_pPressTarget, nullptr);
    EXPECT_EQ(m_pManager->m_pPressWindow, nullptr);
    EXPECT_EQ(m_pManager->m_pFocusWindow, nullptr);
    m_pManager->Update(oSTime{});
}

TEST_F(oSUIManagerMouseTest, ACaptureWindowAHandlerClosesIsForgottenAlsoWhenClosedBefore)
{
    // The capture window is in no tree. Closed before or not, a handler that
    // closes it (again) during its step has the manager forget it: the step
    // must not name it afterwards as hovered, pressed, focused or drag source.
    enum class oEEvent
    {
        Mouse,     // its mouse delegate, on a press
        DragStart, // the drag it starts, a right press beside the held left
        FocusLost, // the old focus's loss, as the press focuses it
    };
    enum class oEAct
    {
        DeleteLater,
        Close,
        CloseAndDelete,
    };
    struct oSCase
    {
        const char* m_pName;
        oEEvent m_eEvent;
        oEAct m_eAct;
    };
    const oSCase aCases[] = {
        {"mouse delegate, delete later", oEEvent::Mouse, oEAct::DeleteLater},
        {"mouse delegate, close", oEEvent::Mouse, oEAct::Close},
        {"mouse delegate, close and delete", oEEvent::Mouse, oEAct::CloseAndDelete},
        {"drag start, delete later", oEEvent::DragStart, oEAct::DeleteLater},
        {"drag start, close", oEEvent::DragStart, oEAct::Close},
        {"drag start, close and delete", oEEvent::DragStart, oEAct::CloseAndDelete},
        {"focus lost, delete later", oEEvent::FocusLost, oEAct::DeleteLater},
        {"focus lost, close", oEEvent::FocusLost, oEAct::Close},
        {"focus lost, close and delete", oEEvent::FocusLost, oEAct::CloseAndDelete},
    };
    for (const oSCase& rCase : aCases)
        for (const bool bClosedBefore : {false, true})
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + (bClosedBefore ? ", closed before" : ""));
            oCMouseTestWindow* pOld = Add(m_pDesktop, "old", 300, 200, 20, 20);
            oCMouseTestWindow* pCapture = new oCMouseTestWindow("capture", 0, 0, 50, 50);
            if (bClosedBefore)
                pCapture->Close();
            const oCLifeGuard oAlive(pCapture->GetLifeAnchor());
            const std::function<void()> fnAct = [pCapture, eAct = rCase.m_eAct]()
            {
                if (eAct == oEAct::DeleteLater)
                    pCapture->DeleteLater();
                else if (eAct == oEAct::Close)
                    pCapture->Close();
                else
                    pCapture->CloseAndDelete();
            };
            struct oSActor
            {
                std::function<void()> m_fnAct;
                void OnMouse(void*)
                {
                    if (m_fnAct)
                        std::exchange(m_fnAct, nullptr)();
                }
            } oActor;
            oCUIWindow::SetFocus(pOld);
            m_pManager->SetCapture(pCapture);
            oSUIMouseState oPress = Mouse(true, true, false);
            if (rCase.m_eEvent == oEEvent::Mouse)
            {
                oActor.m_fnAct = fnAct;
                pCapture->m_oMouseDelegate = oSCallback::Bind<&oSActor::OnMouse>(&oActor);
            }
            else if (rCase.m_eEvent == oEEvent::FocusLost)
                pOld->m_fnOnLost = fnAct;
            else
            {
                // Pressed first (it takes the focus), then moved far enough
                // with the right button pressed as well.
                Step(10, 10, oPress);
                ASSERT_EQ(m_pManager->m_pFocusWindow, pCapture);
                pCapture->m_fnOnDragStart = fnAct;
                oPress = Mouse(true, false, false);
                oPress.m_aButtons[oSUIMouseState::Right].m_bDown = true;
                oPress.m_aButtons[oSUIMouseState::Right].m_bPressed = true;
            }
            Step(20, 20, oPress);
            const std::pair<const char*, oCUIWindow*> aFields[] = {
                {"capture", m_pManager->m_pCaptureWindow},    {"mouse target", m_pManager->m_pMouseTarget},
                {"press target", m_pManager->m_pPressTarget}, {"drag source", m_pManager->m_pPressWindow},
                {"focus", m_pManager->m_pFocusWindow},        {"key routing", m_pManager->m_pKeyRoutingWindow},
            };
            for (const auto& [pField, pWindow] : aFields)
                EXPECT_NE(pWindow, pCapture) << pField;
            // The mouse delegate ends the step before the press would move
            // the focus; otherwise the forgotten window had it.
            EXPECT_EQ(m_pManager->m_pFocusWindow, rCase.m_eEvent == oEEvent::Mouse ? pOld : nullptr);
            pOld->m_fnOnLost = nullptr;
            pOld->CloseAndDelete();
            m_pManager->Update(oSTime{});
            if (rCase.m_eAct == oEAct::Close && oAlive.IsAlive())
                delete pCapture;
        }
}

TEST_F(oSUIManagerMouseTest, TabGoesOnIntoTheFollowingSiblingsOfTheContainer)
{
    // desktop: panel A (box A1: edit A1, box A2: edit A2), a hidden panel
    // (edit H), panel B (box B: edit B).
    oCMouseTestWindow* pPanelA = Add(m_pDesktop, "panel A", 0, 0, 100, 100);
    oCMouseTestWindow* pBoxA1 = Add(pPanelA, "box A1", 0, 0, 50, 20);
    oCMouseTestWindow* pEditA1 = Add(pBoxA1, "edit A1", 0, 0, 40, 10);
    oCMouseTestWindow* pBoxA2 = Add(pPanelA, "box A2", 0, 30, 50, 20);
    oCMouseTestWindow* pEditA2 = Add(pBoxA2, "edit A2", 0, 0, 40, 10);
    oCMouseTestWindow* pHidden = Add(m_pDesktop, "hidden", 0, 0, 100, 100);
    oCMouseTestWindow* pEditH = Add(pHidden, "edit H", 0, 0, 40, 10);
    pHidden->SetVisible(false, true);
    oCMouseTestWindow* pPanelB = Add(m_pDesktop, "panel B", 0, 0, 100, 100);
    oCMouseTestWindow* pBoxB = Add(pPanelB, "box B", 0, 0, 50, 20);
    oCMouseTestWindow* pEditB = Add(pBoxB, "edit B", 0, 0, 40, 10);
    for (oCUIWindow* pEdit : {pEditA1, pEditA2, pEditH, pEditB})
        pEdit->m_uFlags |= oCUIWindow::FlagTabStop;

    struct oSCase
    {
        const char* m_pName;
        oCUIWindow* m_pParent;
        oCUIWindow* m_pCurrent;
        bool m_bBackward;
        oCUIWindow* m_pFound;
    };
    const oSCase aCases[] = {
        {"into the next box", pPanelA, pBoxA1, false, pEditA2},
        {"out of the last box, past the hidden panel, into panel B", pBoxA2, pEditA2, false, pEditB},
        {"backward, past the hidden panel, into panel A's last box", pBoxB, pEditB, true, pEditA2},
        {"backward within panel A", pPanelA, pBoxA2, true, pEditA1},
        {"past the last one there is none", pBoxB, pEditB, false, nullptr},
        // A sibling's own tab stop is not one: only its subtree is searched.
        {"a tab-stop sibling itself", pBoxA2, pEditA2, false, pEditB},
        // A hidden current window is not recognised among its siblings.
        {"a hidden current window", pPanelA, pHidden, false, pEditB},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCUIWindow::SetFocus(pEditA1);
        EXPECT_EQ(oCUIWindow::FocusNext(rCase.m_pParent, rCase.m_pCurrent, rCase.m_bBackward), rCase.m_pFound);
        EXPECT_EQ(m_pManager->m_pFocusWindow, rCase.m_pFound ? rCase.m_pFound : pEditA1);
    }
    EXPECT_EQ(oCUIWindow::FindTabStop(m_pDesktop, false), pEditA1);
    EXPECT_EQ(oCUIWindow::FindTabStop(m_pDesktop, true), pEditB);
    EXPECT_EQ(oCUIWindow::FindTabStop(pEditA1, false), nullptr) << "the window itself is not tested";
}

TEST_F(oSUIManagerMouseTest, DirectionalNavigationSearchesTheConeLevelByLevel)
{
    // panel: a 2 x 2 grid of buttons and a group that is not navigable
    // itself around one button; beside the panel, one more button.
    oCMouseTestWindow* pPanel = Add(m_pDesktop, "panel", 0, 0, 180, 100);
    oCMouseTestWindow* p00 = Add(pPanel, "00", 0, 0, 20, 20);
    oCMouseTestWindow* p10 = Add(pPanel, "10", 40, 0, 20, 20);
    oCMouseTestWindow* p01 = Add(pPanel, "01", 0, 40, 20, 20);
    oCMouseTestWindow* p11 = Add(pPanel, "11", 40, 40, 20, 20);
    oCMouseTestWindow* pGroup = Add(pPanel, "group", 100, 0, 60, 60);
    oCMouseTestWindow* pInGroup = Add(pGroup, "in group", 10, 10, 20, 20);
    oCMouseTestWindow* pOther = Add(m_pDesktop, "other", 200, 0, 20, 20);
    for (oCUIWindow* pButton : {p00, p10, p01, p11, pInGroup, pOther})
        pButton->m_uFlags |= oCUIWindow::FlagPadNavigable;
    const float fDiagonal = 0.70710678f;

    struct oSCase
    {
        const char* m_pName;
        oCUIWindow* m_pFrom;
        float m_fX, m_fY;
        const oCUIWindow* m_pLimit;
        oCUIWindow* m_pFound;
    };
    const oSCase aCases[] = {
        {"right: the nearest in the cone", p00, 1.0f, 0.0f, nullptr, p10},
        {"down", p00, 0.0f, 1.0f, nullptr, p01},
        // Two at the same distance: the first in the list.
        {"up and left", p11, -fDiagonal, -fDiagonal, nullptr, p10},
        {"up and mostly left", p11, -0.8f, -0.6f, nullptr, p01},
        // 45 degrees off is inside the cone (cosine 0.707).
        {"45 degrees off", p01, 0.0f, -1.0f, nullptr, p00},
        {"into a group that is not navigable itself", p10, 1.0f, 0.0f, nullptr, pInGroup},
        {"nothing to the left at any level", p00, -1.0f, 0.0f, nullptr, nullptr},
        {"out of the group and the panel", pInGroup, 1.0f, 0.0f, nullptr, pOther},
        {"not past the limit", pInGroup, 1.0f, 0.0f, pGroup, nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        EXPECT_EQ(oCUIWindow::FindNavigationTarget(rCase.m_pFrom, rCase.m_fX, rCase.m_fY, rCase.m_pLimit),
                  rCase.m_pFound);
    }
    // Disabled, blocked and hidden windows are no targets.
    pOther->SetEnabled(false);
    EXPECT_EQ(oCUIWindow::FindNavigationTarget(pInGroup, 1.0f, 0.0f, nullptr), nullptr);
    pOther->SetEnabled(true);
    pOther->m_bBlocked = true;
    EXPECT_EQ(oCUIWindow::FindNavigationTarget(pInGroup, 1.0f, 0.0f, nullptr), nullptr);
    pOther->m_bBlocked = false;

    // NavigateFocus moves the focus of a subtree that holds it.
    oCUIWindow::SetFocus(p00);
    EXPECT_EQ(pOther->NavigateFocus(1.0f, 0.0f), nullptr) << "not holding the focus";
    EXPECT_EQ(pPanel->NavigateFocus(0.0f, 0.0f), p00);
    EXPECT_EQ(pPanel->NavigateFocus(-1.0f, 0.0f), p00);
    EXPECT_EQ(pPanel->NavigateFocus(1.0f, 0.0f), p10);
    EXPECT_EQ(m_pManager->m_pFocusWindow, p10);

    // A navigable child first, before any deeper one.
    EXPECT_EQ(m_pDesktop->FindFirstNavigable(), pOther);
    EXPECT_EQ(pPanel->FindFirstNavigable(), p00);
    p00->SetVisible(false, true);
    EXPECT_EQ(pPanel->FindFirstNavigable(), p10);
    pOther->SetVisible(false, true);
    EXPECT_EQ(m_pDesktop->FindFirstNavigable(), p10);
    EXPECT_EQ(pGroup->FindFirstNavigable(), pInGroup);
}

// A menu opened by keys over a resting pointer: the pointer hovers nothing
// until the player moves it. What counts as a move is decided by where the
// system has the pointer, when the routing says so: the window's events may
// bring the position that was already true frames later (a window whose
// first motion event comes after the menu opened), and the program's own
// warps are no moves either.
TEST_F(oSUIManagerMouseTest, ARestingPointerHoversNothingUntilThePlayerMovesIt)
{
    oCMouseTestWindow* pEntry = Add(m_pDesktop, "entry", 100, 100, 100, 50);
    const auto fnSystem = [](int32_t a_iX, int32_t a_iY) {
        oSUIMouseState oMouse;
        oMouse.m_bHasSystemPointer = true;
        oMouse.m_aiSystemPointer[0] = a_iX;
        oMouse.m_aiSystemPointer[1] = a_iY;
        return oMouse;
    };
    oSUIMouseState oWheel;
    oWheel.m_iWheel = -1;
    struct oSStep
    {
        int32_t m_iX, m_iY;
        oSUIMouseState m_oMouse;
        bool m_bWarpBefore;
        bool m_bHovered; // the entry, after the step
    };
    struct oSCase
    {
        const char* m_pName;
        std::vector<oSStep> m_vSteps;
    };
    const oSCase aCases[] = {
        // Without the system's position the routed one decides.
        {"routed position, resting then moved",
         {{150, 120, oSUIMouseState{}, false, false},
          {150, 120, oSUIMouseState{}, false, false},
          {151, 120, oSUIMouseState{}, false, true}}},
        // The events' position arrives late (first the window's corner,
        // then the pointer's real place over the entry) while the system's
        // pointer never moved: still resting.
        {"late events, pointer still",
         {{0, 0, fnSystem(700, 500), false, false},
          {150, 120, fnSystem(700, 500), false, false},
          {150, 120, fnSystem(700, 500), false, false},
          {160, 125, fnSystem(710, 505), false, true}}},
        // The program warps the pointer to the entry: recorded, not a move;
        // the player's next move ends the rest.
        {"program warp",
         {{10, 10, fnSystem(560, 390), false, false},
          {150, 120, fnSystem(700, 500), true, false},
          {150, 120, fnSystem(700, 500), false, false},
          {150, 121, fnSystem(700, 501), false, true}}},
        // A press or the wheel where the pointer rests acts at once.
        {"press", {{150, 120, fnSystem(700, 500), false, false}, {150, 120, [&] {
                        oSUIMouseState oMouse = fnSystem(700, 500);
                        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = true;
                        oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = true;
                        return oMouse;
                    }(),
                                                                              false, true}}},
        {"wheel", {{150, 120, oSUIMouseState{}, false, false}, {150, 120, oWheel, false, true}}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Start hovering nothing, then the keys: the pointer rests.
        Step(390, 290, oSUIMouseState{});
        ASSERT_FALSE(pEntry->IsHovered());
        m_pManager->RestPointer();
        for (uint32_t i = 0; i < rCase.m_vSteps.size(); ++i)
        {
            SCOPED_TRACE(i);
            const oSStep& rStep = rCase.m_vSteps[i];
            if (rStep.m_bWarpBefore)
                oNotePointerWarp();
            Step(rStep.m_iX, rStep.m_iY, rStep.m_oMouse);
            EXPECT_EQ(pEntry->IsHovered(), rStep.m_bHovered);
            EXPECT_EQ(m_pManager->IsPointerResting(), !rStep.m_bHovered);
            EXPECT_EQ(m_pManager->m_pMouseTarget, rStep.m_bHovered ? pEntry : nullptr);
        }
    }
}

// The rest only holds the desktop back: a capture window still gets the
// mouse, and a new rest after a move rests again.
TEST_F(oSUIManagerMouseTest, ARestingPointerStillReachesTheCaptureAndRestsAgainAfterKeys)
{
    oCMouseTestWindow* pEntry = Add(m_pDesktop, "entry", 100, 100, 100, 50);
    oCMouseTestWindow* pCapture = Add(m_pDesktop, "capture", 0, 0, 20, 20);
    m_pManager->RestPointer();
    m_pManager->SetCapture(pCapture);
    Step(150, 120, oSUIMouseState{});
    EXPECT_EQ(g_vMouseLog, (std::vector<std::string>{"capture mouse 150,120"}));
    m_pManager->SetCapture(nullptr);
    Step(150, 120, oSUIMouseState{});
    EXPECT_TRUE(g_vMouseLog.empty());
    Step(151, 121, oSUIMouseState{});
    EXPECT_TRUE(pEntry->IsHovered());
    m_pManager->RestPointer();
    Step(151, 121, oSUIMouseState{});
    Step(151, 121, oSUIMouseState{});
    EXPECT_TRUE(g_vMouseLog.empty());
    EXPECT_TRUE(m_pManager->IsPointerResting());
}

} // namespace
