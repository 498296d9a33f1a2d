#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One image of an icon file, as 8-bit RGBA, top row first.
struct oSIconImage
{
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    std::vector<uint8_t> m_vRgba;
};

// The largest image of an ".ico" file (by area, then by colour depth; the
// first among equals): a device-independent bitmap of 1, 4, 8, 24 or 32 bits
// per pixel with its transparency mask, or a PNG image. The bytes are
// untrusted: every count, size and offset is checked against the buffer, an
// image may be at most 1024 x 1024 pixels, and a bad file fails (false, the
// output emptied) without reading past the buffer.
bool oDecodeIcoImage(const uint8_t* a_pBytes, size_t a_uSize, oSIconImage& a_rOut);
