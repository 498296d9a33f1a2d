/*
 * Keeps the state that the UI windows share and routes mouse and key input to them. The
 * constructor installs callback tables in the toolkit, so widgets reach the one manager through
 * the free functions below. Deletion is deferred where possible: QueueRelease collects windows,
 * and Update deletes them before it runs the desktops' frames. Handlers may close or destroy a
 * window in the middle of an operation, so ForgetWindow clears the pointers held here, and the
 * routing, modal and release code checks for that before it goes on with a window.
 */
#include "Engine/Application/oSUIManager.h"

#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Application/oClipboard.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Input/oInputKeys.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"
#include "Engine/UiToolkit/oCUIButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <utility>

namespace
{
// Constant-initialised, so the functions below can test it even before dynamic initialisation has
// run.
constinit oSUIManager* s_pUIManager = nullptr;

void UIManagerForgetWindow(oCUIWindow* a_pWindow, bool a_bDestroyed)
{
    if (s_pUIManager)
        s_pUIManager->ForgetWindow(a_pWindow, a_bDestroyed);
}

// With a manager the window lives on until the next Update; without one it is deleted before the
// call returns. A caller must therefore treat the pointer as gone in both cases.
void UIManagerQueueDelete(oCUIWindow* a_pWindow)
{
    if (s_pUIManager)
        s_pUIManager->QueueRelease(a_pWindow);
    else
        delete a_pWindow;
}

oCUIWindow* UIManagerGetTopModal()
{
    if (!s_pUIManager || s_pUIManager->m_vpModalStack.Count() == 0)
        return nullptr;
    return s_pUIManager->m_vpModalStack[s_pUIManager->m_vpModalStack.Count() - 1];
}

void UIManagerAddScriptWindow(oCUIWindow* a_pWindow)
{
    if (s_pUIManager)
        s_pUIManager->AddScriptWindow(a_pWindow);
}

// Hands out the manager's single drag record, emptied first. No drag runs yet when this returns:
// IsDragging turns true once the caller has put an item into m_vItems.
oSUIDragData* UIManagerStartDrag()
{
    if (!s_pUIManager)
        return nullptr;
    s_pUIManager->m_oDrag.Reset();
    return &s_pUIManager->m_oDrag;
}

bool UIManagerDragHasItems(const oSUIDragData* a_pPayload)
{
    return a_pPayload && a_pPayload->IsDragging();
}

void UIManagerSetDragAccepted(oSUIDragData* a_pPayload, bool a_bAccepted, const oCString* a_pDescription)
{
    if (!a_pPayload)
        return;
    // Holds for the current routing only, as RouteMouse clears it before each RouteDrag. A null
    // description keeps the earlier drop text.
    a_pPayload->m_bAccepted = a_bAccepted;
    if (a_pDescription)
        a_pPayload->m_sDropText = *a_pDescription;
}

void UIManagerSetStandardCursor(int32_t a_iIndex) { oSetStandardCursor(a_iIndex); }

constexpr oSUIWindowManagerCalls s_oUIManagerCalls{&UIManagerQueueDelete, &UIManagerGetTopModal,
                                                   &UIManagerAddScriptWindow};

// The widgets' services: the shell's clipboard and cursor, the key table and
// this manager's frame time and modal stack.
bool UIManagerSetCursorPos(int32_t a_iX, int32_t a_iY)
{
    oSetCursorPos(a_iX, a_iY);
    return true;
}

bool UIManagerIsKeyHeld(uint32_t a_uKey) { return oGetInputKeyState(a_uKey).IsHeld(); }

// The total of the time given to the latest Update, so it stands still between two frames; 0
// without a manager.
double UIManagerGetTime() { return s_pUIManager ? double(s_pUIManager->m_oFrameTime.m_fTotal) : 0.0; }

void UIManagerPushModal(oCUIWindow* a_pWindow, oCUIDesktop* a_pDesktop, bool a_bAtMouse)
{
    if (s_pUIManager)
        s_pUIManager->PushModal(a_pWindow, false, a_bAtMouse, a_pDesktop);
}

void UIManagerPopModal(oCUIWindow* a_pWindow)
{
    if (s_pUIManager)
        s_pUIManager->PopModal(a_pWindow);
}

// The entries are matched by position, so their order must follow the field order of
// oSUIShellCalls.
constexpr oSUIShellCalls s_oUIShellCalls{&oGetClipboardText, &oSetClipboardText, &oGetCursorPos, &UIManagerSetCursorPos,
                                       &UIManagerIsKeyHeld, &UIManagerGetTime,  &UIManagerPushModal, &UIManagerPopModal};

// The resource of the class named a_pClassName through its library; the
// holder stays empty when the class or its library does not exist.
void UIManagerFindOrCreate(const char* a_pClassName, const oCResourceRef& a_rRef, const uint32_t* a_puFlags,
                           oCTResourcePtr<oIResource>& a_rHolder)
{
    oIMetaClass* pClass = oFindMetaClassByName(a_pClassName);
    oILibrary* pLibrary = pClass ? oFindResourceLibrary(pClass) : nullptr;
    if (!pLibrary)
        return;
    oCTResourcePtr<oIResource> pFound;
    // Null flags select the library's own defaults. The result lands in a local holder first, so
    // a_rHolder changes only after the lookup has returned.
    pLibrary->FindOrCreate(a_rRef, a_puFlags ? a_puFlags : pLibrary->GetDefaultFlags(), pFound, 0);
    a_rHolder = pFound;
}
} // namespace

