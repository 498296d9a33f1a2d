#pragma once

#include <cstdint>
#include <string>

class oCEntitySettings;
class oCGameLevel;
class oCQ1KFxData;
class oSLevelManager;

// The effect calls of the legacy scene (KFxGameLayer, all but the material
// colour of the scene mirror) and the effect data of the legacy effects.
//
// Lookup: the key (an effect's "<name> - (<number>)") is normalised as
// legacy paths are, without lowering, and looked up in the level
// "FxCommon" first, then in the current legacy level's own "FxLvl%02d"
// (two digits), among the levels loaded in the current game scene. A level
// is named by its file's name up to its first dot. Effect entity templates
// are the entity settings game objects named by the key; effect data are
// the levels' owned oCQ1KFxData whose key is the key.
//
// Entities are remaster entities of the current game scene, made, spawned
// and freed as the hook entities are (oQ1EntityBridge): the legacy handles
// KFxEntitySettings and KFxEntity are an oCEntitySettings and an entity of
// that bridge. Calls on an entity that is gone do nothing. Main thread only.

// Fills or clears the entries of the effects' call table (those still this
// bridge's).
void oInstallQ1FxBridge();
void oRemoveQ1FxBridge();

// The level of that name among the manager's loaded levels, or null.
oCGameLevel* oFindQ1FxLevel(const oSLevelManager& a_rLevels, const char* a_pName);
// The effect template and data of a key in the manager's levels for a legacy
// level number; null when neither level holds one.
oCEntitySettings* oFindQ1FxSettings(const oSLevelManager& a_rLevels, std::int32_t a_iLegacyLevel,
                                    const std::string& a_rsKey);
oCQ1KFxData* oFindQ1KFxData(const oSLevelManager& a_rLevels, std::int32_t a_iLegacyLevel,
                            const std::string& a_rsKey);
// The same in the current game scene for the current legacy level (null
// without a scene). GetKFxData builds the key from the effect's name and
// identifier.
oCEntitySettings* oFindQ1FxSettings(const std::string& a_rsKey);
oCQ1KFxData* GetKFxData(const char* a_pName, std::uint32_t a_uIdentifier);
