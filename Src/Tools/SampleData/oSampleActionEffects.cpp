/*
 * Builds short one-shot effects in code and wires them into entity templates. Two kinds of name
 * link the parts: a description's name, by which an Fx component finds its effect, and a
 * component's unique name, by which a picker finds the component. The level receives the
 * descriptions, while the templates receive components that refer to them by path. A name changed
 * on one side must be changed on the other.
 */
#include "oSampleActionEffects.h"

#include "Common/Files/oISerializable.h"
#include "Engine/Entities/Visual/oCEntityCpntFx.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Engine/Vfx/Effects/oCVisualEffectCameraShake.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Game/World/oCQ1EntityCpntEnemy.h"
#include "Game/World/oCQ1EntityCpntHero.h"
#include "oSampleLevel1Effects.h"

namespace
{
// A description plays its burst for this long, then ends.
constexpr float kfActionFxSeconds = 0.6f;

// One burst of billboards thrown out from the entity, in one colour.
oCVisualEffectParticleSetting* ActionBurst(std::uint32_t a_uSeed, std::uint32_t a_uCount, float a_fSpeed,
                                           float a_fSize, const oCColor& a_rColor)
{
    auto* pEffect = oTCreateSerializable<oCVisualEffectParticleSetting>();
    oC3dParticleEffectSetting& rSetting = pEffect->m_oEffectSetting;
    rSetting.m_bBatchable = false;
    rSetting.m_uRandomSeed = a_uSeed;
    auto* pEmitter = oTCreateSerializable<oC3dParticleEmitterSettings>();
    pEmitter->m_eShapeType = oEParticleEmitterShape::Point;
    pEmitter->m_bInfiniteLife = false;
    pEmitter->m_bPreWarm = false;
    // Continuous emission is off and the burst's bias is zero, so a_uCount alone sets the number
    // of particles.
    pEmitter->m_bContinuousEmission = false;
    pEmitter->m_uBurst = a_uCount;
    pEmitter->m_uBurstBias = 0;
    pEmitter->m_fRandomRadius = 0.05f;
    // Sideways the mean is zero and the bias the full speed; upwards both are half of it. A speed
    // of 2.2 gives a mean of (0, 1.1, 0) and a bias of (2.2, 1.1, 2.2).
    pEmitter->m_v3SpeedMean = oCVec3(0.0f, 0.5f * a_fSpeed, 0.0f);
    pEmitter->m_v3SpeedBias = oCVec3(a_fSpeed, 0.5f * a_fSpeed, a_fSpeed);
    // The longest life, 0.5, stays below kfActionFxSeconds (0.6), so a particle born at the start
    // has run out before the description ends. Raise both together.
    pEmitter->m_oLifeTime = oCFloatInterval(0.3f, 0.5f);
    pEmitter->m_oSize = oCFloatInterval(0.8f * a_fSize, a_fSize);
    // Both ends of the colour range are the same, which leaves no variation between particles.
    pEmitter->m_oColor.m_cFirst = pEmitter->m_oColor.m_cSecond = a_rColor;
    rSetting.m_oEmitters.AddSettings(pEmitter);
    auto* pBillboard = oTCreateSerializable<oI3dBillboardParticleRendererSettings>();
    // Named, not looked up: the program finds the material as it reads the
    // level.
    pBillboard->m_rMaterial.Set(oSStringRef("samples"), oSStringRef("Materials\\default_particle.mat.ot"));
    rSetting.m_oRenderers.AddSettings(pBillboard);
    return pEffect;
}

// An Fx component of the template playing the description once where its
// entity stands.
oIEntityCpntSettings* ActionFx(oCEntitySettingsGo& a_rTemplate, const char* a_pName, const char* a_pDescription)
{
    // The cast relies on the meta class passed here being that of oCEntityCpntFxSettings. When no
    // component is created, the template is left without it and null comes back.
    auto* pFx = static_cast<oCEntityCpntFxSettings*>(
        a_rTemplate.GetSettings().CreateCpntSettings(oCEntityCpntFxSettings::GetStaticMetaClass()));
    if (pFx == nullptr)
        return nullptr;
    pFx->SetUniqueName(oCString(a_pName));
    // Off at the start, so the effect waits until something activates the component.
    pFx->m_bActivatedOnStart = false;
    auto* pSetup = oTCreateSerializable<oCEntityCpntFxSetup>();
    pSetup->m_oEffect.SetPath(oSStringRef(a_pDescription));
    pSetup->m_bDetached = true;
    pFx->AddSetup(pSetup);
    return pFx;
}

// The picker holds the component's name as text, so it must be spelt exactly as the name given to
// ActionFx.
void ActionPick(oCEntityCpntPicker& a_rPicker, const char* a_pName) { a_rPicker.SetSelectionText(oCString(a_pName)); }
} // namespace