oSUIManager* oGetUIManager()
{
    return s_pUIManager;
}

void oSUIDragData::Reset()
{
    // Clearing the items is what ends the drag, since IsDragging looks at nothing else.
    m_vItems.Clear();
    m_pResource.Release();
    m_sText.Reset();
    m_iState = 2;
}

void oSUISkin::Release()
{
    m_pFont.Release();
    m_pTexture.Release();
}

// Connects the toolkit to this object. The input state holds addresses of this manager's fields,
// so the windows' code writes hover, press, capture and focus straight into them; the object must
// stay at its address until the destructor withdraws the tables.
oSUIManager::oSUIManager()
{
    s_pUIManager = this;
    m_pSkin = new oSUISkin;
    oSetUIWindowForget(&UIManagerForgetWindow);
    oSetUIWindowManagerCalls(&s_oUIManagerCalls);
    oSetUIShellCalls(&s_oUIShellCalls);
    oSUIWindowInputState oState;
    oState.m_ppHovered = &m_pMouseTarget;
    oState.m_ppPressed = &m_pPressTarget;
    oState.m_ppCapture = &m_pCaptureWindow;
    oState.m_ppFocus = &m_pFocusWindow;
    oState.m_ppDragSource = &m_pPressWindow;
    oState.m_ppTooltipOwner = &m_pTooltipOwner;
    oState.m_ppTooltipLabel = &m_pTooltipLabel;
    oState.m_piPressPosition = m_aiPressPosition;
    oState.m_pfnStartDrag = &UIManagerStartDrag;
    oState.m_pfnDragHasItems = &UIManagerDragHasItems;
    oState.m_pfnSetDragAccepted = &UIManagerSetDragAccepted;
    oState.m_pfnSetStandardCursor = &UIManagerSetStandardCursor;
    oSetUIWindowInputState(&oState);
}

oSUIManager::~oSUIManager()
{
    // The field is cleared before the label closes, so notices sent during the close no longer
    // find a tooltip to hide or to move to another desktop.
    if (m_pTooltipLabel)
    {
        oCUILabel* pLabel = m_pTooltipLabel;
        m_pTooltipLabel = nullptr;
        pLabel->CloseAndDelete();
    }
    // Desktops delete their trees; the notices they send find this manager
    // still installed, so no field keeps a pointer into them.
    while (m_vpDesktops.Count() != 0)
    {
        // Taken off the list before the delete, so ForgetWindow does not meet a half-destroyed
        // desktop there, and the loop ends because each pass shortens the list.
        oCUIDesktop* pDesktop = m_vpDesktops[m_vpDesktops.Count() - 1];
        m_vpDesktops.RemoveAt(m_vpDesktops.Count() - 1);
        delete pDesktop;
    }
    // Windows still queued go now; each is taken off the list before it is
    // deleted, and a queued window inside it leaves the list as it goes.
    while (m_vpReleaseList.Count() != 0)
    {
        oCUIWindow* pWindow = m_vpReleaseList[m_vpReleaseList.Count() - 1];
        m_vpReleaseList.RemoveAt(m_vpReleaseList.Count() - 1);
        if (!pWindow->IsClosed())
            pWindow->Close();
        delete pWindow;
    }
    delete m_pSkin;
    m_pSkin = nullptr;
    m_vpModalStack.Clear();
    m_vpScriptWindows.Clear();
    // A manager constructed later has replaced the pointer and the tables; in that case they
    // belong to it and must stay.
    if (s_pUIManager == this)
    {
        s_pUIManager = nullptr;
        oSetUIWindowForget(nullptr);
        oSetUIWindowManagerCalls(nullptr);
        oSetUIShellCalls(nullptr);
        oSetUIWindowInputState(nullptr);
    }
}

