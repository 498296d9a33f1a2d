#pragma once

#include "Kernel/Math/oCColor.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A plain colour swatch over the client area: a colour brighter than 1
// shows normalised, with a white inner outline; a translucent one over a
// 2 x 2 checker. No insets, no children.
class oCUIColorZoneWindow : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIColorZoneWindow);

public:
    static constexpr uint32_t kuClassId = 0x155B;

    oCUIColorZoneWindow();
    ~oCUIColorZoneWindow() override = default;
    oMETA_CLASS_VIRTUALS()

    void Draw(oIUIDrawer& a_rDrawer) override;

    // For m = max(r, g, b) above 1: (r/m, g/m, b/m, a) into a_rOut and m;
    // otherwise the colour itself and 1.
    static float SplitHdr(const oCColor& a_rColor, oCColor& a_rOut);
    // The swatch of the colour in the window's client rectangle; the
    // outlines grey while the window is disabled or input-blocked.
    static void DrawSwatch(const oCUIWindow& a_rWindow, const oCColor& a_rColor, oIUIDrawer& a_rDrawer);

    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
};
