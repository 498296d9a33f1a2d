/*
 * Reads objects back from a line-based text format. OpenFile, or ReadHeader on a caller's stream,
 * attaches the input and reads the version, which decides the layouts expected later. ReadTables
 * then creates and reads the table objects, ReadObject reads the root, and each object's Serialize
 * pulls its fields through the Serialize methods here. Values are matched by order: the text
 * before '=' is not compared with the key passed in, so reads must follow the order of the stored
 * lines. A line handed out as oSText may be replaced by the next read, so it is parsed or copied
 * first.
 */
#include "Common/Files/oCTextLoader.h"

#include "Common/Files/oBase64.h"
#include "Common/Files/oCClassInfoLoaderHarvester.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoaderHarvester.h"
#include "Common/Files/oIReadTextStream.h"
#include "Common/Files/oISerializable.h"
#include "Common/Files/oObjectTableReserve.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace
{
constexpr uint32_t kTextMaxFlagNameLength = 255;
// Longest stored text string, as for binary files.
constexpr uint32_t kMaxStringLength = 0x4000000u;

// Gives a_pEnd when only blanks are left, so a caller compares with the end before it looks at a
// character.
const char* oSkipBlanks(const char* a_p, const char* a_pEnd)
{
    while (a_p < a_pEnd && (*a_p == ' ' || *a_p == '\t'))
        ++a_p;
    return a_p;
}

// Optional blanks, optional sign, decimal digits; what follows is ignored.
// False when no digit was read or the value leaves 64 bits.
bool oParseInt64(const char* a_p, const char* a_pEnd, int64_t& a_riValue, const char** a_ppNext = nullptr)
{
    a_p = oSkipBlanks(a_p, a_pEnd);
    bool bNegative = false;
    if (a_p < a_pEnd && (*a_p == '-' || *a_p == '+'))
        bNegative = *a_p++ == '-';
    const char* pDigits = a_p;
    uint64_t uValue = 0;
    // Eighteen digits stay below 10^18 < 2^63: only those after them need
    // the range check.
    const char* pChecked = a_pEnd - a_p > 18 ? a_p + 18 : a_pEnd;
    // The unsigned cast tests both ends of the digit range at once: '/' is one below '0' and
    // becomes 4294967295, which is not below 10.
    while (a_p < pChecked && uint32_t(*a_p - '0') < 10)
        uValue = uValue * 10 + uint64_t(*a_p++ - '0');
    while (a_p < a_pEnd && *a_p >= '0' && *a_p <= '9')
    {
        const uint64_t uDigit = uint64_t(*a_p - '0');
        // The limit is 2^63, the magnitude of INT64_MIN; the sign is judged after the loop. The
        // first test keeps the multiplication from wrapping, the second keeps the sum in range.
        // After 922337203685477580 the digit 8 gives exactly 2^63 and passes, while 9 is refused.
        if (uValue > (uint64_t(1) << 63) / 10 || uValue * 10 > (uint64_t(1) << 63) - uDigit)
            return false;
        uValue = uValue * 10 + uDigit;
        ++a_p;
    }
    if (a_p == pDigits)
        return false;
    // A magnitude of 2^63 is a valid number only with a minus sign.
    if (!bNegative && uValue > uint64_t(INT64_MAX))
        return false;
    // Negating in unsigned arithmetic avoids signed overflow: 2^63 stays 2^63 and converts to
    // INT64_MIN.
    a_riValue = bNegative ? int64_t(0 - uValue) : int64_t(uValue);
    if (a_ppNext)
        *a_ppNext = a_p;
    return true;
}

// True when only blanks are left before a_pEnd.
bool oAtValueEnd(const char* a_p, const char* a_pEnd)
{
    return oSkipBlanks(a_p, a_pEnd) == a_pEnd;
}

// A whole value holding one decimal number: blanks may surround it, nothing
// else may follow it ("1e9" or "12abc" fail instead of reading 1 or 12).
bool oParseWholeInt64(const char* a_p, const char* a_pEnd, int64_t& a_riValue)
{
    // Parsed into a local, so a_riValue keeps its old value when the text after the number is
    // refused.
    const char* pNext = nullptr;
    int64_t iValue = 0;
    if (!oParseInt64(a_p, a_pEnd, iValue, &pNext) || !oAtValueEnd(pNext, a_pEnd))
        return false;
    a_riValue = iValue;
    return true;
}

// A number followed by a_cStop (which is skipped); false otherwise.
bool oParseInt64Before(const char*& a_rp, const char* a_pEnd, char a_cStop, int64_t& a_riValue)
{
    const char* pNext = nullptr;
    // a_rp moves on success alone. a_riValue may already hold the number when the stop character
    // is missing, so callers use it only after true.
    if (!oParseInt64(a_rp, a_pEnd, a_riValue, &pNext) || pNext >= a_pEnd || *pNext != a_cStop)
        return false;
    a_rp = pNext + 1;
    return true;
}

// Covers the upper half of the unsigned range, which oParseInt64 refuses. The whole value must be
// one number, blanks around it aside; a minus sign is no digit here, so "-1" fails.
bool oParseUInt64(const char* a_p, const char* a_pEnd, uint64_t& a_ruValue)
{
    a_p = oSkipBlanks(a_p, a_pEnd);
    if (a_p < a_pEnd && *a_p == '+')
        ++a_p;
    const char* pDigits = a_p;
    uint64_t uValue = 0;
    while (a_p < a_pEnd && *a_p >= '0' && *a_p <= '9')
    {
        const uint64_t uDigit = uint64_t(*a_p - '0');
        // The same two-step check against UINT64_MAX: after 1844674407370955161 the digit 5 still
        // fits and 6 does not.
        if (uValue > UINT64_MAX / 10 || uValue * 10 > UINT64_MAX - uDigit)
            return false;
        uValue = uValue * 10 + uDigit;
        ++a_p;
    }
    if (a_p == pDigits || !oAtValueEnd(a_p, a_pEnd))
        return false;
    a_ruValue = uValue;
    return true;
}

// A 32-bit word written as a signed or an unsigned decimal, followed by
// a_cStop (skipped).
bool oParseWordBefore(const char*& a_rp, const char* a_pEnd, char a_cStop, uint32_t& a_ruValue)
{
    int64_t iValue = 0;
    // The accepted range joins the signed and the unsigned one, so "-1" and "4294967295" both give
    // the word 0xFFFFFFFF.
    if (!oParseInt64Before(a_rp, a_pEnd, a_cStop, iValue) || iValue < INT32_MIN || iValue > int64_t(UINT32_MAX))
        return false;
    a_ruValue = uint32_t(iValue);
    return true;
}

// The first a_c in [a_p, a_pEnd), or a_pEnd (also for an empty or reversed
// range). A plain loop: what is looked for stands a few characters into a
// short line.
const char* oFind(const char* a_p, const char* a_pEnd, char a_c)
{
    while (a_p < a_pEnd && *a_p != a_c)
        ++a_p;
    return a_p < a_pEnd ? a_p : a_pEnd;
}

// Needs a_p <= a_pEnd: the distance is converted to an unsigned size, and a reversed range would
// look very long.
bool oStartsWith(const char* a_p, const char* a_pEnd, const char* a_szPrefix)
{
    const std::size_t uLength = std::strlen(a_szPrefix);
    return std::size_t(a_pEnd - a_p) >= uLength && std::memcmp(a_p, a_szPrefix, uLength) == 0;
}

// Undoes the saver's escapes in one pass: "\\\\" gives a backslash, "\\n" a
// line feed, "\\0" a zero byte; a backslash before anything else, or at the
// end, stays.
void oUnescape(const char* a_p, const char* a_pEnd, oCString& a_rOut)
{
    const uint32_t uLength = uint32_t(a_pEnd - a_p);
    if (!std::memchr(a_p, '\\', uLength))
    {
        a_rOut.Assign(oSStringRef(a_p, uLength, false, true));
        return;
    }
    // An escape turns two characters into one, so the result is no longer than the input and one
    // reservation of uLength covers the loop.
    char* pOut = a_rOut.Reserve(uLength);
    uint32_t uOut = 0;
    a_rOut.SetLength(0);
    for (const char* p = a_p; p < a_pEnd; ++p)
    {
        // Working from left to right keeps an escaped backslash apart from what follows it: two
        // backslashes and an n give one backslash and the letter n, not a line feed. The second
        // backslash is skipped with the first and cannot start an escape of its own.
        if (*p == '\\' && p + 1 < a_pEnd && (p[1] == '\\' || p[1] == 'n' || p[1] == '0'))
        {
            pOut[uOut++] = p[1] == 'n' ? '\n' : p[1] == '0' ? '\0' : '\\';
            ++p;
        }
        else
            pOut[uOut++] = *p;
    }
    a_rOut.SetLength(uOut);
}
} // namespace

