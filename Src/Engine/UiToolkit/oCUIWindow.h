#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Threads/oSCallback.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIMouseState.h"

#include <cstdint>
#include <memory>
#include <optional>

class oCUIDeferredRenderWindow;
class oCUIDesktop;
class oCUILabel;
class oCUIPictureButton;
class oCUIPicture;
class oCUIWindow;
class oIUILayouter;
class oIUIWindowUpdater;
struct oSUIDragData;
struct oSUIKeyEvent;

// A file dropped on a window: the point in desktop coordinates and the path.
struct oSUIFileDrop
{
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    oCString m_sPath;
};

// What the mouse dispatch gives a window it reaches (the mouse delegate's
// argument and OnMouseButton's): the point in the window's client
// coordinates and the frame's buttons.
struct oSUIMouseEvent
{
    oCUIWindow* m_pWindow = nullptr;
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    oSUIMouseState m_oMouse;
};

// A drag offered to a window (OnDragDrop, the drag-and-drop delegate's
// argument). When it starts, the source's handler fills the payload and
// accepts; while it passes over a window or is dropped there, a window that
// takes it accepts and may describe what a drop would do.
struct oSUIDragEvent
{
    oCUIWindow* m_pWindow = nullptr;
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    oSUIDragData* m_pPayload = nullptr; // the UI manager's
    bool m_bAccepted = false;
    bool m_bDrop = false;     // the left button went up this frame
    bool m_bStarting = false; // the drag starts at its source
    oCString m_sDescription;
};

// A focus change told to a window (the focus delegate's argument): the
// other window is the new focus when the focus is lost, the window itself
// when gained.
struct oSUIFocusEvent
{
    oCUIWindow* m_pWindow = nullptr;
    bool m_bHandled = false;
    oCUIWindow* m_pOther = nullptr;
    bool m_bGained = false;
};

// A change of visibility offered to the show/hide delegate first: setting
// cancel keeps the visibility as it is.
struct oSUIShowHideEvent
{
    oCUIWindow* m_pWindow = nullptr;
    bool m_bCancel = false;
    bool m_bVisible = false; // the requested state
};

// What the tooltip delegate is asked when the mouse comes to rest on a
// window: it may hand back a popup window of its own (which the window then
// owns) and set handled to skip the rest.
struct oSUITooltipQuery
{
    oCUIWindow* m_pWindow = nullptr;
    bool m_bHandled = false;
    bool m_bAllowed = true;
    oCUIWindow* m_pPopup = nullptr;
    // The window whose popup this one is, or null; cleared when either goes.
    oCUIWindow* m_pPopupOwner = nullptr;
};

// What the popup-close delegate is given when the tooltip closes; a popup it
// sets ends the closing there.
struct oSUIPopupCloseEvent
{
    oCUIWindow* m_pWindow = nullptr;
    int32_t m_iReserved = 0;
    int32_t m_iKind = 1;
    oCUIWindow* m_pPopup = nullptr;
    // The window whose popup this one is, or null; cleared when either goes.
    oCUIWindow* m_pPopupOwner = nullptr;
};

// A command a window raises (a click, a commit or a scroll is committed;
// typing in an edit is not).
struct oSUICommandEvent
{
    oCUIWindow* m_pSender = nullptr;
    bool m_bCommitted = false;
};

// What the moved delegate is given: the window told, the value the move
// notice carries, and the record's seven fields (0) and flag (true).
struct oSUIMovedEvent
{
    oCUIWindow* m_pWindow = nullptr;
    int64_t m_iValue = 0;
    int32_t m_aiFields[7] = {};
    bool m_bFlag = true;
};

// What the draw delegate is given in place of the window's Draw.
struct oSUIDrawEvent
{
    oCUIWindow* m_pWindow = nullptr;
    oIUIDrawer* m_pDrawer = nullptr;
};

// The UI manager's input state that the windows' mouse dispatch, drag start
// and focus changes read and write: pointers into the manager, which
// installs them. A null pointer makes that part do nothing.
struct oSUIWindowInputState
{
    oCUIWindow** m_ppHovered = nullptr; // the mouse step's hovered window (the manager resets it)
    oCUIWindow** m_ppPressed = nullptr; // the mouse step's pressed window (likewise)
    oCUIWindow** m_ppCapture = nullptr;
    oCUIWindow** m_ppFocus = nullptr;
    oCUIWindow** m_ppDragSource = nullptr;
    // The window whose tooltip shows, and the shared tooltip label.
    oCUIWindow** m_ppTooltipOwner = nullptr;
    oCUILabel** m_ppTooltipLabel = nullptr;
    int32_t* m_piPressPosition = nullptr; // x, y of the press on the drag source
    // Empties the drag payload for a new drag and answers it.
    oSUIDragData* (*m_pfnStartDrag)() = nullptr;
    // True while the payload holds dragged items.
    bool (*m_pfnDragHasItems)(const oSUIDragData* a_pPayload) = nullptr;
    // Sets the payload's accepted flag; a description, when given, becomes
    // its drop text.
    void (*m_pfnSetDragAccepted)(oSUIDragData* a_pPayload, bool a_bAccepted, const oCString* a_pDescription) = nullptr;
    // Shows the standard mouse cursor of the index (0 arrow, 1 hand, ...).
    void (*m_pfnSetStandardCursor)(int32_t a_iIndex) = nullptr;
};
// Installs the state (copied; null removes it).
void oSetUIWindowInputState(const oSUIWindowInputState* a_pState);
const oSUIWindowInputState& oGetUIWindowInputState();

// A window rectangle: position in the parent's client area and size.
struct oSUIRect
{
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
};

// Called with a window that closes (a_bDestroyed false) or is being
// destroyed (true), so that whoever keeps pointers to windows (the engine's
// user-interface manager) forgets it.
typedef void (*oFnUIWindowForget)(oCUIWindow* a_pWindow, bool a_bDestroyed);
// Installs the function (null removes it) and returns the previous one.
oFnUIWindowForget oSetUIWindowForget(oFnUIWindowForget a_pfnForget);

// What the tree asks of the user-interface manager besides forgetting: the
// deletion list (DeleteLater), the top of the modal stack (a child added to
// a desktop while a modal window is up is blocked) and the list of windows
// that script methods created directly on a desktop. Any may be null.
struct oSUIWindowManagerCalls
{
    void (*m_pfnQueueDelete)(oCUIWindow* a_pWindow) = nullptr;
    oCUIWindow* (*m_pfnGetTopModal)() = nullptr;
    void (*m_pfnAddScriptWindow)(oCUIWindow* a_pWindow) = nullptr;
};
// Installs the calls (copied; null removes them).
void oSetUIWindowManagerCalls(const oSUIWindowManagerCalls* a_pCalls);
const oSUIWindowManagerCalls& oGetUIWindowManagerCalls();

