#pragma once

#include "Common/Kernel/Math/oCColor.h"
#include "Engine/UiToolkit/oCUIWindow.h"

// The key or pad button bound to an input action, shown as its cell of the
// current input icon set in the display's colour. The cell is not drawn
// yet; the colour is what the menus set (dimmed when a choice cannot go
// that way).
class oCUIGameInputDisplay : public oCUIWindow
{
public:
    void Draw(oIUIDrawer&) override {}

    oCColor m_oColour{1.0f, 1.0f, 1.0f, 1.0f};
};
