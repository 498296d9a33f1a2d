#pragma once

#include <cstdint>

class oISerializer;
class oCUniqueId;

// Saved forms of small values that many Serialize bodies share.

// A 16-bit value travels widened through SerializeUInt32 (SerializeInt32)
// under a_pKey. A stored value outside the 16-bit range fails the read and
// leaves the value unchanged, as any failed read does.
bool oSerializeUInt16(oISerializer& a_rSerializer, uint16_t* a_pu16Value, const char* a_pKey);
bool oSerializeInt16(oISerializer& a_rSerializer, int16_t* a_pi16Value, const char* a_pKey);

// A {major, minor} version pair of 16-bit numbers: u32 "m_u16Major", then
// u32 "m_u16Minor". Stops at the first failure.
bool oSerializeVersion16(oISerializer& a_rSerializer, uint16_t* a_pu16Major, uint16_t* a_pu16Minor);

// A 128-bit identifier: u32 "m_u32Val1" to "m_u32Val4", in that order.
// Stops at the first failure.
bool oSerializeUniqueId(oISerializer& a_rSerializer, oCUniqueId& a_rId);

// A 32-bit value of another type (a float, an enumeration, a signed word) at
// a_pValue, stored through SerializeUInt32 under a_pKey whatever its range:
// its bits travel unchanged. A read value is stored as read, also when the
// read fails (the value then holds what the serializer left).
bool oSerializeUInt32Indirect(oISerializer& a_rSerializer, void* a_pValue, const char* a_pKey);

// An index into a_uCount entries, through SerializeInt32 under a_pKey. A
// read value outside 0 to a_uCount - 1 fails and leaves *a_piIndex
// unchanged (every value does when a_uCount is 0); writing checks nothing.
bool oSerializeBoundedIndex(oISerializer& a_rSerializer, int32_t* a_piIndex, uint32_t a_uCount, const char* a_pKey);
