#include "Platform/Window/oPlatformDisplay.h"

#include "Platform/Window/oPlatformWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

oSDisplayMonitor::oSDisplayMonitor(std::string a_sAdapterDeviceName)
    : m_sAdapterDeviceName(std::move(a_sAdapterDeviceName))
{
}

bool oSDisplayMonitor::ContainsPoint(int32_t a_iX, int32_t a_iY) const
{
    // 64-bit sums: a display at the far end of the 32-bit range cannot wrap.
    return a_iX >= m_iLeft && int64_t(a_iX) < int64_t(m_iLeft) + m_iDesktopWidth && a_iY >= m_iTop &&
           int64_t(a_iY) < int64_t(m_iTop) + m_iDesktopHeight;
}

bool oSDisplayMonitor::ContainsRect(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight) const
{
    if (!ContainsPoint(a_iX, a_iY))
        return false;
    const int64_t iRight = int64_t(a_iX) + a_iWidth;
    const int64_t iBottom = int64_t(a_iY) + a_iHeight;
    return iRight >= m_iLeft && iRight < int64_t(m_iLeft) + m_iDesktopWidth && iBottom >= m_iTop &&
           iBottom < int64_t(m_iTop) + m_iDesktopHeight;
}

void oBuildDisplayList(const std::vector<oSRawDisplay>& a_rRaw, int32_t a_iDefaultWidth, int32_t a_iDefaultHeight,
                       std::vector<oSDisplayMonitor>& a_rOut)
{
    a_rOut.clear();
    bool bAnyPlaced = false;
    for (const oSRawDisplay& rRaw : a_rRaw)
    {
        if (!rRaw.m_bHasMode)
            continue;
        oSDisplayMonitor oEntry(rRaw.m_sName);
        oEntry.m_sMonitorDeviceName = rRaw.m_sName + "\\Monitor0";
        oEntry.m_bActive = true;
        oEntry.m_iWidth = rRaw.m_iModeWidth;
        oEntry.m_iHeight = rRaw.m_iModeHeight;
        oEntry.m_iBitsPerPixel = rRaw.m_iBitsPerPixel;
        oEntry.m_iFrequency = rRaw.m_iFrequency;
        oEntry.m_iDesktopWidth = rRaw.m_iModeWidth;
        oEntry.m_iDesktopHeight = rRaw.m_iModeHeight;
        if (rRaw.m_bHasBounds)
        {
            bAnyPlaced = true;
            oEntry.m_bPrimary = rRaw.m_iLeft == 0 && rRaw.m_iTop == 0;
            if (rRaw.m_iModeWidth > 0)
                oEntry.m_fScale = float(rRaw.m_iBoundsWidth) / float(rRaw.m_iModeWidth);
            oEntry.m_iLeft = rRaw.m_iLeft;
            oEntry.m_iTop = rRaw.m_iTop;
        }
        a_rOut.push_back(std::move(oEntry));
    }
    if (a_rOut.empty())
    {
        oSDisplayMonitor oDefault;
        oDefault.m_sDescription = "Default monitor";
        oDefault.m_bPrimary = true;
        oDefault.m_bActive = true;
        oDefault.m_iWidth = oDefault.m_iDesktopWidth = a_iDefaultWidth;
        oDefault.m_iHeight = oDefault.m_iDesktopHeight = a_iDefaultHeight;
        oDefault.m_iBitsPerPixel = 32;
        oDefault.m_iFrequency = 70;
        a_rOut.push_back(std::move(oDefault));
        return;
    }
    if (!bAnyPlaced)
        a_rOut.front().m_bPrimary = true;
}

namespace oPlatformDisplayImpl
{
// SDL reports the 24-bit colour of a 4-byte pixel as 24 bits per pixel;
// the storage per pixel is what a "32-bit mode" means.
int32_t BitsOf(uint32_t a_uFormat)
{
    return int32_t(SDL_BYTESPERPIXEL(a_uFormat)) * 8;
}
} // namespace oPlatformDisplayImpl

