#pragma once

#include "Kernel/Math/oCVec3.h"

#include <string>

class oCCinematic;
class oCGameLevel;

// The story's enemy: a red character of the heroes' rig with a clip of its
// own, "Taunt" (1.2 s, looping from and to the bind pose: both arms thrown
// up and shaken over its head while the body bobs).
// Its model "Meshes\\Remaster\\personnages\\ennemis\\taunter\\taunter.fbx"
// and its clip "Animations\\Samples\\taunt.oanim" (with their cooked forms)
// are written to the root. The resource libraries must be started.
bool oSampleWriteTaunter(const std::string& a_sRoot);
// Where the enemy stands relative to the story's zone.
inline constexpr float oSampleTaunterFromZone[3] = {3.0f, 0.0f, 1.0f};
// Adds the enemy's spawner "Taunter" (spawning at start) at a_v3At, facing
// the zone's side: its entity shows the model ("Body") through its anim
// player ("Player") and holds the clip ("Clip", an animatic left inactive,
// so that the clip is loaded before a cinematic plays it); and adds to the
// cinematic a bloc from a_fStart to its end that plays "Taunt" on that
// entity's player, looping.
void oSampleAddTaunter(oCGameLevel& a_rLevel, oCCinematic& a_rCinematic, const oCVec3& a_v3At,
                       float a_fStart);
