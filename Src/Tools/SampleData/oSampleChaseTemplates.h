#pragma once

#include <string>

class oCEntitySettings;

// The sample's chaser and spreader, for the navigation sample level's floor
// with its wall (oSampleNavigationLevel).
//
// The chaser: the path-finding profile "Profile" (agent size 0.5), the
// go-to steering "GoTo" (speed 3, slowing within 2) along the profile's
// paths toward the attack position, and the attack position computer
// "AttackPos" (between 1 and 3 of the target at (6, 0, 6), preferring 2,
// reachable through the profile), whose position "GoTo" heads for.
void oSampleBuildChaserTemplate(oCEntitySettings& a_rTemplate);
// The spreader: the spread "Spread" (4 positions on a full circle of
// radius 2 around the entity, directions away from it) activates, for each
// position, the spawner "Drop", which spawns the template of the settings
// game object named by a_pPickupObject at the position the spread
// published.
void oSampleBuildSpreaderTemplate(oCEntitySettings& a_rTemplate, const char* a_pPickupObject);
// A pickup: the constant "Worth" (Int 10), activated on start.
void oSampleBuildPickupTemplate(oCEntitySettings& a_rTemplate);
// Writes them below the resource root as "Entities\Chaser.ot",
// "Entities\Spreader.ot" (its pickups named "Pickup") and
// "Entities\Pickup.ot" (text object files).
bool oSampleWriteChaseTemplates(const std::string& a_sRoot);
