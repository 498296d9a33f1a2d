#pragma once

#include "Kernel/Math/oBoundingVolumes.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oISerializer;

// Packed saved form of a triangle list: the triangle count (u32, no key),
// then, when it is not 0, every index of every triangle in order as one
// little-endian W-byte value, all in one byte block under the key "Tris".
// Indices are truncated to W bytes when written, not checked: the caller
// picks a width that holds its vertex count (at most 255 vertices 1 byte, at
// most 65535 2 bytes, else 4).
//
// Reading resizes the list to the stored count first (new triangles 0), so a
// block that then fails leaves that many triangles of zeros. A count above
// oTRIANGLE_LIST_MAX, or one whose block is larger than what is left of the
// file, fails before anything changes, so a damaged count cannot claim
// memory the file does not back; no unreadable list is written either. A
// stored block shorter than count x 3 x W bytes fails the read.
constexpr uint32_t oTRIANGLE_LIST_MAX = 1u << 24;

bool oSerializeTrianglesU8(oISerializer& a_rSerializer, oCTVector<oSTriangle>& a_rvTriangles);
bool oSerializeTrianglesU16(oISerializer& a_rSerializer, oCTVector<oSTriangle>& a_rvTriangles);
bool oSerializeTrianglesU32(oISerializer& a_rSerializer, oCTVector<oSTriangle>& a_rvTriangles);
