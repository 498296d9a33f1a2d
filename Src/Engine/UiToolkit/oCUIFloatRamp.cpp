/*
 * Plots a ramp's keys as a polyline with square markers and lets the selected key's value be typed
 * into a spinner. UpdateRange scans the keys and stores the value range in m_fMin and m_fMax; Draw
 * scales the curve by that stored range and does not recompute it, so a stale range gives a
 * wrongly scaled curve. EditSelectedKey opens the spinner, whose events come back through
 * OnSpinnerCommand, which writes the key and raises the edit.
 */
#include "Engine/UiToolkit/oCUIFloatRamp.h"

#include "Kernel/Text/oPrintf.h"
#include "Engine/UiToolkit/oCTUiRamp.inl"
#include "Engine/UiToolkit/oCUISpinner.h"

#include <cmath>
#include <cstdlib>

template class oCTUiRamp<oCFloatRamp>;

oMETA_CLASS_DEFINE_CONCRETE(oCUIFloatRamp, oCUIFloatRamp::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

void oCUIFloatRamp::UpdateRange()
{
    // The inverted start values make the first key replace both bounds, whatever its sign.
    m_fMax = -FLT_MAX;
    m_fMin = FLT_MAX;
    for (uint32_t i = 0; i < m_oRamp.GetKeyCount(); ++i)
    {
        m_fMax = std::max(m_fMax, m_oRamp.GetKey(i).m_Value);
        m_fMin = std::min(m_fMin, m_oRamp.GetKey(i).m_Value);
    }
    // Only the lower bound is pulled to 0: keys 2 and 5 give the range 0 to 5, while keys -3 and
    // -1 keep -3 to -1.
    if (m_fMin > 0.0f)
        m_fMin = 0.0f;
}

void oCUIFloatRamp::Draw(oIUIDrawer& a_rDrawer)
{
    const int32_t iX = a_rDrawer.m_aiClientOrigin[0], iY = a_rDrawer.m_aiClientOrigin[1];
    const int32_t iW = GetInnerWidth(), iH = GetInnerHeight();
    const int32_t iTop = oUiRampPixel(double(iY) + 10.0);
    // The band leaves 10 pixels free above and below, so a client height of 100 gives a band of 80
    // and a curve height of 79. Clients too low for that get 0 instead of a negative height.
    const int32_t iAreaH = std::max(iH - 20, 0);
    const int32_t iBottom = oUiRampPixel(double(iTop) + iAreaH);
    const int32_t iCurveH = std::max(iH - 21, 0);
    DrawPlainBackground(a_rDrawer, iX, iTop, iW, iAreaH);
    DrawKeyMarkers(a_rDrawer, iBottom);
    const oCColor oCurve(0.0f, 0.0f, 0.5f, 1.0f), oBlack(0.0f, 0.0f, 0.0f, 1.0f);
    const auto PointX = [&](float a_fX) { return oUiRampPixel(double(iX) + double(iW) * double(a_fX)); };
    const auto PointY = [&](float a_fValue) { return oUiRampCurveY(a_fValue, m_fMin, m_fMax, iBottom, iCurveH); };
    // Written as i + 1 < count because the count is unsigned: count - 1 would wrap for an empty
    // ramp.
    for (uint32_t i = 0; i + 1 < m_oRamp.GetKeyCount(); ++i)
    {
        const oCFloatRamp::Key& rA = m_oRamp.GetKey(i);
        const oCFloatRamp::Key& rB = m_oRamp.GetKey(i + 1);
        a_rDrawer.DrawLineSegment(PointX(rA.m_fX), PointY(rA.m_Value), PointX(rB.m_fX), PointY(rB.m_Value), 1.0f,
                                  oCurve);
    }
    // Markers come after the lines so that they lie on top. Each 4 by 4 square starts 2 pixels
    // left of and above its point, which centres it there.
    for (uint32_t i = 0; i < m_oRamp.GetKeyCount(); ++i)
    {
        const oCFloatRamp::Key& rKey = m_oRamp.GetKey(i);
        a_rDrawer.FillRectangle(oUiRampPixel(double(PointX(rKey.m_fX)) - 2.0),
                                oUiRampPixel(double(PointY(rKey.m_Value)) - 2.0), 4, 4, oBlack);
    }
    const oCCLocaleScope oLocale;
    oCString sText;
    sText.AppendFloat(m_fMax);
    a_rDrawer.DrawTextInBox(sText.c_str(), iX, iTop, iW, iAreaH, 0, 0, oBlack, GetFont(), 1.0f, false, nullptr);
    sText.Reset();
    sText.AppendFloat(m_fMin);
    a_rDrawer.DrawTextInBox(sText.c_str(), iX, iTop, iW, iAreaH, 0, 2, oBlack, GetFont(), 1.0f, false, nullptr);
    if (HasSelectedKey())
    {
        sText.AssignCStr("x=");
        sText.AppendFloat(m_fSelectedX);
        sText.AppendCStr(" y=");
        // The selection is held as an x position, not an index, so the value is read by evaluating
        // the ramp at that x.
        sText.AppendFloat(m_oRamp.Evaluate(m_fSelectedX));
        a_rDrawer.DrawTextInBox(sText.c_str(), iX, iTop, iW, iAreaH, 2, 0, oBlack, GetFont(), 1.0f, false, nullptr);
    }
}

void oCUIFloatRamp::EditSelectedKey()
{
    if (!HasSelectedKey())
        return;
    oCUISpinner* pSpinner = new oCUISpinner;
    pSpinner->SetSize(100, 20);
    const oCCLocaleScope oLocale;
    oCString sValue;
    sValue.AppendFloat(m_oRamp.Evaluate(m_fSelectedX));
    pSpinner->SetText(sValue.c_str());
    OpenKeyPopup(pSpinner, &oCUIFloatRamp::OnSpinnerCommand);
}

intptr_t oCUIFloatRamp::OnSpinnerCommand(void* a_pEditor, void* a_pEvent)
{
    oCUIFloatRamp* pEditor = static_cast<oCUIFloatRamp*>(a_pEditor);
    const oSUICommandEvent& rEvent = *static_cast<oSUICommandEvent*>(a_pEvent);
    float fValue = 0.0f;
    // The selection is tested again because this runs later than EditSelectedKey. Text that does
    // not read as a number leaves the ramp unchanged.
    if (!rEvent.m_pSender || !pEditor->HasSelectedKey() || !oUiRampReadNumber(rEvent.m_pSender->GetText().c_str(), fValue))
        return 0;
    // The key keeps its x, so m_fSelectedX still refers to it after the write.
    pEditor->m_oRamp.SetKey(pEditor->m_fSelectedX, fValue);
    pEditor->RaiseEdit(rEvent.m_bCommitted);
    return 0;
}
