#include "Kernel/Text/oWideChar.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

std::uint32_t oWcsLen(const char16_t* a_pText)
{
    const char16_t* p = a_pText;
    while (*p)
        ++p;
    return static_cast<std::uint32_t>(p - a_pText);
}

namespace
{
template<typename T>
int Compare(const T* a_pA, const T* a_pB, std::uint32_t a_uCount, bool a_bNoCase)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        std::uint32_t a = oCharCode(a_bNoCase ? oToLowerChar(a_pA[i]) : a_pA[i]);
        std::uint32_t b = oCharCode(a_bNoCase ? oToLowerChar(a_pB[i]) : a_pB[i]);
        if (a != b)
            return int(a) - int(b);
        if (!a)
            return 0;
    }
    return 0;
}

// Copies the leading ASCII characters of a 16-bit text into narrow storage so
// that the narrow C run-time parser can read them; returns the narrow text.
struct CNarrowPrefix
{
    char m_aLocal[128];
    std::unique_ptr<char[]> m_pHeap;
    const char* m_pText;

    explicit CNarrowPrefix(const char16_t* a_pText)
    {
        std::uint32_t uLen = 0;
        while (a_pText[uLen] && a_pText[uLen] < 0x80)
            ++uLen;
        char* pOut = m_aLocal;
        if (uLen >= sizeof(m_aLocal))
        {
            m_pHeap.reset(new char[uLen + 1]);
            pOut = m_pHeap.get();
        }
        oNarrowChars(pOut, a_pText, uLen);
        pOut[uLen] = 0;
        m_pText = pOut;
    }
};

template<typename R, typename F>
R ParseWide(const char16_t* a_pText, const char16_t** a_ppEnd, F a_fnParse)
{
    CNarrowPrefix oNarrow(a_pText);
    char* pEnd = nullptr;
    R r = a_fnParse(oNarrow.m_pText, &pEnd);
    if (a_ppEnd)
        *a_ppEnd = a_pText + (pEnd - oNarrow.m_pText);
    return r;
}
} // namespace

int oStrCmp(const char* a_pA, const char* a_pB)
{
    return Compare(a_pA, a_pB, ~0u, false);
}
int oStrCmp(const char16_t* a_pA, const char16_t* a_pB)
{
    return Compare(a_pA, a_pB, ~0u, false);
}
int oStrNCmp(const char* a_pA, const char* a_pB, std::uint32_t a_uCount)
{
    return Compare(a_pA, a_pB, a_uCount, false);
}
int oStrNCmp(const char16_t* a_pA, const char16_t* a_pB, std::uint32_t a_uCount)
{
    return Compare(a_pA, a_pB, a_uCount, false);
}
int oStrICmp(const char* a_pA, const char* a_pB)
{
    return Compare(a_pA, a_pB, ~0u, true);
}
int oStrICmp(const char16_t* a_pA, const char16_t* a_pB)
{
    return Compare(a_pA, a_pB, ~0u, true);
}
int oStrNICmp(const char* a_pA, const char* a_pB, std::uint32_t a_uCount)
{
    return Compare(a_pA, a_pB, a_uCount, true);
}
int oStrNICmp(const char16_t* a_pA, const char16_t* a_pB, std::uint32_t a_uCount)
{
    return Compare(a_pA, a_pB, a_uCount, true);
}

long oWcsToL(const char16_t* a_pText, const char16_t** a_ppEnd, int a_iBase)
{
    return ParseWide<long>(a_pText, a_ppEnd, [a_iBase](const char* p, char** e) { return std::strtol(p, e, a_iBase); });
}
long long oWcsToLL(const char16_t* a_pText, const char16_t** a_ppEnd, int a_iBase)
{
    return ParseWide<long long>(a_pText, a_ppEnd, [a_iBase](const char* p, char** e) { return std::strtoll(p, e, a_iBase); });
}
unsigned long long oWcsToULL(const char16_t* a_pText, const char16_t** a_ppEnd, int a_iBase)
{
    return ParseWide<unsigned long long>(a_pText, a_ppEnd,
                                         [a_iBase](const char* p, char** e) { return std::strtoull(p, e, a_iBase); });
}
float oWcsToF(const char16_t* a_pText, const char16_t** a_ppEnd)
{
    return ParseWide<float>(a_pText, a_ppEnd, [](const char* p, char** e) { return std::strtof(p, e); });
}

void oWidenChars(char16_t* a_pDest, const char* a_pSource, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        a_pDest[i] = static_cast<unsigned char>(a_pSource[i]);
}

void oNarrowChars(char* a_pDest, const char16_t* a_pSource, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        a_pDest[i] = static_cast<char>(a_pSource[i] & 0xFF);
}
