#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data of the heroes' mechanisms.

// The cable car (2, 158): the hook record twice in the level kind (the
// first copy is read and replaced), the path, the floor, the exit marker's index (-1 none),
// nine tuning floats (slope force, friction, motor force, rider pull, swing
// damping, stiffness and limit, minimum slope, swing drag), the flag word,
// the up and forward turn speeds, the acceleration, the start distance,
// the board event (level kind only) and the sounds.
struct oSLegacyTelepherRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uPath = oLegacyNoRef;
    std::uint32_t m_uFloor = oLegacyNoRef;
    std::int32_t m_iExitMarker = -1;
    std::array<float, 9> m_afTuning = {};
    std::uint32_t m_uFlags = 0;
    float m_fUpTurnSpeed = 0.0f;
    float m_fDirTurnSpeed = 0.0f;
    float m_fAcceleration = 0.0f;
    float m_fStartDistance = 0.0f;
    std::uint16_t m_uBoardEvent = 0xFFFF;
    std::uint32_t m_uSounds = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyTelepherData(const oSLegacyTelepherRecord& a_rCar, int a_iKind = 0);

// The towed cable car (2, 159): the cable car's record, then (level kind
// only) the handle node, the rope node, the tension effect, nine floats
// (handle height, squared tension and break distances, handle stiffness and
// damping, pull on the pendulum, pull gain and damping, rope offset), the
// handle's volume, the rope's bone matrix (an identity: rows right, up, at
// and position, each three floats and a word, the right row's word the
// flags 0x20003) and the grab and release events.
struct oSLegacyTowedTelepherRecord
{
    oSLegacyTelepherRecord m_oCar;
    std::uint32_t m_uHandle = oLegacyNoRef;
    std::uint32_t m_uRope = oLegacyNoRef;
    std::uint32_t m_uTensionFx = oLegacyNoRef;
    std::array<float, 9> m_afTow = {};
    std::uint32_t m_uHandleVolume = oLegacyNoRef;
    std::uint16_t m_uGrabEvent = 0xFFFF;
    std::uint16_t m_uReleaseEvent = 0xFFFF;
};
std::vector<std::uint8_t> oLegacyTowedTelepherData(const oSLegacyTowedTelepherRecord& a_rCar, int a_iKind = 0);

// The heroes' push-pull block (2, 147), kind 0: the hook record, the base
// block's 210 bytes (level flags, track point, forward and up, a kept
// vector, the turn speeds, accelerations, automatic speed and the slide
// values, the path and its curve, start distance, box height and depth,
// push factor, a kept float, the tumble values, the wall, three kept
// floats, the effect description, the debris node, the dust effect, the
// scrape threshold, the sounds, the carried ground, the four events, the
// blocking half size, the marker size; what this record does not name is
// zero or none), then the hand radius, the four hand-hold points (scene
// nodes: Torvik's and the others' first side, then the second side's) and the tracker's
// and the dog's marker indices. Kind 4 (its save state): the base's six
// flag bytes and distance, then the two enable bytes.
struct oSLegacyPushPullTorvikRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint16_t m_uLevelFlags = 0;
    std::uint32_t m_uPath = oLegacyNoRef;
    std::uint32_t m_uCurve = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    float m_fStartDistance = 0.0f;
    float m_fBoxHeight = 1.0f;
    float m_fBoxDepth = 1.0f;
    float m_fPushFactor = 1.0f;
    float m_fHandRadius = 0.5f;
    // Torvik's first, the others' first, Torvik's second, the others' second.
    std::array<std::uint32_t, 4> m_auHands = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::int32_t m_iTrackerMarker = -1;
    std::int32_t m_iWuffelMarker = -1;
};
std::vector<std::uint8_t> oLegacyPushPullTorvikData(const oSLegacyPushPullTorvikRecord& a_rBlock);
std::vector<std::uint8_t> oLegacyPushPullTorvikSave(const std::array<std::uint8_t, 6>& a_auFlags, float a_fDistance,
                                                    bool a_bTorvik, bool a_bOthers);

// The trio catapult (2, 190), kind 0: the hook record, the flags, six
// references (the arm, the seat, the seat point and the two heroes' places
// (scene nodes), the flight path), the fast and slow speeds, the launch delay and the icon
// height, the seat, landing, tracker and dog events, the arm's animations,
// the sounds and the sector (i8).
struct oSLegacyTrioCatapultRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint8_t m_uFlags = 0;
    std::array<std::uint32_t, 6> m_auRefs = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                             oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::array<float, 4> m_afValues = {};
    std::array<std::uint16_t, 4> m_auEvents = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::uint32_t m_uArmAnims = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::int8_t m_iSector = 0;
};
std::vector<std::uint8_t> oLegacyTrioCatapultData(const oSLegacyTrioCatapultRecord& a_rCatapult);

// The second hero's catapult (2, 191), kind 0: the hook record, the shot's
// speed and direction (4 floats), the lever, the plate, the target, the
// lever's animations and the sounds.
struct oSLegacyGrumboCatapultRecord
{
    oSLegacyHookRecord m_oHook;
    float m_fSpeed = 0.0f;
    std::array<float, 3> m_afDirection = {};
    std::array<std::uint32_t, 5> m_auRefs = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
};
std::vector<std::uint8_t> oLegacyGrumboCatapultData(const oSLegacyGrumboCatapultRecord& a_rCatapult);
