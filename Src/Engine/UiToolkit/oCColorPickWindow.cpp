#include "Engine/UiToolkit/oCColorPickWindow.h"

#include "Common/Kernel/Text/oPrintf.h"
#include "Engine/UiToolkit/oCUIColorZoneWindow.h"
#include "Engine/UiToolkit/oCUiEditorControl.h"
#include "Engine/UiToolkit/oUIShellCalls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

oMETA_CLASS_DEFINE_CONCRETE(oCColorPickWindow, oCColorPickWindow::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
// False for a text that does not start with a number or reads a value that
// is not finite (infinite or NaN).
bool ReadPickerNumber(const char* a_pText, float& a_rfValue)
{
    if (!a_pText)
        return false;
    const oCCLocaleScope oLocale;
    char* pEnd = nullptr;
    const float fValue = std::strtof(a_pText, &pEnd);
    if (pEnd == a_pText || !std::isfinite(fValue))
        return false;
    a_rfValue = fValue;
    return true;
}

oCString HistoryKey(uint32_t a_uIndex)
{
    oCString sKey;
    sKey.AppendCStr("ColorPickerHistory.");
    sKey.AppendUInt(a_uIndex);
    return sKey;
}
} // namespace

oCColorPickWindow::oCColorPickWindow()
{
    m_uFlags &= ~FlagClipChildren;
    // Until an editor's value store answers, the history stays white; a
    // stored entry with a channel that is not a finite number reads white too
    // (it would spread NaN through the colour it is picked into).
    for (uint32_t i = 0; i < kuHistorySize; ++i)
    {
        oCColor oEntry(1.0f, 1.0f, 1.0f, 1.0f);
        oCColor oStored;
        if (oCurrentEditorControl && oCurrentEditorControl->GetColorValue(HistoryKey(i).c_str(), oStored) &&
            std::isfinite(oStored.m_fR) && std::isfinite(oStored.m_fG) && std::isfinite(oStored.m_fB) &&
            std::isfinite(oStored.m_fA))
            oEntry = oStored;
        m_voHistory.Add(oEntry);
    }
    SetNormalized(m_oColor, true, false);
}

void oCColorPickWindow::SetColor(const oCColor& a_rColor)
{
    m_oInitial = a_rColor;
    oCColor oNormalized;
    m_fMultiplier = oCUIColorZoneWindow::SplitHdr(a_rColor, oNormalized);
    SetNormalized(oNormalized, true, false);
}

oCColor oCColorPickWindow::GetColor() const
{
    return oCColor(m_oColor.m_fR * m_fMultiplier, m_oColor.m_fG * m_fMultiplier, m_oColor.m_fB * m_fMultiplier,
                   m_oColor.m_fA);
}

void oCColorPickWindow::SetNormalized(const oCColor& a_rColor, bool a_bReposition, bool a_bNotify)
{
    m_oColor = a_rColor;
    float fHue = 0.0f, fSaturation = 0.0f, fLight = 0.0f, fValue = 0.0f;
    if (m_eZoneMode == 1)
    {
        m_oColor.ToHsv(fHue, fSaturation, fValue);
        float fHslHue = 0.0f, fHslSaturation = 0.0f;
        m_oColor.ToHsl(fHslHue, fHslSaturation, fLight);
    }
    else
    {
        m_oColor.ToHsl(fHue, fSaturation, fLight);
        float fHsvHue = 0.0f, fHsvSaturation = 0.0f;
        m_oColor.ToHsv(fHsvHue, fHsvSaturation, fValue);
    }
    m_fHue = fHue;
    m_fSaturation = fSaturation;
    m_fLight = fLight;
    m_fValue = fValue;
    Refresh(a_bReposition, a_bNotify);
}

