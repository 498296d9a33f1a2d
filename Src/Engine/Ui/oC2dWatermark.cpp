/*
 * Draws lines of text over the screen from one process-wide list of watermarks. The setters store
 * their values and raise a flag; the measuring waits for the next Layout, so several changes
 * between two frames cost one measurement. oDrawWatermarks walks the list, lays out each shown
 * entry against the current screen size and passes its text box to the drawer.
 */
#include "Engine/Ui/oC2dWatermark.h"

#include "Kernel/Math/oCColor.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oC2dWatermark, oC2dWatermark::ClassId, oCNullClass, oEMetaRoute::Virtual)

namespace
{
// The list links the newest in front; watermarks go to its end instead,
// so they draw in the order they were made.
void MoveToBack(oC2dWatermark* a_pMark)
{
    oCTNodeList<oC2dWatermark, 0>* pList = oC2dWatermark::GetGlobalList();
    // The base class has already linked the node when a constructor body runs, so it must leave
    // its place before it can be pushed at the other end.
    oUnlinkListNode<0>(*pList, a_pMark);
    oPushListNodeBack<0>(*pList, a_pMark);
}

// A position past what a screen holds stops at the 32-bit range.
int32_t WatermarkPixel(float a_fValue)
{
    // Only NaN differs from itself; it has no integer value to convert to.
    if (!(a_fValue == a_fValue))
        return 0;
    // A double holds both 32-bit limits exactly, which a float does not for the upper one. 1919.7
    // gives 1919, -0.5 gives 0 and 3e9 stops at 2147483647.
    const double dValue = std::trunc(double(a_fValue));
    return dValue <= double(INT32_MIN) ? INT32_MIN : dValue >= double(INT32_MAX) ? INT32_MAX : int32_t(dValue);
}
} // namespace

oC2dWatermark::oC2dWatermark()
{
    MoveToBack(this);
}

oC2dWatermark::oC2dWatermark(const oSLayoutRecord& a_rLayout) : m_pFont(a_rLayout.m_pFont)
{
    m_aeMode[0] = a_rLayout.m_eModeX;
    m_aeMode[1] = a_rLayout.m_eModeY;
    MoveToBack(this);
}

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

void oC2dWatermark::SetFont(const void* a_pFont)
{
    m_pFont = a_pFont;
    m_bRelayout = true;
}

// The scale is part of the measurement, so change it here: a direct write to m_fScale raises no
// flag and keeps the old measured size.
void oC2dWatermark::SetScale(float a_fScale)
{
    m_fScale = a_fScale;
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
    if (m_bRelayout)
    {
        m_bRelayout = false;
        // Empty text or a missing measure call leaves this zero size in place; a measure that
        // fails is reset to it below.
        m_afMeasured[0] = m_afMeasured[1] = 0.0f;
        const oSUILabelTextCalls& rCalls = oGetUILabelTextCalls();
        if (rCalls.m_pfnMeasure && !m_sText.IsEmpty() &&
            !rCalls.m_pfnMeasure(m_pFont, m_sText.GetText(), m_fScale, nullptr, m_afMeasured[0], m_afMeasured[1]))
            m_afMeasured[0] = m_afMeasured[1] = 0.0f;
    }
    // The position is worked out on every call, not just after a change, because the screen size
    // can change without raising the flag. On a width of 1920, mode Right with offset -200 gives
    // 1720.
    const float afSize[2] = {a_fScreenWidth, a_fScreenHeight};
    for (uint32_t uAxis = 0; uAxis < 2; ++uAxis)
    {
        if (m_aeMode[uAxis] == oEGfxAlign::Left)
            m_afPosition[uAxis] = m_afOffset[uAxis];
        else if (m_aeMode[uAxis] == oEGfxAlign::Right)
            m_afPosition[uAxis] = afSize[uAxis] + m_afOffset[uAxis];
    }
}

void oDrawWatermarks(oIUIDrawer& a_rDrawer, float a_fScreenWidth, float a_fScreenHeight)
{
    oCTNodeList<oC2dWatermark, 0>* pList = oC2dWatermark::GetGlobalList();
    if (!pList)
        return;
    // Drawing changes no list: a plain walk, bounded by the list's count.
    uint32_t uLeft = pList->GetCount();
    for (oC2dWatermark* pMark = pList->GetFirst(); pMark != oListEnd<oC2dWatermark>() && uLeft; pMark = pMark->oCTNodeListNode<oC2dWatermark, 0>::GetNext(), --uLeft)
    {
        if (!pMark->IsShown())
            continue;
        pMark->Layout(a_fScreenWidth, a_fScreenHeight);
        if (pMark->GetText().IsEmpty())
            continue;
        const oCColor cColor(pMark->m_afColor[0], pMark->m_afColor[1], pMark->m_afColor[2], pMark->m_afColor[3]);
        // The box holds the measured text (one pixel more for rounding).
        const int32_t iWidth = WatermarkPixel(pMark->GetMeasuredWidth() + 1.0f);
        const int32_t iHeight = WatermarkPixel(pMark->GetMeasuredHeight() + 1.0f);
        a_rDrawer.DrawTextInBox(pMark->GetText().GetText(), WatermarkPixel(pMark->GetX()), WatermarkPixel(pMark->GetY()),
                                iWidth, iHeight, 0, 0, cColor, pMark->GetFont(), pMark->m_fScale, false, nullptr);
    }
}
