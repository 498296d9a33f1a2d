#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oSLinearQuantizer.h"

#include <cstdint>

class oISerializer;

// Arrays of 2- and 3-component float vectors stored as one raw block of
// quantised codes under the key "Buff": element after element, components in
// order (x, y, then z), each code 1, 2 or 4 bytes little-endian, so the block
// holds count x components x width bytes. Each component has its own
// quantiser (oSLinearQuantizer: a value at or below min codes 0, at or above
// max the last index, otherwise the nearest level; a code c reads back as
// c x step + min). 8- and 16-bit codes keep the low bits of a larger code.
// The quantisers are set up (and stored, when the caller stores them) by the
// owner of the array, before the block.

// Encodes a_uCount elements of a_uComponents floats (1 to 4) into a_pOut,
// which holds a_uCount x a_uComponents x a_uCodeBytes bytes. a_uCodeBytes is
// 1, 2 or 4 (asserted; other widths write nothing).
void oEncodeQuantized(const float* a_pfValues, uint32_t a_uCount, uint32_t a_uComponents,
                      const oSLinearQuantizer* a_pQuantizers, uint32_t a_uCodeBytes, uint8_t* a_pOut);
// The reverse: a_uCount elements decoded from a_pIn into a_pfValues.
void oDecodeQuantized(const uint8_t* a_pIn, uint32_t a_uCount, uint32_t a_uComponents,
                      const oSLinearQuantizer* a_pQuantizers, uint32_t a_uCodeBytes, float* a_pfValues);

// Saving: encodes the elements and writes the block. Loading: reads the block
// and decodes it into the elements, which already have their count. False
// (and, loading, the elements untouched) when the width is not 1, 2 or 4, the
// components not 2 or 3, the block would pass 4 GiB or the bytes left in the
// input, the serializer fails, or the stored block's length is not exactly
// count x components x width.
bool oSerializeQuantizedBuffer(oISerializer& a_rSerializer, float* a_pfValues, uint32_t a_uCount,
                               uint32_t a_uComponents, const oSLinearQuantizer* a_pQuantizers, uint32_t a_uCodeBytes);
bool oSerializeQuantizedBuffer(oISerializer& a_rSerializer, oCVec2* a_pv2Values, uint32_t a_uCount,
                               const oSLinearQuantizer2& a_rQuantizer, uint32_t a_uCodeBytes);
bool oSerializeQuantizedBuffer(oISerializer& a_rSerializer, oCVec3* a_pv3Values, uint32_t a_uCount,
                               const oSLinearQuantizer3& a_rQuantizer, uint32_t a_uCodeBytes);

// Single values.
uint16_t oQuantizeFloat16(const oSLinearQuantizer& a_rQuantizer, float a_fValue);
float oDequantizeFloat16(const oSLinearQuantizer& a_rQuantizer, uint16_t a_u16Code);
void oQuantizeVec3(const oSLinearQuantizer3& a_rQuantizer, const oCVec3& a_v3Value, uint8_t a_au8Codes[3]);
void oQuantizeVec3(const oSLinearQuantizer3& a_rQuantizer, const oCVec3& a_v3Value, uint32_t a_auCodes[3]);
void oQuantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const oCVec2& a_v2Value, uint8_t a_au8Codes[2]);
void oQuantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const oCVec2& a_v2Value, uint16_t a_au16Codes[2]);
void oQuantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const oCVec2& a_v2Value, uint32_t a_auCodes[2]);
oCVec2 oDequantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const uint8_t a_au8Codes[2]);
oCVec2 oDequantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const uint16_t a_au16Codes[2]);
oCVec2 oDequantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const uint32_t a_auCodes[2]);
