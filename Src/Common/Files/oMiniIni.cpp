#include "Common/Files/oMiniIni.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oOpenFileHandle.h"
#include "Kernel/Text/oWideChar.h"
#include "Platform/Files/oPlatformFileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
constexpr int kLineCapacity = 512;     // 510 characters, a line feed, the terminator
constexpr size_t kMaxKey = 508;
constexpr size_t kMaxSectionName = 507;
constexpr size_t kMaxLine = 510;       // characters before the line end

bool IsBlank(char a_c)
{
    return static_cast<unsigned char>(a_c) <= 32;
}

std::string_view TrimLeft(std::string_view a_s)
{
    while (!a_s.empty() && IsBlank(a_s.front()))
        a_s.remove_prefix(1);
    return a_s;
}

std::string_view TrimRight(std::string_view a_s)
{
    while (!a_s.empty() && IsBlank(a_s.back()))
        a_s.remove_suffix(1);
    return a_s;
}

std::string_view StripLineEnd(std::string_view a_s)
{
    while (!a_s.empty() && (a_s.back() == '\n' || a_s.back() == '\r'))
        a_s.remove_suffix(1);
    return a_s;
}

bool EqualNoCase(std::string_view a_A, std::string_view a_B)
{
    return oSStringRef(a_A).EqualsNoCase(oSStringRef(a_B));
}

enum class oELineKind
{
    Blank,
    Section,
    Comment,
    Entry,
    Other
};

// One parsed line; the views point into the line text.
struct oSIniLine
{
    oELineKind m_eKind = oELineKind::Blank;
    std::string_view m_sName;  // section name or key
    std::string_view m_sValue; // raw value text after the separator, before comment removal
};

oSIniLine ParseLine(std::string_view a_sLine)
{
    oSIniLine oLine;
    std::string_view s = TrimLeft(StripLineEnd(a_sLine));
    if (s.empty())
        return oLine;
    if (s[0] == '[')
    {
        oLine.m_eKind = oELineKind::Section;
        size_t uClose = s.find(']');
        // A header without its closing bracket takes the rest of the line as name.
        oLine.m_sName = s.substr(1, uClose == std::string_view::npos ? std::string_view::npos : uClose - 1);
        return oLine;
    }
    if (s[0] == ';' || s[0] == '#')
    {
        oLine.m_eKind = oELineKind::Comment;
        return oLine;
    }
    size_t uSeparator = s.find('=');
    if (uSeparator == std::string_view::npos)
        uSeparator = s.find(':');
    if (uSeparator == std::string_view::npos)
    {
        oLine.m_eKind = oELineKind::Other;
        return oLine;
    }
    oLine.m_eKind = oELineKind::Entry;
    oLine.m_sName = TrimRight(s.substr(0, uSeparator));
    oLine.m_sValue = s.substr(uSeparator + 1);
    return oLine;
}

// The value of an entry by the grammar: comment cut, blanks trimmed, quotes removed.
std::string CutValue(std::string_view a_sRaw)
{
    std::string_view s = TrimLeft(a_sRaw);
    bool bQuoted = false;
    size_t uEnd = 0;
    for (; uEnd < s.size(); ++uEnd)
    {
        char c = s[uEnd];
        if (c == '"')
        {
            if (uEnd + 1 < s.size() && s[uEnd + 1] == '"')
            {
                ++uEnd; // two double quotes in a row are taken as they are
                continue;
            }
            bQuoted = !bQuoted;
        }
        else if (c == '\\' && uEnd + 1 < s.size() && s[uEnd + 1] == '"')
            ++uEnd; // an escaped double quote does not toggle quoting
        else if (!bQuoted && (c == ';' || c == '#'))
            break;
    }
    s = TrimRight(s.substr(0, uEnd));
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
    {
        s = s.substr(1, s.size() - 2);
        std::string sOut;
        for (size_t i = 0; i < s.size(); ++i)
        {
            if ((s[i] == '\\' || s[i] == '"') && i + 1 < s.size() && s[i + 1] == '"')
                ++i;
            sOut += s[i];
        }
        return sOut;
    }
    return std::string(s);
}

// The ini file opened for reading, closed at scope end.
struct oSIniReader
{
    FILE* m_pFile = nullptr;
    char m_aLine[kLineCapacity];

    explicit oSIniReader(const char* a_pPath)
    {
        if (a_pPath)
            oOpenFileHandle(&m_pFile, a_pPath, oSFileOpenMode(oEFileCreation::Existing, oEFileAccess::Read, false));
    }
    ~oSIniReader()
    {
        if (m_pFile)
            std::fclose(m_pFile);
    }
    // The next line; false at the end, on a read error and on a line too long.
    bool Next(std::string_view& a_sLine)
    {
        bool bAtEof = false;
        if (!oReadFileLine(&m_pFile, m_aLine, kLineCapacity, &bAtEof))
            return false;
        a_sLine = std::string_view(m_aLine);
        return true;
    }
};

