#pragma once

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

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
