#include "Kernel/Text/oPath.h"

#include "Kernel/Text/oCTString.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <type_traits>

namespace
{
template<typename T>
uint32_t Code(T a_c)
{
    return uint32_t(std::make_unsigned_t<T>(a_c));
}

template<typename T>
bool IsSeparator(T a_c)
{
    return a_c == T('\\') || a_c == T('/');
}

template<typename T>
oSTStringRef<T> View(const T* a_pText, uint32_t a_uLength)
{
    return oSTStringRef<T>(a_pText, a_uLength, false, true);
}

template<typename T>
bool IsPathCharT(T a_c)
{
    const uint32_t u = Code(a_c);
    if (u < 32 || u > 126)
        return false;
    switch (u)
    {
    case '"':
    case '*':
    case ':':
    case '<':
    case '>':
    case '?':
    case '|': return false;
    default: return true;
    }
}

template<typename T>
bool IsValidPathTextT(oSTStringRef<T> a_sText)
{
    for (uint32_t i = 0; i < a_sText.Length(); ++i)
    {
        if (!IsPathCharT(a_sText[i]))
            return false;
    }
    return true;
}

template<typename T>
uint32_t NameCharClassT(T a_c)
{
    const uint32_t u = Code(a_c);
    if (u < 32 || u > 126)
        return 2;
    switch (u)
    {
    case '"':
    case '%':
    case '*':
    case '<':
    case '>':
    case '?':
    case '|': return 2;
    case '@': return 1;
    default: return 0;
    }
}

template<typename T>
int32_t FindClassT(oSTStringRef<T> a_sText, uint32_t a_uClass)
{
    for (uint32_t i = 0; i < a_sText.Length(); ++i)
    {
        if (NameCharClassT(a_sText[i]) == a_uClass)
            return int32_t(i);
    }
    return -1;
}

// Index just after the last separator, 0 when none.
template<typename T>
uint32_t FileNameStart(oSTStringRef<T> a_sPath)
{
    for (uint32_t i = a_sPath.Length(); i > 0; --i)
    {
        if (IsSeparator(a_sPath[i - 1]))
            return i;
    }
    return 0;
}

template<typename T>
oSTStringRef<T> FileNameViewT(oSTStringRef<T> a_sPath)
{
    const uint32_t uStart = FileNameStart(a_sPath);
    return View(a_sPath.GetText() + uStart, a_sPath.Length() - uStart);
}

template<typename T>
oSTStringRef<T> ExtensionT(oSTStringRef<T> a_sPath)
{
    for (uint32_t i = a_sPath.Length(); i > 0; --i)
    {
        if (a_sPath[i - 1] == T('.'))
            return View(a_sPath.GetText() + i - 1, a_sPath.Length() - (i - 1));
    }
    return oSTStringRef<T>();
}

template<typename T>
oSTStringRef<T> FileExtensionT(oSTStringRef<T> a_sPath)
{
    for (uint32_t i = FileNameStart(a_sPath); i < a_sPath.Length(); ++i)
    {
        if (a_sPath[i] == T('.'))
            return View(a_sPath.GetText() + i, a_sPath.Length() - i);
    }
    return oSTStringRef<T>();
}

template<typename T>
bool IsAbsoluteT(oSTStringRef<T> a_sPath)
{
    if (a_sPath.Length() > 0 && IsSeparator(a_sPath[0]))
        return true;
    for (uint32_t i = 0; i < a_sPath.Length(); ++i)
    {
        if (a_sPath[i] == T(':'))
            return true;
    }
    return false;
}

template<typename T>
bool EndsWithSeparatorT(oSTStringRef<T> a_sPath)
{
    return a_sPath.Length() > 0 && IsSeparator(a_sPath[a_sPath.Length() - 1]);
}

template<typename T>
bool IsDotEntryT(oSTStringRef<T> a_sPath)
{
    const uint32_t uLength = a_sPath.Length();
    if (uLength == 0 || a_sPath[0] != T('.'))
        return false;
    if (uLength == 1 || (uLength == 2 && IsSeparator(a_sPath[1])))
        return true;
    if (a_sPath[1] != T('.'))
        return false;
    return uLength == 2 || (uLength == 3 && IsSeparator(a_sPath[2]));
}

template<typename T>
uint32_t LowerAscii(T a_c)
{
    const uint32_t u = Code(a_c);
    return (u >= 'A' && u <= 'Z') ? u + 32 : u;
}

template<typename T>
bool MatchesSuffixesT(oSTStringRef<T> a_sName, oSTStringRef<T> a_sPatterns)
{
    const uint32_t uNameLength = a_sName.Length();
    uint32_t uStart = 0;
    while (uStart <= a_sPatterns.Length())
    {
        uint32_t uEnd = uStart;
        while (uEnd < a_sPatterns.Length() && a_sPatterns[uEnd] != T(';'))
            ++uEnd;
        const uint32_t uPatternLength = uEnd - uStart;
        if (uPatternLength > 0 && uPatternLength < uNameLength)
        {
            uint32_t uFirst = uStart;
            if (a_sPatterns[uFirst] == T('*'))
                ++uFirst;
            const uint32_t uSuffixLength = uEnd - uFirst;
            const uint32_t uNameFrom = uNameLength - uSuffixLength;
            bool bMatch = true;
            for (uint32_t i = 0; i < uSuffixLength && bMatch; ++i)
                bMatch = LowerAscii(a_sName[uNameFrom + i]) == LowerAscii(a_sPatterns[uFirst + i]);
            if (bMatch)
                return true;
        }
        uStart = uEnd + 1;
    }
    return false;
}
} // namespace

