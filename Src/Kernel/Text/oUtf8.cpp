#include "Kernel/Text/oUtf8.h"

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSUnicode.h"
#include "Kernel/Diagnostics/oUserMessage.h"

#include <utf8.h>

#include <cstring>
#include <iterator>
#include <type_traits>

namespace
{
// Appends the representation of a code point in the target; -1 when it has none.
int32_t AppendFallback(oCTString<char>& a_rsOut, uint32_t a_uCodePoint)
{
    return oSUnicode::AppendNarrowFallback(a_rsOut, a_uCodePoint);
}

int32_t AppendFallback(oCTString<char16_t>& a_rsOut, uint32_t a_uCodePoint)
{
    return oSUnicode::AppendWideFallback(a_rsOut, a_uCodePoint);
}

int32_t FallbackLength(char, uint32_t a_uCodePoint)
{
    return oSUnicode::NarrowFallbackLength(a_uCodePoint);
}

int32_t FallbackLength(char16_t, uint32_t a_uCodePoint)
{
    return oSUnicode::WideFallbackLength(a_uCodePoint);
}

template<typename T>
bool DecodeT(const char* a_pcText, int8_t a_iMode, int32_t& a_riFirstProblem, uint32_t& a_ruProblems,
             oCTString<T>& a_rsOut)
{
    a_riFirstProblem = -1;
    a_ruProblems = 0;
    if (!a_pcText || !*a_pcText)
        return true;
    uint32_t uState = oSUnicode::kAccept;
    uint32_t uCodePoint = 0;
    for (int32_t i = 0; a_pcText[i]; ++i)
    {
        oSUnicode::DecodeStep(uint8_t(a_pcText[i]), uState, uCodePoint);
        if (uState == oSUnicode::kReject)
        {
            a_riFirstProblem = i;
            ++a_ruProblems;
            return false;
        }
        if (uState != oSUnicode::kAccept)
            continue;
        if (AppendFallback(a_rsOut, uCodePoint) >= 0)
            continue;
        if (a_riFirstProblem < 0)
            a_riFirstProblem = i;
        ++a_ruProblems;
        switch (a_iMode)
        {
        case oEUtf8Mode_Stop: return false;
        case oEUtf8Mode_LowBits: a_rsOut.AppendChar(T(uCodePoint)); break;
        case 2:
        case 3: break;
        default: a_rsOut.AppendChar(T(uint8_t(a_iMode))); break;
        }
    }
    return true;
}

template<typename T>
uint32_t MeasureT(const char* a_pcText, int8_t a_iMode, int32_t& a_riFirstProblem, uint32_t& a_ruProblems)
{
    a_riFirstProblem = -1;
    a_ruProblems = 0;
    if (!a_pcText)
        return 0;
    uint32_t uState = oSUnicode::kAccept;
    uint32_t uCodePoint = 0;
    uint32_t uTotal = 0;
    for (int32_t i = 0; a_pcText[i]; ++i)
    {
        oSUnicode::DecodeStep(uint8_t(a_pcText[i]), uState, uCodePoint);
        if (uState == oSUnicode::kReject)
            break;
        if (uState != oSUnicode::kAccept)
            continue;
        const int32_t iLength = FallbackLength(T(), uCodePoint);
        if (iLength >= 0)
        {
            uTotal += uint32_t(iLength);
            continue;
        }
        if (a_riFirstProblem < 0)
            a_riFirstProblem = i;
        ++a_ruProblems;
        if (a_iMode == oEUtf8Mode_Stop)
            break;
        if (a_iMode != 2 && a_iMode != 3)
            ++uTotal;
    }
    return uTotal;
}

template<typename T>
uint32_t AppendUtf8T(oCTString<T>& a_rsOut, const char* a_pcText, int8_t a_iMode, int32_t* a_piFirstProblem)
{
    if (!a_pcText || !*a_pcText)
        return 0;
    int32_t iFirst = -1;
    uint32_t uProblems = 0;
    DecodeT(a_pcText, a_iMode, iFirst, uProblems, a_rsOut);
    if (a_piFirstProblem)
        *a_piFirstProblem = iFirst;
    return uProblems;
}

// Appends the UTF-8 bytes of a valid code point; false for an invalid one.
bool EncodeInto(oCTString<char>& a_rsOut, uint32_t a_uCodePoint)
{
    char acBytes[4];
    char* pcEnd = acBytes;
    try
    {
        pcEnd = utf8::append(a_uCodePoint, acBytes);
    }
    catch (const utf8::invalid_code_point&)
    {
        return false;
    }
    for (const char* pc = acBytes; pc != pcEnd; ++pc)
        a_rsOut.AppendChar(*pc);
    return true;
}
} // namespace

