// Fuzzes the parser of the running product variant's label: any text gives
// a product equal to the label's first part, a platform and distributors
// inside their enumerations, and parses the same way through the engine
// settings file.
#include "../../Common/Files/oFuzzTempFolder.h"
#include "Engine/Resources/oCCurrentSku.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    const std::string_view sLabel(reinterpret_cast<const char*>(a_pData), a_uSize);
    oCCurrentSku oSku;
    oCCurrentSku::ParseLabel(oSStringRef(sLabel), oSku);
    if (std::string_view(oSku.m_sProduct.GetText(), oSku.m_sProduct.Length()) != sLabel.substr(0, sLabel.find('_')))
        std::abort();
    if (oSku.m_ePlatform >= oSPlatform::Count || oSku.m_ePCDistrib >= oSWinDistrib::Count
        || oSku.m_ePs4Distrib >= oSPs4Distrib::Count || oSku.m_eMacDistrib != oSMacDistrib::Steam)
        std::abort();
    // Through the settings file: the ini reader trims values, reads quotes
    // and comments, stops at control bytes and takes its own missing-value
    // marker (which holds '~') for a missing key, so only plain printable
    // labels must parse alike.
    bool bPlain = !sLabel.empty() && a_uSize < 480; // ini lines hold 510 characters
    for (const char c : sLabel)
        bPlain = bPlain && c > ' ' && c < 0x7F && std::string_view("\"';#=[]\\~").find(c) == std::string_view::npos;
    if (bPlain)
    {
        const std::string sPath = oFuzzFolder() + "EngineSettings.ini";
        const std::string sText = "[Resources]\nCurrentSkuLabel=" + std::string(sLabel) + "\n";
        oFuzzWriteFile(sPath, sText.data(), sText.size());
        if (!oCCurrentSku::ReadFromSettings(oSStringRef(sPath)))
            std::abort();
        const oCCurrentSku& rRead = oCCurrentSku::Get();
        if (rRead.m_ePlatform != oSku.m_ePlatform || rRead.m_ePCDistrib != oSku.m_ePCDistrib
            || rRead.m_ePs4Distrib != oSku.m_ePs4Distrib || rRead.m_bCheatsEnabled != oSku.m_bCheatsEnabled)
            std::abort();
    }
    return 0;
}
