#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Engine/UiToolkit/oCUIScrollWindow.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oSUIItem.h"

#include <cstdint>
#include <optional>

class oCUIDesktop;
class oCUIMenu;

// A row of a menu: the shared item record, the handlers run when it is
// chosen (each given an oSUIMenuChosenEvent; subscribed with
// oSubscribeCallback, taken out with oUnsubscribeCallback), an indent and a
// sub-menu.
struct oSUIMenuItem : oSUIItem
{
    oSCallbackVector m_voChosenHandlers;
    int32_t m_iReserved = 0;
    int32_t m_iIndent = 0;
    oCUIMenu* m_pSubMenu = nullptr;
    // Ends with the row (rows leave their menu only to be destroyed): walks
    // over the rows that call out pass over one gone meanwhile.
    oCLifeAnchor m_oPlace;
};

// What the chosen handlers of a row receive.
struct oSUIMenuChosenEvent
{
    oSUIPopupCloseEvent m_oClose;
    oSUIMenuItem* m_pRow = nullptr;
};

// A popup menu: a modal list of text rows over the desktop with icons,
// indents, disabled and header rows, tooltips, sub-menus opening to the right
// of their row (after 0.5 s of hovering, or Right), a filter typed on the
// keyboard (every word of it must occur in a row's text, any case; headers
// always show), wheel scrolling by whole lines and key navigation on key
// releases. A chosen row runs its handlers; the menu then closes with its
// parents and, by default, is deleted at the next UI update.
class oCUIMenu : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIMenu);

public:
    static constexpr uint32_t kuClassId = 22063249;
    // Hovering a row this long opens its sub-menu.
    static constexpr double kdSubMenuDelay = 0.5;

    // Hidden at once; 15 more pixels of right inset for the sub-menu arrow;
    // fades over 0.2 s.
    oCUIMenu();
    ~oCUIMenu() override;
    oMETA_CLASS_VIRTUALS()

    void OnKey(oSUIKeyEvent& a_rEvent) override;
    void OnParentChanged() override;
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    void OnVisibilityChanged() override;
    void OnFocusLost(oCUIWindow* a_pNewFocus) override;
    void Render(oIUIDrawer& a_rDrawer) override;
    void Draw(oIUIDrawer& a_rDrawer) override;

    // --- Rows ---------------------------------------------------------------
    oSUIMenuItem* AddItem(const char* a_pText);
    // "a/b/c": rows "a" and "b" (found or added) hold sub-menus, "c" is
    // added to the last; each part after the first is added by section.
    oSUIMenuItem* AddItemByPath(const char* a_pText);
    // "section|text": the row goes at the end of the section under its
    // header (found or appended).
    oSUIMenuItem* AddItemBySection(const char* a_pText);
    // Next to the existing row, or at the end when it is not a row; the
    // menu owns the row from here.
    void InsertRowAfter(oSUIMenuItem* a_pRow, const oSUIMenuItem* a_pExisting);
    void InsertRowBefore(oSUIMenuItem* a_pRow, const oSUIMenuItem* a_pExisting);
    oCUIMenu* CreateSubMenu(oSUIMenuItem* a_pRow);
    void SortRows();
    void ClearRows();
    // Takes the row out and destroys it (with its sub-menu).
    void RemoveRow(oSUIMenuItem* a_pRow);
    uint32_t GetRowCount() const { return m_vpRows.Count(); }
    oSUIMenuItem* GetRow(uint32_t a_uIndex) const { return m_vpRows[a_uIndex]; }

    // --- Showing and running -------------------------------------------
    // A child of the desktop at its mouse, the first row highlighted, sized,
    // kept inside the desktop, pushed as modal (shown and focused).
    void PopupAt(oCUIDesktop* a_pDesktop, oCUIWindow* a_pOwner);
    void SetHighlight(int32_t a_iIndex);
    int32_t GetHighlight() const { return m_iHighlight; }
    void OpenSubMenu(bool a_bFade);
    // Flashes the highlighted row, then runs its chosen handlers.
    // False when a chosen handler deleted the menu (the caller returns at
    // once).
    [[nodiscard]] bool Run();
    // The row being run, or last run, while it stands: null once it went
    // (also when another row was built in its storage), after ClearRows and
    // once the menu shows again.
    const oSUIMenuItem* GetChosen() const
    {
        return m_oChosenLife && m_oChosenLife->IsAlive() ? m_pChosen : nullptr;
    }
    void Close(bool a_bRunHandlers);
    // Closes the topmost parent menu, with handlers.
    void CloseAll();
    // The rows' width and height for the shown rows and the filter line.
    void UpdateSize();
    // True when the filter is empty, the row is a header, or every word of
    // the filter occurs in its text (upper-cased).
    bool Matches(const oSUIMenuItem& a_rRow) const;
    const oCString& GetFilter() const { return m_sFilter; }
    void SetFilter(const char* a_pFilter);
    // The row's y below the filter line (unscrolled), or -1 when the row
    // does not show.
    int32_t GetRowY(int32_t a_iIndex) const;
    // The font's line height, at least 1.
    int32_t GetLineHeight() const;
    oCUIMenu* GetParentMenu() const { return m_pParentMenu; }
    oCUIMenu* GetOpenSubMenu() const { return m_pOpenSubMenu; }
    oCUIWindow* GetOwner() const { return m_pOwner; }

    // Called with an oSUIPopupCloseEvent when the menu closes with handlers
    // (subscribed with oSubscribeCallback, taken out with
    // oUnsubscribeCallback).
    oSCallbackVector m_voClosedHandlers;
    // Called with null after every close; for a menu deleted on close, once:
    // at its first close, or at its deletion when it never closed. One that
    // goes before its call removes its entry with UnsubscribeClosedCallback:
    // the entries are called in place (oCallAllReentrant), and a close calls
    // its own vector of them, which that removal also reaches while the menu
    // lives, so a callback that destroys a later one's user keeps it from
    // being called.
    oSCallbackVector m_voClosedCallbacks;
    // Removes the entry from m_voClosedCallbacks and from every close's pass
    // running on this menu.
    void UnsubscribeClosedCallback(void* a_pObject, oFnCallback a_pfnFunction, intptr_t a_iOffset = 0);
    bool m_bDeleteOnClose = true;

