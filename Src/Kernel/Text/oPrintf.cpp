/*
 * Formats text into bounded buffers, for narrow and 16-bit wide characters. A narrow format is
 * first scanned by ClassifyNarrowFormat: formats the C library reads the same way go straight to
 * vsnprintf, the others to FormatText, which also serves every wide format. FormatText walks the
 * format itself, rebuilds each numeric conversion as a narrow spec for snprintf and sends all
 * output through an SWriter that goes on counting after the buffer is full. That count gives the
 * entry points at the end their needed length, from which they derive their different truncation
 * results. The "C" locale is set for the calling thread wherever a number may be printed.
 */
#include "Kernel/Text/oPrintf.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <memory>

#include "Kernel/Text/oWideChar.h"

namespace
{
// Collects output characters, writing those that fit.
template<typename T>
struct SWriter
{
    // The caller's buffer; it is not touched while m_uRoom is 0, so it may then be null.
    T* m_pBuffer;
    std::size_t m_uRoom; // characters that may be written before the terminator
    std::size_t m_uCount = 0;

    // Counts the character even when there is no room for it, so that m_uCount ends as the length
    // of the whole text. With room for 7, a text of 10 writes 7 characters and leaves the count at
    // 10.
    void Put(T a_c)
    {
        if (m_uCount < m_uRoom)
            m_pBuffer[m_uCount] = a_c;
        ++m_uCount;
    }
    // Widens each byte through unsigned char: byte 0xE9 becomes the 16-bit character 0x00E9, where
    // a signed char would be extended to 0xFFE9.
    void PutNarrow(const char* a_pText, std::size_t a_uLen)
    {
        for (std::size_t i = 0; i < a_uLen; ++i)
            Put(static_cast<T>(static_cast<unsigned char>(a_pText[i])));
    }
    void Pad(std::size_t a_uCount)
    {
        for (std::size_t i = 0; i < a_uCount; ++i)
            Put(T(' '));
    }
};

// Converts one character between widths without any code page. Wide to narrow keeps the low byte
// (0x0141 gives 0x41); narrow to wide goes through unsigned char to avoid sign extension; equal
// widths copy the value.
template<typename T, typename S>
T ConvertChar(S a_c)
{
    if constexpr (sizeof(T) == 1 && sizeof(S) == 2)
        return static_cast<T>(a_c & 0xFF);
    else if constexpr (sizeof(S) == 1)
        return static_cast<T>(static_cast<unsigned char>(a_c));
    else
        return static_cast<T>(a_c);
}

// Writes a text argument of either width with its padding. T is the output character and S the
// argument's, so one body serves all four combinations. A negative a_iPrecision means no limit,
// and a width of 0 or less means no padding.
template<typename T, typename S>
void PutText(SWriter<T>& a_rOut, const S* a_pText, bool a_bLeft, int a_iWidth, int a_iPrecision)
{
    static const char s_szNull[] = "(null)";
    if (!a_pText)
    {
        // The replacement text obeys precision and width as well: "%8.3s" with a null pointer
        // gives five spaces and "(nu".
        std::size_t uLen = sizeof(s_szNull) - 1;
        if (a_iPrecision >= 0 && std::size_t(a_iPrecision) < uLen)
            uLen = std::size_t(a_iPrecision);
        const std::size_t uPad = a_iWidth > 0 && std::size_t(a_iWidth) > uLen ? a_iWidth - uLen : 0;
        if (!a_bLeft)
            a_rOut.Pad(uPad);
        a_rOut.PutNarrow(s_szNull, uLen);
        if (a_bLeft)
            a_rOut.Pad(uPad);
        return;
    }
    std::size_t uLen = 0;
    // The precision is tested before the character is read, so a text limited by "%.4s" needs no
    // terminator within its first four characters.
    while ((a_iPrecision < 0 || uLen < std::size_t(a_iPrecision)) && a_pText[uLen])
        ++uLen;
    // The width is compared before subtracting because the lengths are unsigned: width 3 with a
    // text of 5 must give 0, not a huge count.
    const std::size_t uPad = a_iWidth > 0 && std::size_t(a_iWidth) > uLen ? a_iWidth - uLen : 0;
    if (!a_bLeft)
        a_rOut.Pad(uPad);
    for (std::size_t i = 0; i < uLen; ++i)
        a_rOut.Put(ConvertChar<T>(a_pText[i]));
    if (a_bLeft)
        a_rOut.Pad(uPad);
}

bool IsDigit(std::uint32_t a_c)
{
    return a_c >= '0' && a_c <= '9';
}

// Formats one non-text conversion through the narrow C library and appends it.
template<typename T, typename V>
void PutNumber(SWriter<T>& a_rOut, const char* a_pSpec, V a_Value)
{
    char aLocal[128];
    int iLen = std::snprintf(aLocal, sizeof(aLocal), a_pSpec, a_Value);
    // On a library error the conversion adds nothing and the rest of the format is still
    // processed.
    if (iLen < 0)
        return;
    if (std::size_t(iLen) < sizeof(aLocal))
    {
        a_rOut.PutNarrow(aLocal, std::size_t(iLen));
        return;
    }
    // Reached when the number needs 128 characters or more, for example with "%200d": the first
    // call has returned the full length, so the second buffer is exact, with one more character
    // for the terminator.
    std::unique_ptr<char[]> pHeap(new char[std::size_t(iLen) + 1]);
    std::snprintf(pHeap.get(), std::size_t(iLen) + 1, a_pSpec, a_Value);
    a_rOut.PutNarrow(pHeap.get(), std::size_t(iLen));
}

// Widths and precisions, written or passed with '*', are cut to this.
constexpr int kPrintfMaxFieldWidth = 100000000;

// Size prefix read from a conversion. The values index s_apSizeText in FormatText, so the order
// here and the order there must stay the same.
enum ESize
{
    eSizeNone,
    eSizeHH,
    eSizeH,
    eSizeL,
    eSizeLL,
    eSizeJ,
    eSizeZ,
    eSizeT,
    eSizeLD,
    eSizeW, // 16-bit text or character
};

// Reads the format once from left to right and takes arguments in the same order: a '*' width, a
// '*' precision, then the value. Each va_arg type has to match what the caller passed, since a
// wrong one would shift all the arguments after it. Returns the length of the whole text, cut or
// not, or -1 when it exceeds what an int can hold.
template<typename T>
int FormatText(T* a_pBuffer, std::uint32_t a_uSize, const T* a_pFormat, va_list a_Args)
{
    constexpr bool bWide = sizeof(T) == 2;
    // One character is kept back for the terminator: a size of 8 leaves room for 7, and a size of
    // 0 leaves none, so nothing is written.
    SWriter<T> oOut{a_pBuffer, a_uSize ? std::size_t(a_uSize) - 1 : 0};
    va_list oArgs;
    // Arguments are read from a copy, which leaves the caller's list where it was.
    va_copy(oArgs, a_Args);
    const T* p = a_pFormat;
    while (*p)
    {
        if (*p != T('%'))
        {
            oOut.Put(*p++);
            continue;
        }
        // Remembers the percent sign, so that a conversion that turns out unknown or cut off can
        // be printed as it was written.
        const T* pStart = p++;
        if (*p == T('%'))
        {
            oOut.Put(T('%'));
            ++p;
            continue;
        }
        // Narrow copy of the conversion, rebuilt for the C library.
        char aSpec[64];
        std::size_t uSpec = 0;
        aSpec[uSpec++] = '%';
        bool bLeft = false;
        while (*p == T('-') || *p == T('+') || *p == T(' ') || *p == T('#') || *p == T('0') || *p == T('\''))
        {
            if (*p == T('-'))
                bLeft = true;
            // At most seven flags are copied, further ones are skipped. Together with a possible
            // extra '-', nine digits of width, a point and nine digits of precision, two size
            // letters, the conversion and the terminator, the spec stays at 32 characters or
            // fewer, within aSpec.
            if (uSpec < 8)
                aSpec[uSpec++] = static_cast<char>(*p);
            ++p;
        }
        int iWidth = -1;
        if (*p == T('*'))
        {
            iWidth = va_arg(oArgs, int);
            if (iWidth < 0)
            {
                // As in the C library, a negative '*' width means left alignment with the positive
                // width: -6 is handled like "%-6".
                bLeft = true;
                aSpec[uSpec++] = '-';
                // INT_MIN has no positive counterpart; any width beyond the
                // cap of written widths is cut to it.
                iWidth = iWidth < -kPrintfMaxFieldWidth ? kPrintfMaxFieldWidth : -iWidth;
            }
            else if (iWidth > kPrintfMaxFieldWidth)
                iWidth = kPrintfMaxFieldWidth;
            ++p;
        }
        else if (IsDigit(*p))
        {
            iWidth = 0;
            while (IsDigit(*p))
            {
                // Digits are added only while the value is below the cap, so it cannot overflow:
                // the largest value reached is 99999999 * 10 + 9 = 999999999, which fits an int.
                // Further digits are read and ignored.
                iWidth = iWidth < kPrintfMaxFieldWidth ? iWidth * 10 + int(*p - T('0')) : iWidth;
                ++p;
            }
        }
        int iPrecision = -1;
        if (*p == T('.'))
        {
            ++p;
            // A point without digits means precision 0, as in "%.f".
            iPrecision = 0;
            if (*p == T('*'))
            {
                // A negative '*' precision stays negative and then counts as not given: it is left
                // out of the spec below and sets no limit in PutText.
                iPrecision = va_arg(oArgs, int);
                if (iPrecision > kPrintfMaxFieldWidth)
                    iPrecision = kPrintfMaxFieldWidth;
                ++p;
            }
            else
            {
                while (IsDigit(*p))
                {
                    iPrecision = iPrecision < kPrintfMaxFieldWidth ? iPrecision * 10 + int(*p - T('0')) : iPrecision;
                    ++p;
                }
            }
        }
        // Values passed with '*' are written into the spec as digits, so the C library needs no
        // argument but the value: "%-*.*f" with 8 and 2 becomes "%-8.2f".
        if (iWidth >= 0)
            uSpec += std::snprintf(aSpec + uSpec, sizeof(aSpec) - uSpec, "%d", iWidth);
        if (iPrecision >= 0)
            uSpec += std::snprintf(aSpec + uSpec, sizeof(aSpec) - uSpec, ".%d", iPrecision);

        ESize eSize = eSizeNone;
        switch (*p)
        {
        case T('h'):
            ++p;
            eSize = eSizeH;
            if (*p == T('h'))
                ++p, eSize = eSizeHH;
            break;
        case T('l'):
            ++p;
            eSize = eSizeL;
            if (*p == T('l'))
                ++p, eSize = eSizeLL;
            break;
        case T('q'):
            ++p, eSize = eSizeLL;
            break;
        case T('j'):
            ++p, eSize = eSizeJ;
            break;
        case T('z'):
            ++p, eSize = eSizeZ;
            break;
        case T('t'):
            ++p, eSize = eSizeT;
            break;
        case T('L'):
            ++p, eSize = eSizeLD;
            break;
        case T('w'):
            ++p, eSize = eSizeW;
            break;
        case T('I'):
            // The later characters are looked at only when the earlier ones match, so the test
            // never reads past the terminator. "I64" is read as "ll", "I32" as plain int, and a
            // bare 'I' as pointer-sized, like 'z'.
            if (p[1] == T('6') && p[2] == T('4'))
                p += 3, eSize = eSizeLL;
            else if (p[1] == T('3') && p[2] == T('2'))
                p += 3;
            else
                ++p, eSize = eSizeZ;
            break;
        default:
            break;
        }
        // Indexed by ESize. The 16-bit size has an empty text because the C library never sees it.
        static const char* const s_apSizeText[] = {"", "hh", "h", "l", "ll", "j", "z", "t", "L", ""};
        const T c = *p;
        if (!c)
        {
            // A conversion cut off by the end of the format is printed as text.
            while (pStart < p)
                oOut.Put(*pStart++);
            break;
        }
        ++p;
        // Completes the spec with size, conversion letter and terminator. It captures by
        // reference, so a change to eSize made before the call counts. To be called once per
        // conversion, since it appends.
        auto Finish = [&](char a_cConv) {
            const char* pSize = s_apSizeText[eSize];
            while (*pSize)
                aSpec[uSpec++] = *pSize++;
            aSpec[uSpec++] = a_cConv;
            aSpec[uSpec] = 0;
        };
        switch (c)
        {
        case T('d'):
        case T('i'):
            Finish(static_cast<char>(c));
            // The argument is fetched with the type the size names. Types smaller than int arrive
            // promoted to int, so "hh" and "h" take the default branch and the C library narrows
            // the value from the spec.
            switch (eSize)
            {
            case eSizeL: PutNumber(oOut, aSpec, va_arg(oArgs, long)); break;
            case eSizeLL: PutNumber(oOut, aSpec, va_arg(oArgs, long long)); break;
            case eSizeJ: PutNumber(oOut, aSpec, va_arg(oArgs, intmax_t)); break;
            case eSizeZ: PutNumber(oOut, aSpec, va_arg(oArgs, std::ptrdiff_t)); break;
            case eSizeT: PutNumber(oOut, aSpec, va_arg(oArgs, std::ptrdiff_t)); break;
            default: PutNumber(oOut, aSpec, va_arg(oArgs, int)); break;
            }
            break;
        case T('u'):
        case T('o'):
        case T('x'):
        case T('X'):
            Finish(static_cast<char>(c));
            switch (eSize)
            {
            case eSizeL: PutNumber(oOut, aSpec, va_arg(oArgs, unsigned long)); break;
            case eSizeLL: PutNumber(oOut, aSpec, va_arg(oArgs, unsigned long long)); break;
            case eSizeJ: PutNumber(oOut, aSpec, va_arg(oArgs, uintmax_t)); break;
            case eSizeZ: PutNumber(oOut, aSpec, va_arg(oArgs, std::size_t)); break;
            case eSizeT: PutNumber(oOut, aSpec, va_arg(oArgs, std::size_t)); break;
            default: PutNumber(oOut, aSpec, va_arg(oArgs, unsigned int)); break;
            }
            break;
        case T('f'):
        case T('F'):
        case T('e'):
        case T('E'):
        case T('g'):
        case T('G'):
        case T('a'):
        case T('A'):
            if (eSize == eSizeLD)
            {
                Finish(static_cast<char>(c));
                PutNumber(oOut, aSpec, va_arg(oArgs, long double));
            }
            else
            {
                // The size is dropped because a float is passed as double anyway: "%lf" and "%f"
                // fetch the same type.
                eSize = eSizeNone;
                Finish(static_cast<char>(c));
                PutNumber(oOut, aSpec, va_arg(oArgs, double));
            }
            break;
        case T('p'):
            eSize = eSizeNone;
            Finish('p');
            PutNumber(oOut, aSpec, va_arg(oArgs, void*));
            break;
        case T('n'):
            (void)va_arg(oArgs, void*);
            break;
        case T('s'):
        case T('S'):
        {
            // Which width the argument has: the conversion's own width for
            // 's', the other one for 'S'; 'h' forces narrow, 'l' and 'w' wide.
            bool bWideArg = (c == T('s')) == bWide;
            if (eSize == eSizeH)
                bWideArg = false;
            else if (eSize == eSizeL || eSize == eSizeW)
                bWideArg = true;
            if (bWideArg)
                PutText(oOut, va_arg(oArgs, const char16_t*), bLeft, iWidth, iPrecision);
            else
                PutText(oOut, va_arg(oArgs, const char*), bLeft, iWidth, iPrecision);
            break;
        }
        case T('c'):
        case T('C'):
        {
            // The two comparisons combine: in a wide format 'c' gives true == true, a wide
            // argument, and 'C' gives false == true, a narrow one. In a narrow format both results
            // are reversed.
            bool bWideArg = (c == T('c')) == bWide;
            if (eSize == eSizeH)
                bWideArg = false;
            else if (eSize == eSizeL || eSize == eSizeW)
                bWideArg = true;
            // Narrow and 16-bit characters both arrive promoted to int, so a single fetch serves
            // both and only the conversion below differs.
            const int iChar = va_arg(oArgs, int);
            T aText[2] = {bWideArg ? ConvertChar<T>(char16_t(iChar)) : ConvertChar<T>(char(iChar)), T(0)};
            // The character itself takes one column: width 5 gives 4 spaces. It is written even
            // when it is zero, and counted.
            const std::size_t uPad = iWidth > 1 ? std::size_t(iWidth) - 1 : 0;
            if (!bLeft)
                oOut.Pad(uPad);
            oOut.Put(aText[0]);
            if (bLeft)
                oOut.Pad(uPad);
            break;
        }
        default:
            // Unknown conversion: printed as it stands, no argument consumed.
            while (pStart < p)
                oOut.Put(*pStart++);
            break;
        }
    }
    va_end(oArgs);
    // The terminator goes after the last character written: at index 3 for a text of 3 in a buffer
    // of 8, at index 7 for a text of 10.
    if (a_uSize)
        a_pBuffer[oOut.m_uCount < oOut.m_uRoom ? oOut.m_uCount : oOut.m_uRoom] = T(0);
    return oOut.m_uCount > 0x7FFFFFFF ? -1 : int(oOut.m_uCount);
}

// How a narrow format is formatted: by the engine's own formatter, or by the
// C library, within the "C" locale or, when no conversion of the format reads
// the locale, as it stands (the locale switch costs as much as formatting a
// short text).
enum ENarrowFormat
{
    eNarrowOwn,
    eNarrowLibraryInCLocale,
    eNarrowLibrary
};

// Formats the C library reads exactly as the engine does: no 'S' or 'C'
// conversion, no size letter on a text or character conversion, no 'w' or
// 'I' size. Of those, the ones whose conversions are all integers, pointers,
// narrow texts and characters without the grouping flag read no locale: a
// decimal point, a grouping, an error message or a conversion this scan does
// not know keep the "C" locale.
ENarrowFormat ClassifyNarrowFormat(const char* a_pFormat)
{
    // Once set it stays set: a single conversion that may read the locale puts the whole format
    // under the "C" locale. "%08X %s" leaves it false, "%s %.2f" sets it.
    bool bLocale = false;
    const char* p = a_pFormat;
    for (;;)
    {
        // A byte loop: formats are short, and the library's vector search
        // costs more to start than this costs to finish.
        while (*p && *p != '%')
            ++p;
        if (!*p)
            break;
        ++p;
        if (*p == '%')
        {
            ++p;
            continue;
        }
        // Flags, width and precision, then size letters: tested by value, as
        // this scan runs before every narrow format.
        while ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '\'' ||
               *p == '.' || *p == '*')
        {
            if (*p == '\'')
                bLocale = true;
            ++p;
        }
        bool bSized = false;
        while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'w' ||
               *p == 'I')
        {
            // Returns at once, since one conversion that the C library would read differently
            // rules it out for the whole format.
            if (*p == 'w' || *p == 'I')
                return eNarrowOwn;
            bSized = true;
            ++p;
        }
        // "%n" would store through a pointer: the own formatter consumes it
        // and stores nothing (format texts can come from data).
        if (*p == 'S' || *p == 'C' || *p == 'n' || (bSized && (*p == 's' || *p == 'c')))
            return eNarrowOwn;
        switch (*p)
        {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'c':
        case 's':
        case 'p':
            break;
        default:
            bLocale = true;
            break;
        }
        // A format ending inside a conversion, such as "50%", leaves p on the terminator, which
        // must not be stepped over.
        if (*p)
            ++p;
    }
    return bLocale ? eNarrowLibraryInCLocale : eNarrowLibrary;
}
} // namespace

