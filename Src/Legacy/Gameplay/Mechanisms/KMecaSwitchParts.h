#pragma once

#include "Legacy/Core/KMath.h"

#include <cstdint>

class CDynamicGround;
class CSGMovable;
class IKBaseClass;
class IKFile;

// What the switched mechanisms (doors, bridges, plates, the ashtray) share:
// their collision objects switched on and off, and the square of
// path-finding cells they block where they stand.

// A collision object: a collision mesh (grounds, walls) or a bounding
// volume. Read as a reference into a_rpObject; false when the file ends in
// the word or the word names an object of another kind (none is allowed).
bool KReadCollisionRef(IKFile* a_pFile, IKBaseClass*& a_rpObject);
// Switches a collision object on or off: a mesh's active bit (the level and
// the klusters told that grounds changed), a volume as KMecaSwitchVolume
// does. Nothing for null.
void KMecaSetCollision(IKBaseClass* a_pObject, bool a_bOn);
// The level and the klusters hear that the grounds changed.
void KMecaGroundsChanged();
// A dynamic ground carried by a node: it keeps the node, the node's world
// matrix and its inverse, and its box follows (identity without a frame);
// then KMecaGroundsChanged. Nothing for no ground.
void KMecaGroundFollow(CDynamicGround* a_pGround, CSGMovable* a_pNode);
// A save image's state byte: false when the file ends first, and false
// (reported as a damaged save) for a state of a_iStateCount or more, a state
// the class does not have. a_rState is set only when it answers true.
bool KReadSavedState(IKFile* a_pFile, IKBaseClass* a_pOwner, int a_iStateCount, std::uint8_t& a_rState);
// The save image's state byte that KReadSavedState reads: the state's low
// byte.
void KWriteSavedState(IKFile* a_pFile, int a_iState);
// Whether the object is switched on (false for null).
bool KMecaCollisionOn(const IKBaseClass* a_pObject);

// Blocks (true) or frees the flat square of half size a_fHalf around a
// position in the path-finding grid that holds it.
void KMecaMarkSquare(const KV3d& a_rPosition, float a_fHalf, bool a_bBlocked);
