// Fuzzes the UI manager's input with operation sequences over a small tree:
// each group of input bytes is one operation (mouse step with buttons,
// key, character, add or move a window, close, delete now, delete later,
// modal push and pop, focus, capture, the frame's update, and handlers that
// close or delete windows from inside the mouse, key, focus and drag
// events), fades, tooltips and the popups a tooltip handler gives,
// highlight windows, messages and drawing the desktop. After every step
// each window pointer the manager keeps (focus, capture, hovered, pressed,
// drag source, key routing, tooltip owner, modal stack, release list) must
// name a live window; AddressSanitizer catches any use of a deleted one on
// the way, also by the desktop's update list and its drawing.
#include "Engine/Application/oSUIManager.h"
#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIHighlightWindow.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPictureButton.h"
#include "../UiToolkit/oUIFuzzNullDrawer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr uint32_t kuPoolSize = 10;

void EventsFuzzCheckAt(bool a_bCondition, int a_iLine)
{
    if (!a_bCondition)
    {
        std::fprintf(stderr, "oUIManagerEventsFuzz: check at line %d failed\n", a_iLine);
        std::abort();
    }
}
#define EventsFuzzCheck(a_bCondition) EventsFuzzCheckAt((a_bCondition), __LINE__)

// Draws nothing; the windows' tree walk is what runs.
// The null drawer with a scissor flag, so that windows which ask whether
// they are clipped get an answer that follows their calls.
class oCEventsFuzzDrawer : public oCUIFuzzNullDrawer
{
public:
    void ApplyClip() override { m_bScissor = true; }
    void ResetScissor() override { m_bScissor = false; }
    bool IsScissorApplied() const override { return m_bScissor; }
    bool m_bScissor = false;
};

class oCEventsFuzzWindow;
oCEventsFuzzWindow* s_apPool[kuPoolSize] = {};
oCUIDesktop* s_pDesktop = nullptr;
int s_iDragItem = 0;

enum : uint8_t
{
    ActNone = 0,
    ActCloseOther = 1,  // CloseAndDelete the target slot's window
    ActDeleteLater = 2, // DeleteLater on the target slot's window
    ActCloseSelf = 3,   // CloseAndDelete itself
    ActFocusOther = 4,  // gives the focus to the target
    ActCount = 5,
};

// A window whose handlers act on the pool; its slot empties when it goes.
class oCEventsFuzzWindow : public oCUIWindow
{
public:
    explicit oCEventsFuzzWindow(uint32_t a_uSlot) : m_uSlot(a_uSlot) { s_apPool[a_uSlot] = this; }
    ~oCEventsFuzzWindow() override
    {
        if (s_apPool[m_uSlot] == this)
            s_apPool[m_uSlot] = nullptr;
    }
    void Act(uint8_t a_uAct)
    {
        oCEventsFuzzWindow* pTarget = s_apPool[m_uTarget % kuPoolSize];
        switch (a_uAct % ActCount)
        {
        case ActCloseOther:
            if (pTarget && pTarget != this)
                pTarget->CloseAndDelete();
            break;
        case ActDeleteLater:
            if (pTarget)
            {
                s_apPool[pTarget->m_uSlot] = nullptr; // the manager owns it now
                pTarget->DeleteLater();
            }
            break;
        case ActCloseSelf:
            CloseAndDelete();
            break;
        case ActFocusOther:
            SetFocus(pTarget);
            break;
        default:
            break;
        }
    }
    void OnKey(oSUIKeyEvent& a_rEvent) override
    {
        a_rEvent.m_bStop = (m_uKeyAct & 0x80) != 0;
        Act(m_uKeyAct);
    }
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override
    {
        if (m_uMouseAct != ActNone && (m_uMouseAct & 0x40) != 0)
        {
            Act(m_uMouseAct);
            return;
        }
        oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    }
    void OnDragDrop(oSUIDragEvent& a_rEvent) override
    {
        if (a_rEvent.m_bStarting && (m_uDragAct & 1) != 0 && a_rEvent.m_pPayload)
        {
            a_rEvent.m_pPayload->m_vItems.Add(&s_iDragItem);
            a_rEvent.m_bAccepted = true;
        }
        else if (!a_rEvent.m_bStarting && (m_uDragAct & 2) != 0)
        {
            a_rEvent.m_bAccepted = true;
            a_rEvent.m_sDescription.AssignCStr("drop");
            if (a_rEvent.m_bDrop)
                a_rEvent.m_pPayload->m_vItems.Clear();
        }
        Act(m_uDragAct >> 2);
    }
    // Moving the focus from here again would go on without end between two
    // such windows: a handler's own affair, not the manager's.
    void OnFocusLost(oCUIWindow*) override
    {
        if (m_uFocusAct % ActCount != ActFocusOther)
            Act(m_uFocusAct);
    }

