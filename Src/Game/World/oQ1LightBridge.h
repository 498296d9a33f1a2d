#pragma once

#include <cstdint>

// The light calls of the legacy scene's call table (KSceneGameLayer): the
// entity template a legacy light spawns its entity from, the bulb of that
// entity and the bulb's switch.
//
// The template is the entity settings of the root settings' light settings
// object (an entity settings game object) of the running game's root state;
// the bulb is the entity's ampoule component; switching it requests its lit
// component on or off. The heroes' templates come the same way from the root
// settings' hero settings objects (the first hero, the second, the dog), and
// the enemies' (KEnemyGameLayer) from the enemy settings of their kind,
// else the default enemy settings. Main thread only.

class oCEntity;
class oCEntitySettings;
class oCGameObject;
class oCQ1EntityCpntAmpoule;
class oCQ1RootSettingsGo;

// Fills the five entries, or clears those that are still this bridge's.
void oInstallQ1LightBridge();
void oRemoveQ1LightBridge();

// The entries, callable directly. The template: null without a running
// game, root state, root settings or light settings object, or when that
// object holds no entity template.
const void* oQ1LightEntitySettings();
// A hero's template by hero index (0 to 2), null as for the light, or for
// another index.
const void* oQ1HeroEntitySettings(int a_iHero);
// An enemy kind's template (any index: outside the kinds the default
// enemy settings' one), null as for the light.
const void* oQ1EnemyEntitySettings(std::int32_t a_iKind);
// The bulb of the entity: the entity's handle while the entity has an
// ampoule component (active or not), else null.
void* oQ1LightBulb(void* a_pEntity);
// Switches the first ampoule of the entity the bulb names; nothing for a
// null bulb, or once its entity is gone (also when another entity was
// built in its storage).
void oQ1LightBulbSwitch(void* a_pBulb, bool a_bOn);

// The template a light settings object holds: its entity settings when it is
// an entity settings game object, else null.
const oCEntitySettings* oQ1LightTemplateOf(const oCGameObject* a_pLightSettings);
// The template of an enemy kind in these root settings (null settings: null).
const oCEntitySettings* oQ1EnemyTemplateOf(const oCQ1RootSettingsGo* a_pRoot, std::int32_t a_iKind);
