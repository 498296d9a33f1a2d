#pragma once

#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oISerializer;

// A unit vector in 32 bits: component A in 16 bits, component B in 15 bits
// and the sign of the reconstructed component C in bit 15 of the second word.
// Axes are 0, 1, 2 for x, y, z; C is always the axis A and B leave out.
struct oSPackedNormalFormat
{
    int32_t m_iA = 0;
    int32_t m_iB = 1;
    int32_t m_iC = 2;

    // From axes A and B (distinct, each 0..2); false and unchanged otherwise.
    bool Init(int32_t a_iA, int32_t a_iB);
    // A = the axis of smallest magnitude, B the smaller of the other two, so
    // C is the axis of the largest magnitude.
    void ChooseAxes(float a_fM0, float a_fM1, float a_fM2);
    // Version byte 0, A and B as bytes; a load derives C and refuses axes
    // that do not form a valid pair.
    bool Serialize(oISerializer& a_rSerializer);
    // Normalises v (no guard against zero) and packs it.
    void Pack(const oCVec3& a_v3, uint16_t& a_ru16Word0, uint16_t& a_ru16Word1) const;
    oCVec3 Unpack(uint16_t a_u16Word0, uint16_t a_u16Word1) const;
    // The first word in the low half, the second in the high half.
    oCVec3 Unpack(uint32_t a_uPacked) const;
};
