#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A text label; FlagFramed (SetDrawFrame) draws the skin's background frame
// behind the text.
class oCUILabel : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUILabel);

public:
    enum : uint32_t
    {
        FlagFramed = 1u << 8,
    };
    static constexpr uint32_t kuClassId = 5765;

    // A label has no insets: its text fills the rectangle.
    oCUILabel() { SetInsets(0, 0); }
    oMETA_CLASS_VIRTUALS()

    void SetDrawFrame(bool a_bDraw) { m_uFlags = a_bDraw ? (m_uFlags | FlagFramed) : (m_uFlags & ~FlagFramed); }
    bool GetDrawFrame() const { return (m_uFlags & FlagFramed) != 0; }
    // The skin's frame when the label draws its frame (its text is not
    // drawn yet).
    void Draw(oIUIDrawer& a_rDrawer) override
    {
        if (GetDrawFrame())
            DrawFrame(*this, 0.0f, a_rDrawer, 0);
    }

    // Sets the height to the text broken into lines at the client width
    // (oMeasureUiText), plus the top and bottom spacings, and answers the
    // change of height. Without a measure nothing changes and it answers 0.
    int32_t FitHeightToText();
};
