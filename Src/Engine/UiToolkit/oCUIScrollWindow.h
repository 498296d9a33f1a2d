#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// The vertical scrolling of a window's own children (its content offset
// m_iScrollX, m_iScrollY), with a bar 15 pixels wide at its right edge that
// the owner draws itself. The content is measured every frame: the extent
// of the visible children from the origin. The offsets stay between the
// client size minus the content's and 0. The thumb's ratio of the track is
// C / (2C - V) for content C and view V, never below one half. A press on
// the bar column takes the focus and drags (the capture held until the
// release); the wheel scrolls a window that has the focus or holds it.
struct oSUIScrollArea
{
    // The thumb's ratio of the track; 1 while the content fits.
    static float GetThumbRatio(int32_t a_iVisible, int32_t a_iContent);
    // The thumb's start as a fraction of the track for the offset.
    static float GetThumbStart(int32_t a_iOffset, int32_t a_iVisible, int32_t a_iContent);

    void MeasureContent();
    void ClampOffset();
    // The point in the owner's client coordinates; true when the step was
    // the bar's (a drag ran or began).
    bool HandleMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse);
    // The track, its frame and the thumb, at the owner's drawing origin.
    void DrawBar(oIUIDrawer& a_rDrawer) const;

    bool m_bDragging = false;
    oCUIWindow* m_pOwner = nullptr;
    int32_t m_iContentWidth = 0;
    int32_t m_iContentHeight = 0;
};

class oCUIScrollWindow : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIScrollWindow);

public:
    static constexpr uint32_t kuClassId = 21389248;
    static constexpr int32_t kiBarWidth = 15;

    oCUIScrollWindow();
    oMETA_CLASS_VIRTUALS()

        // The scroll area first; the children only when it did not take
        // the step.
        void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    // The window and its children, then the measure, the clamp and the bar
    // while the content is taller than the client.
    void Render(oIUIDrawer& a_rDrawer) override;

    void ScrollToEnd();
    void ScrollToTop() { m_iScrollY = 0; }

    oSUIScrollArea m_oScrollArea;
};
