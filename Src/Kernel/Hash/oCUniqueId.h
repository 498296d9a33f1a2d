#pragma once

#include <cstdint>

// A 128-bit identifier held as four 32-bit words, all zero by default. The
// words carry no meaning of their own: identifiers are compared and stored
// whole.
class oCUniqueId
{
public:
    std::uint32_t m_u32Val1 = 0;
    std::uint32_t m_u32Val2 = 0;
    std::uint32_t m_u32Val3 = 0;
    std::uint32_t m_u32Val4 = 0;

    bool operator==(const oCUniqueId&) const = default;
};