oCTextLoader::oCTextLoader() = default;

oCTextLoader::~oCTextLoader()
{
    FailLoad();
    CloseFile();
}

// Success means that the version and flags are set and the stream stands just after the header,
// ready for Process. A refused header closes the file again.
bool oCTextLoader::OpenFile(const char* a_pPath)
{
    CloseFile();
    if (!m_oFile.Open(a_pPath))
        return false;
    if (!ReadHeader(m_oFile))
    {
        CloseFile();
        return false;
    }
    return true;
}

void oCTextLoader::CloseFile()
{
    // A stream that a caller handed to ReadHeader stays attached; just the loader's own file is
    // let go here.
    if (m_pStream == &m_oFile)
        m_pStream = nullptr;
    m_oFile.Close();
}

oCTString<char> oCTextLoader::GetStreamName() const
{
    if (!m_pStream)
        return oCTString<char>("<Null Text Stream>");
    return oCTString<char>(m_pStream->Name());
}

// Gives a line as it stands, comment lines included, which the header needs because its flags are
// stored behind "//".
bool oCTextLoader::NextRawLine(oSText& a_rLine)
{
    if (!m_pStream)
        return false;
    const char* pText = nullptr;
    const int iLength = m_pStream->ReadWholeLine(&pText, m_sLine);
    if (iLength < 0)
        return false;
    a_rLine = {pText, pText + iLength};
    // An empty line counts as a line in the middle of the input, but at the end of the stream it
    // means that nothing was left to read.
    return iLength > 0 || !m_pStream->IsEof();
}