int32_t oDisplayIndexFromName(const std::string& a_rName)
{
    constexpr const char* szPrefix = "DISPLAY";
    const size_t uPrefix = std::strlen(szPrefix);
    if (a_rName.size() <= uPrefix || a_rName.size() > uPrefix + 4 || a_rName.compare(0, uPrefix, szPrefix) != 0)
        return -1;
    int32_t iNumber = 0;
    for (size_t i = uPrefix; i < a_rName.size(); ++i)
    {
        if (a_rName[i] < '0' || a_rName[i] > '9')
            return -1;
        iNumber = iNumber * 10 + (a_rName[i] - '0');
    }
    return iNumber >= 1 ? iNumber - 1 : -1;
}

void oEnumDisplayMonitors(std::vector<oSDisplayMonitor>& a_rOut)
{
    std::vector<oSRawDisplay> oRaw;
    if (oPlatformStartVideo())
    {
        const int iCount = SDL_GetNumVideoDisplays();
        for (int i = 0; i < iCount; ++i)
        {
            oSRawDisplay oDisplay;
            oDisplay.m_sName = "DISPLAY" + std::to_string(i + 1);
            SDL_DisplayMode oMode;
            if (SDL_GetCurrentDisplayMode(i, &oMode) == 0)
            {
                oDisplay.m_bHasMode = true;
                oDisplay.m_iModeWidth = oMode.w;
                oDisplay.m_iModeHeight = oMode.h;
                oDisplay.m_iBitsPerPixel = oPlatformDisplayImpl::BitsOf(oMode.format);
                oDisplay.m_iFrequency = oMode.refresh_rate;
            }
            SDL_Rect oBounds;
            if (SDL_GetDisplayBounds(i, &oBounds) == 0)
            {
                oDisplay.m_bHasBounds = true;
                oDisplay.m_iLeft = oBounds.x;
                oDisplay.m_iTop = oBounds.y;
                oDisplay.m_iBoundsWidth = oBounds.w;
            }
            oRaw.push_back(std::move(oDisplay));
        }
    }
    oBuildDisplayList(oRaw, 1024, 768, a_rOut);
    // The description is the name the video system gives the display.
    for (oSDisplayMonitor& rEntry : a_rOut)
    {
        const int32_t iIndex = oDisplayIndexFromName(rEntry.m_sAdapterDeviceName);
        const char* szName = iIndex >= 0 ? SDL_GetDisplayName(iIndex) : nullptr;
        if (szName != nullptr)
            rEntry.m_sDescription = szName;
    }
}

bool oCompareDisplayModes(const oSDisplayMode& a_rA, const oSDisplayMode& a_rB)
{
    if (a_rA.m_uWidth != a_rB.m_uWidth)
        return a_rA.m_uWidth > a_rB.m_uWidth;
    return a_rA.m_uHeight > a_rB.m_uHeight;
}

void oBuildDisplayModeList(const std::vector<oSDisplayMode>& a_rRaw, std::vector<oSDisplayMode>& a_rOut)
{
    a_rOut.clear();
    for (const oSDisplayMode& rMode : a_rRaw)
    {
        if (rMode.m_uBitsPerPixel != 32)
            continue;
        auto it = std::find_if(a_rOut.begin(), a_rOut.end(), [&](const oSDisplayMode& rKept) {
            return rKept.m_uWidth == rMode.m_uWidth && rKept.m_uHeight == rMode.m_uHeight;
        });
        if (it != a_rOut.end())
            it->m_uFrequency = std::max(it->m_uFrequency, rMode.m_uFrequency);
        else
            a_rOut.push_back({rMode.m_uWidth, rMode.m_uHeight, rMode.m_uFrequency, 32});
    }
    std::stable_sort(a_rOut.begin(), a_rOut.end(), oCompareDisplayModes);
}

