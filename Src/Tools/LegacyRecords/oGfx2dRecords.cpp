/*
 * Turns plain record structs into chunk bytes, metrics text and images, and builds small samples
 * from them. The chunk writers either append to a builder passed in, which lets them nest in its
 * open chunk, or return a finished chunk that callers paste in with Raw. Field order is the format
 * here, so calls must not be reordered. Counts taken from a signed argument or member use the real
 * size when negative and are otherwise written as given, even if they disagree with the data.
 */
#include "Tools/LegacyRecords/oGfx2dRecords.h"

#include <png.h>

#include <algorithm>
#include <charconv>
#include <cstring>

// Each sub-path chunk is opened inside the one before it, after that one's points. An empty list
// writes nothing.
void oGfxWritePathChunk(oCGfxChunkBuilder& a_rOut, const std::vector<oSGfx2dSubPathRecord>& a_vSubPaths)
{
    for (std::size_t i = 0; i < a_vSubPaths.size(); ++i)
    {
        const oSGfx2dSubPathRecord& r = a_vSubPaths[i];
        const bool bNext = i + 1 < a_vSubPaths.size();
        a_rOut.Begin(0x1A1).U32(r.m_uVersion);
        a_rOut.U32(std::uint32_t(r.m_iCount < 0 ? r.m_vPoints.size() : std::uint64_t(r.m_iCount)));
        // Bit 4 announces a nested sub-path, so the last one never carries it. A closed square
        // followed by an open edge has 1 | 4 = 5 in its flags, plus 2 if it is flat.
        a_rOut.U32((r.m_bClosed ? 1u : 0u) | (r.m_bFlat ? 2u : 0u) | (bNext ? 4u : 0u)).F32(r.m_fInset);
        for (const oSGfx2dPointRecord& p : r.m_vPoints)
        {
            a_rOut.U32(p.m_uKind);
            for (float f : p.m_afValues)
                a_rOut.F32(f);
        }
    }
    // Closing waits until all points are written, so the first chunk's length covers every later
    // sub-path.
    for (std::size_t i = 0; i < a_vSubPaths.size(); ++i)
        a_rOut.End();
}

