#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Records of the heroes (2, 28 / 29 / 30) and of the player record's saves
// (12, 100). A hero's record is the hook record (kind 0 only), the hero
// hook's fields (the per-start-point arrays in kind 0 only) and the hero's
// tail. Values the sample does not tune are written as 0.

struct oSLegacyHeroRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uGroup = oLegacyNoRef;
    std::uint8_t m_uAbsent = 0;
    std::uint8_t m_uKeepPlacement = 0;
    float m_fIdleVariantDelay = 4.0f;
    float m_fIdleVariantChance = 30.0f;
    float m_fStepHeight = 0.4f;
    float m_fCollisionHeight = 1.8f;
    std::uint32_t m_uHeightNode = oLegacyNoRef;
    // The buoyancy divides by it: above 0 in a sound record.
    float m_fFloatDepth = 0.6f;
    float m_fSwimAlignSpeed = 2.0f;
    std::uint32_t m_uAnimDict = oLegacyNoRef;
    float m_fRunAnimRateSpread = 20.0f;
    std::uint32_t m_uGrabBranch = oLegacyNoRef;
    std::array<float, 3> m_afPunchAnimRate = {1.0f, 1.2f, 1.5f};
    // Harmful ground (kinds 2-4): the push's decay, the push and hop speeds
    // by kind - 1 and the leader's damage by kind - 2.
    float m_fHazardPushDecay = 0.0f;
    std::array<float, 4> m_afHazardPushSpeed = {};
    std::array<float, 4> m_afHazardHopSpeed = {};
    std::array<std::uint8_t, 3> m_auHazardDamage = {};
    std::uint32_t m_uBodyVolumeLow = oLegacyNoRef;
    float m_fCollisionRadius = 0.4f;
    std::uint32_t m_uBodyVolumeHigh = oLegacyNoRef;
    std::uint32_t m_uBodyWall = oLegacyNoRef;
    std::uint32_t m_uFxNode = oLegacyNoRef;
    std::uint32_t m_uFxSet = oLegacyNoRef;
    std::uint32_t m_uSoundDict = oLegacyNoRef;
    std::array<std::array<float, 3>, 20> m_aafStartPos = {};
    std::array<std::array<float, 3>, 20> m_aafStartDir = {};
    std::array<std::uint8_t, 20> m_auStartTracker = {};
    std::array<std::uint8_t, 20> m_auStartControl = {};
    std::array<std::uint8_t, 20> m_auStartKeepPlacement = {};
    // How long a punch press stays requested (seconds): without it no press
    // ever asks for a punch.
    float m_fPunchBuffer = 0.25f;
    std::uint32_t m_uHandNode = oLegacyNoRef;
    float m_fBlockPushSpeed = 1.0f;
    // The push's scale; the walk-up to a mechanism's point: its time, the
    // range beyond which the hero walks, the angle (degrees) within which
    // it has lined up (0: it never lines up).
    float m_fBlockPushScale = 0.0f;
    float m_fApproachTime = 0.0f;
    float m_fApproachRange = 0.0f;
    float m_fApproachAngle = 0.0f;
    // Following the leader: a formation spot 1.5 beside the leader's recent
    // way (2.5 in the wide formation), standable within 1 of the leader's
    // height, reached within 0.3, the spot turning at 180 degrees a second;
    // speeds normal 4, slow 2.5, fast 6 (then the target-speed class
    // limits); slowing over 2, walking within 1, facing within 10 degrees;
    // slow beside a slow leader within 3; the trail lag in frames.
    float m_fFollowDistance = 1.5f;
    float m_fFollowDistanceFast = 2.5f;
    float m_fFollowLimit = 1.0f;
    float m_fArriveRadius = 0.3f;
    float m_fFollowTurnRate = 180.0f;
    std::array<float, 8> m_afFollowSpeeds = {4.0f, 2.5f, 6.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
    float m_fFollowRatio = 2.0f;
    float m_fFollowDistanceB = 1.0f;
    float m_fFollowAngle = 10.0f;
    float m_fNearLeaderDistance = 3.0f;
    std::uint8_t m_uTrailLag = 5;
    // Speed per tuning set (leader, follower) and speed class.
    std::array<float, 16> m_afSpeedByClass = {0.0f, 1.0f, 2.5f, 4.0f, 6.0f, 7.0f, 8.0f, 9.0f,
                                              0.0f, 1.0f, 2.5f, 4.0f, 6.0f, 7.0f, 8.0f, 9.0f};
    // Acceleration towards the target speed (leader, follower), units per
    // second squared.
    std::array<float, 2> m_afAcceleration = {12.0f, 12.0f};
    // Turn rates per tuning set (leader, follower) and speed class, degrees
    // per second: without them no hero turns towards its target heading.
    std::array<float, 16> m_afTurnRate = {720.0f, 720.0f, 540.0f, 450.0f, 360.0f, 360.0f, 360.0f, 360.0f,
                                          720.0f, 720.0f, 540.0f, 450.0f, 360.0f, 360.0f, 360.0f, 360.0f};
    std::array<float, 5> m_afJumpSpeed = {0.0f, 6.0f, 5.0f, 5.0f, 4.0f};
    float m_fGravity = -20.0f;
    float m_fMaxFallSpeed = -15.0f;
    // The 21 slide values in file order, then the three words.
    std::array<float, 21> m_afSlide = {};
    std::array<std::uint32_t, 3> m_auSlideWords = {};
    std::uint32_t m_uShadow = oLegacyNoRef;
    std::uint32_t m_uTrailSource = oLegacyNoRef;
    float m_fTrailWidth = 0.3f;
};
// The hook record (kind 0) and the hero hook's fields of that kind.
std::vector<std::uint8_t> oLegacyHeroData(const oSLegacyHeroRecord& a_rHero, int a_iKind = 0);