// Skips empty lines, lines starting with a brace and "//" comments. Braces are therefore layout:
// nesting follows from the order of the reads, and a missing brace goes unnoticed. With a_ppEqual
// the caller also gets the first '=' of the line, or the line's end when there is none.
bool oCTextLoader::NextContentLine(oSText& a_rLine, const char** a_ppEqual)
{
    if (!m_pStream)
        return false;
    for (;;)
    {
        const char* pText = nullptr;
        const char* pEqual = nullptr;
        // A memory stream hands out the line in place and looks for '=' in the same scan; other
        // streams may use m_sLine as the buffer, and their line is searched below.
        const int iLength = m_pMemoryStream ? m_pMemoryStream->ReadLineInPlace(&pText, '=', &pEqual)
                                            : m_pStream->ReadWholeLine(&pText, m_sLine);
        if (iLength < 0)
            return false;
        const char* p = pText;
        const char* pEnd = pText + iLength;
        // Tabs are the indentation; a leading space belongs to the content and is kept.
        while (p < pEnd && *p == '\t')
            ++p;
        if (p < pEnd && *p != '{' && *p != '}' && !(p + 1 < pEnd && p[0] == '/' && p[1] == '/'))
        {
            a_rLine = {p, pEnd};
            // The tabs skipped hold no '='.
            if (a_ppEqual)
                *a_ppEqual = m_pMemoryStream ? (pEqual ? pEqual : pEnd) : oFind(p, pEnd, '=');
            return true;
        }
        // Tested after the line was examined, so a last content line is still returned when
        // reading it reached the end. The qualified call is bound directly, without virtual
        // dispatch.
        if (m_pMemoryStream ? m_pMemoryStream->oCMemoryTextStream::IsEof() : m_pStream->IsEof())
            return false;
    }
}

// The value is what follows the first '=': "a=b=c" gives "b=c". A line without '=' gives an empty
// value, which the number readers refuse and SerializeString takes as an empty string.
bool oCTextLoader::NextValue(oSText& a_rValue)
{
    oSText oLine;
    const char* pEqual = nullptr;
    if (!NextContentLine(oLine, &pEqual))
        return false;
    a_rValue = {pEqual < oLine.m_pEnd ? pEqual + 1 : oLine.m_pEnd, oLine.m_pEnd};
    return true;
}

// Shared by the integer readers. The number arrives in 64 bits, so each can check its narrower
// range before it casts.
bool oCTextLoader::ReadIntValue(int64_t& a_riValue)
{
    oSText oValue;
    return NextValue(oValue) && oParseWholeInt64(oValue.m_pBegin, oValue.m_pEnd, a_riValue);
}

// Keeps just a pointer, so the stream must live as long as the loader reads from it.
// m_pMemoryStream is a second view of the same stream, null for other kinds, and selects the
// in-place path of NextContentLine.
bool oCTextLoader::ReadHeader(oIReadTextStream& a_rStream)
{
    m_pStream = &a_rStream;
    m_pMemoryStream = dynamic_cast<oCMemoryTextStream*>(&a_rStream);
    return ReadHeader();
}

