#include "Common/Files/oCTextLoaderHarvester.h"

#include "Common/Files/oSClassRenameContext.h"

namespace
{
// Decimal digits up to a_cStop; false for an empty run, any other character,
// a missing a_cStop or a value beyond 32 bits.
bool oParseDigitsUntil(const char*& a_rpPos, const char* a_pEnd, char a_cStop, std::uint32_t& a_ruValue)
{
    std::uint64_t uValue = 0;
    const char* pStart = a_rpPos;
    while (a_rpPos < a_pEnd && *a_rpPos != a_cStop)
    {
        if (*a_rpPos < '0' || *a_rpPos > '9')
            return false;
        uValue = uValue * 10 + std::uint64_t(*a_rpPos - '0');
        if (uValue > 0xFFFFFFFFull)
            return false;
        ++a_rpPos;
    }
    if (a_rpPos == pStart || a_rpPos == a_pEnd)
        return false;
    ++a_rpPos; // the stop character
    a_ruValue = std::uint32_t(uValue);
    return true;
}
} // namespace

bool oCTextLoaderHarvester::HarvestStoredClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                                               std::uint32_t a_uMinor)
{
    oSClassRenameContext oContext;
    oContext.m_sCurrentName.AssignCStr(a_szName);
    oContext.m_uCurrentId = a_uId;

    if (m_pPos >= m_pEnd)
    {
        // The stored chain ended before the object's: only a hook that names
        // the class accepts it.
        return AskFixupClassName(oContext) && IsSameName(oContext.m_sStoredName, a_szName);
    }

    const char* pNameStart = m_pPos;
    while (m_pPos < m_pEnd && *m_pPos != '[' && *m_pPos != '(')
        ++m_pPos;
    if (m_pPos >= m_pEnd)
        return false;
    oContext.m_sStoredName.Assign(oSStringRef(pNameStart, std::uint32_t(m_pPos - pNameStart), false, true));
    bool bIdStored = false;
    if (*m_pPos == '[')
    {
        ++m_pPos;
        if (!oParseDigitsUntil(m_pPos, m_pEnd, ']', oContext.m_uStoredId))
            return false;
        bIdStored = true;
        if (m_pPos >= m_pEnd || *m_pPos != '(')
            return false;
    }
    ++m_pPos; // '('
    if (!oParseDigitsUntil(m_pPos, m_pEnd, '.', oContext.m_oStoredVersion.m_uMajor) ||
        !oParseDigitsUntil(m_pPos, m_pEnd, ')', oContext.m_oStoredVersion.m_uMinor))
        return false;
    if (m_pPos < m_pEnd)
        ++m_pPos; // the separator after the class

    const bool bNameDiffers = !IsSameName(oContext.m_sStoredName, a_szName);
    const bool bIdDiffers = bIdStored && oContext.m_uStoredId != a_uId;
    if (bNameDiffers || bIdDiffers)
    {
        if (!AskFixupClassName(oContext))
            return false;
        const bool bNameFixed = bNameDiffers && IsSameName(oContext.m_sStoredName, a_szName);
        const bool bIdFixed = bIdDiffers && oContext.m_uStoredId == a_uId;
        if (!bNameFixed && !bIdFixed)
            EndCheck();
    }
    if (!oIsStoredVersionReadable(a_uMajor, a_uMinor, oContext.m_oStoredVersion.m_uMajor,
                                  oContext.m_oStoredVersion.m_uMinor))
        return false;
    m_rLoader.RecordClassVersion(a_uId, oContext.m_oStoredVersion);
    return true;
}