// Finds a section by name (or index) and then an entry by key (or index).
// With a_iKeyIndex < 0 and a null key only the section is looked for.
// Returns true on a hit and fills a_sResult with the value, the section name
// (section index asked, no key) or the key (key index asked).
bool oIniFindKey(const char* a_pFile, const char* a_pSection, int a_iSectionIndex, const char* a_pKey,
                 int a_iKeyIndex, std::string& a_sResult)
{
    oSIniReader oReader(a_pFile);
    if (!oReader.m_pFile)
        return false;
    std::string_view sLine;
    const bool bNamedSection = a_pSection && a_pSection[0];
    if (bNamedSection || a_iSectionIndex >= 0)
    {
        int iHeader = 0;
        for (;;)
        {
            if (!oReader.Next(sLine))
                return false;
            oSIniLine oLine = ParseLine(sLine);
            if (oLine.m_eKind != oELineKind::Section)
                continue;
            bool bMatch = a_iSectionIndex >= 0 ? iHeader == a_iSectionIndex : EqualNoCase(oLine.m_sName, a_pSection);
            ++iHeader;
            if (!bMatch)
                continue;
            if (a_iSectionIndex >= 0)
            {
                a_sResult.assign(oLine.m_sName);
                return true;
            }
            break;
        }
    }
    int iEntry = 0;
    while (oReader.Next(sLine))
    {
        oSIniLine oLine = ParseLine(sLine);
        if (oLine.m_eKind == oELineKind::Section)
            return false;
        if (oLine.m_eKind != oELineKind::Entry)
            continue;
        if (a_iKeyIndex >= 0)
        {
            if (iEntry++ == a_iKeyIndex)
            {
                a_sResult.assign(oLine.m_sName);
                return true;
            }
        }
        else if (a_pKey && EqualNoCase(oLine.m_sName, a_pKey))
        {
            a_sResult = CutValue(oLine.m_sValue);
            return true;
        }
    }
    return false;
}

int CopyOut(std::string_view a_s, char* a_pBuffer, int a_iSize)
{
    size_t uCount = a_s.size() < size_t(a_iSize - 1) ? a_s.size() : size_t(a_iSize - 1);
    std::memcpy(a_pBuffer, a_s.data(), uCount);
    a_pBuffer[uCount] = 0;
    return int(uCount);
}

bool HasLineBreak(const char* a_p)
{
    return a_p && std::strpbrk(a_p, "\r\n") != nullptr;
}

// A key the reader would not read back as the same entry: after its leading
// blanks it begins a section header or a comment, or it holds the separator,
// so that writing it would forge a section, a comment or another key.
bool IsForgingKey(const char* a_pKey)
{
    if (!a_pKey)
        return false;
    // The reader drops blanks around a key, so a key with them would be
    // written and then never found again under its own name.
    const std::size_t uLength = std::strlen(a_pKey);
    if (uLength != 0
        && (static_cast<unsigned char>(a_pKey[0]) <= 32 || static_cast<unsigned char>(a_pKey[uLength - 1]) <= 32))
        return true;
    const std::string_view sKey = TrimLeft(a_pKey);
    return (!sKey.empty() && (sKey[0] == '[' || sKey[0] == ';' || sKey[0] == '#'))
           || sKey.find('=') != std::string_view::npos;
}

// A section name whose header would read back as another name: the reader's
// name ends at the first closing bracket.
bool IsForgingSection(const char* a_pSection)
{
    return a_pSection && std::strchr(a_pSection, ']') != nullptr;
}

// The writer's side: the temporary file and what has been written to it.
struct oSIniWriter
{
    FILE* m_pFile = nullptr;
    bool m_bWroteLine = false;
    bool m_bFailed = false;

    void Line(std::string_view a_s)
    {
        if (std::fwrite(a_s.data(), 1, a_s.size(), m_pFile) != a_s.size() || std::fputc('\n', m_pFile) == EOF)
            m_bFailed = true;
        m_bWroteLine = true;
    }
    // A header, after an empty line unless it is the first line written.
    void Header(std::string_view a_sLine)
    {
        if (m_bWroteLine)
            Line("");
        Line(a_sLine);
    }
};

std::string HeaderLine(const char* a_pSection)
{
    std::string_view sName(a_pSection);
    std::string sLine("[");
    sLine.append(sName.substr(0, kMaxSectionName));
    sLine += ']';
    return sLine;
}