bool oCTextLoader::ReadHeader()
{
    m_oVersion = {};
    m_bCooked = false;
    oSText oLine;
    // The first line is dropped unread; the version stands on the second.
    if (!NextRawLine(oLine) || !NextRawLine(oLine))
        return false;
    // Whatever precedes the first 'V' is ignored. "V1.13" gives major 1 and minor 13, and apart
    // from blanks nothing may follow the minor number.
    const char* pV = oFind(oLine.m_pBegin, oLine.m_pEnd, 'V');
    if (pV == oLine.m_pEnd)
        return false;
    int64_t iMajor = 0, iMinor = 0;
    const char* pNext = nullptr;
    pNext = pV + 1;
    if (!oParseInt64Before(pNext, oLine.m_pEnd, '.', iMajor) || !oParseWholeInt64(pNext, oLine.m_pEnd, iMinor))
        return false;
    // Accepts 1.0 to 1.15. The minor number switches the layouts: the object table comes with 1,
    // the 'z' after byte letters with 2, header flags with 3, the class table with 10 and base64
    // byte blocks with 13.
    if (iMajor != 1 || iMinor < 0 || iMinor > 15)
        return false;
    m_oVersion = {uint16_t(iMajor), uint16_t(iMinor)};
    if (iMinor < 3)
        return true;

    int64_t iFlags = 0;
    if (!NextRawLine(oLine) || !oStartsWith(oLine.m_pBegin, oLine.m_pEnd, "//FLAGS=") ||
        !oParseWholeInt64(oLine.m_pBegin + 8, oLine.m_pEnd, iFlags) || iFlags < 0)
        return false;
    // Nothing is allocated from the count, so a false one simply fails at the first line that is
    // not a flag.
    for (int64_t i = 0; i < iFlags; ++i)
    {
        if (!NextRawLine(oLine) || !oStartsWith(oLine.m_pBegin, oLine.m_pEnd, "//FLAG:"))
            return false;
        const char* pName = oLine.m_pBegin + 7;
        const char* pEqual = oFind(pName, oLine.m_pEnd, '=');
        if (pEqual == oLine.m_pEnd || uint32_t(pEqual - pName) > kTextMaxFlagNameLength)
            return false;
        // The length test makes the name match exactly. The flag is on when '=' and a single '1'
        // end the line (a distance of 2); any other value turns it off, and other flag names are
        // passed over.
        if (pEqual - pName == 6 && std::memcmp(pName, "Cooked", 6) == 0)
            m_bCooked = oLine.m_pEnd - pEqual == 2 && pEqual[1] == '1';
    }
    return true;
}

// The order of steps matters: classes come first because object entries name them by index, and
// the objects are all created before the first is read, so that a reference to a later entry finds
// its object. Files before 1.10 have no class table, and 1.0 has no object table either.
bool oCTextLoader::ReadTables()
{
    const uint16_t uMinor = m_oVersion.m_u16Minor;
    if (uMinor >= 10)
    {
        int64_t iClasses = 0;
        if (!ReadIntValue(iClasses) || iClasses < 0)
            return false;
        m_vClassTable.Clear();
        // The table grows entry by entry, so a false count ends at the first missing line instead
        // of claiming memory up front.
        for (int64_t i = 0; i < iClasses; ++i)
        {
            oSText oLine;
            if (!NextContentLine(oLine))
                return false;
            const char* pEnd = oLine.m_pEnd;
            // Each search starts where the last one stopped, which enforces the order of the
            // delimiters. A miss gives pEnd, and the searches after it give pEnd too.
            const char* pEqual = oFind(oLine.m_pBegin, pEnd, '=');
            const char* pBracket = oFind(pEqual, pEnd, '[');
            const char* pParen = oFind(pBracket, pEnd, '(');
            const char* pDot = oFind(pParen, pEnd, '.');
            if (pEqual == pEnd || pBracket == pEnd || pParen == pEnd || pDot == pEnd)
                return false;
            oSClassInfo oInfo;
            oInfo.m_sName.Assign(oSStringRef(pEqual + 1, uint32_t(pBracket - pEqual - 1), false, true));
            // "Name[id](major.minor)" and optionally "<[parent]": every
            // number must end where its delimiter stands.
            int64_t iMajor = 0, iMinor = 0;
            const char* p = pBracket + 1;
            // A line ending in "=Foo[12](1.3)<[7]" gives the name Foo, id 12, version 1.3 and
            // parent id 7. Comparing p with pParen demands that '(' directly follows ']'.
            if (!oParseWordBefore(p, pEnd, ']', oInfo.m_uId) || p != pParen)
                return false;
            p = pParen + 1;
            if (!oParseInt64Before(p, pEnd, '.', iMajor) || !oParseInt64Before(p, pEnd, ')', iMinor) || iMajor < 0 ||
                iMajor > 0xFFFF || iMinor < 0 || iMinor > 0xFFFF)
                return false;
            oInfo.m_uVersionMaj = uint16_t(iMajor);
            oInfo.m_uVersionMin = uint16_t(iMinor);
            if (!oAtValueEnd(p, pEnd))
            {
                // The comma expression steps over "<[" only once the prefix has matched; then the
                // parent id must close with ']' at the end of the line.
                if (!oStartsWith(p, pEnd, "<[") || (p += 2, !oParseWordBefore(p, pEnd, ']', oInfo.m_uParentId)) ||
                    !oAtValueEnd(p, pEnd))
                    return false;
            }
            m_vClassTable.Add(oInfo);
        }
        // Both run once the table is complete and before FindEntryClass takes entries from it
        // below.
        RebuildClassIndex();
        ResetEntryCaches();
    }
    if (uMinor < 1)
        return true;

    int64_t iObjects = 0;
    if (!ReadIntValue(iObjects) || iObjects < 0)
        return false;
    // An entry is at least a value and its line feed.
    oReserveObjectTable(uint64_t(iObjects), GetBytesLeft(), 2, m_vpObjects, m_vuOwners, m_vpPostLoad, m_vHandOuts);
    for (int64_t i = 0; i < iObjects; ++i)
    {
        oSText oValue;
        if (!NextValue(oValue))
            return false;
        oIMetaClass* pClass = nullptr;
        // From 1.10 on an entry is 'C' and a class table index, such as "C3". Older files hold
        // either "Name[id]", where the id alone decides and the name is not looked at, or a bare
        // name.
        if (uMinor >= 10)
        {
            int64_t iIndex = 0;
            if (oValue.m_pBegin == oValue.m_pEnd || *oValue.m_pBegin != 'C' ||
                !oParseWholeInt64(oValue.m_pBegin + 1, oValue.m_pEnd, iIndex) || iIndex < 0 ||
                iIndex >= int64_t(m_vClassTable.Count()))
                return false;
            pClass = FindEntryClass(uint32_t(iIndex));
        }
        else if (const char* pBracket = oFind(oValue.m_pBegin, oValue.m_pEnd, '['); pBracket != oValue.m_pEnd)
        {
            uint32_t uId = 0;
            const char* p = pBracket + 1;
            if (!oParseWordBefore(p, oValue.m_pEnd, ']', uId))
                return false;
            pClass = oFindMetaClassById(uId);
        }
        else
        {
            m_sScratch.Assign(oSStringRef(oValue.m_pBegin, uint32_t(oValue.m_pEnd - oValue.m_pBegin), false, true));
            // The class was renamed after these files were written.
            if (m_sScratch.Length() == 37 && std::memcmp(m_sScratch.GetText(), "oI3dParticleRendererBillboardSettings", 37) == 0)
                m_sScratch.Assign(oSStringRef("oI3dBillboardParticleRendererSettings"));
            pClass = oFindMetaClassByName(m_sScratch.c_str());
        }
        // A failed entry ends the load: passing over it would shift the indices after it, and
        // references name objects by index.
        if (!CreateTableObject(pClass))
            return false;
    }
    return ReadTableObjects();
}

