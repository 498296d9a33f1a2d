#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

// A gauge in its least form: a value from 0 to 1, drawn as its fill from
// the left edge over that part of the window's width, in the fill colour
// times the window's alpha.
class oCUIGauge : public oCUIWindow
{
public:
    // Clamped into [0, 1]; a value that is not a number counts as 0.
    void SetValue(float a_fValue);
    float GetValue() const { return m_fValue; }

    void Draw(oIUIDrawer& a_rDrawer) override;

    oCColor m_oFillColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    float m_fValue = 0.0f;
};
