#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Records of the enemies (kind 0): the basic enemy (2, 93) and its leader
// (2, 148), the rocket Roman (2, 164), the archer (2, 95), the turtle formations (2, 90, 110, 124, 125), the enemy life
// (3, 93) and the
// tuning components (6, 6 to 11, 17, 19, 28 to 31). Values the sample does not
// tune are written as 0.

struct oSLegacyAttachPoint
{
    std::uint32_t m_uNode = oLegacyNoRef;
    std::uint8_t m_uBone = 255;
    std::array<float, 3> m_afOffset = {};
    std::array<float, 4> m_afRotation = {0.0f, 0.0f, 0.0f, 1.0f};
};
class oCLegacyRecordBuilder;
// An attach point as the enemies' records hold it: node, bone, offset,
// rotation.
void oLegacyWriteAttachPoint(oCLegacyRecordBuilder& a_rOut, const oSLegacyAttachPoint& a_rPoint);

struct oSLegacyEnemyRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uEnemyFlags = 0;
    std::array<float, 3> m_afPosition = {};
    float m_fYaw = 0.0f;
    std::uint8_t m_uHitPoints = 0;
    std::uint8_t m_uVariant = 0;
    std::uint32_t m_uGroup = oLegacyNoRef;
    std::array<float, 3> m_afVelocity = {};
    float m_fAvoidRadius = 0.5f;
    std::uint32_t m_uCpnt = oLegacyNoRef;
    std::uint32_t m_uNextMember = oLegacyNoRef;
    std::uint32_t m_uShadow = oLegacyNoRef;
    std::uint32_t m_uFxSource = oLegacyNoRef;
    // The squad block and word.
    std::array<float, 6> m_afSquadPlaceFace = {};
    std::array<std::uint32_t, 3> m_auSquadWords = {};
    std::uint32_t m_uSquadWord = 0;
};

// An enemy's fields after its hook's (flags to effect source), then the squad
// block and word: for the records that put their own fields between them
// and the hook (the jet pack Roman, the mobile tower).
void oLegacyWriteSquadEnemyFields(oCLegacyRecordBuilder& a_rOut, const oSLegacyEnemyRecord& a_rEnemy);

struct oSLegacySeizableRecord
{
    float m_fSeizeTimer2 = 0.0f;
    std::array<std::uint8_t, 3> m_auAnims = {};
    std::array<std::uint32_t, 4> m_auShapes = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::array<std::uint32_t, 3> m_auFxNodes = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uSlotPool = oLegacyNoRef;
    std::uint32_t m_uSlot = 0;
    std::uint32_t m_uSlotOwner = oLegacyNoRef;
    oSLegacyAttachPoint m_oGrabPoint;
};

struct oSLegacyBasicEnemyRecord
{
    oSLegacyEnemyRecord m_oEnemy;
    oSLegacySeizableRecord m_oSeizable;
    std::uint32_t m_uHeadPiece = oLegacyNoRef;
    std::array<std::uint32_t, 3> m_auBodyPieces = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::array<std::uint32_t, 4> m_auChargeFx = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uAnimDict = oLegacyNoRef;
    std::uint32_t m_uSoundList = oLegacyNoRef;
    std::uint32_t m_uAttackVolume = oLegacyNoRef;
    oSLegacyAttachPoint m_oHeadAttach;
    oSLegacyAttachPoint m_oBodyAttach;
    float m_fHeadScale = 1.0f;
    float m_fBodyScale = 1.0f;
    // The leader's order animations and sounds.
    std::uint32_t m_uOrderAnims = oLegacyNoRef;
    std::uint32_t m_uOrderSounds = oLegacyNoRef;
};
// The records every seizable squad member starts with: the hook's, the
// enemy's, the seizable one and the squad block and word.
std::vector<std::uint8_t> oLegacySquadSeizablePrefix(const oSLegacyEnemyRecord& a_rEnemy,
                                                      const oSLegacySeizableRecord& a_rSeizable);
// The basic enemy's record; with a_bLeader the leader's two references
// after it.
std::vector<std::uint8_t> oLegacyBasicEnemyData(const oSLegacyBasicEnemyRecord& a_rEnemy,
                                                bool a_bLeader = false);