// Adds the three descriptions shared by the hero and enemy templates; the coin's has its own
// function. The knock-down is kept in a variable because it gets a second effect and a timeline
// bloc before it joins the level.
void oSampleAddActionEffects(oCGameLevel& a_rLevel)
{
    a_rLevel.AddObject(oSampleEffectDescription(
        oSampleBlowSparksFx, "Sparks", ActionBurst(41, 14, 2.2f, 0.08f, oCColor(1.0f, 0.85f, 0.3f, 1.0f)),
        kfActionFxSeconds, false));
    a_rLevel.AddObject(oSampleEffectDescription(
        oSampleDustFx, "Dust", ActionBurst(43, 10, 0.8f, 0.25f, oCColor(0.6f, 0.58f, 0.55f, 0.7f)),
        kfActionFxSeconds, false));
    oCVFxSettingsGo* pDown = oSampleEffectDescription(
        oSampleKnockDownFx, "Dust", ActionBurst(47, 16, 1.2f, 0.3f, oCColor(0.6f, 0.58f, 0.55f, 0.7f)),
        kfActionFxSeconds, false);
    // The shake: a few centimetres of quick noise up and sideways.
    auto* pShake = oTCreateSerializable<oCVisualEffectCameraShakeSetting>();
    // The bloc below finds the shake by this name, so the two strings must match.
    pShake->m_sName = "Shake";
    pShake->m_oNoise.m_v3MoveAmount = oCVec3(0.05f, 0.08f, 0.0f);
    pShake->m_oNoise.m_v3MoveFrequency = oCVec3(11.0f, 13.0f, 0.0f);
    oCScheduledVfxSettings& rVfx = pDown->m_oVfxSettings;
    rVfx.m_oSetting.AddSettings(pShake);
    auto* pBloc = oTCreateSerializable<oCVfxControlCineBloc>();
    pBloc->m_sVfxName = "Shake";
    // The shake's bloc lasts as long as the description itself.
    pBloc->SetDuration(kfActionFxSeconds);
    rVfx.m_oCine.AddBloc(pBloc);
    a_rLevel.AddObject(pDown);
}

void oSampleAddHeroActionFx(oCEntitySettingsGo& a_rTemplate, oCQ1EntityCpntHeroSettings& a_rHero)
{
    ActionFx(a_rTemplate, "BlowFx", oSampleBlowSparksFx);
    // Leaving the ground and landing share one description but need separate components, as each
    // picker names its own.
    ActionFx(a_rTemplate, "AirFx", oSampleDustFx);
    ActionFx(a_rTemplate, "LandFx", oSampleDustFx);
    ActionPick(a_rHero.m_oFirstFxPicker, "BlowFx");
    ActionPick(a_rHero.m_oSecondFxPicker, "AirFx");
    ActionPick(a_rHero.m_oThirdFxPicker, "LandFx");
}

void oSampleAddEnemyActionFx(oCEntitySettingsGo& a_rTemplate, oCQ1EntityCpntEnemySettings& a_rEnemy)
{
    // Created ahead of the loop so that it comes before the picked components; a strike's start
    // depends on that order.
    ActionFx(a_rTemplate, "StrikeFx", oSampleBlowSparksFx);
    const char* const apPicked[] = {"Hit1Fx", "Hit2Fx", "Hit3Fx", "KnockDownFx"};
    // The index ties three things together: the name, the enemy's picker and the description.
    // Indexes 0 to 2 are the hits with sparks, 3 the knock-down.
    for (int i = 0; i < 4; ++i)
    {
        ActionFx(a_rTemplate, apPicked[i], i < 3 ? oSampleBlowSparksFx : oSampleKnockDownFx);
        ActionPick(a_rEnemy.m_aoCpntPickers[i], apPicked[i]);
    }
}

// Adds both halves of the effect, so one call serves one level and its coin template; a second
// call on the same level would add the description again.
void oSampleAddCoinPickFx(oCGameLevel& a_rLevel, oCEntitySettingsGo& a_rTemplate)
{
    a_rLevel.AddObject(oSampleEffectDescription(
        oSampleCoinPickFx, "Sparks", ActionBurst(53, 18, 1.6f, 0.12f, oCColor(1.0f, 0.85f, 0.2f, 1.0f)),
        kfActionFxSeconds, false));
    ActionFx(a_rTemplate, "Effect", oSampleCoinPickFx);
}
