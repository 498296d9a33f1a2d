/*
 * Draws and edits a ramp whose keys hold two-component values. UpdateRange finds the smallest and
 * largest of each component, and Draw scales the two curves by them, so the range has to be
 * current before drawing. EditSelectedKey opens a popup with one spinner per component. Their
 * commands come back to OnSpinnerCommand, which reads both texts, writes the key at the selected x
 * and raises the edit. The spinners' names "X" and "Y" are the only link between the two methods.
 */
#include "Engine/UiToolkit/oCUIVec2Ramp.h"

#include "Kernel/Text/oPrintf.h"
#include "Engine/UiToolkit/oCTUiRamp.inl"
#include "Engine/UiToolkit/oCUISpinner.h"

// Emits the template's members for this ramp type here, which is why the .inl is included above.
template class oCTUiRamp<oCVec2Ramp>;

oMETA_CLASS_DEFINE_CONCRETE(oCUIVec2Ramp, oCUIVec2Ramp::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

void oCUIVec2Ramp::UpdateRange()
{
    // Inverted start values, so the first key replaces all four. The components are taken apart:
    // keys (0, 5) and (3, 1) give the maximum (3, 5), which no key holds.
    m_v2Min = oCVec2(FLT_MAX, FLT_MAX);
    m_v2Max = oCVec2(-FLT_MAX, -FLT_MAX);
    for (uint32_t i = 0; i < m_oRamp.GetKeyCount(); ++i)
    {
        const oCVec2& rValue = m_oRamp.GetKey(i).m_Value;
        m_v2Min = oCVec2(std::min(m_v2Min.m_fX, rValue.m_fX), std::min(m_v2Min.m_fY, rValue.m_fY));
        m_v2Max = oCVec2(std::max(m_v2Max.m_fX, rValue.m_fX), std::max(m_v2Max.m_fY, rValue.m_fY));
    }
}

void oCUIVec2Ramp::Draw(oIUIDrawer& a_rDrawer)
{
    const int32_t iX = a_rDrawer.m_aiClientOrigin[0], iY = a_rDrawer.m_aiClientOrigin[1];
    const int32_t iW = GetInnerWidth(), iH = GetInnerHeight();
    // Leaves 10 pixels free above and below: an inner height of 120 gives an area of 100 and a
    // curve height of 99.
    const int32_t iTop = oUiRampPixel(double(iY) + 10.0);
    const int32_t iAreaH = std::max(iH - 20, 0);
    const int32_t iBottom = oUiRampPixel(double(iTop) + iAreaH);
    const int32_t iCurveH = std::max(iH - 21, 0);
    DrawPlainBackground(a_rDrawer, iX, iTop, iW, iAreaH);
    DrawKeyMarkers(a_rDrawer, iBottom);
    const oCColor aoCurves[2] = {oCColor(0.0f, 0.0f, 0.5f, 1.0f), oCColor(0.0f, 0.5f, 0.0f, 1.0f)};
    const oCColor oBlack(0.0f, 0.0f, 0.0f, 1.0f);
    // Key positions are fractions of the width: at 200 wide, x 0.25 lies 50 pixels from the left.
    const auto PointX = [&](float a_fX) { return oUiRampPixel(double(iX) + double(iW) * double(a_fX)); };
    const auto PointY = [&](const oCVec2& a_rValue, int a_iComponent) {
        return a_iComponent == 0 ? oUiRampCurveY(a_rValue.m_fX, m_v2Min.m_fX, m_v2Max.m_fX, iBottom, iCurveH)
                                 : oUiRampCurveY(a_rValue.m_fY, m_v2Min.m_fY, m_v2Max.m_fY, iBottom, iCurveH);
    };
    for (int iComponent = 0; iComponent < 2; ++iComponent)
    {
        // Written as i + 1 < count because the count is unsigned: count - 1 would wrap around for
        // a ramp without keys.
        for (uint32_t i = 0; i + 1 < m_oRamp.GetKeyCount(); ++i)
        {
            const oCVec2Ramp::Key& rA = m_oRamp.GetKey(i);
            const oCVec2Ramp::Key& rB = m_oRamp.GetKey(i + 1);
            a_rDrawer.DrawLineSegment(PointX(rA.m_fX), PointY(rA.m_Value, iComponent), PointX(rB.m_fX),
                                      PointY(rB.m_Value, iComponent), 1.0f, aoCurves[iComponent]);
        }
        for (uint32_t i = 0; i < m_oRamp.GetKeyCount(); ++i)
        {
            const oCVec2Ramp::Key& rKey = m_oRamp.GetKey(i);
            // Starts 2 pixels left of and above the point, so the 4 by 4 square is centred on it.
            a_rDrawer.FillRectangle(oUiRampPixel(double(PointX(rKey.m_fX)) - 2.0),
                                    oUiRampPixel(double(PointY(rKey.m_Value, iComponent)) - 2.0), 4, 4, oBlack);
        }
    }
    const oCCLocaleScope oLocale;
    const auto Pair = [](const oCVec2& a_rValue) {
        oCString sText;
        sText.AppendFloat(a_rValue.m_fX);
        sText.AppendCStr(" ");
        sText.AppendFloat(a_rValue.m_fY);
        return sText;
    };
    a_rDrawer.DrawTextInBox(Pair(m_v2Max).c_str(), iX, iTop, iW, iAreaH, 0, 0, oBlack, GetFont(), 1.0f, false,
                            nullptr);
    a_rDrawer.DrawTextInBox(Pair(m_v2Min).c_str(), iX, iTop, iW, iAreaH, 0, 2, oBlack, GetFont(), 1.0f, false,
                            nullptr);
    if (HasSelectedKey())
    {
        // With the default labels, x 0.5 and value (1, 2) read like "x=0.5 y=1 2".
        oCString sText = m_sXLabel;
        sText.AppendFloat(m_fSelectedX);
        sText.AppendCStr(" ");
        sText.Append(m_sYLabel);
        const oCVec2 v2Value = m_oRamp.Evaluate(m_fSelectedX);
        sText.Append(Pair(v2Value));
        a_rDrawer.DrawTextInBox(sText.c_str(), iX, iTop, iW, iAreaH, 2, 0, oBlack, GetFont(), 1.0f, false, nullptr);
    }
}

void oCUIVec2Ramp::EditSelectedKey()
{
    if (!HasSelectedKey())
        return;
    const oCVec2 v2Value = m_oRamp.Evaluate(m_fSelectedX);
    oCUIWindow* pHolder = new oCUIWindow;
    pHolder->SetSize(200, 20);
    const oCCLocaleScope oLocale;
    const struct
    {
        const char* m_pName;
        int32_t m_iX;
        float m_fValue;
    } aFields[] = {{"X", 0, v2Value.m_fX}, {"Y", 100, v2Value.m_fY}};
    for (const auto& rField : aFields)
    {
        oCUISpinner* pSpinner = new oCUISpinner;
        // OnSpinnerCommand looks the spinners up by these names among the holder's direct
        // children.
        pSpinner->SetName(rField.m_pName);
        pSpinner->SetPosition(rField.m_iX, 0);
        pSpinner->SetSize(100, 20);
        oCString sValue;
        sValue.AppendFloat(rField.m_fValue);
        pSpinner->SetText(sValue.c_str());
        pHolder->AddChild(pSpinner);
    }
    OpenKeyPopup(pHolder, &oCUIVec2Ramp::OnSpinnerCommand);
}

intptr_t oCUIVec2Ramp::OnSpinnerCommand(void* a_pEditor, void* a_pEvent)
{
    oCUIVec2Ramp* pEditor = static_cast<oCUIVec2Ramp*>(a_pEditor);
    const oSUICommandEvent& rEvent = *static_cast<oSUICommandEvent*>(a_pEvent);
    oCUIWindow* pHolder = pEditor->m_pKeyPopup;
    if (!pHolder || !pEditor->HasSelectedKey())
        return 0;
    const oCUIWindow* pX = pHolder->FindChild("X");
    const oCUIWindow* pY = pHolder->FindChild("Y");
    oCVec2 v2Value;
    // Either spinner's command rewrites the whole value, so both texts must parse; otherwise the
    // key stays as it is and no edit is raised.
    if (!pX || !pY || !oUiRampReadNumber(pX->GetText().c_str(), v2Value.m_fX) ||
        !oUiRampReadNumber(pY->GetText().c_str(), v2Value.m_fY))
        return 0;
    pEditor->m_oRamp.SetKey(pEditor->m_fSelectedX, v2Value);
    pEditor->RaiseEdit(rEvent.m_bCommitted);
    return 0;
}