// Each resource goes through a local holder that is assigned even when the lookup found nothing,
// so a failed lookup empties the skin's field instead of keeping an older resource.
void oSUIManager::InitSkin()
{
    static const uint32_t s_uUISkinTextureFlags = 0x2A1;
    oCTResourcePtr<oIResource> pTexture;
    UIManagerFindOrCreate("oCTexture", oCResourceRef("Ui", "UI.png", nullptr), &s_uUISkinTextureFlags, pTexture);
    m_pSkin->m_pTexture = pTexture;
    oCTResourcePtr<oIResource> pFont;
    UIManagerFindOrCreate("oCFont", oCResourceRef(">DEFARCHIVE", ">DEFRSC", nullptr), nullptr, pFont);
    m_pSkin->m_pFont = pFont;

    // The label needs a parent, so it is made only when a desktop exists. Without one
    // m_pTooltipLabel keeps its value, which is why the other methods test it for null.
    if (m_vpDesktops.Count() != 0)
    {
        oCUILabel* pLabel = new oCUILabel;
        m_vpDesktops[0]->AddChild(pLabel);
        pLabel->SetDrawFrame(true);
        pLabel->m_fFadeDuration = 0.1f;
        pLabel->m_fFullAlpha = 1.0f;
        pLabel->SetVisible(false, true);
        // The tooltip gives up the mouse flag because it is shown near the pointer and must not
        // take the mouse from the window it describes.
        pLabel->m_uFlags &= ~oCUIWindow::FlagTakesMouse;
        for (int32_t& riMargin : pLabel->m_aiMargins)
            riMargin = 10;
        pLabel->m_aiSpacings[oCUIWindow::SideLeft] = pLabel->m_aiSpacings[oCUIWindow::SideRight] = 4;
        pLabel->m_aiSpacings[oCUIWindow::SideTop] = pLabel->m_aiSpacings[oCUIWindow::SideBottom] = 2;
        m_pTooltipLabel = pLabel;
    }
    m_pTooltipOwner = nullptr;
    m_bInitialised = true;
}

void oSUIManager::Clear()
{
    // Only the resources go; the oSUISkin object stays until the destructor, so InitSkin can fill
    // it again.
    m_pSkin->Release();
    // As in Update: the list is taken first, a window queued by a close
    // waits (for the next Update or the manager's end), one that goes before
    // its turn is passed over, and a close that destroys the manager ends it.
    const oCTVector<oCUIWindow*> vpRelease(std::move(m_vpReleaseList));
    (void)oWalkLifeGuarded(vpRelease.Data(), vpRelease.Count(), m_oLife, &oSUIManager::WindowLife,
                           [](oCUIWindow& a_rWindow) { a_rWindow.CloseAndDelete(); });
}

const oCLifeAnchor& oSUIManager::WindowLife(oCUIWindow& a_rWindow) { return a_rWindow.GetLifeAnchor(); }

// The order matters: queued windows go first so that the desktops' frames do not run them again,
// then the top modal window is raised, then the tooltip, which so ends up above it.
void oSUIManager::Update(const oSTime& a_rTime)
{
    // Stored before any handler can run, so UIManagerGetTime already answers this frame's time.
    m_oFrameTime = a_rTime;
    // The list is taken first: a window's close may queue further windows,
    // which wait for the next Update. A queued window that goes meanwhile
    // (a child of another one, one a close deletes, the window itself from a
    // handler its hide runs) is passed over: none is deleted twice.
    const oCTVector<oCUIWindow*> vpRelease(std::move(m_vpReleaseList));
    const auto Life = &oSUIManager::WindowLife;
    // A false result means that a handler destroyed the manager, so the method returns without
    // touching a field.
    if (!oWalkLifeGuarded(vpRelease.Data(), vpRelease.Count(), m_oLife, Life, [this](oCUIWindow& a_rWindow) {
            // Close may run a handler that deletes the window; the guard tells whether there is
            // still something to delete. A pop that reports the window gone ends only this
            // window's turn, and the walk goes on with the next one.
            const oCLifeGuard oWindow(a_rWindow.GetLifeAnchor());
            // The window is alive here: the stack holds it by identity.
            if (m_vpModalStack.Find(&a_rWindow) && !PopModalKept(&a_rWindow))
                return;
            if (!a_rWindow.IsClosed())
                a_rWindow.Close();
            if (oWindow.IsAlive())
                delete &a_rWindow;
        }))
        return;
    if (m_vpModalStack.Count() != 0)
        m_vpModalStack[m_vpModalStack.Count() - 1]->BringToFront();
    // Alpha rather than visibility is tested, so a tooltip that is still fading counts too.
    if (m_pTooltipLabel && m_pTooltipLabel->m_fAlpha > 0.0f)
        m_pTooltipLabel->BringToFront();
    // A desktop's frame may destroy desktops or take them off the list (not
    // updated when not reached yet), or add some (first updated next frame).
    (void)oWalkLifeGuarded(
        m_vpDesktops.Data(), m_vpDesktops.Count(), m_oLife,
        [](oCUIDesktop& a_rDesktop) -> const oCLifeAnchor& { return a_rDesktop.GetListPlace(); },
        [&a_rTime](oCUIDesktop& a_rDesktop) { a_rDesktop.Update(a_rTime); });
}