std::string oGfxWritePathText(const std::vector<oSGfx2dPathCommand>& a_vCommands)
{
    static const char* const s_apNames[] = {"moveto", "lineto", "curveto", "closepath"};
    std::string sText = "begin\n";
    for (const oSGfx2dPathCommand& c : a_vCommands)
    {
        // The kind is used directly as an index, so the name table must stay in the order of the
        // enumerator values.
        sText += s_apNames[c.m_eKind];
        for (float f : c.m_vValues)
        {
            char acNumber[32];
            // Gives the shortest text that reads back as the same float, whatever the locale. It
            // adds no terminator, hence the append up to oEnd.ptr.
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
    // The fifth value of each point is the distance travelled along the outline, 0 to 4 for this
    // unit square. The start point is repeated at the end so that the closing edge gets a length
    // too.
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
    // A builder of its own makes the result a complete chunk, header included, ready to be pasted
    // into another.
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
    // Each ramp takes 12 floats, so 12 and 13 are the first two channels of ramp 1; the other
    // channels keep their defaults.
    oBrush.m_afRamps[13] = 0;
    oBrush.m_uFlags = 1;
    return oGfxBrushChunk(oBrush);
}

namespace
{
const char* oGfxMetricsMark(bool a_bByteOrderMark)
{
    // The UTF-8 byte order mark, which has to come before the signature line.
    return a_bByteOrderMark ? "\xEF\xBB\xBF" : "";
}

std::string oGfxTextureLine(const std::string& a_sTexture, const std::string& a_sMask)
{
    // Without a mask the line holds the texture alone, with no trailing space.
    return a_sTexture + (a_sMask.empty() ? "" : " " + a_sMask) + "\n";
}
} // namespace

std::string oGfxWriteMetrics1(const std::string& a_sTexture, const std::string& a_sMask, std::int64_t a_iBaseline,
                              const std::vector<oSGfxMetricsRect>& a_vGlyphs, bool a_bByteOrderMark)
{
    std::string sText = std::string(oGfxMetricsMark(a_bByteOrderMark)) + "METRICS1\n" + oGfxTextureLine(a_sTexture, a_sMask);
    sText += std::to_string(a_iBaseline) + "\n";
    for (const oSGfxMetricsRect& r : a_vGlyphs)
        sText += std::to_string(r.m_iCode) + " " + std::to_string(r.m_iLeft) + " " + std::to_string(r.m_iTop) + " "
                 + std::to_string(r.m_iRight) + " " + std::to_string(r.m_iBottom) + "\n";
    return sText;
}

std::string oGfxWriteMetrics2(const std::vector<oSGfxMetricsBlock>& a_vBlocks, bool a_bByteOrderMark)
{
    std::string sText = std::string(oGfxMetricsMark(a_bByteOrderMark)) + "METRICS2\n";
    // The block's text is pasted unchanged and must bring its own line breaks, as "AB\n" does.
    for (const oSGfxMetricsBlock& b : a_vBlocks)
        sText += oGfxTextureLine(b.m_sTexture, b.m_sMask) + std::to_string(b.m_iBaseline) + "\n" + b.m_sText;
    return sText;
}

// Draws a grid of glyph cells, one row of cells per band of a_iBand pixels, with markers on the
// band's top line at each cell border. For width 32, band 8 and cells {8, 8}, the first band has
// markers at x = 0, 8, 16 and 17.
oSGfxImageRecord oGfxMetricsGrid(std::int32_t a_iWidth, std::int32_t a_iHeight, std::int32_t a_iBand,
                                 const std::vector<std::vector<std::int32_t>>& a_vCells, std::uint32_t a_uMarker,
                                 std::uint32_t a_uBackground, std::uint32_t (*a_pfnInk)(std::size_t, std::int32_t, std::int32_t))
{
    std::vector<std::uint32_t> vPixels(std::size_t(a_iWidth) * std::size_t(a_iHeight), a_uBackground);
    // Drops pixels outside the image, so cells may be wider than the picture without writing past
    // the vector.
    auto fnSet = [&](std::int32_t x, std::int32_t y, std::uint32_t u) {
        if (x >= 0 && x < a_iWidth && y >= 0 && y < a_iHeight)
            vPixels[std::size_t(y) * std::size_t(a_iWidth) + std::size_t(x)] = u;
    };
    // A band height of 0 would never advance y, so it leaves plain background instead.
    for (std::int32_t y = 0, b = 0; a_iBand > 0 && y < a_iHeight; y += a_iBand, ++b)
    {
        // Set even for bands without cells, which get this one marker and nothing else.
        fnSet(0, y, a_uMarker);
        if (std::size_t(b) >= a_vCells.size())
            continue;
        std::int32_t x = 0;
        for (std::size_t c = 0; c < a_vCells[std::size_t(b)].size(); ++c)
        {
            const std::int32_t w = a_vCells[std::size_t(b)][c];
            // Ink starts one pixel in from the cell's left and top, keeping the marker line free.
            // The callback sees coordinates from 0, so a cell 8 wide in a band 8 high offers 0 to
            // 6 both ways; a result of 0 keeps the background.
            for (std::int32_t cy = 1; a_pfnInk && cy < a_iBand; ++cy)
                for (std::int32_t cx = 1; cx < w; ++cx)
                    if (const std::uint32_t u = a_pfnInk(c, cx - 1, cy - 1))
                        fnSet(x + cx, y + cy, u);
            x += w;
            fnSet(x, y, a_uMarker);
        }
        // Two markers side by side close the row: the last cell's border and this one.
        fnSet(x + 1, y, a_uMarker);
    }
    return oGfxMakeImage32(a_iWidth, a_iHeight, 4 * a_iWidth, [&](std::int32_t x, std::int32_t y) {
        return vPixels[std::size_t(y) * std::size_t(a_iWidth) + std::size_t(x)];
    });
}

std::vector<std::uint8_t> oGfxEncodePng(const oSGfxImageRecord& a_rImage)
{
    // The encoder below reads four bytes per pixel, so other depths and empty images give an empty
    // result.
    if (a_rImage.m_iDepth != 32 || a_rImage.m_iWidth <= 0 || a_rImage.m_iHeight <= 0)
        return {};
    png_image oImage;
    std::memset(&oImage, 0, sizeof(oImage));
    oImage.version = PNG_IMAGE_VERSION;
    oImage.width = std::uint32_t(a_rImage.m_iWidth);
    oImage.height = std::uint32_t(a_rImage.m_iHeight);
    oImage.format = PNG_FORMAT_RGBA;
    png_alloc_size_t uSize = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&oImage, nullptr, &uSize, 0, a_rImage.m_vRows.data(), a_rImage.m_iStride, nullptr))
        return {};
    std::vector<std::uint8_t> vPng(uSize);
    if (!png_image_write_to_memory(&oImage, vPng.data(), &uSize, 0, a_rImage.m_vRows.data(), a_rImage.m_iStride, nullptr))
        return {};
    // Trims the buffer to the bytes actually written.
    vPng.resize(uSize);
    return vPng;
}

