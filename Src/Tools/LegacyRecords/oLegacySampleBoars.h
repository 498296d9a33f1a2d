#pragma once

#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's wild boars, on the heroes' step away from their start.
//
// Sector 1's second beacon kluster (12, 73, after the sector's first, which
// names it as its next) is a sphere of oLegacySampleBoarKlusterRadius about
// oLegacySampleBoarKlusterCentre whose one set, in the boar slot, holds
// oLegacySampleBoarBeaconCount beacons of the boar kind (2 state bits each:
// used, withheld) on a 4 x 4 square, facing +x, each giving a struck boar
// oLegacySampleBoarLifetime seconds. The beacon service's boar kind keeps
// its state; the pool owns the kind and the set.
//
// The pool (4, 66) under the bonus group, after its other pools, over the
// boar kind, holds oLegacySampleBoarCount boars (2, 171), all free; each
// stands on a node (11, 3, "WILD BOAR", hidden, appended to the level-wide
// sector root's children) whose one child is the boar's sphere (11, 14,
// kind 1, owned by the boar). Their
// component (6, 25): a squeal (a sound list, 9, 4, of the chirp), the run's
// speed oLegacySampleBoarRunSpeed for oLegacySampleBoarRunTime seconds, the
// volume off for oLegacySampleBoarVolumeOff seconds of it.
inline constexpr std::uint8_t oLegacySampleBoarKind = 24;
inline constexpr std::uint8_t oLegacySampleBoarSlot = 9;
inline constexpr std::uint8_t oLegacySampleBoarStateBits = 2;
inline constexpr int oLegacySampleBoarBeaconCount = 4;
inline constexpr int oLegacySampleBoarCount = 3;
inline constexpr std::uint32_t oLegacySampleBoarBonusKind = 20;
inline constexpr float oLegacySampleBoarKlusterCentre[3] = {36.0f, 0.3f, -6.0f};
inline constexpr float oLegacySampleBoarKlusterRadius = 6.0f;
// Beacon i stands oLegacySampleBoarBeaconHeight high, 2 off the centre
// along x and z: x - 2 for even i, z - 2 for i below 2 (the boar settles
// on the step below).
inline constexpr float oLegacySampleBoarBeaconHeight = 0.5f;
inline constexpr std::uint8_t oLegacySampleBoarLifetime = 4;
inline constexpr float oLegacySampleBoarRunSpeed = 3.0f;
inline constexpr float oLegacySampleBoarRunTime = 2.0f;
inline constexpr float oLegacySampleBoarVolumeOff = 0.5f;

// The boar kluster; its set's state bits start at a_uBitOffset of sector
// 1's live bits.
oSLegacyBeaconKlusterRecord oLegacySampleBoarBeacons(std::uint16_t a_uBitOffset);
// The service's boar kind.
oSLegacyBeaconKind oLegacySampleBoarBeaconKind();
// Beacon i's place (tenths of a unit) as the kluster holds it.
oSLegacyBeacon oLegacySampleBoarBeacon(int a_iIndex);
// The pool, the boars, their nodes, volumes and component; appended to the
// level's classes (the bonus group must be there).
void oLegacyAddSampleBoars(std::vector<oSLegacyClassRecords>& a_rLevel);
