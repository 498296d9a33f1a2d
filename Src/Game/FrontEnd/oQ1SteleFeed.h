#pragma once

#include <cstdint>

class CKHkParkourSteleTorvik;
struct oSQ1GameMode;

// The legacy steles' challenges handed to the HUD feed: the running
// challenge and the stele within the heroes' reach are copied into the
// feed's game-mode records every frame (the feed then drives the panels and
// the challenge's four FMOD parameters), a stele switched on shows its
// information, and a challenge's end reaches the feed's end operation of
// its kind. Main thread only.
namespace oQ1SteleFeed
{
// The stele's values as the HUD reads them.
void Describe(const CKHkParkourSteleTorvik& a_rStele, oSQ1GameMode& a_rOut);
// The HUD's result of a stele's result: a success (3) shows the victory
// (1), out of time (1) the time's-up panel (2), leaving the area (2) the
// out-of-zone panel (4); an abort (0) stays 0.
std::int32_t HudResult(std::int32_t a_iSteleResult);
// Publishes the active stele's running challenge (none while it is idle)
// and the nearby stele. Records published here are withdrawn when their
// stele is gone; a record another caller set is left alone.
void Sync();
// The scene call table's stele panel and stele end entries.
void Install();
void Uninstall();

// The records Sync publishes.
const oSQ1GameMode& GetActiveRecord();
const oSQ1GameMode& GetNearbyRecord();
} // namespace oQ1SteleFeed