void oCColorPickWindow::SetHsv(float a_fHue, float a_fSaturation, float a_fValue, bool a_bReposition)
{
    m_fHue = a_fHue;
    m_fSaturation = a_fSaturation;
    m_fValue = a_fValue;
    const float fAlpha = m_oColor.m_fA;
    m_oColor.FromHsv(a_fHue, a_fSaturation, a_fValue);
    m_oColor.m_fA = fAlpha;
    float fHue = 0.0f, fSaturation = 0.0f;
    m_oColor.ToHsl(fHue, fSaturation, m_fLight);
    Refresh(a_bReposition, true);
}

void oCColorPickWindow::SetHsl(float a_fHue, float a_fSaturation, float a_fLight, bool a_bReposition)
{
    m_fHue = a_fHue;
    m_fSaturation = a_fSaturation;
    m_fLight = a_fLight;
    const float fAlpha = m_oColor.m_fA;
    m_oColor.FromHsl(a_fHue, a_fSaturation, a_fLight);
    m_oColor.m_fA = fAlpha;
    float fHue = 0.0f, fSaturation = 0.0f;
    m_oColor.ToHsv(fHue, fSaturation, m_fValue);
    Refresh(a_bReposition, true);
}

void oCColorPickWindow::Refresh(bool, bool a_bNotify)
{
    if (a_bNotify)
        NotifyColor(false);
}

void oCColorPickWindow::NotifyColor(bool a_bFinal)
{
    oSUIColorPickEvent oEvent;
    oEvent.m_pWindow = this;
    oEvent.m_bFinal = a_bFinal;
    m_oColorDelegate.Invoke(&oEvent);
}

void oCColorPickWindow::OnHexText(const char* a_pText)
{
    unsigned int auBytes[4] = {255, 255, 255, 255};
    const int iRead =
        a_pText ? std::sscanf(a_pText, "%02x%02x%02x%02x", &auBytes[0], &auBytes[1], &auBytes[2], &auBytes[3]) : 0;
    oCColor oColor(1.0f, 1.0f, 1.0f, 1.0f);
    if (iRead >= 3)
        oColor = oCColor(float(auBytes[0]) / 255.0f, float(auBytes[1]) / 255.0f, float(auBytes[2]) / 255.0f,
                         iRead == 4 ? float(auBytes[3]) / 255.0f : 1.0f);
    SetNormalized(oColor, true, true);
}

void oCColorPickWindow::OnMultiplierText(const char* a_pText)
{
    float fValue = 0.0f;
    if (!ReadPickerNumber(a_pText, fValue))
        return;
    m_fMultiplier = fValue;
    NotifyColor(false);
}

void oCColorPickWindow::OnComponentText(uint32_t a_uComponent, const char* a_pText)
{
    float fValue = 0.0f;
    if (a_uComponent >= ComponentCount || !ReadPickerNumber(a_pText, fValue))
        return;
    if (a_uComponent >= ComponentRedByte && a_uComponent <= ComponentAlphaByte)
        fValue /= 255.0f;
    fValue = std::clamp(fValue, 0.0f, 1.0f);
    oCColor oColor = m_oColor;
    switch (a_uComponent)
    {
    case ComponentRed:
    case ComponentRedByte:
        oColor.m_fR = fValue;
        break;
    case ComponentGreen:
    case ComponentGreenByte:
        oColor.m_fG = fValue;
        break;
    case ComponentBlue:
    case ComponentBlueByte:
        oColor.m_fB = fValue;
        break;
    case ComponentAlpha:
    case ComponentAlphaByte:
        oColor.m_fA = fValue;
        break;
    case ComponentHue:
        SetHsl(fValue, m_fSaturation, m_fLight, true);
        return;
    case ComponentSaturation:
        SetHsl(m_fHue, fValue, m_fLight, true);
        return;
    case ComponentLight:
        SetHsl(m_fHue, m_fSaturation, fValue, true);
        return;
    default:
        SetHsv(m_fHue, m_fSaturation, fValue, true);
        return;
    }
    SetNormalized(oColor, true, true);
}

