#include "Tools/LegacyRecords/oLegacyUi2dPartRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyBillboardPart(const oSLegacyBillboardPart& a_rPart)
{
    oCLegacyRecordBuilder oOut;
    if (a_rPart.m_bBrush)
        oOut.Bytes(oGfxBrushChunk(a_rPart.m_oBrush));
    oOut.String(a_rPart.m_sTexture.c_str());
    oOut.U32(a_rPart.m_uColour).U32(a_rPart.m_uValue).F32(a_rPart.m_fWidth).F32(a_rPart.m_fHeight);
    oOut.U8(a_rPart.m_uWidthFollowsScreen).U8(a_rPart.m_uStoredByte);
    for (float f : a_rPart.m_afUVs)
        oOut.F32(f);
    return oOut.Take();
}