// Updates the desktop's mouse figures, then hands the step to one receiver: the capture window if
// set, otherwise the desktop. A running drag is routed before that and takes the desktop's turn,
// but not the capture window's.
void oSUIManager::RouteMouse(oCUIDesktop* a_pDesktop, int32_t a_iX, int32_t a_iY, const oSUIMouseState* a_pMouse)
{
    if (!a_pDesktop || !a_pMouse)
        return;
    oCUIDesktop& rDesktop = *a_pDesktop;
    rDesktop.m_afSize[0] = static_cast<float>(rDesktop.m_iWidth);
    rDesktop.m_afSize[1] = static_cast<float>(rDesktop.m_iHeight);
    const float afPosition[2] = {static_cast<float>(a_iX), static_cast<float>(a_iY)};
    // A NaN position compares unequal, so it counts as a move.
    const bool bMoved = !(afPosition[0] == rDesktop.m_afMousePosition[0]) ||
                        !(afPosition[1] == rDesktop.m_afMousePosition[1]);
    for (uint32_t i = 0; i < 2; ++i)
    {
        // The movement is taken before the old position is overwritten. Going from x 100 to 110 on
        // a desktop 200 wide gives a movement of 10, a relative position of 0.55 and a relative
        // movement of 0.05.
        rDesktop.m_afMouseMovement[i] = bMoved ? afPosition[i] - rDesktop.m_afMousePosition[i] : 0.0f;
        if (bMoved)
            rDesktop.m_afMousePosition[i] = afPosition[i];
        // A desktop without extent (a minimised window) has no relative
        // position: 0 rather than an infinity or NaN.
        const float fSize = rDesktop.m_afSize[i];
        rDesktop.m_afMouseRelativePosition[i] = fSize > 0.0f ? rDesktop.m_afMousePosition[i] / fSize : 0.0f;
        rDesktop.m_afMouseRelativeMovement[i] = fSize > 0.0f ? rDesktop.m_afMouseMovement[i] / fSize : 0.0f;
    }
    // Both are found anew by the dispatch below; when nothing is dispatched they stay null, so no
    // window counts as hovered or pressed.
    m_pMouseTarget = nullptr;
    m_pPressTarget = nullptr;
    // Tested before the dispatch, so the very move or click that ends the rest still reaches the
    // desktop.
    if (m_bPointerResting && !PointerStillRests(a_iX, a_iY, *a_pMouse))
        m_bPointerResting = false;

    bool bDragRouted = false;
    if (m_oDrag.IsDragging())
    {
        // Acceptance must be given again at each step, by the windows that RouteDrag reaches.
        m_oDrag.m_bAccepted = false;
        rDesktop.RouteDrag(a_iX, a_iY, *a_pMouse, m_oDrag);
        // The reset comes after RouteDrag, so the step in which the button is up still finds the
        // items in place for the drop.
        if (!a_pMouse->m_aButtons[oSUIMouseState::Left].m_bDown)
            m_oDrag.Reset();
        // Stays true when the drag has just ended, so the desktop does not also receive the
        // release as an ordinary mouse step.
        bDragRouted = true;
    }

    // The owner may have been hidden together with an ancestor, so the whole chain is asked and
    // not just its own flag.
    if (m_pTooltipOwner && m_pTooltipLabel && !m_pTooltipOwner->IsShownInTree())
        m_pTooltipLabel->SetVisible(false, true);

    if (m_pCaptureWindow)
    {
        // The capture window gets coordinates in its own client area, even when the pointer is
        // outside it. With x 300, a root position of 120 and a left spacing of 4 it receives 176.
        // The subtraction runs in 64 bits and is clamped, so extreme positions cannot overflow.
        int32_t iLeft = 0, iTop = 0;
        m_pCaptureWindow->GetRootPosition(iLeft, iTop);
        const int64_t iX = int64_t(a_iX) - iLeft - m_pCaptureWindow->m_aiSpacings[oCUIWindow::SideLeft];
        const int64_t iY = int64_t(a_iY) - iTop - m_pCaptureWindow->m_aiSpacings[oCUIWindow::SideTop];
        const auto fnClamp = [](int64_t a_iValue) {
            return static_cast<int32_t>(a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : a_iValue);
        };
        m_pCaptureWindow->DispatchMouse(fnClamp(iX), fnClamp(iY), *a_pMouse);
    }
    else if (!bDragRouted && oGetCursorHiddenRequest() != 1 && !m_bPointerResting)
        rDesktop.DispatchMouse(a_iX, a_iY, *a_pMouse);
}

