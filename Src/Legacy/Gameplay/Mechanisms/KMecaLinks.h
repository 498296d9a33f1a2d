#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class CKExplosionNodeFx;
class CKGrpMeca;
class CKSoundDictionaryID;
class CParticlesNodeFx;
class CSGBranch;
class CSGLeaf;
class CSGMovable;
struct CSExplosionFxParams;
struct CSProjectileContactLink;
class IKBaseClass;
class IKGameManager;
class IKBaseGroup;
class IKBoundingVolume;
class IKGrpLeader;
class IKHook;

// What the mechanisms reach through the registry and do to their nodes and
// sounds, in one place.

// The registry's game manager, and the level groups it holds (null when
// there is none, or the slot holds another class): the heroes' group (slot
// 1), the mechanism group (2) and the bonus group (3).
IKGameManager* KMecaGameManager();
IKGrpLeader* KMecaHeroesGroup();
CKGrpMeca* KMecaGroup();
IKBaseClass* KMecaBonusGroup();

// The legacy input maps the mounted mechanisms read (the boat, the machine
// gun): the index of the map (input dictionary) of that name, -1 without an
// input module or such a map; and the state value 0-255 of the action at a
// position of a map's first cell, 0 for no map, no such action or no
// module, so that a level without the map reads as no input at all.
int KMecaFindInputMap(const char* a_pName);
float KMecaInputValue(int a_iMap, int a_iPosition);

// Every hook of the group whose mechanism life's sector is s is switched on
// (running bit and Activate) or off (Deactivate), with the group walk: a
// hook's Activate or Deactivate may change the group or let it go. False
// when the group went meanwhile (released or destroyed); true without one.
[[nodiscard]] bool KMecaSwitchSectorHooks(IKBaseGroup* a_pGroup, int a_iSector, bool a_bActive);

// Plays entry a_uIndex of a sound list with a pitch, placed at a_pPosition
// first when one is given (the entry then no longer follows its node).
// Nothing without the list, the entry or the sound module. Recorded as
// "Sound(<entry>)" while calls are recorded.
void KMecaPlaySound(CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex, const KV3d* a_pPosition, float a_fPitch);

// A turn about the vertical axis by a_fRadians: right (cos, 0, -sin), up
// (0, 1, 0), at (sin, 0, cos), flagged orthonormal.
void KMecaYawRows(GfxMatrix& a_rMatrix, float a_fRadians);
// The node's local rotation becomes that turn, its position kept; the frame
// is marked dirty. Nothing for a null node or one without a frame.
void KMecaSetNodeYaw(CSGMovable* a_pNode, float a_fRadians);
// The node's frame modelling matrix, or null.
GfxMatrix* KMecaNodeMatrix(CSGMovable* a_pNode);
// Marks the node's frame dirty (after a write to its matrix).
void KMecaNodeChanged(CSGMovable* a_pNode);
// Shows (clears flag bit 1) or hides the node; nothing for null.
void KMecaShowNode(CSGMovable* a_pNode, bool a_bShown);
// The game manager hears of the selection: the mechanism-selected bit and
// the icon (0 on a release).
void KMecaTellSelection(bool a_bSelected, int a_iIcon);
// Every geometry of the node scrolls its texture by the matrix: its first
// material gets the texture-transform effect with that matrix. Nothing for
// a node without geometries, or without the matrix.
void KMecaScrollNodeTextures(CSGMovable* a_pNode, const GfxMatrix* a_pMatrix);
// The collision object of a scene piece: the piece itself when it is a
// volume, else its first child that is one (null when none).
IKBoundingVolume* KMecaPieceVolume(CSGMovable* a_pPiece);
// A bonus of the bonus group's first pool of that kind spawned at a point
// (null without the group, such a pool or a free bonus), and thrown towards
// an offset from where it stands.
IKHook* KMecaSpawnBonus(int a_iKind, const KV3d& a_rPosition);
void KMecaThrowBonus(IKHook* a_pBonus, const KV3d& a_rOffset);
// The level's scene root (the registry's), null when there is none or it is
// not a branch.
CSGBranch* KMecaSceneRoot();
// A leaf taken from its parent (nothing without one) and hung under the
// level's scene root where it stands: its local matrix becomes its last
// world matrix, brought up to date (the root lies at the origin). Nothing for null, without a
// root, or for a leaf already under it.
void KMecaHangUnderRoot(CSGLeaf* a_pLeaf);
// A leaf taken from its parent and hung under another node (a hook's own
// parts under its node): its local matrix stays. Nothing for null, for a
// parent that is no branch, or when the parent is the leaf or lies under
// it (the tree would loop).
void KMecaHangUnder(CSGLeaf* a_pLeaf, CSGLeaf* a_pParent);
// The node's world position ((0, 0, 0) for null).
KV3d KMecaNodePosition(const CSGMovable* a_pNode);
// A burst of a particle effect at a point: the point joins its emission
// points (with the direction, or the default one), and the effect starts
// at its points. Nothing for null.
void KMecaBurstAt(CParticlesNodeFx* a_pFx, const KV3d& a_rPosition, const KV3d* a_pDirection = nullptr);
// The volumes of a projectile contact (message 0x0301): the slot's sphere
// and the hit volume of the group; false, both null, when the contact's
// indices lie outside the collision service's tables or name no volume.
// The projectile sphere of a projectile contact's slot (null outside the
// collision service's slots or without the service).
IKBoundingVolume* KMecaContactSphere(const CSProjectileContactLink& a_rLink);
bool KMecaReportVolumes(const CSProjectileContactLink& a_rLink, IKBoundingVolume*& a_rpHitting,
                        IKBoundingVolume*& a_rpWall);
// An explosion's parameters from an effect description's seven words (the
// fade margin, growth, spin, target size, first shock height, fade speed and
// blast radius factor, as floats bit for bit) and its object: a sound list,
// whose entry 0 the explosion plays (none for anything else).
void KMecaExplosionParams(CSExplosionFxParams& a_rParams, const std::uint32_t (&a_auWords)[7], IKBaseClass* a_pObject);
// A free explosion of the effect service's pool, given the parameters, the
// position, the blast kind and mode and the owner, and started; null (and
// nothing done) without the service or a free explosion.
CKExplosionNodeFx* KMecaStartExplosion(const CSExplosionFxParams* a_pParams, const KV3d& a_rAt, std::uint8_t a_uKind,
                                       std::uint8_t a_uMode, IKBaseClass* a_pOwner);