// The line read here names the object's class; its fields follow on later lines. A null object
// fails before a line is consumed.
bool oCTextLoader::ReadObject(oISerializable* a_pObject, const char*)
{
    oSText oValue;
    return a_pObject && NextValue(oValue) && ReadObjectBlock(a_pObject, oValue);
}

// Creates an object from the class name on its own line, a form refused from 1.10 on. *a_ppObject
// is written only on success.
bool oCTextLoader::ReadNewObject(oISerializable** a_ppObject, const char*)
{
    oSText oValue;
    if (!a_ppObject || m_oVersion.m_u16Minor >= 10 || !NextValue(oValue))
        return false;
    // The parenthesis must be there; the name is what stands before it or before an earlier '['.
    // "Foo[12](1.3)" gives Foo.
    const char* pParen = oFind(oValue.m_pBegin, oValue.m_pEnd, '(');
    if (pParen == oValue.m_pEnd)
        return false;
    // The name ends at the class's id, when one is stored.
    const char* pNameEnd = oFind(oValue.m_pBegin, pParen, '[');
    m_sScratch.Assign(oSStringRef(oValue.m_pBegin, uint32_t(pNameEnd - oValue.m_pBegin), false, true));
    oISerializable* pObject = oCreateSerializable(oLookupMetaClassByName(m_sScratch.c_str(), false));
    if (!pObject)
        return false;
    // Its read may destroy it: nothing is handed out then.
    const oCLifeGuard oAlive(LoadLife(*pObject));
    if (!ReadObjectBlock(pObject, oValue) || !oAlive.IsAlive())
    {
        // The new object still belongs to this method after a failed read, so it is destroyed here
        // unless the read already did so.
        if (oAlive.IsAlive())
            oDestroySerializable(pObject);
        return false;
    }
    *a_ppObject = pObject;
    return true;
}

