#include "Engine/UiToolkit/oCUIDropDown.h"

#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
int32_t DropClamp(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : static_cast<int32_t>(a_iValue);
}

float DropLineHeight(const void* a_pFont)
{
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    const float fHeight = rText.m_pfnGetLineHeight ? rText.m_pfnGetLineHeight(a_pFont) : 0.0f;
    return std::isfinite(fHeight) && fHeight > 0.0f ? fHeight : 0.0f;
}
} // namespace

oCUIDropDown::oCUIDropDown()
{
    for (int32_t i = 0; i < 4; ++i)
        m_aiSpacings[i] = m_aiMargins[i] = 1;
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    if (rCalls.m_pfnFindTexture)
        m_pArrow = rCalls.m_pfnFindTexture("Editor/Icon/16-arrow-down.png");
}

oCUIDropDown::~oCUIDropDown()
{
    // The open list outlives the box: it no longer calls back here.
    if (m_pMenu)
    {
        oCUIMenu* pMenu = m_pMenu;
        m_pMenu = nullptr;
        oUnsubscribeCallback(pMenu->m_voClosedHandlers, this, &ListClosed);
        pMenu->UnsubscribeClosedCallback(this, &ListGone);
        for (uint32_t i = 0; i < pMenu->GetRowCount(); ++i)
            oUnsubscribeCallback(pMenu->GetRow(i)->m_voChosenHandlers, this, &RowChosen);
        pMenu->Close(false);
    }
}

// --- Items ------------------------------------------------------------------

int32_t oCUIDropDown::AddItems(const oCTVector<oSUIDropDownItem>& a_rItems)
{
    const int32_t iFirst = static_cast<int32_t>(m_vItems.Count());
    for (const oSUIDropDownItem& rItem : a_rItems)
        m_vItems.Add(rItem);
    return iFirst;
}

int32_t oCUIDropDown::AddItem(const oSUIDropDownItem& a_rTemplate, int32_t a_iValue)
{
    oSUIDropDownItem oItem;
    oItem.m_sText = a_rTemplate.m_sText;
    oItem.m_oTextColor = a_rTemplate.m_oTextColor;
    oItem.m_sTooltip = a_rTemplate.m_sTooltip;
    oItem.m_pPicture = a_rTemplate.m_pPicture;
    oItem.m_oPictureColor = a_rTemplate.m_oPictureColor;
    oItem.m_iIndent = a_rTemplate.m_iIndent;
    oItem.m_iValue = a_iValue;
    return AddItem(oItem);
}

int32_t oCUIDropDown::AddItem(const oSUIDropDownItem& a_rItem)
{
    m_vItems.Add(a_rItem);
    return static_cast<int32_t>(m_vItems.Count()) - 1;
}

int32_t oCUIDropDown::AddItem(const char* a_pText, int32_t a_iValue, void* a_pPicture, int32_t a_iIndent,
                              const char* a_pTooltip)
{
    oSUIDropDownItem oItem;
    oItem.m_sText.AssignCStr(a_pText ? a_pText : "");
    oItem.m_iValue = a_iValue;
    oItem.m_pPicture = a_pPicture;
    oItem.m_iIndent = a_iIndent;
    oItem.m_sTooltip.AssignCStr(a_pTooltip ? a_pTooltip : "");
    return AddItem(oItem);
}

int32_t oCUIDropDown::AddItem(int32_t a_iValue, void* a_pPicture, int32_t a_iIndent, const char* a_pTooltip)
{
    oCString sText;
    sText.Printf("%d", a_iValue);
    return AddItem(sText.GetText(), a_iValue, a_pPicture, a_iIndent, a_pTooltip);
}

void oCUIDropDown::Clear()
{
    m_vItems.Clear();
    m_iSelected = kiNoSelection;
}

void oCUIDropDown::ClearSelection()
{
    m_iSelected = kiNoSelection;
    SetText("");
}

void oCUIDropDown::Select(int32_t a_iIndex)
{
    if (!IsItem(a_iIndex) || !m_vItems[uint32_t(a_iIndex)].m_bEnabled)
        return;
    m_iSelected = a_iIndex;
    SetText(m_vItems[uint32_t(a_iIndex)].m_sText.GetText());
    oSUICommandEvent oEvent{this, true};
    RaiseCommand(oEvent);
}