    // The tooltip handler: a popup window on the desktop (the window owns
    // it until it is queued for deletion).
    static intptr_t GivePopup(void* a_pWindow, void* a_pQuery)
    {
        oSUITooltipQuery& rQuery = *static_cast<oSUITooltipQuery*>(a_pQuery);
        oCEventsFuzzWindow& rWindow = *static_cast<oCEventsFuzzWindow*>(a_pWindow);
        if ((rWindow.m_uTooltipAct & 1) != 0 && s_pDesktop)
        {
            rQuery.m_pPopup = rWindow.GetPopup() ? rWindow.GetPopup() : s_pDesktop->CreateChild<oCUIWindow>();
            rQuery.m_pPopup->SetSize(10, 10);
        }
        rQuery.m_bHandled = (rWindow.m_uTooltipAct & 2) != 0;
        rWindow.Act(rWindow.m_uTooltipAct >> 2);
        return 0;
    }

    uint32_t m_uSlot;
    uint8_t m_uTooltipAct = 0;
    uint8_t m_uTarget = 0;
    uint8_t m_uKeyAct = 0;
    uint8_t m_uMouseAct = 0;
    uint8_t m_uDragAct = 0;
    uint8_t m_uFocusAct = 0;
};

bool IsLive(const oCUIWindow* a_pWindow)
{
    if (a_pWindow == nullptr || a_pWindow == s_pDesktop)
        return true;
    for (oCEventsFuzzWindow* pWindow : s_apPool)
        if (pWindow == a_pWindow)
            return true;
    // The windows the toolkit makes itself (popups, highlights, the
    // tooltip label) are live while they are in the desktop's tree.
    struct oSFind
    {
        static oEUIVisit Visit(oCUIWindow* a_pVisited, void* a_pWanted)
        {
            return a_pVisited == a_pWanted ? oEUIVisit::Stop : oEUIVisit::Enter;
        }
    };
    if (s_pDesktop && s_pDesktop->VisitDescendants(&oSFind::Visit, const_cast<oCUIWindow*>(a_pWindow)))
        return true;
    // So are the widgets a pool window owns, wherever that window is (a
    // pool window may be out of every tree).
    for (oCEventsFuzzWindow* pWindow : s_apPool)
        if (pWindow && pWindow->VisitDescendants(&oSFind::Visit, const_cast<oCUIWindow*>(a_pWindow)))
            return true;
    return false;
}

// Live, or queued for release (still allocated until the next update).
bool IsLiveOrQueued(const oSUIManager& a_rManager, const oCUIWindow* a_pWindow)
{
    if (IsLive(a_pWindow))
        return true;
    for (uint32_t i = 0; i < a_rManager.m_vpReleaseList.Count(); ++i)
        if (a_rManager.m_vpReleaseList[i] == a_pWindow)
            return true;
    return false;
}

