#include "Engine/UiToolkit/oCUIColorCtrl.h"

#include "Engine/UiToolkit/oCUIColorZoneWindow.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCUIColorCtrl, oCUIColorCtrl::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

oCUIColorCtrl::oCUIColorCtrl()
{
    for (int32_t& riSpacing : m_aiSpacings)
        riSpacing = 0;
    for (int32_t& riMargin : m_aiMargins)
        riMargin = 1;
    m_uFlags &= ~FlagClipChildren;
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    const float fLine = rText.m_pfnGetLineHeight ? rText.m_pfnGetLineHeight(GetFont()) : 0.0f;
    m_iContentWidth = 0;
    m_iContentHeight = std::isfinite(fLine) && fLine > 0.0f ? fLine < 1.0e6f ? static_cast<int32_t>(fLine) : 1000000 : 0;
    ApplyContentSize();
}

void oCUIColorCtrl::ApplyColor(const oCColor& a_rColor, bool a_bFinal)
{
    if (!a_bFinal && a_rColor == m_oColor)
        return;
    m_oColor = a_rColor;
    oSUICommandEvent oEvent;
    oEvent.m_pSender = this;
    oEvent.m_bCommitted = a_bFinal;
    RaiseCommand(oEvent);
}

void oCUIColorCtrl::Draw(oIUIDrawer& a_rDrawer)
{
    oCUIColorZoneWindow::DrawSwatch(*this, m_oColor, a_rDrawer);
}
