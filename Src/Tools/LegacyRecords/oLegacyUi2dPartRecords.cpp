/*
 * Turns plain structs describing 2D interface objects into byte vectors, appending each field to a
 * record builder in a fixed order. The part functions write what is specific to one kind of
 * object. The node functions at the end pass such a part to one shared helper, which puts the
 * common node bytes in front and, for the two buttons, a colour behind. No state is kept between
 * calls, so the order of the append calls is the layout, and moving one changes the record.
 */
#include "Tools/LegacyRecords/oLegacyUi2dPartRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

std::vector<std::uint8_t> oLegacyBillboardPart(const oSLegacyBillboardPart& a_rPart)
{
    oCLegacyRecordBuilder oOut;
    // Without the brush nothing takes its place, so the texture name becomes the first thing in
    // the part and all later fields move forward.
    if (a_rPart.m_bBrush)
        oOut.Bytes(oGfxBrushChunk(a_rPart.m_oBrush));
    // Only a character pointer is handed over, so a name holding a zero character is cut there.
    oOut.String(a_rPart.m_sTexture.c_str());
    oOut.U32(a_rPart.m_uColour).U32(a_rPart.m_uValue).F32(a_rPart.m_fWidth).F32(a_rPart.m_fHeight);
    oOut.U8(a_rPart.m_uWidthFollowsScreen).U8(a_rPart.m_uStoredByte);
    for (float f : a_rPart.m_afUVs)
        oOut.F32(f);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyBillboardListPart(const oSLegacyBillboardListPart& a_rPart)
{
    oCLegacyRecordBuilder oOut;
    // The override changes the number alone: with two items and m_iItemCount 5, the record says 5
    // but the loop below still writes two. An override of 0 is honoured too, since just negative
    // values select the vector's size.
    oOut.U32(a_rPart.m_iItemCount >= 0 ? std::uint32_t(a_rPart.m_iItemCount) : std::uint32_t(a_rPart.m_vItems.size()));
    for (const oSLegacyBillboardListItem& rItem : a_rPart.m_vItems)
    {
        oOut.I32(rItem.m_iTexture);
        // The choice is made per item, so one list can mix items with and without a brush chunk,
        // and items need not be equally long.
        if (rItem.m_bBrush)
            oOut.Bytes(oGfxBrushChunk(rItem.m_oBrush));
        oOut.U8(rItem.m_uVisible);
        for (float f : rItem.m_afUVs)
            oOut.F32(f);
    }
    oOut.U32(a_rPart.m_uColour);
    // Same rule as the item count: the override does not alter how many names follow.
    oOut.U32(a_rPart.m_iTextureCount >= 0 ? std::uint32_t(a_rPart.m_iTextureCount)
                                          : std::uint32_t(a_rPart.m_vTextures.size()));
    for (const std::string& rName : a_rPart.m_vTextures)
        oOut.String(rName.c_str());
    oOut.F32(a_rPart.m_fItemWidth).F32(a_rPart.m_fItemHeight).U8(a_rPart.m_uDirection).F32(a_rPart.m_fSpacing);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyContainerPart(const oSLegacyContainerPart& a_rPart)
{
    oCLegacyRecordBuilder oOut;
    // A null pointer stands for no name, which is kept apart from a present but empty m_sName.
    oOut.String(a_rPart.m_bName ? a_rPart.m_sName.c_str() : nullptr);
    oOut.U32(a_rPart.m_uButtons).U32(a_rPart.m_uOthers).U8(a_rPart.m_uWrap);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyMessageBoxPart(const oSLegacyMessageBoxPart& a_rPart)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(a_rPart.m_uRoot).I32(a_rPart.m_iFontIndex).U32(a_rPart.m_uMessage).U32(a_rPart.m_uBackground);
    for (std::uint32_t u : a_rPart.m_auAnswers)
        oOut.U32(u);
    return oOut.Take();
}

namespace
{
// Joins node part, object part and optional trailing colour. A null a_puColour means the record
// ends with the object part and no filler is written.
std::vector<std::uint8_t> Ui2dNodeAnd(const oSLegacyNode2dRecord& a_rNode, const std::vector<std::uint8_t>& a_rPart,
                                      const std::uint32_t* a_puColour = nullptr)
{
    oCLegacyRecordBuilder oOut;
    oOut.Bytes(oLegacyNode2dData(a_rNode)).Bytes(a_rPart);
    if (a_puColour)
        oOut.U32(*a_puColour);
    return oOut.Take();
}
} // namespace

std::vector<std::uint8_t> oLegacyBillboard2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyBillboardPart& a_rPart)
{
    return Ui2dNodeAnd(a_rNode, oLegacyBillboardPart(a_rPart));
}

std::vector<std::uint8_t> oLegacyBillboardList2dData(const oSLegacyNode2dRecord& a_rNode,
                                                     const oSLegacyBillboardListPart& a_rPart)
{
    return Ui2dNodeAnd(a_rNode, oLegacyBillboardListPart(a_rPart));
}

std::vector<std::uint8_t> oLegacyBillboardButton2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyBillboardPart& a_rPart,
                                                       std::uint32_t a_uSelectedColour)
{
    // The address of the by-value parameter is enough here, because the helper reads it before
    // returning and does not keep it.
    return Ui2dNodeAnd(a_rNode, oLegacyBillboardPart(a_rPart), &a_uSelectedColour);
}

std::vector<std::uint8_t> oLegacyTextButton2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyText2dRecord& a_rText,
                                                  std::uint32_t a_uSelectedColour)
{
    // The text part comes from the function that plain text nodes also use, so a change to that
    // layout reaches text buttons as well.
    return Ui2dNodeAnd(a_rNode, oLegacyText2dPartData(a_rText), &a_uSelectedColour);
}

std::vector<std::uint8_t> oLegacyContainer2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyContainerPart& a_rPart)
{
    return Ui2dNodeAnd(a_rNode, oLegacyContainerPart(a_rPart));
}

std::vector<std::uint8_t> oLegacyMessageBox2dData(const oSLegacyNode2dRecord& a_rNode, const oSLegacyMessageBoxPart& a_rPart)
{
    return Ui2dNodeAnd(a_rNode, oLegacyMessageBoxPart(a_rPart));
}
