#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Object data (kind 0) of the projectile service (1, 13) and the
// projectile kinds: scrap (12, 77), ballistic (12, 80) and the heroes'
// bombs (12, 79); the enemies' catapult (2, 130, after its hook record)
// and its life's save image (kind 4). References are
// words (oLegacyRef, oLegacyNoRef); every kind ends with one scene node per
// pool entry, the capacity being their count.
std::vector<std::uint8_t> oLegacyProjectileServiceData(const std::vector<std::uint32_t>& a_rKinds);

struct oSLegacyScrapKindRecord
{
    std::uint32_t m_uFlags = 0;
    float m_fGravity = 9.8f;
    float m_fRestitution = 0.5f;
    float m_fLifeBase = 2.0f;
    float m_fSpinSpeed = 6.0f;
    float m_fGroundOffset = 0.1f;
    float m_fLifeSpread = 0.5f;
    std::vector<std::uint32_t> m_vNodes;
};
std::vector<std::uint8_t> oLegacyScrapKindData(const oSLegacyScrapKindRecord& a_rKind);

struct oSLegacyBallisticKindRecord
{
    std::uint32_t m_uFlags = 0;
    float m_fGravity = 9.8f;
    float m_fRestitution = 0.5f;
    float m_fDrag = 0.0f;
    float m_fMaxAge = 5.0f;
    float m_fRadius = 0.25f;
    float m_fFxSpeed = 1.0f;
    float m_fTrailHalfHeight = 0.1f;
    std::uint32_t m_uImpactParticles = oLegacyNoRef;
    std::uint32_t m_uFlightParticles = oLegacyNoRef;
    std::uint32_t m_uTrail = oLegacyNoRef;
    std::uint16_t m_uSphereFlags = 0;
    std::uint8_t m_uSphereKind = 0;
    std::vector<std::uint32_t> m_vNodes;
};
std::vector<std::uint8_t> oLegacyBallisticKindData(const oSLegacyBallisticKindRecord& a_rKind);

struct oSLegacyBombKindRecord
{
    std::uint32_t m_uFlags = 0;
    float m_fGravity = 9.8f;
    float m_fRestitution = 0.5f;
    float m_fDrag = 0.5f;
    float m_fRadius = 0.3f;
    float m_fDustSpeed = 2.0f;
    float m_fFuseTime = 3.0f;
    float m_fValueA = 0.0f;
    float m_fValueB = 0.0f;
    std::uint32_t m_auSparks[4] = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uDust = oLegacyNoRef;
    // The explosion's seven values (floats bit for bit) and its sound list.
    std::uint32_t m_auExplosion[7] = {};
    std::uint32_t m_uExplosionObject = oLegacyNoRef;
    std::uint32_t m_uShadow = oLegacyNoRef;
    std::vector<std::uint32_t> m_vNodes;
};
std::vector<std::uint8_t> oLegacyBombKindData(const oSLegacyBombKindRecord& a_rKind);

struct oSLegacyCatapultRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uAnimSet = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uCollision = oLegacyNoRef;
    std::uint32_t m_uArm = oLegacyNoRef;
    std::uint32_t m_uReadyBall = oLegacyNoRef;
    std::array<std::uint32_t, 4> m_auBalls = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uCup = oLegacyNoRef;
    std::uint8_t m_uFlags = 0;
    std::uint32_t m_uBody = oLegacyNoRef;
    std::array<float, 3> m_afBase = {};
    float m_fTurnSpeed = 3.0f;
    std::array<float, 3> m_afTarget = {};
    std::array<float, 3> m_afStartFacing = {0.0f, 0.0f, 1.0f};
    std::uint8_t m_uHitPoints = 3;
    std::uint8_t m_uHeroClass = 0;
    std::uint8_t m_uKind = 0;
    float m_fMinRange = 2.0f;
    float m_fMaxRange = 20.0f;
    float m_fRiseHideHeight = 10.0f;
    std::array<float, 3> m_afThrowOffset = {0.0f, 2.0f, 0.0f};
    float m_fThrowAngle = 45.0f;
    float m_fBallRadius = 0.5f;
    float m_fBallSpeed = 10.0f;
    float m_fRiseTime = 1.0f;
    float m_fFallTime = 1.0f;
    float m_fBlastGrowth = 4.0f;
    float m_fBlastRadius = 2.0f;
    std::uint32_t m_uBlastNode = oLegacyNoRef;
    float m_fReloadTime = 2.0f;
    std::uint32_t m_uBallParticles = oLegacyNoRef;
    std::uint32_t m_uBlastFx = oLegacyNoRef;
    std::uint32_t m_uWreckFxA = oLegacyNoRef;
    std::uint32_t m_uWreckFxB = oLegacyNoRef;
    std::uint32_t m_uHitFx = oLegacyNoRef;
    std::uint32_t m_uShadow = oLegacyNoRef;
    std::uint8_t m_uBonusCount = 2;
    std::uint8_t m_uStrongHitDamage = 2;
    std::uint8_t m_uSector = 0;
    std::uint32_t m_uDebris = oLegacyNoRef;
    std::uint32_t m_uSplash = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyCatapultData(const oSLegacyCatapultRecord& a_rCatapult);
