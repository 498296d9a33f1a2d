/*
 * Reads typed values from ini files. The accessors of one file go through GetValue, which fetches
 * the text and decides whether it counts as present; the numeric ones then parse it with ScanC.
 * Results go into locals first and reach the caller's outputs only after the whole query
 * succeeded, so a failed query leaves those outputs alone. The file set builds on this by asking
 * its files in order until one answers.
 */
#include "Common/Files/oSIniFile.h"

#include "Common/Files/oMiniIni.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace
{
// Passed as the default text, so that a missing key can be told from a key whose value is empty.
constexpr const char* kNotFound = "~*NOT~FOUND*~";
constexpr int kTypedBuffer = 128;
constexpr int kStringBuffer = 1024;

// sscanf in the "C" locale, whatever the process locale is.
int ScanC(const char* a_pText, const char* a_pFormat, ...)
{
    // Created on the first call and kept for the life of the process. uselocale affects the
    // calling thread only, so other threads keep their own locale meanwhile. If creation fails,
    // parsing goes on in the current locale.
    static const locale_t s_oC = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    locale_t oPrevious = s_oC ? ::uselocale(s_oC) : locale_t(0);
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    int iCount = std::vsscanf(a_pText, a_pFormat, oArgs);
    va_end(oArgs);
    // Without this the thread would stay in the "C" locale after the call.
    if (s_oC)
        ::uselocale(oPrevious);
    return iCount;
}
} // namespace

bool oSIniFile::GetValue(const char* a_pSection, const char* a_pKey, char* a_pBuffer, int a_iSize) const
{
    if (!IsSet() || !a_pKey || !a_pBuffer || a_iSize <= 0)
        return false;
    int iLength = oIniGetString(a_pSection, a_pKey, kNotFound, a_pBuffer, a_iSize, Path.GetText());
    if (std::strcmp(a_pBuffer, kNotFound) == 0)
        return false;
    // A text that nearly fills the buffer is refused because it may have been cut. With the 128
    // bytes of the numeric accessors, 125 characters pass and 126 count as absent.
    return iLength < a_iSize - 2;
}

bool oSIniFile::GetStringAlternatives(const char* a_pSection, const char* a_pKey, char* a_pBuffer, int a_iSize) const
{
    // A null key also takes this way, and GetValue refuses it.
    if (!a_pKey || !std::strchr(a_pKey, '|'))
        return GetValue(a_pSection, a_pKey, a_pBuffer, a_iSize);
    const char* pStart = a_pKey;
    for (;;)
    {
        const char* pBar = std::strchr(pStart, '|');
        size_t uLength = pBar ? size_t(pBar - pStart) : std::strlen(pStart);
        char aKey[kTypedBuffer * 4];
        // An alternative needs room for its terminator, so 511 characters fit; a longer one is
        // skipped and the search goes on with the next.
        if (uLength < sizeof aKey)
        {
            std::memcpy(aKey, pStart, uLength);
            aKey[uLength] = 0;
            if (GetValue(a_pSection, aKey, a_pBuffer, a_iSize))
                return true;
        }
        // No bar after this alternative means it was the last. For "A|B" the first pass tries "A"
        // and moves behind the bar, the second tries "B" and ends here.
        if (!pBar)
            return false;
        pStart = pBar + 1;
    }
}

bool oSIniFile::GetString(const char* a_pSection, const char* a_pKey, oCString& a_sOut) const
{
    char aBuffer[kStringBuffer];
    if (!GetStringAlternatives(a_pSection, a_pKey, aBuffer, sizeof aBuffer))
        return false;
    // Assigned only on success; oGetIniString relies on this to leave a_sOut unchanged when no
    // file answers.
    a_sOut.AssignCStr(aBuffer);
    return true;
}

void oSIniFile::GetStringOr(oCString& a_sOut, const char* a_pSection, const char* a_pKey, const char* a_pDefault) const
{
    if (!GetString(a_pSection, a_pKey, a_sOut))
        a_sOut.AssignCStr(a_pDefault ? a_pDefault : "");
}

bool oSIniFile::GetInt(const char* a_pSection, const char* a_pKey, int* a_piOut) const
{
    char aBuffer[kTypedBuffer];
    int iValue = 0;
    // Scanning stops at the first character that does not fit: "12abc" gives 12, while "abc"
    // converts nothing and the query fails.
    if (!GetValue(a_pSection, a_pKey, aBuffer, sizeof aBuffer) || ScanC(aBuffer, "%d", &iValue) != 1)
        return false;
    if (a_piOut)
        *a_piOut = iValue;
    return true;
}