std::string EntryLine(const char* a_pKey, const char* a_pValue)
{
    std::string sLine(std::string_view(a_pKey).substr(0, kMaxKey));
    sLine += '=';
    std::string_view sValue(a_pValue);
    size_t uRoom = kMaxLine - sLine.size();
    bool bQuote = sValue.find_first_of("\"#;") != std::string_view::npos
                  || (!sValue.empty() && (IsBlank(sValue.front()) || IsBlank(sValue.back())));
    if (bQuote && uRoom >= 3)
    {
        sLine += '"';
        size_t uLeft = uRoom - 2; // room between the quotes
        for (char c : sValue)
        {
            size_t uNeed = c == '"' ? 2 : 1;
            if (uNeed > uLeft)
                break;
            if (c == '"')
                sLine += '\\';
            sLine += c;
            uLeft -= uNeed;
        }
        sLine += '"';
    }
    else
        sLine.append(sValue.substr(0, uRoom));
    return sLine;
}

// Reads a whole line of any length (without its line end); false at the end
// of the file with nothing read. a_bLong is set for lines the reader cannot
// take (more than 510 characters).
bool ReadWholeLine(FILE* a_pFile, std::string& a_sLine, bool& a_bLong)
{
    a_sLine.clear();
    int iByte;
    bool bAny = false;
    while ((iByte = std::fgetc(a_pFile)) != EOF)
    {
        bAny = true;
        if (iByte == '\n')
            break;
        a_sLine += char(iByte);
    }
    a_bLong = a_sLine.size() > kMaxLine;
    return bAny;
}
} // namespace

int oIniGetString(const char* a_pSection, const char* a_pKey, const char* a_pDefault, char* a_pBuffer, int a_iSize,
                  const char* a_pFile)
{
    if (!a_pBuffer || a_iSize <= 0 || !a_pKey)
        return 0;
    std::string sValue;
    if (oIniFindKey(a_pFile, a_pSection, -1, a_pKey, -1, sValue))
        return CopyOut(sValue, a_pBuffer, a_iSize);
    return CopyOut(a_pDefault ? a_pDefault : "", a_pBuffer, a_iSize);
}

int32_t oIniGetLong(const char* a_pSection, const char* a_pKey, int32_t a_iDefault, const char* a_pFile)
{
    char aBuffer[64];
    if (!a_pKey || oIniGetString(a_pSection, a_pKey, "", aBuffer, sizeof aBuffer, a_pFile) == 0)
        return a_iDefault;
    long iValue = std::strtol(aBuffer, nullptr, 10);
    if (iValue > INT32_MAX)
        return INT32_MAX;
    if (iValue < INT32_MIN)
        return INT32_MIN;
    return int32_t(iValue);
}

int oIniGetSection(int a_iIndex, char* a_pBuffer, int a_iSize, const char* a_pFile)
{
    if (!a_pBuffer || a_iSize <= 0)
        return 0;
    std::string sName;
    if (a_iIndex < 0 || !oIniFindKey(a_pFile, nullptr, a_iIndex, nullptr, -1, sName))
        sName.clear();
    return CopyOut(sName, a_pBuffer, a_iSize);
}

int oIniGetKey(const char* a_pSection, int a_iIndex, char* a_pBuffer, int a_iSize, const char* a_pFile)
{
    if (!a_pBuffer || a_iSize <= 0)
        return 0;
    std::string sKey;
    if (a_iIndex < 0 || !oIniFindKey(a_pFile, a_pSection, -1, nullptr, a_iIndex, sKey))
        sKey.clear();
    return CopyOut(sKey, a_pBuffer, a_iSize);
}

