#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <vector>

// The sample level's archer: one archer (2, 95) at its post
// oLegacySampleArcherAt on the heroes' floor north-west of their start (a
// walk of its own: no other key run comes within its range), facing +z,
// waiting in the pool of a squad (4, 24) of its own
// (oLegacyAddSampleLoneSquad), whose zone holds it and which lends it its
// component when the heroes' leader comes in; its life runs in its enemy
// group's bundle. Its node is a soldier's (oLegacyAddSampleSoldierNode, under
// the sector root, hidden until the squad takes it), its arrow a node (11,
// 3, "ARROW", shown while an arrow is nocked), its life (3, 93), and as its
// arrow kind the sample's ballistic shot (12, 80) when the level has one
// (none otherwise: it draws and aims, and looses nothing). Its kind's
// component (6, 17): the sample enemy's pace, a series of
// oLegacySampleArcherShots single arrows oLegacySampleArcherInterval apart
// after an aim of oLegacySampleArcherAimTime, at a hero between
// oLegacySampleArcherMinimum and oLegacySampleArcherRange away. Added after
// the machines, whose shot it uses.
inline constexpr float oLegacySampleArcherAt[3] = {13.0f, 0.0f, 12.0f};
inline constexpr float oLegacySampleArcherRange = 8.0f;
inline constexpr float oLegacySampleArcherMinimum = 2.0f;
inline constexpr float oLegacySampleArcherAimTime = 0.5f;
inline constexpr float oLegacySampleArcherArrowSpeed = 12.0f;
inline constexpr std::uint8_t oLegacySampleArcherShots = 3;
inline constexpr float oLegacySampleArcherInterval = 0.5f;
// With a_pFight, the archer plays the soldiers' clips of its dictionary.
struct oSLegacySampleFight;
void oLegacyAddSampleArcher(std::vector<oSLegacyClassRecords>& a_rLevel,
                            const oSLegacySampleFight* a_pFight = nullptr);