// The rocket Roman (2, 164): the basic enemy's record, then the ride
// animation list, the trail effect, the rocket volume and the rocket sound
// list.
struct oSLegacyRocketRomanRecord
{
    oSLegacyBasicEnemyRecord m_oBasic;
    std::uint32_t m_uRideAnims = oLegacyNoRef;
    std::uint32_t m_uTrailFx = oLegacyNoRef;
    std::uint32_t m_uRocketVolume = oLegacyNoRef;
    std::uint32_t m_uRocketSounds = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyRocketRomanData(const oSLegacyRocketRomanRecord& a_rRoman);

// The archer (2, 95): the squad seizable prefix, then the arrow node, the
// bow piece, the bow and the second attach points, the four charge
// effects, the soldier and bow animation lists, the current and requested
// bow animation, the arrow kind and the sound list.
struct oSLegacyRomanArcherRecord
{
    oSLegacyEnemyRecord m_oEnemy;
    oSLegacySeizableRecord m_oSeizable;
    std::uint32_t m_uArrowNode = oLegacyNoRef;
    std::uint32_t m_uBowPiece = oLegacyNoRef;
    oSLegacyAttachPoint m_oBowAttach;
    oSLegacyAttachPoint m_oSecondAttach;
    std::array<std::uint32_t, 4> m_auChargeFx = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uSoldierAnims = oLegacyNoRef;
    std::uint32_t m_uBowAnims = oLegacyNoRef;
    std::uint8_t m_uBowAnimCurrent = 0;
    std::uint8_t m_uBowAnimRequest = 0;
    std::uint32_t m_uArrowKind = oLegacyNoRef;
    std::uint32_t m_uSoundList = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyRomanArcherData(const oSLegacyRomanArcherRecord& a_rArcher);

struct oSLegacyPyramidalTurtleRecord
{
    oSLegacyEnemyRecord m_oEnemy;
    // Formation animations, soldier sets A and B, sounds, intact and broken
    // nodes, collision object, three effects.
    std::array<std::uint32_t, 10> m_auTurtleRefs = {};
    std::array<float, 27> m_afFxPoints = {};
    std::uint16_t m_uRaisedMask = 0x1FF;
    std::uint16_t m_uLoweredMask = 0;
    std::uint16_t m_uApproachEvent = 0xFFFF;
    std::uint16_t m_uLeaveEvent = 0xFFFF;
    std::array<std::uint32_t, 2> m_auDebris = {oLegacyNoRef, oLegacyNoRef};
    // Layer hit and wall boxes, soldier boxes, outer sphere.
    std::array<std::uint32_t, 16> m_auVolumes = {};
    std::array<float, 27> m_afSoldierCentres = {};
    std::array<float, 27> m_afSoldierHalves = {};
    std::array<std::uint32_t, 9> m_auSoldierNodes = {};
    std::uint32_t m_uLowerAnims = oLegacyNoRef;
    oSLegacyPyramidalTurtleRecord()
    {
        m_auTurtleRefs.fill(oLegacyNoRef);
        m_auVolumes.fill(oLegacyNoRef);
        m_auSoldierNodes.fill(oLegacyNoRef);
    }
};
std::vector<std::uint8_t> oLegacyPyramidalTurtleData(const oSLegacyPyramidalTurtleRecord& a_rTurtle);

// The ring (2, 124), wedge (2, 90) and square (2, 110) formations: the
// turtle's record as the pyramidal's, then the shield, wall and soldier
// volumes, the sphere, the soldier volumes' positions and extents (a triple
// per volume), the soldier clones and, for the ring, the extra soldier's
// animation list. Lists shorter than the kind's counts are filled with no
// reference (or zeros); longer ones are cut.
struct oSLegacyShieldFormationRecord
{
    oSLegacyEnemyRecord m_oEnemy;
    std::array<std::uint32_t, 10> m_auTurtleRefs = {};
    std::array<float, 27> m_afFxPoints = {};
    std::uint16_t m_uRaisedMask = 0;
    std::uint16_t m_uLoweredMask = 0;
    std::uint16_t m_uApproachEvent = 0xFFFF;
    std::uint16_t m_uLeaveEvent = 0xFFFF;
    std::array<std::uint32_t, 2> m_auDebris = {oLegacyNoRef, oLegacyNoRef};
    std::vector<std::uint32_t> m_vShields;
    std::vector<std::uint32_t> m_vWalls;
    std::vector<std::uint32_t> m_vSoldierVolumes;
    std::uint32_t m_uSphere = oLegacyNoRef;
    std::vector<std::array<float, 3>> m_vSoldierVolumePositions;
    std::vector<std::array<float, 3>> m_vSoldierVolumeExtents;
    std::vector<std::uint32_t> m_vSoldierClones;
    std::uint32_t m_uExtraSoldierAnims = oLegacyNoRef;
    oSLegacyShieldFormationRecord() { m_auTurtleRefs.fill(oLegacyNoRef); }
};
std::vector<std::uint8_t> oLegacyDonutTurtleData(const oSLegacyShieldFormationRecord& a_rTurtle);
std::vector<std::uint8_t> oLegacyTriangularTurtleData(const oSLegacyShieldFormationRecord& a_rTurtle);
std::vector<std::uint8_t> oLegacySquareTurtleData(const oSLegacyShieldFormationRecord& a_rTurtle);

struct oSLegacyEnemyCpntRecord
{
    // The kind's behaviour bits; a seizable kind with the bit below is
    // dazed by the blows it takes out of a reaction.
    static constexpr std::uint32_t KindStrikesDaze = 1u << 3;
    std::uint32_t m_uKind = 0;
    std::uint8_t m_uMaxHitPoints = 3;
    std::uint8_t m_uHeroClass = 0;
    std::array<float, 20> m_afMoveTuning = {};
    float m_fFxSize = 1.0f;
    std::uint8_t m_uReward = 3;
    std::uint8_t m_uDefeatShake = 0;
    std::array<float, 4> m_afShake = {0.5f, 0.0f, 0.5f, 0.0f};
    std::uint8_t m_uShakeMode = 2;
    // The seizable part: three spheres (radius, bone, offset), the box
    // (sizes, bone, offset), 13 tuning floats, two hit bytes, three floats.
    std::array<float, 3> m_afShapeRadius = {0.4f, 0.3f, 0.3f};
    // The bone each sphere hangs on (one past the skeleton: the node itself).
    std::array<std::uint8_t, 3> m_auShapeBones = {0, 0, 0};
    std::array<float, 2> m_afBoxSizes = {0.4f, 0.9f};
    std::array<float, 13> m_afSeizeTuning = {};
    std::array<std::uint8_t, 2> m_auHits = {};
    std::array<float, 3> m_afSlide = {};
    float m_fAlertRadius = 6.0f;
    // The basic part.
    std::array<float, 3> m_afHitBoxSize = {0.3f, 0.3f, 0.5f};
    std::uint8_t m_uHitBoxBone = 0;
    std::array<float, 3> m_afHitBoxOffset = {0.0f, 1.0f, 0.6f};
    float m_fAttackRange = 1.5f;
    float m_fAttackPause = 1.0f;
    float m_fAttackTime = 0.8f;
    std::array<float, 4> m_afHitTimes = {0.2f, 0.35f, 0.5f, 0.65f};
    float m_fAttackEnd = 0.8f;
    float m_fKeepAwayRadius = 4.0f;
    float m_fGuardRadius = 6.0f;
    // The turtle part: the flags, the stored value, the projectile damage,
    // the approach range, the bonus counts (power-up, plain), the bonus
    // spread and lift, the patterns {duration word, mask}, the soldier
    // count, the warning and morph times, the power-up damage.
    std::uint8_t m_uTurtleFlags = 0;
    float m_fTurtleStored = 0.0f;
    std::uint8_t m_uProjectileDamage = 1;
    float m_fApproachRange = 0.0f;
    std::uint8_t m_uPowerUpBonuses = 0;
    std::uint8_t m_uBonuses = 0;
    float m_fBonusSpread = 0.0f;
    float m_fBonusLift = 0.0f;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> m_vPatterns;
    std::uint16_t m_uTurtleSoldiers = 9;
    float m_fWarningTime = 0.0f;
    float m_fMorphTime = 0.0f;
    std::uint8_t m_uPowerUpDamage = 2;
    // The archer part: aim height, arrow speed, aim time, shooting range,
    // turn speed, minimum range, wait time, shots per series, shot interval.
    std::array<float, 7> m_afArcher = {};
    std::uint8_t m_uArcherShots = 0;
    float m_fArcherInterval = 0.0f;
};
// The enemy part of every component; the seizable enemies' whole record
// (with the alert radius for squad members); the basic enemy's whole
// record (the leader's is the same); the turtles' whole record.
std::vector<std::uint8_t> oLegacyEnemyCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt);
std::vector<std::uint8_t> oLegacySeizableEnemyCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt, bool a_bSquad);
std::vector<std::uint8_t> oLegacyBasicEnemyCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt);
std::vector<std::uint8_t> oLegacyTurtleCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt);
// The archer's whole record (the squad seizable one with its alert radius,
// then the archer part).
std::vector<std::uint8_t> oLegacyRomanArcherCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt);