// The script methods' resource look-ups, installed by the render side that
// owns the texture and font libraries (the toolkit knows neither). Each
// answers a handle the render side keeps alive while the calls are
// installed, or null when the path gives none; a path is a category and a
// file inside it ("ui/pic.png"). Any may be null.
struct oSUIWindowResourceCalls
{
    void* (*m_pfnFindTexture)(const char* a_pPath) = nullptr;
    // False when the texture has no size yet (not loaded).
    bool (*m_pfnGetTextureSize)(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight) = nullptr;
    void* (*m_pfnFindFont)(const char* a_pPath) = nullptr;
    // The UI skin the UI manager loaded, and the render side's plain
    // (white) texture.
    void* (*m_pfnGetSkinTexture)() = nullptr;
    void* (*m_pfnGetPlainTexture)() = nullptr;
    // The texture library's shared dynamic texture (graphs paint into it).
    void* (*m_pfnGetDynamicTexture)() = nullptr;
    // One counted reference more or less on a texture or a material handle
    // (pictures hold theirs this way); a holder releases through the call
    // it retained with.
    void (*m_pfnRetainTexture)(void* a_pTexture) = nullptr;
    void (*m_pfnReleaseTexture)(void* a_pTexture) = nullptr;
    void (*m_pfnRetainMaterial)(void* a_pMaterial) = nullptr;
    void (*m_pfnReleaseMaterial)(void* a_pMaterial) = nullptr;
};
// Installs the calls (copied; null removes them).
void oSetUIWindowResourceCalls(const oSUIWindowResourceCalls* a_pCalls);
const oSUIWindowResourceCalls& oGetUIWindowResourceCalls();

// Answer of a VisitDescendants visitor for one window.
enum class oEUIVisit : uint32_t
{
    Enter = 0, // visit the window's subtree next
    Skip = 1,  // go on with the next sibling
    Stop = 2,  // end the whole walk
};
typedef oEUIVisit (*oFnUIVisitor)(oCUIWindow* a_pWindow, void* a_pContext);

// A window of the user-interface tree: a parent, the desktop at the root of
// its tree (a desktop's desktop is itself), children in drawing order (the
// last is the top one), flags, a rectangle in its parent's client area
// (integers), four outer margins and four client insets (left, top, right,
// bottom), a size policy (minimum, maximum, content size, auto size),
// anchors, a shared layouter that places the children, and its opacity with
// the show and hide transition.
//
// Children live in an intrusive doubly linked list inside the windows: the
// last child's next link is EndOfList() (a window with a null next link is
// in no list), so adding, removing and bringing to front allocate nothing.
//
// Ownership: a window owns its children. Destroying a window destroys its
// children; RemoveChild hands a child back to the caller. A window still in a
// tree when it is destroyed is closed first (it leaves its parent). A window
// is address-bound (its children and desktop point to it): never copied or
// moved.
//
// Invariants: a window is in at most one child list, and m_pParent is the
// window whose list holds it; every window of a tree has the desktop of its
// root (a desktop's own is itself); no window is its own ancestor; the
// previous rectangle equals the rectangle except during OnRectChanged; the
// content size never includes the insets.
// A 2D animation a window plays over its duration or lets its fade drive:
// the transform of the window's drawing at a normalised time t (0 to 1) for
// the window's drawn rectangle.
class oIUIWindowAnimation
{
public:
    virtual ~oIUIWindowAnimation() = default;
    virtual float GetAnimationDuration() const = 0;
    virtual oSUITransform EvaluateAt(float a_fT, float a_fX, float a_fY, float a_fWidth, float a_fHeight) const = 0;
};

class oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIWindow);

