// Fuzzes the used-resource list: any file reads into records whose category
// is one folder and whose path stays under the resource root, and the records
// read write out and read back to the same records. Then the writer: the
// input's lines, cut at their first '|' into category and path, are written
// as records; a list the writer accepts must read back whole and the same,
// and a refused one leaves no file behind.
#include "../../Common/Files/oFuzzTempFolder.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Resources/oSUsedResourceList.h"

#include <algorithm>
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

namespace
{
void UsedFuzzWriteThenRead(const uint8_t* a_pData, size_t a_uSize)
{
    const std::string sInput(reinterpret_cast<const char*>(a_pData), a_uSize);
    oSUsedResourceList oList;
    for (std::size_t uAt = 0; uAt <= sInput.size();)
    {
        const std::size_t uEnd = std::min(sInput.find('\n', uAt), sInput.size());
        const std::string sLine = sInput.substr(uAt, uEnd - uAt);
        const std::size_t uBar = sLine.find('|');
        oSUsedResource oRecord;
        const std::string sCategory = uBar == std::string::npos ? std::string() : sLine.substr(0, uBar);
        const std::string sPath = uBar == std::string::npos ? sLine : sLine.substr(uBar + 1);
        oRecord.m_oRef.Set(oSStringRef(sCategory.c_str()), oSStringRef(sPath.c_str()));
        oList.m_vRecords.Add(oRecord);
        uAt = uEnd + 1;
    }
    const std::string sOut = oFuzzFolder() + "Written.txt";
    std::filesystem::remove(sOut);
    if (!oList.Write(oSStringRef(sOut)))
    {
        if (std::filesystem::exists(sOut) || std::filesystem::exists(sOut + ".tmp~"))
            std::abort();
        return;
    }
    oSUsedResourceList oBack;
    if (!oBack.Read(oSStringRef(sOut)))
        std::abort();
    std::uint32_t uBack = 0;
    for (const oSUsedResource& rRecord : oList.m_vRecords)
    {
        if (rRecord.m_oRef.IsEmpty())
            continue;
        if (uBack >= oBack.m_vRecords.Count() || !(oBack.m_vRecords[uBack] == rRecord))
            std::abort();
        ++uBack;
    }
    if (uBack != oBack.m_vRecords.Count())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    const std::string& sRoot = oFuzzResourceRoot();
    oGetResourceRootPath() = oSStringRef(sRoot);
    UsedFuzzWriteThenRead(a_pData, a_uSize);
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
