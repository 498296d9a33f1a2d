#pragma once

#include <cstdint>
#include <vector>

// An image of four bytes per pixel (red, green, blue, alpha), row by row,
// through which editors exchange pictures with the height-map layers. It is
// only what the layers need of one: pixels and a size.
struct RgbaImage
{
    std::vector<std::uint8_t> m_vPixels;
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uHeight = 0;

    // Reallocates the pixels for the new size (all zero). False, and the
    // image left empty, when width x height x 4 does not fit in 32 bits.
    bool Resize(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
    {
        m_vPixels.clear();
        m_uWidth = m_uHeight = 0;
        const std::uint64_t uBytes = std::uint64_t(a_uWidth) * a_uHeight * 4u;
        if (uBytes > UINT32_MAX)
            return false;
        m_vPixels.assign(static_cast<std::size_t>(uBytes), 0);
        m_uWidth = a_uWidth;
        m_uHeight = a_uHeight;
        return true;
    }
};