void oSUIManager::RestPointer()
{
    m_bPointerResting = true;
    // Makes the next PointerStillRests record a new place instead of comparing with one from an
    // earlier rest.
    m_bRestPlaceKnown = false;
}

bool oSUIManager::PointerStillRests(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    // The wheel and the buttons come before the place is recorded, so a click ends the rest even
    // in the first routing after RestPointer.
    if (a_rMouse.m_iWheel != 0)
        return false;
    for (const oSUIMouseButton& rButton : a_rMouse.m_aButtons)
        if (rButton.m_bDown || rButton.m_bPressed || rButton.m_bReleased)
            return false;
    const int32_t iX = a_rMouse.m_bHasSystemPointer ? a_rMouse.m_aiSystemPointer[0] : a_iX;
    const int32_t iY = a_rMouse.m_bHasSystemPointer ? a_rMouse.m_aiSystemPointer[1] : a_iY;
    const uint32_t uWarps = oGetPointerWarpCount();
    // The first routing and one after a program's warp set the reference place and count as
    // resting. With (400, 300) recorded, a routing at (401, 300) ends the rest, but not if the
    // warp count has changed: then (401, 300) becomes the new reference.
    if (!m_bRestPlaceKnown || uWarps != m_uRestWarps)
    {
        m_bRestPlaceKnown = true;
        m_uRestWarps = uWarps;
        m_aiRestPlace[0] = iX;
        m_aiRestPlace[1] = iY;
        return true;
    }
    return iX == m_aiRestPlace[0] && iY == m_aiRestPlace[1];
}

// Asks the focus window, then each parent, in the order first delegate, OnKey, second delegate.
// The window being asked is kept in a field and not just a local, so ForgetWindow can clear it; a
// null after a call means that pWindow must not be used again.
void oSUIManager::RouteKeyEvent(uint32_t a_uCharCode, uint32_t a_uKey, uint8_t a_uChar, bool a_bDown)
{
    m_pKeyRoutingWindow = m_pFocusWindow;
    while (m_pKeyRoutingWindow)
    {
        oCUIWindow* pWindow = m_pKeyRoutingWindow;
        // A new event for each window, so a parent does not see the handled mark its child set.
        oSUIKeyEvent oEvent;
        oEvent.m_pWindow = pWindow;
        oEvent.m_uCharCode = a_uCharCode;
        oEvent.m_uKey = a_uKey;
        oEvent.m_uChar = a_uChar;
        oEvent.m_bDown = a_bDown;
        if (pWindow->m_aKeyDelegates[0].IsSet())
            pWindow->m_aKeyDelegates[0].Invoke(&oEvent);
        if (!m_pKeyRoutingWindow)
            break;
        // Handled skips the rest of this window's own steps only; the event still climbs to the
        // parent unless m_bStop is set.
        if (!oEvent.m_bHandled)
        {
            pWindow->OnKey(oEvent);
            if (!m_pKeyRoutingWindow)
                break;
            if (!oEvent.m_bHandled && pWindow->m_aKeyDelegates[1].IsSet())
            {
                pWindow->m_aKeyDelegates[1].Invoke(&oEvent);
                if (!m_pKeyRoutingWindow)
                    break;
            }
        }
        if (oEvent.m_bStop)
            break;
        // Read after the handlers have run, so a window that was given another parent meanwhile
        // passes the event to the new one.
        m_pKeyRoutingWindow = pWindow->GetParent();
    }
    m_pKeyRoutingWindow = nullptr;
}

void oSUIManager::RouteCharacter(uint32_t a_uCharCode, uint8_t a_uChar)
{
    // A character carries key 0 and counts as not down; RouteKey does the reverse and sends
    // character code 0.
    RouteKeyEvent(a_uCharCode, 0, a_uChar, false);
}

