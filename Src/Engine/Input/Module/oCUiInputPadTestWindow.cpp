/*
 * Draws a live diagnostic view of the pads and, on request, of the whole key table. Draw passes
 * the drawer's origin to DrawContents, which lays out a header, a panel for the union of the pads,
 * one panel per connected pad and then the key list. DrawPanel builds each panel from DrawCircle,
 * DrawStick and DrawGauge, which send lines to the render module and draw nothing without one. The
 * pad set and the key table are read afresh at each draw; no pad state is kept in the window.
 */
#include "Engine/Input/Module/oCUiInputPadTestWindow.h"

#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Engine/Render/Gl/oI2dRenderModule.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCUiInputPadTestWindow, oCUiInputPadTestWindow::ClassId, oCUILayoutWindow, oEMetaRoute::Virtual)

namespace
{
constexpr float s_fPadPanelStickRadius = 35.0f;
constexpr float s_fPadPanelDiscRadius = 7.0f;

struct oSPadPanelPoint
{
    float m_fX;
    float m_fY;
};
// The stick centres coincide with button discs 10 and 11, and the directional centre lies 40 from
// each of discs 12 to 15. Discs 16 to 23 sit 42 from their stick's centre, which is the stick
// radius 35 plus the disc radius 7, so they touch the ring from outside. Moving a centre means
// moving its discs as well.
constexpr oSPadPanelPoint s_oPadPanelLeftStick = {50.0f, 250.0f};
constexpr oSPadPanelPoint s_oPadPanelDirectional = {115.0f, 320.0f};
constexpr oSPadPanelPoint s_oPadPanelRightStick = {220.0f, 320.0f};

// Button discs 0-23, relative to the panel's origin.
constexpr oSPadPanelPoint s_aPadPanelButtons[oEInputPadButton_Count] = {
    {297.0f, 266.0f}, {327.0f, 229.0f}, {267.0f, 236.0f}, {297.0f, 203.0f}, {55.0f, 180.0f}, {285.0f, 180.0f},
    {55.0f, 150.0f},  {285.0f, 150.0f}, {140.0f, 230.0f}, {200.0f, 230.0f}, {50.0f, 250.0f}, {220.0f, 320.0f},
    {115.0f, 280.0f}, {115.0f, 360.0f}, {75.0f, 320.0f},  {155.0f, 320.0f}, {50.0f, 208.0f}, {50.0f, 292.0f},
    {8.0f, 250.0f},   {92.0f, 250.0f},  {220.0f, 278.0f}, {220.0f, 362.0f}, {178.0f, 320.0f}, {262.0f, 320.0f}};

oCColor PadPanelAdd(const oCColor& a_cA, const oCColor& a_cB)
{
    // Only the upper end is capped: 0.8 + 0.5 gives 1, not 1.3. Alpha is added and capped like the
    // colours.
    const auto Cap = [](float a_f) { return a_f > 1.0f ? 1.0f : a_f; };
    return oCColor(Cap(a_cA.m_fR + a_cB.m_fR), Cap(a_cA.m_fG + a_cB.m_fG), Cap(a_cA.m_fB + a_cB.m_fB),
                   Cap(a_cA.m_fA + a_cB.m_fA));
}

void PadPanelText(oCUiDrawer& a_rDrawer, const oCString& a_rsText, float a_fX, float a_fY, const oCColor& a_cColor)
{
    a_rDrawer.DrawText(a_rsText, oCInt2(oC2dDrawer::Truncate(a_fX), oC2dDrawer::Truncate(a_fY)), a_cColor);
}

void PadPanelLine(oCUiDrawer& a_rDrawer, float a_fX0, float a_fY0, float a_fX1, float a_fY1, float a_fWidth,
                  const oCColor& a_cColor)
{
    // The module is called directly, so the drawer's transform and scale are applied here, to the
    // width as well as to the ends.
    if (a_rDrawer.m_pModule != nullptr)
        a_rDrawer.m_pModule->DrawLine(a_rDrawer.Transform(oCVec2(a_fX0, a_fY0)),
                                      a_rDrawer.Transform(oCVec2(a_fX1, a_fY1)), a_fWidth * a_rDrawer.m_fScale,
                                      a_cColor);
}
} // namespace

void oCUiInputPadTestWindow::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("oCUiInputPadTestWindow"));
}