// The locale object is created on first use and shared by all scopes from then on; it is never
// freed. uselocale changes the calling thread only and returns the locale it replaces, which the
// destructor puts back, so scopes may be nested.
oCCLocaleScope::oCCLocaleScope()
{
    static const locale_t s_oLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    m_pPrevious = uselocale(s_oLocale);
}

oCCLocaleScope::~oCCLocaleScope()
{
    uselocale(static_cast<locale_t>(m_pPrevious));
}

// Both library branches format from a copy of a_Args, because vsnprintf leaves the list it is
// given unusable, while callers of this function keep theirs.
int oVFormatText(char* a_pBuffer, std::uint32_t a_uSize, const char* a_pFormat, va_list a_Args)
{
    const ENarrowFormat eFormat = ClassifyNarrowFormat(a_pFormat);
    if (eFormat == eNarrowLibrary)
    {
        va_list oArgs;
        va_copy(oArgs, a_Args);
        const int iResult = std::vsnprintf(a_pBuffer, a_uSize, a_pFormat, oArgs);
        va_end(oArgs);
        return iResult;
    }
    // Also needed for the engine's own formatter, since PutNumber prints through snprintf, which
    // takes the decimal point from the thread's locale.
    const oCCLocaleScope oLocale;
    if (eFormat == eNarrowLibraryInCLocale)
    {
        va_list oArgs;
        va_copy(oArgs, a_Args);
        const int iResult = std::vsnprintf(a_pBuffer, a_uSize, a_pFormat, oArgs);
        va_end(oArgs);
        return iResult;
    }
    return FormatText(a_pBuffer, a_uSize, a_pFormat, a_Args);
}

