#pragma once

#include <cstdint>

// The legacy engine's start parameters: one static block that the registry
// points at from the creation of the core objects on; the legacy start fills
// it and the modules' Init read it.
struct KStartParams
{
    std::uint32_t m_uWindow = 0; // the window handle the graphics library opens on
    std::uint32_t m_uScreenWidth = 0;
    std::uint32_t m_uScreenHeight = 0;
    std::uint32_t m_uColorDepth = 0;
    std::uint32_t m_uDisplayMode = 0; // the display-mode word (low 24 bits compared)
    // 1: the graphics module reads the library's current display mode into
    // the width, height and depth.
    std::uint8_t m_uFullScreen = 0;
    std::uint8_t m_uParsed = 0;
    std::uint32_t m_aReserved[2] = {};
    char m_szTitle[40] = {};
    char m_szAbbreviation[20] = {};
    char m_szProductCode[9] = {};
};

// The one block.
KStartParams& KGetStartParams();
