#pragma once

#include "Kernel/Math/oCColor.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCColorPickWindow;

// A colour swatch that edits a colour: ApplyColor stores a new colour and
// raises the window's command (RaiseCommand) with the final flag. A click
// opens a colour picker at the mouse (one at a time) whose live and final
// changes come back through ApplyColor; the picker's Ok or Cancel ends the
// link.
class oCUIColorCtrl : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIColorCtrl);

public:
    static constexpr uint32_t kuClassId = 0x04A20DCC;

    // No insets, margins of 1, no clipping; content 0 by the font's line
    // height.
    oCUIColorCtrl();
    // An open picker is let go of (its delegate unbound) and closed into
    // the manager's deletion list.
    ~oCUIColorCtrl() override;
    oMETA_CLASS_VIRTUALS()

    // A left or right press, while the control opens pickers, is enabled in
    // its tree, is on a desktop and has none open, opens one.
    void OnMouseButton(const oSUIMouseEvent& a_rEvent) override;
    void Draw(oIUIDrawer& a_rDrawer) override;

    // Without notification.
    void SetColor(const oCColor& a_rColor) { m_oColor = a_rColor; }
    oCColor* GetColorAddress() { return &m_oColor; }
    // A live change (not final) to the colour already held does nothing;
    // otherwise the colour is stored and the command raised.
    void ApplyColor(const oCColor& a_rColor, bool a_bFinal);
    // Also the open picker's user data.
    void SetPickerTag(void* a_pTag);
    // Forgets the open picker and unbinds its colour delegate.
    void DetachPicker();
    oCColorPickWindow* GetPicker() const { return m_pPicker; }

    oCColorPickWindow* m_pPicker = nullptr; // not owned
    void* m_pPickerTag = nullptr;
    oCColor m_oColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool m_bOpensPicker = true;
};
