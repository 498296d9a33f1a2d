#pragma once

#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <cstdint>

// A window with one draggable 8-pixel edge (its client inset on that side)
// that resizes the window itself, never below 8; the opposite edge stays in
// place. A double click on the edge collapses the window to the edge or
// restores it (to at least 26); a drag passing over a collapsed window opens
// it. The bottom edge works as the top edge mirrored.
class oCUISizeableWindow : public oCUILayoutWindow
{
    oMETA_CLASS_DECLARE(oCUISizeableWindow);

public:
    static constexpr uint32_t kuClassId = 0x05AD9459;
    static constexpr int32_t kiEdge = 8;
    enum : int32_t
    {
        EdgeLeft = 0,
        EdgeRight = 1,
        EdgeTop = 2,
        EdgeBottom = 3,
    };

    // The right edge; the null layouter.
    oCUISizeableWindow();
    oMETA_CLASS_VIRTUALS()

    // Only that side keeps an 8-pixel inset.
    void SetEdge(int32_t a_eEdge);
    // The point (client coordinates) lies on the edge's strip.
    bool HitEdge(int32_t a_iX, int32_t a_iY) const;
    // The size along the edge's axis is below 9.
    bool IsCollapsed() const;
    void ToggleCollapse();
    void Expand();
    void Collapse();
    bool IsDragging() const { return m_bDragging; }

    void OnDragDrop(oSUIDragEvent& a_rEvent) override;
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    void Render(oIUIDrawer& a_rDrawer) override;

    // The size before the last collapse; 0 until one.
    int32_t m_iSavedSize = 0;
    int32_t m_iLastMouseX = 0;
    int32_t m_iLastMouseY = 0;
    bool m_bDragging = false;
    int32_t m_eEdge = EdgeRight;
    // Render-side texture handles, or null; not owned.
    void* m_pGripTextureX = nullptr;
    void* m_pGripTextureY = nullptr;

private:
    bool IsHorizontal() const { return m_eEdge == EdgeLeft || m_eEdge == EdgeRight; }
};
