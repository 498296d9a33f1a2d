#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <cstdint>

// A dock: a layout window whose children are tabs, one shown at a time,
// under a 20-pixel strip of 120-pixel tabs. A left press on a tab selects
// it, a middle press closes it (a tab away from its home dock goes back
// there), a right press tears it off into a floating dock; tabs are dragged
// between docks. A dock in a sizeable window or in a splitter's collapsible
// pane collapses that region while it has no tab. Every dock is listed by
// the dock manager while it exists.
class oCUIDockTabWindow : public oCUILayoutWindow
{
    oMETA_CLASS_DECLARE(oCUIDockTabWindow);

public:
    static constexpr uint32_t kuClassId = 0x05ADBB69;
    static constexpr int32_t kiTabWidth = 120;
    static constexpr int32_t kiStripHeight = 20;

    oCUIDockTabWindow();
    ~oCUIDockTabWindow() override;
    oMETA_CLASS_VIRTUALS()

    // The window as the last tab, filling the client area, the one shown.
    void AddTab(oCUIWindow* a_pWindow);
    // Shows that tab and hides the others.
    void SelectTab(oCUIWindow* a_pWindow);
    // The close delegate first; then a tab whose kind has a home dock goes
    // there (stays, when this is its home); any other tab is destroyed.
    void CloseTab(oCUIWindow* a_pWindow);
    // The tab whose strip range holds the client x (y in the strip), or null.
    oCUIWindow* GetTabAt(int32_t a_iX, int32_t a_iY) const;
    uint32_t GetTabCount() const;
    bool IsPinned(const oCUIWindow* a_pWindow) const;
    // After every drawing: the host region collapses while the dock is empty
    // and opens again when a tab arrives; exactly one tab stays shown; a
    // floating dock follows its tab's caption and closes its render window
    // once empty.
    void UpkeepHostAndSelection();

    void OnMouseButton(const oSUIMouseEvent& a_rEvent) override;
    void OnDragDrop(oSUIDragEvent& a_rEvent) override;
    void Render(oIUIDrawer& a_rDrawer) override;

    bool m_bHostCollapsed = false;
    bool m_bFloating = false;
    // The floating dock's render window (a handle of the window calls).
    void* m_pRenderWindow = nullptr;
    oCTVector<oCUIWindow*> m_vpPinned;
    // Called with a pointer to an oSUICommandEvent {the dock, committed}.
    oSCallback m_oCloseDelegate;
};
