#pragma once

#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"

// Pick regions (object kind 3): an invisible path placed by the object's
// transform that answers whether a point lies inside it (even-odd rule over
// the first sub-path, without a closing edge). Drawing only brings the
// combined matrix and its inverse up to date; a region never drawn has a
// zero inverse and maps every point to the path's origin.
//
// Chunk (0x1A6): the object header, then the path chunks.

struct GfxStream;
struct Gfx2dPath;

Gfx2dPickRegion* Gfx2dPickRegionCreate();
// A new path (a path the region had is destroyed).
Gfx2dPickRegion* Gfx2dPickRegionInitPath(Gfx2dPickRegion* a_pRegion);
Gfx2dPath* Gfx2dPickRegionGetPath(const Gfx2dPickRegion* a_pRegion);
Gfx2dPickRegion* Gfx2dPickRegionDraw(Gfx2dPickRegion* a_pRegion);
int Gfx2dPickRegionIsPointInside(const Gfx2dPickRegion* a_pRegion, const GfxVector2* a_pPoint);
// The point brought back through the inverse of the stack's current top.
GfxVector2* Gfx2dPointToCurrentLocal(GfxVector2* a_pOut, const GfxVector2* a_pPoint);
int Gfx2dPathContainsPoint(const GfxVector2* a_pPoint, const Gfx2dPath* a_pPath);
Gfx2dPickRegion* Gfx2dPickRegionStreamRead(GfxStream* a_pStream);
Gfx2dPickRegion* Gfx2dPickRegionStreamReadBody(Gfx2dPickRegion* a_pRegion, GfxStream* a_pStream);
Gfx2dPickRegion* Gfx2dPickRegionStreamWrite(Gfx2dPickRegion* a_pRegion, GfxStream* a_pStream);
Gfx2dPickRegion* Gfx2dPickRegionStreamWriteBody(Gfx2dPickRegion* a_pRegion, GfxStream* a_pStream);
std::uint32_t Gfx2dPickRegionStreamGetSize(const Gfx2dPickRegion* a_pRegion);
int Gfx2dPickRegionDestroyContents(Gfx2dPickRegion* a_pRegion);
int Gfx2dPickRegionDestroy(Gfx2dPickRegion* a_pRegion);