public:
    enum : uint32_t
    {
        FlagClipChildren = 0x01u,
        FlagHovered = 0x02u,
        FlagVisible = 0x04u,
        FlagEnabled = 0x08u,
        // A mouse target: it can become hovered and pressed.
        FlagTakesMouse = 0x10u,
        FlagTabStop = 0x20u,
        FlagFocusOnClick = 0x40u,
        FlagPadNavigable = 0x80u,
        FlagsDefault = 0x5Du,
        // Bits from here up are free for derived classes.
        FlagFirstDerived = 0x100u,
    };
    enum : uint32_t
    {
        SideLeft = 0,
        SideTop = 1,
        SideRight = 2,
        SideBottom = 3,
    };
    // Anchoring code: bits 0-1 the vertical mode, bits 2-3 the horizontal
    // mode; each mode is none, attached to the start (top, left), to the end
    // (bottom, right), or stretched. 15 fills the parent.
    enum : uint32_t
    {
        AnchorNone = 0,
        AnchorStart = 1,
        AnchorEnd = 2,
        AnchorStretch = 3,
        AnchorsFill = 15,
    };
    static constexpr uint32_t kuClassId = 5771;
    // Top inset of a plain window with a title.
    static constexpr int32_t kiTitleInset = 25;
    // A new window's width and height, and each of its four insets.
    static constexpr int32_t kiDefaultSize = 5;
    static constexpr int32_t kiDefaultInset = 5;

    // The next link of the last child of a list.
    static oCUIWindow* EndOfList() { return reinterpret_cast<oCUIWindow*>(~uintptr_t(0)); }

    oCUIWindow();
    virtual ~oCUIWindow();
    oCUIWindow(const oCUIWindow&) = delete;
    oCUIWindow& operator=(const oCUIWindow&) = delete;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual uint32_t GetClassId() const { return kuClassId; }
    // Label "Window" and the script methods.
    static void RegisterMembers(oCMetaClass* a_pClass);

    // --- Script methods -------------------------------------------------
    // A picture child of the texture at the path (AddPicture; no texture
    // when the path gives none); its typed pointer. On a desktop (its own
    // class, not a derived one) the new window also joins the manager's
    // list of script windows.
    oCTypedPtr Sc_AddPicture(const char* a_pTexturePath);
    // AddLabel without frame; the same list as Sc_AddPicture.
    oCTypedPtr Sc_AddLabel(const char* a_pText);
    // SetFont with the font the path gives (null when none: inherited).
    void Sc_SetFont(const char* a_pFontPath);
    void Sc_SetTitle(const char* a_pTitle) { SetText(a_pTitle); }
    // Position only: no notification, no layout.
    void Sc_SetPosition(int a_iX, int a_iY) { SetPosition(a_iX, a_iY); }
    void Sc_SetSize(int a_iWidth, int a_iHeight) { SetSize(a_iWidth, a_iHeight); }
    int Sc_GetWidth() const { return m_iWidth; }
    int Sc_GetHeight() const { return m_iHeight; }
    // Queued on the manager's deletion list: the window stays in its tree
    // until the manager's next frame (deleted at once without a manager).
    void Sc_Delete();
    // Each channel 0 to 255 (values outside are clamped), alpha 1.
    void Sc_SetTextColor(int a_iRed, int a_iGreen, int a_iBlue);

    // --- Tree -----------------------------------------------------------
    // Handlers run by the tree operations below (the notices, OnClose, the
    // visitors, the delegates) may add, remove and destroy any window,
    // including the one whose operation called them: an operation that finds
    // its own window destroyed returns at once, and a window removed from a
    // child list before its notice is not told (see VisitDescendants).
    //
    // Appends a child at the top (the window takes it over): resets its
    // anchors, sets its parent and the desktop of its whole subtree, then
    // tells this window's parent OnSubtreeChanged, every child of this window
    // OnSiblingsChanged, the child UpdateContentSize; on a desktop with a
    // modal window up, blocks the child (unless modal-exempt or the modal
    // window itself) and brings the modal window back to the front; then
    // OnChildAdded here and OnParentChanged on the child. A child of another
    // window is removed from it first. Refuses (false, nothing changes) null,
    // the window itself and any of its ancestors (a cycle would make every
    // walk of the tree endless), and a window being destroyed, or with this
    // window being destroyed.
    bool AddChild(oCUIWindow* a_pChild);
    // Unlinks a child (OnParentChanged on it, OnSubtreeChanged on this
    // window's parent, OnSiblingsChanged on each remaining child), clears the
    // desktop of its subtree and requests layout when both are visible and
    // the layouter places children; the caller owns it again. False when it
    // is not a child of this window.
    bool RemoveChild(oCUIWindow* a_pChild);
    // Moves the window to the end (top) of its parent's children.
    void BringToFront();
    // Closes and deletes every child, first to last; then requests layout
    // when one of them was visible.
    void DeleteAllChildren();
    // Marks the window closing, calls OnClose, has the manager forget it,
    // deletes its children, leaves its parent (the caller owns it then) and
    // its desktop's transitions, and marks it closed.
    void Close();
    // Close, then delete.
    void CloseAndDelete();
    // Close, then hands the window to the manager's deletion list (deleted
    // at once when no manager is installed).
    void DeleteLater();
    bool IsClosed() const { return m_bClosed; }
    bool IsClosing() const { return m_bClosing; }

    oCUIWindow* GetParent() const { return m_pParent; }
    bool HasParent() const { return m_pParent != nullptr; }
    oCUIDesktop* GetDesktop() const { return m_pDesktop; }
    // The top-most ancestor; null without parent.
    oCUIWindow* GetRoot() const;
    // Whether this window is found up the other one's parents (a window is
    // not its own ancestor).
    bool IsAncestorOf(const oCUIWindow* a_pWindow) const;
    bool IsDescendantOf(const oCUIWindow* a_pWindow) const;

    uint32_t GetChildCount() const { return m_uChildCount; }
    // Null when there are none.
    oCUIWindow* GetFirstChild() const { return m_pFirstChild == EndOfList() ? nullptr : m_pFirstChild; }
    oCUIWindow* GetLastChild() const { return m_pLastChild; }
    // The next (upper) and previous sibling; null at the ends.
    oCUIWindow* GetNextSibling() const { return m_pNextSibling == EndOfList() ? nullptr : m_pNextSibling; }
    oCUIWindow* GetPreviousSibling() const { return m_pPrevSibling; }

    // The children in order, for range-for. The loop must not remove the
    // child it stands on.
    class oCChildRange
    {
    public:
        class oCIterator
        {
        public:
            explicit oCIterator(oCUIWindow* a_pWindow) : m_pWindow(a_pWindow) {}
            oCUIWindow* operator*() const { return m_pWindow; }
            oCIterator& operator++()
            {
                m_pWindow = m_pWindow->GetNextSibling();
                return *this;
            }
            bool operator!=(const oCIterator& a_rOther) const { return m_pWindow != a_rOther.m_pWindow; }

        private:
            oCUIWindow* m_pWindow;
        };
        explicit oCChildRange(const oCUIWindow& a_rWindow) : m_rWindow(a_rWindow) {}
        oCIterator begin() const { return oCIterator(m_rWindow.GetFirstChild()); }
        oCIterator end() const { return oCIterator(nullptr); }
        uint32_t Count() const { return m_rWindow.GetChildCount(); }

    private:
        const oCUIWindow& m_rWindow;
    };
    oCChildRange GetChildren() const { return oCChildRange(*this); }

    // --- Typed creation (the window owns what it creates) ----------------
    // A new T added as the top child (AddChild).
    template <class T> T* CreateChild();
    // The same, then SetText when the text is not empty.
    template <class T> T* CreateChild(const char* a_pText);
    // A label child: with a text that is not empty, SetText and
    // UpdateContentSize; the label draws its frame when a_bDrawFrame.
    oCUILabel* AddLabel(const char* a_pText, bool a_bDrawFrame);
    // A picture child of the render side's texture handle (null: none).
    // When the resource calls give the texture's size, the picture takes it
    // (SetSize), as its minimum size too, then ApplyContentSize.
    oCUIPicture* AddPicture(void* a_pTexture);
    // The same with a picture button showing the texture.
    oCUIPictureButton* AddPictureButton(void* a_pTexture);

    // --- Font -----------------------------------------------------------
    // The render side's font handle for the window's text (not owned; null:
    // the parent's). GetFont answers the first set one up the parents.
    void SetFont(void* a_pFont) { m_pFont = a_pFont; }
    void* GetFont() const;

    // --- Lookup (names: exact, case-sensitive, compared by length first) --
    // The first direct child with the name; null when none.
    oCUIWindow* FindChild(const char* a_pName) const;
    // FindChild, then each child's FindDescendant in order: a direct child
    // wins over a grandchild found earlier in depth.
    oCUIWindow* FindDescendant(const char* a_pName) const;
    // Components separated by colons, each looked up by FindDescendant from
    // the window the previous one found; null when one is missing.
    oCUIWindow* FindByPath(const char* a_pPath) const;
    // The first direct child with the name and the user data.
    oCUIWindow* FindChildWithUserData(const char* a_pName, const void* a_pUserData) const;
    // Class lookups: a window of class T (or derived). FindTypedChild and
    // FindChildOfClass look at direct children; FindTypedDescendant and
    // FindDescendantOfClass walk the subtree depth first in pre-order.
    template <class T> T* FindTypedChild(const char* a_pName) const;
    template <class T> T* FindTypedDescendant(const char* a_pName) const;
    template <class T> T* FindChildOfClass() const;
    template <class T> T* FindDescendantOfClass() const;
    template <class T> T* FindAncestorOfClass() const;
    // Walks the subtree below (not this window) in pre-order; the visitor's
    // answer for a window decides whether its subtree is walked. True when a
    // visitor stopped the walk, or destroyed this window (the walk ends at
    // once). Safe for any depth (no recursion). The visitor may change the
    // tree: a window removed or destroyed before its turn is not visited
    // (nor is its subtree), a window added or moved (brought to front,
    // sorted, re-parented) during the walk waits for the next walk, and the
    // visited window may go (its subtree is then not walked).
    bool VisitDescendants(oFnUIVisitor a_pfnVisitor, void* a_pContext) const;

    // --- Geometry -------------------------------------------------------
    // Position only (rectangle and previous rectangle); no notification.
    void SetPosition(int32_t a_iX, int32_t a_iY);
    // Width and height only: no notification, auto size unchanged.
    void SetSizeNoNotify(int32_t a_iWidth, int32_t a_iHeight);
    // Clear the auto-size flag(s); when the size differs, write it and call
    // OnRectChanged with the old rectangle.
    void SetSize(int32_t a_iWidth, int32_t a_iHeight);
    void SetWidth(int32_t a_iWidth);
    void SetHeight(int32_t a_iHeight);
    void SetMinSize(int32_t a_iWidth, int32_t a_iHeight);
    void SetContentSize(int32_t a_iWidth, int32_t a_iHeight);
    void SetInsets(int32_t a_iHorizontal, int32_t a_iVertical);
    void SetInsets(int32_t a_iLeft, int32_t a_iRight, int32_t a_iTop, int32_t a_iBottom);
    void SetMargins(int32_t a_iAll);
    void SetMargins(int32_t a_iLeft, int32_t a_iRight);
    // Stores the code; a stretched direction loses its auto size.
    void SetAnchors(uint32_t a_uAnchors);
    // Null installs the null layouter. Layouters are shared, never owned.
    void SetLayouter(const oIUILayouter* a_pLayouter);
    const oIUILayouter* GetLayouter() const { return m_pLayouter; }
    void SetAutoSize(bool a_bAuto) { m_bAutoWidth = m_bAutoHeight = a_bAuto; }
    void SetAutoWidth(bool a_bAuto) { m_bAutoWidth = a_bAuto; }
    void SetAutoHeight(bool a_bAuto) { m_bAutoHeight = a_bAuto; }
    // max(minimum, content) per dimension, limited to a positive maximum.
    void GetClampedContentSize(int32_t& a_riWidth, int32_t& a_riHeight) const;
    // The insets plus the clamped content size.
    void GetContentFrameSize(int32_t& a_riWidth, int32_t& a_riHeight) const;
    // The size a layouter gives the window: see the layouters.
    void GetPreferredSize(int32_t& a_riWidth, int32_t& a_riHeight) const;
    // Places (and for stretched modes sizes) the window in its parent by the
    // code, then OnRectChanged; with a_bStore the code is kept and stretched
    // directions lose auto size. Nothing without a parent.
    void ApplyAnchors(uint32_t a_uAnchors, bool a_bStore);
    // Keeps the window inside the parent's margins, shrinking it with
    // a_bResize. Nothing without a parent.
    void ClampToParent(bool a_bResize);
    // Centring, aligning, filling and stretching in the parent's client
    // area. All of them do nothing without a parent.
    void CenterInParent();
    void CenterHorizontally();
    void CenterVertically();
    void AlignLeft();
    void AlignRight();
    void AlignTop();
    void FillParent(bool a_bAnchor);
    void StretchToParentWidth(bool a_bStore, int32_t a_iMargin);
    void StretchToParentHeight(bool a_bStore, int32_t a_iMargin);
    // The largest size of the ratio (width / height) inside the parent's
    // client area, centred. Nothing without a parent, for a ratio that is
    // not above 0 or finite, or a parent client height of 0 or less.
    void FitAspect(float a_fRatio);
    void FitOwnAspect();
    // The top-left corner in root coordinates: the position plus, for every
    // ancestor, its position, left/top inset and scroll offset.
    void GetRootPosition(int32_t& a_riX, int32_t& a_riY) const;
    // The rectangle united with the bounds of the visible children's
    // subtrees (offset by this window's position).
    oSUIRect GetBoundsOfVisibleSubtree() const;
    // The client area: the size less the insets, never below 0.
    int32_t GetInnerWidth() const;
    int32_t GetInnerHeight() const;
    int32_t GetClientRight() const { return m_iWidth - m_aiSpacings[SideRight]; }
    int32_t GetClientBottom() const { return m_iHeight - m_aiSpacings[SideBottom]; }

    // --- Layout ---------------------------------------------------------
    // Lays out the window, then its ancestors upwards while they size
    // themselves to their content; a suspended window or ancestor holds the
    // request back until ResumeLayout.
    void RequestLayout();
    // Measures (when a_bAllowAutoSize and the window auto-sizes) and has the
    // layouter arrange the children. Nothing while suspended or closing.
    void Layout(bool a_bAllowAutoSize);
    // Sizes an auto-sizing window to its insets plus the clamped content size.
    void ApplyContentSize();
    void SuspendLayout() { m_bLayoutSuspended = true; }
    // Clears the suspension, UpdateContentSize, RequestLayout.
    void ResumeLayout();
    bool IsLayoutSuspended() const { return m_bLayoutSuspended; }
    // Re-links the children in ascending byte order of their names (a
    // prefix first), stable, then RequestLayout.
    void SortChildrenByName();

    // --- Visibility and flags --------------------------------------------
    // Shows or hides. Showing a visible window (or hiding a hidden one) with
    // a fade changes nothing. A change asks the show/hide delegate first,
    // which may cancel it. Immediately the alpha becomes the full alpha
    // (showing) or 0 and a running fade ends; otherwise the alpha fades
    // from where it stands over the fade duration as the desktop's update
    // list ticks the window (at once with a duration of 0). Hiding clears
    // the hovered flag. The visible flag changes at the start of a fade:
    // OnVisibilityChanged on the window and its visible descendants, then
    // RequestLayout. A window left hidden that holds the focus hands it to
    // its desktop.
    void SetVisible(bool a_bVisible, bool a_bImmediately);
    void Show() { SetVisible(true, true); }
    void Hide() { SetVisible(false, false); }
    void ShowFade() { SetVisible(true, false); }
    void SetVisibleFade(bool a_bVisible) { SetVisible(a_bVisible, false); }
    void SetVisibleNow(bool a_bVisible) { SetVisible(a_bVisible, true); }
    void SetAlpha(float a_fAlpha) { m_fAlpha = a_fAlpha; }
    // The alpha a shown window fades to; a visible window takes it at once.
    void SetFullAlpha(float a_fAlpha);
    void SetFadeDuration(float a_fSeconds) { m_fFadeDuration = a_fSeconds; }
    // The alpha times the alphas of all the ancestors.
    float GetEffectiveAlpha() const;
    // Ends a fade: off the update list, the alpha at the full alpha
    // (visible) or 0, the fade time 0.
    void ResetFade();
    // One frame of the fade (the update delegate's function): the fade time
    // grows by the delta; at the duration the alpha reaches its end and the
    // window leaves the update list; before it the alpha moves linearly
    // from where the fade started, limited to [0, full alpha].
    void UpdateWindow(const oSTime& a_rTime);
    // The animation the fade drives (null: none): it is drawn at alpha /
    // full alpha, limited to [0, 1], so it runs forwards while the window
    // shows and backwards while it hides. Not owned.
    void SetFadeAnimation(const oIUIWindowAnimation* a_pAnimation) { m_pFadeAnimation = a_pAnimation; }
    const oIUIWindowAnimation* GetFadeAnimation() const { return m_pFadeAnimation; }
    // Plays the animation from its start over its duration, once or
    // looping (the time wraps by the duration); a play without loop ends at
    // the duration with OnAnimationEnd. Null, or an animation without a
    // positive duration, stops what plays. Needs a desktop (the update list).
    void PlayAnimation(const oIUIWindowAnimation* a_pAnimation, bool a_bLoop);
    void StopAnimation();
    const oIUIWindowAnimation* GetPlayedAnimation() const { return m_pPlayedAnimation; }
    float GetAnimationTime() const { return m_fAnimationTime; }
    // One frame of the played animation (its update delegate's function).
    void StepAnimation(const oSTime& a_rTime);
    // The transform the animations give the drawing for the rectangle: the
    // played one, else the fade-driven one; identity without either.
    oSUITransform GetAnimationTransform(float a_fX, float a_fY, float a_fWidth, float a_fHeight) const;
    // A play without loop reached its end. Nothing here.
    virtual void OnAnimationEnd() {}
    bool IsUpdateRegistered() const { return m_pUpdateList != nullptr; }
    // A derived class's own per-frame delegate on the desktop's update list
    // (with m_bExtraUpdates set), and off it again (cleared). Nothing
    // without a desktop.
    void RegisterExtraUpdate(const oSCallback& a_rDelegate);
    void UnregisterExtraUpdate(const oSCallback& a_rDelegate);
    bool IsVisible() const { return (m_uFlags & FlagVisible) != 0; }
    bool IsEnabled() const { return (m_uFlags & FlagEnabled) != 0; }
    bool IsHovered() const { return (m_uFlags & FlagHovered) != 0; }
    bool TakesMouse() const { return (m_uFlags & FlagTakesMouse) != 0; }
    void SetTakesMouse(bool a_bTakes);
    // True when the window and every ancestor are visible.
    bool IsShownInTree() const;
    bool IsEnabledInTree() const;
    // True when neither the window nor an ancestor is input-blocked.
    bool IsInputEnabledInTree() const;

    void SetName(const char* a_pName) { m_sName.AssignCStr(a_pName ? a_pName : ""); }
    const oCString& GetName() const { return m_sName; }
    // Exact, case-sensitive; lengths compare first. Null matches nothing.
    bool HasName(const char* a_pName) const;
    const oCString& GetText() const { return m_sText; }

    // --- Virtual operations ----------------------------------------------
    // The window's own keyboard handler, asked between the two keyboard
    // delegates; it may set the event's handled and stop flags. Nothing here.
    virtual void OnKey(oSUIKeyEvent& a_rEvent);
    // Recomputes m_iContentWidth/Height and ApplyContentSize. Nothing here.
    virtual void UpdateContentSize();
    // RequestLayout when visible and the layouter places children.
    virtual void OnChildAdded(oCUIWindow* a_pChild);
    // A window left without parent ends its fade.
    virtual void OnParentChanged();
    virtual void OnDesktopChanged(oCUIDesktop* a_pPrevious);
    // Called by Close first. Nothing here.
    virtual void OnClose();
    // Assigns the text; a plain window (not a derived class) takes a title
    // inset at the top while it has a text, and relayouts when that changes.
    virtual void SetText(const char* a_pText);
    virtual void SetEnabled(bool a_bEnabled);
    // True when 0 < x <= width and 0 < y <= height (window coordinates).
    // An override may refuse more points, never take one outside the
    // rectangle: FindWindowAt's index only asks children whose rectangle
    // holds the point.
    virtual bool HitTest(int32_t a_iX, int32_t a_iY) const;
    // The window of this subtree under the point (in this window's
    // coordinates, as HitTest): null when HitTest fails; otherwise the
    // result of the first child in order (bottom first) that is visible,
    // takes the mouse (or a_bIncludeAll), and contains the point relative to
    // its position; this window when none yields one. Iterative. A parent
    // with many children keeps a grid of their rectangles, built on the
    // second search after a change of any window's geometry, so that a
    // search asks only the children whose rectangle holds the point.
    virtual oCUIWindow* FindWindowAt(int32_t a_iX, int32_t a_iY, bool a_bIncludeAll);
    // Tells the hit indexes that a rectangle or a child list changed. The
    // toolkit's setters, layouts and tree operations call it; code that
    // writes m_iX, m_iY, m_iWidth or m_iHeight directly must call it too.
    static void NoteGeometryChanged();
    // The fewest children for which a parent keeps the grid (16; tests and
    // the fuzz target lower it). Answers the previous value.
    static uint32_t SetHitIndexMinChildren(uint32_t a_uCount);
    // --- Mouse, drag and focus ------------------------------------------
    // A drag passing over the subtree while the manager's payload holds
    // items (the point in client coordinates). Nothing for a window that is
    // hidden, disabled or input-blocked. The window is offered the drag
    // (OnDragDrop; a drop when the left button went up this frame); an
    // acceptance sets the payload's accepted flag and drop text. Then the
    // visible, enabled, unblocked children that take the mouse and hold the
    // point, first to last, until the payload is empty (a drop consumed it).
    virtual void RouteDrag(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse, oSUIDragData& a_rDrag);
    // The mouse step through the subtree, with the point in the window's
    // client coordinates; nothing for a hidden window. The mouse delegate
    // and OnMouseButton see the event; then the visible children from the
    // top one down: the first that holds the point and takes the mouse is
    // dispatched into (children that hold it without taking the mouse are
    // dispatched into too, the search going on below them), and every other
    // hovered child gets OnMouseLeave. A window that takes the mouse becomes
    // the hovered window unless a deeper one or the capture window is; a
    // press of the left, right or middle button on it, when it focuses on
    // click and no window was pressed yet this step, gives it the focus and
    // makes it the pressed window. The window is marked hovered.
    //
    // A handler that takes this window away (destroys or closes it, or takes
    // it out of its tree) ends its step there, and so does one that takes
    // the child the point fell on (no window below it gets the point). A
    // child removed before its turn is passed over, one added waits for the
    // next step, and what handlers do to other windows does not stop it.
    virtual void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse);
    // Clears the hovered mark, then tells each hovered child.
    virtual void OnMouseLeave();
    // Drag start: a left press on the window makes it the drag source at
    // that point; while the left button is held, a move of 4 pixels or more
    // (the sum of both distances) from there on the source starts the drag:
    // the source is cleared, the payload emptied and the window offered the
    // starting drag (OnDragDrop); the payload's accepted flag is the
    // answer. A release clears the source.
    virtual void OnMouseButton(const oSUIMouseEvent& a_rEvent);
    // Calls the drag-and-drop delegate.
    virtual void OnDragDrop(oSUIDragEvent& a_rEvent);
    // The focus delegate with a gained (lost) focus event.
    virtual void OnFocusGained();
    virtual void OnFocusLost(oCUIWindow* a_pNewFocus);
    // Gives the keyboard focus to the window (null clears it). Nothing when
    // it has it already; otherwise the old focus gets OnFocusLost with the
    // new one, then the new one, when it still has the focus, OnFocusGained.
    static void SetFocus(oCUIWindow* a_pWindow);
    static void ClearFocus() { SetFocus(nullptr); }
    static oCUIWindow* GetFocus();
    bool HasFocus() const { return GetFocus() == this; }
    // The focus is this window or inside its subtree.
    bool HasFocusWithin() const;

    // The command delegate with the record; true when it is bound.
    virtual bool RaiseCommand(oSUICommandEvent& a_rEvent);
    // The window or its subtree moved on screen (scrolled, re-parented):
    // OnMoved of this window, then of every window below it in pre-order,
    // walked without recursion. A handler may add, remove or destroy
    // windows: one removed or destroyed before its turn is not told, one
    // added during the notice is not either; the notice ends when this
    // window goes.
    void NotifyMoved(int64_t a_iValue);
    // One window's part of the notice: the moved delegate, with an
    // oSUIMovedEvent.
    virtual void OnMoved(int64_t a_iValue);
    // The window's liveness anchor: code about to call a handler while it
    // stands on a window holds an oCLifeGuard on it and returns at once when
    // the guard says the window was destroyed.
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }

    // --- Tooltips and popups ----------------------------------------------
    // Stores a different text; when the window's tooltip shows, it closes.
    void SetTooltip(const char* a_pText);
    const oCString& GetTooltip() const { return m_sTooltip; }
    // The mouse rests on the window at the point (client coordinates, as
    // the mouse dispatch gives it plus 15, 15): the tooltip delegate may
    // give a popup (fading in over 0.5 s, not taking the mouse); a popup is
    // placed at the point and shown; otherwise a tooltip text shows in the
    // shared tooltip label (moved to this window's desktop, in the window's
    // font, sized to the text, blue), placed with PlaceTooltip. The window
    // becomes the tooltip owner even with nothing to show. Answers the
    // popup, or the label when it shows, or null.
    oCUIWindow* ShowTooltip(int32_t a_iX, int32_t a_iY);
    // The tooltip window at the point plus this window's root position plus
    // (5, 5), kept inside its parent, shown with a fade; it does not take
    // the mouse.
    void PlaceTooltip(oCUIWindow* a_pTooltip, int32_t a_iX, int32_t a_iY);
    // The shared label with the text at the point; an empty text closes.
    void ShowTooltipText(int32_t a_iX, int32_t a_iY, const char* a_pText);
    // The window's popup is hidden at once and queued for deletion; then,
    // with a tooltip owner, the popup-close delegate is asked (a popup it
    // gives ends it) or the label is hidden at once and, without the
    // delegate, the owner forgotten; without an owner the label fades out.
    void ClosePopup();
    // Hidden at once, then ClosePopup when the window is the tooltip owner.
    void HideAndClosePopup();
    oCUIWindow* GetPopup() const { return m_pPopup; }
    // The owner of the shown tooltip (null without one or without a manager).
    static oCUIWindow* GetTooltipOwner();

    // --- Tab and directional navigation ---------------------------------
    // The first visible window with the tab-stop flag below a_pWindow (not
    // itself), depth first, children in order or, backward, from the last;
    // a hidden window's subtree is not searched. Null when there is none.
    static oCUIWindow* FindTabStop(const oCUIWindow* a_pWindow, bool a_bBackward);
    // Tab: the siblings after a_pCurrent among a_pParent's children (before
    // it, backward) are searched in turn with FindTabStop (a sibling's
    // subtree only, not the sibling itself; a hidden sibling is passed
    // over); with none found the search
    // goes on after a_pParent among its parent's children, up to the root.
    // A window found that is not the focus gets it. A hidden current window
    // is not recognised: the search starts a level up. Answers the window
    // found, or null.
    static oCUIWindow* FocusNext(oCUIWindow* a_pParent, oCUIWindow* a_pCurrent, bool a_bBackward);
    // The nearest window in the direction (a_fX, a_fY, of unit length) from
    // a_pFrom's centre, searched level by level from a_pFrom's parent up to
    // a_pLimit (null: the root): among the visible, enabled, unblocked
    // windows other than a_pFrom, a pad-navigable one whose centre lies
    // within the cone of cosine 0.7 about the direction (and not at the
    // centre itself) is a candidate; the subtree of every such window is
    // searched too. Null when no level yields one.
    static oCUIWindow* FindNavigationTarget(const oCUIWindow* a_pFrom, float a_fX, float a_fY,
                                            const oCUIWindow* a_pLimit);
    // Only when this window holds the focus within its subtree (else null):
    // the focus for a zero direction; otherwise the target from the focus
    // up to this window gets the focus and is answered, or, with none, the
    // focus is answered unchanged.
    oCUIWindow* NavigateFocus(float a_fX, float a_fY);
    // The first visible pad-navigable child, else the first such window
    // depth first through the visible children; null when none.
    oCUIWindow* FindFirstNavigable() const;
    // Before the layouter arranges the children. Nothing here.
    virtual void OnBeforeLayout();
    // A size change: relayout (a window stretched by its anchors lays out at
    // once, others request layout), then the resized delegate with the
    // previous rectangle. Nothing when the size equals the previous one.
    virtual void OnRectChanged(const oSUIRect& a_rPrevious);
    // Bubbles to the root.
    virtual void OnSubtreeChanged();
    // Tells every child.
    virtual void OnSiblingsChanged();
    virtual void SetTextColor(const oCColor& a_rColor) { m_oTextColor = a_rColor; }
    // Draws the window and its subtree with the drawer's tree state (which
    // it leaves as it found it). Nothing when the clip rectangle is empty or
    // the window belongs to another render view. The clip is applied, the
    // transform multiplied by the rotation about the client centre (when
    // the angle is not 0) and by m_oTransform; the draw delegate or else
    // Draw; then the children, first to last, skipping those whose alpha is
    // 0 or less: a clipping window skips children outside its area and
    // clips the others to it (a clipping child to its own rectangle too).
    // Hidden windows are not skipped: they have alpha 0 once hidden, and are
    // drawn while they fade out.
    virtual void Render(oIUIDrawer& a_rDrawer);
    // Leaves the old view's list of bound windows and joins the new one's
    // (null: drawn by the desktop's pass again). A window that closes or
    // goes leaves its view; a view that goes unbinds its windows.
    void BindRenderView(oCUIDeferredRenderWindow* a_pView);
    // The window's own content, drawn at the drawer's origin. Here: frame 0
    // of the skin (DrawFrame).
    virtual void Draw(oIUIDrawer& a_rDrawer);
    // Called on a window and its visible descendants when its visible flag
    // changed. Nothing here.
    virtual void OnVisibilityChanged();
    // Frame a_uRow of the skin over the window at the drawer's origin, in
    // white at the alpha (0: the window's effective alpha).
    static void DrawFrame(const oCUIWindow& a_rWindow, float a_fAlpha, oIUIDrawer& a_rDrawer, uint32_t a_uRow);
    // A file dropped on the window. Nothing here.
    virtual void OnFileDrop(const oSUIFileDrop& a_rDrop);

    // The current rectangle.
    oSUIRect GetRect() const { return oSUIRect{m_iX, m_iY, m_iWidth, m_iHeight}; }

    // Rectangle in the parent's client area; a new window is 5 by 5.
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iWidth = kiDefaultSize;
    int32_t m_iHeight = kiDefaultSize;
    // Written through the setters (or followed by NoteGeometryChanged).
    // The rectangle before the change being notified; the rectangle at rest.
    oSUIRect m_oPrevRect{0, 0, kiDefaultSize, kiDefaultSize};
    // Outer spacing (anchors, clamping, layouters) and client insets (5 on
    // each side for a new window; the desktop, labels and layout windows
    // start with none).
    int32_t m_aiMargins[4] = {};
    int32_t m_aiSpacings[4] = {kiDefaultInset, kiDefaultInset, kiDefaultInset, kiDefaultInset};
    int32_t m_iScrollX = 0;
    int32_t m_iScrollY = 0;
    int32_t m_iMinWidth = 0;
    int32_t m_iMinHeight = 0;
    // 0 or less: unlimited.
    int32_t m_iMaxWidth = 0;
    int32_t m_iMaxHeight = 0;
    // Preferred client size reported by the content.
    int32_t m_iContentWidth = 0;
    int32_t m_iContentHeight = 0;
    // A new window follows its content in both directions until a size is
    // set (SetSize, SetWidth, SetHeight, stretching anchors).
    bool m_bAutoWidth = true;
    bool m_bAutoHeight = true;
    uint32_t m_uAnchors = 0;
    uint32_t m_uFlags = FlagsDefault;
    void* m_pUserData = nullptr;
    oCColor m_oTextColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Opacity now, the opacity when shown, the fade's length, its time so
    // far and the alpha it started from.
    float m_fAlpha = 1.0f;
    float m_fFullAlpha = 1.0f;
    float m_fFadeDuration = 0.0f;
    float m_fFadeTime = 0.0f;
    float m_fFadeStartAlpha = 1.0f;
    // Rotation (radians) about the client centre, and the window's own
    // transform, applied when it is drawn.
    float m_fAngle = 0.0f;
    oSUITransform m_oTransform;
    // The render view the window is drawn in (null: the desktop's pass);
    // set through BindRenderView.
    oCUIDeferredRenderWindow* m_pRenderView = nullptr;
    // Input-blocked (a modal window is up); modal; never blocked.
    bool m_bBlocked = false;
    bool m_bModal = false;
    bool m_bModalExempt = false;
    // Called with a pointer to an oSUIKeyEvent, the first before OnKey and
    // the second after it; a delegate counts as set when either word is set.
    oSCallback m_aKeyDelegates[2];
    // Called with a pointer to the previous rectangle (oSUIRect) after a
    // size change.
    oSCallback m_oResizedDelegate;
    // Called with a pointer to an oSUIMouseEvent for every mouse step that
    // reaches the visible window.
    oSCallback m_oMouseDelegate;
    // Called with a pointer to an oSUIDragEvent.
    oSCallback m_oDragDropDelegate;
    // Called with a pointer to an oSUIFocusEvent.
    oSCallback m_oFocusDelegate;
    // Called with a pointer to an oSUICommandEvent (RaiseCommand).
    oSCallback m_oCommandDelegate;
    // Called with a pointer to an oSUITooltipQuery (ShowTooltip) and to an
    // oSUIPopupCloseEvent (ClosePopup, OnMouseLeave).
    oSCallback m_oTooltipDelegate;
    oSCallback m_oPopupCloseDelegate;
    // Called with a pointer to an oSUIShowHideEvent before the visibility
    // changes.
    oSCallback m_oShowHideDelegate;
    // Called with a pointer to an oSUIDrawEvent in place of Draw.
    oSCallback m_oDrawDelegate;
    // Called with a pointer to an oSUIMovedEvent (NotifyMoved).
    oSCallback m_oMovedDelegate;
    // A derived class's per-frame delegate is on the update list.
    bool m_bExtraUpdates = false;
    const oIUIWindowAnimation* m_pFadeAnimation = nullptr;
    const oIUIWindowAnimation* m_pPlayedAnimation = nullptr;
    // The desktop whose update list steps the played animation.
    oCUIDesktop* m_pAnimationDesktop = nullptr;
    float m_fAnimationTime = 0.0f;
    float m_fAnimationDuration = 0.0f;
    bool m_bAnimationLoops = false;

