#include "Game/World/oQ1LightBridge.h"

#include "Engine/Application/oIEngine.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Game/oIGameState.h"
#include "Game/World/oCQ1EntityCpntAmpoule.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Game/World/oQ1EntityBridge.h"
#include "Game/World/oQ1FrontEndLinks.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Scene/KSceneGameLayer.h"

const oCEntitySettings* oQ1LightTemplateOf(const oCGameObject* a_pLightSettings)
{
    const auto* pGo = dynamic_cast<const oCEntitySettingsGo*>(a_pLightSettings);
    return pGo ? &pGo->GetSettings() : nullptr;
}

const oCEntitySettings* oQ1EnemyTemplateOf(const oCQ1RootSettingsGo* a_pRoot, std::int32_t a_iKind)
{
    return a_pRoot ? oQ1LightTemplateOf(a_pRoot->GetEnemySettings(a_iKind)) : nullptr;
}

namespace
{
const oCQ1RootSettingsGo* RunningRootSettings()
{
    oIEngine* pEngine = oGetEngine();
    auto* pGame = pEngine ? dynamic_cast<oIGame*>(pEngine->GetGame()) : nullptr;
    oIMetaClass* pRootClass = oFindMetaClassById(oQ1FrontEndClassId::RootGs);
    if (!pGame || !pRootClass)
        return nullptr;
    auto* pHolder = dynamic_cast<oIQ1RootSettingsHolder*>(pGame->FindStateOfClass(pRootClass));
    return pHolder ? pHolder->GetRootSettings() : nullptr;
}
} // namespace

const void* oQ1LightEntitySettings()
{
    const oCQ1RootSettingsGo* pRoot = RunningRootSettings();
    return pRoot ? oQ1LightTemplateOf(pRoot->GetLightSettings()) : nullptr;
}

const void* oQ1HeroEntitySettings(int a_iHero)
{
    if (a_iHero < 0 || a_iHero > 2)
        return nullptr;
    const oCQ1RootSettingsGo* pRoot = RunningRootSettings();
    return pRoot ? oQ1LightTemplateOf(pRoot->GetHeroSettings(static_cast<oCQ1RootSettingsGo::oEHero>(a_iHero)))
                 : nullptr;
}

const void* oQ1EnemyEntitySettings(std::int32_t a_iKind)
{
    return oQ1EnemyTemplateOf(RunningRootSettings(), a_iKind);
}

namespace
{
oCQ1EntityCpntAmpoule* AmpouleOf(void* a_pEntity)
{
    oCEntity* pEntity = oQ1EntityOf(a_pEntity);
    return pEntity ? pEntity->FindCpnt<oCQ1EntityCpntAmpoule>() : nullptr;
}
} // namespace

// The bulb is the entity's handle, not its component: the legacy light
// keeps it past its entity's end, so each switch finds the ampoule again.
void* oQ1LightBulb(void* a_pEntity)
{
    return AmpouleOf(a_pEntity) ? a_pEntity : nullptr;
}

void oQ1LightBulbSwitch(void* a_pBulb, bool a_bOn)
{
    if (oCQ1EntityCpntAmpoule* pAmpoule = AmpouleOf(a_pBulb))
        pAmpoule->SetLit(a_bOn);
}

void oInstallQ1LightBridge()
{
    KSceneGameLayer& r = KGetSceneGameLayer();
    r.m_pfnLightEntitySettings = &oQ1LightEntitySettings;
    r.m_pfnHeroEntitySettings = &oQ1HeroEntitySettings;
    r.m_pfnLightBulb = &oQ1LightBulb;
    r.m_pfnLightBulbSwitch = &oQ1LightBulbSwitch;
    KGetEnemyGameLayer().m_pfnEntitySettings = &oQ1EnemyEntitySettings;
}

void oRemoveQ1LightBridge()
{
    KSceneGameLayer& r = KGetSceneGameLayer();
    if (r.m_pfnLightEntitySettings == &oQ1LightEntitySettings)
        r.m_pfnLightEntitySettings = nullptr;
    if (r.m_pfnHeroEntitySettings == &oQ1HeroEntitySettings)
        r.m_pfnHeroEntitySettings = nullptr;
    if (r.m_pfnLightBulb == &oQ1LightBulb)
        r.m_pfnLightBulb = nullptr;
    if (r.m_pfnLightBulbSwitch == &oQ1LightBulbSwitch)
        r.m_pfnLightBulbSwitch = nullptr;
    KEnemyGameLayer& rEnemies = KGetEnemyGameLayer();
    if (rEnemies.m_pfnEntitySettings == &oQ1EnemyEntitySettings)
        rEnemies.m_pfnEntitySettings = nullptr;
}
