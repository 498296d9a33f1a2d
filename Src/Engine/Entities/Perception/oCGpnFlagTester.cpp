/*
 * Compiles per-bit condition codes into value and mask pairs, so that a node's 32 flag bits are
 * checked with a few integer operations. Setup must run before Test for the bit conditions to
 * count; the named flags are looked up one by one afterwards.
 */
#include "Engine/Entities/Perception/oCGpnFlagTester.h"

#include "Engine/Entities/Perception/oSGpnNode.h"

#include <algorithm>

void oCGpnFlagTester::Setup(const oCTVector<std::uint32_t>& a_vuAnyCodes, const oCTVector<std::uint32_t>& a_vuAllCodes)
{
    // The arrays should be parallel; stored data may break that, so each is
    // read only within its own count.
    m_uFlagCount = std::max(a_vuAnyCodes.Count(), a_vuAllCodes.Count());
    m_uAllValues = m_uAnyValues = m_uAllMask = m_uAnyMask = 0;
    for (std::uint32_t i = 0; i < m_uFlagCount; ++i)
    {
        // The index wraps at 32, so entry 33 addresses bit 1 again and overrides what entry 1 set
        // there.
        const std::uint32_t uBit = 1u << (i & 31u);
        const std::uint32_t uAny = i < a_vuAnyCodes.Count() ? a_vuAnyCodes[i] : 2u;
        const std::uint32_t uAll = i < a_vuAllCodes.Count() ? a_vuAllCodes[i] : 2u;
        // Here any code other than 1 and 2 asks for a clear bit, whereas in the "all" branch such
        // a code is ignored.
        if (uAny == 2)
            m_uAnyMask &= ~uBit;
        else
        {
            m_uAnyMask |= uBit;
            m_uAnyValues = uAny == 1 ? (m_uAnyValues | uBit) : (m_uAnyValues & ~uBit);
        }
        if (uAll == 1)
        {
            m_uAllValues |= uBit;
            m_uAllMask |= uBit;
        }
        else if (uAll == 0)
        {
            m_uAllValues &= ~uBit;
            m_uAllMask |= uBit;
        }
        else
            m_uAllMask &= ~uBit;
    }
}

bool oCGpnFlagTester::Test(const oSGpnNode& a_rNode) const
{
    if (m_uFlagCount > 0)
    {
        const std::uint32_t uBits = a_rNode.m_uCustomFlags;
        // XOR leaves a 1 where node and wanted value differ. With values 01 and mask 11, bits 01
        // pass, while bits 11 leave 10 and fail.
        if (m_uAllMask != 0 && ((uBits ^ m_uAllValues) & m_uAllMask) != 0)
            return false;
        // The inverted XOR marks matching bits instead, so the node fails only when no masked bit
        // matches; an empty mask sets no condition.
        if (m_uAnyMask != 0 && (~(uBits ^ m_uAnyValues) & m_uAnyMask) == 0)
            return false;
    }
    for (std::uint32_t i = 0; i < m_vuRequiredIds.Count(); ++i)
        if (!a_rNode.HasCustomFlagId(m_vuRequiredIds[i]))
            return false;
    for (std::uint32_t i = 0; i < m_vuExcludedIds.Count(); ++i)
        if (a_rNode.HasCustomFlagId(m_vuExcludedIds[i]))
            return false;
    return true;
}
