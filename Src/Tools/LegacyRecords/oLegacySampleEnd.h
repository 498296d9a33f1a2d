#pragma once

#include "Tools/LegacyRecords/oLegacyEventRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The end of the sample game, at the far end of the heroes' walk: the
// detection service watches the leader's node (the first hero's, 2, 28)
// entering a box over the whole far strip of the heroes' ground, from
// oLegacySampleEndX to the ground's +x edge (its step and its slope, from
// below the floor to above the slope's top), and raises the level's end
// event, a same-frame event whose one listener is this game's manager
// (12, 51): its credits message starts its credits and tells the game
// layer the game is completed, as the legacy game's last level does. With
// the default game manager the listener resolves to nothing and the zone
// does nothing.
inline constexpr float oLegacySampleEndX = 45.0f;
// The Torvik manager's credits message.
inline constexpr std::uint16_t oLegacySampleCreditsMessage = 0x5307;

// The end event for the event service's same-frame list.
oSLegacyEventRecord oLegacySampleEndEventRecord();
// Rewrites the level's detection service (1, 7; oLegacySampleDetectionRecord)
// with the end's box, the leader's node and the box-enter detector raising
// a_uEndEvent (the event id of oLegacySampleEndEventRecord's event, input 0).
// Called once the heroes are in the level; does nothing without the service
// or the first hero.
void oLegacyAddSampleEnd(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint16_t a_uEndEvent);
