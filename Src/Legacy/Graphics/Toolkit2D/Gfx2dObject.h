#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"

#include <cstdint>

// Retained 2D objects: one 256-byte record for every kind (scene, shape, pick
// region, text) with its own local transform, the combined transform of the
// last draw, a drawing depth among its siblings, a colour multiply and a
// colour offset (0..255 units) and a visible flag. Scenes keep their children
// by value in a packed array of these records, so the size is fixed.
//
// Drawing: an invisible object draws nothing and keeps its combined matrix;
// a changed one (flag bit 1) pushes local x the current top of the 2D
// context's stack and keeps that as its combined matrix; a clean one pushes
// its combined matrix. A scene passes the change bit to its children.
//
// In a stream every object starts with a 120-byte header: version 1, kind,
// depth, multiply, offset, then the local matrix as a matrix chunk. Records
// come from the object pool of the 2D toolkit (open while it is). One thread
// at a time.

struct GfxArray;
struct GfxAtomic;
struct GfxStream;
struct Gfx2dBrush;
struct Gfx2dFontEntry;
struct Gfx2dPath;
struct Gfx2dShapeData;
struct Gfx2dShapeDataTable;

enum EGfx2dObjectKind : std::uint32_t
{
    Gfx2dKindNone = 0,
    Gfx2dKindScene = 1,
    Gfx2dKindShape = 2,
    Gfx2dKindPickRegion = 3,
    Gfx2dKindText = 4,
};

inline constexpr std::uint32_t Gfx2dObjectKindBit = 0x1;       // scene: open form; shape: not baked
inline constexpr std::uint32_t Gfx2dObjectTransformChanged = 0x2;
inline constexpr std::uint32_t Gfx2dObjectVisible = 0x4;
inline constexpr std::uint32_t Gfx2dObjectColourChanged = 0x8;
inline constexpr std::uint32_t Gfx2dObjectNoFont = 0x1000000; // text without a font

inline constexpr std::int32_t Gfx2dObjectDefaultDepth = 666;
inline constexpr std::uint32_t Gfx2dObjectHeaderBytes = 120;

// Identifiers: chunk types and memory hints of the toolkit.
inline constexpr std::uint32_t Gfx2dHintArrays = 0x190;
inline constexpr std::uint32_t Gfx2dHintObjects = 0x1A3;
inline constexpr std::uint32_t Gfx2dChunkShape = 0x1A4;
inline constexpr std::uint32_t Gfx2dChunkScene = 0x1A5;
inline constexpr std::uint32_t Gfx2dChunkPickRegion = 0x1A6;
inline constexpr std::uint32_t Gfx2dChunkText = 0x1A7;
inline constexpr std::uint32_t Gfx2dChunkAnimation = 0x1A9;
inline constexpr std::uint32_t Gfx2dChunkKeyframe = 0x1B0;
inline constexpr std::uint32_t Gfx2dChunkPlayer = 0x1B1;

// Per-kind data (80 bytes: pointers are 8 bytes wide here).
struct Gfx2dSceneData
{
    GfxArray* m_pChildren; // open form: Gfx2dObject*; packed form: Gfx2dObject records
    std::int32_t m_iChildCount;
    GfxArray* m_pDepthOrder; // of Gfx2dDepthEntry; null in open form
    std::int32_t m_iDepthChanged;
};
struct Gfx2dShapeKindData
{
    Gfx2dShapeData* m_pData;  // one reference
    GfxRGBA* m_pSavedColours; // one per material of the baked geometry
    GfxAtomic* m_pAtomic;     // on a frame of its own; null when not baked
};
struct Gfx2dPickRegionData
{
    Gfx2dPath* m_pPath;
    GfxMatrix m_oInverse; // of the combined matrix at the last recompute
};
struct Gfx2dTextData
{
    char* m_pString; // ends with a zero pair at an even offset
    Gfx2dBrush* m_pBrush;
    std::int32_t m_iCapacity;
    float m_fHeight;
    Gfx2dFontEntry* m_pFont;
    std::uint32_t m_uAlign;
    float m_fBoxWidth;
    char* m_pFontName; // the name asked for, kept while no such font is registered
};

struct Gfx2dObject
{
    std::uint32_t m_uKind;
    std::int32_t m_iDepth;
    std::uint32_t m_uFlags;
    std::uint32_t m_uPad;
    GfxMatrix m_oLocal;
    GfxMatrix m_oCombined;
    GfxRGBAReal m_oMultiply;
    GfxRGBAReal m_oOffset; // 0..255 units
    union
    {
        Gfx2dSceneData m_oScene;
        Gfx2dShapeKindData m_oShape;
        Gfx2dPickRegionData m_oPick;
        Gfx2dTextData m_oText;
        std::uint8_t m_auBytes[80];
    };
};
static_assert(sizeof(Gfx2dObject) == 256);

using Gfx2dScene = Gfx2dObject;
using Gfx2dShape = Gfx2dObject;
using Gfx2dPickRegion = Gfx2dObject;
using Gfx2dText = Gfx2dObject;

