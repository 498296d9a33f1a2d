#pragma once

class oIQ1RootSettingsHolder;

// The shadow spots' calls (KShadowGameLayer): the spot template is the
// entity template of the root settings' shadow-spot settings object; the
// spots' entities are effect entities (oQ1FxBridge), shown and placed here.
// The engine has no 3D graphic object or shader parameter component yet:
// no entity answers one, so the spots' scale and colour calls never come.
// Main thread only.
void oInstallQ1ShadowBridge(const oIQ1RootSettingsHolder* a_pSettings);
void oRemoveQ1ShadowBridge();
