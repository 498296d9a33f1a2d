#pragma once

#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"

#include <cstdint>

// The 2D animation toolkit animates the children of a packed scene. A target
// list binds a scene: its children in packed order and one object state per
// child that gathers the values of the keyframes played so far until they
// are written into the objects. A keyframe records what changes at one
// moment for some children (local matrix, colour offset, colour multiply,
// visibility and depth, an object pair), either as a compact change run
// (playback and storage) or as a table of object states (editing).
//
// Change run: entries of 16-byte units, a header {flags, object index} and
// the parts its flags announce (matrix 64 bytes, offset, multiply,
// visibility and depth, pair), ended by an entry whose flags hold 0x20.
// Runs and chunks keep colour offsets in the objects' 0..255 units; the
// states hold them in 0..1 units (playback and expanding divide by 255,
// compacting and writing into objects multiply by 255).
//
// Keyframe chunk (0x1B0): version 1, tag, change count, then per change its
// flags, object index and parts (the matrix as a matrix chunk, visibility
// and depth as two words). Indices are never used outside the target list:
// entries that name no object of the list are skipped when played.

struct GfxArray;
struct GfxStream;

inline constexpr std::uint32_t Gfx2dChangeMatrix = 0x1;
inline constexpr std::uint32_t Gfx2dChangeOffset = 0x2;
inline constexpr std::uint32_t Gfx2dChangeMultiply = 0x4;
inline constexpr std::uint32_t Gfx2dChangeVisibility = 0x8;
inline constexpr std::uint32_t Gfx2dChangePair = 0x10;
inline constexpr std::uint32_t Gfx2dChangeEnd = 0x20;
inline constexpr std::uint32_t Gfx2dChangeParts = 0x1F;

struct Gfx2dObjectState
{
    std::int32_t m_iChanged;
    Gfx2dObject* m_pObject;
    std::int32_t m_iMatrixPending;
    GfxMatrix m_oMatrix;
    std::int32_t m_iOffsetPending;
    GfxRGBAReal m_oOffset; // 0..1 units
    std::int32_t m_iMultiplyPending;
    GfxRGBAReal m_oMultiply;
    std::int32_t m_iVisibilityPending;
    std::int32_t m_iVisible;
    std::int32_t m_iDepth;
    std::int32_t m_aiUnused[2];
    std::int32_t m_iPairPending;
    Gfx2dObject* m_pPairA;
    Gfx2dObject* m_pPairB;
};

struct Gfx2dKeyframe
{
    std::int32_t m_iTag;
    std::int32_t m_iExpanded;
    void* m_pData; // the change run, or a GfxArray of Gfx2dObjectState
};

struct Gfx2dTargetList
{
    Gfx2dScene* m_pScene;
    GfxArray* m_pObjects; // Gfx2dObject*, the scene's packed children in order
    std::int32_t m_iReserved;
    GfxArray* m_pStates;  // Gfx2dObjectState, one per object
};


// Target lists, over a scene in either form (a packed scene for playback).
Gfx2dTargetList* Gfx2dTargetListCreate(Gfx2dScene* a_pScene);
Gfx2dTargetList* Gfx2dTargetListInit(Gfx2dTargetList* a_pList, Gfx2dScene* a_pScene);
Gfx2dTargetList* Gfx2dTargetListClear(Gfx2dTargetList* a_pList);
int Gfx2dTargetListDestroy(Gfx2dTargetList* a_pList);
GfxArray* Gfx2dTargetListCreateStates(const Gfx2dTargetList* a_pList);
std::int32_t Gfx2dTargetListGetCount(const Gfx2dTargetList* a_pList);
// Null for an index outside the list.
Gfx2dObject* Gfx2dTargetListGetObject(const Gfx2dTargetList* a_pList, std::int32_t a_iIndex);
// 0 when absent.
std::int32_t Gfx2dTargetListFindObject(const Gfx2dTargetList* a_pList, const Gfx2dObject* a_pObject);
// The caller has found the scene chunk; the list owns the scene read.
Gfx2dTargetList* Gfx2dTargetListStreamRead(GfxStream* a_pStream);
Gfx2dTargetList* Gfx2dTargetListStreamWrite(Gfx2dTargetList* a_pList, GfxStream* a_pStream);
std::uint32_t Gfx2dTargetListStreamGetSize(const Gfx2dTargetList* a_pList);
Gfx2dTargetList* Gfx2dTargetListApply(Gfx2dTargetList* a_pList);