void oCUIDropDown::TakeTooltipOf(int32_t a_iIndex)
{
    const oSUIDropDownItem& rItem = m_vItems[uint32_t(a_iIndex)];
    const oCString& rsTooltip = rItem.m_sTooltip.Length() != 0 ? rItem.m_sTooltip : rItem.m_sText;
    // SetTooltip refreshes a tooltip that shows.
    SetTooltip(rsTooltip.GetText());
}

int32_t oCUIDropDown::FindByText(const char* a_pText) const
{
    const char* pText = a_pText ? a_pText : "";
    for (uint32_t i = 0; i < m_vItems.Count(); ++i)
        if (std::strcmp(m_vItems[i].m_sText.GetText(), pText) == 0)
            return int32_t(i);
    return -1;
}

void oCUIDropDown::SelectByText(const char* a_pText)
{
    const int32_t iIndex = FindByText(a_pText);
    if (!IsItem(iIndex))
        return;
    SelectIndex(iIndex);
}

void oCUIDropDown::SelectIndex(int32_t a_iIndex)
{
    if (!IsItem(a_iIndex))
        return;
    m_iSelected = a_iIndex;
    SetText(m_vItems[uint32_t(a_iIndex)].m_sText.GetText());
    TakeTooltipOf(a_iIndex);
}

void oCUIDropDown::SelectByValue(int32_t a_iValue)
{
    for (uint32_t i = 0; i < m_vItems.Count(); ++i)
        if (m_vItems[i].m_iValue == a_iValue)
        {
            SelectIndex(int32_t(i));
            return;
        }
}

void oCUIDropDown::SortItems()
{
    const bool bSelected = IsItem(m_iSelected);
    const int32_t iValue = bSelected ? m_vItems[uint32_t(m_iSelected)].m_iValue : 0;
    std::stable_sort(m_vItems.begin(), m_vItems.end(), [](const oSUIDropDownItem& a_rA, const oSUIDropDownItem& a_rB) {
        return std::strcmp(a_rA.m_sText.GetText(), a_rB.m_sText.GetText()) < 0;
    });
    if (bSelected)
        SelectByValue(iValue);
}

// --- The embedded edit ------------------------------------------------------

intptr_t oCUIDropDown::EditCommand(void* a_pBox, void* a_pEvent)
{
    oCUIDropDown& rBox = *static_cast<oCUIDropDown*>(a_pBox);
    const oSUICommandEvent& rEvent = *static_cast<oSUICommandEvent*>(a_pEvent);
    if (rEvent.m_pSender == rBox.m_pEdit)
        rBox.oCUIWindow::SetText(rBox.m_pEdit->GetText().GetText());
    return 0;
}

intptr_t oCUIDropDown::EditDraw(void* a_pBox, void* a_pEvent)
{
    oCUIDropDown& rBox = *static_cast<oCUIDropDown*>(a_pBox);
    const oSUIDrawEvent& rEvent = *static_cast<oSUIDrawEvent*>(a_pEvent);
    if (rBox.m_pEdit && rEvent.m_pDrawer && (rBox.m_pEdit->HasFocus() || rBox.m_bOpen))
        rBox.m_pEdit->DrawContent(*rEvent.m_pDrawer);
    return 0;
}

void oCUIDropDown::SetEditable(bool a_bEditable)
{
    if (a_bEditable == m_bEditable)
        return;
    m_bEditable = a_bEditable;
    if (a_bEditable)
    {
        m_pEdit = CreateChild<oCUIEdit>();
        m_pEdit->SetMargins(0);
        m_pEdit->SetInsets(0, 0);
        m_pEdit->FillParent(true);
        m_pEdit->m_oCommandDelegate.Set(this, &EditCommand);
        m_pEdit->m_oDrawDelegate.Set(this, &EditDraw);
        m_pEdit->SetText(m_sText.GetText());
        return;
    }
    oCUIEdit* pEdit = m_pEdit;
    m_pEdit = nullptr;
    if (pEdit)
        pEdit->CloseAndDelete();
}

void oCUIDropDown::SetText(const char* a_pText)
{
    oCUIWindow::SetText(a_pText);
    if (m_pEdit)
        m_pEdit->SetText(a_pText);
}

// --- Events -----------------------------------------------------------------

