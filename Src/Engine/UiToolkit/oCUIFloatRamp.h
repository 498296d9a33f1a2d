#pragma once

#include "Kernel/Math/oCFloatRamp.h"
#include "Engine/UiToolkit/oCTUiRamp.h"

// The float ramp editor: one curve over the range from the smallest key
// value (or 0, when every value is above it) to the largest; a spinner edits
// the selected key's value.
class oCUIFloatRamp : public oCTUiRamp<oCFloatRamp>
{
    oMETA_CLASS_DECLARE(oCUIFloatRamp);

public:
    static constexpr uint32_t kuClassId = 0x022BC4D5;

    oCUIFloatRamp() = default;
    oMETA_CLASS_VIRTUALS()

    void Draw(oIUIDrawer& a_rDrawer) override;
    void EditSelectedKey() override;
    void UpdateRange() override;

    float m_fMax = 1.0f;
    float m_fMin = 0.0f;

private:
    static intptr_t OnSpinnerCommand(void* a_pEditor, void* a_pEvent);
};
