/*
 * Keeps registry-like string values in one text file, which is loaded whole for every read and
 * every write; only the path override stays in memory. A write loads the entries, changes or adds
 * one, formats them all, checks the size, writes a temporary file and puts it in place of the old
 * one. Each failure on that path returns before the stored file is touched or leaves it to the
 * replace call. The parser and the formatter must change together, since a file the parser refuses
 * also blocks all later writes.
 */
#include "Engine/Application/oRegistry.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Platform/Files/oPlatformFileSystem.h"

#include <cstring>
#include <unistd.h>

namespace
{
constexpr const char* s_pRegistryHeader = "KorvelRegistry 1";
// The order matters: oGetRegistryRootName picks these names by index. IsRegistryRootName accepts
// just these spellings, in this case.
constexpr const char* s_apRegistryRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                                 "HKEY_USERS", "HKEY_CURRENT_CONFIG"};

oCString& RegistryPathOverride()
{
    static oCString s_sPath;
    return s_sPath;
}

bool IsRegistryRootName(const std::string& a_sName)
{
    for (const char* pName : s_apRegistryRootNames)
        if (a_sName == pName)
            return true;
    return false;
}

// Folds only A to Z by hand, so the result does not depend on the locale, and bytes of non-ASCII
// characters must match exactly. The length test comes first and keeps the loop inside both texts.
bool RegistryNamesEqual(const std::string& a_sA, const char* a_pB)
{
    const size_t uLength = std::strlen(a_pB);
    if (a_sA.size() != uLength)
        return false;
    for (size_t i = 0; i < uLength; ++i)
    {
        char cA = a_sA[i], cB = a_pB[i];
        if (cA >= 'A' && cA <= 'Z')
            cA = char(cA - 'A' + 'a');
        if (cB >= 'A' && cB <= 'Z')
            cB = char(cB - 'A' + 'a');
        if (cA != cB)
            return false;
    }
    return true;
}

// Leaves no raw tab or line feed in the field, as the parser splits on them. The backslash must be
// doubled too: a key such as "Software\tools" would otherwise read back with a tab in place of its
// "\t".
void AppendRegistryField(std::string& a_rsOut, const std::string& a_sField)
{
    for (char c : a_sField)
    {
        switch (c)
        {
        case '\\': a_rsOut += "\\\\"; break;
        case '\t': a_rsOut += "\\t"; break;
        case '\n': a_rsOut += "\\n"; break;
        case '\r': a_rsOut += "\\r"; break;
        default: a_rsOut += c; break;
        }
    }
}

// Splits one line (without its line feed) into its unescaped fields.
bool ParseRegistryLine(const char* a_pLine, size_t a_uLength, std::vector<std::string>& a_rvFields)
{
    // Starts with one empty field and opens another at each raw tab, so an empty value name
    // between two tabs survives as an empty string.
    a_rvFields.assign(1, std::string());
    for (size_t i = 0; i < a_uLength; ++i)
    {
        // A raw carriage return or zero byte refuses the line, so a file saved with CR LF line
        // ends is not accepted.
        const char c = a_pLine[i];
        if (c == '\t')
        {
            // Three tabs make four fields; a fourth tab refuses the line at once.
            if (a_rvFields.size() == 4)
                return false;
            a_rvFields.emplace_back();
        }
        else if (c == '\\')
        {
            // Moves on to the escaped character. A backslash at the very end of the line has none,
            // and the test keeps the read below inside the line.
            if (++i == a_uLength)
                return false;
            switch (a_pLine[i])
            {
            case '\\': a_rvFields.back() += '\\'; break;
            case 't': a_rvFields.back() += '\t'; break;
            case 'n': a_rvFields.back() += '\n'; break;
            case 'r': a_rvFields.back() += '\r'; break;
            default: return false;
            }
        }
        else if (c == '\r' || c == '\0')
            return false;
        else
            a_rvFields.back() += c;
    }
    return a_rvFields.size() == 4;
}

void RegistryFilePath(oCString& a_rsOut)
{
    if (!RegistryPathOverride().IsEmpty())
    {
        a_rsOut.Assign(RegistryPathOverride());
        return;
    }
    a_rsOut.AssignCStr("");
    oGetUserFolder(a_rsOut);
    a_rsOut.AppendCStr("Halberon\\Registry.txt");
}

