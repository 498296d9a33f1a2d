#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

struct oSGpnNode;

// Screens nodes by their custom flags before any geometry: bit conditions
// (codes per bit index: 0 the bit must be clear, 1 it must be set, 2 it is
// ignored) on the node's 32 indexed bits, then named flags that the node
// must carry (required) or must not carry (excluded). A new tester passes
// every node.
class oCGpnFlagTester
{
public:
    // Builds the masks from the two code arrays, entry i for bit i (mod 32).
    // "Any" codes: at least one of the bits they name must match. "All"
    // codes: every bit they name must match. Arrays of different lengths
    // are read only as far as each goes: a missing code is 2 (ignored).
    void Setup(const oCTVector<std::uint32_t>& a_vuAnyCodes, const oCTVector<std::uint32_t>& a_vuAllCodes);
    void AddRequiredId(std::uint32_t a_uId) { m_vuRequiredIds.Add(a_uId); }
    void AddExcludedId(std::uint32_t a_uId) { m_vuExcludedIds.Add(a_uId); }
    bool Test(const oSGpnNode& a_rNode) const;

    std::uint32_t m_uFlagCount = 0;
    std::uint32_t m_uAllValues = 0;
    std::uint32_t m_uAnyValues = 0;
    std::uint32_t m_uAllMask = 0;
    std::uint32_t m_uAnyMask = 0;
    oCTVector<std::uint32_t> m_vuRequiredIds;
    oCTVector<std::uint32_t> m_vuExcludedIds;
};
