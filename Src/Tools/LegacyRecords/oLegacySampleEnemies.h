#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyMarkerRecords.h"

#include <vector>

// The sample level's enemies.
//
// A seizable enemy: one basic enemy (2, 93, the first) with 3 hit points at
// oLegacySampleEnemyPosition over the level's ground, facing the origin, its
// node (11, 3, "ENEMY", in no branch of the scene), its life (3, 93, the
// first) and its kind's tuning component (6, 10), the only hook of a test
// squad (4, 24) under the root group, whose zone holds it. Squads lend their
// members their component when they bring them into play; the test squad
// does not, so the enemy stands until its component is lent.
//
// A guarded post on the heroes' floor, off their start: the enemy group
// (4, 39) under the root group, its life (5, 24) in a bundle (12, 3) of its
// own at the head of the life service's list with the lives (3, 93) of the
// six enemies below; its one squad of enemies (4, 26) centred at
// oLegacySampleSquadCentre, its activation box and zone
// oLegacySampleSquadHalf about it, engaging the heroes' leader within
// oLegacySampleSquadEngage and letting go beyond oLegacySampleSquadRelease.
// Its pools: a pool (4, 44) of four basic enemies (hidden until taken) of
// which it may take three, and a leader pool of one leader (2, 148), both
// lending the basic component (whose body sphere hangs on the node itself);
// each of the five stands on a soldier's animated clone and plays the
// soldiers' clips through their dictionary (oLegacySampleSoldiers.h). The
// squad brings three from the pool and
// the leader when the heroes' leader enters its zone. Its choreographies
// (12, 27): the guard, two keys (12, 15) of three places for any slot that
// it walks between every 3 to 4 seconds, and the charge, two keys whose
// members attack (order 5). Its table (12, 24), state 0: the leader within
// the engage radius (0x4D00) raises oLegacySampleSquadEvent and goes to
// state 1; state 1: a member hit (0x4D08) plays the charge, the leader
// beyond the release radius (0x4D01) the guard again. The event's
// listener is the squad with 0x0D17: from then on every pool counts toward
// the enemies to beat.
//
// Then the Roman kinds (oLegacyAddSampleRomans) and the wild boars
// (oLegacyAddSampleBoars).
inline constexpr float oLegacySampleEnemyPosition[3] = {2.0f, 0.0f, -2.0f};
inline constexpr float oLegacySampleSquadCentre[3] = {16.0f, 0.0f, -12.0f};
inline constexpr float oLegacySampleSquadHalf[3] = {5.0f, 3.0f, 5.0f};
inline constexpr float oLegacySampleSquadEngage = 4.0f;
inline constexpr float oLegacySampleSquadRelease = 7.0f;
inline constexpr int oLegacySampleSquadPoolSize = 4;
inline constexpr int oLegacySampleSquadTaken = 3;
// Same-frame event 3 (the level's fourth), input 0.
inline constexpr std::uint16_t oLegacySampleSquadEvent = 3 * 8;
inline constexpr std::uint32_t oLegacySampleSquad = oLegacyRef(4, 26);
// The squad's markers in the level's marker table, from index
// oLegacySampleSquadEntryMarker: the entry point of its first slot, 4 behind
// the centre facing +z (the slot's last member comes in there), and two spawn
// points 4 to either side facing the centre.
inline constexpr std::int32_t oLegacySampleSquadEntryMarker = 3;
inline constexpr float oLegacySampleSquadEntry[3] = {16.0f, 0.0f, -16.0f};
void oLegacyAddSampleSquadMarkers(std::vector<oSLegacyMarkerRecord>& a_rMarkers);
// The sample enemies' kind record with their pace: the hit points given,
// a walk of 1.5 and a run of 3 per second, turning at 6 rad/s, stopping
// within 0.1.
struct oSLegacyEnemyCpntRecord;
oSLegacyEnemyCpntRecord oLegacySampleEnemyPace(std::uint8_t a_uHitPoints);

// The post's enemies each have a body (oLegacySampleFight.h), named with
// its enemy in a_pFight when given.
struct oSLegacySampleFight;
void oLegacyAddSampleEnemies(std::vector<oSLegacyClassRecords>& a_rLevel, oSLegacySampleFight* a_pFight = nullptr);

// A test squad (4, 24) under the root group whose first hook is a_uHook, its
// zone and activation box a_fHalf about a_pfAt (three values).
void oLegacyAddSampleTestSquad(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uHook,
                               const float* a_pfAt, float a_fHalf);

// A lone enemy in play: an enemy group (4, 39) under the root group, its
// life (5, 24) and a_uLife (the hook's own) in a bundle (12, 3) of their
// own at the head of the life service's list; its one squad (4, 24),
// framed and zoned a_fHalf about a_pfAt, takes a_uHook from a pool (4, 44)
// of its own when the heroes' leader enters the zone and lends it a_uCpnt.
// A nonzero a_uOrder gives the squad a choreography (12, 27) of one key
// (12, 15) that holds the hook at a_pfAt under that order. Returns the
// pool, which the hook's record names as its group.
std::uint32_t oLegacyAddSampleLoneSquad(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uHook,
                                        std::uint32_t a_uLife, std::uint32_t a_uCpnt, const float* a_pfAt,
                                        float a_fHalf, std::uint16_t a_uOrder = 0);
