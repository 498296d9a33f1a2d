#pragma once

#include "Common/Kernel/Math/oCColor.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A colour swatch that edits a colour: ApplyColor stores a new colour and
// raises the window's command (RaiseCommand) with the final flag.
class oCUIColorCtrl : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIColorCtrl);

public:
    static constexpr uint32_t kuClassId = 0x04A20DCC;

    // No insets, margins of 1, no clipping; content 0 by the font's line
    // height.
    oCUIColorCtrl();
    ~oCUIColorCtrl() override = default;
    oMETA_CLASS_VIRTUALS()

    void Draw(oIUIDrawer& a_rDrawer) override;

    // Without notification.
    void SetColor(const oCColor& a_rColor) { m_oColor = a_rColor; }
    oCColor* GetColorAddress() { return &m_oColor; }
    // A live change (not final) to the colour already held does nothing;
    // otherwise the colour is stored and the command raised.
    void ApplyColor(const oCColor& a_rColor, bool a_bFinal);
    void SetPickerTag(void* a_pTag) { m_pPickerTag = a_pTag; }

    void* m_pPickerTag = nullptr;
    oCColor m_oColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool m_bOpensPicker = true;
};
