#pragma once

#include "Engine/UiToolkit/oCUIEdit.h"

#include <cstdint>

// A numeric edit whose value follows the mouse dragged sideways over it
// (left button held): each pixel adds a step (1 with whole steps or Ctrl,
// 0.01 with Shift, else 0.05), and every change is raised committed. While
// dragging it holds the mouse capture and keeps the screen cursor where the
// drag started, so the drag never runs out of screen.
class oCUISpinner : public oCUIEdit
{
    oMETA_CLASS_DECLARE(oCUISpinner);

public:
    static constexpr uint32_t kuClassId = 5770;

    oCUISpinner() = default;
    oMETA_CLASS_VIRTUALS()

    void OnMouseButton(const oSUIMouseEvent& a_rEvent) override;

    void SetWholeSteps(bool a_bWhole) { m_bWholeSteps = a_bWhole; }
    bool IsDragging() const { return m_bDragging; }
    bool HasMoved() const { return m_bMoved; }

private:
    int32_t m_iLastX = 0;
    int32_t m_iLastY = 0;
    int32_t m_iAnchorX = 0;
    int32_t m_iAnchorY = 0;
    bool m_bDragging = false;
    bool m_bMoved = false;
    bool m_bWholeSteps = false;
};