void oUtf8ForEachCodePoint(const char* a_pcText, oFnCodePoint a_pfn, void* a_pUserData, int32_t& a_riEndOffset,
                           uint32_t& a_ruFailures)
{
    a_riEndOffset = -1;
    a_ruFailures = 0;
    if (!a_pcText)
        return;
    uint32_t uState = oSUnicode::kAccept;
    uint32_t uCodePoint = 0;
    const char* pc = a_pcText;
    for (; *pc; ++pc)
    {
        oSUnicode::DecodeStep(uint8_t(*pc), uState, uCodePoint);
        if (uState == oSUnicode::kReject)
            break;
        if (uState == oSUnicode::kAccept && a_pfn)
            a_pfn(uCodePoint, a_pUserData);
    }
    if (uState != oSUnicode::kAccept)
    {
        a_riEndOffset = int32_t(std::strlen(a_pcText));
        a_ruFailures = 1;
    }
}

uint32_t oUtf8ForEachCodePointChecked(const char* a_pcText, oFnCodePoint a_pfn, void* a_pUserData)
{
    int32_t iEnd = -1;
    uint32_t uFailures = 0;
    oUtf8ForEachCodePoint(a_pcText, a_pfn, a_pUserData, iEnd, uFailures);
    return uFailures;
}

uint32_t oUtf8ByteLengthOfCodePoints(const char* a_pcText, uint32_t a_uCount)
{
    if (!a_pcText || a_uCount == 0)
        return 0;
    uint32_t uState = oSUnicode::kAccept;
    uint32_t uCodePoint = 0;
    uint32_t uComplete = 0;
    uint32_t uBytes = 0;
    for (uint32_t i = 0; a_pcText[i]; ++i)
    {
        oSUnicode::DecodeStep(uint8_t(a_pcText[i]), uState, uCodePoint);
        if (uState == oSUnicode::kReject)
            break;
        if (uState != oSUnicode::kAccept)
            continue;
        uBytes = i + 1;
        if (++uComplete == a_uCount)
            break;
    }
    return uBytes;
}

bool oUtf8IsValidCodePointIndex(const oCTString<char>& a_rsText, uint32_t a_uIndex)
{
    return oUtf8ByteLengthOfCodePoints(a_rsText.GetText(), a_uIndex) < a_rsText.Length();
}

bool oDecodeUtf8Narrow(const char* a_pcText, int8_t a_iMode, int32_t& a_riFirstProblem, uint32_t& a_ruProblems,
                       oCTString<char>& a_rsOut)
{
    return DecodeT(a_pcText, a_iMode, a_riFirstProblem, a_ruProblems, a_rsOut);
}

bool oDecodeUtf8(const char* a_pcText, int8_t a_iMode, int32_t& a_riFirstProblem, uint32_t& a_ruProblems,
                 oCTString<char16_t>& a_rsOut)
{
    return DecodeT(a_pcText, a_iMode, a_riFirstProblem, a_ruProblems, a_rsOut);
}

uint32_t oAppendUtf8(oCTString<char>& a_rsOut, const char* a_pcText, int8_t a_iMode, int32_t* a_piFirstProblem)
{
    return AppendUtf8T(a_rsOut, a_pcText, a_iMode, a_piFirstProblem);
}