void oSUIManager::RouteKey(uint32_t a_uKey, bool a_bDown)
{
    RouteKeyEvent(0, a_uKey, 0, a_bDown);
}

oCUIDesktop* oSUIManager::CreateDesktop(void* a_pRenderWindow, const char* a_pName)
{
    oCUIDesktop* pDesktop = new oCUIDesktop;
    pDesktop->SetName(a_pName);
    pDesktop->m_pRenderWindow = a_pRenderWindow;
    // The order of creation counts: the first entry is the desktop that takes messages, the
    // tooltip label and rescued focus windows.
    m_vpDesktops.Add(pDesktop);
    return pDesktop;
}

void oSUIManager::DestroyDesktop(oCUIDesktop* a_pDesktop)
{
    // Removing it first makes a second call for the same desktop do nothing, and ensures that
    // m_vpDesktops[0] below is a desktop that stays.
    if (!a_pDesktop || !m_vpDesktops.Remove(a_pDesktop))
        return;
    // Lets an Update walk that is running pass over this desktop if it has not reached it yet.
    a_pDesktop->EndListPlace();
    // Its modal windows close (and go with it); the focus window moves to
    // the first desktop left, when there is one.
    for (uint32_t i = m_vpModalStack.Count(); i-- > 0;)
    {
        // Walking down from the top keeps the entries still to be visited in place when the pop
        // removes the current one.
        oCUIWindow* pModal = m_vpModalStack[i];
        if (pModal->GetDesktop() == a_pDesktop && pModal != a_pDesktop)
        {
            // A window destroyed by its own hiding must not be queued, since the list would then
            // hold a dangling pointer.
            if (PopModalKept(pModal))
                QueueRelease(pModal);
        }
    }
    // Read after the pops, whose handlers may have changed or cleared the focus. Only the focus
    // window itself moves, becoming a direct child of the first desktop; its former parent stays
    // behind and is deleted with the old one.
    oCUIWindow* pFocus = m_pFocusWindow;
    if (m_vpDesktops.Count() != 0 && pFocus != nullptr && pFocus != a_pDesktop && pFocus->GetDesktop() == a_pDesktop &&
        pFocus->GetParent() != nullptr && pFocus->GetParent()->RemoveChild(pFocus))
        m_vpDesktops[0]->AddChild(pFocus);
    // Deferred because the call may come from a handler of a window inside this desktop.
    QueueRelease(a_pDesktop);
}

bool oSUIManager::IsScriptWindow(const oCUIWindow* a_pWindow) const
{
    for (uint32_t i = 0; i < m_vpScriptWindows.Count(); ++i)
        if (m_vpScriptWindows[i] == a_pWindow)
            return true;
    return false;
}

void oSUIManager::AddScriptWindow(oCUIWindow* a_pWindow)
{
    if (a_pWindow)
        m_vpScriptWindows.Add(a_pWindow);
}

void oSUIManager::DeleteScriptWindows()
{
    // QueueRelease does not touch m_vpScriptWindows, so the index stays valid; the windows leave
    // the list later, through ForgetWindow.
    for (uint32_t i = 0; i < m_vpScriptWindows.Count(); ++i)
        QueueRelease(m_vpScriptWindows[i]);
}

void oSUIManager::QueueRelease(oCUIWindow* a_pWindow)
{
    // The list holds a window at most once, so asking twice for its release does not delete it
    // twice.
    if (a_pWindow && !m_vpReleaseList.Find(a_pWindow))
        m_vpReleaseList.Add(a_pWindow);
}

void oSUIManager::HideTooltip()
{
    if (m_pTooltipLabel)
        m_pTooltipLabel->SetVisible(false, true);
    m_pTooltipOwner = nullptr;
}