int oIniPutString(const char* a_pSection, const char* a_pKey, const char* a_pValue, const char* a_pFile)
{
    if (!a_pFile || !a_pFile[0] || HasLineBreak(a_pSection) || HasLineBreak(a_pKey) || HasLineBreak(a_pValue)
        || IsForgingKey(a_pKey) || IsForgingSection(a_pSection))
        return 0;
    const bool bNamedSection = a_pSection && a_pSection[0];

    // The same value again: nothing to write.
    if (a_pKey && a_pValue)
    {
        std::string sCurrent;
        if (oIniFindKey(a_pFile, a_pSection, -1, a_pKey, -1, sCurrent) && sCurrent == a_pValue)
            return 1;
    }

    FILE* pIni = nullptr;
    const oSFileOpenMode oWriteText(oEFileCreation::Any, oEFileAccess::Write, false);
    if (!oOpenFileHandle(&pIni, a_pFile, oSFileOpenMode(oEFileCreation::Existing, oEFileAccess::Read, false)))
    {
        if (!a_pKey || !a_pValue)
            return 1;
        oSIniWriter oNew;
        if (!oOpenFileHandle(&oNew.m_pFile, a_pFile, oWriteText))
            return 0;
        if (bNamedSection)
            oNew.Header(HeaderLine(a_pSection));
        oNew.Line(EntryLine(a_pKey, a_pValue));
        bool bOk = std::fclose(oNew.m_pFile) == 0 && !oNew.m_bFailed;
        return bOk ? 1 : 0;
    }

    std::string sTemp(a_pFile);
    sTemp.back() = '~';
    oSIniWriter oOut;
    if (!oOpenFileHandle(&oOut.m_pFile, sTemp.c_str(), oWriteText))
    {
        std::fclose(pIni);
        return 0;
    }

    enum class oEState
    {
        Before,   // copying up to the wanted section
        Inside,   // inside the wanted section, entry not met yet
        Deleting, // inside the wanted section, which is being deleted
        After     // the change is made; copying the rest
    };
    oEState eState = bNamedSection ? oEState::Before : (a_pKey ? oEState::Inside : oEState::Deleting);
    bool bSectionFound = !bNamedSection;
    std::string sLine;
    bool bLong = false;
    while (ReadWholeLine(pIni, sLine, bLong))
    {
        // Lines the reader cannot take are copied whole and never matched.
        oSIniLine oLine = bLong ? oSIniLine{oELineKind::Other, {}, {}} : ParseLine(sLine);
        if (oLine.m_eKind == oELineKind::Blank)
            continue;
        if (oLine.m_eKind == oELineKind::Section)
        {
            if (eState == oEState::Before && EqualNoCase(oLine.m_sName, a_pSection))
            {
                bSectionFound = true;
                eState = a_pKey ? oEState::Inside : oEState::Deleting;
                if (eState == oEState::Deleting)
                    continue;
            }
            else if (eState == oEState::Inside)
            {
                // The next section begins and the entry was not met: add it here.
                if (a_pValue)
                {
                    oOut.Line(EntryLine(a_pKey, a_pValue));
                    oOut.Line("");
                    oOut.Line(sLine);
                    eState = oEState::After;
                    continue;
                }
                eState = oEState::After;
            }
            else if (eState == oEState::Deleting)
                eState = oEState::After;
            oOut.Header(sLine);
            continue;
        }
        if (eState == oEState::Deleting)
            continue;
        if (eState == oEState::Inside && oLine.m_eKind == oELineKind::Entry && EqualNoCase(oLine.m_sName, a_pKey))
        {
            if (a_pValue)
                oOut.Line(EntryLine(a_pKey, a_pValue));
            eState = oEState::After;
            continue;
        }
        oOut.Line(sLine);
    }
    const bool bReadFailed = std::ferror(pIni) != 0;
    std::fclose(pIni);

    if (a_pKey && a_pValue)
    {
        if (!bSectionFound)
        {
            oOut.Header(HeaderLine(a_pSection));
            oOut.Line(EntryLine(a_pKey, a_pValue));
        }
        else if (eState == oEState::Inside)
        {
            oOut.Line("");
            oOut.Line(EntryLine(a_pKey, a_pValue));
        }
    }

    const bool bWritten = std::fclose(oOut.m_pFile) == 0 && !oOut.m_bFailed && !bReadFailed;
    // The finished copy replaces the file in one step; until then the old
    // file stays whole.
    oCString sFrom, sTo;
    oToSystemPath(oSStringRef(sTemp), sFrom);
    oToSystemPath(a_pFile, sTo);
    if (!bWritten || !oPlatformReplaceFile(sFrom.GetText(), sTo.GetText()))
    {
        oDeleteFile(oSStringRef(sTemp), false);
        return 0;
    }
    return 1;
}

int oIniPutLong(const char* a_pSection, const char* a_pKey, int32_t a_iValue, const char* a_pFile)
{
    char aDigits[16];
    int iCount = 0;
    int32_t iValue = a_iValue;
    do
    {
        int iDigit = iValue % 10;
        aDigits[iCount++] = char('0' + (iDigit < 0 ? -iDigit : iDigit));
        iValue /= 10;
    } while (iValue != 0);
    if (a_iValue < 0)
        aDigits[iCount++] = '-';
    char aText[16];
    for (int i = 0; i < iCount; ++i)
        aText[i] = aDigits[iCount - 1 - i];
    aText[iCount] = 0;
    return oIniPutString(a_pSection, a_pKey, aText, a_pFile);
}
