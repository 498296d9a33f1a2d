#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"

#include <cstdint>

class CNode;
class CSGLeaf;
class IKFile;
class IKTime;
struct GfxTexture;

// What the water hooks share: textures by name, the frame's time step, the
// level's sectors, the camera's view and small numeric rules.

// A texture by name, one reference taken (the slot's old one dropped).
// Through the file's reader; without one, or with a reader that reads no
// names (it answers 0), the name is read past and the texture is none.
// False when the name runs past the record.
bool KWaterReadTexture(IKFile* a_pFile, GfxTexture*& a_rpTexture);
// The texture's name through the file's writer; an empty name without one.
void KWaterWriteTexture(IKFile* a_pFile, const GfxTexture* a_pTexture);
// The legacy frame's time step (0 for a time that is no legacy clock).
float KWaterTimeStep(IKTime* a_pTime);
// The index of the level's current sector (0 without a level; -2 for none).
int KWaterCurrentSector();
// The index of the sector whose scene root the node hangs under; 0 (the
// level-wide sector) without a level or under no sector's root.
int KWaterNodeSector(const CSGLeaf* a_pNode);
// The camera service's view direction; false while it has no view.
bool KWaterViewDirection(GfxVector3& a_rDirection);
// The integer part of the value, raised to the least and lowered to the
// greatest (the greatest wins when they cross), as a byte.
std::uint8_t KWaterClampAlpha(float a_fValue, std::uint8_t a_u8Least, std::uint8_t a_u8Greatest);
// A symmetric random fraction 1 - 2 r / 32767 of the shared generator.
float KWaterRandomSymmetric();

// Each node from the leaf down (children before their siblings), within the
// scene's depth bound.
void KWaterVisitNodes(const CSGLeaf* a_pFrom, void (*a_pfnVisit)(const CNode*, void*), void* a_pContext);
template<class TFn>
void KWaterForEachNode(const CSGLeaf* a_pFrom, TFn a_fnEach)
{
    KWaterVisitNodes(
        a_pFrom, [](const CNode* a_p, void* a_pContext) { (*static_cast<TFn*>(a_pContext))(a_p); }, &a_fnEach);
}
