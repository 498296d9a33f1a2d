#pragma once

#include <string>

class oCEntitySettings;

// The sample spike trap: a ghost collision volume "Spikes" (a box of half
// extents 1 x 0.25 x 1, seeing every group), a basic damage "Damage" (10)
// and a collision attack "Attack" that hits each entity touching the spikes
// once per activation; everything activated on start.
void oSampleBuildSpikeTrapTemplate(oCEntitySettings& a_rTemplate);
// The sample archer: its GPN node "Node"; a traverser "Traverser" (around,
// radius 20) read by a target computer "Targets" (one target), both active
// at start; a basic damage "Damage" (5); a GPN target attack "Strike" on
// the computer's target and a launcher "Bow" that fires the settings object
// "level:Arrow" from 1.5 above the archer at 15 along its facing, sparing
// the archer; both started by whoever drives the archer.
void oSampleBuildArcherTemplate(oCEntitySettings& a_rTemplate);
// The sample arrow: a projectile "Flight" (gravity 9.8, damping 0.1, stuck
// 2 s, life 5 s, both rays seeing every group), active at start; its
// damage is the one the launcher hands it.
void oSampleBuildArrowTemplate(oCEntitySettings& a_rTemplate);
// Writes the three below the resource root as "Entities\SpikeTrap.ot",
// "Entities\Archer.ot" and "Entities\Arrow.ot" (text object files).
bool oSampleWriteAttackTemplates(const std::string& a_sRoot);
