#pragma once

#include <cstdint>

class oISerializer;
class oCVec2;
class oCVec3;
class oCVec4;
class oCColor;
class oCUInt2;
class oCMatrix4;

// Saved forms of the small value types: the components in member order,
// without keys, read back by position. Each returns true only when every
// component succeeded and stops at the first failure.
bool oSerializeVec2(oISerializer& a_rSerializer, oCVec2& a_rv2);
bool oSerializeVec3(oISerializer& a_rSerializer, oCVec3& a_rv3);
bool oSerializeVec4(oISerializer& a_rSerializer, oCVec4& a_rv4);
// Colours are saved as four floats r, g, b, a.
bool oSerializeVec4(oISerializer& a_rSerializer, oCColor& a_rColor);
// The sixteen floats in storage order, each under the key "value[]".
bool oSerializeMatrix4(oISerializer& a_rSerializer, oCMatrix4& a_rm4);
// Two u32 (sizes and other pairs).
bool oSerializeUInt32Pair(oISerializer& a_rSerializer, oCUInt2& a_ru2);
// Three u32: the vertex indices of a triangle.
bool oSerializeUInt32Triple(oISerializer& a_rSerializer, uint32_t (&a_rau)[3]);
// A u32 0, then the two values. The leading word read back is dropped, so
// the pair keeps the values read whatever that word held.
bool oSerializeLeadingZeroUInt32Pair(oISerializer& a_rSerializer, uint32_t& a_ruFirst, uint32_t& a_ruSecond);
// Its float twin: a u32 0, then the two floats; the leading word read back
// is dropped in the same way.
bool oSerializeLeadingZeroFloatPair(oISerializer& a_rSerializer, float& a_rfFirst, float& a_rfSecond);
// Four floats; the first under a_pKey, the other three without a key.
bool oSerializeFloat4(oISerializer& a_rSerializer, float* a_pfValues, const char* a_pKey);