// The boss machine (2, 177) after its hook record. Phases, shakes and shots
// keep the record's field order; the graphics object of the first defeat
// effect is a name (empty: none).
struct oSLegacyBossPhase
{
    std::array<float, 16> m_afFields = {0.0f, 0.0f, 0.0f, 1.0f}; // fields 1-16 (words 1 and 3 as floats)
    std::uint8_t m_uShotsPerVolley = 0;
};
struct oSLegacyBossShake
{
    float m_fAmplitude = 0.0f;
    float m_fMinAmplitude = 0.0f;
    std::uint32_t m_uPeriod = 1;
    float m_fDuration = 0.0f;
    float m_fDecay = 0.0f;
};
struct oSLegacyBossShot
{
    std::uint32_t m_uKind = oLegacyNoRef;
    float m_fValue = 0.0f;
    float m_fMinSpeed = 5.0f;
    float m_fMaxSpeed = 8.0f;
    float m_fSpread = 0.2f;
};
struct oSLegacyBossRecord
{
    oSLegacyHookRecord m_oHook;
    std::array<float, 3> m_afAvoidanceVelocity = {};
    float m_fAvoidanceRadius = 3.0f;
    std::array<float, 38> m_afTuning = {};
    float m_fShakeDistance = 20.0f;
    float m_fShakeMinDistance = 5.0f;
    float m_fRumbleFactor = 1.0f;
    std::int32_t m_iBonusA = 0, m_iBonusB = 0, m_iBonusC = 0;
    std::uint8_t m_uWeakPointHits = 3;
    std::uint8_t m_uHeroClass = 0;
    std::array<oSLegacyBossPhase, 5> m_aoPhases = {};
    std::array<oSLegacyBossShake, 3> m_aoShakes = {};
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::array<std::uint32_t, 4> m_auParticles = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::array<oSLegacyBossShot, 4> m_aoShots = {};
    // Fence boxes (4), trigger, body volumes (2).
    std::array<std::uint32_t, 7> m_auVolumes = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                                oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uTurret = oLegacyNoRef, m_uHead = oLegacyNoRef, m_uPath = oLegacyNoRef;
    std::array<std::uint32_t, 3> m_auCollision = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    // Per side: node, shield volume, further volume, shadow source.
    std::array<std::array<std::uint32_t, 4>, 4> m_aauSides = {};
    // Per weak point: node, second node, collision object, hit volume,
    // second volume.
    std::array<std::array<std::uint32_t, 5>, 8> m_aauWeakPoints = {};
    std::array<std::uint16_t, 6> m_auEvents = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    float m_fFxA1 = 0.0f, m_fFxA2 = 0.0f, m_fFxA3 = 0.0f;
    std::string m_oFxAName;
    std::array<std::uint32_t, 7> m_auFxB = {};
    std::uint32_t m_uFxBObject = oLegacyNoRef;
    std::uint32_t m_uCameraPath = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyBossData(const oSLegacyBossRecord& a_rBoss);

// The catapult life's save image: destroyed, enabled (bytes, 0 or 1).
std::vector<std::uint8_t> oLegacyCatapultLifeImage(bool a_bDestroyed, bool a_bEnabled);
