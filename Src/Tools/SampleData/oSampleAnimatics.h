#pragma once

#include <string>

// Writes the sample's animatic component "Meshes\\Samples\\ArmAnimatics.ot"
// below the resource root: an animatic geometry component on the skinned arm
// "Meshes\\Samples\\arm.ogeo" whose player holds two groups of weighted
// alternates over "Animations\\Samples\\wave.oanim":
// - "Wave" (blend-in 0.2 s): the clip at speed 1 (weight 3), whose timeline
//   sends the named event "WaveTop" to the level's "WaveMesh" half-way, and
//   the clip at speed 0.5 (weight 1);
// - "WaveBack" (blend-in 0.3 s): the clip reversed (weight 1) and at speed 2
//   (weight 2).
// The program places it beside the arm of legacy level 1 and plays "Wave".
bool oSampleWriteArmAnimatics(const std::string& a_sRoot);
