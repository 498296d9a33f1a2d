#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class IKBoundingVolume;

// The contact record of the bounding-volume pair tests. The flags say which
// fields hold data; the tests set or clear those four bits and leave the
// higher ones as they were. The normal points from the first volume towards
// the second.
struct CSPairContact
{
    static constexpr std::uint32_t HasTime = 0x1;
    static constexpr std::uint32_t HasDepth = 0x2;
    static constexpr std::uint32_t HasNormal = 0x4;
    static constexpr std::uint32_t HasPoint = 0x8;
    static constexpr std::uint32_t DataBits = 0xF;

    std::uint32_t m_uFlags = 0;
    float m_fTime = 0.0f;  // fraction of this frame's motion at first touch
    float m_fDepth = 0.0f; // penetration depth
    GfxVector3 m_vNormal{0.0f, 0.0f, 0.0f};
    GfxVector3 m_vPoint{0.0f, 0.0f, 0.0f}; // world coordinates
};

// One test of an ordered pair of volume types: true when the volumes touch,
// with the contact record filled (a false answer may leave part of it
// written).
using KFnPairTest = bool (*)(IKBoundingVolume* a_pFirst, IKBoundingVolume* a_pSecond,
                             CSPairContact* a_pContact);

constexpr int KPairTestTableSize = 36;

// The 6 x 6 table of pair tests, row-major by (type of the first volume,
// type of the second). Entries for a pair whose types are in the other
// order run the test with the volumes exchanged and then reverse the
// record's normal.
void KFillPairTestTable(KFnPairTest (&a_apTable)[KPairTestTableSize]);

// The table entry for the two volumes' types (false for a null volume or a
// type outside 0-5).
bool KTestVolumePair(const KFnPairTest (&a_apTable)[KPairTestTableSize], IKBoundingVolume* a_pFirst,
                     IKBoundingVolume* a_pSecond, CSPairContact* a_pContact);
