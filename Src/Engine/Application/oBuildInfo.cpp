/*
 * Keeps one process-wide record of build label, code version and job, and formats it as version
 * text. At start a hook looks for the build info file, and its text is split into lines that each
 * set at most one field. Fields without a matching line keep their earlier values, and a later
 * line for the same field replaces an earlier one. A second hook empties the two strings at stop.
 */
#include "Engine/Application/oBuildInfo.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oProcessNames.h"

#include <climits>
#include <cstring>
#include <string_view>

namespace
{
oSBuildInfo& BuildInfoRecord()
{
    // Built on the first call, so the record is ready even when another file's static initialiser
    // asks for it.
    static oSBuildInfo s_oRecord = [] {
        oSBuildInfo oRecord;
        oRecord.m_sLabel = "Dev";
        return oRecord;
    }();
    return s_oRecord;
}

constexpr size_t s_uBuildInfoLineMax = 255;

bool BuildInfoIsSpace(char a_c)
{
    return a_c == ' ' || a_c == '\t' || a_c == '\n' || a_c == '\v' || a_c == '\f' || a_c == '\r';
}

// The rest of a line after its prefix, trailing spaces removed.
void BuildInfoAssignRest(oCString& a_rsOut, std::string_view a_sRest)
{
    // Only spaces are trimmed, so a trailing tab stays part of the value.
    while (!a_sRest.empty() && a_sRest.back() == ' ')
        a_sRest.remove_suffix(1);
    a_rsOut = oCString(oSStringRef(a_sRest));
}

// What "%d" after a space in a scan format accepts: white space, an optional
// sign, at least one digit. False (a_riOut unchanged) when nothing scans or
// the value leaves the int range.
bool BuildInfoScanInt(std::string_view a_sText, int32_t& a_riOut)
{
    size_t i = 0;
    while (i < a_sText.size() && BuildInfoIsSpace(a_sText[i]))
        ++i;
    bool bNegative = false;
    if (i < a_sText.size() && (a_sText[i] == '+' || a_sText[i] == '-'))
        bNegative = a_sText[i++] == '-';
    const size_t uFirstDigit = i;
    int64_t i64Value = 0;
    for (; i < a_sText.size() && a_sText[i] >= '0' && a_sText[i] <= '9'; ++i)
    {
        i64Value = i64Value * 10 + (a_sText[i] - '0');
        // Testing after each digit keeps the 64-bit value from overflowing on long input. The
        // extra 1 lets 2147483648 through for the sign step: with a minus it is the smallest int,
        // without one the range test below refuses it.
        if (i64Value > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (i == uFirstDigit)
        return false;
    if (bNegative)
        i64Value = -i64Value;
    if (i64Value > INT32_MAX || i64Value < INT32_MIN)
        return false;
    // Text after the digits is ignored, so "12abc" gives 12.
    a_riOut = int32_t(i64Value);
    return true;
}

bool BuildInfoStartsWith(std::string_view a_sLine, std::string_view a_sPrefix)
{
    return a_sLine.substr(0, a_sPrefix.size()) == a_sPrefix;
}
} // namespace

const oSBuildInfo& oGetBuildInfo()
{
    return BuildInfoRecord();
}

void oSetBuildLabel(const char* a_pLabel)
{
    BuildInfoRecord().m_sLabel = a_pLabel ? a_pLabel : "";
}

void oSetBuildCodeVersion(int32_t a_iVersion)
{
    BuildInfoRecord().m_iCodeVersion = a_iVersion;
}

void oSetBuildJobName(const char* a_pJobName)
{
    BuildInfoRecord().m_sJobName = a_pJobName ? a_pJobName : "";
}

void oSetBuildJobNumber(int32_t a_iNumber)
{
    BuildInfoRecord().m_iJobNumber = a_iNumber;
}

int32_t oGetBuildCodeVersion()
{
    return BuildInfoRecord().m_iCodeVersion;
}

const oCString& oGetBuildJobName()
{
    return BuildInfoRecord().m_sJobName;
}

int32_t oGetBuildJobNumber()
{
    return BuildInfoRecord().m_iJobNumber;
}

void oResetBuildInfo()
{
    oSBuildInfo& rRecord = BuildInfoRecord();
    rRecord.m_sLabel = "Dev";
    rRecord.m_iCodeVersion = 0;
    rRecord.m_sJobName = "";
    rRecord.m_iJobNumber = 0;
}

void oAppendShortVersionText(oCString& a_rsOut)
{
    const oSBuildInfo& rRecord = BuildInfoRecord();
    // With an empty label the text starts with the dot, as in ".42".
    if (rRecord.m_sLabel.Length() != 0)
        a_rsOut.Append(rRecord.m_sLabel);
    a_rsOut.AppendFormat(".%d", rRecord.m_iCodeVersion);
}

void oAppendVersionText(oCString& a_rsOut)
{
    oAppendShortVersionText(a_rsOut);
    a_rsOut.Append("  Master");
    const oSBuildInfo& rRecord = BuildInfoRecord();
    // The job number appears only along with a job name: "Dev.0  Master" without one, "Dev.0
    // Master Nightly 7" with one.
    if (rRecord.m_sJobName.Length() != 0)
        a_rsOut.AppendFormat(" %s %d", rRecord.m_sJobName.GetText(), rRecord.m_iJobNumber);
}

void oApplyBuildInfoLine(const char* a_pLine, size_t a_uLength)
{
    std::string_view sLine(a_pLine, a_uLength);
    // The length 3 is given explicitly because the set contains a zero character, at which a plain
    // C string would end.
    if (const size_t uEnd = sLine.find_first_of(std::string_view("\r\n\0", 3)); uEnd != std::string_view::npos)
        sLine = sLine.substr(0, uEnd);
    if (sLine.size() > s_uBuildInfoLineMax)
        sLine = sLine.substr(0, s_uBuildInfoLineMax);

    // The text prefixes include the space, so the value starts right after it. The number prefixes
    // leave it out because BuildInfoScanInt skips white space itself.
    constexpr std::string_view sLabel = "O_BUILD_LABEL ";
    constexpr std::string_view sJobName = "O_BUILD_JOB_NAME ";
    constexpr std::string_view sJobNumber = "O_BUILD_JOB_NUMBER";
    constexpr std::string_view sCodeVersion = "O_BUILD_CODE_VERSION";
    oSBuildInfo& rRecord = BuildInfoRecord();
    if (BuildInfoStartsWith(sLine, sLabel))
        BuildInfoAssignRest(rRecord.m_sLabel, sLine.substr(sLabel.size()));
    else if (BuildInfoStartsWith(sLine, sJobName))
        BuildInfoAssignRest(rRecord.m_sJobName, sLine.substr(sJobName.size()));
    else if (BuildInfoStartsWith(sLine, sJobNumber))
        BuildInfoScanInt(sLine.substr(sJobNumber.size()), rRecord.m_iJobNumber);
    else if (BuildInfoStartsWith(sLine, sCodeVersion))
        BuildInfoScanInt(sLine.substr(sCodeVersion.size()), rRecord.m_iCodeVersion);
}

void oApplyBuildInfoText(const char* a_pText, size_t a_uSize)
{
    size_t uStart = 0;
    while (uStart < a_uSize)
    {
        const void* pEnd = std::memchr(a_pText + uStart, '\n', a_uSize - uStart);
        // A last line without a newline runs to the end of the text. For "a", newline, "b" (size
        // 3) the lines start at 0 and 2, then uStart becomes 4 and the loop ends.
        const size_t uEnd = pEnd ? size_t(static_cast<const char*>(pEnd) - a_pText) : a_uSize;
        oApplyBuildInfoLine(a_pText + uStart, uEnd - uStart);
        uStart = uEnd + 1;
    }
}

namespace
{
bool BuildInfoReadFile(const oCString& a_rsPath)
{
    if (oGetFileSizeByName(a_rsPath) > oBuildInfoMaxFileSize)
        return false;
    oCTVector<uint8_t> vBytes;
    // The size is tested again on the bytes really read, since the file can change after the first
    // test, which avoids loading a huge file.
    if (!oReadFileBytes(a_rsPath.GetText(), vBytes) || vBytes.Count() > oBuildInfoMaxFileSize)
        return false;
    oApplyBuildInfoText(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count());
    return true;
}
} // namespace

bool oReadBuildInfoFile(const oCString& a_rsExecutableFolder, const oCString& a_rsResourceRoot)
{
    oCString sPath(a_rsExecutableFolder, oCString(oBuildInfoFileName));
    if (!oFileExists(sPath))
    {
        if (a_rsResourceRoot.Length() == 0)
            return false;
        sPath.AssignConcat(a_rsResourceRoot, oCString(oBuildInfoFileName));
        if (!oFileExists(sPath))
            return false;
    }
    // The resource root is tried only when the executable's folder has no such file; a file there
    // that cannot be read does not lead to a second try.
    return BuildInfoReadFile(sPath);
}

void oBuildInfoHook(bool a_bStart)
{
    if (!a_bStart)
        return;
    oCString sFolder;
    oAppendExecutableFolder(sFolder);
    oReadBuildInfoFile(sFolder, oGetResourceRootPath());
}

void oBuildInfoClearHook(bool a_bStart)
{
    if (a_bStart)
        return;
    // The two numbers stay as they are, so version text made after this point has no label or job
    // name.
    BuildInfoRecord().m_sLabel = "";
    BuildInfoRecord().m_sJobName = "";
}

namespace
{
oSInitHook s_oBuildInfoHook(&oBuildInfoHook, oBuildInfoHookPriority);
oSInitHook s_oBuildInfoClearHook(&oBuildInfoClearHook, oBuildInfoClearHookPriority);
} // namespace
