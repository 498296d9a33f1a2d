// Fuzzes the loading of source folders with arbitrary "Archive.ini" files:
// the input holds the settings of two archives (split at the first zero
// byte). Whatever they say, every folder an archive takes stays under the
// resource root, and every entry it lists is found again by its name.
#include "../../Common/Files/oFuzzTempFolder.h"
#include "Common/Files/oResourceRoot.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// root/{Ui,Levels,Common/Shared,Common/Deep/Er} with a file each, and a file
// beside the root that no archive may reach.
const std::string& oArchiveIniFuzzRoot()
{
    static const std::string s_sRoot = []
    {
        const std::string sBase = oFuzzFolder();
        const std::string sRoot = sBase + "Root/";
        for (const char* pFolder : {"Ui", "Levels", "Common/Shared", "Common/Deep/Er", "@Fonts", "_Cooking/Ui"})
        {
            std::filesystem::create_directories(sRoot + pFolder);
            oFuzzWriteFile(sRoot + pFolder + "/file.txt", "x", 1);
        }
        oFuzzWriteFile(sBase + "outside.txt", "x", 1);
        std::string sEngine = sRoot;
        for (char& c : sEngine)
            if (c == '/')
                c = '\\';
        return sEngine;
    }();
    return s_sRoot;
}

std::string oArchiveIniFuzzNative(std::string a_s)
{
    for (char& c : a_s)
        if (c == '\\')
            c = '/';
    return a_s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    const std::string& sRoot = oArchiveIniFuzzRoot();
    const std::string sInput(reinterpret_cast<const char*>(a_pData), a_uSize);
    const std::size_t uSplit = sInput.find('\0');
    const std::string sUi = sInput.substr(0, uSplit);
    const std::string sLevels = uSplit == std::string::npos ? std::string() : sInput.substr(uSplit + 1);
    oFuzzWriteFile(oArchiveIniFuzzNative(sRoot + "Ui\\Archive.ini"), sUi.data(), sUi.size());
    oFuzzWriteFile(oArchiveIniFuzzNative(sRoot + "Levels\\Archive.ini"), sLevels.data(), sLevels.size());

    oGetResourceRootPath() = oSStringRef(sRoot);
    oSArchiveManager oManager;
    oManager.m_bLoadSourceFolders = true;
    oManager.LoadArchives(oSStringRef(sRoot));
    for (oCArchive* pArchive = oManager.m_lArchives.GetFirst(); pArchive; pArchive = oManager.m_lArchives.GetNext(pArchive))
    {
        for (const oCString& sFolder : pArchive->m_vsFolders)
            if (!std::string(sFolder.GetText(), sFolder.Length()).starts_with(sRoot))
                std::abort();
        for (oSArchiveEntry* pEntry : pArchive->GetEntries())
        {
            if (!std::string(pEntry->m_sSourcePath.GetText()).starts_with(sRoot))
                std::abort();
            if (!pArchive->FindEntry(pEntry->m_sName))
                std::abort();
        }
    }
    oManager.Shutdown();
    return 0;
}
