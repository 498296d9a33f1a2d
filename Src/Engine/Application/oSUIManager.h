#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Resources/oIResource.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oSUIMouseState.h"

#include <cstdint>

class oCUIDesktop;
class oCUILabel;
class oCUIWindow;
struct oSUIMouseEvent;

// The drag in progress: a drag runs exactly while m_vItems is not empty.
struct oSUIDragData
{
    oSUIDragData() = default;
    oSUIDragData(const oSUIDragData&) = delete;
    oSUIDragData& operator=(const oSUIDragData&) = delete;

    bool IsDragging() const { return m_vItems.Count() != 0; }
    // Frees the items, drops the held resource, empties the text and sets
    // the state to 2; the drop text stays.
    void Reset();

    oCTVector<void*> m_vItems;              // as the drag source put them
    oCTResourcePtr<oIResource> m_pResource; // carried by the drag
    oCString m_sText;
    oCString m_sDropText; // given back by the window that accepted the drag
    int32_t m_iState = 0;
    bool m_bAccepted = false; // some window accepted it during the current routing
};

// What the toolkit's widgets draw with: the UI texture and the default font.
struct oSUISkin
{
    oSUISkin() = default;
    oSUISkin(const oSUISkin&) = delete;
    oSUISkin& operator=(const oSUISkin&) = delete;
    ~oSUISkin() { Release(); }
    // Drops the font, then the texture.
    void Release();

    oCTResourcePtr<oIResource> m_pFont;
    oCTResourcePtr<oIResource> m_pTexture;
};

// The engine's user-interface manager: the desktops (one per render
// window), the skin and the tooltip label, and the state the windows share
// (keyboard focus, mouse capture, modal stack, drag, windows waiting to be
// destroyed). Each frame the engine's pump calls Update, then RouteMouse
// for each routed render window, then RouteCharacter and RouteKey; each
// routes to the right window and its ancestors.
//
// One instance, reached through oGetUIManager (set by the constructor,
// cleared by the destructor, which also deletes the windows still queued
// for release). Windows that close or are destroyed are
// forgotten (ForgetWindow, called through the toolkit's notice): no field
// keeps pointing to them. The manager owns its desktops, the tooltip label
// and the skin. Main thread only; nothing is locked.
struct oSUIManager
{
    oSUIManager();
    ~oSUIManager();
    oSUIManager(const oSUIManager&) = delete;
    oSUIManager& operator=(const oSUIManager&) = delete;

    // Loads the skin (texture "UI.png" of category "Ui" with load flags
    // 0x2A1, the default font) and creates the hidden tooltip label on the
    // first desktop; needs a desktop. A missing texture library or file
    // leaves placeholder content. Sets the initialised flag.
    void InitSkin();
    // Releases the skin, then closes and deletes every window of the release
    // list in list order. A close may delete windows of the list (passed
    // over), queue others (they stay queued) or destroy the manager (the
    // walk ends; the caller touches nothing of it then).
    void Clear();
    // Destroys the release list's windows, keeps the topmost modal window
    // and a showing tooltip on top, and runs every desktop's frame.
    void Update(const oSTime& a_rTime);
    // Routes one render window's mouse to its desktop, or to the capture
    // window alone while one is set. a_iX, a_iY are in the window's client
    // area. While the pointer rests (RestPointer) the desktop is not
    // reached: nothing is hovered or pressed.
    void RouteMouse(oCUIDesktop* a_pDesktop, int32_t a_iX, int32_t a_iY, const oSUIMouseState* a_pMouse);
    // The player turned to keys or a pad (the engine's pump calls it on a
    // key stroke that is not the mouse's): the pointer, left where it is,
    // hovers and presses nothing until the player moves it or a button or
    // the wheel acts, so a menu opened by keys keeps the focus it gives
    // itself. The first routing after the call only records where the
    // pointer is (the system's position when the routing has one, else the
    // routed one: events may bring a position that was already true); a
    // routing at another place ends the rest. A warp the program made
    // (oGetPointerWarpCount changed) is recorded in the same way, not taken
    // for a move.
    void RestPointer();
    bool IsPointerResting() const { return m_bPointerResting; }
    // One typed character, from the focus window up its parent chain.
    void RouteCharacter(uint32_t a_uCharCode, uint8_t a_uChar);
    // A key press (true) or release, from the focus window up its parent chain.
    void RouteKey(uint32_t a_uKey, bool a_bDown);

    // A new desktop for a render window (which owns it; null for none),
    // named (render windows pass an empty name), its own desktop, appended
    // to the list.
    oCUIDesktop* CreateDesktop(void* a_pRenderWindow = nullptr, const char* a_pName = "");
    // Takes a desktop off the list; it is deleted at the next Update. Its
    // modal windows are closed (deleted with it); the focus window, when it
    // lives on it and another desktop remains, moves to the first desktop.
    void DestroyDesktop(oCUIDesktop* a_pDesktop);
    // Queues a window for destruction at the next Update (once).
    void QueueRelease(oCUIWindow* a_pWindow);

    // The windows script methods created directly on a desktop (the
    // toolkit's notice adds them); a window leaves the list when it is
    // forgotten. DeleteScriptWindows queues each for release and leaves the
    // list as it is.
    bool IsScriptWindow(const oCUIWindow* a_pWindow) const;
    void AddScriptWindow(oCUIWindow* a_pWindow);
    void DeleteScriptWindows();

