#pragma once

#include <cstdint>
#include <string>

class oCGameLevel;

// The remaster's effect levels, text object files under "Levels":
// - "Levels\FxCommon.level.ot": the hero marker "HeroMarker" (a dummy), the
//   templates "HeroTemplate" (the hero component "Hero", activated on start,
//   moving "HeroMarker"), "EnemyTemplate" (the enemy component "Enemy",
//   activated on start, publishing the bone "Head"), "LampTemplate" (the
//   ampoule "Ampoule" lighting "Bulb", a constant Vec3 value) and
//   "CheckpointTemplate" (the checkpoint area "Checkpoint", a 4 x 2 x 4 box
//   watching "HeroMarker"); the effect template "Lamp - (1)" (an effect
//   update "Update" with a stop delay of 0.5 s) and its data record.
// - "Levels\FxLvl01.level.ot": the effect templates and data records of the
//   sample crate's glow and fog box, "Glow - (2)" and "FogBox - (3)" (keeping
//   their first instance playing); the sky template "SkyTemplate" (the sky
//   "Sky follow", activated on start, fading in the disabled render settings
//   "PotionSkySettings" and "TwisterSkySettings", and its three domes "Sky",
//   "Sky_Potion" and "Sky_Twister", graphic objects of the remaster dome
//   "Remaster\decors\ciel\sky.fbx", the first one on at start).
// The effect templates hold the effect update alone: none of them plays an
// Fx component of its own.
// The light settings of the root level, which the root settings name and
// every legacy light of a level spawns: "RootLampTemplate", a world-placed
// node "Node", the warm omni light "Bulb" below it (off at start) and
// the ampoule "Ampoule" switching "Bulb". The node, and the bulb with it,
// stands at oSampleRootLampAt from the entity in world axes, whichever way
// the entity faces (the bulb's range 2).
inline constexpr char oSampleRootLampTemplate[] = "RootLampTemplate";
// The sky template's name in "FxLvl01", and the path that finds it from a
// level of the same scene while "FxLvl01" is loaded.
inline constexpr char oSampleSkyTemplate[] = "SkyTemplate";
inline constexpr char oSampleSkyTemplatePath[] = "FxLvl01:SkyTemplate";
inline constexpr float oSampleRootLampAt[3] = {3.5f, 0.8f, 3.0f};
void oSampleAddRootLampTemplate(oCGameLevel& a_rLevel);
// The heroes' template of the root level, which the root settings name for
// the three heroes: "RootHeroTemplate", the hero component "Hero" (activated
// on start) moving the dummy "HeroMarker" of the root level with the hero
// the player controls, and the Fx components of its blows, time in the air
// and landings (oSampleAddHeroActionFx). The root level's scope name, and
// the marker's path from another level of the scene (checkpoint areas watch
// it).
inline constexpr char oSampleRootHeroTemplate[] = "RootHeroTemplate";
inline constexpr char oSampleRootLevelScope[] = "GameRoot";
inline constexpr char oSampleHeroMarkerPath[] = "GameRoot:HeroMarker";
void oSampleAddRootHeroTemplate(oCGameLevel& a_rLevel);
// The enemies' template of the root level, which the root settings name as
// the default enemy settings (every kind spawns it): "RootEnemyTemplate",
// the enemy component "Enemy" (placing the entity on the legacy enemy's
// node, shown while the node is), then the Fx components of its strike,
// hits and knock-down (oSampleAddEnemyActionFx). It draws nothing itself:
// the enemy's node is an animated clone whose skinned model the remaster
// bridge draws (oLegacySampleSoldiers.h).
inline constexpr char oSampleRootEnemyTemplate[] = "RootEnemyTemplate";
void oSampleAddRootEnemyTemplate(oCGameLevel& a_rLevel);
// The shadow spots' template of the root level, which the root settings
// name: "RootShadowSpotTemplate", the graphic object "Spot" of the dark disc
// oSampleShadowSpotMesh (1 m across in the model's x-y plane, which a spot
// turns to lie on the ground below what casts it and scales by its width).
inline constexpr char oSampleRootShadowSpotTemplate[] = "RootShadowSpotTemplate";
inline constexpr char oSampleShadowSpotMesh[] = "Remaster\\fx\\ombres\\spot.fbx";
void oSampleAddRootShadowSpotTemplate(oCGameLevel& a_rLevel);
void oSampleBuildFxCommonLevel(oCGameLevel& a_rLevel);
void oSampleBuildFxLevel01(oCGameLevel& a_rLevel);
bool oSampleWriteRemasterEntityLevels(const std::string& a_sRoot);
