#pragma once

#include <cstdint>
#include <string>

class oCEntitySettings;

// The GPN world the heroes' entities stand in for the chasers to find them
// (no other sample node is in it).
inline constexpr std::int32_t oSampleHeroGpnId = 3;
// How many chasers level 1 holds, where their row starts and how far apart
// they stand (along z), and the row of crates between them and the heroes'
// start at (20, 0, 0): cubes of 1 m from z -oSampleChaseCrateHalfRow to
// +oSampleChaseCrateHalfRow at x oSampleChaseCrateX.
inline constexpr std::uint32_t oSampleChaserCount = 3;
inline constexpr float oSampleChaserStart[3] = {27.0f, 0.0f, -1.0f};
inline constexpr float oSampleChaserSpacing = 1.0f;
inline constexpr float oSampleChaseCrateX = 23.5f;
inline constexpr float oSampleChaseCrateHalfRow = 3.0f;
// The chase's meshes below "Meshes": its ground (a dark green slab over x
// 16 to 32, z -8 to 8, its top at y 0), a crate (a brown 1 m cube standing
// on the origin) and a chaser (a red box 0.6 m wide and 0.9 m tall).
inline constexpr const char* oSampleChaseGroundMesh = "Samples\\ChaseGround.ogeo";
inline constexpr const char* oSampleChaseCrateMesh = "Samples\\ChaseCrate.ogeo";
inline constexpr const char* oSampleChaserMesh = "Samples\\Chaser.ogeo";

// The chaser of level 1, number a_uIndex: the traverser "Traverser" (the
// closest node of the heroes' GPN world within 40 m, its own nodes left
// out) and the target computer "Targets" that picks it; the path-finding
// profile "Profile" (agent size 0.4); the attack position "AttackPos"
// (1 to 2.5 m from the target, 1.5 preferred, reachable through the
// profile; the chaser stays once in range); the crowd agent "Crowd"
// (radius 0.4, 2.5 m/s), which the scene's crowd walks toward it; the
// character locomotion "Move" steered after the agent (1 to 2.5 m/s); the
// body "Body", the chaser's red box; the tester "Walking", which activates
// the game call "Joined" (it logs "Chaser <n> walks in the chase's crowd")
// when the agent joins the crowd; and the tester "Near", which activates
// the game call "Reached" (it logs "Chaser <n> reached the heroes") each
// time the attack position says the chaser is in range.
void oSampleBuildLevel1ChaserTemplate(oCEntitySettings& a_rTemplate, std::uint32_t a_uIndex);

// Writes "Levels\\01_Zadaz\\LVL01_Chase.level.ot", which level 1's sector
// brings along: the ground round the heroes' start as a static box named
// "CollisionSol" (x 16 to 32, z -8 to 8, its top at y 0), the crates as
// cube meshes "Crate <n>" (their geometry is left out of the walkable
// surface) over static boxes "CollisionHole" that carve the ground under
// them, the tiled navigation mesh "ChaseMesh" with its four tile objects
// and the single-tile mesh "ChaseCrowdMesh" over the same ground, whose
// crowd walks the chasers, all built here from those sources, the chasers'
// spawners "Chaser <n>" (spawning at start) in a row east of the crates,
// and the spawner "ChaseView", whose sample top-down camera looks down on
// the chase while V is held. The ground is seen as the mesh "ChaseGround";
// the chase's three meshes are written first.
bool oSampleWriteLevel1Chase(const std::string& a_sRoot);
