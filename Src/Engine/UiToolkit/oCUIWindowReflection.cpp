// The window's reflection: its meta class (identifier 5771, label
// "Window", no persisted members) and the ten script methods.

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTMetaMethod.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIWindow, oCUIWindow::kuClassId, oCNullClass, oEMetaRoute::Virtual)

namespace
{
int UIWindowColorChannel(int a_iValue)
{
    return a_iValue < 0 ? 0 : a_iValue > 255 ? 255 : a_iValue;
}
} // namespace

void oCUIWindow::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCUIWindow;
    a_pClass->SetLabel(oSStringRef("Window"));
    oCreateMetaMethod<C, oCTypedPtr, const char*>(44121572, "Sc_AddPicture", &C::Sc_AddPicture, "TexturePath")
        ->SetLabel(oSStringRef("Add a picture"));
    oCreateMetaMethod<C, oCTypedPtr, const char*>(44144385, "Sc_AddLabel", &C::Sc_AddLabel, "Text")
        ->SetLabel(oSStringRef("Add a label"));
    oCreateMetaMethod<C, void, const char*>(44143981, "Sc_SetFont", &C::Sc_SetFont, "FontPath")
        ->SetLabel(oSStringRef("Set window font"));
    oCreateMetaMethod<C, void, const char*>(44143983, "Sc_SetTitle", &C::Sc_SetTitle, "Title")
        ->SetLabel(oSStringRef("Set window title"));
    oCreateMetaMethod<C, void, int, int>(44143985, "Sc_SetPosition", &C::Sc_SetPosition, "X", "Y")
        ->SetLabel(oSStringRef("Set position"));
    oCreateMetaMethod<C, void, int, int>(44143986, "Sc_SetSize", &C::Sc_SetSize, "Width", "Height")
        ->SetLabel(oSStringRef("Set size"));
    oCreateMetaMethod<const C, int>(44191059, "Sc_GetWidth", &C::Sc_GetWidth)->SetLabel(oSStringRef("Get width"));
    oCreateMetaMethod<const C, int>(44191060, "Sc_GetHeight", &C::Sc_GetHeight)->SetLabel(oSStringRef("Get height"));
    oCreateMetaMethod<C, void>(44191142, "Sc_Delete", &C::Sc_Delete)->SetLabel(oSStringRef("Delete this window"));
    oCreateMetaMethod<C, void, int, int, int>(44144093, "Sc_SetTextColor", &C::Sc_SetTextColor, "Red", "Green", "Blue")
        ->SetLabel(oSStringRef("Set text color"));
}

oCTypedPtr oCUIWindow::Sc_AddPicture(const char* a_pTexturePath)
{
    const oSUIWindowManagerCalls& rCalls = oGetUIWindowManagerCalls();
    void* pTexture = rCalls.m_pfnFindTexture && a_pTexturePath ? rCalls.m_pfnFindTexture(a_pTexturePath) : nullptr;
    oCUIPicture* pPicture = oUIAddPicture(this, pTexture);
    return oCTypedPtr(pPicture, pPicture->GetMetaClass());
}

oCTypedPtr oCUIWindow::Sc_AddLabel(const char* a_pText)
{
    oCUILabel* pLabel = new oCUILabel;
    AddChild(pLabel);
    if (a_pText && *a_pText)
    {
        pLabel->SetText(a_pText);
        pLabel->UpdateContentSize();
    }
    pLabel->m_uFlags &= ~oCUILabel::FlagFramed;
    return oCTypedPtr(pLabel, pLabel->GetMetaClass());
}

void oCUIWindow::Sc_SetFont(const char* a_pFontPath)
{
    const oSUIWindowManagerCalls& rCalls = oGetUIWindowManagerCalls();
    if (rCalls.m_pfnSetFont && a_pFontPath)
        rCalls.m_pfnSetFont(this, a_pFontPath);
}

void oCUIWindow::Sc_Delete()
{
    const oSUIWindowManagerCalls& rCalls = oGetUIWindowManagerCalls();
    if (rCalls.m_pfnQueueDelete)
        rCalls.m_pfnQueueDelete(this);
    else
        CloseAndDelete();
}

void oCUIWindow::Sc_SetTextColor(int a_iRed, int a_iGreen, int a_iBlue)
{
    // A value past 255 is clamped, not wrapped: 256 is full red, never none.
    constexpr float fScale = 1.0f / 255.0f;
    SetTextColor(oCColor(float(UIWindowColorChannel(a_iRed)) * fScale, float(UIWindowColorChannel(a_iGreen)) * fScale,
                         float(UIWindowColorChannel(a_iBlue)) * fScale, 1.0f));
}
