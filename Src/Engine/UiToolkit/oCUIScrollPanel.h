#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCUIDesktop;
class oCUIScrollBar;
struct oSTime;

// A panel whose content scrolls inside a clipping mask, with a scroll bar
// along one side: three children made by SetUp, the bar
// "ScrollBarScrollLayer", the mask "ScrollPanelMaskLayer" (it clips) and
// inside it the scrolling layer "ScrollPanelScrollingLayer" that holds the
// content. The layer's offset follows the bar: dragging the bar scrolls at
// once, a wheel notch moves by the wheel step, and UpdateBar and
// EnsureVisible set the ratios and targets, which a running animation
// reaches over the frames (the panel is on its desktop's update list while
// it and all its ancestors are visible). The panel draws nothing itself.
class oCUIScrollPanel : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIScrollPanel);

public:
    static constexpr uint32_t kuClassId = 10848747;

    oCUIScrollPanel();
    ~oCUIScrollPanel() override;
    oMETA_CLASS_VIRTUALS()

        // A wheel notch down (-1) moves the bar on by the step ratio, up (+1)
        // back, clamped to 0..1; then ApplyPosition.
        void OnMouseButton(const oSUIMouseEvent& a_rEvent) override;
    void OnVisibilityChanged() override;
    void OnDesktopChanged(oCUIDesktop* a_pPrevious) override;
    void OnParentChanged() override;
    // A new size lays the three children out again.
    void OnRectChanged(const oSUIRect& a_rPrevious) override;
    void Draw(oIUIDrawer&) override {}

    // Stores the settings and makes the three children once: the bar takes
    // the orientation, the position 1 when anchored at the end (else 0), a
    // thumb ratio of 1 and the panel's ApplyPosition as its command; a
    // hidden bar is hidden at once.
    void SetUp(float a_fSpeed, uint32_t a_uOrientation, bool a_bAnchorEnd, bool a_bHideBar);
    // With bar thickness t and size w by h: vertical, the bar at (w - t, 0)
    // sized t by h and the mask and layer w - t by h at the origin;
    // horizontal, the bar at (0, h - t) sized w by t and the mask and layer
    // w by h - t. No move is reported.
    void Layout();
    // One nine-slice part of the bar (0 track, 1 thumb, 2 thumb under the
    // mouse): texture, inner top-left and bottom-right (texture pixels),
    // borders on screen, tile counts and colour; the bar draws split.
    void SetBarPart(uint32_t a_uPart, void* a_pTexture, const int32_t a_aiInner[4], const int32_t a_aiBorder[2],
                    const uint32_t a_auTiles[2], const oCColor& a_rColor);
    void SetCursorOptions(bool a_bFixed, bool a_bInPixels, float a_fSize);
    // The bar's ratios from the layer's length L and the mask's V along the
    // axis: visible fraction min(1, V / L), a fixed thumb of min(1, size / V)
    // (pixels) or min(1, size / 100) (percent) shown in its place; the
    // animation speeds from the scroll speed. Content anchored at the end
    // that fits sits at the end; other content keeps its offset within the
    // range.
    void UpdateBar();
    // Vertical panels: brings the layer's rows top to bottom into view, at
    // once without a scroll speed, else as the animation's target; the bar
    // follows.
    void EnsureVisible(int32_t a_iTop, int32_t a_iBottom);

    // The layer moved to the bar's position: (r - 1) len p along the axis,
    // truncated, with r the bar's thumb ratio and len the layer's length;
    // then the panel's command (committed).
    void ApplyPosition();
    using oCUIWindow::SetPosition;
    // The bar's position as given (not clamped), then ApplyPosition.
    void SetPosition(float a_fPosition);
    void SetBarVisible(bool a_bShow);
    // The wheel step over the layer's length along the axis (1 for another
    // orientation, and a step of at least 1 for a length of 0).
    float GetStepRatio() const;
    // One frame of the animation, while it runs: the offset moves towards
    // its target at the offset speed (or snaps when that reaches it), the
    // bar's position covers the same part of its way; it stops at the
    // target.
    void Animate(const oSTime& a_rTime);

    oCUIScrollBar* GetScrollBar() const { return m_pScrollBar; }
    oCUIWindow* GetMaskLayer() const { return m_pMaskLayer; }
    oCUIWindow* GetScrollLayer() const { return m_pScrollLayer; }
    bool IsVertical() const { return m_uOrientation != 0; }
    bool IsAnimationRegistered() const { return m_pUpdateList != nullptr; }

    bool m_bHideBar = false;
    uint32_t m_uOrientation = 1;
    uint32_t m_uWheelStep = 10;
    bool m_bFixedThumb = false;
    bool m_bThumbInPixels = false;
    float m_fThumbSize = 1.0f;
    bool m_bAnchorEnd = false;
    // The bar's width (vertical) or height (horizontal) that Layout gives it.
    int32_t m_iBarThickness = 0;
    oCUIScrollBar* m_pScrollBar = nullptr;
    oCUIWindow* m_pMaskLayer = nullptr;
    oCUIWindow* m_pScrollLayer = nullptr;
    bool m_bAnimating = false;
    // The desktop whose update list holds Animate (this panel's own entry,
    // beside the fade's of every window).
    oCUIDesktop* m_pUpdateList = nullptr;
    oSCallback m_oUpdateDelegate;
    float m_fSpeed = 0.0f;
    float m_fTargetPosition = 0.0f;
    float m_fCurrentPosition = 0.0f;
    float m_fPositionSpeed = 1.0f;
    float m_fTargetOffset = 0.0f;
    float m_fCurrentOffset = 0.0f;
    float m_fOffsetSpeed = 1.0f;

private:
    // On the update list exactly while shown in its whole tree.
    void FollowVisibility();
    void LeaveUpdateList();
    int32_t GetLayerLength() const;
    int32_t GetMaskLength() const;
    // The layer at the offset along the axis, without a move report.
    void PlaceLayer(int32_t a_iOffset);
};
