#pragma once

#include "Engine/UiToolkit/oCTUiRamp.h"

#include "Common/Files/oISerializable.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiRampPixels.h"

#include <algorithm>

namespace oUiRampDetail
{
// The ramp as an object of its own class ("oCFloatRamp", "oCColorRamp",
// "oCVec2Ramp"): what the clipboard holds. A stored object of any other
// class is refused by the loader, so only a ramp of the editor's kind is
// pasted.
template<class R>
class oCTRampObject : public oISerializable
{
public:
    oIMetaClass* GetMetaClass() const override { return oTMetaClassOf<R>::Get(); }
    std::uint32_t GetClassId() const override { return oTMetaClassOf<R>::Get()->GetId(); }
    bool Serialize(oISerializer& a_rSerializer) override { return m_oRamp.Serialize(a_rSerializer); }

    R m_oRamp;
};
} // namespace oUiRampDetail

template<class R>
oCTUiRamp<R>::oCTUiRamp()
{
    m_iContentWidth = 100;
    m_iContentHeight = 40;
    ApplyContentSize();
}

template<class R>
oCTUiRamp<R>::~oCTUiRamp()
{
    DropKeyPopup();
}

template<class R>
void oCTUiRamp<R>::OpenKeyPopup(oCUIWindow* a_pPopup, intptr_t (*a_pfnCommand)(void*, void*))
{
    DropKeyPopup();
    m_pKeyPopup = a_pPopup;
    const auto Bind = [this, a_pfnCommand](oCUIWindow& a_rWindow) {
        a_rWindow.m_oCommandDelegate.Set(this, a_pfnCommand);
        a_rWindow.m_oFocusDelegate.Set(this, &oCTUiRamp::OnPopupFocus);
        a_rWindow.m_aKeyDelegates[0].Set(this, &oCTUiRamp::OnPopupKey);
    };
    Bind(*a_pPopup);
    for (oCUIWindow* pChild = a_pPopup->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        Bind(*pChild);
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    if (rCalls.m_pfnPushModal && m_pDesktop)
        rCalls.m_pfnPushModal(a_pPopup, m_pDesktop, true);
    else if (m_pDesktop)
    {
        m_pDesktop->AddChild(a_pPopup);
        a_pPopup->SetVisible(true, true);
    }
    SetFocus(a_pPopup->GetFirstChild() ? a_pPopup->GetFirstChild() : a_pPopup);
}

template<class R>
void oCTUiRamp<R>::DropKeyPopup()
{
    oCUIWindow* pPopup = m_pKeyPopup;
    if (!pPopup)
        return;
    m_pKeyPopup = nullptr;
    const auto Unbind = [](oCUIWindow& a_rWindow) {
        a_rWindow.m_oCommandDelegate = oSCallback();
        a_rWindow.m_oFocusDelegate = oSCallback();
        a_rWindow.m_aKeyDelegates[0] = oSCallback();
    };
    Unbind(*pPopup);
    for (oCUIWindow* pChild = pPopup->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        Unbind(*pChild);
    pPopup->DeleteLater();
}

template<class R>
intptr_t oCTUiRamp<R>::OnPopupFocus(void* a_pEditor, void* a_pEvent)
{
    oCTUiRamp* pEditor = static_cast<oCTUiRamp*>(a_pEditor);
    const oSUIFocusEvent& rEvent = *static_cast<oSUIFocusEvent*>(a_pEvent);
    oCUIWindow* pPopup = pEditor->m_pKeyPopup;
    // The focus moving between the popup's own windows keeps it.
    if (rEvent.m_bGained || !pPopup)
        return 0;
    for (oCUIWindow* pWindow = rEvent.m_pOther; pWindow; pWindow = pWindow->GetParent())
        if (pWindow == pPopup)
            return 0;
    pEditor->DropKeyPopup();
    return 0;
}

template<class R>
intptr_t oCTUiRamp<R>::OnPopupKey(void* a_pEditor, void* a_pEvent)
{
    const oSUIKeyEvent& rEvent = *static_cast<oSUIKeyEvent*>(a_pEvent);
    if (rEvent.m_uKey == oUIKey_Escape || rEvent.m_uKey == oUIKey_Return)
        SetFocus(static_cast<oCTUiRamp*>(a_pEditor));
    return 0;
}

template<class R>
void oCTUiRamp<R>::SetRamp(const R& a_rRamp)
{
    m_oRamp = a_rRamp;
    m_oRamp.UpdateEvaluator();
    UpdateRange();
}

template<class R>
void oCTUiRamp<R>::RaiseEdit(bool a_bCommitted)
{
    // The range first, so that a handler reads the one of the new keys.
    UpdateRange();
    oSUICommandEvent oEvent;
    oEvent.m_pSender = this;
    oEvent.m_bCommitted = a_bCommitted;
    RaiseCommand(oEvent);
}

template<class R>
void oCTUiRamp<R>::OnKey(oSUIKeyEvent& a_rEvent)
{
    oCUIWindow::OnKey(a_rEvent);
    if (a_rEvent.m_uKey != oUIKey_Delete || !a_rEvent.m_bDown || a_rEvent.m_uChar != 0 || !HasSelectedKey())
        return;
    a_rEvent.m_bStop = true;
    const float fSelected = m_fSelectedX;
    if (fSelected == 0.0f || fSelected == 1.0f)
        return;
    m_oRamp.RemoveKey(fSelected);
    m_fSelectedX = FLT_MAX;
    RaiseEdit(true);
}

template<class R>
void oCTUiRamp<R>::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    oCUIWindowHold oHold(*this);
    oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    if (!oHold.Stands())
        return;
    const int32_t iW = GetInnerWidth(), iH = GetInnerHeight();
    if (iW <= 0)
        return;
    // The dispatch hands the point in client coordinates.
    const int64_t iX = a_iX, iY = a_iY;
    const oSUIMouseButton& rLeft = a_rMouse.m_aButtons[oSUIMouseState::Left];
    const oSUIMouseButton& rRight = a_rMouse.m_aButtons[oSUIMouseState::Right];
    const oSUIMouseButton& rMiddle = a_rMouse.m_aButtons[oSUIMouseState::Middle];
    oCUIWindow** ppCapture = oGetUIWindowInputState().m_ppCapture;
    if (rLeft.m_bReleased)
    {
        m_bKeyMoved = false;
        if (ppCapture && *ppCapture == this)
            *ppCapture = nullptr;
    }
    if (iY < int64_t(iH) - 10)
    {
        if (rRight.m_bPressed)
            OpenValuesMenu();
        return;
    }
    const float fWidth = float(iW);
    const float fX = std::clamp(float(iX + 1) / fWidth, 0.0f, 1.0f);
    const float fTolerance = 2.0f / fWidth;
    float fKeyX = 0.0f;
    const bool bOnKey = m_oRamp.FindKeyNear(fX, fTolerance, &fKeyX);
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    if (rState.m_pfnSetStandardCursor)
        rState.m_pfnSetStandardCursor(bOnKey ? 1 : 0);
    if ((rLeft.m_bDoubleClicked || rMiddle.m_bPressed) && HasSelectedKey())
    {
        EditSelectedKey();
        if (!oHold.Stands())
            return;
    }
    if (rLeft.m_bPressed)
    {
        m_fSelectedX = bOnKey ? fKeyX : FLT_MAX;
        m_iDragX = int32_t(iX);
        m_iDragY = int32_t(iY);
        if (ppCapture)
            *ppCapture = this;
        SetFocus(this);
        if (!oHold.Stands())
            return;
    }
    else if (rLeft.m_bDown && iX != m_iDragX && HasSelectedKey() && m_fSelectedX != 0.0f && m_fSelectedX != 1.0f)
    {
        const float fSelected = m_fSelectedX;
        const float fNewX = fSelected + float(iX - m_iDragX) / fWidth;
        const typename R::Key* pKey = m_oRamp.FindKey(fSelected);
        if (pKey && fNewX > 0.0f && fNewX < 1.0f && !m_oRamp.FindKeyNear(fNewX, fTolerance))
        {
            const auto Value = pKey->m_Value;
            m_oRamp.RemoveKey(fSelected);
            m_oRamp.SetKey(fNewX, Value);
            m_bKeyMoved = true;
            m_iDragX = int32_t(iX);
            m_iDragY = int32_t(iY);
            m_fSelectedX = fNewX;
            RaiseEdit(true);
            if (!oHold.Stands())
                return;
        }
    }
    if (rRight.m_bPressed && !m_oRamp.HasKey(fX))
    {
        m_oRamp.SetKey(fX, m_oRamp.Evaluate(fX));
        m_fSelectedX = fX;
        RaiseEdit(true);
    }
}

template<class R>
intptr_t oCTUiRamp<R>::OnMenuCopy(void* a_pEditor, void*)
{
    static_cast<oCTUiRamp*>(a_pEditor)->CopyValues();
    return 0;
}

template<class R>
intptr_t oCTUiRamp<R>::OnMenuPaste(void* a_pEditor, void*)
{
    static_cast<oCTUiRamp*>(a_pEditor)->PasteValues();
    return 0;
}

template<class R>
void oCTUiRamp<R>::OpenValuesMenu()
{
    if (!m_pDesktop)
        return;
    oCUIMenu* pMenu = new oCUIMenu;
    const oSUIWindowResourceCalls& rResources = oGetUIWindowResourceCalls();
    const struct
    {
        const char* m_pText;
        const char* m_pIcon;
        intptr_t (*m_pfnHandler)(void*, void*);
    } aRows[] = {
        {"Copy values", "Editor\\Icon\\icon-copy.png", &oCTUiRamp::OnMenuCopy},
        {"Paste values", "Editor\\Icon\\icon-paste.png", &oCTUiRamp::OnMenuPaste},
    };
    for (const auto& rRow : aRows)
    {
        oSUIMenuItem* pRow = pMenu->AddItem(rRow.m_pText);
        if (rResources.m_pfnFindTexture)
            pRow->m_pIcon = rResources.m_pfnFindTexture(rRow.m_pIcon);
        oSCallback oHandler;
        oHandler.Set(this, rRow.m_pfnHandler);
        oSubscribeCallback(pRow->m_voChosenHandlers, oHandler.m_pObject, oHandler.m_pfnFunction);
    }
    pMenu->PopupAt(m_pDesktop, this);
}

template<class R>
void oCTUiRamp<R>::CopyValues()
{
    oUiRampDetail::oCTRampObject<R> oObject;
    oObject.m_oRamp = m_oRamp;
    oCString sText;
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    if (SaveToText(&oObject, sText) && rCalls.m_pfnSetClipboardText)
        rCalls.m_pfnSetClipboardText(sText.c_str());
}

template<class R>
void oCTUiRamp<R>::PasteValues()
{
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    oCString sText;
    if (!rCalls.m_pfnGetClipboardText || !rCalls.m_pfnGetClipboardText(sText))
        return;
    oUiRampDetail::oCTRampObject<R> oObject;
    if (!LoadFromText(sText, &oObject))
        return;
    m_oRamp = oObject.m_oRamp;
    m_oRamp.UpdateEvaluator();
    RaiseEdit(true);
}

template<class R>
oCColor oCTUiRamp<R>::GetMarkerInnerColor(uint32_t) const
{
    return oCColor(1.0f, 1.0f, 1.0f, 1.0f);
}

template<class R>
void oCTUiRamp<R>::DrawPlainBackground(oIUIDrawer& a_rDrawer, int32_t a_iX, int32_t a_iY, int32_t a_iW,
                                       int32_t a_iH) const
{
    a_rDrawer.FillRectangle(oUiRampPixel(double(a_iX) - 1.0), oUiRampPixel(double(a_iY) - 1.0),
                            oUiRampPixel(double(a_iW) + 2.0), oUiRampPixel(double(a_iH) + 2.0),
                            oCColor(0.0f, 0.0f, 0.0f, 1.0f));
    a_rDrawer.FillRectangle(a_iX, a_iY, a_iW, a_iH, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

template<class R>
void oCTUiRamp<R>::DrawKeyMarkers(oIUIDrawer& a_rDrawer, int32_t a_iAreaBottom) const
{
    const double dLeft = a_rDrawer.m_aiClientOrigin[0];
    const double dWidth = GetInnerWidth();
    for (uint32_t i = 0; i < m_oRamp.GetKeyCount(); ++i)
    {
        const float fKeyX = m_oRamp.GetKey(i).m_fX;
        const double dKeyX = dLeft + dWidth * double(fKeyX);
        const bool bSelected = HasSelectedKey() && fKeyX == m_fSelectedX;
        a_rDrawer.FillRectangle(oUiRampPixel(dKeyX - 2.0), oUiRampPixel(double(a_iAreaBottom) + 2.0), 4, 6,
                                bSelected ? oCColor(1.0f, 0.0f, 0.0f, 1.0f) : oCColor(0.0f, 0.0f, 0.0f, 1.0f));
        a_rDrawer.FillRectangle(oUiRampPixel(dKeyX - 1.0), oUiRampPixel(double(a_iAreaBottom) + 3.0), 2, 4,
                                GetMarkerInnerColor(i));
    }
}