bool oSIniFile::GetBool(const char* a_pSection, const char* a_pKey, bool* a_pbOut) const
{
    int iValue = 0;
    // Only numbers are understood: "2" gives true and "0" false, but the word "true" is no number
    // and makes the query fail.
    if (!GetInt(a_pSection, a_pKey, &iValue))
        return false;
    if (a_pbOut)
        *a_pbOut = iValue != 0;
    return true;
}

bool oSIniFile::GetFloat(const char* a_pSection, const char* a_pKey, float* a_pfOut) const
{
    char aBuffer[kTypedBuffer];
    float fValue = 0;
    if (!GetValue(a_pSection, a_pKey, aBuffer, sizeof aBuffer) || ScanC(aBuffer, "%f", &fValue) != 1)
        return false;
    if (a_pfOut)
        *a_pfOut = fValue;
    return true;
}

float oSIniFile::GetFloatOr(const char* a_pSection, const char* a_pKey, float a_fDefault) const
{
    float fValue = a_fDefault;
    return GetFloat(a_pSection, a_pKey, &fValue) ? fValue : a_fDefault;
}

bool oSIniFile::GetUShort(const char* a_pSection, const char* a_pKey, uint16_t* a_puOut) const
{
    char aBuffer[kTypedBuffer];
    // The variable must be an unsigned short, the type that %hu writes.
    unsigned short uValue = 0;
    if (!GetValue(a_pSection, a_pKey, aBuffer, sizeof aBuffer) || ScanC(aBuffer, "%hu", &uValue) != 1)
        return false;
    if (a_puOut)
        *a_puOut = uValue;
    return true;
}

bool oSIniFile::GetInt2(const char* a_pSection, const char* a_pKey, int* a_piA, int* a_piB) const
{
    char aBuffer[kTypedBuffer];
    int a = 0, b = 0;
    if (!GetValue(a_pSection, a_pKey, aBuffer, sizeof aBuffer))
        return false;
    int iCount = ScanC(aBuffer, "%d %d", &a, &b);
    // When the second number is asked for but missing, neither output is written.
    if (iCount < (a_piB ? 2 : 1))
        return false;
    if (a_piA)
        *a_piA = a;
    if (a_piB)
        *a_piB = b;
    return true;
}

bool oSIniFile::GetInt3(const char* a_pSection, const char* a_pKey, int* a_piA, int* a_piB, int* a_piC) const
{
    char aBuffer[kTypedBuffer];
    int a = 0, b = 0, c = 0;
    if (!GetValue(a_pSection, a_pKey, aBuffer, sizeof aBuffer))
        return false;
    // The last non-null output decides how many numbers the text must hold. With a_piB null and
    // a_piC set, three are still needed, since the third cannot be read without the second.
    int iNeeded = a_piC ? 3 : a_piB ? 2 : 1;
    if (ScanC(aBuffer, "%d %d %d", &a, &b, &c) < iNeeded)
        return false;
    if (a_piA)
        *a_piA = a;
    if (a_piB)
        *a_piB = b;
    if (a_piC)
        *a_piC = c;
    return true;
}

bool oSIniFile::GetFloat2(const char* a_pSection, const char* a_pKey, float a_afOut[2]) const
{
    char aBuffer[kTypedBuffer];
    float a = 0, b = 0;
    if (!GetValue(a_pSection, a_pKey, aBuffer, sizeof aBuffer))
        return false;
    int iCount = ScanC(aBuffer, "%f %f", &a, &b);
    if (iCount < 1)
        return false;
    a_afOut[0] = a;
    // "2.5" gives {2.5, 2.5} and "2.5 4" gives {2.5, 4}. a_afOut is written without a null check
    // and must have room for two floats.
    a_afOut[1] = iCount >= 2 ? b : a;
    return true;
}

bool oSIniFile::GetFloat4(const char* a_pSection, const char* a_pKey, float* a_pfA, float* a_pfB, float* a_pfC,
                          float* a_pfD) const
{
    char aBuffer[kTypedBuffer];
    float a = 0, b = 0, c = 0, d = 0;
    if (!GetValue(a_pSection, a_pKey, aBuffer, sizeof aBuffer))
        return false;
    // Same rule as in GetInt3: "1 2 3" is enough when a_pfD is null, but fails when it is set.
    int iNeeded = a_pfD ? 4 : a_pfC ? 3 : a_pfB ? 2 : 1;
    if (ScanC(aBuffer, "%f %f %f %f", &a, &b, &c, &d) < iNeeded)
        return false;
    if (a_pfA)
        *a_pfA = a;
    if (a_pfB)
        *a_pfB = b;
    if (a_pfC)
        *a_pfC = c;
    if (a_pfD)
        *a_pfD = d;
    return true;
}

