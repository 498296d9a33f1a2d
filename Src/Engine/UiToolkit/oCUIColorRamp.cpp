/*
 * Draws a ramp of colour keys as bands and edits the selected key through a colour picker.
 * EditSelectedKey links the editor and the picker, and OnPicked writes each reported colour into
 * the ramp and raises the edit. A final report, closing the editor or destroying it ends the link.
 * Drawing goes from the backgrounds to the key markers, then to one span for each pair of
 * neighbouring keys.
 */
#include "Engine/UiToolkit/oCUIColorRamp.h"

#include "Engine/UiToolkit/oCColorPickWindow.h"
#include "Engine/UiToolkit/oCTUiRamp.inl"
#include "Engine/UiToolkit/oCUIColorZoneWindow.h"

// Instantiates the ramp editor here, where the bodies from the .inl are visible, so code that
// includes only the header can link against it.
template class oCTUiRamp<oCColorRamp>;

oMETA_CLASS_DEFINE_CONCRETE(oCUIColorRamp, oCUIColorRamp::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
// Scales a colour brighter than 1 down and replaces its alpha: (2, 1, 0, 0.3) becomes (1, 0.5, 0,
// 1).
oCColor Opaque(const oCColor& a_rColor)
{
    oCColor oShown;
    oCUIColorZoneWindow::SplitHdr(a_rColor, oShown);
    oShown.m_fA = 1.0f;
    return oShown;
}
} // namespace

oCUIColorRamp::~oCUIColorRamp()
{
    DropPicker();
}

// Forgets the picker before detaching it and queuing its deletion. A second call returns at once,
// which lets both OnClose and the destructor call this.
void oCUIColorRamp::DropPicker()
{
    oCColorPickWindow* pPicker = m_pPicker;
    if (!pPicker)
        return;
    m_pPicker = nullptr;
    pPicker->m_oColorDelegate = oSCallback();
    pPicker->DeleteLater();
}

void oCUIColorRamp::OnClose()
{
    oCTUiRamp<oCColorRamp>::OnClose();
    DropPicker();
}

// Alpha is forced to 1, so a fully transparent key keeps its colour in the marker. Bright colours
// are not scaled down here.
oCColor oCUIColorRamp::GetMarkerInnerColor(uint32_t a_uKey) const
{
    oCColor oColor = m_oRamp.GetKey(a_uKey).m_Value;
    oColor.m_fA = 1.0f;
    return oColor;
}

void oCUIColorRamp::EditSelectedKey()
{
    if (!HasSelectedKey() || m_pPicker || !m_pDesktop)
        return;
    oCColorPickWindow* pPicker = new oCColorPickWindow;
    // The selection is held as a position, not as an index, so the picker starts from the ramp's
    // colour at that position.
    pPicker->SetColor(m_oRamp.Evaluate(m_fSelectedX));
    pPicker->m_oColorDelegate.Set(this, &oCUIColorRamp::OnPicked);
    m_pPicker = pPicker;
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    if (rCalls.m_pfnPushModal)
    {
        rCalls.m_pfnPushModal(pPicker, m_pDesktop, true);
        return;
    }
    m_pDesktop->AddChild(pPicker);
    pPicker->SetVisible(true, true);
}

intptr_t oCUIColorRamp::OnPicked(void* a_pEditor, void* a_pEvent)
{
    oCUIColorRamp* pEditor = static_cast<oCUIColorRamp*>(a_pEditor);
    const oSUIColorPickEvent& rEvent = *static_cast<oSUIColorPickEvent*>(a_pEvent);
    const oCColorPickWindow* pPicker = static_cast<const oCColorPickWindow*>(rEvent.m_pWindow);
    // Ok and Cancel close the picker: the link ends with the final report.
    if (rEvent.m_bFinal && pEditor->m_pPicker == pPicker)
    {
        pEditor->m_pPicker->m_oColorDelegate = oSCallback();
        pEditor->m_pPicker = nullptr;
    }
    // The selection may be gone by the time a report arrives. Then no key is written and no edit
    // is raised, but a final report still moves the focus.
    if (pEditor->HasSelectedKey())
    {
        pEditor->m_oRamp.SetKey(pEditor->m_fSelectedX, pPicker->GetColor());
        // Edit handlers may destroy the editor, so the hold is taken before they run and checked
        // before the editor is given the focus.
        oCUIWindowHold oHold(*pEditor);
        pEditor->RaiseEdit(rEvent.m_bFinal);
        if (!oHold.Stands())
            return 0;
    }
    if (rEvent.m_bFinal)
        SetFocus(pEditor);
    return 0;
}

