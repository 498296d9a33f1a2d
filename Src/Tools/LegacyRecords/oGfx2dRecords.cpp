#include "Tools/LegacyRecords/oGfx2dRecords.h"

#include <charconv>

void oGfxWritePathChunk(oCGfxChunkBuilder& a_rOut, const std::vector<oSGfx2dSubPathRecord>& a_vSubPaths)
{
    for (std::size_t i = 0; i < a_vSubPaths.size(); ++i)
    {
        const oSGfx2dSubPathRecord& r = a_vSubPaths[i];
        const bool bNext = i + 1 < a_vSubPaths.size();
        a_rOut.Begin(0x1A1).U32(r.m_uVersion);
        a_rOut.U32(std::uint32_t(r.m_iCount < 0 ? r.m_vPoints.size() : std::uint64_t(r.m_iCount)));
        a_rOut.U32((r.m_bClosed ? 1u : 0u) | (r.m_bFlat ? 2u : 0u) | (bNext ? 4u : 0u)).F32(r.m_fInset);
        for (const oSGfx2dPointRecord& p : r.m_vPoints)
        {
            a_rOut.U32(p.m_uKind);
            for (float f : p.m_afValues)
                a_rOut.F32(f);
        }
    }
    for (std::size_t i = 0; i < a_vSubPaths.size(); ++i)
        a_rOut.End();
}

std::string oGfxWritePathText(const std::vector<oSGfx2dPathCommand>& a_vCommands)
{
    static const char* const s_apNames[] = {"moveto", "lineto", "curveto", "closepath"};
    std::string sText = "begin\n";
    for (const oSGfx2dPathCommand& c : a_vCommands)
    {
        sText += s_apNames[c.m_eKind];
        for (float f : c.m_vValues)
        {
            char acNumber[32];
            const std::to_chars_result oEnd = std::to_chars(acNumber, acNumber + sizeof(acNumber), f);
            sText += ' ';
            sText.append(acNumber, oEnd.ptr);
        }
        sText += '\n';
    }
    sText += "end\n";
    return sText;
}

std::vector<std::uint8_t> oGfxSamplePath()
{
    oSGfx2dSubPathRecord oSquare;
    oSquare.m_bClosed = true;
    oSquare.m_vPoints = {{0, {0, 0, -1, -1, 0}}, {1, {1, 0, 1, -1, 1}}, {1, {1, 1, 1, 1, 2}}, {1, {0, 1, -1, 1, 3}},
                         {1, {0, 0, -1, -1, 4}}};
    oSGfx2dSubPathRecord oEdge;
    oEdge.m_vPoints = {{0, {2, 0, 0, -1, 0}}, {1, {3, 0, 0, -1, 1}}};
    oCGfxChunkBuilder oOut;
    oGfxWritePathChunk(oOut, {oSquare, oEdge});
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxBrushChunk(const oSGfx2dBrushRecord& a_rBrush)
{
    oCGfxChunkBuilder oOut;
    oOut.Begin(0x1A2).U32(a_rBrush.m_uVersion);
    for (float f : a_rBrush.m_afRamps)
        oOut.F32(f);
    oOut.U32(a_rBrush.m_uFlags).F32(a_rBrush.m_fHalfWidth).U32(a_rBrush.m_uTextureFollows).End();
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxSampleBrush()
{
    oSGfx2dBrushRecord oBrush;
    // Ramp 1 (the bottom) starts blue.
    oBrush.m_afRamps[12] = 0;
    oBrush.m_afRamps[13] = 0;
    oBrush.m_uFlags = 1;
    return oGfxBrushChunk(oBrush);
}