// Reads the file's values: true with none for a missing file, false for one
// that cannot be read as the format.
bool LoadRegistryFile(const oCString& a_rsPath, std::vector<oSRegistryEntry>& a_rvOut)
{
    a_rvOut.clear();
    // A missing file counts as an empty registry, which lets the first write create it. A folder
    // of that name is a failure instead, so it is not mistaken for an empty registry.
    if (!oFileExists(a_rsPath))
        return !oFolderExists(a_rsPath);
    // Tested before reading, so an oversized file is not brought into memory.
    if (oGetFileSizeByName(a_rsPath) > oRegistryFileMaxSize)
        return false;
    oCTVector<uint8_t> vBytes;
    if (!oReadFileBytes(a_rsPath.GetText(), vBytes))
        return false;
    return oParseRegistryText(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count(), a_rvOut);
}

oSRegistryEntry* FindRegistryEntry(std::vector<oSRegistryEntry>& a_rvEntries, const char* a_pRoot, const char* a_pKey,
                                   const char* a_pName)
{
    // The first match wins: if the file holds the same value twice, only the first line is read or
    // updated. The returned pointer leads into the vector and holds only until the vector grows or
    // is destroyed.
    for (oSRegistryEntry& rEntry : a_rvEntries)
        if (rEntry.m_sRoot == a_pRoot && RegistryNamesEqual(rEntry.m_sKey, a_pKey) &&
            RegistryNamesEqual(rEntry.m_sName, a_pName))
            return &rEntry;
    return nullptr;
}
} // namespace

const char* oGetRegistryRootName(uint32_t a_uRoot)
{
    switch (a_uRoot)
    {
    case oERegistryRoot_ClassesRoot: return s_apRegistryRootNames[0];
    case oERegistryRoot_CurrentUser: return s_apRegistryRootNames[1];
    case oERegistryRoot_LocalMachine: return s_apRegistryRootNames[2];
    case oERegistryRoot_CurrentConfig: return s_apRegistryRootNames[4];
    default: return s_apRegistryRootNames[3];
    }
}

bool oParseRegistryText(const char* a_pData, size_t a_uSize, std::vector<oSRegistryEntry>& a_rvOut)
{
    a_rvOut.clear();
    if (!a_pData || a_uSize > oRegistryFileMaxSize)
        return false;
    std::vector<std::string> vFields;
    bool bHeader = true;
    size_t uStart = 0;
    while (uStart < a_uSize)
    {
        const void* pEnd = std::memchr(a_pData + uStart, '\n', a_uSize - uStart);
        // Every line, the last included, ends with a line feed.
        if (!pEnd)
        {
            // Drops the entries read so far, so a failure never hands out part of a file.
            a_rvOut.clear();
            return false;
        }
        // For the header line, uEnd is 16 and uLength 16, and the next line starts at 17, past the
        // line feed.
        const size_t uEnd = size_t(static_cast<const char*>(pEnd) - a_pData);
        const char* pLine = a_pData + uStart;
        const size_t uLength = uEnd - uStart;
        uStart = uEnd + 1;
        if (bHeader)
        {
            // Comparing the lengths first keeps memcmp inside both texts.
            if (uLength != std::strlen(s_pRegistryHeader) || std::memcmp(pLine, s_pRegistryHeader, uLength) != 0)
                return false;
            bHeader = false;
            continue;
        }
        if (!ParseRegistryLine(pLine, uLength, vFields) || !IsRegistryRootName(vFields[0]))
        {
            a_rvOut.clear();
            return false;
        }
        // Moving the strings out is fine because ParseRegistryLine assigns the field list anew for
        // each line.
        a_rvOut.push_back({std::move(vFields[0]), std::move(vFields[1]), std::move(vFields[2]), std::move(vFields[3])});
    }
    // Text of zero bytes never enters the loop and is refused here, while the header line alone is
    // a valid registry without values.
    if (bHeader)
        return false;
    return true;
}

std::string oFormatRegistryText(const std::vector<oSRegistryEntry>& a_rvEntries)
{
    std::string sOut = s_pRegistryHeader;
    sOut += '\n';
    for (const oSRegistryEntry& rEntry : a_rvEntries)
    {
        AppendRegistryField(sOut, rEntry.m_sRoot);
        sOut += '\t';
        AppendRegistryField(sOut, rEntry.m_sKey);
        sOut += '\t';
        AppendRegistryField(sOut, rEntry.m_sName);
        sOut += '\t';
        AppendRegistryField(sOut, rEntry.m_sText);
        sOut += '\n';
    }
    return sOut;
}