// Checks the object's class against the stored one, runs its Serialize and notes it for the
// post-load hooks. The reads nest, because Serialize may come back here for objects inside this
// one.
bool oCTextLoader::ReadObjectBlock(oISerializable* a_pObject, const oSText& a_rValue)
{
    const oSText oValue = a_rValue;
    // The stored class versions are kept per object, so a nested read leaves those of the outer
    // object alone. Once pushed, the level must be popped: the steps below record failure in bRead
    // instead of returning.
    if (!PushClassVersionLevel())
        return false;
    // The class check (a renaming hook) and the object's own Serialize may
    // destroy it: it is not listed for OnPostLoad then.
    const oCLifeGuard oAlive(LoadLife(*a_pObject));
    bool bRead;
    if (m_oVersion.m_u16Minor >= 10)
    {
        int64_t iIndex = 0;
        bRead = oValue.m_pBegin < oValue.m_pEnd && *oValue.m_pBegin == 'C' &&
                oParseWholeInt64(oValue.m_pBegin + 1, oValue.m_pEnd, iIndex) && iIndex >= 0 &&
                iIndex < int64_t(m_vClassTable.Count());
        bRead = bRead && CheckClassAgainstEntry(a_pObject, uint32_t(iIndex));
    }
    else
    {
        // The harvester reads the stored chain from the line's own text,
        // which the object's reads replace: keep a copy.
        m_sScratch.Assign(oSStringRef(oValue.m_pBegin, uint32_t(oValue.m_pEnd - oValue.m_pBegin), false, true));
        // m_sScratch alone would not do, since nested reads such as ReadNewObject and
        // SerializeChars overwrite it.
        oCString sChain(m_sScratch);
        oCTextLoaderHarvester oHarvester(*this, a_pObject, sChain.GetText(), sChain.GetText() + sChain.Length());
        bRead = oHarvestClassChain(a_pObject, oHarvester);
    }
    // The liveness test stands before the call because the class check may already have destroyed
    // the object.
    bRead = bRead && oAlive.IsAlive() && a_pObject->Serialize(*this);
    // Noted after Serialize, so objects read inside this one are noted before it.
    if (bRead && oAlive.IsAlive())
        NotePostLoad(a_pObject);
    PopClassVersionLevel();
    // True does not promise that the object still exists; ReadNewObject keeps a guard of its own
    // for that.
    return bRead;
}

// Three forms are stored: "NULL", "MAIN" for the root of the load, and '&' with an object table
// index, such as "&5". Anything else fails and leaves *a_ppObject as it was.
bool oCTextLoader::SerializeReference(oISerializable** a_ppObject, const char*)
{
    oSText oValue;
    if (!a_ppObject || !NextValue(oValue))
        return false;
    const std::size_t uLength = std::size_t(oValue.m_pEnd - oValue.m_pBegin);
    if (uLength == 4 && std::memcmp(oValue.m_pBegin, "NULL", 4) == 0)
    {
        *a_ppObject = nullptr;
        return true;
    }
    if (uLength == 4 && std::memcmp(oValue.m_pBegin, "MAIN", 4) == 0)
    {
        *a_ppObject = m_pRoot;
        return true;
    }
    int64_t iIndex = 0;
    // The upper limit keeps the cast below from wrapping: "&4294967296" would otherwise become
    // index 0 and name the first object.
    if (uLength == 0 || *oValue.m_pBegin != '&' || !oParseWholeInt64(oValue.m_pBegin + 1, oValue.m_pEnd, iIndex) ||
        iIndex < 0 || iIndex > int64_t(UINT32_MAX))
        return false;
    return ResolveTableReference(uint32_t(iIndex), a_ppObject);
}

bool oCTextLoader::SerializeUInt8(uint8_t* a_pu8Value, const char*)
{
    int64_t iValue = 0;
    // Checked before the cast, so 256 fails instead of turning into 0; the destination is written
    // only after the check.
    if (!ReadIntValue(iValue) || iValue < 0 || iValue > 255)
        return false;
    *a_pu8Value = uint8_t(iValue);
    return true;
}

bool oCTextLoader::SerializeBool(bool* a_pbValue, const char*)
{
    int64_t iValue = 0;
    // Stored as a number: "1" and "0" load, while 2 or the word "true" is refused.
    if (!ReadIntValue(iValue) || (iValue != 0 && iValue != 1))
        return false;
    *a_pbValue = iValue == 1;
    return true;
}

bool oCTextLoader::SerializeFloat(float* a_pfValue, const char*)
{
    oSText oValue;
    if (!NextValue(oValue))
        return false;
    const char* p = oSkipBlanks(oValue.m_pBegin, oValue.m_pEnd);
    // from_chars takes no leading plus sign, so it is stepped over here.
    if (p < oValue.m_pEnd && *p == '+')
        ++p;
    float fValue = 0.0f;
    std::from_chars_result oResult = std::from_chars(p, oValue.m_pEnd, fValue, std::chars_format::general);
    if (oResult.ec == std::errc::result_out_of_range)
    {
        // Too small a number reads as the nearest float (zero or a
        // subnormal one); too large a one stays refused below as infinite.
        const std::string sText(p, oResult.ptr);
        // from_chars leaves fValue unchanged when the number is out of range, so strtof decides
        // which side it left: "1e-60" gives 0 and loads, "1e60" gives infinity and is refused
        // because its text is not "inf".
        fValue = std::strtof(sText.c_str(), nullptr);
        oResult.ec = std::errc();
    }
    if (oResult.ec != std::errc() || !oAtValueEnd(oResult.ptr, oValue.m_pEnd))
        return false;
    // A non-finite value loads only in the form the saver writes for it
    // ("inf", "-inf", "nan", "-nan"): any float the saver met loads again,
    // while other spellings and finite texts beyond the float range (which
    // read as infinite) stay refused.
    if (!std::isfinite(fValue))
    {
        const std::string_view sText(p, size_t(oResult.ptr - p));
        const bool bSaverForm = sText == "inf" || sText == "-inf" || sText == "nan" || sText == "-nan";
        if (!bSaverForm)
            return false;
        // The NaN is built anew, so its sign follows the text and its payload is that of the
        // standard quiet NaN.
        if (std::isnan(fValue))
            fValue = std::copysign(std::numeric_limits<float>::quiet_NaN(), sText[0] == '-' ? -1.0f : 1.0f);
    }
    *a_pfValue = fValue;
    return true;
}