protected:
    friend class oCUIDesktop;
    // Called first by a destructor that runs handlers before the window's
    // own: from then on a parent that goes (or deletes its children) only
    // unlinks the window instead of deleting it a second time, and AddChild
    // refuses it. The window's own destructor calls it too.
    void BeginDestroy() { m_bDestroying = true; }
    // Gives this window a_pDesktop, and every window below it the desktop
    // of its parent (see WalkDesktopOfTree).
    void SetDesktopOfTree(oCUIDesktop* a_pDesktop);
    // The desktop a child of a_pParent belongs with: the parent's, the
    // parent itself when it is a desktop (none once it is being destroyed),
    // none without a parent.
    static oCUIDesktop* DesktopBelow(const oCUIWindow* a_pParent);
    // The propagation itself, one walk.
    void WalkDesktopOfTree(oCUIDesktop* a_pDesktop);
    // Called when the window was linked into a child list, or moved in its
    // parent's: while a desktop propagation runs, the outermost one walks it
    // again once its own walk is over.
    void NoteDesktopDue();
    // Unlinks a child of this window without any notification.
    void UnlinkChild(oCUIWindow* a_pChild);

    oCString m_sName;
    oCString m_sText;
    oCString m_sTooltip;
    // The popup the tooltip delegate gave (the window owns it until it is
    // queued for deletion), or null.
    oCUIWindow* m_pPopup = nullptr;
    // The window whose popup this one is, or null; cleared when either goes.
    oCUIWindow* m_pPopupOwner = nullptr;
    void* m_pFont = nullptr;
    oCUIWindow* m_pParent = nullptr;
    oCUIDesktop* m_pDesktop = nullptr;
    const oIUILayouter* m_pLayouter;
    bool m_bLayoutSuspended = false;
    bool m_bClosing = false;
    bool m_bClosed = false;
    bool m_bDestroying = false;