private:
    // After a filter change.
    void LayoutAfterFilter();
    bool IsRunnable(int32_t a_iIndex) const;
    void CloseSubMenu();
    // Moves the sub-menu (a child of the desktop) clear of this menu.
    void PlaceClear(oCUIMenu* a_pSubMenu) const;
    void ShowRowTooltip(int32_t a_iIndex);
    void PushModal(bool a_bAtMouse);
    void PopModal();

    // The chosen row, told by its life: a guard on its place.
    void SetChosen(oSUIMenuItem* a_pRow);

    oCTVector<oSUIMenuItem*> m_vpRows;
    oSUIMenuItem* m_pChosen = nullptr;
    std::optional<oCLifeGuard> m_oChosenLife;
    int32_t m_iLastMouseX = 0;
    int32_t m_iLastMouseY = 0;
    int32_t m_iHighlight = -1;
    double m_dHighlightTime = 0.0;
    bool m_bClosingQueued = false;
    // The closes' passes over their closed callbacks, innermost first.
    struct oSClosingPass
    {
        oSCallbackVector m_oCallbacks;
        oSClosingPass* m_pOuter = nullptr;
    };
    oSClosingPass* m_pClosingPass = nullptr;
    bool m_bPressed = false;
    oCUIMenu* m_pParentMenu = nullptr;
    oCUIMenu* m_pOpenSubMenu = nullptr;
    oCString m_sFilter;
    oCUIWindow* m_pOwner = nullptr;
    oSUIScrollArea m_oScrollArea;
};

class oIMetaClass;

// Says whether a class may be offered by a class chooser.
typedef bool (*oFnUIClassFilter)(void* a_pContext, oIMetaClass* a_pClass);

// A "create" menu: every class derived from the base (at any depth) that
// can be constructed, is not hidden and passes the filter (null: every
// class), grouped by category under disabled headers (prefix + category
// name, the category's icon), each group sorted by display name. A row is
// prefix + display name (the class name without one), followed by
// " (class name)" in a development run; indent 10, the class's editor icon,
// the meta class as user data and copies of the handlers.
void oUIFillClassChooser(oCUIMenu& a_rMenu, oIMetaClass* a_pBase, oFnUIClassFilter a_pfnFilter, void* a_pContext,
                         const char* a_pPrefix, const oCTVector<oSCallback>& a_rvHandlers);
