#pragma once

// Installs the road by which window-description holders load UI levels: the
// game scene's level manager loads the level (a level loaded already is
// shared and counted once more), the level's first root object of exactly
// the window-description class gives the description, whose tree is built
// under the parent; the release gives the load back. A level without such
// an object is released again and the load fails. A start-up hook installs
// it when no other road is installed.
void oInstallGameUiLevelRoad();