void oCColorPickWindow::GetZoneTexel(int32_t a_iX, int32_t a_iY, uint8_t a_auRgba[4]) const
{
    const float fX = float(std::clamp(a_iX, 0, 255)) / 255.0f;
    const float fY = 1.0f - float(std::clamp(a_iY, 0, 255)) / 255.0f;
    oCColor oColor;
    if (m_eZoneMode == 0)
        oColor.FromHsl(m_fHue, fX, fY);
    else if (m_eZoneMode == 1)
        oColor.FromHsv(m_fHue, fX, fY);
    else
        oColor.FromHsl(fX, fY, m_fLight);
    const auto Byte = [](float a_f) {
        return std::isfinite(a_f) ? static_cast<uint8_t>(std::clamp(a_f, 0.0f, 1.0f) * 255.0f) : uint8_t(0);
    };
    a_auRgba[0] = Byte(oColor.m_fR);
    a_auRgba[1] = Byte(oColor.m_fG);
    a_auRgba[2] = Byte(oColor.m_fB);
    a_auRgba[3] = 255;
}

void oCColorPickWindow::OnZoneDrag(int32_t a_iX, int32_t a_iY)
{
    if (!m_oColorDelegate.IsSet())
        return;
    uint8_t auTexel[4] = {};
    GetZoneTexel(a_iX, a_iY, auTexel);
    SetNormalized(oCColor(float(auTexel[0]) / 255.0f, float(auTexel[1]) / 255.0f, float(auTexel[2]) / 255.0f,
                          m_oColor.m_fA),
                  false, true);
}

void oCColorPickWindow::OnHueDrag(int32_t a_iY)
{
    if (!m_oColorDelegate.IsSet())
        return;
    const float fHue = float(std::clamp(a_iY, 0, 255)) / 255.0f;
    if (m_eZoneMode == 1)
        SetHsv(fHue, m_fSaturation, m_fValue, false);
    else
        SetHsl(fHue, m_fSaturation, m_fLight, false);
}

void oCColorPickWindow::OnAlphaDrag(int32_t a_iY)
{
    if (!m_oColorDelegate.IsSet())
        return;
    oCColor oColor = m_oColor;
    oColor.m_fA = 1.0f - float(std::clamp(a_iY, 0, 255)) / 255.0f;
    SetNormalized(oColor, false, true);
}

void oCColorPickWindow::AddToHistory(const oCColor& a_rColor)
{
    uint32_t uRemove = m_voHistory.Count();
    for (uint32_t i = 0; i < m_voHistory.Count(); ++i)
    {
        const oCColor& rEntry = m_voHistory[i];
        const float fDistance = std::fabs(rEntry.m_fR - a_rColor.m_fR) + std::fabs(rEntry.m_fG - a_rColor.m_fG) +
                                std::fabs(rEntry.m_fB - a_rColor.m_fB) + std::fabs(rEntry.m_fA - a_rColor.m_fA);
        if (fDistance < 4.0e-6f)
        {
            uRemove = i;
            break;
        }
    }
    if (uRemove == m_voHistory.Count() && uRemove != 0)
        uRemove = m_voHistory.Count() - 1;
    if (uRemove < m_voHistory.Count())
        m_voHistory.RemoveAt(uRemove);
    m_voHistory.Insert(0, a_rColor);
    if (!oCurrentEditorControl)
        return;
    for (uint32_t i = 0; i < m_voHistory.Count(); ++i)
        oCurrentEditorControl->SetValue(HistoryKey(i).c_str(),
                                        oCUiEditorControl::FormatColorValue(m_voHistory[i]).c_str());
}

void oCColorPickWindow::ClosePicker()
{
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    if (rCalls.m_pfnPopModal)
        rCalls.m_pfnPopModal(this);
    DeleteLater();
}

void oCColorPickWindow::Ok()
{
    AddToHistory(GetColor());
    NotifyColor(true);
    ClosePicker();
}

void oCColorPickWindow::Cancel()
{
    m_oColor = m_oInitial;
    m_fMultiplier = 1.0f;
    NotifyColor(true);
    ClosePicker();
}
