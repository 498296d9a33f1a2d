// Fuzzes the registry stand-in's file reader. A text that reads must format
// back to the same bytes (the format has one spelling for each content), and
// that text must read again to the same values.
#include "Engine/Application/oRegistry.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    std::vector<oSRegistryEntry> vEntries;
    if (!oParseRegistryText(reinterpret_cast<const char*>(a_pData), a_uSize, vEntries))
    {
        if (!vEntries.empty())
            std::abort();
        return 0;
    }
    const std::string sText = oFormatRegistryText(vEntries);
    if (sText != std::string(reinterpret_cast<const char*>(a_pData), a_uSize))
        std::abort();
    std::vector<oSRegistryEntry> vAgain;
    if (!oParseRegistryText(sText.data(), sText.size(), vAgain) || vAgain.size() != vEntries.size())
        std::abort();
    for (size_t i = 0; i < vAgain.size(); ++i)
        if (vAgain[i].m_sRoot != vEntries[i].m_sRoot || vAgain[i].m_sKey != vEntries[i].m_sKey ||
            vAgain[i].m_sName != vEntries[i].m_sName || vAgain[i].m_sText != vEntries[i].m_sText)
            std::abort();
    return 0;
}