bool oSIniFile::GetVendorProductIds(uint16_t* a_puVendor, uint16_t* a_puProduct) const
{
    char aBuffer[kTypedBuffer];
    unsigned short uVendor = 0, uProduct = 0;
    // %hx reads hexadecimal with or without a 0x prefix: "10 1F" gives 16 and 31. Both numbers
    // must be there, even if the caller passes null for one.
    if (!GetValue("General", "VPID", aBuffer, sizeof aBuffer) || ScanC(aBuffer, "%hx %hx", &uVendor, &uProduct) != 2)
        return false;
    if (a_puVendor)
        *a_puVendor = uVendor;
    if (a_puProduct)
        *a_puProduct = uProduct;
    return true;
}

bool oSIniFile::GetParticleDefaultLifeTime(float* a_pfA, float* a_pfB) const
{
    char aBuffer[kTypedBuffer];
    float a = 0, b = 0;
    // Unlike GetFloat2, a single number is not used twice here; it makes the query fail.
    if (!GetValue("ParticleEmitterSettings", "DefaultLifeTime", aBuffer, sizeof aBuffer)
        || ScanC(aBuffer, "%f %f", &a, &b) != 2)
        return false;
    if (a_pfA)
        *a_pfA = a;
    if (a_pfB)
        *a_pfB = b;
    return true;
}

bool oSIniFile::GetParticleVector(const char* a_pKey, float* a_pfA, float* a_pfB, float* a_pfC) const
{
    char aBuffer[kTypedBuffer];
    float a = 0, b = 0, c = 0;
    // All three numbers are needed whichever outputs are null.
    if (!GetValue("ParticleEmitterSettings", a_pKey, aBuffer, sizeof aBuffer)
        || ScanC(aBuffer, "%f %f %f", &a, &b, &c) != 3)
        return false;
    if (a_pfA)
        *a_pfA = a;
    if (a_pfB)
        *a_pfB = b;
    if (a_pfC)
        *a_pfC = c;
    return true;
}

int oSIniFile::PutString(const char* a_pSection, const char* a_pKey, const char* a_pValue) const
{
    // With an empty path nothing is written and the answer is 0.
    return IsSet() ? oIniPutString(a_pSection, a_pKey, a_pValue, Path.GetText()) : 0;
}

bool oSIniFileSet::GetInt(const char* a_pSection, const char* a_pKey, int* a_piOut) const
{
    // A file whose text is missing or not a number is passed over, so a later file can still
    // answer.
    for (const oSIniFile& oFile : Files)
        if (oFile.IsSet() && oFile.GetInt(a_pSection, a_pKey, a_piOut))
            return true;
    return false;
}

bool oSIniFileSet::GetBool(const char* a_pSection, const char* a_pKey, bool* a_pbOut) const
{
    // A stored 0 ends the search too: the return value says that a number was found, *a_pbOut what
    // it means.
    for (const oSIniFile& oFile : Files)
        if (oFile.IsSet() && oFile.GetBool(a_pSection, a_pKey, a_pbOut))
            return true;
    return false;
}

bool oSIniFileSet::GetFloat(const char* a_pSection, const char* a_pKey, float* a_pfOut) const
{
    for (const oSIniFile& oFile : Files)
        if (oFile.IsSet() && oFile.GetFloat(a_pSection, a_pKey, a_pfOut))
            return true;
    return false;
}

bool oSIniFileSet::GetString(const char* a_pSection, const char* a_pKey, oCString& a_sOut) const
{
    return oGetIniString(Files, a_pSection, a_pKey, a_sOut);
}

bool oGetIniString(const oCTVector<oSIniFile>& a_rFiles, const char* a_pSection, const char* a_pKey, oCString& a_sOut)
{
    // Key alternatives are tried within one file before the next: for "A|B", a B in the first file
    // wins over an A in the second.
    for (const oSIniFile& oFile : a_rFiles)
        if (oFile.IsSet() && oFile.GetString(a_pSection, a_pKey, a_sOut))
            return true;
    return false;
}