void oCUiInputPadTestWindow::Draw(oIUIDrawer& a_rUiDrawer)
{
    // The cast is unchecked: this window may only be drawn through an oCUiDrawer.
    oCUiDrawer& a_rDrawer = static_cast<oCUiDrawer&>(a_rUiDrawer);
    DrawContents(a_rDrawer.m_aiOrigin[0], a_rDrawer.m_aiOrigin[1], m_iWidth, m_iHeight, a_rDrawer);
}

void oCUiInputPadTestWindow::AppendHeader(oCString& a_rsOut)
{
    const oSInputPadSet& rPads = oSInputPadSet::Get();
    oFormat(a_rsOut, "Pads : {} actually, {} required, {} active", rPads.GetMaxPadCount(), rPads.GetExtraPadCount(),
            rPads.GetConnectedCount());
}

void oCUiInputPadTestWindow::GetPanelTitle(const oSInputPadState& a_rState, bool a_bUnion, oCString& a_rsTitle,
                                           oCColor& a_rcColor) const
{
    // Tints add to the base colour, so a pad that is both the first pad and the tool pad carries
    // both tints and both marks.
    a_rcColor = m_cBase;
    if (a_bUnion)
    {
        a_rsTitle.AssignCStr("<Union>");
        a_rcColor = PadPanelAdd(a_rcColor, m_cUnionTint);
        return;
    }
    // The driver appends its identity text, so whatever the caller's string held is dropped first.
    a_rsTitle.AssignCStr("");
    if (a_rState.m_pDriver != nullptr)
    {
        a_rState.m_pDriver->AppendIdentityText(a_rsTitle);
        a_rsTitle.AppendChar(' ');
        a_rsTitle.AppendCStr(a_rState.m_pDriver->m_sModelLabel.GetText());
    }
    else
        a_rsTitle.AssignCStr("<no pad driver>");
    const oSInputPadSet& rPads = oSInputPadSet::Get();
    // A negative slot means there is no such pad. It is tested before the conversion to unsigned,
    // which would turn -1 into a huge slot number.
    const oSInputPadSet::oSRecord* pFirst =
        rPads.GetFirstPadSlot() >= 0 ? rPads.GetRecordBySlot(uint32_t(rPads.GetFirstPadSlot())) : nullptr;
    const oSInputPadSet::oSRecord* pTool =
        rPads.GetToolPadSlot() >= 0 ? rPads.GetRecordBySlot(uint32_t(rPads.GetToolPadSlot())) : nullptr;
    // Pads are matched by address, not by content: a_rState must be the state inside the set's own
    // record, as DrawContents passes it. A copy would never get a mark.
    if (pFirst != nullptr && &pFirst->m_oState == &a_rState)
    {
        a_rsTitle.AppendCStr(" [M]");
        a_rcColor = PadPanelAdd(a_rcColor, m_cFirstPadTint);
    }
    if (pTool != nullptr && &pTool->m_oState == &a_rState)
    {
        a_rsTitle.AppendCStr(" [T]");
        a_rcColor = PadPanelAdd(a_rcColor, m_cToolPadTint);
    }
}

void oCUiInputPadTestWindow::DrawContents(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                                          oCUiDrawer& a_rDrawer)
{
    // Filled first, since everything after it is drawn on top.
    a_rDrawer.FillRect(oCInt2(a_iX, a_iY), oCInt2(a_iWidth, a_iHeight), m_cBackground);
    const float fX = float(a_iX);
    const float fY = float(a_iY);
    oCString sHeader;
    AppendHeader(sHeader);
    PadPanelText(a_rDrawer, sHeader, fX + 200.0f, fY, m_cText);
    const oSInputPadSet& rPads = oSInputPadSet::Get();
    DrawPanel(rPads.GetUnionState(), true, fX, fY + 20.0f, a_rDrawer);
    // Panels stand 400 apart with the union at 0, so the first connected pad lands at 400 and the
    // second at 800. The window width is not consulted.
    for (uint32_t i = 0; i < rPads.GetConnectedCount(); ++i)
        DrawPanel(rPads.GetConnected(i)->m_oState, false, fX + 400.0f * float(i + 1), fY + 20.0f, a_rDrawer);
    // 28 is the 14 left free at the top plus one row of 14. In a lower window no row would fit,
    // and the test below would start a new column for each key.
    if (!m_bShowKeyList || a_iHeight < 28)
        return;
    // Columns 100 wide from the right edge leftwards, rows 14 high downwards.
    const float fBottom = fY + float(a_iHeight);
    float fColumn = fX + float(a_iWidth) - 100.0f;
    float fRow = fY + 14.0f;
    for (uint32_t uCode = 0; uCode < oInputKeyCount; ++uCode)
    {
        // With a height of 100, rows start at 14, 28, 42, 56, 70 and 84; the next would end at
        // 112, so the list moves on to the column to the left after six keys. Nothing stops the
        // columns at the window's left edge.
        if (fRow + 14.0f > fBottom)
        {
            fColumn -= 100.0f;
            fRow = fY + 14.0f;
        }
        const bool bHeld = oGetInputKeyState(uCode).IsHeld();
        DrawCircle(a_rDrawer, fColumn + 7.0f, fRow + 7.0f, 7.0f, bHeld ? m_fThickWidth : m_fThinWidth,
                   bHeld ? m_cHighlight : m_cBase);
        PadPanelText(a_rDrawer, oCString(oGetInputKeyShortName(uCode)), fColumn + 16.0f, fRow, m_cText);
        fRow += 14.0f;
    }
}