void oEnumDisplayModes(const oSDisplayMonitor& a_rDisplay, std::vector<oSDisplayMode>& a_rOut)
{
    std::vector<oSDisplayMode> oRaw;
    const int32_t iIndex = a_rDisplay.m_sAdapterDeviceName.empty() ? 0
                                                                   : oDisplayIndexFromName(a_rDisplay.m_sAdapterDeviceName);
    if (iIndex >= 0 && oPlatformStartVideo())
    {
        // The current mode is always offered, also by video drivers whose
        // mode list leaves it out.
        SDL_DisplayMode oCurrent;
        if (SDL_GetDesktopDisplayMode(iIndex, &oCurrent) == 0 && oCurrent.w > 0 && oCurrent.h > 0)
            oRaw.push_back({uint32_t(oCurrent.w), uint32_t(oCurrent.h), uint32_t(std::max(oCurrent.refresh_rate, 0)),
                            uint32_t(oPlatformDisplayImpl::BitsOf(oCurrent.format))});
        const int iCount = SDL_GetNumDisplayModes(iIndex);
        for (int i = 0; i < iCount; ++i)
        {
            SDL_DisplayMode oMode;
            if (SDL_GetDisplayMode(iIndex, i, &oMode) != 0 || oMode.w <= 0 || oMode.h <= 0)
                continue;
            oRaw.push_back({uint32_t(oMode.w), uint32_t(oMode.h), uint32_t(std::max(oMode.refresh_rate, 0)),
                            uint32_t(oPlatformDisplayImpl::BitsOf(oMode.format))});
        }
    }
    oBuildDisplayModeList(oRaw, a_rOut);
}

bool oAnyDisplayContainsPoint(const std::vector<oSDisplayMonitor>& a_rList, int32_t a_iX, int32_t a_iY)
{
    return std::any_of(a_rList.begin(), a_rList.end(),
                       [&](const oSDisplayMonitor& rEntry) { return rEntry.ContainsPoint(a_iX, a_iY); });
}

bool oAnyDisplayContainsRect(const std::vector<oSDisplayMonitor>& a_rList, int32_t a_iX, int32_t a_iY,
                             int32_t a_iWidth, int32_t a_iHeight)
{
    return std::any_of(a_rList.begin(), a_rList.end(), [&](const oSDisplayMonitor& rEntry)
                       { return rEntry.ContainsRect(a_iX, a_iY, a_iWidth, a_iHeight); });
}

const oSDisplayMonitor* oFindDisplay(const std::vector<oSDisplayMonitor>& a_rList, const std::string& a_rName)
{
    for (const oSDisplayMonitor& rEntry : a_rList)
    {
        if (a_rName.empty() ? rEntry.m_bPrimary : rEntry.m_sAdapterDeviceName == a_rName)
            return &rEntry;
    }
    return nullptr;
}

// ---- Gamma -------------------------------------------------------------

namespace oPlatformDisplayImpl
{
SDL_Window* WindowOf(void* a_pWindow)
{
    return static_cast<SDL_Window*>(a_pWindow != nullptr ? a_pWindow : oPlatformGetMainWindowHandle());
}

bool SdlGetRamp(void* a_pWindow, oSGammaRamp& a_rOut)
{
    SDL_Window* pWindow = WindowOf(a_pWindow);
    return pWindow != nullptr && SDL_GetWindowGammaRamp(pWindow, a_rOut.m_auRed, a_rOut.m_auGreen, a_rOut.m_auBlue) == 0;
}

bool SdlSetRamp(void* a_pWindow, const oSGammaRamp& a_rRamp)
{
    SDL_Window* pWindow = WindowOf(a_pWindow);
    return pWindow != nullptr && SDL_SetWindowGammaRamp(pWindow, a_rRamp.m_auRed, a_rRamp.m_auGreen, a_rRamp.m_auBlue) == 0;
}

oSGammaBackend& Backend()
{
    static oSGammaBackend s_oBackend{&SdlGetRamp, &SdlSetRamp};
    return s_oBackend;
}

struct GammaState
{
    oSGammaRamp m_oSaved;
    bool m_bSaved = false;
    float m_fBrightness = -1.0f;
};

GammaState& State()
{
    static GammaState s_oState;
    return s_oState;
}
} // namespace oPlatformDisplayImpl

oSGammaBackend oSetGammaBackend(const oSGammaBackend& a_rBackend)
{
    oSGammaBackend& rCurrent = oPlatformDisplayImpl::Backend();
    const oSGammaBackend oOld = rCurrent;
    if (a_rBackend.m_pfnGetRamp == nullptr && a_rBackend.m_pfnSetRamp == nullptr)
        rCurrent = {&oPlatformDisplayImpl::SdlGetRamp, &oPlatformDisplayImpl::SdlSetRamp};
    else
        rCurrent = a_rBackend;
    return oOld;
}