uint32_t oAppendUtf8(oCTString<char16_t>& a_rsOut, const char* a_pcText, int8_t a_iMode, int32_t* a_piFirstProblem)
{
    return AppendUtf8T(a_rsOut, a_pcText, a_iMode, a_piFirstProblem);
}

void oDecodeUtf8Skipping(const char* a_pcText, oCTString<char16_t>& a_rsOut)
{
    int32_t iFirst = -1;
    uint32_t uProblems = 0;
    DecodeT(a_pcText, 3, iFirst, uProblems, a_rsOut);
}

uint32_t oMeasureUtf8Narrow(const char* a_pcText, int8_t a_iMode, int32_t& a_riFirstProblem, uint32_t& a_ruProblems)
{
    return MeasureT<char>(a_pcText, a_iMode, a_riFirstProblem, a_ruProblems);
}

uint32_t oMeasureUtf8Wide(const char* a_pcText, int8_t a_iMode, int32_t& a_riFirstProblem, uint32_t& a_ruProblems)
{
    return MeasureT<char16_t>(a_pcText, a_iMode, a_riFirstProblem, a_ruProblems);
}

uint32_t oNarrowLengthOfUtf8(const char* a_pcText)
{
    int32_t iFirst = -1;
    uint32_t uProblems = 0;
    return oMeasureUtf8Narrow(a_pcText, '?', iFirst, uProblems);
}

void oAppendCodePointUtf8(oCTString<char>& a_rsOut, uint32_t a_uCodePoint)
{
    EncodeInto(a_rsOut, a_uCodePoint);
}

bool oWideToUtf8(oCTString<char>& a_rsOut, const oSWStringRef& a_sWide)
{
    oCTString<char> sTemp;
    const uint32_t uLength = a_sWide.Length();
    for (uint32_t i = 0; i < uLength; ++i)
    {
        uint32_t uCodePoint = a_sWide[i];
        if (uCodePoint >= 0xD800 && uCodePoint <= 0xDBFF && i + 1 < uLength && a_sWide[i + 1] >= 0xDC00 &&
            a_sWide[i + 1] <= 0xDFFF)
        {
            uCodePoint = 0x10000 + ((uCodePoint - 0xD800) << 10) + (uint32_t(a_sWide[i + 1]) - 0xDC00);
            ++i;
        }
        if (!EncodeInto(sTemp, uCodePoint))
            return false;
    }
    a_rsOut.Append(sTemp);
    return true;
}

// ------------------------------------------------------- oSUnicode on strings

int32_t oSUnicode::AppendNarrowFallback(oCTString<char>& a_rsOut, uint32_t a_uCodePoint)
{
    char acOut[4];
    const int32_t iCount = NarrowFallback(a_uCodePoint, acOut);
    for (int32_t i = 0; i < iCount; ++i)
        a_rsOut.AppendChar(acOut[i]);
    return iCount;
}

bool oAppendCodePoint(uint32_t a_uCodePoint, oCTString<char16_t>& a_rsOut)
{
    if (a_uCodePoint > 0xFFFF)
        return false;
    a_rsOut.AppendChar(char16_t(a_uCodePoint));
    return true;
}

int32_t oSUnicode::AppendWideFallback(oCTString<char16_t>& a_rsOut, uint32_t a_uCodePoint)
{
    return oAppendCodePoint(a_uCodePoint, a_rsOut) ? 1 : -1;
}

bool oSUnicode::AppendPrintable(oCTString<char>& a_rsOut, uint32_t a_uCodePoint, char a_cDefault)
{
    if (IsPrintableAscii(a_uCodePoint))
    {
        a_rsOut.AppendChar(char(a_uCodePoint));
        return false;
    }
    char16_t acFallback[4];
    const uint32_t uCount = FallbackChar(a_uCodePoint, acFallback);
    for (uint32_t i = 0; i < uCount; ++i)
        AppendPrintable(a_rsOut, acFallback[i], a_cDefault);
    if (uCount == 0 && a_cDefault != 0)
        a_rsOut.AppendChar(a_cDefault);
    return true;
}

