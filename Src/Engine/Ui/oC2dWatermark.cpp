#include "Engine/Ui/oC2dWatermark.h"

oC2dWatermark::~oC2dWatermark() = default;

void oC2dWatermark::SetText(const char* a_pText)
{
    m_sText.AssignCStr(a_pText ? a_pText : "");
    m_bRelayout = true;
}

void oC2dWatermark::ClearText()
{
    m_sText.Reset();
    m_bRelayout = true;
}

void oC2dWatermark::SetPlacement(float a_fOffsetX, float a_fOffsetY, oEGfxAlign a_eModeX, oEGfxAlign a_eModeY)
{
    m_afOffset[0] = a_fOffsetX;
    m_afOffset[1] = a_fOffsetY;
    m_aeMode[0] = a_eModeX;
    m_aeMode[1] = a_eModeY;
    m_bRelayout = true;
}

void oC2dWatermark::Layout(float a_fScreenWidth, float a_fScreenHeight)
{
    const float afSize[2] = {a_fScreenWidth, a_fScreenHeight};
    for (uint32_t uAxis = 0; uAxis < 2; ++uAxis)
    {
        if (m_aeMode[uAxis] == oEGfxAlign::Left)
            m_afPosition[uAxis] = m_afOffset[uAxis];
        else if (m_aeMode[uAxis] == oEGfxAlign::Right)
            m_afPosition[uAxis] = afSize[uAxis] + m_afOffset[uAxis];
    }
    m_bRelayout = false;
}