void CheckManager(const oSUIManager& a_rManager)
{
    // A window queued for release is closed: the manager forgot it then.
    EventsFuzzCheck(IsLive(a_rManager.m_pFocusWindow));
    EventsFuzzCheck(IsLive(a_rManager.m_pCaptureWindow));
    EventsFuzzCheck(IsLive(a_rManager.m_pMouseTarget));
    EventsFuzzCheck(IsLive(a_rManager.m_pPressTarget));
    EventsFuzzCheck(IsLive(a_rManager.m_pPressWindow));
    EventsFuzzCheck(IsLive(a_rManager.m_pKeyRoutingWindow));
    EventsFuzzCheck(IsLive(a_rManager.m_pTooltipOwner));
    for (uint32_t i = 0; i < a_rManager.m_vpModalStack.Count(); ++i)
        EventsFuzzCheck(IsLiveOrQueued(a_rManager, a_rManager.m_vpModalStack[i]));
    for (uint32_t i = 0; i < a_rManager.m_vpReleaseList.Count(); ++i)
    {
        const oCUIWindow* pQueued = a_rManager.m_vpReleaseList[i];
        EventsFuzzCheck(pQueued != nullptr && pQueued != s_pDesktop);
        for (uint32_t j = i + 1; j < a_rManager.m_vpReleaseList.Count(); ++j)
            EventsFuzzCheck(a_rManager.m_vpReleaseList[j] != pQueued);
    }
}
// A picture button's click or command, or a check box's change, in a pool
// window: the window acts as its mouse handler says.
intptr_t WidgetAct(void* a_pWindow, void*)
{
    oCEventsFuzzWindow& rWindow = *static_cast<oCEventsFuzzWindow*>(a_pWindow);
    rWindow.Act(rWindow.m_uMouseAct >> 3);
    return 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    oSUIManager* pManager = new oSUIManager;
    s_pDesktop = pManager->CreateDesktop();
    s_pDesktop->SetSize(200, 150);
    pManager->InitSkin();
    for (uint32_t i = 0; i < kuPoolSize; ++i)
        s_apPool[i] = nullptr;

    size_t uAt = 0;
    const auto fnByte = [&]() -> uint8_t { return uAt < a_uSize ? a_pData[uAt++] : 0; };
    const auto fnSlot = [&]() -> oCEventsFuzzWindow*& { return s_apPool[fnByte() % kuPoolSize]; };
    bool abHeld[3] = {};
    for (uint32_t uStep = 0; uStep < 512 && uAt < a_uSize; ++uStep)
    {
        const uint8_t uOp = fnByte();
        switch (uOp % 19)
        {
        case 0: // a mouse step: position, then the buttons held now
        {
            const int32_t iX = fnByte(), iY = fnByte();
            const uint8_t uButtons = fnByte();
            oSUIMouseState oMouse;
            for (uint32_t b = 0; b < 3; ++b)
            {
                const bool bDown = (uButtons >> b & 1) != 0;
                oMouse.m_aButtons[b].m_bDown = bDown;
                oMouse.m_aButtons[b].m_bPressed = bDown && !abHeld[b];
                oMouse.m_aButtons[b].m_bReleased = !bDown && abHeld[b];
                abHeld[b] = bDown;
            }
            oMouse.m_iWheel = int32_t(uButtons >> 6) - 1;
            pManager->RouteMouse(s_pDesktop, iX, iY, &oMouse);
            break;
        }
        case 1:
        {
            const uint8_t uKey = fnByte();
            pManager->RouteKey(uKey, (uOp & 0x80) != 0);
            break;
        }
        case 2:
            pManager->RouteCharacter(fnByte(), fnByte());
            break;
        case 3: // a new window (in an empty slot) or a move, under a parent
        {
            const uint8_t uSlot = fnByte() % kuPoolSize;
            const uint8_t uParent = fnByte();
            const int32_t iX = fnByte() % 160, iY = fnByte() % 120, iSize = fnByte();
            oCEventsFuzzWindow* pWindow = s_apPool[uSlot] ? s_apPool[uSlot] : new oCEventsFuzzWindow(uSlot);
            oCUIWindow* pParent = uParent % (kuPoolSize + 1) == kuPoolSize
                                      ? static_cast<oCUIWindow*>(s_pDesktop)
                                      : s_apPool[uParent % (kuPoolSize + 1)];
            if (pParent && pParent != pWindow)
                pParent->AddChild(pWindow);
            pWindow->SetPosition(iX, iY);
            pWindow->SetSize(1 + (iSize & 0x3F), 1 + (iSize >> 2));
            pWindow->m_uFlags ^= uint32_t(uOp >> 4) & (oCUIWindow::FlagTakesMouse | oCUIWindow::FlagFocusOnClick);
            break;
        }
        case 4: // handlers
            if (oCEventsFuzzWindow* pWindow = fnSlot())
            {
                pWindow->m_uTarget = fnByte();
                pWindow->m_uKeyAct = fnByte();
                pWindow->m_uMouseAct = fnByte();
                pWindow->m_uDragAct = fnByte();
                pWindow->m_uFocusAct = fnByte();
            }
            break;
        case 5:
            if (oCEventsFuzzWindow* pWindow = fnSlot())
                pWindow->Close();
            break;
        case 6:
            if (oCEventsFuzzWindow* pWindow = fnSlot())
                pWindow->CloseAndDelete();
            break;
        case 7:
            if (oCEventsFuzzWindow*& rpWindow = fnSlot(); rpWindow)
            {
                oCEventsFuzzWindow* pWindow = rpWindow;
                rpWindow = nullptr; // the manager owns it now
                pWindow->DeleteLater();
            }
            break;
        case 8:
            if (oCEventsFuzzWindow* pWindow = fnSlot())
                pManager->PushModal(pWindow, (uOp & 0x10) != 0, (uOp & 0x20) != 0, s_pDesktop);
            break;
        case 9:
            if (oCEventsFuzzWindow* pWindow = fnSlot())
                pManager->PopModal(pWindow);
            break;
        case 10:
            oCUIWindow::SetFocus(fnSlot());
            break;
        case 11:
            pManager->SetCapture((uOp & 0x10) != 0 ? nullptr : fnSlot());
            break;
        case 12:
            pManager->Update(oSTime{0.05f, 0.0f});
            break;
        case 13: // the queued ones go twice at most in one frame
            if (oCEventsFuzzWindow* pWindow = fnSlot())
                pManager->QueueRelease(pWindow->IsClosed() ? pWindow : nullptr);
            break;
        case 14: // a fade: duration in twentieths of a second
            if (oCEventsFuzzWindow* pWindow = fnSlot())
            {
                pWindow->SetFadeDuration(float(fnByte() % 8) * 0.05f);
                pWindow->SetVisible((uOp & 0x20) != 0, (uOp & 0x40) != 0);
            }
            break;
        case 15: // a tooltip text and handler
            if (oCEventsFuzzWindow* pWindow = fnSlot())
            {
                const uint8_t uTooltip = fnByte();
                pWindow->SetTooltip((uTooltip & 1) != 0 ? "tip" : (uTooltip & 2) != 0 ? "other" : "");
                pWindow->m_uTooltipAct = uint8_t(uTooltip >> 2);
                if ((uTooltip & 0x80) != 0)
                    pWindow->m_oTooltipDelegate.Set(pWindow, &oCEventsFuzzWindow::GivePopup);
                else
                    pWindow->m_oTooltipDelegate = oSCallback();
            }
            break;
        case 16: // a highlight over a window, or on the desktop
        {
            const uint8_t uParent = fnByte();
            oCUIWindow* pParent = uParent % (kuPoolSize + 1) == kuPoolSize
                                      ? static_cast<oCUIWindow*>(s_pDesktop)
                                      : s_apPool[uParent % (kuPoolSize + 1)];
            oCUIHighlightWindow::HighlightRect(pParent, float(fnByte() % 4) * 0.05f, fnByte(), fnByte(), 20, 20);
            break;
        }
        case 18: // a message whose "Ok" the mouse steps may click (a few at most)
            if ((uOp & 0x40) == 0)
            {
                if (pManager->m_vpModalStack.Count() < 4)
                    pManager->ShowMessage((uOp & 0x20) != 0 ? "message" : "");
                break;
            }
            // Or a picture button or a check box in a pool window, whose click
            // or change makes the window act (it may close itself and them).
            if (oCEventsFuzzWindow* pWindow = fnSlot())
            {
                const int32_t iX = fnByte() % 64, iY = fnByte() % 64;
                oSCallback oAct;
                oAct.Set(pWindow, &WidgetAct);
                if ((uOp & 0x20) != 0)
                {
                    oCUIPictureButton* pButton = pWindow->CreateChild<oCUIPictureButton>();
                    pButton->SetHighlightFollowsFocus((uOp & 0x80) != 0);
                    pButton->SetText("pic");
                    pButton->SetSize(16, 12);
                    pButton->SetPosition(iX, iY);
                    pButton->m_oClickDelegate = oAct;
                    pButton->m_oCommandDelegate = oAct;
                }
                else
                {
                    oCUICheckBox* pBox = pWindow->CreateChild<oCUICheckBox>();
                    pBox->SetText("box");
                    pBox->SetPosition(iX, iY);
                    pBox->m_bToggleOnPress = (uOp & 0x80) == 0;
                    pBox->m_oChangeDelegate = oAct;
                }
            }
            break;
        case 17: // the desktop drawn
        {
            oCEventsFuzzDrawer oDrawer;
            oDrawer.m_aiClipRect[2] = s_pDesktop->m_iWidth;
            oDrawer.m_aiClipRect[3] = s_pDesktop->m_iHeight;
            s_pDesktop->Render(oDrawer);
            break;
        }
        }
        CheckManager(*pManager);
    }
    delete pManager;
    // Windows in no tree and not queued are the pool's.
    for (oCEventsFuzzWindow*& rpWindow : s_apPool)
        if (oCEventsFuzzWindow* pWindow = rpWindow)
        {
            rpWindow = nullptr;
            pWindow->CloseAndDelete();
        }
    s_pDesktop = nullptr;
    return 0;
}

#undef EventsFuzzCheck