void oCUiInputPadTestWindow::DrawCircle(oCUiDrawer& a_rDrawer, float a_fX, float a_fY, float a_fRadius,
                                        float a_fWidth, const oCColor& a_cColor) const
{
    if (a_rDrawer.m_pModule == nullptr)
        return;
    constexpr uint32_t uSegments = 24;
    oCVec2 av2Points[uSegments + 1];
    // Runs one past the segment count: point 24 is at the full turn, back on point 0, which closes
    // the polyline. Each segment spans 15 degrees.
    for (uint32_t i = 0; i <= uSegments; ++i)
    {
        const float fAngle = 6.2831853f * float(i) / float(uSegments);
        av2Points[i] = a_rDrawer.Transform(oCVec2(a_fX + a_fRadius * std::cos(fAngle), a_fY + a_fRadius * std::sin(fAngle)));
    }
    a_rDrawer.m_pModule->DrawPolyline(av2Points, uSegments + 1, a_fWidth * a_rDrawer.m_fScale, a_cColor);
}

// Shows one stick twice: as a line from the centre of its ring, and as two gauges, 40 to the left
// for y and 40 above for x. Positive y points down the panel. At rest a small circle replaces the
// line, which would have no length.
void oCUiInputPadTestWindow::DrawStick(oCUiDrawer& a_rDrawer, float a_fX, float a_fY, float a_fStickX,
                                       float a_fStickY)
{
    DrawCircle(a_rDrawer, a_fX, a_fY, s_fPadPanelStickRadius, m_fThinWidth, m_cBase);
    if (a_fStickX != 0.0f || a_fStickY != 0.0f)
        PadPanelLine(a_rDrawer, a_fX, a_fY, a_fX + s_fPadPanelStickRadius * a_fStickX,
                     a_fY + s_fPadPanelStickRadius * a_fStickY, m_fThickWidth, m_cHighlight);
    else
        DrawCircle(a_rDrawer, a_fX, a_fY, 3.0f, m_fThinWidth, m_cBase);
    DrawGauge(a_rDrawer, a_fX - 40.0f, a_fY, 0.0f, 1.0f, a_fStickY);
    DrawGauge(a_rDrawer, a_fX, a_fY - 40.0f, 1.0f, 0.0f, a_fStickX);
}

// Draws a thin base line of length 35 along the direction and the value as a thick line over it. A
// value of 0.5 covers 17.5; a negative one runs the opposite way from the start point, beyond the
// base line.
void oCUiInputPadTestWindow::DrawGauge(oCUiDrawer& a_rDrawer, float a_fX, float a_fY, float a_fDirX, float a_fDirY,
                                       float a_fValue)
{
    const float fLength = s_fPadPanelStickRadius;
    PadPanelLine(a_rDrawer, a_fX, a_fY, a_fX + fLength * a_fDirX, a_fY + fLength * a_fDirY, m_fThinWidth, m_cBase);
    // Zero, infinite and NaN values give a short cross tick instead, so no endless coordinate
    // reaches the drawer. Swapping the direction's components makes the tick perpendicular only
    // for horizontal or vertical gauges: (1, 0) gives a tick from 3 above to 3 below.
    if (a_fValue != 0.0f && std::isfinite(a_fValue))
        PadPanelLine(a_rDrawer, a_fX, a_fY, a_fX + fLength * a_fValue * a_fDirX, a_fY + fLength * a_fValue * a_fDirY,
                     m_fThickWidth, m_cHighlight);
    else
        PadPanelLine(a_rDrawer, a_fX - 3.0f * a_fDirY, a_fY - 3.0f * a_fDirX, a_fX + 3.0f * a_fDirY,
                     a_fY + 3.0f * a_fDirX, m_fThinWidth, m_cBase);
}