void oSUIManager::PushModal(oCUIWindow* a_pWindow, bool a_bCentre, bool a_bAtMouse, oCUIDesktop* a_pDesktop)
{
    if (!a_pWindow || !a_pDesktop)
        return;
    HideTooltip();
    // A window already on the stack keeps its place; pushing it again does not make it the
    // topmost.
    if (!m_vpModalStack.Find(a_pWindow))
        m_vpModalStack.Add(a_pWindow);
    // Blocks earlier modal windows on this desktop as well. The window may be among these
    // children, so its own mark must be cleared after the loop.
    for (oCUIWindow* pChild : a_pDesktop->GetChildren())
        pChild->m_bBlocked = true;
    a_pWindow->m_bBlocked = false;
    a_pWindow->m_bModal = true;
    // The window's notices and its show handler may close or destroy it:
    // the manager forgot it then, and the push ends there.
    const oCLifeGuard oAlive(a_pWindow->GetLifeAnchor());
    if (a_pWindow->GetParent() != a_pDesktop)
        a_pDesktop->AddChild(a_pWindow);
    if (!oAlive.IsAlive() || a_pWindow->GetParent() != a_pDesktop)
        return;
    const oCUIWindowHold oHold(*a_pWindow);
    a_pWindow->SetVisible(true, false);
    if (!oHold.Stands())
        return;
    // Read again because the show handler may have moved the window to another parent.
    const oCUIWindow* pParent = a_pWindow->GetParent();
    if (a_bCentre && pParent)
    {
        // In a parent 800 wide with spacings of 4 on both sides, the client width is 792 and a
        // window 200 wide goes to x 296. A window larger than the client area gets a negative
        // position.
        const int32_t iClientWidth =
            pParent->m_iWidth - pParent->m_aiSpacings[oCUIWindow::SideLeft] - pParent->m_aiSpacings[oCUIWindow::SideRight];
        const int32_t iClientHeight =
            pParent->m_iHeight - pParent->m_aiSpacings[oCUIWindow::SideTop] - pParent->m_aiSpacings[oCUIWindow::SideBottom];
        a_pWindow->SetPosition((iClientWidth - a_pWindow->m_iWidth) / 2, (iClientHeight - a_pWindow->m_iHeight) / 2);
    }
    else if (a_bAtMouse && pParent)
    {
        // The largest position that keeps the window inside the margin: parent 800, margin 10 and
        // window 200 give 590, so a mouse at 700 places it at 590.
        const int32_t iRight = pParent->m_iWidth - pParent->m_aiMargins[oCUIWindow::SideRight] - a_pWindow->m_iWidth;
        const int32_t iBottom = pParent->m_iHeight - pParent->m_aiMargins[oCUIWindow::SideBottom] - a_pWindow->m_iHeight;
        int32_t iX = static_cast<int32_t>(a_pDesktop->m_afMousePosition[0]);
        int32_t iY = static_cast<int32_t>(a_pDesktop->m_afMousePosition[1]);
        iX = iX > iRight ? iRight : iX;
        iY = iY > iBottom ? iBottom : iY;
        // The left and top limits come last and so win when the window does not fit: a window 900
        // wide gives a right limit of -110, and x is raised to the left margin.
        iX = iX < pParent->m_aiMargins[oCUIWindow::SideLeft] ? pParent->m_aiMargins[oCUIWindow::SideLeft] : iX;
        iY = iY < pParent->m_aiMargins[oCUIWindow::SideTop] ? pParent->m_aiMargins[oCUIWindow::SideTop] : iY;
        a_pWindow->SetPosition(iX, iY);
    }
    // Set last, so it overrides a focus that a handler chose while the window was shown.
    m_pFocusWindow = a_pWindow;
}

void oSUIManager::PopModal(oCUIWindow* a_pWindow)
{
    (void)PopModalKept(a_pWindow); // nothing follows
}

void oSUIManager::CloseTopModal()
{
    // Queued and not popped here, because the "Ok" button calls this from inside its own click;
    // the window has to outlive that call.
    if (oCUIWindow* pTop = GetTopModal())
        QueueRelease(pTop);
}

oCUIWindow* oSUIManager::ShowMessage(const char* a_pText)
{
    if (m_vpDesktops.Count() == 0)
        return nullptr;
    // From PushModal on the message belongs to the desktop's tree. The caller must not delete it,
    // and the returned pointer ends with the Update that follows its closing.
    oCUIWindow* pWindow = new oCUIWindow;
    pWindow->SetFadeDuration(0.25f);
    pWindow->SetLayouter(&oGetUILayouters().m_oVertMini);
    oCUILabel* pLabel = pWindow->CreateChild<oCUILabel>();
    if (a_pText && *a_pText)
    {
        pLabel->SetText(a_pText);
        pLabel->UpdateContentSize();
    }
    pLabel->SetDrawFrame(false);
    pLabel->SetMargins(10);
    oCUIButton* pOk = pWindow->CreateChild<oCUIButton>("Ok");
    pOk->SetMargins(10);
    // The delegate is bound to this manager, whose destructor deletes the desktops and so the
    // message on them.
    pOk->m_oClickDelegate = oSCallback::Bind<&oSUIManager::OnMessageOk>(this);
    PushModal(pWindow, true, false, m_vpDesktops[0]);
    return pWindow;
}

void oSUIManager::OnMessageOk(oSUIMouseEvent*) { CloseTopModal(); }

