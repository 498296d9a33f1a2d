#pragma once

#include "Kernel/Math/oCColorRamp.h"
#include "Engine/UiToolkit/oCTUiRamp.h"

class oCColorPickWindow;

// The colour ramp editor: the lower two thirds of the area show the colours
// between the keys (brighter than 1 shown normalised), the top third their
// alphas as greys, over a white, black, white background; the colour picker
// edits the selected key.
class oCUIColorRamp : public oCTUiRamp<oCColorRamp>
{
    oMETA_CLASS_DECLARE(oCUIColorRamp);

public:
    static constexpr uint32_t kuClassId = 0x020D7932;

    oCUIColorRamp() = default;
    // An open picker is let go (its colour delegate names this editor).
    ~oCUIColorRamp() override;
    oMETA_CLASS_VIRTUALS()

    void Draw(oIUIDrawer& a_rDrawer) override;
    void EditSelectedKey() override;
    // The open picker is detached, queued for deletion and forgotten.
    void OnClose() override;

    oCColorPickWindow* GetPicker() const { return m_pPicker; }

    // Not owned: the modal stack's; null while no picker is open.
    oCColorPickWindow* m_pPicker = nullptr;

protected:
    oCColor GetMarkerInnerColor(uint32_t a_uKey) const override;

private:
    static intptr_t OnPicked(void* a_pEditor, void* a_pEvent);
    void DropPicker();
    // The colours from a to b across the columns x0 to x1 of the rows y0 to
    // y1, and the alphas as greys across the rows ya0 to ya1.
    void DrawSpan(oIUIDrawer& a_rDrawer, int32_t a_iX0, int32_t a_iX1, int32_t a_iY0, int32_t a_iY1,
                  int32_t a_iAlphaY0, int32_t a_iAlphaY1, const oCColor& a_rA, const oCColor& a_rB) const;
};
