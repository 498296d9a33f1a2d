#pragma once

#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <cstdint>

// Two panes side by side or stacked, split by an 8-pixel bar. One pane (the
// collapsible one) has the size the user sets by dragging the bar; the other
// takes the rest. A double click on the bar collapses the set pane or
// restores it; a drag passing over the bar of a collapsed pane opens it.
// A bar drag keeps the set pane within 0 and the client size less the bar.
//
// Kinds (m_eSplit): 0 side by side, pane 1's width set; 1 side by side,
// pane 2's width; 2 stacked, pane 2's height; 3 stacked, pane 1's height.
class oCUISplitterWindow : public oCUILayoutWindow
{
    oMETA_CLASS_DECLARE(oCUISplitterWindow);

public:
    static constexpr uint32_t kuClassId = 0x06EE1722;
    static constexpr int32_t kiBar = 8;

    // Both panes (layout windows, null layouter) 200 wide; no insets.
    oCUISplitterWindow();
    oMETA_CLASS_VIRTUALS()

    // The kind, and the set pane's size along the split: at least what its
    // layouter measures.
    void SetSplit(int32_t a_eSplit, int32_t a_iSize);
    // Places both panes: the set pane's size, the bar, the other pane the
    // rest.
    void Layout();
    oCUIWindow* GetPane1() const { return m_pPane1; }
    oCUIWindow* GetPane2() const { return m_pPane2; }
    oCUIWindow* GetCollapsiblePane() const;
    // The set pane's size along the split is below 9.
    bool IsCollapsed() const;
    // The point (client coordinates) lies strictly inside the bar.
    bool HitBar(int32_t a_iX, int32_t a_iY) const;
    // A set size of 0 or less is restored to the saved one; any other is
    // saved and becomes 0.
    void ToggleCollapse();
    bool IsDragging() const { return m_bDragging; }

    void OnDragDrop(oSUIDragEvent& a_rEvent) override;
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    void OnRectChanged(const oSUIRect& a_rPrevious) override;
    void Render(oIUIDrawer& a_rDrawer) override;

    // The grip's nine-slice picture (source edges x 0, 5, 6, 7 and y 0, 20,
    // 31, 32 of a vertical grip; transposed for a horizontal one) over the
    // rectangle, in white.
    static void DrawGrip(oIUIDrawer& a_rDrawer, void* a_pTexture, bool a_bVertical, int64_t a_iX0, int64_t a_iY0,
                         int64_t a_iX1, int64_t a_iY1);

    int32_t m_eSplit = 0;
    int32_t m_iLastMouseX = 0;
    int32_t m_iLastMouseY = 0;
    int32_t m_iSavedSize = 200;
    bool m_bDragging = false;
    // Render-side texture handles, or null; not owned.
    void* m_pBarTexture = nullptr;

private:
    bool IsSideBySide() const { return m_eSplit == 0 || m_eSplit == 1; }
    int32_t GetSetSize() const;
    // The set pane's size; a drag's is kept within 0 and the client size
    // less the bar.
    void SetSetSize(int64_t a_iSize, bool a_bKeepInside);

    oCUIWindow* m_pPane1 = nullptr;
    oCUIWindow* m_pPane2 = nullptr;
    void* m_apTextures[2] = {};
};