    // Stores the focus window; the old and the new one are not told here
    // (oCUIWindow::SetFocus tells them).
    void SetFocus(oCUIWindow* a_pWindow) { m_pFocusWindow = a_pWindow; }
    void SetCapture(oCUIWindow* a_pWindow) { m_pCaptureWindow = a_pWindow; }
    // The capture window when set, otherwise the mouse target.
    oCUIWindow* GetMouseTarget() const { return m_pCaptureWindow ? m_pCaptureWindow : m_pMouseTarget; }
    // Hides the tooltip, pushes the window on the modal stack, blocks the
    // other children of the desktop, adds the window to the desktop when it
    // is not its child, shows it, places it (centred in its parent, or at the
    // desktop's mouse, kept inside its parent's margins) and focuses it.
    // A window that its notices or its show handler close or destroy is
    // left forgotten: neither placed nor focused.
    void PushModal(oCUIWindow* a_pWindow, bool a_bCentre, bool a_bAtMouse, oCUIDesktop* a_pDesktop);
    // The top of the modal stack, or null.
    oCUIWindow* GetTopModal() const
    {
        return m_vpModalStack.Count() != 0 ? m_vpModalStack[m_vpModalStack.Count() - 1] : nullptr;
    }
    // Queues the top modal window for deletion (the next Update pops and
    // deletes it); nothing with an empty stack.
    void CloseTopModal();
    // A modal message on the main desktop, centred, fading in over 0.25 s:
    // the text in a frameless label (when not empty) above an "Ok" button,
    // both with margins of 10, stacked by the vertical mini layouter. "Ok"
    // closes the top modal window. Answers the window (null without a
    // desktop).
    oCUIWindow* ShowMessage(const char* a_pText);
    // Hides the window, clears its modal mark, takes it off its desktop
    // (the caller owns it then) and off the stack; the new topmost modal
    // window is unblocked, or else every child of the desktop.
    void PopModal(oCUIWindow* a_pWindow);
    // No field points to the window afterwards and it is off the modal
    // stack; a destroyed window also leaves the release list.
    void ForgetWindow(oCUIWindow* a_pWindow, bool a_bDestroyed);
    // Hides the tooltip label at once and forgets its owner.
    void HideTooltip();

    // The drag source and where the left button went down on it, in its
    // client coordinates (the windows' drag start keeps them).
    oCUIWindow* m_pPressWindow = nullptr;
    int32_t m_aiPressPosition[2] = {};
    oSUIDragData m_oDrag;
    oCUILabel* m_pTooltipLabel = nullptr;
    oCUIWindow* m_pTooltipOwner = nullptr;
    oCTVector<oCUIWindow*> m_vpModalStack; // topmost last
    oSUISkin* m_pSkin;
    bool m_bInitialised = false;
    oCTVector<oCUIDesktop*> m_vpDesktops; // the first is the main window's
    oCUIWindow* m_pFocusWindow = nullptr;
    oCUIWindow* m_pCaptureWindow = nullptr;
    oCTVector<oCUIWindow*> m_vpReleaseList;
    oCTVector<oCUIWindow*> m_vpScriptWindows;
    // The mouse step's hovered and pressed windows: reset at each step,
    // set by the windows' mouse dispatch.
    oCUIWindow* m_pMouseTarget = nullptr;
    oCUIWindow* m_pPressTarget = nullptr;
    oCUIWindow* m_pKeyRoutingWindow = nullptr; // the window being asked by RouteKey/RouteCharacter
    // RestPointer's state: where the resting pointer was recorded, and the
    // warp count then.
    bool m_bPointerResting = false;
    bool m_bRestPlaceKnown = false;
    int32_t m_aiRestPlace[2] = {};
    uint32_t m_uRestWarps = 0;
    oSTime m_oFrameTime;
    // False: no window draws its UI.
    bool m_bUiEnabled = true;
    // Not 0: the engine gives the input focus to the engine window under
    // the mouse each frame.
    int32_t m_iFocusFollowsMouse = 0;

private:
    // The "Ok" of ShowMessage.
    void OnMessageOk(oSUIMouseEvent* a_pEvent);
    // PopModal; false when the window was destroyed by a handler its hiding ran.
    [[nodiscard]] bool PopModalKept(oCUIWindow* a_pWindow);
    // RouteMouse's test of a resting pointer: true while it still rests.
    bool PointerStillRests(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse);
    // A queued window's place in the release walks: its life.
    static const oCLifeAnchor& WindowLife(oCUIWindow& a_rWindow);
    // The window PopModal is hiding; cleared when it is destroyed meanwhile.
    oCUIWindow* m_pPoppingWindow = nullptr;
    // Ends with the manager: Update's walks learn here that a window's close
    // or a desktop's frame destroyed it.
    oCLifeAnchor m_oLife;
    // Delivers one event from the focus window upwards; ends when a window
    // sets stop or is closed while it is asked.
    void RouteKeyEvent(uint32_t a_uCharCode, uint32_t a_uKey, uint8_t a_uChar, bool a_bDown);
};

// The manager, or null while none exists.
oSUIManager* oGetUIManager();
