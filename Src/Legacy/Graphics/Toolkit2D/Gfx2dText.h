#pragma once

#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"

// Text objects (object kind 4): one string drawn with a registered font and
// a brush in a box one line high (box width 200 and left alignment at
// creation). Strings end with a pair of zero bytes at an even offset (8- or
// 16-bit codes, as the font says); their length is the bytes before it, so
// callers hand in strings that hold that pair ("AB\0" or "A\0\0" in 8 bits). A
// text whose font is not registered (flag bit 24) is not drawn.
//
// Chunk (0x1A7): the object header, string length L, height, the L bytes and
// a zero, font name length N, the name and a zero (only with a font), then
// the brush chunk.

struct GfxStream;
struct Gfx2dBrush;

Gfx2dText* Gfx2dTextCreate(const char* a_pString, const char* a_pFont);
Gfx2dText* Gfx2dTextInit(Gfx2dText* a_pText, const char* a_pString, const char* a_pFont);
Gfx2dText* Gfx2dTextSetFont(Gfx2dText* a_pText, const char* a_pFont);
// Null without a font.
const char* Gfx2dTextGetFontName(const Gfx2dText* a_pText);
// Null (nothing changed) when a longer buffer cannot be had.
Gfx2dText* Gfx2dTextSetString(Gfx2dText* a_pText, const char* a_pString);
char** Gfx2dTextCopyString(Gfx2dText* a_pText, const char* a_pString);
const char* Gfx2dTextGetString(const Gfx2dText* a_pText);
Gfx2dBrush* Gfx2dTextGetBrush(const Gfx2dText* a_pText);
// Copies the painting fields (ramps, colour, flags, half width); the text's
// brush keeps its own texture and reference count.
Gfx2dText* Gfx2dTextSetBrush(Gfx2dText* a_pText, const Gfx2dBrush* a_pBrush);
Gfx2dText* Gfx2dTextSetHeight(Gfx2dText* a_pText, float a_fHeight);
float Gfx2dTextGetHeight(const Gfx2dText* a_pText);
std::int32_t Gfx2dTextStringLength(const char* a_pString);
Gfx2dText* Gfx2dTextDraw(Gfx2dText* a_pText, const GfxRGBAReal* a_pMultiply, const GfxRGBAReal* a_pOffset);
int Gfx2dTextDestroyContents(Gfx2dText* a_pText);
int Gfx2dTextDestroy(Gfx2dText* a_pText);
Gfx2dText* Gfx2dTextStreamRead(GfxStream* a_pStream);
// Lengths are checked against the bytes the stream holds.
Gfx2dText* Gfx2dTextStreamReadBody(Gfx2dText* a_pText, GfxStream* a_pStream);
Gfx2dText* Gfx2dTextStreamWriteBody(Gfx2dText* a_pText, GfxStream* a_pStream);
Gfx2dText* Gfx2dTextStreamWrite(Gfx2dText* a_pText, GfxStream* a_pStream);
std::uint32_t Gfx2dTextStreamGetSize(const Gfx2dText* a_pText);
std::uint32_t Gfx2dTextChunkSize(const Gfx2dText* a_pText);