bool oGammaFunctions::Load()
{
    Unload();
    m_oBackend = oPlatformDisplayImpl::Backend();
    m_bLoaded = true;
    if (!HasBoth())
    {
        Unload();
        return false;
    }
    return true;
}

void oGammaFunctions::Unload()
{
    m_oBackend = {};
    m_bLoaded = false;
}

bool oGammaFunctions::HasBoth() const
{
    return m_oBackend.m_pfnGetRamp != nullptr && m_oBackend.m_pfnSetRamp != nullptr;
}

bool oGammaFunctions::GetRamp(void* a_pWindow, oSGammaRamp& a_rOut) const
{
    return HasBoth() && m_oBackend.m_pfnGetRamp(a_pWindow, a_rOut);
}

bool oGammaFunctions::SetRamp(void* a_pWindow, const oSGammaRamp& a_rRamp) const
{
    return HasBoth() && m_oBackend.m_pfnSetRamp(a_pWindow, a_rRamp);
}

void oBuildGammaRamp(float a_fValue, oSGammaRamp& a_rOut)
{
    // The integer part of value x 255 in 32 bits, then its low 16 bits: a
    // product outside the 32-bit range (or NaN) is clamped instead of being
    // converted with undefined behaviour.
    double dProduct = double(a_fValue) * 255.0;
    if (std::isnan(dProduct))
        dProduct = 0.0;
    dProduct = std::clamp(dProduct, double(INT32_MIN), double(INT32_MAX));
    const uint32_t uStep = uint32_t(uint16_t(uint32_t(int32_t(dProduct)))) + 128u;
    for (uint32_t i = 0; i < 256; ++i)
    {
        const uint16_t uEntry = uint16_t(std::min<uint32_t>(i * uStep, 65535u));
        a_rOut.m_auRed[i] = uEntry;
        a_rOut.m_auGreen[i] = uEntry;
        a_rOut.m_auBlue[i] = uEntry;
    }
}

bool oBuildAndSetGammaRamp(oGammaFunctions& a_rFunctions, float a_fValue, void* a_pWindow)
{
    void* pWindow = a_pWindow != nullptr ? a_pWindow : oPlatformGetMainWindowHandle();
    if (pWindow == nullptr)
        return false;
    oSGammaRamp oRamp;
    oBuildGammaRamp(a_fValue, oRamp);
    if (!a_rFunctions.IsLoaded() && !a_rFunctions.Load())
        return false;
    return a_rFunctions.SetRamp(pWindow, oRamp);
}

bool oSaveGammaRamp()
{
    oPlatformDisplayImpl::GammaState& rState = oPlatformDisplayImpl::State();
    void* pWindow = oPlatformGetMainWindowHandle();
    oGammaFunctions oFunctions;
    if (pWindow == nullptr || !oFunctions.Load())
        return false;
    rState.m_bSaved = oFunctions.GetRamp(pWindow, rState.m_oSaved);
    oFunctions.Unload();
    return rState.m_bSaved;
}

bool oRestoreGammaRamp()
{
    oPlatformDisplayImpl::GammaState& rState = oPlatformDisplayImpl::State();
    if (!rState.m_bSaved)
        return false;
    void* pWindow = oPlatformGetMainWindowHandle();
    oGammaFunctions oFunctions;
    if (pWindow == nullptr || !oFunctions.Load())
        return false;
    const bool bWritten = oFunctions.SetRamp(pWindow, rState.m_oSaved);
    oFunctions.Unload();
    return bWritten;
}

void oSetGammaBrightness(float a_fValue)
{
    oPlatformDisplayImpl::GammaState& rState = oPlatformDisplayImpl::State();
    if (a_fValue == rState.m_fBrightness)
        return;
    rState.m_fBrightness = a_fValue;
    oGammaFunctions oFunctions;
    oBuildAndSetGammaRamp(oFunctions, a_fValue, oPlatformGetMainWindowHandle());
    oFunctions.Unload();
}

float oGetGammaBrightness()
{
    return oPlatformDisplayImpl::State().m_fBrightness;
}

void oResetGammaState()
{
    oPlatformDisplayImpl::State() = {};
}
