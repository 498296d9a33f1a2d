#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Common/Kernel/Threads/oSCallback.h"

#include <cstdint>

class oCUIDesktop;
class oCUIWindow;
class oCUiDrawer;
struct oSUIDragData;
struct oSUIKeyEvent;
struct oSUIMouseState;

// A file dropped on a window: the point in desktop coordinates and the path.
struct oSUIFileDrop
{
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    oCString m_sPath;
};

// Called with a window that closes (a_bDestroyed false) or is being
// destroyed (true), so that whoever keeps pointers to windows (the engine's
// user-interface manager) forgets it.
typedef void (*oFnUIWindowForget)(oCUIWindow* a_pWindow, bool a_bDestroyed);
// Installs the function (null removes it) and returns the previous one.
oFnUIWindowForget oSetUIWindowForget(oFnUIWindowForget a_pfnForget);

// A window of the user-interface tree: a parent, the desktop at the root of
// its tree (a desktop's desktop is itself), children in drawing order (the
// last is the top one), flags, a position and size in its parent's client
// area (integers), four outer margins and four inner spacings (left, top,
// right, bottom), and its opacity with the show and hide transition.
//
// Ownership: a window owns its children. Destroying a window destroys its
// children; RemoveChild hands a child back to the caller. A window is
// address-bound (its children and desktop point to it): it is never copied
// or moved.
class oCUIWindow
{
public:
    enum : uint32_t
    {
        FlagVisible = 1u << 0,
        FlagHovered = 1u << 1,
        FlagReceivesMouse = 1u << 2,
        FlagClosed = 1u << 3,
    };
    enum : uint32_t
    {
        SideLeft = 0,
        SideTop = 1,
        SideRight = 2,
        SideBottom = 3,
    };

    oCUIWindow();
    virtual ~oCUIWindow();
    oCUIWindow(const oCUIWindow&) = delete;
    oCUIWindow& operator=(const oCUIWindow&) = delete;

    // Appends a child (the window takes it over), setting its parent and the
    // desktop of its whole subtree; a child of another window is moved. A
    // window cannot become a child of itself or of its own descendant: such
    // a call changes nothing and answers false.
    bool AddChild(oCUIWindow* a_pChild);
    // Unlinks a child and clears the parent and desktop of its subtree; the
    // caller owns it again. False when it is not a child of this window.
    bool RemoveChild(oCUIWindow* a_pChild);
    // Moves the window to the end (top) of its parent's children.
    void BringToFront();
    // The first window of the subtree below (depth first, children in order)
    // with the name; null when none.
    oCUIWindow* FindChild(const char* a_pName) const;

    // Shows or hides. Immediately, or with a transition time of 0, the
    // opacity is set at once (the full opacity when showing, 0 when hiding);
    // otherwise it fades over the transition time as the desktop advances
    // its transitions. Hiding clears the hovered bit.
    void SetVisible(bool a_bVisible, bool a_bImmediately);
    bool IsVisible() const { return (m_uFlags & FlagVisible) != 0; }
    // True when the window and every ancestor are visible.
    bool IsShownInTree() const;
    // The top-left corner in desktop coordinates: the position plus, for
    // every ancestor, its position, its left and top inner spacing and its
    // scroll offset.
    void GetDesktopPosition(int32_t& a_riX, int32_t& a_riY) const;
    // Has the manager forget the window, detaches it from its parent (the
    // caller owns it then) and from its desktop's transitions, and marks it
    // closed.
    void Close();
    // Close, then delete, whether or not it was closed before.
    void CloseAndDelete();
    bool IsClosed() const { return (m_uFlags & FlagClosed) != 0; }

    // Draws the window and its subtree with the UI drawer of the pass. Here:
    // the visible children in order (the last on top).
    virtual void Draw(oCUiDrawer& a_rDrawer);

    // The window's own keyboard handler, asked between the two keyboard
    // delegates; it may set the event's handled and stop flags. Nothing here.
    virtual void OnKey(oSUIKeyEvent& a_rEvent);
    // The window tree's mouse routing, with the position in the window's
    // client coordinates. Nothing here: the toolkit's windows route.
    virtual void RouteMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse);
    // The shown window of this subtree under the point (desktop
    // coordinates): the deepest, among siblings the top one (last drawn);
    // this window when no child is under it; null when the point is outside
    // this window or it is hidden. a_uFlags is reserved (0).
    virtual oCUIWindow* FindWindowAt(int32_t a_iX, int32_t a_iY, uint32_t a_uFlags);
    // A file dropped on the window. Nothing here.
    virtual void OnFileDrop(const oSUIFileDrop& a_rDrop);
    // The window tree's drag routing. Nothing here.
    virtual void RouteDrag(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse, oSUIDragData& a_rDrag);
    // Moves the opacity toward its target by the frame time; true while a
    // transition is still running.
    bool AdvanceTransition(float a_fFrameTime);

    // The client area: the size less the inner spacings, never below 0.
    int32_t GetInnerWidth() const;
    int32_t GetInnerHeight() const;

    void SetName(const char* a_pName) { m_sName.AssignCStr(a_pName ? a_pName : ""); }
    const oCString& GetName() const { return m_sName; }
    oCUIWindow* GetParent() const { return m_pParent; }
    oCUIDesktop* GetDesktop() const { return m_pDesktop; }
    const oCTVector<oCUIWindow*>& GetChildren() const { return m_vpChildren; }

    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_aiMargins[4] = {};
    int32_t m_aiSpacings[4] = {};
    int32_t m_iScrollX = 0;
    int32_t m_iScrollY = 0;
    uint32_t m_uFlags = FlagVisible | FlagReceivesMouse;
    float m_fOpacity = 1.0f;
    float m_fFullOpacity = 1.0f;
    float m_fTransitionTime = 0.0f;
    bool m_bBlocked = false;
    bool m_bModal = false;
    // Called with a pointer to an oSUIKeyEvent, the first before OnKey and
    // the second after it; a delegate counts as set when either word is set.
    oSCallback m_aKeyDelegates[2];

protected:
    friend class oCUIDesktop;
    void SetDesktopOfTree(oCUIDesktop* a_pDesktop);
    bool IsInSubtreeOf(const oCUIWindow* a_pWindow) const;

    oCString m_sName;
    oCUIWindow* m_pParent = nullptr;
    oCUIDesktop* m_pDesktop = nullptr;
    oCTVector<oCUIWindow*> m_vpChildren;
    float m_fTargetOpacity = 1.0f;
};
