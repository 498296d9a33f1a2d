/*
 * Carries effect calls from the legacy gameplay code to the engine components of heroes and
 * enemies. Installing puts five functions into the function pointers of three legacy layers, which
 * then call them with a component as an untyped pointer. Each function casts it back, checks it
 * and any number that comes with it, then switches or starts an effect. No state is kept here.
 */
#include "Game/World/oQ1EffectHooks.h"

#include "Engine/Entities/Visual/oCEntityCpntFx.h"
#include "Game/World/oCQ1EntityCpntEnemy.h"
#include "Game/World/oCQ1EntityCpntHero.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Scene/KSceneGameLayer.h"

void oQ1HeroFx(void* a_pHeroCpnt, int a_iFx, bool a_bOn)
{
    // A cast from void* checks nothing, so the caller must pass a pointer that was made from this
    // very component type.
    auto* pHero = static_cast<oCQ1EntityCpntHero*>(a_pHeroCpnt);
    if (pHero == nullptr)
        return;
    // The third effect can only be started: 2 with a_bOn false does nothing, and neither does any
    // other number.
    if (a_iFx == 0)
        pHero->SetFirstFxActive(a_bOn);
    else if (a_iFx == 1)
        pHero->SetSecondFxActive(a_bOn);
    else if (a_iFx == 2 && a_bOn)
        pHero->ActivateThirdFx();
}

void oQ1EnemyChargeLevel(void* a_pEnemyCpnt, int a_iLevel)
{
    if (auto* pEnemy = static_cast<oCQ1EntityCpntEnemy*>(a_pEnemyCpnt); pEnemy && a_iLevel >= 0 && a_iLevel <= 4)
        (void)pEnemy->EmitLevel(a_iLevel); // nothing follows
}

void oQ1EnemyHitStarts(void* a_pEnemyCpnt, int a_iHit)
{
    // The upper limit matters, as number 4 is the picked component that oQ1EnemyKnockedDown
    // starts.
    if (auto* pEnemy = static_cast<oCQ1EntityCpntEnemy*>(a_pEnemyCpnt); pEnemy && a_iHit >= 1 && a_iHit <= 3)
        pEnemy->ActivatePickedCpnt(a_iHit);
}

void oQ1EnemyStrikeEffect(void* a_pEnemyCpnt)
{
    auto* pEnemy = static_cast<oCQ1EntityCpntEnemy*>(a_pEnemyCpnt);
    oCEntity* pEntity = pEnemy ? pEnemy->GetEntity() : nullptr;
    if (pEntity == nullptr)
        return;
    oCTVector<oIEntityCpnt*> vpFx;
    pEntity->CollectCpnts(vpFx, oCEntityCpntFx::GetStaticMetaClass());
    for (oIEntityCpnt* pFx : vpFx)
    {
        bool bPicked = false;
        // Compares the effect with each picked slot. With effects A, B and C of which A and C are
        // picked, B is started; when all are picked, nothing is.
        for (std::uint32_t u = 0; u < oCQ1EntityCpntEnemySettings::PickedCpntCount; ++u)
            bPicked = bPicked || pEnemy->GetPickedCpnt(u) == pFx;
        if (!bPicked)
        {
            // Activating an effect calls out: nothing of the list is read
            // after it.
            oRequestEntityCpntActivate(pFx);
            return;
        }
    }
}

void oQ1EnemyKnockedDown(void* a_pEnemyCpnt)
{
    if (auto* pEnemy = static_cast<oCQ1EntityCpntEnemy*>(a_pEnemyCpnt))
        pEnemy->ActivatePickedCpnt(4);
}

void oInstallQ1EffectHooks()
{
    // The assignments replace whatever the entries held, and the former value is not kept for
    // removal.
    KGetSceneGameLayer().m_pfnHeroFx = &oQ1HeroFx;
    KGetEnemyGameLayer().m_pfnChargeLevel = &oQ1EnemyChargeLevel;
    KGetEnemyGameLayer().m_pfnHitStarts = &oQ1EnemyHitStarts;
    KGetEnemyGameLayer().m_pfnKnockedDown = &oQ1EnemyKnockedDown;
    KGetLegacyGameLayer().m_pfnActivateEntityEffect = &oQ1EnemyStrikeEffect;
}

void oRemoveQ1EffectHooks()
{
    // The comparison leaves an entry alone when another function has been put there since the
    // install.
    if (KGetSceneGameLayer().m_pfnHeroFx == &oQ1HeroFx)
        KGetSceneGameLayer().m_pfnHeroFx = nullptr;
    if (KGetEnemyGameLayer().m_pfnChargeLevel == &oQ1EnemyChargeLevel)
        KGetEnemyGameLayer().m_pfnChargeLevel = nullptr;
    if (KGetEnemyGameLayer().m_pfnHitStarts == &oQ1EnemyHitStarts)
        KGetEnemyGameLayer().m_pfnHitStarts = nullptr;
    if (KGetEnemyGameLayer().m_pfnKnockedDown == &oQ1EnemyKnockedDown)
        KGetEnemyGameLayer().m_pfnKnockedDown = nullptr;
    if (KGetLegacyGameLayer().m_pfnActivateEntityEffect == &oQ1EnemyStrikeEffect)
        KGetLegacyGameLayer().m_pfnActivateEntityEffect = nullptr;
}