bool oCTextLoader::SerializeUInt64(uint64_t* a_pu64Value, const char*)
{
    oSText oValue;
    // Goes through oParseUInt64 because ReadIntValue stops at 2^63 - 1.
    return NextValue(oValue) && oParseUInt64(oValue.m_pBegin, oValue.m_pEnd, *a_pu64Value);
}

bool oCTextLoader::SerializeInt64(int64_t* a_pi64Value, const char*)
{
    return ReadIntValue(*a_pi64Value);
}

bool oCTextLoader::SerializeUInt32(uint32_t* a_puValue, const char*)
{
    int64_t iValue = 0;
    // Unlike the ids read by oParseWordBefore, a negative spelling is refused here: "-1" does not
    // load as 4294967295.
    if (!ReadIntValue(iValue) || iValue < 0 || iValue > int64_t(UINT32_MAX))
        return false;
    *a_puValue = uint32_t(iValue);
    return true;
}

bool oCTextLoader::SerializeInt32(int32_t* a_piValue, const char*)
{
    int64_t iValue = 0;
    if (!ReadIntValue(iValue) || iValue < INT32_MIN || iValue > INT32_MAX)
        return false;
    *a_piValue = int32_t(iValue);
    return true;
}

bool oCTextLoader::SerializeString(oCTString<char>* a_psValue, const char*)
{
    oSText oValue;
    if (!NextValue(oValue))
        return false;
    // A line feed inside the string is stored as an escape, which is why one line holds the whole
    // text. Blanks around the value are part of it and stay.
    oUnescape(oValue.m_pBegin, oValue.m_pEnd, *a_psValue);
    return true;
}

bool oCTextLoader::SerializeChars(char* a_pChars, uint32_t a_uLength, const char*)
{
    oSText oValue;
    if (!NextValue(oValue))
        return false;
    // Unescaped into the scratch string first, because the fit depends on the length after the
    // escapes are undone.
    oUnescape(oValue.m_pBegin, oValue.m_pEnd, m_sScratch);
    const uint32_t uLength = m_sScratch.Length();
    // A text that does not fit is refused rather than cut.
    if (uLength > a_uLength || (uLength && !a_pChars))
        return false;
    if (uLength)
        std::memcpy(a_pChars, m_sScratch.GetText(), uLength);
    // A text that fills the buffer gets no terminator: with a_uLength 4, "abc" is followed by a
    // zero and "abcd" is not. Characters after the terminator keep their old contents.
    if (uLength < a_uLength)
        a_pChars[uLength] = 0;
    return true;
}

bool oCTextLoader::SerializeWideChars(char16_t*, uint32_t, const char*)
{
    return true;
}

// Reads a marker line, a version line that must hold 0, the length, and then one line per 16-bit
// unit: "Hi" is length 2 followed by 72 and 105. The first two lines are compared with their
// expected text, unlike ordinary keys.
bool oCTextLoader::SerializeWString(oCTString<char16_t>* a_psValue, const char*)
{
    oSText oLine;
    if (!NextContentLine(oLine) || !oStartsWith(oLine.m_pBegin, oLine.m_pEnd, "oCStringW|"))
        return false;
    int64_t iVersion = 0;
    if (!NextContentLine(oLine) || !oStartsWith(oLine.m_pBegin, oLine.m_pEnd, "ver=") ||
        !oParseWholeInt64(oLine.m_pBegin + 4, oLine.m_pEnd, iVersion) || iVersion != 0)
        return false;
    uint32_t uLength = 0;
    if (!SerializeUInt32(&uLength, "length") || uLength > kMaxStringLength)
        return false;
    a_psValue->Reserve(0);
    // Grown as the units come, so a false length cannot claim memory.
    oCTString<char16_t> sValue;
    for (uint32_t i = 0; i < uLength; ++i)
    {
        uint32_t uUnit = 0;
        if (!SerializeUInt32(&uUnit, "char") || uUnit > 0xFFFF)
            return false;
        sValue.AppendChar(char16_t(uUnit));
    }
    // The text is handed over after the last unit was read; on a failure the units read so far go
    // with the local string.
    a_psValue->Swap(sValue);
    return true;
}