// The rocket Roman's part of its component (6, 19), after the basic one:
// the rocket volume's two extents, offset and bone, the ignition distance,
// the hop limit, the flight speed and turn rate, the fixed target.
struct oSLegacyRocketRomanCpntPart
{
    float m_fExtentA = 0.0f;
    float m_fExtentB = 0.0f;
    std::array<float, 3> m_afOffset = {};
    std::uint8_t m_uBone = 0;
    float m_fIgnitionDistance = 0.0f;
    std::uint8_t m_uHopLimit = 0;
    float m_fSpeed = 0.0f;
    float m_fTurnRate = 0.0f;
    std::uint32_t m_uFixedTarget = oLegacyNoRef;
};
// The whole record: the basic enemy's component, then the rocket part.
std::vector<std::uint8_t> oLegacyRocketRomanCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt,
                                                     const oSLegacyRocketRomanCpntPart& a_rRocket);

// The squads' records (kind 0): the squad (4, 24) and the squad of enemies
// (4, 26, the squad's record and the two radii), after the group record;
// the choreography (12, 27) and its keys (12, 15). Boxes are given as
// centre and half-sizes, as the level stores them.
struct oSLegacySquadPoolRecord
{
    std::uint32_t m_uPool = oLegacyNoRef;
    std::uint32_t m_uCpnt = oLegacyNoRef;
    std::uint8_t m_uByte = 0;
    std::int16_t m_iMax = -1;
    std::uint8_t m_uInPlay = 0;
    std::uint32_t m_uFirstInPlay = oLegacyNoRef;
};
struct oSLegacySquadRecord
{
    oSLegacyGroupRecord m_oGroup;
    std::uint32_t m_uMsgEntry = 0;
    std::uint32_t m_uMsgActions = oLegacyNoRef;
    // Rows right, up, at, position.
    std::array<float, 12> m_afFrameA = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::array<float, 12> m_afFrameB = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::uint32_t m_uWordC = 0;
    std::array<float, 3> m_afPoint = {};
    std::uint32_t m_uTargetHook = oLegacyNoRef;
    std::int32_t m_iTargetMarker = -1;
    std::uint32_t m_uTargetHook2 = oLegacyNoRef;
    std::int32_t m_iTargetMarker2 = -1;
    std::array<float, 6> m_afZone = {};
    std::array<float, 6> m_afZone2 = {};
    std::uint32_t m_uChoreo = 0;
    std::vector<std::uint32_t> m_vChoreographies;
    std::vector<std::uint32_t> m_vChoreoKeys;
    std::vector<std::pair<std::int32_t, std::uint8_t>> m_vMarkersA;
    std::vector<std::pair<std::int32_t, std::uint8_t>> m_vMarkersB;
    std::vector<std::int32_t> m_vMarkers;
    std::array<std::uint32_t, 4> m_auWords = {};
    std::uint16_t m_uFlags = 0;
    std::int8_t m_iLeaderPool = -1;
    std::vector<oSLegacySquadPoolRecord> m_vPools;
    std::uint16_t m_uEventBit = 0xFFFF;
    float m_fStartTime = -1.0f;
    std::uint8_t m_uStartByte = 0;
    std::uint16_t m_uSquadWord2 = 0xFFFF;
    // The squad of enemies.
    float m_fEngageRadius = 0.0f;
    float m_fDisengageRadius = 0.0f;
};
std::vector<std::uint8_t> oLegacySquadData(const oSLegacySquadRecord& a_rSquad);
std::vector<std::uint8_t> oLegacySquadEnemyData(const oSLegacySquadRecord& a_rSquad);

struct oSLegacyChoreoPlaceRecord
{
    std::array<float, 3> m_afPlace = {};
    std::array<float, 3> m_afDirection = {0.0f, 0.0f, 1.0f};
    std::uint8_t m_uByte = 0;
};
struct oSLegacyChoreoKeyRecord
{
    std::vector<oSLegacyChoreoPlaceRecord> m_vPlaces;
    float m_fMinTime = 0.0f;
    float m_fMaxTime = 0.0f;
    float m_fEndRatio = 0.0f;
    std::uint16_t m_uFlags = 0;
};
std::vector<std::uint8_t> oLegacyChoreoKeyData(const oSLegacyChoreoKeyRecord& a_rKey);
std::vector<std::uint8_t> oLegacyChoreographyData(float a_fClock, std::int8_t a_iStep, std::uint8_t a_uStepCount);

// The enemies' pool (4, 44): the group record, the kind index its hooks get
// and the pool's object reference.
std::vector<std::uint8_t> oLegacyPoolSquadData(const oSLegacyGroupRecord& a_rGroup, std::int32_t a_iKind,
                                               std::uint32_t a_uObject);
