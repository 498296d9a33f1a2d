#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The smallest legacy game that runs, as {path under the resource root
// (backslashes), bytes}: GAME.KWN (the default game manager, starting at
// level 1, and the input module's sample configuration), LVL001\LVL01.KWN (the level with sectors 0 and 1, one SAS whose
// box B holds the origin, a run list of the services 3, 1, 2, 5, 6, 7 and 11),
// the scene (root, the level-wide sector's root, the node "CRATE" holding
// the sample atomic in front of the origin, read with the graphics module's
// record, its geometry named oLegacySampleCrateModelPath), the life service without bundles, the
// event service's three events (one of each kind; event 0's listeners are
// the detection service), the detectors and beacons of
// oLegacyAddSampleDetectionAndBeacons, three markers, the path-finding service's graph of two sectors (see
// oLegacySamplePathGraph) and the sound module's record with two sound dictionaries, a sound-object
// table of one ambient object for sector 1 and two stream names,
// LVL001\STR01_01.KWN (sector 1: one SAS that keeps it current at the
// origin), 00GLOC.KWN and LVL001\00LLOC01.KWN (a localisation manager record
// each, the level's also holding a localised image). The default game
// manager tracks the origin, so sector 1 streams in on the first frames. The
// level also holds the shared models and shadows of
// oLegacyAddSampleClonesAndShadows, the node effects of
// oLegacyAddSampleNodeEffects, the river of oLegacyAddSampleWater and the
// coins of oLegacyAddSampleBonuses (whose beacons are sector 1's), and the
// characters and sky of oLegacyAddSampleCharacters, and after the ground the
// seizable enemy of oLegacyAddSampleEnemies.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oBuildLegacySampleGame();

// The legacy model path of the crate's geometry.
inline constexpr char oLegacySampleCrateModelPath[] = "Data\\Torvik\\Items\\Caisse\\Crate.kif";
// The legacy model path of the ground's geometry: the node "GROUND", the
// crate's next sibling under the level-wide sector's root, at the origin
// over sector 1's collision ground (added after every other object of the
// level, so that none of theirs moves).
inline constexpr char oLegacySampleGroundModelPath[] = "Data\\Torvik\\Decors\\Sol\\Ground.kif";

// The level renderer's fog: its colour (bytes red, green, blue, alpha in
// memory order: the sky's blue) and its start in percent of the far
// distance of the level's cameras.
inline constexpr std::uint32_t oLegacySampleFogColour = 0xFFD99E73u;
inline constexpr float oLegacySampleFogStart = 20.0f;
inline constexpr float oLegacySampleFarDistance = 40.0f;

// The file names of the sample level's sounds (dictionary 0: the looping 3D
// hum and the 2D chirp; dictionary 1: sector 1's ambience); their events
// ("legacy/sample/...") are in the sample bank.
inline constexpr const char* oLegacySampleSoundNames[3] = {"D:\\Data\\audio\\legacy\\sample\\hum3d.wav",
                                                            "D:\\Data\\audio\\legacy\\sample\\chirp.wav",
                                                            "D:\\Data\\audio\\legacy\\sample\\sector1.wav"};
