#pragma once

#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <cstdint>

// A horizontal value slider: a bar whose green part shows a value from 0 to
// a maximum over the client width. A left press captures the mouse; while
// the button is held the value follows the mouse's x, passed through the
// adjust delegate while Shift is held (snapping), then clamped, and raised
// committed. The background "Editor\Ui\SliderBg.png" is a 16 x 16 picture
// cut into nine parts at 3 and 12.
class oCUISlider : public oCUILayoutWindow
{
    oMETA_CLASS_DECLARE(oCUISlider);

public:
    static constexpr uint32_t kuClassId = 5763;

    // No insets, the null layouter; looks the background up.
    oCUISlider();
    oMETA_CLASS_VIRTUALS()

    // 50 x 20.
    void UpdateContentSize() override;
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    void Draw(oIUIDrawer& a_rDrawer) override;

    // Stored as given: no clamping, no command.
    void SetValue(float a_fValue) { m_fValue = a_fValue; }
    float GetValue() const { return m_fValue; }

    // Called with a pointer to the float value while Shift is held.
    oSCallback m_oAdjustDelegate;
    float m_fValue = 0.0f;
    float m_fMaximum = 100.0f;
    // A texture handle of the render side, or null; not owned.
    void* m_pBackground = nullptr;
};