private:
    friend class oIUIWindowUpdater;
    friend class oCUIWindowWalk;
    friend class oCUIWindowHold;
    // Tells every child OnSiblingsChanged (a child walk: see VisitDescendants);
    // false when this window was destroyed meanwhile.
    [[nodiscard]] bool TellChildrenSiblingsChanged();
    // Detaches every updater attached to the window.
    void DetachUpdaters();

    static void SetTooltipOwner(oCUIWindow* a_pOwner);
    // The shared tooltip label, moved under this window's desktop when it
    // has another parent; null without one.
    oCUIWindow* AttachTooltipLabel() const;
    // Sets m_pPopup and the popup's back link (clearing the old one's).
    void SetPopup(oCUIWindow* a_pPopup);
    // The popup hidden at once (its own tooltip closed when it owns it) and
    // queued for deletion; m_pPopup cleared.
    void DropPopup();
    // The update list (desktop) the fade is registered with, or null.
    oCUIDesktop* m_pUpdateList = nullptr;
    void RegisterUpdate();
    void UnregisterUpdate();

    // Head of the updaters attached to this window (not owned).
    oIUIWindowUpdater* m_pUpdaters = nullptr;
    struct oSHitIndex;
    // The child under the point among this window's children (the point in
    // this window's coordinates), through the grid when there is one; the
    // point is replaced by the child's coordinates. Null when none.
    oCUIWindow* FindChildAt(int64_t& a_riX, int64_t& a_riY, bool a_bIncludeAll);

    // Owned; null until a search on many children builds it.
    oSHitIndex* m_pHitIndex = nullptr;
    // Sibling links (null next: in no list) and the list this window heads.
    oCUIWindow* m_pNextSibling = nullptr;
    oCUIWindow* m_pPrevSibling = nullptr;
    const oCUIWindow* m_pOwningList = nullptr;
    uint32_t m_uChildCount = 0;
    oCUIWindow* m_pFirstChild = EndOfList();
    oCUIWindow* m_pLastChild = nullptr;
    // Its place in its parent's list: ends when it leaves or moves (see
    // oCUIWindowWalk).
    oCLifeAnchor m_oPlace;
    // Its guards read dead once every destructor of the window has run.
    oCLifeAnchor m_oLife;
    // Ends each time a close of the window begins and each time one ends,
    // also for a window closed before (see oCUIWindowHold).
    oCLifeAnchor m_oCloses;
};