// Wide formats are not classified: they go to FormatText in every case, within the "C" locale.
int oVFormatText(char16_t* a_pBuffer, std::uint32_t a_uSize, const char16_t* a_pFormat, va_list a_Args)
{
    const oCCLocaleScope oLocale;
    return FormatText(a_pBuffer, a_uSize, a_pFormat, a_Args);
}

int oFormatText(char* a_pBuffer, std::uint32_t a_uSize, const char* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const int iResult = oVFormatText(a_pBuffer, a_uSize, a_pFormat, oArgs);
    va_end(oArgs);
    return iResult;
}

int oFormatText(char16_t* a_pBuffer, std::uint32_t a_uSize, const char16_t* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const int iResult = oVFormatText(a_pBuffer, a_uSize, a_pFormat, oArgs);
    va_end(oArgs);
    return iResult;
}

namespace
{
// Shared body of oSnprintf and oVsnprintf; true means the text was cut. With a size of 8, a text
// of 7 fits and returns false with length 7, while a text of 8 returns true, also with length 7.
template<typename T>
bool Vsnprintf(T* a_pBuffer, std::uint32_t a_uSize, std::uint32_t* a_puLength, const T* a_pFormat, va_list a_Args)
{
    // There is no room even for a terminator, so the result is "cut" for an empty text too, and
    // the buffer is not touched.
    if (!a_uSize)
    {
        if (a_puLength)
            *a_puLength = 0;
        return true;
    }
    const int iNeeded = oVFormatText(a_pBuffer, a_uSize, a_pFormat, a_Args);
    if (iNeeded < 0 || std::uint32_t(iNeeded) >= a_uSize)
    {
        // Terminates here as well because a failed call (-1) takes this branch too, and the
        // buffer's content cannot be relied on then.
        a_pBuffer[a_uSize - 1] = T(0);
        if (a_puLength)
            *a_puLength = a_uSize - 1;
        return true;
    }
    if (a_puLength)
        *a_puLength = std::uint32_t(iNeeded);
    return false;
}

// Shared body of the two oVsnprintfTerminated forms. With a size of 8, a text of 6 returns 6 and a
// text of 8 returns -1; a text of exactly 7 returns 7 in the narrow form and 0 in the wide one, so
// a wide caller cannot take 0 to mean an empty text.
template<typename T>
int VsnprintfTerminated(T* a_pBuffer, std::uint32_t a_uSize, const T* a_pFormat, va_list a_Args)
{
    if (!a_uSize)
        return -1;
    const int iNeeded = oVFormatText(a_pBuffer, a_uSize, a_pFormat, a_Args);
    if (iNeeded < 0 || std::uint32_t(iNeeded) > a_uSize - 1)
    {
        a_pBuffer[a_uSize - 1] = T(0);
        return -1;
    }
    if (std::uint32_t(iNeeded) == a_uSize - 1)
        return sizeof(T) == 1 ? iNeeded : 0;
    return iNeeded;
}
} // namespace

