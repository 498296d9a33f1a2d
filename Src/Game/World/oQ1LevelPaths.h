#pragma once

#include "Engine/Resources/oCResourceRef.h"
#include "Engine/World/Levels/oCGameStream.h"

#include <cstdint>

// The remaster level files of a legacy level, in the level's own folder of
// the "Levels" category ("%02d_<name>\\"): one file per sector,
// "LVL%02d_SEC%02d.level.ot", and one for the rest of the level,
// "LVL%02d_All.level.ot". Level 1, sector 0 is
// "01_Zadaz\\LVL01_SEC00.level.ot". Only levels 0 to 8 have a folder:
// another level number (-1 while no legacy level is current) gives an empty
// reference, which loads nothing. Whether the file exists is the level
// manager's business.

// The sector file of a level; a sector past 99 prints all its digits.
oCTResourceRef<oCGameStream> MakeSectorLevelPath(std::int32_t a_iLevel, std::int32_t a_iSector);
// The level-wide file of the current legacy level (oCQ1KGameLifeCycle),
// respectively of the level given.
oCTResourceRef<oCGameStream> MakeLevelWidePath();
oCTResourceRef<oCGameStream> MakeLevelWidePath(std::int32_t a_iLevel);
