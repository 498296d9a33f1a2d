/*
 * Answers switch queries by scanning the held argument pointers in order and comparing prefixes
 * through one shared helper; the queries differ in what they accept after the prefix. The free
 * functions forward to a registered current line, which this code neither owns nor locks.
 */
#include "Kernel/Process/oSCommandLine.h"

#include <cstring>

namespace
{
// Constant-initialised, so a query made during static initialisation finds null.
constinit const oSCommandLine* s_pCurrentCommandLine = nullptr;

// The rest of a_pArg after the switch when a_pArg begins with it, else null.
const char* oCommandLineRestAfter(const char* a_pArg, const char* a_pSwitch, size_t a_uSwitchLength)
{
    // strncmp stops at the terminator of a shorter argument, so the sum never points past the
    // text's end.
    return std::strncmp(a_pArg, a_pSwitch, a_uSwitchLength) == 0 ? a_pArg + a_uSwitchLength : nullptr;
}
} // namespace

void oSCommandLine::Set(int a_iArgCount, const char* const* a_ppArgs)
{
    // Cleared before the check, so refused input leaves an empty line, not the previous arguments.
    m_vpArgs.Clear();
    if (a_iArgCount <= 0 || !a_ppArgs)
        return;
    const uint32_t uCount = static_cast<uint32_t>(a_iArgCount);
    m_vpArgs.SetCapacity(uCount);
    for (uint32_t i = 0; i < uCount; ++i)
        m_vpArgs.Add(a_ppArgs[i] ? a_ppArgs[i] : "");
}

bool oSCommandLine::HasArg(const char* a_pSwitch) const
{
    if (!a_pSwitch)
        return false;
    const size_t uLength = std::strlen(a_pSwitch);
    // With "-tam=" the '=' belongs to the prefix, so whatever follows is value text. With "-dev"
    // the rest of "-devx" is "x", which marks another switch.
    const bool bSwitchHasEquals = uLength > 0 && a_pSwitch[uLength - 1] == '=';
    for (uint32_t i = 0; i < m_vpArgs.Count(); ++i)
    {
        const char* pRest = oCommandLineRestAfter(m_vpArgs[i], a_pSwitch, uLength);
        if (pRest && (bSwitchHasEquals || *pRest == '\0' || *pRest == '='))
            return true;
    }
    return false;
}

const char* oSCommandLine::GetValue(const char* a_pSwitch) const
{
    if (!a_pSwitch)
        return nullptr;
    const size_t uLength = std::strlen(a_pSwitch);
    // Unlike HasArg, no boundary is checked: "-dev" gets "x" from "-devx". An exact match gives
    // the empty text, not null.
    for (uint32_t i = 0; i < m_vpArgs.Count(); ++i)
        if (const char* pRest = oCommandLineRestAfter(m_vpArgs[i], a_pSwitch, uLength))
            return pRest;
    return nullptr;
}

bool oSCommandLine::GetBool(const char* a_pSwitch) const
{
    if (!a_pSwitch)
        return false;
    const size_t uLength = std::strlen(a_pSwitch);
    for (uint32_t i = 0; i < m_vpArgs.Count(); ++i)
    {
        const char* pRest = oCommandLineRestAfter(m_vpArgs[i], a_pSwitch, uLength);
        if (!pRest)
            continue;
        if (pRest[0] == '\0')
            return true;
        // The first deciding argument wins: "-x=no" before "-x" answers false. For "-x=" the
        // character read is the terminator, hence true.
        if (pRest[0] == '=')
            return pRest[1] != 'n' && pRest[1] != 'N';
    }
    return false;
}

void oSCommandLine::GetValues(const char* a_pSwitch, oCTVector<oCString>& a_rvOut) const
{
    if (!a_pSwitch)
        return;
    const size_t uLength = std::strlen(a_pSwitch);
    for (uint32_t i = 0; i < m_vpArgs.Count(); ++i)
        if (const char* pRest = oCommandLineRestAfter(m_vpArgs[i], a_pSwitch, uLength))
            a_rvOut.Add(oCString(pRest));
}

const oSCommandLine* oGetCommandLine()
{
    return s_pCurrentCommandLine;
}

void oSetCommandLine(const oSCommandLine* a_pCommandLine)
{
    // Only the pointer is kept, so the object must stay alive until another or null is set.
    s_pCurrentCommandLine = a_pCommandLine;
}

bool oHasCommandLineArg(const char* a_pSwitch)
{
    return s_pCurrentCommandLine && s_pCurrentCommandLine->HasArg(a_pSwitch);
}

const char* oGetCommandLineValue(const char* a_pSwitch)
{
    return s_pCurrentCommandLine ? s_pCurrentCommandLine->GetValue(a_pSwitch) : nullptr;
}
