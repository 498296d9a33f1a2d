#include "Engine/Resources/oSUsedResourceList.h"

#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oOpenFileHandle.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Platform/Files/oPlatformFileSystem.h"

#include <string>
#include <string_view>

namespace
{
// Room for 1023 characters, the line end and the terminator: a longer line
// fails the read instead of being cut into two records.
constexpr int kUsedListLineCapacity = 1025;
constexpr std::size_t kUsedListLineMax = kUsedListLineCapacity - 2;

std::string_view oUsedView(oSStringRef a_Text)
{
    return std::string_view(a_Text.GetText(), a_Text.Length());
}

// The category is one folder name and category\path stays under the root
// (checked with the routine that opens files).
bool oUsedRecordStaysUnderRoot(std::string_view a_sCategory, std::string_view a_sPath)
{
    if (a_sCategory.find_first_of("\\/") != std::string_view::npos || a_sCategory == "." || a_sCategory == "..")
        return false;
    const oCString& rsRoot = oGetResourceRootPath();
    const oSStringRef sRoot = rsRoot.IsEmpty() ? oSStringRef("\\root\\") : oSStringRef(rsRoot);
    // An empty category (an empty reference) names the root itself.
    oCString sCategoryFolder, sJoined;
    return oJoinUnderRoot(sRoot, oSStringRef(a_sCategory.empty() ? std::string() : std::string(a_sCategory) + "\\"),
                          sCategoryFolder)
        && oJoinUnderRoot(sCategoryFolder, oSStringRef(a_sPath), sJoined);
}

bool oUsedReadLines(oIReadTextStream& a_rStream, oSUsedResourceList& a_rList, oSStringRef a_Name)
{
    char aLine[kUsedListLineCapacity];
    std::uint32_t uLine = 0;
    for (;;)
    {
        const int iLength = a_rStream.ReadLine(aLine, kUsedListLineCapacity);
        if (iLength < 0)
            return false;
        ++uLine;
        const std::string_view sLine(aLine, static_cast<std::size_t>(iLength));
        const std::size_t uFirst = sLine.find('|');
        const std::size_t uSecond = uFirst == std::string_view::npos ? uFirst : sLine.find('|', uFirst + 1);
        if (uSecond == std::string_view::npos)
            return true;
        const std::string_view sCategory = sLine.substr(0, uFirst);
        const std::string_view sPath = sLine.substr(uFirst + 1, uSecond - uFirst - 1);
        const std::string sType(sLine.substr(uSecond + 1));
        if (!oUsedRecordStaysUnderRoot(sCategory, sPath))
        {
            oResourceWarning("%.*s line %u names a file outside the resource root, skipped",
                             static_cast<int>(a_Name.Length()), a_Name.GetText(), uLine);
            continue;
        }
        oSUsedResource oRecord;
        oRecord.m_oRef.Set(oSStringRef(sCategory), oSStringRef(sPath));
        oRecord.m_pType = sType == "NONE" ? nullptr : oFindMetaClassByName(sType.c_str());
        a_rList.m_vRecords.Add(oRecord);
    }
}
} // namespace

bool oSUsedResource::operator==(const oSUsedResource& a_rOther) const
{
    return m_oRef.IsEmpty() == a_rOther.m_oRef.IsEmpty() && m_oRef.GetCategory().Equals(a_rOther.m_oRef.GetCategory())
        && m_oRef.GetPath().Equals(a_rOther.m_oRef.GetPath()) && m_pType == a_rOther.m_pType;
}

void oSUsedResourceList::AddUnique(const oSUsedResource& a_rRecord)
{
    for (const oSUsedResource& rRecord : m_vRecords)
        if (rRecord == a_rRecord)
            return;
    m_vRecords.Add(a_rRecord);
}

void oSUsedResourceList::AddAllUnique(const oSUsedResourceList& a_rOther)
{
    // Indexes, not iterators: the other list may be this one.
    for (std::uint32_t i = 0; i < a_rOther.m_vRecords.Count(); ++i)
    {
        const oSUsedResource oRecord = a_rOther.m_vRecords[i];
        AddUnique(oRecord);
    }
}

bool oSUsedResourceList::Write(oSStringRef a_Path) const
{
    std::string sText;
    for (const oSUsedResource& rRecord : m_vRecords)
    {
        if (rRecord.m_oRef.IsEmpty())
            continue;
        const std::string_view sCategory = oUsedView(rRecord.m_oRef.GetCategory());
        const std::string_view sPath = oUsedView(rRecord.m_oRef.GetPath());
        if (sCategory.find_first_of("|\r\n") != std::string_view::npos
            || sPath.find_first_of("|\r\n") != std::string_view::npos
            || sCategory.find('\0') != std::string_view::npos || sPath.find('\0') != std::string_view::npos)
            return false;
        // A line the reader would refuse or skip is never written: one longer
        // than it reads, or a record it finds outside the resource root.
        const std::string_view sType = rRecord.m_pType ? rRecord.m_pType->GetNameText() : "NONE";
        if (sCategory.size() + sPath.size() + sType.size() + 2 > kUsedListLineMax
            || !oUsedRecordStaysUnderRoot(sCategory, sPath))
            return false;
        sText.append(sCategory).append("|").append(sPath).append("|").append(sType);
        // The line end of the engine's text files.
        sText += "\r\n";
    }
    const std::string sPath(oUsedView(a_Path));
    if (oFileExists(a_Path) && oIsReadOnly(a_Path) && !oClearReadOnly(a_Path))
        return false;
    const std::string sTemp = sPath + ".tmp~";
    FILE* pFile = nullptr;
    if (!oOpenFileHandle(&pFile, sTemp.c_str(), oSFileOpenMode(oEFileCreation::Any, oEFileAccess::Write, true)))
        return false;
    // Every byte must reach the file: a short write or a failed close
    // leaves the old list in place.
    bool bWritten = std::fwrite(sText.data(), 1, sText.size(), pFile) == sText.size();
    bWritten = std::fclose(pFile) == 0 && bWritten;
    // The finished list replaces the old one in one step; until then the
    // old list stays whole.
    oCString sFrom, sTo;
    oToSystemPath(oSStringRef(sTemp), sFrom);
    oToSystemPath(a_Path, sTo);
    if (!bWritten || !oPlatformReplaceFile(sFrom.GetText(), sTo.GetText()))
    {
        oDeleteFile(oSStringRef(sTemp), false);
        return false;
    }
    return true;
}

bool oSUsedResourceList::Read(oSStringRef a_Path)
{
    m_vRecords.Clear();
    const std::string sPath(oUsedView(a_Path));
    oCFileTextStream oStream;
    if (!oStream.Open(sPath.c_str()))
        return false;
    if (!oUsedReadLines(oStream, *this, a_Path))
    {
        m_vRecords.Clear();
        return false;
    }
    return true;
}
