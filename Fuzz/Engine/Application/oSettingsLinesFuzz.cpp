// Fuzzes the check of a settings file's lines (oFindUnreadableSettingsLines):
// any bytes are read without fault; the lines found are in order, each
// within the file's line count, and only a line too long for the ini reader
// may end the list early.
#include "Engine/Application/oCEngineSettings.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oCTVector<oSUnreadableSettingsLine> vLines;
    oFindUnreadableSettingsLines(a_pData, std::uint32_t(a_uSize), vLines);
    std::uint32_t uLineCount = 1;
    for (size_t i = 0; i < a_uSize; ++i)
        uLineCount += a_pData[i] == '\n' ? 1u : 0u;
    for (std::uint32_t i = 0; i < vLines.Count(); ++i)
    {
        if (vLines[i].m_uLine < 1 || vLines[i].m_uLine > uLineCount || vLines[i].m_pWhy == nullptr)
            std::abort();
        if (i > 0 && vLines[i].m_uLine <= vLines[i - 1].m_uLine)
            std::abort();
        if (std::strstr(vLines[i].m_pWhy, "longer than") != nullptr && i + 1 != vLines.Count())
            std::abort();
    }
    return 0;
}
