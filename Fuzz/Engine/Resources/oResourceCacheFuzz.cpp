// Fuzzes the reader of the resource cache "UsedRscCache.ot.PC": any text
// builds archives and entries whose folders and cooked paths stay under the
// resource root, and every entry read is found again by its name.
#include "../../Common/Files/oFuzzTempFolder.h"
#include "Common/Files/oResourceRoot.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    const std::string& sRoot = oFuzzResourceRoot();
    oFuzzWriteFile(oFuzzFolder() + "Root/UsedRscCache.ot.PC", a_pData, a_uSize);
    oGetResourceRootPath() = oSStringRef(sRoot);
    oSArchiveManager oManager;
    oManager.m_bUseResourceCache = true;
    oManager.LoadArchives(oSStringRef(sRoot));
    for (oCArchive* pArchive = oManager.m_lArchives.GetFirst(); pArchive; pArchive = oManager.m_lArchives.GetNext(pArchive))
    {
        if (!std::string(pArchive->m_sFolderPath.GetText()).starts_with(sRoot))
            std::abort();
        for (oSArchiveEntry* pEntry : pArchive->GetEntries())
        {
            if (!std::string(pEntry->m_sCookedPath.GetText()).starts_with(sRoot + "_Cooking\\"))
                std::abort();
            if (!pArchive->FindEntry(pEntry->m_sName))
                std::abort();
        }
    }
    oManager.Shutdown();
    return 0;
}