bool oSnprintf(char* a_pBuffer, std::uint32_t a_uSize, std::uint32_t* a_puLength, const char* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const bool bResult = Vsnprintf(a_pBuffer, a_uSize, a_puLength, a_pFormat, oArgs);
    va_end(oArgs);
    return bResult;
}

bool oSnprintf(char16_t* a_pBuffer, std::uint32_t a_uSize, std::uint32_t* a_puLength, const char16_t* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const bool bResult = Vsnprintf(a_pBuffer, a_uSize, a_puLength, a_pFormat, oArgs);
    va_end(oArgs);
    return bResult;
}

bool oVsnprintf(char* a_pBuffer, std::uint32_t a_uSize, std::uint32_t* a_puLength, const char* a_pFormat, va_list a_Args)
{
    return Vsnprintf(a_pBuffer, a_uSize, a_puLength, a_pFormat, a_Args);
}

bool oVsnprintf(char16_t* a_pBuffer, std::uint32_t a_uSize, std::uint32_t* a_puLength, const char16_t* a_pFormat,
                va_list a_Args)
{
    return Vsnprintf(a_pBuffer, a_uSize, a_puLength, a_pFormat, a_Args);
}

int oVsnprintfTerminated(char* a_pBuffer, std::uint32_t a_uSize, const char* a_pFormat, va_list a_Args)
{
    return VsnprintfTerminated(a_pBuffer, a_uSize, a_pFormat, a_Args);
}

int oVsnprintfTerminated(char16_t* a_pBuffer, std::uint32_t a_uSize, const char16_t* a_pFormat, va_list a_Args)
{
    return VsnprintfTerminated(a_pBuffer, a_uSize, a_pFormat, a_Args);
}
