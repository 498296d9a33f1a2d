#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// The place of a memory statistics panel that draws nothing of its own.
class oCUIBasicMemStatWindow : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIBasicMemStatWindow);

public:
    static constexpr uint32_t kuClassId = 5579;

    oCUIBasicMemStatWindow() = default;
    oMETA_CLASS_VIRTUALS()

    void Draw(oIUIDrawer&) override {}
};
