// Fuzzes the used-resource list reader: any file reads into records whose
// category is one folder and whose path stays under the resource root; the
// records read write out and read back to the same records.
#include "../../Common/Files/oFuzzTempFolder.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Resources/oSUsedResourceList.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The type names are looked up among the registered meta classes.
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    const std::string& sRoot = oFuzzResourceRoot();
    oGetResourceRootPath() = oSStringRef(sRoot);
    const std::string sList = oFuzzFolder() + "Used.txt";
    oFuzzWriteFile(sList, a_pData, a_uSize);
    oSUsedResourceList oList;
    if (!oList.Read(oSStringRef(sList)))
    {
        if (oList.m_vRecords.Count() != 0)
            std::abort();
        return 0;
    }
    oSUsedResourceList oKept;
    for (const oSUsedResource& rRecord : oList.m_vRecords)
    {
        oCString sJoined;
        // An empty category names the root itself.
        std::string sRelative(rRecord.m_oRef.GetCategory().GetText(), rRecord.m_oRef.GetCategory().Length());
        if (!sRelative.empty())
            sRelative += '\\';
        sRelative.append(rRecord.m_oRef.GetPath().GetText(), rRecord.m_oRef.GetPath().Length());
        if (!rRecord.m_oRef.IsEmpty() && !oJoinUnderRoot(oSStringRef(sRoot), oSStringRef(sRelative), sJoined))
            std::abort();
        if (!rRecord.m_oRef.IsEmpty())
            oKept.m_vRecords.Add(rRecord);
    }
    const std::string sCopy = oFuzzFolder() + "Copy.txt";
    if (!oList.Write(oSStringRef(sCopy)))
        std::abort();
    oSUsedResourceList oBack;
    if (!oBack.Read(oSStringRef(sCopy)) || oBack.m_vRecords.Count() != oKept.m_vRecords.Count())
        std::abort();
    for (std::uint32_t i = 0; i < oBack.m_vRecords.Count(); ++i)
        if (!(oBack.m_vRecords[i] == oKept.m_vRecords[i]))
            std::abort();
    return 0;
}