// What a walk visits: a window's children (first to last, or last to first,
// the order the mouse meets them in), or its whole subtree in pre-order.
enum class oEUIWalk
{
    Children,
    ChildrenLastFirst,
    Subtree,
};

// A walk over a window's children (in either order), or its whole subtree
// in pre-order, for code that calls handlers between its steps (virtual
// notices, delegates):
//
//     oCUIWindowWalk oWalk(rParent);
//     for (oCUIWindow* pChild = oWalk.Next(); pChild; pChild = oWalk.Next())
//         pChild->OnSomething(); // may add, remove or destroy any window
//     if (!oWalk.IsRootAlive()) return; // the parent went
//
// A thin user of oCLifeGuard: the walk takes the windows (children, or the
// subtree) as they are when it is built, and stands a guard on each one's
// place, an anchor that ends when the window leaves its parent's list
// (removed, destroyed, brought to front, moved by a sort or to another
// parent); a window is in its place while its own and those of the windows
// above it, short of the root, stand. So:
// - a window that left its place before its turn is not visited, nor is
//   what lies below it; one rebuilt in a destroyed window's storage is
//   another window, never taken for it;
// - a window linked after the walk started waits for the next walk, with
//   its subtree, so that handlers that add windows cannot make a walk
//   endless;
// - the windows that stay are visited in their order at the start (a move
//   never changes the order of the others);
// - walks nest; once the root is destroyed the walk is over (a root that
//   moves takes its walk along).
// A walk is a stack object of the main thread, as the tree is. Its entries
// live in a block that the thread's finished walks hand on to the next ones,
// so that walks in steady use (a frame's drawing, a mouse step) allocate
// nothing; a walk larger than any before it allocates once.
class oCUIWindowWalk
{
public:
    explicit oCUIWindowWalk(const oCUIWindow& a_rRoot, oEUIWalk a_eOf = oEUIWalk::Children);
    ~oCUIWindowWalk();
    oCUIWindowWalk(const oCUIWindowWalk&) = delete;
    oCUIWindowWalk& operator=(const oCUIWindowWalk&) = delete;

