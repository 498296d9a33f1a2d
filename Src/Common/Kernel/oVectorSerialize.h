#pragma once

#include <cstdint>

class oISerializer;
class oCVec2;
class oCVec3;
class oCVec4;
class oCColor;
class oCUInt2;

// Saved forms of the small value types: the components in member order,
// without keys, read back by position. Each returns true only when every
// component succeeded and stops at the first failure.
bool oSerializeVec2(oISerializer& a_rSerializer, oCVec2& a_rv2);
bool oSerializeVec3(oISerializer& a_rSerializer, oCVec3& a_rv3);
bool oSerializeVec4(oISerializer& a_rSerializer, oCVec4& a_rv4);
// Colours are saved as four floats r, g, b, a.
bool oSerializeVec4(oISerializer& a_rSerializer, oCColor& a_rColor);
bool oSerializeUInt2(oISerializer& a_rSerializer, oCUInt2& a_ru2);
bool oSerializeUInt3(oISerializer& a_rSerializer, uint32_t (&a_rau)[3]);
// Four floats; the first under a_pKey, the other three without a key.
bool oSerializeFloat4(oISerializer& a_rSerializer, float* a_pfValues, const char* a_pKey);