// The first hero's tail: the 24 values in file order (the 10th and 11th
// are entries 10 and 9), the word, four references, two words, then 23
// references.
struct oSLegacyTorvikTail
{
    std::array<float, 24> m_afValues = {};
    std::uint32_t m_uWord = 0;
    std::array<std::uint32_t, 4> m_auRefsA = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uWordB = 0;
    std::uint32_t m_uWordC = 0;
    std::array<std::uint32_t, 23> m_auRefsB = {};
    oSLegacyTorvikTail() { m_auRefsB.fill(oLegacyNoRef); }
};
std::vector<std::uint8_t> oLegacyTorvikData(const oSLegacyHeroRecord& a_rHero,
                                            const oSLegacyTorvikTail& a_rTail, int a_iKind = 0);

struct oSLegacyGrumboTail
{
    float m_fPropAttachParam = 0.0f;
    std::array<std::uint32_t, 4> m_auProps = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    float m_fExtraParam = 0.0f;
    float m_fBodySize = 1.0f;
    float m_fBodySizeLeading = 1.2f;
    std::array<std::uint32_t, 28> m_auRefs = {};
    oSLegacyGrumboTail() { m_auRefs.fill(oLegacyNoRef); }
};
std::vector<std::uint8_t> oLegacyGrumboData(const oSLegacyHeroRecord& a_rHero,
                                            const oSLegacyGrumboTail& a_rTail, int a_iKind = 0);

struct oSLegacyWuffelTail
{
    float m_fDogParam = 0.0f;
    std::uint32_t m_uHeldVolume = oLegacyNoRef;
    std::uint32_t m_uExtraRef = oLegacyNoRef;
    float m_fBiteSideDistance = 1.0f;
    float m_fBiteLeapDistance = 2.0f;
    float m_fBiteLeapTime = 0.3f;
    float m_fLeaderRadius = 3.0f;
    std::uint8_t m_uDogFlag = 0;
    std::uint32_t m_uFxA = oLegacyNoRef;
    std::uint32_t m_uFxB = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyWuffelData(const oSLegacyHeroRecord& a_rHero,
                                            const oSLegacyWuffelTail& a_rTail, int a_iKind = 0);

// The player record's progress (kind 5, 81 bytes) and level state (kind 4,
// 113 bytes).
struct oSLegacyPlayerSave
{
    std::uint32_t m_uProgressFlags = 0;
    std::uint8_t m_uRestoreMark = 0;
    std::uint32_t m_uProgressA = 0;
    std::uint32_t m_uProgressB = 0;
    std::uint32_t m_uProgressC = 1u << 3;
    std::uint32_t m_uCheckpointsReached = 0;
    std::uint8_t m_uLaurels = 0;
    std::array<std::uint8_t, 6> m_auChapterLaurels = {};
    std::uint8_t m_uProgressE = 0;
    std::uint8_t m_uCheckpointLevel = 1;
    std::uint32_t m_uMoney = 0;
    std::array<std::uint32_t, 6> m_auChapterMoney = {};
    std::uint32_t m_uPlayMinutes = 0;
    std::array<std::uint8_t, 11> m_auProgressH = {};
    std::uint32_t m_uProgressI = 0;
    std::int32_t m_iLastCheckpoint = -1;

