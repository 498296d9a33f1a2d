#include "Engine/Resources/oCCurrentSku.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSIniFile.h"
#include "Kernel/Text/oLanguage.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <string>
#include <string_view>

oMETA_CLASS_DEFINE_CONCRETE(oCCurrentSku, oCCurrentSku::ClassId, oCSkuGroup, oEMetaRoute::Virtual)

namespace
{
void oCurrentSkuHook(bool a_bStart)
{
    if (!a_bStart)
        return;
    std::string sPath(oGetResourceRootPath().GetText(), oGetResourceRootPath().Length());
    sPath += "EngineSettings.ini";
    oCCurrentSku::ReadFromSettings(oFileExists(oSStringRef(sPath)) ? oSStringRef(sPath) : oSStringRef());
}

const oSInitHook s_oCurrentSkuHook(&oCurrentSkuHook, 3300);

// The index whose name equals a_sName exactly, or 0.
std::uint32_t oSkuIndexOf(std::string_view a_sName, std::uint32_t a_uCount, oSStringRef (*a_pfnName)(std::uint32_t))
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        const oSStringRef sName = a_pfnName(i);
        if (a_sName == std::string_view(sName.GetText(), sName.Length()))
            return i;
    }
    return 0;
}
} // namespace

void oCCurrentSku::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCurrentSku;
    a_pClass->SetLabel(oSStringRef("Running SKU Information"));
    oCreateMetaAttribute<oSWinDistrib::EType, C>(319968541, "m_ePCDistrib", oMETA_OFFSETOF(C, m_ePCDistrib))
        ->SetLabel("PC Distrib");
    oCreateMetaAttribute<oSPs4Distrib::EType, C>(319968522, "m_ePs4Distrib", oMETA_OFFSETOF(C, m_ePs4Distrib))
        ->SetLabel("PS4 Distrib");
    oCreateMetaAttribute<oSMacDistrib::EType, C>(321378316, "m_eMacDistrib", oMETA_OFFSETOF(C, m_eMacDistrib))
        ->SetLabel("Mac Distrib");
    oCreateMetaMethod<C, void>(320493691, "LaunchGameWithSimulatedSku", &C::LaunchGameWithSimulatedSku);
}

oCCurrentSku& oCCurrentSku::Get()
{
    static oCCurrentSku s_oCurrent;
    return s_oCurrent;
}

void oCCurrentSku::ParseLabel(oSStringRef a_Label, oCCurrentSku& a_rOut)
{
    const std::string_view sLabel(a_Label.GetText(), a_Label.Length());
    std::string_view asParts[4];
    std::size_t uStart = 0;
    for (std::string_view& rPart : asParts)
    {
        if (uStart > sLabel.size())
            break;
        const std::size_t uEnd = sLabel.find('_', uStart);
        rPart = sLabel.substr(uStart, uEnd == std::string_view::npos ? std::string_view::npos : uEnd - uStart);
        uStart = uEnd == std::string_view::npos ? sLabel.size() + 1 : uEnd + 1;
    }
    a_rOut.m_sProduct = oSStringRef(asParts[0]);
    a_rOut.m_ePlatform = static_cast<oSPlatform::EType>(oSkuIndexOf(asParts[1], oSPlatform::Count, &oGetPlatformName));
    a_rOut.m_bCheatsEnabled = asParts[2].find("NoCheat") == std::string_view::npos;
    a_rOut.m_ePCDistrib = oSWinDistrib::Steam;
    a_rOut.m_ePs4Distrib = oSPs4Distrib::SCEE;
    a_rOut.m_eMacDistrib = oSMacDistrib::Steam;
    const std::uint32_t uPlatform = a_rOut.m_ePlatform;
    const oSStringRef sPlatformName = oGetPlatformName(uPlatform);
    if (uPlatform == oSPlatform::Win32 || uPlatform == oSPlatform::Win64 || uPlatform == oSPlatform::Mac
        || uPlatform == oSPlatform::Linux)
        a_rOut.m_ePCDistrib =
            static_cast<oSWinDistrib::EType>(oSkuIndexOf(asParts[3], oSWinDistrib::Count, &oGetWinDistribName));
    else if (std::string_view(sPlatformName.GetText(), sPlatformName.Length()).find("PS4") != std::string_view::npos)
        a_rOut.m_ePs4Distrib =
            static_cast<oSPs4Distrib::EType>(oSkuIndexOf(asParts[3], oSPs4Distrib::Count, &oGetConsoleRegionName));
}

bool oCCurrentSku::ReadFromSettings(oSStringRef a_EngineSettingsPath)
{
    oSIniFile oIni;
    oIni.Path = a_EngineSettingsPath;
    oCString sLabel;
    if (!oIni.GetString("Resources", "CurrentSkuLabel", sLabel))
        return false;
    oCCurrentSku oRead;
    ParseLabel(sLabel, oRead);
    Get().Assign(oRead);
    return true;
}

void oCCurrentSku::Assign(const oCCurrentSku& a_rOther)
{
    m_sProduct = a_rOther.m_sProduct;
    m_ePlatform = a_rOther.m_ePlatform;
    m_bCheatsEnabled = a_rOther.m_bCheatsEnabled;
    m_ePCDistrib = a_rOther.m_ePCDistrib;
    m_ePs4Distrib = a_rOther.m_ePs4Distrib;
    m_eMacDistrib = a_rOther.m_eMacDistrib;
}

void oCCurrentSku::LaunchGameWithSimulatedSku()
{
    oCString sText;
    GetDisplayText(sText);
}