uint32_t oSUnicode::AppendFallbackChars(oCTString<char>& a_rsOut, uint32_t a_uCodePoint)
{
    char16_t acFallback[4];
    const uint32_t uCount = FallbackChar(a_uCodePoint, acFallback);
    if (uCount == 0)
        return 0;
    oCTString<char> sTemp;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        if (acFallback[i] > 126)
            AppendFallbackChars(sTemp, acFallback[i]);
        else
            sTemp.AppendChar(char(acFallback[i]));
    }
    a_rsOut.Append(sTemp);
    return sTemp.Length();
}

bool oSUnicode::FallbackNonLatinPrintable(oCTString<char>& a_rsOut, const char* a_pcUtf8)
{
    if (!a_pcUtf8)
        return false;
    bool bReplaced = false;
    uint32_t uState = kAccept;
    uint32_t uCodePoint = 0;
    for (const char* pc = a_pcUtf8; *pc; ++pc)
    {
        DecodeStep(uint8_t(*pc), uState, uCodePoint);
        if (uState == kReject)
        {
            oCTString<char> sMessage("Error in oSUnicode::FallbackNonLatinPrintable with string:\n");
            sMessage.AppendCStr(a_pcUtf8);
            oShowUserMessage(sMessage.GetText(), "Text conversion error", oEUserMessage_Information);
            return true;
        }
        if (uState == kAccept && AppendPrintable(a_rsOut, uCodePoint, '?'))
            bReplaced = true;
    }
    return bReplaced;
}

void oSUnicode::WideToPrintableAscii(const oSTStringRef<char16_t>& a_sWide, int32_t& a_riFirstReplaced,
                                     uint32_t& a_ruReplaced, int32_t& a_riFirstFailure, uint32_t& a_ruFailures,
                                     oCTString<char>& a_rsOut)
{
    a_riFirstReplaced = -1;
    a_ruReplaced = 0;
    a_riFirstFailure = -1;
    a_ruFailures = 0;
    for (uint32_t i = 0; i < a_sWide.Length(); ++i)
    {
        const char16_t cUnit = a_sWide[i];
        if (cUnit <= 126)
        {
            a_rsOut.AppendChar(char(cUnit));
            continue;
        }
        if (AppendFallbackChars(a_rsOut, cUnit) > 0)
        {
            if (a_riFirstReplaced < 0)
                a_riFirstReplaced = int32_t(i);
            ++a_ruReplaced;
            continue;
        }
        if (a_riFirstFailure < 0)
            a_riFirstFailure = int32_t(i);
        ++a_ruFailures;
        a_rsOut.AppendChar('?');
    }
}

namespace
{
template<typename T>
bool MakePrintableT(oCTString<T>& a_rsText, char16_t a_cDefault)
{
    bool bReplaced = false;
    T* pText = nullptr;
    for (uint32_t i = 0; i < a_rsText.Length(); ++i)
    {
        const uint32_t uUnit = std::make_unsigned_t<T>(a_rsText[i]);
        if (oSUnicode::IsPrintableAscii(uUnit))
            continue;
        if (!pText)
            pText = a_rsText.GetWritableData();
        pText[i] = T(oSUnicode::ToPrintableChar(uUnit, a_cDefault));
        bReplaced = true;
    }
    return bReplaced;
}
} // namespace

bool oSUnicode::MakePrintable(oCTString<char16_t>& a_rsText)
{
    return MakePrintableT(a_rsText, u'-');
}

bool oSUnicode::MakePrintableNarrow(oCTString<char>& a_rsText, char a_cDefault)
{
    return MakePrintableT(a_rsText, char16_t(uint8_t(a_cDefault)));
}
