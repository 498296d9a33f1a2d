#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Ui/oEGfxAlign.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// Shows which keys or pad buttons perform one named input action: up to
// four bindings, each the picture of its code in the icon table of the
// device in use or, for a code without one, the key cap with the code's
// short label on it. One binding fills its cell, two stand side by side,
// three stand in a falling row with "+" signs between them, four in a cross
// (one above three). The bindings are looked up at every draw, so a change
// of binding, pad or input method shows in the next frame.
//
// The window's colour tints the key caps, labels and "+" signs; the
// picture colour tints the pictures (SetTextColor sets both). Its client
// insets are 0.
class oCUIGameInputDisplay : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIGameInputDisplay);

public:
    static constexpr uint32_t kuClassId = 0x0EB48F44;

    oCUIGameInputDisplay();
    oMETA_CLASS_VIRTUALS()

    // Sets the window's colour and the picture colour to the same value.
    void SetTextColor(const oCColor& a_rColor) override;
    // The action's bindings over the window at its place, at its
    // accumulated alpha; nothing for an empty action name.
    void Draw(oIUIDrawer& a_rDrawer) override;

    // 0: automatic (the label fits 0.6 of its cell).
    float m_fTextScale = 0.0f;
    oEGfxAlign m_eVerticalAlign = oEGfxAlign::Center;
    oEGfxAlign m_eHorizontalAlign = oEGfxAlign::Center;
    oCColor m_oPictureColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The cell's size as a fraction of the rectangle for one to four
    // bindings; the last is also the spacing of the three-binding row.
    float m_afRatios[4] = {1.0f, 0.5f, 0.4f, 0.33f};
    // The keyboard's bindings, or the pad's, whatever the input method in
    // use; the keyboard wins when both are set.
    bool m_bKeyboardOnly = false;
    bool m_bPadOnly = false;
    oCString m_sActionName;
    // Kept for the owner; the drawing does not read it.
    int32_t m_iBindingIndex = -1;
};

// Draws the bindings of the action into the rectangle (screen pixels),
// taking its settings from the display window: the ratios, the two flags,
// the text scale and alignments, the picture colour, the window colour and
// font. Every tint's alpha is multiplied by the alpha factor. Nothing for
// an action the key-binding table does not hold or a missing icon table.
// A code of 263 (no key) or above leaves its slot empty; the slot count is
// one past the last bound slot, so an empty slot keeps its place.
void DrawActionBindings(const char* a_pActionName, oIUIDrawer& a_rDrawer, float a_fAlpha,
                        const oCUIGameInputDisplay& a_rSettings, int32_t a_iLeft, int32_t a_iTop, int32_t a_iRight,
                        int32_t a_iBottom);