    std::uint32_t m_uHeroStates = 0x2AAAA;
    std::array<float, 12> m_afRestartPos = {};
    std::uint8_t m_uPowerLevel = 0;
    std::uint32_t m_uMoneyMultiplier = 0;
    std::array<float, 3> m_afRestartHeading = {-1.0f, -1.0f, -1.0f};
    float m_fMoneyMultiplierTime = 0.0f;
    float m_fPowerUpTime = 0.0f;
    std::array<std::uint8_t, 3> m_auKeepPlacement = {255, 255, 255};
    std::uint8_t m_uCheckpointNumber = 0;
    std::array<std::uint8_t, 32> m_auFlags = {};
};
std::vector<std::uint8_t> oLegacyPlayerProgressData(const oSLegacyPlayerSave& a_rSave);
std::vector<std::uint8_t> oLegacyPlayerLevelStateData(const oSLegacyPlayerSave& a_rSave);

// A slide path of the heroes (12, 58): the path, the last parameter, the
// message target and its marks (parameter, event code; 0xFFFF none).
struct oSLegacySlideMark
{
    float m_fParam = 0.0f;
    std::uint16_t m_uEvent = 0xFFFF;
};
struct oSLegacySlidePath
{
    std::uint32_t m_uPath = oLegacyNoRef;
    float m_fLastParam = 0.0f;
    std::uint32_t m_uMessageTarget = oLegacyNoRef;
    std::vector<oSLegacySlideMark> m_vMarks;
};
std::vector<std::uint8_t> oLegacySlidePathData(const oSLegacySlidePath& a_rPath);

// The heroes' group (4, 12) and its life (5, 6). The group's record is the
// group record (kind 0 only), then its rows in file order; the rows of
// level data (lightning and flash sub-records, fight and whirl events,
// the power-up block) only in kind 0. Values the sample does not tune are
// written as 0; the flash textures as none.
struct oSLegacyTrioLightning
{
    float m_fDuration = 0.0f;
    float m_fWidthScale = 1.0f;
    float m_fLength = 0.0f;
    std::uint8_t m_uFlags = 0;
    float m_fAnimationSpeed = 1.0f;
    std::uint32_t m_uColour = 0xFFFFFFFFu;
};
struct oSLegacyTrioFlash
{
    float m_fGrowth = 0.0f;
    float m_fFade = 0.0f;
    float m_fSize = 0.0f;
    float m_fStartHeight = 0.0f;
    std::uint32_t m_uColour = 0xFFFFFFFFu;
};
struct oSLegacyTrioRecord
{
    oSLegacyGroupRecord m_oGroup;
    std::uint8_t m_uLeader = 0;
    std::uint8_t m_uTracker = 1;
    std::array<std::uint32_t, 3> m_auHeroes = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::array<std::uint32_t, 3> m_auLives = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    float m_fBeamReach = 1.5f;
    std::uint32_t m_uEnemyRoot = oLegacyNoRef;
    float m_fTurnRateDeg = 180.0f;
    float m_fSwitchBlendDistance = 10.0f;
    std::array<float, 11> m_afFollowTuning = {};
    float m_fAuraScaleA = 1.0f;
    float m_fAuraScaleB = 1.0f;
    float m_fPowerUpAuraScale = 1.5f;
    std::uint32_t m_uRingNode = oLegacyNoRef;
    // Per ring kind: max radius, growth rate, end margin, turn per growth.
    std::array<std::array<float, 4>, 2> m_aafRing = {};
    std::uint32_t m_uRingSphere = oLegacyNoRef;
    std::uint32_t m_uMarkerNode = oLegacyNoRef;
    std::uint32_t m_uMarkerFx = oLegacyNoRef;
    std::array<std::uint32_t, 4> m_auAuraNodes = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uScreenFilter = oLegacyNoRef;
    std::array<float, 3> m_afFilterAlt = {};
    std::array<float, 3> m_afShakeAlt = {};
    oSLegacyTrioLightning m_oLightningA, m_oLightningB, m_oLightningPower;
    oSLegacyTrioFlash m_oFlashAction, m_oFlashSparkle, m_oFlashStart;
    std::uint32_t m_uSpare2 = oLegacyNoRef;
    std::array<float, 3> m_afSpare3 = {};
    // Radius, inner radius, trigger distance, end delay.
    std::array<float, 4> m_afFight = {10.0f, 3.0f, 6.0f, 2.0f};
    std::uint16_t m_uFightEndEvent = 0xFFFF;
    std::array<std::uint16_t, 16> m_auFightEvents = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::uint16_t m_uFollowEventA = 0xFFFF;
    std::uint16_t m_uFollowEventB = 0xFFFF;
    // The go, jump and teleport marker lists (indices of the marker table).
    std::array<std::vector<std::int32_t>, 3> m_avMarkers;
    std::uint32_t m_uSparkleFx = oLegacyNoRef;
    std::array<float, 2> m_afSparkleDelay = {};
    // m_fShakeA, m_fShakeB, m_fShakeD, m_fShakeE, then the count.
    std::array<float, 4> m_afShake = {};
    std::int32_t m_iShakeCount = 1;
    std::uint32_t m_uHaloNode = oLegacyNoRef;
    std::uint32_t m_uDiscA = oLegacyNoRef;
    std::uint32_t m_uDiscB = oLegacyNoRef;
    std::uint8_t m_uHaloAlpha = 255;
    std::uint32_t m_uPowerNodeA = oLegacyNoRef;
    std::uint32_t m_uPowerNodeB = oLegacyNoRef;
    std::uint32_t m_uPowerNodeC = oLegacyNoRef;
    std::uint32_t m_uSoundList = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyTrioData(const oSLegacyTrioRecord& a_rTrio, int a_iKind = 0);
// The group life's record (kind 0): next life, group, flag word.
std::vector<std::uint8_t> oLegacyTrioLifeData(std::uint32_t a_uNextLife, std::uint32_t a_uGroup,
                                              std::uint32_t a_uFlags = 0);

// --- Checkpoints and the parkour stele ---
// The checkpoint stone (2, 193): the hook record (kind 0 only), nine
// references (auxiliary object, animations, sounds, touch node, collision
// object, touch volume, two effects, the checkpoint group), then the touch
// radius, an extra value and the radius's copy.
struct oSLegacyCheckpointRecord
{
    oSLegacyHookRecord m_oHook;
    std::array<std::uint32_t, 9> m_auRefs = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                             oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    float m_fTouchRadius = 1.0f;
    float m_fExtra = 0.0f;
    float m_fTouchRadiusCopy = 1.0f;
};
std::vector<std::uint8_t> oLegacyCheckpointData(const oSLegacyCheckpointRecord& a_rStone);
// The checkpoint group (4, 75): the group record, then the zone radius.
std::vector<std::uint8_t> oLegacyCheckpointGroupData(const oSLegacyGroupRecord& a_rGroup, float a_fZoneRadius);
// The parkour stele (2, 214), kind 0: the hook record, a version word and
// its fields in file order. Kind 4 (its save): version 1, the best time
// and the switched-off byte.
struct oSLegacyParkourSteleRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint16_t m_uVersion = 0;
    std::array<float, 3> m_afStartOffset = {};
    float m_fTimeLimit = 120.0f;
    float m_fBonusRadius = 15.0f;
    std::uint16_t m_uAreaRadius = 30;
    std::array<float, 3> m_afEndOffset = {};
    std::uint8_t m_uMode = 0;
    std::uint16_t m_uEndEvent = 0xFFFF;
    std::uint16_t m_uStartEvent = 0xFFFF;
    std::uint32_t m_uStartFx = oLegacyNoRef;
    std::uint32_t m_uEndFx = oLegacyNoRef;
    std::uint8_t m_uNeedsTorvik = 0;
    std::uint8_t m_uNeedsGrumbo = 0;
    float m_fBronzeTime = 0.0f;
    float m_fSilverTime = 0.0f;
    float m_fGoldTime = 0.0f;
    std::uint8_t m_uSteleIndex = 0;
};
std::vector<std::uint8_t> oLegacyParkourSteleData(const oSLegacyParkourSteleRecord& a_rStele);
std::vector<std::uint8_t> oLegacyParkourSteleSave(float a_fBestTime, bool a_bSwitchedOff);
