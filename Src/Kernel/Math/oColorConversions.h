#pragma once

#include <cstdint>

class oCColor;

// Channel conversions of image and vertex code.

// trunc(x * 255), 0 when that is <= 0, 255 when >= 255.
uint8_t oUnitFloatToByte(float a_fX);
// trunc(x * 255), low eight bits, not clamped.
uint8_t oFloatToByteTruncated(float a_fX);
// trunc(x * 65535), low sixteen bits, not clamped.
uint16_t oFloatToUShortTruncated(float a_fX);
// byte / 255, clamped to 0..1.
float oByteToUnitFloat(uint8_t a_u8);
// value / 65535, clamped to 0..1.
float oUShortToUnitFloat(uint16_t a_u16);
// 1 when non-zero, else 0.
float oBoolByteToFloat(uint8_t a_u8);
// 1 when non-zero, else -1.
float oBoolByteToSign(uint8_t a_u8);
int32_t oSignedByteToInt(uint8_t a_u8);
int32_t oByteToInt(uint8_t a_u8);
int32_t oUShortToInt(uint16_t a_u16);
// value + 32768.
uint16_t oShortToBiasedUShort(int16_t a_i16);

void oSetByteTriple(uint8_t* a_pu8Triple, uint8_t a_u8A, uint8_t a_u8B, uint8_t a_u8C);
uint8_t oLargestOfFourBytes(uint8_t a_u8A, uint8_t a_u8B, uint8_t a_u8C, uint8_t a_u8D);
uint8_t oSmallestOfFourBytes(uint8_t a_u8A, uint8_t a_u8B, uint8_t a_u8C, uint8_t a_u8D);

// Fixed palette, index 0 to 5: white, cyan, green, yellow, red, red. An index
// outside 0..5 gives white.
const oCColor& oGetPaletteColor(int32_t a_iIndex);
