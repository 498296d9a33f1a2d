#pragma once

class oCEntitySettingsGo;
class oCGameLevel;
class oCQ1EntityCpntEnemySettings;
class oCQ1EntityCpntHeroSettings;

// The effects of blows, time in the air, landings and knock-downs, in the
// root level beside the templates that play them:
// - the descriptions ("VFX Settings"): "BlowSparksFx", a burst of gold
//   sparks; "DustFx", a puff of grey dust; "KnockDownFx", a dust puff and a
//   camera shake of 0.6 s (its effect list holds both);
// - the hero template's Fx components, picked by the hero component: the
//   first "BlowFx" (the sparks, on while a blow runs), the second "AirFx"
//   (dust as the hero leaves the ground) and the third "LandFx" (dust as it
//   lands);
// - the enemy template's Fx components: "StrikeFx" (the sparks, the
//   template's first Fx component, which a strike's start plays), "Hit1Fx"
//   to "Hit3Fx" (the sparks, picked first to third by the enemy component:
//   its three hits) and "KnockDownFx" (picked fourth: the knock-down).
// Each Fx component plays its description once at its entity and lets go.
void oSampleAddActionEffects(oCGameLevel& a_rLevel);
void oSampleAddHeroActionFx(oCEntitySettingsGo& a_rTemplate, oCQ1EntityCpntHeroSettings& a_rHero);
void oSampleAddEnemyActionFx(oCEntitySettingsGo& a_rTemplate, oCQ1EntityCpntEnemySettings& a_rEnemy);

// A taken coin's burst: the description "CoinPickFx" (a burst of gold
// sparks thrown up, in a_rLevel) and the template's Fx component "Effect"
// playing it once where the entity stands, which the template's
// effect-update component picks.
void oSampleAddCoinPickFx(oCGameLevel& a_rLevel, oCEntitySettingsGo& a_rTemplate);

// The descriptions' names.
inline constexpr char oSampleBlowSparksFx[] = "BlowSparksFx";
inline constexpr char oSampleDustFx[] = "DustFx";
inline constexpr char oSampleKnockDownFx[] = "KnockDownFx";
inline constexpr char oSampleCoinPickFx[] = "CoinPickFx";