bool oSUIManager::PopModalKept(oCUIWindow* a_pWindow)
{
    if (!a_pWindow)
        return false;
    // Taken before the window is hidden, as the window may no longer exist afterwards.
    oCUIDesktop* pDesktop = a_pWindow->GetDesktop();
    // Hiding may run handlers (the focus it hands on, the tooltip it
    // closes) that destroy the window: then it is only taken off the stack.
    oCUIWindow* const pOuterPopping = m_pPoppingWindow;
    // ForgetWindow clears this field when the window is destroyed, so a changed value after
    // SetVisible means that it is gone. The outer value is put back for a pop that runs inside
    // another pop's handler.
    m_pPoppingWindow = a_pWindow;
    a_pWindow->SetVisible(false, false);
    const bool bGone = m_pPoppingWindow != a_pWindow;
    m_pPoppingWindow = pOuterPopping;
    if (!bGone)
    {
        a_pWindow->m_bModal = false;
        // Only a direct child of the desktop is detached; a modal window placed under some other
        // parent stays there.
        if (pDesktop && pDesktop != a_pWindow && a_pWindow->GetParent() == pDesktop)
            pDesktop->RemoveChild(a_pWindow);
    }
    // Needs just the pointer's value, so it also works for a window that is gone or that
    // ForgetWindow has already taken off.
    m_vpModalStack.Remove(a_pWindow);
    // With A and then B pushed, popping B unblocks only A and the other children stay blocked;
    // popping A then unblocks every child of the desktop.
    if (m_vpModalStack.Count() != 0)
        m_vpModalStack[m_vpModalStack.Count() - 1]->m_bBlocked = false;
    else if (pDesktop && pDesktop != a_pWindow)
    {
        for (oCUIWindow* pChild : pDesktop->GetChildren())
            pChild->m_bBlocked = false;
    }
    return !bGone;
}

// Runs both for a closed window, which still exists and may be used, and for a destroyed one, of
// which only the address may be compared. The two differ in the popping mark, the modal stack, the
// release list and the desktop list.
void oSUIManager::ForgetWindow(oCUIWindow* a_pWindow, bool a_bDestroyed)
{
    if (!a_pWindow)
        return;
    if (a_bDestroyed && m_pPoppingWindow == a_pWindow)
        m_pPoppingWindow = nullptr;
    // A label whose direct parent is going moves to the first desktop, so that it is not deleted
    // along with that parent. This is skipped when the first desktop itself is going.
    if (m_pTooltipLabel && m_pTooltipLabel != a_pWindow && m_vpDesktops.Count() != 0 &&
        a_pWindow != m_vpDesktops[0] && m_pTooltipLabel->GetParent() == a_pWindow)
        m_vpDesktops[0]->AddChild(m_pTooltipLabel);
    m_vpScriptWindows.Remove(a_pWindow);
    if (m_pFocusWindow == a_pWindow)
        m_pFocusWindow = nullptr;
    if (m_pCaptureWindow == a_pWindow)
        m_pCaptureWindow = nullptr;
    // This null is what makes RouteKeyEvent stop climbing after a handler closed the window it was
    // asking.
    if (m_pKeyRoutingWindow == a_pWindow)
        m_pKeyRoutingWindow = nullptr;
    if (m_pPressWindow == a_pWindow)
        m_pPressWindow = nullptr;
    if (m_pMouseTarget == a_pWindow)
        m_pMouseTarget = nullptr;
    if (m_pPressTarget == a_pWindow)
        m_pPressTarget = nullptr;
    // Comes before the owner test, so HideTooltip is not called on a label that is itself going
    // away.
    if (m_pTooltipLabel == a_pWindow)
    {
        m_pTooltipLabel = nullptr;
        m_pTooltipOwner = nullptr;
    }
    if (m_pTooltipOwner == a_pWindow)
        HideTooltip();
    // A closed window goes through the full pop, which hides and detaches it; a destroyed one may
    // no longer be called and just leaves the stack.
    if (m_vpModalStack.Find(a_pWindow))
    {
        if (a_bDestroyed)
            m_vpModalStack.Remove(a_pWindow);
        else
            PopModal(a_pWindow);
    }
    if (a_bDestroyed)
    {
        // A window that is merely closed stays queued, since its deletion is still due.
        m_vpReleaseList.Remove(a_pWindow);
        // Compared as windows: a window being destroyed is no longer a desktop.
        uint32_t uIndex = 0;
        if (m_vpDesktops.FindIf([a_pWindow](oCUIDesktop* a_pDesktop) { return a_pDesktop == a_pWindow; }, &uIndex))
            m_vpDesktops.RemoveAt(uIndex);
    }
}
