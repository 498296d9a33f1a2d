#pragma once

#include "Tools/LegacyRecords/oGfx2dRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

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

// A picture list part: per item the texture index, the brush chunk (absent
// when m_bBrush is false), visible, the corner coordinates; the colour; the
// texture names (empty: none); item size; direction; spacing. m_iItemCount
// and m_iTextureCount override the counts written (-1: the vectors').
struct oSLegacyBillboardListItem
{
    std::int32_t m_iTexture = -1;
    bool m_bBrush = true;
    oSGfx2dBrushRecord m_oBrush;
    std::uint8_t m_uVisible = 0;
    std::array<float, 8> m_afUVs{0, 1, 1, 1, 1, 0, 0, 0};
};
struct oSLegacyBillboardListPart
{
    std::vector<oSLegacyBillboardListItem> m_vItems;
    std::int64_t m_iItemCount = -1;
    std::uint32_t m_uColour = 0xFFFFFFFFu;
    std::vector<std::string> m_vTextures;
    std::int64_t m_iTextureCount = -1;
    float m_fItemWidth = 0.1f;
    float m_fItemHeight = 0.1f;
    std::uint8_t m_uDirection = 0;
    float m_fSpacing = 0.0f;
};
std::vector<std::uint8_t> oLegacyBillboardListPart(const oSLegacyBillboardListPart& a_rPart);

// A container part: the name (m_bName false: none), the button and other
// lists, wrap.
struct oSLegacyContainerPart
{
    bool m_bName = true;
    std::string m_sName;
    std::uint32_t m_uButtons = oLegacyNoRef;
    std::uint32_t m_uOthers = oLegacyNoRef;
    std::uint8_t m_uWrap = 0;
};
std::vector<std::uint8_t> oLegacyContainerPart(const oSLegacyContainerPart& a_rPart);

// A message-box part: root container, font index, message text, background
// picture, the three answer buttons.
struct oSLegacyMessageBoxPart
{
    std::uint32_t m_uRoot = oLegacyNoRef;
    std::int32_t m_iFontIndex = -1;
    std::uint32_t m_uMessage = oLegacyNoRef;
    std::uint32_t m_uBackground = oLegacyNoRef;
    std::array<std::uint32_t, 3> m_auAnswers{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
};
std::vector<std::uint8_t> oLegacyMessageBoxPart(const oSLegacyMessageBoxPart& a_rPart);

// Whole 2D nodes: the node part, then the class's part. Picture (13, 15),
// picture list (13, 22), picture button (13, 25) and text button (13, 12)
// with their selected colour (RGBA), menu (13, 19), message box (13, 21).
struct oSLegacyNode2dRecord;
struct oSLegacyText2dRecord;
std::vector<std::uint8_t> oLegacyBillboard2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyBillboardPart& a_rPart);
std::vector<std::uint8_t> oLegacyBillboardList2dData(const oSLegacyNode2dRecord& a_rNode,
                                                     const oSLegacyBillboardListPart& a_rPart);
std::vector<std::uint8_t> oLegacyBillboardButton2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyBillboardPart& a_rPart,
                                                       std::uint32_t a_uSelectedColour);
std::vector<std::uint8_t> oLegacyTextButton2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyText2dRecord& a_rText,
                                                  std::uint32_t a_uSelectedColour);
std::vector<std::uint8_t> oLegacyContainer2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyContainerPart& a_rPart);
std::vector<std::uint8_t> oLegacyMessageBox2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyMessageBoxPart& a_rPart);