bool oCTextLoader::SerializeBytes(void* a_pData, uint32_t a_uSize, const char*)
{
    // Cleared first, so after a failed read it is 0 and after a successful one it is the number of
    // bytes stored. A failure may still leave part of the destination overwritten.
    m_uByteBlockRead = 0;
    oSText oValue;
    if (!NextValue(oValue))
        return false;
    uint8_t* pOut = static_cast<uint8_t*>(a_pData);
    if (m_oVersion.m_u16Minor < 13)
    {
        // Two letters 'a' to 'p' per byte, low nibble first; "z" after them
        // from 1.2 on.
        const std::size_t uLetters = std::size_t(a_uSize) * 2;
        // The length must match exactly: 3 bytes take 6 letters, and 7 characters with the closing
        // 'z'.
        const std::size_t uExpected = uLetters + (m_oVersion.m_u16Minor >= 2 ? 1 : 0);
        const char* p = oValue.m_pBegin;
        if (std::size_t(oValue.m_pEnd - p) != uExpected || (uExpected > uLetters && p[uLetters] != 'z'))
            return false;
        for (uint32_t i = 0; i < a_uSize; ++i)
        {
            const int iLow = p[2 * i] - 'a';
            const int iHigh = p[2 * i + 1] - 'a';
            if (iLow < 0 || iLow > 15 || iHigh < 0 || iHigh > 15)
                return false;
            // "pc" gives 15 for the low half and 2 for the high half, hence 0x2F.
            pOut[i] = uint8_t(iLow | (iHigh << 4));
        }
        m_uByteBlockRead = a_uSize;
        return true;
    }

    const char* pEnd = oValue.m_pEnd;
    const char* p = oSkipBlanks(oValue.m_pBegin, pEnd);
    int64_t iLength = 0, iChunks = 0, iChunkSize = 0;
    // The header reads like "LEN 10 CHUNKS 3 CHUNKSIZE 4". The assignment yields p itself, so the
    // parser moves it on past the number and its blank.
    if (!oStartsWith(p, pEnd, "LEN ") || !oParseInt64Before(p = p + 4, pEnd, ' ', iLength))
        return false;
    p = oSkipBlanks(p, pEnd);
    if (!oStartsWith(p, pEnd, "CHUNKS ") || !oParseInt64Before(p = p + 7, pEnd, ' ', iChunks))
        return false;
    p = oSkipBlanks(p, pEnd);
    if (!oStartsWith(p, pEnd, "CHUNKSIZE ") || !oParseWholeInt64(p + 10, pEnd, iChunkSize))
        return false;
    // Every field is checked before any arithmetic: the length fits the
    // destination, the chunk size is positive and no larger than a 32-bit
    // block, and the chunks neither overflow nor leave the length.
    if (iLength < 0 || iLength > int64_t(a_uSize) || iChunks < 0 || iChunkSize <= 0 ||
        iChunkSize > int64_t(UINT32_MAX))
        return false;
    if (iChunks == 0)
    {
        // Nothing stored: the destination keeps its bytes.
        m_uByteBlockRead = 0;
        return true;
    }
    // Bounds the chunk count before the multiplication below, which therefore stays within the
    // length and cannot overflow.
    if (iChunks - 1 > iLength / iChunkSize)
        return false;
    // The chunks before the last are full, and the last takes the rest. Length 10 in 3 chunks of 4
    // leaves 2; length 8 in 3 chunks leaves 0 and length 10 in 2 chunks leaves 6, and both are
    // refused.
    const int64_t iLast = iLength - (iChunks - 1) * iChunkSize;
    if (iLast <= 0 || iLast > iChunkSize)
        return false;
    uint32_t uOffset = 0;
    for (int64_t i = 0; i < iChunks; ++i)
    {
        const uint32_t uExpected = uint32_t(i + 1 == iChunks ? iLast : iChunkSize);
        oSText oLine;
        if (uExpected > a_uSize - uOffset || !NextContentLine(oLine))
            return false;
        // The first '=' ends the key; base64 padding at the end of the line stays part of the
        // text.
        const char* pEqual = oFind(oLine.m_pBegin, oLine.m_pEnd, '=');
        if (pEqual == oLine.m_pEnd)
            return false;
        const uint32_t uTextLength = uint32_t(oLine.m_pEnd - pEqual - 1);
        // Damaged text (a byte outside the alphabet) is refused, not decoded
        // as zeros.
        if (oBase64DecodedLength(pEqual + 1, uTextLength) != uExpected || !oBase64IsWholeText(pEqual + 1, uTextLength))
            return false;
        uint32_t uDecoded = 0;
        // The decoded length was compared with uExpected, and that with the room left, before
        // anything is written, so the output stays inside a_pData.
        oBase64Decode(pEqual + 1, uTextLength, pOut + uOffset, &uDecoded);
        if (uDecoded != uExpected)
            return false;
        uOffset += uExpected;
    }
    // By now uOffset equals the LEN value, which may be less than a_uSize; the bytes after it are
    // left as they were.
    m_uByteBlockRead = uOffset;
    return true;
}