std::string oGfxWriteMetrics3(const std::string& a_sTitle, const std::vector<oSGfxMetricsOutline>& a_vGlyphs,
                              bool a_bByteOrderMark)
{
    std::string sText = std::string(oGfxMetricsMark(a_bByteOrderMark)) + "METRICS3\n" + a_sTitle + "\n";
    // Each glyph is a quote and its character on one line, then a begin to end block of path
    // commands.
    for (const oSGfxMetricsOutline& g : a_vGlyphs)
        sText += "'" + g.m_sCharacter + "\n" + oGfxWritePathText(g.m_vCommands);
    return sText;
}

std::vector<std::uint8_t> oGfxBitmapFontChunk(const oSGfxBitmapFont& a_rFont)
{
    oCGfxChunkBuilder oOut;
    oOut.Begin(0x199).U32(0x01000001).U32(0).F32(a_rFont.m_fHeight).F32(a_rFont.m_fBaseline).F32(a_rFont.m_fSpacing);
    // The glyph count comes here, well ahead of the glyphs, because both index tables are written
    // in between. The direct table has no count of its own.
    oOut.U32(a_rFont.m_uFlags).I32(a_rFont.m_iHighFirst).U32(std::uint32_t(a_rFont.m_vGlyphs.size()));
    oOut.U32(std::uint32_t(a_rFont.m_viHigh.size()));
    for (std::int16_t i : a_rFont.m_viHigh)
        oOut.Raw(&i, 2);
    for (std::int16_t i : a_rFont.m_aiDirect)
        oOut.Raw(&i, 2);
    for (const oSGfxBitmapGlyph& g : a_rFont.m_vGlyphs)
    {
        for (float f : g.m_afCoordinates)
            oOut.F32(f);
        // The slot is a single byte without padding, so what follows may not be aligned to 4.
        oOut.F32(g.m_fAdvance).Raw(&g.m_uSlot, 1);
    }
    oOut.U32(std::uint32_t(a_rFont.m_vTextures.size()));
    for (const std::string& s : a_rFont.m_vTextures)
    {
        char acName[32] = {};
        // Copies at most 31 characters into a zeroed field of 32, so a long name is cut and the
        // last byte stays zero.
        std::memcpy(acName, s.data(), std::min<std::size_t>(s.size(), 31));
        oOut.Raw(acName, 32);
    }
    oOut.End();
    return oOut.Bytes();
}

oSGfxImageRecord oGfxSampleFontImage()
{
    // Red markers on transparent black; white letter strokes inside the cells.
    return oGfxMetricsGrid(32, 16, 8, {{8, 8}}, 0xFF0000FFu, 0x00000000u, [](std::size_t c, std::int32_t x, std::int32_t y) {
        // Both coordinates run from 0 to 6. Cell 0 gets two sides, a top and a bar at row 3 for
        // the A; cell 1 gets a left side, three bars and a right side at x = 5 for the B.
        const bool bInk = c == 0 ? (x == 0 || x == 6 || y == 0 || y == 3) : (x == 0 || y == 0 || y == 3 || y == 6 || x == 5);
        return bInk ? 0xFFFFFFFFu : 0u;
    });
}

std::string oGfxSampleFontMetrics()
{
    // The characters are listed in the order of the cells in oGfxSampleFontImage.
    return oGfxWriteMetrics2({{oGfxSampleFontTexture, "", 1, "AB\n"}});
}