// Keyframes.
Gfx2dKeyframe* Gfx2dKeyframeCreate(const Gfx2dTargetList* a_pList);
int Gfx2dKeyframeDestroy(Gfx2dKeyframe* a_pKeyframe);
Gfx2dKeyframe* Gfx2dKeyframeSetObjectState(Gfx2dKeyframe* a_pKeyframe, const Gfx2dObjectState* a_pState);
Gfx2dKeyframe* Gfx2dKeyframeCompact(Gfx2dKeyframe* a_pKeyframe, const Gfx2dTargetList* a_pList);
Gfx2dKeyframe* Gfx2dKeyframeExpand(Gfx2dKeyframe* a_pKeyframe, const Gfx2dTargetList* a_pList);
Gfx2dKeyframe* Gfx2dKeyframeApply(Gfx2dKeyframe* a_pKeyframe, Gfx2dTargetList* a_pList);
Gfx2dKeyframe* Gfx2dKeyframeInterpolate(Gfx2dKeyframe* a_pKeyframe, Gfx2dTargetList* a_pList, float a_fT);
Gfx2dKeyframe* Gfx2dKeyframeStreamRead(GfxStream* a_pStream);
// With a list (a_iTargets >= 0), object and pair indices must lie below its
// count; negative indices always fail.
Gfx2dKeyframe* Gfx2dKeyframeStreamReadBody(Gfx2dKeyframe* a_pKeyframe, GfxStream* a_pStream, std::int32_t a_iTargets = -1);
Gfx2dKeyframe* Gfx2dKeyframeStreamWrite(Gfx2dKeyframe* a_pKeyframe, GfxStream* a_pStream);
std::uint32_t Gfx2dKeyframeStreamGetSize(const Gfx2dKeyframe* a_pKeyframe);
std::int32_t Gfx2dKeyframeGetChangeCount(const Gfx2dKeyframe* a_pKeyframe);

// The parts of a change in the chunk (each returns its first argument, or
// null on failure).
void* Gfx2dChangeReadPair(void* a_pPart, GfxStream* a_pStream);
const void* Gfx2dChangeWritePair(const void* a_pPart, GfxStream* a_pStream);
void* Gfx2dChangeReadVisibility(void* a_pPart, GfxStream* a_pStream);
const void* Gfx2dChangeWriteVisibility(const void* a_pPart, GfxStream* a_pStream);
void* Gfx2dChangeReadColor(void* a_pPart, GfxStream* a_pStream);
const void* Gfx2dChangeWriteColor(const void* a_pPart, GfxStream* a_pStream);
void* Gfx2dChangeReadMatrix(void* a_pPart, GfxStream* a_pStream);
const void* Gfx2dChangeWriteMatrix(const void* a_pPart, GfxStream* a_pStream);
void* Gfx2dChangeReadWords(void* a_pPart, GfxStream* a_pStream);
const void* Gfx2dChangeWriteWords(const void* a_pPart, GfxStream* a_pStream);

// Object states (editing).
Gfx2dObjectState* Gfx2dObjectStateClearChanged(Gfx2dObjectState* a_pState);
Gfx2dObjectState* Gfx2dObjectStateCreate(Gfx2dObject* a_pObject);
int Gfx2dObjectStateDestroy(Gfx2dObjectState* a_pState);
Gfx2dObjectState* Gfx2dObjectStateReset(Gfx2dObjectState* a_pState);
Gfx2dObjectState* Gfx2dObjectStateSetObject(Gfx2dObjectState* a_pState, Gfx2dObject* a_pObject);
Gfx2dObjectState* Gfx2dObjectStateSetMatrix(Gfx2dObjectState* a_pState, const GfxMatrix* a_pMatrix);
// In 0..1 units.
Gfx2dObjectState* Gfx2dObjectStateSetColorOffset(Gfx2dObjectState* a_pState, const GfxRGBAReal* a_pOffset);
Gfx2dObjectState* Gfx2dObjectStateSetColorMultiply(Gfx2dObjectState* a_pState, const GfxRGBAReal* a_pMultiply);
Gfx2dObjectState* Gfx2dObjectStateSetVisibility(Gfx2dObjectState* a_pState, std::int32_t a_iVisible, std::int32_t a_iDepth);
Gfx2dObjectState* Gfx2dObjectStateSetPair(Gfx2dObjectState* a_pState, Gfx2dObject* a_pA, Gfx2dObject* a_pB);
Gfx2dObjectState* Gfx2dObjectStateBlendColorOffset(Gfx2dObjectState* a_pState, const GfxRGBAReal* a_pOffset, float a_fT);
Gfx2dObjectState* Gfx2dObjectStateBlendColorMultiply(Gfx2dObjectState* a_pState, const GfxRGBAReal* a_pMultiply, float a_fT);
