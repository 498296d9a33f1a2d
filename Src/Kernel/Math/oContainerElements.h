#pragma once

#include "Kernel/Math/oBoundingVolumes.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCControlPoint.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCTRamp.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oCVec4.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oVectorSerialize.h"

// Container element descriptors of the kernel's own types. Types of other
// subsystems declare theirs next to the type with one oCONTAINER_* line.

// Scalars: 0, false or the empty string when new.
oCONTAINER_SCALAR(float, Float);
oCONTAINER_SCALAR(uint32_t, UInt32);
oCONTAINER_SCALAR(int32_t, Int32);
oCONTAINER_SCALAR(bool, Bool);
oCONTAINER_SCALAR(oCString, String);
oCONTAINER_SCALAR(oCWString, WString);

// Object pointers (null when new). Classes derived from oISerializable add
// their own line where the class is defined.
oCONTAINER_OBJECT_POINTER(oISerializable);

// Records of numbers: keyless fields, all 0 when new; colours start white.
oCONTAINER_RECORD(oCVec2, oSerializeVec2);
oCONTAINER_RECORD(oCVec3, oSerializeVec3);
oCONTAINER_RECORD(oCVec4, oSerializeVec4);
oCONTAINER_RECORD(oCColor, oSerializeVec4);
oCONTAINER_RECORD(oCUInt2, oSerializeUInt32Pair);
oCONTAINER_ELEMENT(oCMatrix4, oTRecordElement<oCMatrix4, oSerializeMatrix4, oTZeroElement<oCMatrix4>>());

inline bool oSerializeTriangleIndices(oISerializer& a_rSerializer, oSTriangle& a_rTriangle)
{
    return oSerializeUInt32Triple(a_rSerializer, a_rTriangle.m_au32);
}
oCONTAINER_PLAIN_RECORD(oSTriangle, oSerializeTriangleIndices);

// Ramp keys: the position, then the value (one float, a colour as four
// floats, two floats). New keys sit at 0 with the value's default (colours
// white).
bool oSerializeRampKey(oISerializer& a_rSerializer, oSTRampKey<float>& a_rKey);
bool oSerializeRampKey(oISerializer& a_rSerializer, oSTRampKey<oCColor>& a_rKey);
bool oSerializeRampKey(oISerializer& a_rSerializer, oSTRampKey<oCVec2>& a_rKey);
oCONTAINER_RECORD(oSTRampKey<float>, oSerializeRampKey);
oCONTAINER_RECORD(oSTRampKey<oCColor>, oSerializeRampKey);
oCONTAINER_RECORD(oSTRampKey<oCVec2>, oSerializeRampKey);

// Self-serialising values.
oCONTAINER_SELF(oCControlPoint);