std::vector<std::uint8_t> oGfxSampleFont()
{
    // The cells from x = 0 to 8 and 8 to 16 of the band 8 high: advance
    // (8 - 2) / 6, coordinates (last + 1.5) / 32, 1.5 / 16, (x - 0.5) / 32,
    // 7.5 / 16; METRICS2 fonts have 16-bit strings.
    oSGfxBitmapFont oFont;
    oFont.m_fHeight = 6;
    oFont.m_fBaseline = 1.0f / 6.0f;
    oFont.m_uFlags = 0x2;
    // The table leads from a character code to an index in m_vGlyphs, so these must match the
    // order of the glyphs below.
    oFont.m_aiDirect[std::size_t('A')] = 0;
    oFont.m_aiDirect[std::size_t('B')] = 1;
    // For B, whose cell runs from 8 to 16: left 9.5 / 32 = 0.296875 and right 15.5 / 32 =
    // 0.484375.
    oFont.m_vGlyphs = {{{0.046875f, 0.09375f, 0.234375f, 0.46875f}, 1.0f, 0}, {{0.296875f, 0.09375f, 0.484375f, 0.46875f}, 1.0f, 0}};
    oFont.m_vTextures = {oGfxSampleFontTexture};
    return oGfxBitmapFontChunk(oFont);
}

void oGfxWriteObjectHeader(oCGfxChunkBuilder& a_rOut, const oSGfx2dObjectRecord& a_rObject)
{
    a_rOut.U32(a_rObject.m_uVersion).U32(a_rObject.m_uKind).I32(a_rObject.m_iDepth);
    for (float f : a_rObject.m_afMultiply)
        a_rOut.F32(f);
    for (float f : a_rObject.m_afOffset)
        a_rOut.F32(f);
    // The matrix is a chunk of its own, nested in whatever chunk the caller has open.
    a_rOut.Matrix(a_rObject.m_afRows, a_rObject.m_uMatrixFlags);
}

void oGfxWriteShapeData(oCGfxChunkBuilder& a_rOut, const std::vector<oSGfx2dShapeNodeRecord>& a_vNodes, std::int64_t a_iCount)
{
    a_rOut.U32(1).U32(std::uint32_t(a_iCount < 0 ? a_vNodes.size() : std::uint64_t(a_iCount)));
    for (const oSGfx2dShapeNodeRecord& r : a_vNodes)
    {
        // An absent node is just a zero word, which still takes its place in the count.
        a_rOut.U32(r.m_bPresent ? 4 : 0);
        if (!r.m_bPresent)
            continue;
        a_rOut.U32(r.m_uFlags);
        oGfxWritePathChunk(a_rOut, r.m_vPath);
        if (r.m_bBrush)
        {
            const std::vector<std::uint8_t> vBrush = oGfxBrushChunk(r.m_oBrush);
            a_rOut.Raw(vBrush.data(), vBrush.size());
        }
    }
}

void oGfxWriteTextBody(oCGfxChunkBuilder& a_rOut, const std::string& a_sString, float a_fHeight, const std::string& a_sFont,
                       const oSGfx2dBrushRecord& a_rBrush, std::int64_t a_iLength)
{
    // The length leaves out the zero byte written after the string.
    a_rOut.U32(std::uint32_t(a_iLength < 0 ? a_sString.size() : std::uint64_t(a_iLength))).F32(a_fHeight);
    a_rOut.Raw(a_sString.data(), a_sString.size()).Zeros(1);
    a_rOut.U32(std::uint32_t(a_sFont.size()));
    // An empty font name is only its zero length, without a terminator.
    if (!a_sFont.empty())
        a_rOut.Raw(a_sFont.data(), a_sFont.size()).Zeros(1);
    const std::vector<std::uint8_t> vBrush = oGfxBrushChunk(a_rBrush);
    a_rOut.Raw(vBrush.data(), vBrush.size());
}

oSGfx2dSubPathRecord oGfxSquareSubPath(float a_fX, float a_fY, float a_fW, float a_fH)
{
    const float x1 = a_fX + a_fW, y1 = a_fY + a_fH;
    oSGfx2dSubPathRecord oSquare;
    oSquare.m_bClosed = true;
    // The last value sums the sides walked so far: a 2 by 1 square gives 0, 2, 3, 5 and 6.
    oSquare.m_vPoints = {{0, {a_fX, a_fY, -1, -1, 0}},
                         {1, {x1, a_fY, 1, -1, a_fW}},
                         {1, {x1, y1, 1, 1, a_fW + a_fH}},
                         {1, {a_fX, y1, -1, 1, 2 * a_fW + a_fH}},
                         {1, {a_fX, a_fY, -1, -1, 2 * (a_fW + a_fH)}}};
    return oSquare;
}

