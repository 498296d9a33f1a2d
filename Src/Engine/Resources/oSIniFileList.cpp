/*
 * Parses a setting found by oFindCookSetting into an int by hand, reporting failure instead of
 * clamping. Only the first value found is tried: if it does not parse, later files are not asked.
 */
#include "Engine/Resources/oSIniFileList.h"

#include "Engine/Resources/oSCookContext.h"

#include <cstdint>

bool oSIniFileList::GetInt(const char* a_pSection, const char* a_pKey, int* a_piOut) const
{
    oCString sValue;
    if (!oFindCookSetting(Files, oSStringRef(a_pSection), oSStringRef(a_pKey), sValue) || sValue.Length() >= 128)
        return false;
    const char* p = sValue.GetText();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // " -12px" gives -12 and "0x10" gives 0, but "- 5" fails here.
    if (*p < '0' || *p > '9')
        return false;
    // Accumulated in 64 bits; fewer than 128 characters stop the digits
    // long before the bound can wrap.
    std::int64_t iValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        iValue = iValue * 10 + (*p - '0');
        // 2147483648 itself must pass, since negated it is INT32_MIN; without a minus the range
        // check below rejects it.
        if (iValue > std::int64_t(1) << 31)
            return false;
    }
    if (bNegative)
        iValue = -iValue;
    if (iValue > INT32_MAX || iValue < INT32_MIN)
        return false;
    if (a_piOut)
        *a_piOut = static_cast<int>(iValue);
    return true;
}
