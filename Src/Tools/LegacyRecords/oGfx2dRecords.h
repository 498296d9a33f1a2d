#pragma once

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"
#include "Tools/LegacyRecords/oGfxTextureRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// The 2D toolkit's chunks and text forms written byte by byte, for tests,
// fuzz seeds and the sample resource root. Counts and flags are written as
// given, so damaged records are as easy to write as sound ones.

struct oSGfx2dPointRecord
{
    std::uint32_t m_uKind = 1; // 0 move, 1 line, 2 curve
    float m_afValues[5] = {0, 0, 0, 0, 0}; // x, y, normal x, normal y, length
};

struct oSGfx2dSubPathRecord
{
    std::vector<oSGfx2dPointRecord> m_vPoints;
    std::uint32_t m_uVersion = 1;
    std::int64_t m_iCount = -1; // -1: the points' count
    bool m_bClosed = false;
    bool m_bFlat = true;
    float m_fInset = 0;
};

// A path chunk (0x1A1) per sub-path, each following one nested in the
// chunk before it (flag bit 2 set on all but the last).
void oGfxWritePathChunk(oCGfxChunkBuilder& a_rOut, const std::vector<oSGfx2dSubPathRecord>& a_vSubPaths);

// One text-form command.
struct oSGfx2dPathCommand
{
    enum EKind
    {
        MoveTo,
        LineTo,
        CurveTo,
        ClosePath,
    } m_eKind;
    std::vector<float> m_vValues;
};
// "begin", the commands and "end", one a line ("C" locale numbers).
std::string oGfxWritePathText(const std::vector<oSGfx2dPathCommand>& a_vCommands);

// The sample path "LegacyGfx\Sample.path": one path chunk of two sub-paths,
// the closed unit square (counterclockwise from the origin, corner miters)
// and the open edge from (2, 0) to (3, 0).
inline constexpr char oGfxSamplePathPath[] = "LegacyGfx\\Sample.path";
std::vector<std::uint8_t> oGfxSamplePath();

struct oSGfx2dBrushRecord
{
    std::uint32_t m_uVersion = 1;
    // Ramp 0 then ramp 1: start colour (4), start coordinates (2), colour
    // change (4), coordinate change (2). White by default.
    float m_afRamps[24] = {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0};
    std::uint32_t m_uFlags = 0;
    float m_fHalfWidth = 0.5f;
    std::uint32_t m_uTextureFollows = 0; // written as given; no texture chunk is added
};
// A brush chunk (0x1A2) with its 112-byte record.
std::vector<std::uint8_t> oGfxBrushChunk(const oSGfx2dBrushRecord& a_rBrush);

// The sample brush "LegacyGfx\Sample.brush": a vertical gradient from blue at
// the bottom to white at the top, no texture.
inline constexpr char oGfxSampleBrushPath[] = "LegacyGfx\\Sample.brush";
std::vector<std::uint8_t> oGfxSampleBrush();

// Font metrics files (text, "\n" line ends). a_bByteOrderMark puts the UTF-8
// byte order mark before the version line.
struct oSGfxMetricsRect
{
    std::int64_t m_iCode = 0;
    std::int64_t m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
};
// "METRICS1", the texture line (name, then the mask name when not empty),
// the baseline line and one "code left top right bottom" line a glyph.
std::string oGfxWriteMetrics1(const std::string& a_sTexture, const std::string& a_sMask, std::int64_t a_iBaseline,
                              const std::vector<oSGfxMetricsRect>& a_vGlyphs, bool a_bByteOrderMark = false);

// One block of a METRICS2 file: its texture line, baseline line and the
// codes of its cells as UTF-8 text (written as given, lines and all).
struct oSGfxMetricsBlock
{
    std::string m_sTexture;
    std::string m_sMask;
    std::int64_t m_iBaseline = 0;
    std::string m_sText;
};
std::string oGfxWriteMetrics2(const std::vector<oSGfxMetricsBlock>& a_vBlocks, bool a_bByteOrderMark = false);

// The marker grid of a METRICS2 texture: a_iWidth x a_iHeight pixels of
// a_uBackground (RGBA as 0xAABBGGRR), the marker at (0, y) for every band top
// y = 0, k, 2k, ... (k = a_iBand) and, on the top row of band b, at the
// borders of its cells a_vCells[b] (widths from x = 0 on) and one pixel after
// the last border, which ends the band. Cell insides get a_fnInk(cell
// index in the band, x, y inside the cell) when not 0.
oSGfxImageRecord oGfxMetricsGrid(std::int32_t a_iWidth, std::int32_t a_iHeight, std::int32_t a_iBand,
                                 const std::vector<std::vector<std::int32_t>>& a_vCells, std::uint32_t a_uMarker,
                                 std::uint32_t a_uBackground,
                                 std::uint32_t (*a_pfnInk)(std::size_t, std::int32_t, std::int32_t) = nullptr);
// A 32-bit image record as an RGBA PNG file; empty on failure.
std::vector<std::uint8_t> oGfxEncodePng(const oSGfxImageRecord& a_rImage);

