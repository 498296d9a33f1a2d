// Fuzzes the cooked-name mapping: an entry name is turned into its generated
// cooked file name and back (StripGeneratedName). Names the mapping can
// carry ('\\' separated, without '!', ',' or '#') come back unchanged; any
// other text, including arbitrary file names found under "_Cooking", is
// decoded without fault.
#include "Common/Files/oCArchive.h"
#include "Common/Files/oResourceRoot.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    const std::string sName(reinterpret_cast<const char*>(a_pData), a_uSize);
    if (sName.find('\0') != std::string::npos)
        return 0;

    // Any text as a file name found under "_Cooking".
    oCString sDecoded{oSStringRef(sName)};
    oSArchiveManager::StripGeneratedName(sDecoded);

    static const std::string s_sRoot = "\\root\\";
    oGetResourceRootPath() = oSStringRef(s_sRoot);
    static oCArchive s_oArchive;
    if (s_oArchive.m_sFolderName.IsEmpty())
        s_oArchive.SetFolder(oSStringRef(s_sRoot + "@World\\"));
    oCString sGenerated;
    s_oArchive.GetGeneratedPath(oSStringRef(sName), oSStringRef("_Cooking"), sGenerated);
    const std::string sPath(sGenerated.GetText(), sGenerated.Length());
    const std::string sPrefix = s_sRoot + "_Cooking\\@World\\";
    if (!sPath.starts_with(sPrefix) || sPath.find('#') != std::string::npos)
        std::abort();

    const bool bCarried = !sName.empty() && sName.find_first_of("!,#") == std::string::npos;
    if (bCarried)
    {
        oCString sBack{oSStringRef(sPath.substr(sPrefix.size()) + ".Texture.gen")};
        oSArchiveManager::StripGeneratedName(sBack);
        if (std::string(sBack.GetText(), sBack.Length()) != sName)
            std::abort();
    }
    return 0;
}
