#pragma once

// The effect calls the legacy heroes and enemies make into their engine
// components:
// - a hero's effects (KSceneGameLayer::m_pfnHeroFx): effect 0 is the hero
//   component's first effect switched on or off, 1 the second, 2 starts the
//   third (the hero switches them by its moves: the first for a blow, the
//   second while in the air, the third as it lands);
// - an enemy's charge level (KEnemyGameLayer::m_pfnChargeLevel, 0 to 4):
//   the enemy component's level output says it (others are dropped);
// - an enemy's hits (KEnemyGameLayer::m_pfnHitStarts): hit 1 to 3 starts
//   the enemy component's picked component of that number;
// - the start of an enemy's strike (KLegacyGameLayer::
//   m_pfnActivateEntityEffect, called with an enemy's mirror, its enemy
//   component): starts the Fx component of the enemy's entity that the
//   enemy component does not pick (the first found, when there are more);
// - a seizable enemy knocked down (KEnemyGameLayer::m_pfnKnockedDown):
//   starts the enemy component's fourth picked component.
// A null component is skipped. Main thread only.

// Fills the five entries, or clears those that are still these.
void oInstallQ1EffectHooks();
void oRemoveQ1EffectHooks();

// The entries, callable directly.
void oQ1HeroFx(void* a_pHeroCpnt, int a_iFx, bool a_bOn);
void oQ1EnemyChargeLevel(void* a_pEnemyCpnt, int a_iLevel);
void oQ1EnemyHitStarts(void* a_pEnemyCpnt, int a_iHit);
void oQ1EnemyStrikeEffect(void* a_pEnemyCpnt);
void oQ1EnemyKnockedDown(void* a_pEnemyCpnt);
