#pragma once

#include <cstdint>

// The legacy engine's start parameters: one static block that the registry
// points at from the creation of the core objects on; the legacy start fills
// it and the modules' Init read it.
struct KStartParams
{
    std::uint32_t m_uReserved0 = 0;
    std::uint32_t m_uScreenWidth = 0;
    std::uint32_t m_uScreenHeight = 0;
    std::uint32_t m_uColorDepth = 0;
    std::uint32_t m_uReserved1 = 0;
    std::uint8_t m_uFullScreen = 0;
    std::uint8_t m_uParsed = 0;
    std::uint32_t m_aReserved[2] = {};
    char m_szTitle[40] = {};
    char m_szAbbreviation[20] = {};
    char m_szProductCode[9] = {};
};

// The one block.
KStartParams& KGetStartParams();
