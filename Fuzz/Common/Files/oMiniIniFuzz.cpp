// Fuzzes the ini reader and writer with arbitrary file contents: every
// section and key is enumerated and read, then one entry is written and must
// read back unchanged.
#include "Common/Files/oMiniIni.h"
#include "oFuzzTempFolder.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
bool IsName(const std::string& a_s)
{
    if (a_s.empty() || a_s.size() > 32)
        return false;
    for (char c : a_s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Whether the whole file is visible to the reader: no zero byte and no line
// of more than 510 characters (such a line ends reading by design).
bool ReaderSeesEverything(const uint8_t* a_pData, size_t a_uSize)
{
    size_t uLine = 0;
    for (size_t i = 0; i < a_uSize; ++i)
    {
        if (a_pData[i] == 0)
            return false;
        if (a_pData[i] == '\n')
            uLine = 0;
        else if (++uLine > 505)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    const std::string sFile = oFuzzFolder() + "fuzz.ini";
    oFuzzWriteFile(sFile, a_pData, a_uSize);

    char aName[600], aKey[600], aValue[600];
    for (int iSection = -1; iSection < 6; ++iSection)
    {
        if (iSection >= 0 && oIniGetSection(iSection, aName, sizeof aName, sFile.c_str()) == 0)
            break;
        const char* pSection = iSection < 0 ? "" : aName;
        for (int iKey = 0; iKey < 8; ++iKey)
        {
            if (oIniGetKey(pSection, iKey, aKey, sizeof aKey, sFile.c_str()) == 0)
                break;
            oIniGetString(pSection, aKey, "d", aValue, sizeof aValue, sFile.c_str());
            oIniGetLong(pSection, aKey, 0, sFile.c_str());
        }
    }

    // Write an entry named from the input and check it reads back.
    std::string sSection = "S", sKey = "K", sNew = "v";
    if (a_uSize > 3)
    {
        sSection = std::string(1, char('A' + a_pData[0] % 4));
        sKey = std::string(1, char('a' + a_pData[1] % 4));
        const char* apValues[] = {"1", "a;b", "\"q\"", " pad ", "#", "", "x y", "c:\\p"};
        sNew = apValues[a_pData[2] % 8];
    }
    const bool bCheck = ReaderSeesEverything(a_pData, a_uSize) && IsName(sSection) && IsName(sKey);
    if (oIniPutString(sSection.c_str(), sKey.c_str(), sNew.c_str(), sFile.c_str()) != 1)
        std::abort(); // the folder is writable: a write must succeed
    if (bCheck)
    {
        oIniGetString(sSection.c_str(), sKey.c_str(), "<absent>", aValue, sizeof aValue, sFile.c_str());
        if (sNew != aValue)
            std::abort();
    }
    // Deleting the entry and the section must leave a readable file too.
    oIniPutString(sSection.c_str(), sKey.c_str(), nullptr, sFile.c_str());
    oIniPutString(sSection.c_str(), nullptr, nullptr, sFile.c_str());
    return 0;
}
