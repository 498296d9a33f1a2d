#pragma once

#include "Tools/LegacyRecords/oGfx2dRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The picture, button, container and message-box parts of the legacy 2D
// objects' records (category 13), and the 2D effects' (12, 87 and 12, 103),
// written field by field. The node part that leads each 2D node's record is
// written by the 2D node records.

// A picture part: the brush chunk (absent when m_bBrush is false, to write
// damaged records), the texture name (empty: none), colour (RGBA bytes in
// memory order), value, size, width follows screen, stored byte, uv0-uv3.
struct oSLegacyBillboardPart
{
    bool m_bBrush = true;
    oSGfx2dBrushRecord m_oBrush;
    std::string m_sTexture;
    std::uint32_t m_uColour = 0xFFFFFFFFu;
    std::uint32_t m_uValue = 0;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    std::uint8_t m_uWidthFollowsScreen = 0;
    std::uint8_t m_uStoredByte = 0;
    std::array<float, 8> m_afUVs{0, 1, 1, 1, 1, 0, 0, 0};
};
std::vector<std::uint8_t> oLegacyBillboardPart(const oSLegacyBillboardPart& a_rPart);