bool oIsPathChar(char a_c) { return IsPathCharT(a_c); }
bool oIsPathChar(char16_t a_c) { return IsPathCharT(a_c); }
bool oIsValidPathText(oSStringRef a_sText) { return IsValidPathTextT(a_sText); }
bool oIsValidPathText(oSWStringRef a_sText) { return IsValidPathTextT(a_sText); }
uint32_t oGetNameCharClass(char a_c) { return NameCharClassT(a_c); }
uint32_t oGetNameCharClass(char16_t a_c) { return NameCharClassT(a_c); }
int32_t oFindNameMarker(oSStringRef a_sText) { return FindClassT(a_sText, 1); }
int32_t oFindNameMarker(oSWStringRef a_sText) { return FindClassT(a_sText, 1); }
int32_t oFindForbiddenNameChar(oSStringRef a_sText) { return FindClassT(a_sText, 2); }
int32_t oFindForbiddenNameChar(oSWStringRef a_sText) { return FindClassT(a_sText, 2); }
oSStringRef oGetFileNameView(oSStringRef a_sPath) { return FileNameViewT(a_sPath); }
oSWStringRef oGetFileNameView(oSWStringRef a_sPath) { return FileNameViewT(a_sPath); }
oSStringRef oPathGetExtension(oSStringRef a_sPath) { return ExtensionT(a_sPath); }
oSWStringRef oPathGetExtension(oSWStringRef a_sPath) { return ExtensionT(a_sPath); }
oSStringRef oPathGetFileExtension(oSStringRef a_sPath) { return FileExtensionT(a_sPath); }
oSWStringRef oPathGetFileExtension(oSWStringRef a_sPath) { return FileExtensionT(a_sPath); }
bool oPathIsAbsolute(oSStringRef a_sPath) { return IsAbsoluteT(a_sPath); }
bool oPathIsAbsolute(oSWStringRef a_sPath) { return IsAbsoluteT(a_sPath); }
bool oPathEndsWithSeparator(oSStringRef a_sPath) { return EndsWithSeparatorT(a_sPath); }
bool oPathEndsWithSeparator(oSWStringRef a_sPath) { return EndsWithSeparatorT(a_sPath); }
bool oPathIsDotEntry(oSStringRef a_sPath) { return IsDotEntryT(a_sPath); }
bool oPathIsDotEntry(oSWStringRef a_sPath) { return IsDotEntryT(a_sPath); }
bool oPathMatchesSuffixes(oSStringRef a_sFileName, oSStringRef a_sPatterns)
{
    return MatchesSuffixesT(a_sFileName, a_sPatterns);
}
bool oPathMatchesSuffixes(oSWStringRef a_sFileName, oSWStringRef a_sPatterns)
{
    return MatchesSuffixesT(a_sFileName, a_sPatterns);
}