    bool IsRootAlive() const { return m_oRootAlive.IsAlive(); }
    // The window visited last, while it is still in its place (else null).
    oCUIWindow* Current() const;
    // The next window to visit: the current one's first child with
    // a_bDescend in a walk of the subtree (while the current one is still in
    // its place), else the window after the current one's subtree (its next
    // sibling in a walk of children); null once the walk is over or its root
    // was destroyed.
    oCUIWindow* Next(bool a_bDescend = false);

private:
    struct oSEntry
    {
        oCUIWindow* m_pWindow;
        // The entry after this window's subtree, and its parent's entry
        // (NotStarted for a child of the root).
        uint32_t m_uEnd;
        uint32_t m_uParent;
        oCLifeGuard m_oPlace;
    };
    static constexpr uint32_t NotStarted = ~uint32_t(0);

    // Builds the entries in a block of at least m_uCount.
    void TakeBlock();

    // Whether the entry's window and every window above it, short of the
    // root, are still in the places they had at the start.
    bool IsInPlace(uint32_t a_uEntry) const;

    oCLifeGuard m_oRootAlive;
    // m_uCount entries built in a block of m_uCapacity (none: null).
    oSEntry* m_pEntries = nullptr;
    uint32_t m_uCount = 0;
    uint32_t m_uCapacity = 0;
    uint32_t m_uCurrent = NotStarted;
};