// The record and its header.
Gfx2dObject* Gfx2dObjectInit(Gfx2dObject* a_pObject, std::uint32_t a_uKind);
Gfx2dObject* Gfx2dObjectStreamReadHeader(Gfx2dObject* a_pObject, GfxStream* a_pStream);
const Gfx2dObject* Gfx2dObjectStreamWriteHeader(const Gfx2dObject* a_pObject, GfxStream* a_pStream);
std::uint32_t Gfx2dObjectHeaderSize();

// Steps 1-3 of every draw: false for an invisible object and for one nested
// deeper than the matrix stack (nothing pushed, nothing to pop);
// else the object's matrix is pushed and *a_pbRecomputed says whether its
// combined matrix was recomputed.
bool Gfx2dObjectBeginDraw(Gfx2dObject* a_pObject, bool* a_pbRecomputed);

// Pool.
void Gfx2dObjectsSetPool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation);
int Gfx2dObjectsOpen();
int Gfx2dObjectsClose();
Gfx2dObject* Gfx2dObjectAlloc();
int Gfx2dObjectFree(Gfx2dObject* a_pObject);
Gfx2dObject* Gfx2dObjectCopyRecord(Gfx2dObject* a_pDest, const Gfx2dObject* a_pSource);

// Dispatch by kind.
int Gfx2dObjectDestroyContents(Gfx2dObject* a_pObject);
int Gfx2dObjectDestroy(Gfx2dObject* a_pObject);
// Null destination: a new record. Null when the kind is unknown or the copy
// fails (a new record is then freed again).
Gfx2dObject* Gfx2dObjectCopy(Gfx2dObject* a_pDest, Gfx2dObject* a_pSource);
// Multiply as factors, offset in 0..1 units.
Gfx2dObject* Gfx2dObjectDraw(Gfx2dObject* a_pObject, const GfxRGBAReal* a_pMultiply, const GfxRGBAReal* a_pOffset);
// A top-level draw: multiply 1, offset 0.
Gfx2dObject* Gfx2dObjectDrawRoot(Gfx2dObject* a_pObject);
// The colours a shape or text paints with, from its parent's multiply M and
// offset O (0..1 units): m x M, and o x M + 255 x O (0..255 units).
void Gfx2dObjectFinalColours(const Gfx2dObject* a_pObject, const GfxRGBAReal* a_pMultiply, const GfxRGBAReal* a_pOffset,
                             GfxRGBAReal* a_pFinalMultiply, GfxRGBAReal* a_pFinalOffset);
Gfx2dObject* Gfx2dObjectStreamReadBody(Gfx2dObject* a_pObject, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable);
Gfx2dObject* Gfx2dObjectStreamWriteBody(Gfx2dObject* a_pObject, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable);
std::uint32_t Gfx2dObjectStreamGetSize(const Gfx2dObject* a_pObject, Gfx2dShapeDataTable* a_pTable);

int Gfx2dObjectIsScene(const Gfx2dObject* a_pObject);
int Gfx2dObjectIsShape(const Gfx2dObject* a_pObject);
int Gfx2dObjectIsPickRegion(const Gfx2dObject* a_pObject);
int Gfx2dObjectIsText(const Gfx2dObject* a_pObject);
std::uint32_t Gfx2dObjectGetKind(const Gfx2dObject* a_pObject);
Gfx2dObject* Gfx2dObjectSetDepth(Gfx2dObject* a_pObject, std::int32_t a_iDepth);
std::int32_t Gfx2dObjectGetDepth(const Gfx2dObject* a_pObject);
Gfx2dObject* Gfx2dObjectSetColorMultiply(Gfx2dObject* a_pObject, float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha);
GfxRGBAReal* Gfx2dObjectGetColorMultiply(Gfx2dObject* a_pObject);
// In 0..1 units (stored x 255).
Gfx2dObject* Gfx2dObjectSetColorOffset(Gfx2dObject* a_pObject, float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha);
// In 0..1 units, in a buffer that the next call overwrites.
const GfxRGBAReal* Gfx2dObjectGetColorOffset(const Gfx2dObject* a_pObject);
Gfx2dObject* Gfx2dObjectRotate(Gfx2dObject* a_pObject, float a_fDegrees);
Gfx2dObject* Gfx2dObjectTranslate(Gfx2dObject* a_pObject, float a_fX, float a_fY);
Gfx2dObject* Gfx2dObjectScale(Gfx2dObject* a_pObject, float a_fX, float a_fY);
Gfx2dObject* Gfx2dObjectIdentity(Gfx2dObject* a_pObject);
Gfx2dObject* Gfx2dObjectSetMatrix(Gfx2dObject* a_pObject, const GfxMatrix* a_pMatrix);
Gfx2dObject* Gfx2dObjectSetMatrixFromCurrent(Gfx2dObject* a_pObject);
Gfx2dObject* Gfx2dObjectMarkTransformChanged(Gfx2dObject* a_pObject);
GfxMatrix* Gfx2dObjectGetLocalMatrix(Gfx2dObject* a_pObject);
GfxMatrix* Gfx2dObjectGetCombinedMatrix(Gfx2dObject* a_pObject);
std::uint32_t Gfx2dObjectIsVisible(const Gfx2dObject* a_pObject);
Gfx2dObject* Gfx2dObjectSetVisible(Gfx2dObject* a_pObject, std::int32_t a_iValue);
