#pragma once

#include "Common/Kernel/Math/oCMatrix4.h"

#include <cstdint>

// What a component asks of the navigation context to mark the volume
// around it: the request kind (1: mark), the volume's shape kind, the area
// flags (six used, mask 0x3F) and area identifier to give the polygons it
// holds, its world transform and the shape's size block (four words, then
// two more, as the shape's settings store them).
struct oSDetourMarkRequest
{
    static constexpr std::uint16_t KindMark = 1;

    std::uint16_t m_u16Kind = KindMark;
    std::uint8_t m_u8ShapeKind = 0;
    std::uint8_t m_u8Flags = 0;
    std::uint8_t m_u8Area = 0;
    oCMatrix4 m_m4Transform;
    std::uint32_t m_au32Size[6] = {};
};
