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
    std::uint32_t m_uHandNode = oLegacyNoRef;
    float m_fBlockPushSpeed = 1.0f;
    // Speed per tuning set (leader, follower) and speed class.
    std::array<float, 16> m_afSpeedByClass = {0.0f, 1.0f, 2.5f, 4.0f, 6.0f, 7.0f, 8.0f, 9.0f,
                                              0.0f, 1.0f, 2.5f, 4.0f, 6.0f, 7.0f, 8.0f, 9.0f};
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