// Whether a window that code stands on is still there after it called out
// (a delegate, a virtual notice, a child's dispatch):
//
//     oCUIWindowHold oHold(*this);
//     m_oClickDelegate.Invoke(&oEvent);
//     if (!oHold.Stands())
//         return; // destroyed, closed or taken out of its tree
//
// A thin user of oCLifeGuard, on the window's life, on its closes and on the
// life of the window at the top of its tree when the hold was built. The
// window stands while it lives, it neither began nor ended a close since
// (a window closed before that a handler closes again does not stand), and it still
// hangs below that same top window (a window moved within its tree, or
// brought to front, still stands; one taken out of it, or rebuilt in a
// destroyed window's storage, does not; a window above it that closes
// destroys it). What a handler does elsewhere in the tree (windows added,
// removed or destroyed beside it) does not matter to it. Checking costs a
// walk up the tree.
class oCUIWindowHold
{
public:
    explicit oCUIWindowHold(const oCUIWindow& a_rWindow);
    oCUIWindowHold(const oCUIWindowHold&) = delete;
    oCUIWindowHold& operator=(const oCUIWindowHold&) = delete;

    // False once the window was destroyed.
    [[nodiscard]] bool IsAlive() const { return m_oAlive.IsAlive(); }
    // See above; false whenever IsAlive is.
    [[nodiscard]] bool Stands() const;

private:
    // The top of the window's tree (the window itself when it has no
    // parent).
    static const oCUIWindow& TopOf(const oCUIWindow& a_rWindow);

    const oCUIWindow& m_rWindow;
    const oCUIWindow& m_rTop;
    oCLifeGuard m_oAlive;
    oCLifeGuard m_oTopAlive;
    oCLifeGuard m_oNoClose;
};

template <class T> T* oCUIWindow::CreateChild()
{
    T* pChild = new T;
    AddChild(pChild);
    return pChild;
}

template <class T> T* oCUIWindow::CreateChild(const char* a_pText)
{
    T* pChild = CreateChild<T>();
    if (a_pText && *a_pText)
        pChild->SetText(a_pText);
    return pChild;
}

template <class T> T* oCUIWindow::FindTypedChild(const char* a_pName) const
{
    for (oCUIWindow* pChild : GetChildren())
        if (T* pTyped = dynamic_cast<T*>(pChild); pTyped && pChild->HasName(a_pName))
            return pTyped;
    return nullptr;
}

template <class T> T* oCUIWindow::FindChildOfClass() const
{
    for (oCUIWindow* pChild : GetChildren())
        if (T* pTyped = dynamic_cast<T*>(pChild))
            return pTyped;
    return nullptr;
}

template <class T> T* oCUIWindow::FindTypedDescendant(const char* a_pName) const
{
    struct oSContext
    {
        const char* m_pName;
        T* m_pFound;
    } oContext{a_pName, nullptr};
    VisitDescendants(
        [](oCUIWindow* a_pWindow, void* a_pContext)
        {
            oSContext& rContext = *static_cast<oSContext*>(a_pContext);
            T* pTyped = dynamic_cast<T*>(a_pWindow);
            if (pTyped && (rContext.m_pName == nullptr || a_pWindow->HasName(rContext.m_pName)))
            {
                rContext.m_pFound = pTyped;
                return oEUIVisit::Stop;
            }
            return oEUIVisit::Enter;
        },
        &oContext);
    return oContext.m_pFound;
}

template <class T> T* oCUIWindow::FindDescendantOfClass() const
{
    return FindTypedDescendant<T>(nullptr);
}

template <class T> T* oCUIWindow::FindAncestorOfClass() const
{
    for (oCUIWindow* pWindow = m_pParent; pWindow; pWindow = pWindow->m_pParent)
        if (T* pTyped = dynamic_cast<T*>(pWindow))
            return pTyped;
    return nullptr;
}
