#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CDynamicGround;
class CKSoundDictionaryID;
class CSGMovable;
class IKBaseClass;
class IKBoundingBox;
class IKBoundingVolume;
class IKFile;
class INodeFx;
class IKTime;

// Pieces the heavy mechanisms share: their effect descriptions, the ground
// probe under a moving object, the switching of their collision objects and
// effects, their looping sounds and the selection marker.

// An effect description of a level record: seven words the effect service
// reads when it hands out an effect instance, then the object they name.
struct KSMecaFxDesc
{
    static constexpr int WordCount = 7;
    static constexpr std::int64_t RecordSize = WordCount * 4 + 4;

    std::uint32_t m_au32Words[WordCount] = {};
    IKBaseClass* m_pObject = nullptr;
};
// False when the file ends inside the description (then it is cleared).
bool KReadMecaFxDesc(IKFile* a_pFile, KSMecaFxDesc& a_rDesc);
void KWriteMecaFxDesc(IKFile* a_pFile, const KSMecaFxDesc& a_rDesc);

// The ground under a point: the object's own carried ground (may be none)
// is switched off while the collision service probes, so that the object
// does not stand on itself, then switched back on. Answers the contact's
// state (CSGroundContact: 0-2 a ground, 3 not probed this time, 4 none);
// 4 without a collision service.
int KProbeMecaGround(CDynamicGround* a_pCarried, const CSGroundThresholds& a_rInput, CSGroundContact& a_rContact,
                     const KV3d& a_rPoint);
// The contact point in the world: through the ground's transform for a
// ground that follows a node.
KV3d KMecaContactPoint(const CSGroundContact& a_rContact);

// A collision object switched on (pair tests and the projectile pass) or
// off, through the collision service so that it rebuilds its lists; the
// bits alone without a service. Nothing for none.
void KMecaSwitchVolume(IKBoundingVolume* a_pVolume, bool a_bOn);
// A particle effect switched on or off (nothing for none or another kind
// of effect node).
void KMecaSwitchFx(INodeFx* a_pFx, bool a_bOn);
// A particle effect started again from its beginning (nothing for none or
// another kind of effect node).
void KMecaRestartFx(INodeFx* a_pFx);
// Entry 0 of a sound list started looping at pitch 1.0, or stopped.
// Recorded as "LoopSound(on)" / "LoopSound(off)" while calls are recorded.
void KMecaLoopSound(CKSoundDictionaryID* a_pSounds, bool a_bOn);
// An entry of a sound list (entry 0 unless told) follows a node (or none).
void KMecaBindSound(CKSoundDictionaryID* a_pSounds, IKBaseClass* a_pNode, std::uint32_t a_uIndex = 0);

// The mechanism group's selection marker over a node: the marker node at
// the node's world position, scaled by the size, the marker branch at the
// same place raised by size + 0.7. Nothing without the group.
void KMecaPlaceMarker(const CSGMovable* a_pNode, float a_fSize);

// Whether a point lies in a box volume: its offset from the box's world
// position, projected on each of the three axes of the box's world matrix
// (right, up, at), is within the half extent on that axis. False for none.
bool KMecaInsideBox(const IKBoundingBox* a_pBox, const KV3d& a_rPoint);

// The frame time of a legacy time (0 for none).
float KMecaFrameTime(const IKTime* a_pTime);

// Three-vector arithmetic of the mechanisms.
KV3d KMecaCross(const KV3d& a_rA, const KV3d& a_rB);
KV3d KMecaNormalised(KV3d a_v);
// The approach rule: a value moved towards a target by a step (at least
// 0), landing on the target when the step reaches or passes it.
float KMecaApproach(float a_fValue, float a_fTarget, float a_fStep);
// The arc cosine in degrees of a value clamped to [-1, 1].
float KMecaAcosDegrees(float a_fValue);