namespace
{
template<typename T>
oCTString<T> Copy(oSTStringRef<T> a_sText, uint32_t a_uStart, uint32_t a_uCount)
{
    oCTString<T> sOut;
    sOut.AppendRange(a_sText, a_uStart, a_uCount);
    return sOut;
}

template<typename T>
oCTString<T> RemoveExtensionT(oSTStringRef<T> a_sPath)
{
    const oSTStringRef<T> sExtension = FileExtensionT(a_sPath);
    return Copy(a_sPath, 0, a_sPath.Length() - sExtension.Length());
}

template<typename T>
oCTString<T> FolderT(oSTStringRef<T> a_sPath)
{
    const uint32_t uLength = a_sPath.Length();
    for (uint32_t i = uLength >= 2 ? uLength - 1 : 0; i > 0; --i)
    {
        if (IsSeparator(a_sPath[i - 1]))
            return Copy(a_sPath, 0, i);
    }
    return oCTString<T>();
}

template<typename T>
oCTString<T> LastFolderNameT(oSTStringRef<T> a_sPath)
{
    const uint32_t uLength = a_sPath.Length();
    if (uLength < 2)
        return oCTString<T>();
    uint32_t uLast = uLength;
    for (uint32_t i = uLength - 1; i >= 1; --i)
    {
        if (IsSeparator(a_sPath[i]))
        {
            uLast = i;
            break;
        }
    }
    if (uLast == uLength)
        return oCTString<T>();
    uint32_t uStart = 0;
    for (uint32_t i = uLast; i > 0; --i)
    {
        if (IsSeparator(a_sPath[i - 1]))
        {
            uStart = i;
            break;
        }
    }
    return Copy(a_sPath, uStart, uLast + 1 - uStart);
}

template<typename T>
void ToBackslashesT(oCTString<T>& a_rsPath)
{
    a_rsPath.ReplaceChar(T('/'), T('\\'));
}

template<typename T>
void UnquoteT(oCTString<T>& a_rsPath)
{
    if (a_rsPath.Length() == 0 || a_rsPath[0] != T('"'))
        return;
    a_rsPath.RemoveLastChar();
    if (a_rsPath.Length() > 0)
        a_rsPath.RemoveFirstChar();
}

template<typename T>
void AppendSeparatorT(oCTString<T>& a_rsPath, T a_cSeparator)
{
    if (!EndsWithSeparatorT(oSTStringRef<T>(a_rsPath)))
        a_rsPath.AppendChar(a_cSeparator);
}
} // namespace

oCTString<char> oGetFileName(oSStringRef a_sPath) { return RemoveExtensionT(FileNameViewT(a_sPath)); }
oCTString<char16_t> oGetFileName(oSWStringRef a_sPath) { return RemoveExtensionT(FileNameViewT(a_sPath)); }
oCTString<char> oPathGetFolder(oSStringRef a_sPath) { return FolderT(a_sPath); }
oCTString<char16_t> oPathGetFolder(oSWStringRef a_sPath) { return FolderT(a_sPath); }
oCTString<char> oPathGetLastFolderName(oSStringRef a_sPath) { return LastFolderNameT(a_sPath); }
oCTString<char16_t> oPathGetLastFolderName(oSWStringRef a_sPath) { return LastFolderNameT(a_sPath); }
oCTString<char> oPathRemoveExtension(oSStringRef a_sPath) { return RemoveExtensionT(a_sPath); }
oCTString<char16_t> oPathRemoveExtension(oSWStringRef a_sPath) { return RemoveExtensionT(a_sPath); }
void oPathToBackslashes(oCTString<char>& a_rsPath) { ToBackslashesT(a_rsPath); }
void oPathToBackslashes(oCTString<char16_t>& a_rsPath) { ToBackslashesT(a_rsPath); }
void oPathUnquote(oCTString<char>& a_rsPath) { UnquoteT(a_rsPath); }
void oPathUnquote(oCTString<char16_t>& a_rsPath) { UnquoteT(a_rsPath); }
void oPathAppendSeparator(oCTString<char>& a_rsPath, char a_cSeparator) { AppendSeparatorT(a_rsPath, a_cSeparator); }
void oPathAppendSeparator(oCTString<char16_t>& a_rsPath, char16_t a_cSeparator)
{
    AppendSeparatorT(a_rsPath, a_cSeparator);
}

oCTString<char> oGetEngineTempFolder()
{
    const char* pcSystem = std::getenv("TMPDIR");
    oCTString<char> sFolder(pcSystem && *pcSystem ? pcSystem : "/tmp");
    oPathAppendSeparator(sFolder);
    sFolder.Append("Halberon/");
    // An existing folder is fine; anything else shows when files are made in it.
    mkdir(sFolder.GetText(), 0700);
    return sFolder;
}

oCTString<char> oMakeTempFileName()
{
    oCTString<char> sPath = oGetEngineTempFolder();
    sPath.Append("tmpXXXXXX");
    const int iFile = mkstemp(sPath.GetWritableData());
    if (iFile < 0)
        return oCTString<char>();
    close(iFile);
    return sPath;
}
