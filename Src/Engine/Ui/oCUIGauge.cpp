#include "Engine/Ui/oCUIGauge.h"

#include "Engine/UiToolkit/oIUIDrawer.h"

#include <cmath>

void oCUIGauge::SetValue(float a_fValue)
{
    m_fValue = a_fValue > 0.0f ? (a_fValue < 1.0f ? a_fValue : 1.0f) : 0.0f;
}

void oCUIGauge::Draw(oIUIDrawer& a_rDrawer)
{
    const int32_t iFill = int32_t(std::floor(float(m_iWidth) * m_fValue));
    if (iFill <= 0 || m_iHeight <= 0)
        return;
    oCColor oColor = m_oFillColor;
    oColor.m_fA *= GetEffectiveAlpha();
    a_rDrawer.FillRectangle(a_rDrawer.m_aiOrigin[0], a_rDrawer.m_aiOrigin[1], iFill, m_iHeight, oColor);
}
