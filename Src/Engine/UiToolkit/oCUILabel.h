#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A text label; FlagFramed draws the skin's background frame behind the text.
class oCUILabel : public oCUIWindow
{
public:
    enum : uint32_t
    {
        FlagFramed = 1u << 8,
    };

    // Sets the height to the text broken into lines at the client width
    // (oMeasureUiText), plus the top and bottom spacings, and answers the
    // change of height. Without a measure nothing changes and it answers 0.
    int32_t FitHeightToText();

    // A label has no insets: its text fills the rectangle.
    oCUILabel() { SetInsets(0, 0); }
};
