/*
 * Serialises the 2D node header, node lists, menu and manager records, and texts into byte
 * vectors. The small records are a single chain of appends, while the text part has variable
 * length and picks its count, characters and brush from the input. The node header and text part
 * are functions of their own because other records are assembled from them. Field order is the
 * format throughout.
 */
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oGfx2dRecords.h"

// The size is fixed: four single bytes, three 32-bit references and three floats give 4 + 12 + 12
// = 28 bytes. Whatever follows in a 2D record starts at offset 28.
std::vector<std::uint8_t> oLegacyNode2dData(const oSLegacyNode2dRecord& a_rNode)
{
    oCLegacyRecordBuilder o;
    o.U8(a_rNode.m_uKind).U8(a_rNode.m_uFlags).U8(a_rNode.m_uHorizontalAlign).U8(a_rNode.m_uVerticalAlign);
    o.U32(a_rNode.m_uParent).U32(a_rNode.m_uPrevious).U32(a_rNode.m_uNext);
    o.F32(a_rNode.m_fX).F32(a_rNode.m_fY).F32(a_rNode.m_fAngle);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyScene2dData(std::uint32_t a_uFirst, std::uint32_t a_uLast, std::uint32_t a_uCount,
                                             std::uint8_t a_uEnabled)
{
    return oCLegacyRecordBuilder().U32(a_uFirst).U32(a_uLast).U32(a_uCount).U8(a_uEnabled).Take();
}

std::vector<std::uint8_t> oLegacyMenuManagerData(std::uint32_t a_uMenuScene, std::uint32_t a_uMessageBox, std::uint8_t a_uActive)
{
    return oCLegacyRecordBuilder().U32(a_uMenuScene).U32(a_uMessageBox).U8(a_uActive).Take();
}

std::vector<std::uint8_t> oLegacyManager2dGameData(std::uint32_t a_uFontCount)
{
    return oCLegacyRecordBuilder().U32(a_uFontCount).Take();
}

std::vector<std::uint8_t> oLegacyManager2dFontsData(const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& a_rFonts)
{
    oCLegacyRecordBuilder o;
    // Entries are written back to back with no count in front; the number of fonts goes into the
    // separate record built by oLegacyManager2dGameData.
    for (const auto& [uIndex, vChunk] : a_rFonts)
        o.U32(uIndex).Bytes(vChunk);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyManager2dLevelData(std::uint32_t a_uMenus, std::uint32_t a_uMainScene, std::uint32_t a_uSecondScene)
{
    return oCLegacyRecordBuilder().U32(a_uMenus).U32(a_uMainScene).U32(a_uSecondScene).Take();
}

std::vector<std::uint8_t> oLegacyText2dPartData(const oSLegacyText2dRecord& a_rText)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rText.m_uLink).F32(a_rText.m_fBoxWidth).F32(a_rText.m_fBoxHeight).U32(a_rText.m_uVisibleLines);
    o.I32(a_rText.m_iTextId);
    // For the text "abc", -2 gives a count of 3, while 7 is written as 7 although three characters
    // follow.
    const std::int64_t iCount = a_rText.m_iCount == -2 ? std::int64_t(a_rText.m_sText.size()) : a_rText.m_iCount;
    o.I32(std::int32_t(iCount));
    // A count of -1 leaves out the characters even when m_sText is not empty. A count of 0 does
    // not: the whole text is still written.
    if (iCount != -1)
        for (char c : a_rText.m_sText)
            o.U16(static_cast<unsigned char>(c));
    o.I32(a_rText.m_iFontIndex);
    o.Bytes(a_rText.m_vBrush.empty() ? oGfxBrushChunk(oSGfx2dBrushRecord{}) : a_rText.m_vBrush);
    // The font index is written a second time, after the brush; both places come from the same
    // field and so always agree.
    o.I32(a_rText.m_iFontIndex).F32(a_rText.m_fLineHeight).F32(a_rText.m_fCellWidth);
    o.U32(a_rText.m_uColour).U32(a_rText.m_uHighlightColour).F32(a_rText.m_fFontScale).F32(a_rText.m_fLineSpacing);
    o.U8(a_rText.m_uTextHorizontalAlign).U8(a_rText.m_uTextVerticalAlign).U8(a_rText.m_uFitToText);
    o.F32(a_rText.m_fScrollPeriod);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyText2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyText2dRecord& a_rText)
{
    std::vector<std::uint8_t> v = oLegacyNode2dData(a_rNode);
    const std::vector<std::uint8_t> vText = oLegacyText2dPartData(a_rText);
    v.insert(v.end(), vText.begin(), vText.end());
    return v;
}
