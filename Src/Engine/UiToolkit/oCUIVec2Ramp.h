#pragma once

#include "Kernel/Math/oCVec2Ramp.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/UiToolkit/oCTUiRamp.h"

// The two-component ramp editor: a curve per component, each over its own
// range from the keys' smallest to their largest component; two spinners
// "X" and "Y" edit the selected key's value.
class oCUIVec2Ramp : public oCTUiRamp<oCVec2Ramp>
{
    oMETA_CLASS_DECLARE(oCUIVec2Ramp);

public:
    static constexpr uint32_t kuClassId = 0x0FBAEE12;

    oCUIVec2Ramp() = default;
    oMETA_CLASS_VIRTUALS()

    void Draw(oIUIDrawer& a_rDrawer) override;
    void EditSelectedKey() override;
    void UpdateRange() override;

    oCVec2 m_v2Max{1.0f, 1.0f};
    // Until a ramp is set.
    oCVec2 m_v2Min{0.0f, 0.0f};
    oCString m_sXLabel{"x="};
    oCString m_sYLabel{"y="};

private:
    static intptr_t OnSpinnerCommand(void* a_pEditor, void* a_pEvent);
};
