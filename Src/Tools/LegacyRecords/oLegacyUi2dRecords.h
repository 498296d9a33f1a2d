#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Records of the legacy 2D layer (factory category 13): the node part every
// 2D object starts with, node lists (13, 20), menus (13, 17), the 2D
// manager's records of the game, global localisation and level files
// (13, 16) and texts (13, 23) with their brush chunk.

struct oSLegacyNode2dRecord
{
    std::uint8_t m_uKind = 0;
    std::uint8_t m_uFlags = 0;
    std::uint8_t m_uHorizontalAlign = 0;
    std::uint8_t m_uVerticalAlign = 0;
    std::uint32_t m_uParent = oLegacyNoRef;
    std::uint32_t m_uPrevious = oLegacyNoRef;
    std::uint32_t m_uNext = oLegacyNoRef;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fAngle = 0.0f;
};
// The 28-byte node part.
std::vector<std::uint8_t> oLegacyNode2dData(const oSLegacyNode2dRecord& a_rNode);

// A node list: first node, last node, count, enabled.
std::vector<std::uint8_t> oLegacyScene2dData(std::uint32_t a_uFirst, std::uint32_t a_uLast, std::uint32_t a_uCount,
                                             std::uint8_t a_uEnabled);
// Menus: menu scene, message box, active.
std::vector<std::uint8_t> oLegacyMenuManagerData(std::uint32_t a_uMenuScene, std::uint32_t a_uMessageBox, std::uint8_t a_uActive);

// The 2D manager: the font count (game file, kind 1); the fonts (global
// localisation file, kind 3), each a font index and a font chunk (0x199,
// e.g. oGfxBitmapFontChunk); menus, main scene and second scene (level
// file, kind 0).
std::vector<std::uint8_t> oLegacyManager2dGameData(std::uint32_t a_uFontCount);
std::vector<std::uint8_t> oLegacyManager2dFontsData(const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& a_rFonts);
std::vector<std::uint8_t> oLegacyManager2dLevelData(std::uint32_t a_uMenus, std::uint32_t a_uMainScene, std::uint32_t a_uSecondScene);

// The text part of a text (and of a text button).
struct oSLegacyText2dRecord
{
    std::uint32_t m_uLink = oLegacyNoRef;
    float m_fBoxWidth = 0.5f;
    float m_fBoxHeight = 0.1f;
    std::uint32_t m_uVisibleLines = 0;
    std::int32_t m_iTextId = -1;
    // The characters (each byte one 16-bit character); m_iCount overrides
    // the count written (-1 writes none, other values as given, so that a
    // test can write a record that does not fit).
    std::string m_sText;
    std::int64_t m_iCount = -2; // -2: the text's length
    std::int32_t m_iFontIndex = 0;
    // The brush chunk (0x1A2); empty writes the white brush.
    std::vector<std::uint8_t> m_vBrush;
    float m_fLineHeight = 0.0f;
    float m_fCellWidth = 10.0f;
    std::uint32_t m_uColour = 0xFFFFFFFFu;
    std::uint32_t m_uHighlightColour = 0xFF00FFFFu;
    float m_fFontScale = 1.0f;
    float m_fLineSpacing = 0.0f;
    std::uint8_t m_uTextHorizontalAlign = 0;
    std::uint8_t m_uTextVerticalAlign = 3;
    std::uint8_t m_uFitToText = 0;
    float m_fScrollPeriod = 0.0f;
};
std::vector<std::uint8_t> oLegacyText2dPartData(const oSLegacyText2dRecord& a_rText);
// A text node (13, 23): the node part, then the text part.
std::vector<std::uint8_t> oLegacyText2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyText2dRecord& a_rText);