intptr_t oCUIDropDown::RowChosen(void* a_pBox, void* a_pEvent)
{
    const oSUIMenuChosenEvent& rEvent = *static_cast<oSUIMenuChosenEvent*>(a_pEvent);
    if (rEvent.m_pRow)
        static_cast<oCUIDropDown*>(a_pBox)->Select(
            static_cast<int32_t>(reinterpret_cast<intptr_t>(rEvent.m_pRow->m_pUserData)));
    return 0;
}

intptr_t oCUIDropDown::ListClosed(void* a_pBox, void*)
{
    oCUIDropDown& rBox = *static_cast<oCUIDropDown*>(a_pBox);
    rBox.m_bOpen = false;
    SetFocus(&rBox);
    return 0;
}

intptr_t oCUIDropDown::ListGone(void* a_pBox, void*)
{
    // Every close, with handlers or not: the list is queued for deletion.
    oCUIDropDown& rBox = *static_cast<oCUIDropDown*>(a_pBox);
    rBox.m_bOpen = false;
    rBox.m_pMenu = nullptr;
    return 0;
}

void oCUIDropDown::OpenList()
{
    oSUIPopupCloseEvent oOpening;
    oOpening.m_pWindow = this;
    oCUIWindowHold oHold(*this);
    m_oOpeningDelegate.Invoke(&oOpening);
    if (!oHold.Stands() || m_vItems.Count() == 0 || !m_pDesktop)
        return;
    oCUIMenu* pMenu = new oCUIMenu;
    for (uint32_t i = 0; i < m_vItems.Count(); ++i)
    {
        const oSUIDropDownItem& rItem = m_vItems[i];
        oSUIMenuItem* pRow = pMenu->AddItem(rItem.m_sText.GetText());
        if (rItem.m_sTooltip.Length() != 0)
            pRow->m_sSecondText = rItem.m_sTooltip;
        pRow->m_pIcon = rItem.m_pPicture;
        pRow->m_oIconColor = rItem.m_oPictureColor;
        pRow->m_oTextColor = rItem.m_oTextColor;
        pRow->m_iIndent = rItem.m_iIndent;
        pRow->m_pUserData = reinterpret_cast<void*>(static_cast<intptr_t>(i));
        oSubscribeCallback(pRow->m_voChosenHandlers, this, &RowChosen);
        pRow->m_bDisabled = !rItem.m_bEnabled;
    }
    oSubscribeCallback(pMenu->m_voClosedHandlers, this, &ListClosed);
    (void)oSubscribeCallback(pMenu->m_voClosedCallbacks, this, &ListGone);
    if (m_pEdit)
        SetFocus(m_pEdit);
    m_pMenu = pMenu;
    m_bOpen = true;
    pMenu->PopupAt(m_pDesktop, m_pEdit ? static_cast<oCUIWindow*>(m_pEdit) : this);
    if (IsItem(m_iSelected))
        pMenu->SetHighlight(m_iSelected);
    int32_t iRootX = 0, iRootY = 0;
    GetRootPosition(iRootX, iRootY);
    pMenu->SetPosition(iRootX, DropClamp(int64_t(iRootY) + m_iHeight));
    pMenu->ClampToParent(false);
}

void oCUIDropDown::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    oCUIWindowHold oHold(*this);
    oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    if (!oHold.Stands())
        return;
    if (a_rMouse.m_aButtons[oSUIMouseState::Left].m_bPressed && IsEnabledInTree() && !m_bOpen)
        OpenList();
}

void oCUIDropDown::OnKey(oSUIKeyEvent& a_rEvent)
{
    if (a_rEvent.m_bHandled || a_rEvent.m_uChar != 0 || a_rEvent.m_uCharCode != 0 || !a_rEvent.m_bDown)
        return;
    // Without a selection neither key has a neighbour to go to.
    const int32_t iCount = static_cast<int32_t>(m_vItems.Count());
    if (a_rEvent.m_uKey == oUIKey_Up && IsItem(m_iSelected) && m_iSelected > 0)
        Select(m_iSelected - 1);
    else if (a_rEvent.m_uKey == oUIKey_Down && IsItem(m_iSelected) && m_iSelected < iCount - 1)
        Select(m_iSelected + 1);
}

