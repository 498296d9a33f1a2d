#pragma once

#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

class oISerializer;

// How a 2D layout element grows to fill room: not at all, at its minimum
// side, at its maximum side, or both.
enum oEGfxExpand : int32_t
{
    oEGfxExpand_None = 0,
    oEGfxExpand_Min = 1,
    oEGfxExpand_Max = 2,
    oEGfxExpand_Both = 3
};

// Reflection identifier of value i: oEGFXEXPAND_ID_BASE + i.
constexpr uint32_t oEGFXEXPAND_ID_BASE = 319455703u;

// "None", "Min", "Max", "Both"; null outside 0..3.
const oSStringRef* oGetGfxExpandName(int32_t a_iValue);
// "Left", "Center", "Right" and "Top", "Center", "Bottom"; null outside 0..2.
const oSStringRef* oGetHorizontalAlignName(int32_t a_iValue);
const oSStringRef* oGetVerticalAlignName(int32_t a_iValue);
// 0, 0.5 or 1 for the first, centre and last alignment (0 outside 0..2).
float oAlignmentFactor(int32_t a_iAlignment);
// A signed 32-bit value; a loaded value outside 0..3 fails and leaves the
// member unchanged.
bool oSerializeGfxExpand(oISerializer& a_rSerializer, oEGfxExpand& a_reValue, const char* a_pKey);
