#include "Engine/UiToolkit/oCUiEditorControl.h"

#include "Common/Kernel/Text/oPrintf.h"

#include <cstdio>

oCUiEditorControl* oCurrentEditorControl = nullptr;

oCUiEditorControl::~oCUiEditorControl()
{
    if (oCurrentEditorControl == this)
        oCurrentEditorControl = nullptr;
}

void oCUiEditorControl::MakeCurrent()
{
    oCurrentEditorControl = this;
}

void oNotifyEditorInspector(const void* a_pObject)
{
    if (!oCurrentEditorControl)
        return;
    oIUiPropertyInspector* pInspector = oCurrentEditorControl->GetPropertyInspector();
    if (!pInspector || !pInspector->ShowsObject(a_pObject))
        return;
    pInspector->m_u8Changed = 1;
    pInspector->Refresh(1);
}

void oCUiEditorControl::SetValue(const char* a_pKey, const char* a_pText)
{
    if (m_pBehaviour)
        m_pBehaviour->SetValue(a_pKey ? a_pKey : "", a_pText ? a_pText : "");
}

bool oCUiEditorControl::GetValue(const char* a_pKey, oCString& a_rsText) const
{
    return m_pBehaviour && m_pBehaviour->GetValue(a_pKey ? a_pKey : "", a_rsText);
}

bool oCUiEditorControl::GetColorValue(const char* a_pKey, oCColor& a_rColor) const
{
    oCString sText;
    if (!GetValue(a_pKey, sText))
        return false;
    const oCCLocaleScope oLocale;
    const char* pText = sText.c_str();
    float afChannels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (std::sscanf(pText, "[%f|%f|%f|%f]", &afChannels[0], &afChannels[1], &afChannels[2], &afChannels[3]) != 4 &&
        std::sscanf(pText, "%f %f %f %f", &afChannels[0], &afChannels[1], &afChannels[2], &afChannels[3]) != 4)
    {
        afChannels[3] = 1.0f;
        if (std::sscanf(pText, "%f %f %f", &afChannels[0], &afChannels[1], &afChannels[2]) != 3)
            return false;
    }
    a_rColor = oCColor(afChannels[0], afChannels[1], afChannels[2], afChannels[3]);
    return true;
}

oCString oCUiEditorControl::FormatColorValue(const oCColor& a_rColor)
{
    const oCCLocaleScope oLocale;
    oCString sText;
    sText.AppendCStr("[");
    sText.AppendFloat(a_rColor.m_fR);
    sText.AppendCStr("|");
    sText.AppendFloat(a_rColor.m_fG);
    sText.AppendCStr("|");
    sText.AppendFloat(a_rColor.m_fB);
    sText.AppendCStr("|");
    sText.AppendFloat(a_rColor.m_fA);
    sText.AppendCStr("]");
    return sText;
}