void oCUIDropDown::UpdateContentSize()
{
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    const float fLine = DropLineHeight(GetFont());
    float fWidest = 20.0f;
    for (const oSUIDropDownItem& rItem : m_vItems)
    {
        float fWidth = 0.0f, fHeight = 0.0f;
        if (rItem.m_sText.Length() == 0 || !rText.m_pfnMeasure ||
            !rText.m_pfnMeasure(GetFont(), rItem.m_sText.GetText(), 1.0f, nullptr, fWidth, fHeight) ||
            !std::isfinite(fWidth))
            fWidth = 0.0f;
        fWidth += fLine + (rItem.m_pPicture ? fLine : 0.0f);
        fWidest = fWidth > fWidest ? fWidth : fWidest;
    }
    const int32_t iWidth = fWidest < 1.0e9f ? static_cast<int32_t>(fWidest) : 1000000000;
    const int32_t iHeight = fLine < 1.0e9f ? static_cast<int32_t>(fLine) : 1000000000;
    if (iWidth != m_iContentWidth || iHeight != m_iContentHeight)
    {
        m_iContentWidth = iWidth;
        m_iContentHeight = iHeight;
        ApplyContentSize();
    }
}

void oCUIDropDown::Draw(oIUIDrawer& a_rDrawer)
{
    const float fFactor = !IsEnabled() || m_bBlocked ? 0.5f : 1.0f;
    DrawFrame(*this, 0.0f, a_rDrawer, 0);
    const int32_t iLeft = m_aiSpacings[SideLeft], iTop = m_aiSpacings[SideTop];
    const int32_t iWidth = DropClamp(int64_t(m_iWidth) - m_aiSpacings[SideLeft] - m_aiSpacings[SideRight]);
    const int32_t iHeight = DropClamp(int64_t(m_iHeight) - m_aiSpacings[SideTop] - m_aiSpacings[SideBottom]);
    if (HasFocus())
    {
        a_rDrawer.FillRectangle(iLeft, iTop, iWidth, iHeight, oCColor(0.7f, 0.7f, 1.0f, 1.0f));
        const oCColor oWhite(1.0f, 1.0f, 1.0f, 1.0f);
        a_rDrawer.DrawLineSegment(iLeft, iTop, iLeft + iWidth, iTop, 1.0f, oWhite);
        a_rDrawer.DrawLineSegment(iLeft, iTop + iHeight, iLeft + iWidth, iTop + iHeight, 1.0f, oWhite);
        a_rDrawer.DrawLineSegment(iLeft, iTop, iLeft, iTop + iHeight, 1.0f, oWhite);
        a_rDrawer.DrawLineSegment(iLeft + iWidth, iTop, iLeft + iWidth, iTop + iHeight, 1.0f, oWhite);
    }
    int64_t iTextStart = 2;
    if (IsItem(m_iSelected) && m_vItems[uint32_t(m_iSelected)].m_pPicture)
    {
        const oSUIDropDownItem& rItem = m_vItems[uint32_t(m_iSelected)];
        a_rDrawer.DrawTexture(rItem.m_pPicture, iLeft + 1, iTop + 1, iHeight - 2, iHeight - 2,
                              oCColor(rItem.m_oPictureColor.m_fR, rItem.m_oPictureColor.m_fG,
                                      rItem.m_oPictureColor.m_fB, fFactor));
        iTextStart = int64_t(iHeight) + 2;
    }
    if (m_sText.Length() != 0)
    {
        const int64_t iRoom = int64_t(iWidth) - iTextStart - (m_bOpen ? 0 : iHeight);
        const oCString sShown = oUIFontEllipsizeLeft(GetFont(), m_sText.GetText(), static_cast<float>(iRoom));
        const float fAlpha = m_oTextColor.m_fA * GetEffectiveAlpha() * (m_bOpen ? 0.5f : 1.0f);
        a_rDrawer.DrawTextInBox(sShown.GetText(), DropClamp(iLeft + iTextStart), iTop,
                                DropClamp(iRoom > 0 ? iRoom : 0), iHeight, 0, 1,
                                oCColor(m_oTextColor.m_fR, m_oTextColor.m_fG, m_oTextColor.m_fB, fAlpha), GetFont(),
                                1.0f, false, nullptr);
    }
    if (!m_bOpen && m_pArrow)
        a_rDrawer.DrawTexture(m_pArrow, DropClamp(int64_t(iLeft) + iWidth - iHeight), iTop + 1, iHeight, iHeight,
                              oCColor(1.0f, 1.0f, 1.0f, fFactor));
}