namespace
{
// A keyframe chunk moving child 0 to (x, 0).
void oGfxWriteMoveKeyframe(oCGfxChunkBuilder& a_rOut, float a_fX)
{
    a_rOut.Begin(0x1B0).U32(1).I32(0).U32(1).U32(0x1).I32(0);
    // The position row starts at index 9, so a_fX is its first component.
    a_rOut.Matrix({1, 0, 0, 0, 1, 0, 0, 0, 1, a_fX, 0, 0}, 3);
    a_rOut.End();
}
} // namespace

std::vector<std::uint8_t> oGfxSamplePlayer()
{
    oSGfx2dBrushRecord oRed;
    const float afRed[4] = {255, 0, 0, 255};
    // Colours the start of both ramps, floats 0 to 3 and 12 to 15.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            oRed.m_afRamps[12 * r + c] = afRed[c];
    // The scene chunk: shape data table of the square, then its three children.
    oCGfxChunkBuilder oScene;
    // Built apart from the player because the scene's size has to be written before its bytes.
    oScene.Begin(0x1A5);
    oSGfx2dObjectRecord oHeader;
    oHeader.m_uKind = 1;
    oGfxWriteObjectHeader(oScene, oHeader);
    oScene.U32(3).U32(1);
    oSGfx2dShapeNodeRecord oSquare;
    oSquare.m_uFlags = 1;
    oSquare.m_vPath = {oGfxSquareSubPath(0, 0, 1, 1)};
    oSquare.m_oBrush = oRed;
    oGfxWriteShapeData(oScene, {oSquare});
    oHeader.m_uKind = 2;
    oGfxWriteObjectHeader(oScene, oHeader);
    oScene.U32(0);
    // Counting from 0, this is child 1, the button scene; the kind 3 object after it belongs
    // inside it.
    oHeader.m_uKind = 1;
    oGfxWriteObjectHeader(oScene, oHeader);
    oScene.U32(1);
    oHeader.m_uKind = 3;
    oGfxWriteObjectHeader(oScene, oHeader);
    oGfxWritePathChunk(oScene, {oGfxSquareSubPath(0, 0, 1, 1)});
    oHeader.m_uKind = 4;
    // oHeader is reused, so the offset is set last and moves only the text.
    oHeader.m_afRows[10] = 1.5f; // above the square
    oGfxWriteObjectHeader(oScene, oHeader);
    // The explicit length keeps the embedded zeros: two 16-bit characters, stored with a length of
    // 4 bytes.
    oGfxWriteTextBody(oScene, std::string("A\0B\0", 4), 0.25f, oGfxSamplePlayerFont, oSGfx2dBrushRecord{});
    oScene.End();

    oCGfxChunkBuilder oOut;
    oOut.Begin(0x1B1).U32(0).F32(0).F32(0).F32(1).F32(1);
    // Six bytes take in the terminator of "start".
    oOut.U32(1).U32(6).Raw("start", 6).I32(2).I32(0);
    // The size leaves out the 12-byte header, yet the bytes that follow include it.
    oOut.U32(std::uint32_t(oScene.Size() - 12)).Raw(oScene.Bytes().data(), oScene.Size());
    // The button: id 1, the button scene (child 1), enabled, transition 0x40
    // (pressed inside) running list 0.
    oOut.U32(1).U32(4).U32(32).I32(1).I32(1).U32(0x41).I32(0);
    // The list's first entry is the 0 written just above, so 31 more complete the 32.
    for (int i = 1; i < 32; ++i)
        oOut.I32(-1);
    oOut.U32(1).I32(0);
    oOut.U32(2).I32(1).I32(-1).I32(0).I32(0).I32(0).I32(-1).I32(-1).I32(-1);
    // The slot: two frame infos listing the button, the root scene.
    oOut.U32(1).U32(2).I32(0).I32(-1).U32(1).I32(0).I32(-1).I32(-1).I32(-1).U32(1).I32(0).I32(-1);
    oOut.I32(-1).I32(-1);
    // Two keys, each a float followed by a keyframe chunk: child 0 is at x = 0 for key 0 and at x
    // = 1 for key 1.
    oOut.Begin(0x1A9).U32(2).F32(0);
    oGfxWriteMoveKeyframe(oOut, 0);
    oOut.F32(1);
    oGfxWriteMoveKeyframe(oOut, 1);
    oOut.End();
    // Closes the outer 0x1B1 chunk, whose length then covers the embedded scene as well.
    oOut.End();
    return oOut.Bytes();
}
