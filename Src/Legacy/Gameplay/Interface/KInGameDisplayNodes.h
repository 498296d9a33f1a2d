#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class CAnimatedNode;
class CAnimationDictionary;
class CSGLeaf;
class IKNode2d;
class INodeFx;

// What the in-game displays do to their scene nodes, 2D nodes and node
// effects. Scene nodes of a display sit in the unit square of the 2D layer:
// x and y are the position row of the node's local matrix, and its height
// and width are the lengths of its up and right rows (the display sizes its
// icons by their scale). Every operation does nothing for a null node or a
// node without a frame.

// Shown: the hidden bit (0x2) of the node's flag word cleared.
void KDisplayShow(CSGLeaf* a_pNode, bool a_bShown);
bool KDisplayIsShown(const CSGLeaf* a_pNode);
void KDisplayToggle(CSGLeaf* a_pNode);
// Position row of the local matrix (0 without a frame).
GfxVector3 KDisplayPosition(const CSGLeaf* a_pNode);
void KDisplayPlace(CSGLeaf* a_pNode, float a_fX, float a_fY);
void KDisplayPlace(CSGLeaf* a_pNode, float a_fX, float a_fY, float a_fZ);
void KDisplaySetX(CSGLeaf* a_pNode, float a_fX);
void KDisplaySetY(CSGLeaf* a_pNode, float a_fY);
float KDisplayHeight(const CSGLeaf* a_pNode);
float KDisplayWidth(const CSGLeaf* a_pNode);
// The rotation part becomes the scale (sx, sy, sz); the position is kept.
void KDisplayScale(CSGLeaf* a_pNode, float a_fX, float a_fY, float a_fZ);
// An icon's own scale: (s, s, -s).
void KDisplayIconScale(CSGLeaf* a_pNode, float a_fScale);
// Turned by degrees about an axis of its own (the position kept).
void KDisplayTurn(CSGLeaf* a_pNode, float a_fDegrees, const GfxVector3& a_rAxis);
// The alpha of every material of the node's sub-nodes (its children's
// geometries).
void KDisplaySetSubAlpha(CSGLeaf* a_pNode, std::uint8_t a_uAlpha);

// Node effects: started (on) or stopped (off); null-safe.
void KDisplayFxActive(INodeFx* a_pFx, bool a_bOn);
bool KDisplayFxIsActive(const INodeFx* a_pFx);
// The time step a particle effect keeps while its node flag bit 0 is clear
// (other effects have none).
void KDisplayFxFrameStep(INodeFx* a_pFx, float a_fStep);

// 2D nodes: shown or hidden, position, and the width of a box (its
// rectangle's).
void KDisplayShow2d(IKNode2d* a_pNode, bool a_bShown);
void KDisplayPlace2d(IKNode2d* a_pNode, float a_fX, float a_fY);
float KDisplayWidth2d(IKNode2d* a_pNode);
float KDisplayHeight2d(IKNode2d* a_pNode);
// A box whose width grows to at least a_fWidth (a picture's width is set,
// another node is scaled).
void KDisplayWidenBox(IKNode2d* a_pBox, float a_fWidth);

// Gauges: the duration of the node's current animation (0 without one),
// its animation time, and the dictionary's first animation put on it.
float KDisplayAnimDuration(const CAnimatedNode* a_pNode);
void KDisplaySetAnimTime(CAnimatedNode* a_pNode, float a_fTime);
void KDisplayStartAnim(CAnimatedNode* a_pNode, const CAnimationDictionary* a_pAnimations);