void oCUIColorRamp::DrawSpan(oIUIDrawer& a_rDrawer, int32_t a_iX0, int32_t a_iX1, int32_t a_iY0, int32_t a_iY1,
                             int32_t a_iAlphaY0, int32_t a_iAlphaY1, const oCColor& a_rA,
                             const oCColor& a_rB) const
{
    const oCColor oA = Opaque(a_rA), oB = Opaque(a_rB);
    // Taken in 64 bits because the difference of two columns can exceed int32_t. Keys on the same
    // column or in falling order draw nothing.
    const int64_t iSpan = int64_t(a_iX1) - a_iX0;
    if (iSpan <= 0)
        return;
    // One column at a time: the drawer fills plain rectangles only.
    for (int64_t i = 0; i < iSpan; ++i)
    {
        // Dividing by the span less one puts the exact end colours on the first and last columns:
        // 5 columns use 0, 0.25, 0.5, 0.75 and 1. A single column takes the first colour, which
        // avoids dividing by 0.
        const float fT = iSpan > 1 ? float(i) / float(iSpan - 1) : 0.0f;
        const oCColor oColor(oA.m_fR + (oB.m_fR - oA.m_fR) * fT, oA.m_fG + (oB.m_fG - oA.m_fG) * fT,
                             oA.m_fB + (oB.m_fB - oA.m_fB) * fT, 1.0f);
        // Alpha comes from the original colours, since Opaque has set it to 1 in oA and oB.
        const float fAlpha = a_rA.m_fA + (a_rB.m_fA - a_rA.m_fA) * fT;
        const int32_t iColumn = int32_t(a_iX0 + i);
        a_rDrawer.FillRectangle(iColumn, a_iY0, 1, a_iY1 - a_iY0, oColor);
        a_rDrawer.FillRectangle(iColumn, a_iAlphaY0, 1, a_iAlphaY1 - a_iAlphaY0, oCColor(fAlpha, fAlpha, fAlpha, 1.0f));
    }
}

void oCUIColorRamp::Draw(oIUIDrawer& a_rDrawer)
{
    const int32_t iX = a_rDrawer.m_aiClientOrigin[0], iY = a_rDrawer.m_aiClientOrigin[1];
    const int32_t iW = std::max(GetInnerWidth(), 0), iH = GetInnerHeight();
    // For an origin of 0 and an inner height of 80, the area runs from 9 to 69 with cuts at 29 and
    // 49. The sums are made in double, so they cannot overflow an int32_t.
    const int32_t iTop = oUiRampPixel(double(iY) + 9.0);
    const int32_t iAreaH = std::max(iH - 20, 0);
    const int32_t iBottom = oUiRampPixel(double(iTop) + iAreaH);
    const int32_t iThird = iAreaH / 3;
    const int32_t iFirstCut = oUiRampPixel(double(iTop) + iThird);
    const int32_t iSecondCut = oUiRampPixel(double(iTop) + 2.0 * iThird);
    const oCColor oBlack(0.0f, 0.0f, 0.0f, 1.0f), oWhite(1.0f, 1.0f, 1.0f, 1.0f);
    // One pixel larger on each side, so it stays visible as a border around the bands drawn over
    // it.
    a_rDrawer.FillRectangle(oUiRampPixel(double(iX) - 1.0), oUiRampPixel(double(iTop) - 1.0),
                            oUiRampPixel(double(iW) + 2.0), oUiRampPixel(double(iAreaH) + 2.0), oBlack);
    a_rDrawer.FillRectangle(iX, iTop, iW, iFirstCut - iTop, oWhite);
    a_rDrawer.FillRectangle(iX, iFirstCut, iW, iSecondCut - iFirstCut, oBlack);
    // This band ends at iBottom, so it takes the rows the division leaves over: a height of 61
    // splits into 20, 20 and 21.
    a_rDrawer.FillRectangle(iX, iSecondCut, iW, iBottom - iSecondCut, oWhite);
    DrawKeyMarkers(a_rDrawer, iBottom);
    const uint32_t uKeys = m_oRamp.GetKeyCount();
    if (uKeys == 0)
        return;
    // Columns are kept within the area: keys of a pasted ramp may lie
    // anywhere.
    const auto Column = [&](float a_fX) {
        // In a width of 200, a key at 0.25 lands 50 pixels in, one at 1.7 lands on the right edge,
        // and NaN goes to the left edge.
        const double dX = std::clamp(double(a_fX), 0.0, 1.0);
        return oUiRampPixel(double(iX) + double(iW) * (std::isnan(a_fX) ? 0.0 : dX));
    };
    for (uint32_t i = 0; i + 1 < uKeys; ++i)
    {
        const oCColorRamp::Key& rA = m_oRamp.GetKey(i);
        const oCColorRamp::Key& rB = m_oRamp.GetKey(i + 1);
        DrawSpan(a_rDrawer, Column(rA.m_fX), Column(rB.m_fX), iFirstCut, iBottom, iTop, iFirstCut, rA.m_Value,
                 rB.m_Value);
    }
    const oCColorRamp::Key& rLast = m_oRamp.GetKey(uKeys - 1);
    if (rLast.m_fX < 1.0f)
    {
        // A lone key extends its own colour and alpha to the right edge; with two or more keys the
        // rest is opaque white. Nothing is drawn left of the first key, so the background shows
        // there.
        const oCColor oFill = uKeys == 1 ? rLast.m_Value : oWhite;
        DrawSpan(a_rDrawer, Column(rLast.m_fX), Column(1.0f), iFirstCut, iBottom, iTop, iFirstCut, oFill, oFill);
    }
}