bool oWriteRegistryString(uint32_t a_uRoot, const char* a_pKey, const char* a_pValueName, const char* a_pText)
{
    // An empty text is a value like any other and is stored; an empty key is refused. A null value
    // name is treated as the empty name.
    if (!a_pKey || !*a_pKey || !a_pText)
        return false;
    const char* pName = a_pValueName ? a_pValueName : "";
    oCString sPath;
    RegistryFilePath(sPath);
    std::vector<oSRegistryEntry> vEntries;
    if (!LoadRegistryFile(sPath, vEntries))
        return false;
    const char* pRoot = oGetRegistryRootName(a_uRoot);
    // An update changes the text alone, so key and name keep the spelling they were first stored
    // with, whatever case the caller uses now.
    if (oSRegistryEntry* pEntry = FindRegistryEntry(vEntries, pRoot, a_pKey, pName))
        pEntry->m_sText = a_pText;
    else
        vEntries.push_back({pRoot, a_pKey, pName, a_pText});
    const std::string sText = oFormatRegistryText(vEntries);
    // The loader refuses a larger file, so storing one would make every later read and write fail.
    if (sText.size() > oRegistryFileMaxSize)
        return false;

    // The file's folder in engine form (backslashes), as the folder helpers take it.
    sPath.ReplaceChar('/', '\\');
    const char* pLastSeparator = std::strrchr(sPath.GetText(), '\\');
    if (pLastSeparator)
    {
        oCString sFolder;
        // The + 1 keeps the trailing backslash in the folder's path. The outcome of the creation
        // is not looked at, as a folder that is still missing makes the write below fail.
        sFolder.AppendRange(sPath, 0, uint32_t(pLastSeparator - sPath.GetText() + 1));
        oCreateFolderRecursive(sFolder, false);
    }
    oCString sTemp(sPath);
    // The process id keeps two processes from writing to the same temporary file, as in
    // "Registry.txt.123.tmp".
    sTemp.AppendFormat(".%d.tmp", int(::getpid()));
    if (!oWriteFileBytes(sTemp.GetText(), sText.data(), uint32_t(sText.size())))
    {
        // Removes whatever part of the copy was written; the stored file has not been touched at
        // this point.
        oDeleteFile(sTemp, false);
        return false;
    }
    oCString sFrom, sTo;
    // The platform call is given system paths, unlike the file helpers above, which get the engine
    // form.
    oToSystemPath(sTemp, sFrom);
    oToSystemPath(sPath, sTo);
    if (!oPlatformReplaceFile(sFrom.GetText(), sTo.GetText()))
    {
        oDeleteFile(sTemp, false);
        return false;
    }
    return true;
}

bool oReadRegistryString(uint32_t a_uRoot, const char* a_pKey, const char* a_pValueName, oCString& a_rsOut)
{
    // Unlike in a write, an empty key is let through; it finds nothing unless the file has a line
    // with an empty key.
    if (!a_pKey)
        return false;
    oCString sPath;
    RegistryFilePath(sPath);
    std::vector<oSRegistryEntry> vEntries;
    if (!LoadRegistryFile(sPath, vEntries))
        return false;
    const oSRegistryEntry* pEntry =
        FindRegistryEntry(vEntries, oGetRegistryRootName(a_uRoot), a_pKey, a_pValueName ? a_pValueName : "");
    if (!pEntry)
        return false;
    a_rsOut.AssignCStr(pEntry->m_sText.c_str());
    return true;
}

void oSetRegistryFilePath(const char* a_pPath)
{
    RegistryPathOverride().AssignCStr(a_pPath ? a_pPath : "");
}

void oGetRegistryFilePath(oCString& a_rsOut)
{
    RegistryFilePath(a_rsOut);
}

void oGetVisualStudioKey(const oSVisualStudioVersion& a_rVersion, oCString& a_rsOut)
{
    a_rsOut.AssignCStr("Software\\Microsoft\\VisualStudio\\");
    a_rsOut.AppendFormat("%u.%u", a_rVersion.m_uMajor, a_rVersion.m_uMinor);
}

void oGetVisualStudioStepOverKey(const oSVisualStudioVersion& a_rVersion, oCString& a_rsOut)
{
    // Major 7 and minor 1 give a key ending in "\7.1", to which the step-over part is added.
    oGetVisualStudioKey(a_rVersion, a_rsOut);
    a_rsOut.AppendCStr("\\NativeDE\\StepOver");
}

bool oFindVisualStudioFolder(const oSVisualStudioVersion&, oCString&)
{
    // The output is left untouched, so a caller must test the answer before using it.
    return false;
}

bool oFindNewestVisualStudio(oSVisualStudioVersion&)
{
    return false;
}