// One glyph of a METRICS3 file: its character (UTF-8, written after a
// leading quote) and its outline commands (the path text form).
struct oSGfxMetricsOutline
{
    std::string m_sCharacter;
    std::vector<oSGfx2dPathCommand> m_vCommands;
};
// "METRICS3", the second line a_sTitle (an empty title gives an empty line:
// a font without glyphs), then per glyph its character line and path text.
std::string oGfxWriteMetrics3(const std::string& a_sTitle, const std::vector<oSGfxMetricsOutline>& a_vGlyphs,
                              bool a_bByteOrderMark = false);

// A bitmap font chunk (0x199): header words, high table, direct table, the
// glyphs (coordinates, advance, slot) and the 32-byte texture names.
struct oSGfxBitmapGlyph
{
    float m_afCoordinates[4] = {0, 0, 0, 0}; // uL, vT, uR, vB
    float m_fAdvance = 0;
    std::uint8_t m_uSlot = 0;
};
struct oSGfxBitmapFont
{
    float m_fHeight = 0;
    float m_fBaseline = 0;
    float m_fSpacing = 0;
    std::uint32_t m_uFlags = 0;
    std::int32_t m_iHighFirst = 0;
    std::vector<std::int16_t> m_viHigh;
    std::int16_t m_aiDirect[128];
    std::vector<oSGfxBitmapGlyph> m_vGlyphs;
    std::vector<std::string> m_vTextures;
    oSGfxBitmapFont()
    {
        for (std::int16_t& r : m_aiDirect)
            r = -1;
    }
};
std::vector<std::uint8_t> oGfxBitmapFontChunk(const oSGfxBitmapFont& a_rFont);

// The sample font: the 32 x 16 texture "SampleFont" (in the sample
// dictionary) is a marker grid of bands 8 pixels high whose first band has
// two cells 8 pixels wide, the glyphs "A" and "B" (advance 1, height 6,
// baseline 1/6). "fonts\Sample.met" describes it as METRICS2 and
// "LegacyGfx\Sample.font" holds the font chunk the file reads into.
inline constexpr char oGfxSampleFontTexture[] = "SampleFont";
inline constexpr char oGfxSampleFontMetricsPath[] = "fonts\\Sample.met";
inline constexpr char oGfxSampleFontPath[] = "LegacyGfx\\Sample.font";
oSGfxImageRecord oGfxSampleFontImage();
std::string oGfxSampleFontMetrics();
std::vector<std::uint8_t> oGfxSampleFont();

// The 120-byte header that starts every retained 2D object in a stream.
struct oSGfx2dObjectRecord
{
    std::uint32_t m_uVersion = 1;
    std::uint32_t m_uKind = 0; // 1 scene, 2 shape, 3 pick region, 4 text
    std::int32_t m_iDepth = 666;
    float m_afMultiply[4] = {1, 1, 1, 1};
    float m_afOffset[4] = {0, 0, 0, 0}; // 0..255 units
    float m_afRows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::uint32_t m_uMatrixFlags = 3; // the library writes the orthonormal bits only
};
void oGfxWriteObjectHeader(oCGfxChunkBuilder& a_rOut, const oSGfx2dObjectRecord& a_rObject);

// One node of shape data: a present node writes its flags, path chunks and
// (unless m_bBrush is false) a brush chunk.
struct oSGfx2dShapeNodeRecord
{
    bool m_bPresent = true;
    std::uint32_t m_uFlags = 0; // bit 0 fill
    std::vector<oSGfx2dSubPathRecord> m_vPath;
    bool m_bBrush = true;
    oSGfx2dBrushRecord m_oBrush;
};
// Version 1, the node count (as given, or the nodes' count for -1), the nodes.
void oGfxWriteShapeData(oCGfxChunkBuilder& a_rOut, const std::vector<oSGfx2dShapeNodeRecord>& a_vNodes, std::int64_t a_iCount = -1);

// A text object's body after its header: string length (as given, or the
// string's for -1), height, the string and a zero, font name length and the
// name with its zero (none for an empty name), the brush chunk.
void oGfxWriteTextBody(oCGfxChunkBuilder& a_rOut, const std::string& a_sString, float a_fHeight, const std::string& a_sFont,
                       const oSGfx2dBrushRecord& a_rBrush, std::int64_t a_iLength = -1);

// The closed square (x, y) to (x + w, y + h), counterclockwise, five points
// (the last repeats the first), flat, with their running lengths.
oSGfx2dSubPathRecord oGfxSquareSubPath(float a_fX, float a_fY, float a_fW, float a_fH);

// The sample animated picture "LegacyGfx\Sample.player": a player whose
// scene holds the red unit square (a filled shape), a button scene with a
// pick region over the square, and the text "AB" in the font "Sample"
// (16-bit codes); one slot whose two keyframes (at 0 and 1 s) move the
// square from x = 0 to x = 1, both listing the button, which plays the slot
// when pressed inside; the label "start" names keyframe 0.
inline constexpr char oGfxSamplePlayerPath[] = "LegacyGfx\\Sample.player";
inline constexpr char oGfxSamplePlayerFont[] = "Sample";
std::vector<std::uint8_t> oGfxSamplePlayer();