void oCUiInputPadTestWindow::DrawPanel(const oSInputPadState& a_rState, bool a_bUnion, float a_fX, float a_fY,
                                       oCUiDrawer& a_rDrawer)
{
    oCString sTitle;
    oCColor cColor;
    GetPanelTitle(a_rState, a_bUnion, sTitle, cColor);
    PadPanelText(a_rDrawer, sTitle, a_fX + 10.0f, a_fY, cColor);
    // The same index picks the disc position, the button state and the key name, so
    // s_aPadPanelButtons must follow the order of the button enumeration.
    for (uint32_t b = 0; b < oEInputPadButton_Count; ++b)
    {
        const float fBX = a_fX + s_aPadPanelButtons[b].m_fX;
        const float fBY = a_fY + s_aPadPanelButtons[b].m_fY;
        DrawCircle(a_rDrawer, fBX, fBY, s_fPadPanelDiscRadius, m_fThinWidth, m_cBase);
        if (a_rState.IsButtonDown(b))
            DrawCircle(a_rDrawer, fBX, fBY, s_fPadPanelDiscRadius, m_fThickWidth, m_cHighlight);
        if (m_bShowButtonNames)
            PadPanelText(a_rDrawer, oCString(oGetInputPadButtonKeyName(b)), fBX + 10.0f, fBY - 7.0f, m_cText);
    }
    DrawStick(a_rDrawer, a_fX + s_oPadPanelLeftStick.m_fX, a_fY + s_oPadPanelLeftStick.m_fY, a_rState.m_oLeftStick.m_fX,
              a_rState.m_oLeftStick.m_fY);
    DrawStick(a_rDrawer, a_fX + s_oPadPanelRightStick.m_fX, a_fY + s_oPadPanelRightStick.m_fY,
              a_rState.m_oRightStick.m_fX, a_rState.m_oRightStick.m_fY);
    // The directional pad as a stick.
    oSInputPadStick oDirectional;
    // Opposite directions held together cancel: left and right give -1 + 1 = 0.
    const float fDirX = (a_rState.IsButtonDown(oEInputPadButton_DirectionalLeft) ? -1.0f : 0.0f) +
                        (a_rState.IsButtonDown(oEInputPadButton_DirectionalRight) ? 1.0f : 0.0f);
    const float fDirY = (a_rState.IsButtonDown(oEInputPadButton_DirectionalUp) ? -1.0f : 0.0f) +
                        (a_rState.IsButtonDown(oEInputPadButton_DirectionalDown) ? 1.0f : 0.0f);
    // The pair goes through the dead zone function before it is drawn; up and right together enter
    // it as (1, -1).
    oApplyInputPadDeadZone(oDirectional, fDirX, fDirY);
    DrawStick(a_rDrawer, a_fX + s_oPadPanelDirectional.m_fX, a_fY + s_oPadPanelDirectional.m_fY, oDirectional.m_fX,
              oDirectional.m_fY);
    // The direction (0, -1) makes the trigger gauges grow upwards: a value of 0.5 reaches from 100
    // down the panel to 82.5.
    DrawGauge(a_rDrawer, a_fX + 55.0f, a_fY + 100.0f, 0.0f, -1.0f, a_rState.m_aAxes[oEInputPadAxis_Lt].m_fValue);
    DrawGauge(a_rDrawer, a_fX + 285.0f, a_fY + 100.0f, 0.0f, -1.0f, a_rState.m_aAxes[oEInputPadAxis_Rt].m_fValue);
    DrawGauge(a_rDrawer, a_fX + 170.0f, a_fY + 100.0f, 1.0f, 0.0f, a_rState.m_oTriggerStick.m_fX);
    // Rows for six axes, taken in sequence from oEInputPadAxis_DownX, so those six must stay
    // consecutive in the enumeration. Offsets are in units of m_fGaugeUnit below the trigger
    // stick's gauge; the step from 8 to 12 sets the last three apart from the first three.
    const float afUnits[6] = {4.0f, 6.0f, 8.0f, 12.0f, 14.0f, 16.0f};
    for (uint32_t i = 0; i < 6; ++i)
        DrawGauge(a_rDrawer, a_fX + 170.0f, a_fY + 100.0f + afUnits[i] * m_fGaugeUnit, 1.0f, 0.0f,
                  a_rState.m_aAxes[oEInputPadAxis_DownX + i].m_fValue);
}
