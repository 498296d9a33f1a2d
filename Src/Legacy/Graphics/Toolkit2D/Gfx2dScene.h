#pragma once

#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"

// Scenes (object kind 1) group child objects of every kind and draw them in
// depth order (smaller first), passing their transform and colours down. A
// scene is built in open form (children as separate records) and packed
// (children by value in one array, with a depth-ordered index) for drawing,
// streaming, copying and iteration; those operations pack an open scene
// first. Reading gives the packed form.
//
// Scene chunk (0x1A5): the object header, the child count, the table of the
// shape data its shapes share (count, then the records), then every child as
// its object header and its kind's body (a nested scene: its child count and
// children; a shape: the index of its data in the table). Nesting read from
// a stream is bounded (Gfx2dSceneMaxNesting).

struct GfxStream;

inline constexpr std::int32_t Gfx2dSceneMaxNesting = 32;

struct Gfx2dDepthEntry
{
    Gfx2dObject* m_pChild;
    std::int32_t m_iDepth;
};

using Gfx2dSceneChildFn = Gfx2dObject* (*)(Gfx2dObject* a_pChild, Gfx2dScene* a_pScene, void* a_pData);

Gfx2dScene* Gfx2dSceneCreate();
// n empty (null) children in open form; what the scene held is destroyed.
Gfx2dScene* Gfx2dSceneSetChildCount(Gfx2dScene* a_pScene, std::int32_t a_iCount);
// Open form only (null for a packed scene). When the child cannot be
// appended it is still returned, but is no child.
Gfx2dObject* Gfx2dSceneCreateChild(Gfx2dScene* a_pScene, std::uint32_t a_uKind);
Gfx2dScene* Gfx2dSceneCreateChildScene(Gfx2dScene* a_pScene);
Gfx2dShape* Gfx2dSceneCreateChildShape(Gfx2dScene* a_pScene);
Gfx2dPickRegion* Gfx2dSceneCreateChildPickRegion(Gfx2dScene* a_pScene);
Gfx2dText* Gfx2dSceneCreateChildText(Gfx2dScene* a_pScene, const char* a_pString, const char* a_pFont);
Gfx2dScene* Gfx2dSceneAddChild(Gfx2dScene* a_pScene, Gfx2dObject* a_pObject);

Gfx2dScene* Gfx2dScenePack(Gfx2dScene* a_pScene);
Gfx2dScene* Gfx2dSceneUnpack(Gfx2dScene* a_pScene);
Gfx2dScene* Gfx2dSceneSortByDepth(Gfx2dScene* a_pScene);
Gfx2dScene* Gfx2dSceneMarkDepthChanged(Gfx2dScene* a_pScene);
bool Gfx2dSceneIsPacked(const Gfx2dScene* a_pScene);

std::int32_t Gfx2dSceneGetChildCount(const Gfx2dScene* a_pScene);
// The index must be below the count.
Gfx2dObject* Gfx2dSceneGetChild(const Gfx2dScene* a_pScene, std::int32_t a_iIndex);
Gfx2dScene* Gfx2dSceneForAllChildren(Gfx2dScene* a_pScene, Gfx2dSceneChildFn a_pfnCallback, void* a_pData);

Gfx2dScene* Gfx2dSceneDraw(Gfx2dScene* a_pScene, const GfxRGBAReal* a_pMultiply, const GfxRGBAReal* a_pOffset);
Gfx2dScene* Gfx2dSceneDrawRoot(Gfx2dScene* a_pScene);
Gfx2dScene* Gfx2dSceneUpdateTransforms(Gfx2dScene* a_pScene);

Gfx2dScene* Gfx2dSceneStreamRead(GfxStream* a_pStream);
// Without a table the shape data table is read first. A child that fails to
// read fails the scene, whose children are then released.
Gfx2dScene* Gfx2dSceneStreamReadBody(Gfx2dScene* a_pScene, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable);
Gfx2dScene* Gfx2dSceneStreamWrite(Gfx2dScene* a_pScene, GfxStream* a_pStream);
Gfx2dScene* Gfx2dSceneStreamWriteBody(GfxStream* a_pStream, Gfx2dScene* a_pScene, Gfx2dShapeDataTable* a_pTable);
std::uint32_t Gfx2dSceneStreamGetSize(const Gfx2dScene* a_pScene, Gfx2dShapeDataTable* a_pTable);
// Every shape's data of the tree once, first occurrence first (one
// reference each); release it with Gfx2dShapeDataTableRelease.
Gfx2dShapeDataTable* Gfx2dShapeDataTableCollect(Gfx2dScene* a_pScene, Gfx2dShapeDataTable* a_pTable);

Gfx2dScene* Gfx2dSceneCopy(Gfx2dScene* a_pDest, Gfx2dScene* a_pSource);
// Every child's contents are released; 0 when one of them reported failure.
int Gfx2dSceneDestroyContents(Gfx2dScene* a_pScene);
int Gfx2dSceneDestroy(Gfx2dScene* a_pScene);
