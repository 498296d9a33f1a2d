/*
 * Serves the legacy scene's effect calls with remaster levels and entities. Installing writes the
 * local functions into the table from KGetFxGameLayer; through it the legacy side finds a template
 * by key, checks its components, then creates and spawns an entity, which later calls name by the
 * handle from oQ1EntityCreate. Nothing is cached here: each lookup asks again for the current
 * scene and legacy level, and each component call resolves its handle anew. Effect data takes the
 * same two-level search, but is fetched directly through GetKFxData.
 */
#include "Game/World/oQ1FxBridge.h"

#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Game/World/oCQ1Entity.h"
#include "Game/World/oCQ1EntityCpntKFxUpdate.h"
#include "Game/World/oCQ1EntitySpawnData.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1KFxData.h"
#include "Game/World/oQ1EntityBridge.h"
#include "Game/World/oQ1RemasterAssets.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"

#include <cstdio>
#include <cstring>

namespace
{
// The file name of a level path up to its first dot.
bool LevelNamed(const oSLoadedLevel& a_rRecord, const char* a_pName)
{
    const oCString& rsPath = a_rRecord.m_oKey.GetPath();
    const char* pText = rsPath.GetText();
    const char* pStart = pText;
    for (const char* p = pText; *p; ++p)
        if (*p == '/' || *p == '\\')
            pStart = p + 1;
    // The dot is searched from the file name on, so dots in folder names do not count:
    // "fx.v2/FxLvl03.a.b" gives "FxLvl03". Comparing lengths as well keeps a name from matching a
    // longer one that starts with it.
    const char* pDot = std::strchr(pStart, '.');
    const std::size_t uLength = pDot ? std::size_t(pDot - pStart) : std::strlen(pStart);
    return uLength == std::strlen(a_pName) && std::memcmp(pStart, a_pName, uLength) == 0;
}

// "FxCommon", then the level's own.
template <class T, class TFind> T* FindInFxLevels(const oSLevelManager& a_rLevels, std::int32_t a_iLegacyLevel, TFind a_fnFind)
{
    // A key held by both levels resolves to the common one.
    if (oCGameLevel* pCommon = oFindQ1FxLevel(a_rLevels, "FxCommon"))
        if (T* pFound = a_fnFind(*pCommon))
            return pFound;
    // The name has two digits, so level 3 gives "FxLvl03" and 100 is turned away. The -1 of
    // CurrentLegacyLevel also ends here, leaving FxCommon as the only level searched when there is
    // no manager.
    if (a_iLegacyLevel < 0 || a_iLegacyLevel > 99)
        return nullptr;
    char acName[16];
    std::snprintf(acName, sizeof(acName), "FxLvl%02d", int(a_iLegacyLevel));
    oCGameLevel* pOwn = oFindQ1FxLevel(a_rLevels, acName);
    return pOwn ? a_fnFind(*pOwn) : nullptr;
}

std::int32_t CurrentLegacyLevel()
{
    const IKGameManager* pManager = KMecaGameManager();
    return pManager ? pManager->GetLevelNumber() : -1;
}

const oSLevelManager* CurrentLevels()
{
    const oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent();
    return pScene ? &pScene->GetLevelManager() : nullptr;
}

// --- the call table's entries --------------------------------------------------

oCQ1EntityCpntKFxUpdate* UpdateCpntOf(KFxEntity* a_pEntity)
{
    // a_pEntity is an opaque handle and must not be cast to an oCEntity. It resolves to null once
    // the entity is gone, and the callers treat that like a missing component: they do nothing.
    oCEntity* pEntity = oQ1EntityOf(a_pEntity);
    return pEntity ? pEntity->FindCpnt<oCQ1EntityCpntKFxUpdate>() : nullptr;
}

KFxEntitySettings* FxFindSettings(const char* a_pKey)
{
    // A null key becomes an empty one, as std::string cannot be built from null. The result is
    // really an oCEntitySettings, and FxHasEffectComponents casts it back to that type.
    return reinterpret_cast<KFxEntitySettings*>(oFindQ1FxSettings(std::string(a_pKey ? a_pKey : "")));
}

bool FxHasEffectComponents(KFxEntitySettings* a_pSettings)
{
    auto* pSettings = reinterpret_cast<oCEntitySettings*>(a_pSettings);
    oIMetaClass* pFx = oQ1FxCpntSettingsClass();
    if (pSettings == nullptr || pFx == nullptr)
        return false;
    bool bFx = false;
    bool bUpdate = false;
    // The two flags are gathered over the whole flattened list, so the effect and update
    // components may come in either order; a template with just one of them is refused.
    for (const oIEntityCpntSettings* p : pSettings->GetFlattened())
    {
        bFx = bFx || oIsKindOfMetaClass(p->GetMetaClass(), pFx);
        bUpdate = bUpdate || oIsKindOfMetaClass(p->GetMetaClass(), oCQ1EntityCpntKFxUpdateSettings::GetStaticMetaClass());
    }
    return bFx && bUpdate;
}

KFxEntity* FxCreateEntity(KFxEntitySettings* a_pSettings)
{
    return static_cast<KFxEntity*>(oQ1EntityCreate(a_pSettings));
}

void FxSpawnEntity(KFxEntity* a_pEntity, const KSFxSpawnData& a_rData)
{
    if (!oQ1EntityIsLive(a_pEntity))
        return;
    oCQ1EntitySpawnData oData;
    oData.m_v3Position = a_rData.m_v3Position;
    oData.m_qOrientation = a_rData.m_qOrientation;
    oData.m_pLegacyObject = a_rData.m_pOwner;
    if (oQ1EntitySpawnWith(a_pEntity, oData))
        return;
    // The table's entry answers nothing: an entity whose spawn was refused
    // never spawns, so it is freed here and its handle names none (the
    // legacy side's later calls on it do nothing). One spawned already stays.
    const oCEntity* pEntity = oQ1EntityOf(a_pEntity);
    // The handle is resolved again in case the entity ended during the attempt. A second spawn of
    // a live entity is refused too, but its spawner is set, so it is kept.
    if (pEntity != nullptr && pEntity->GetSpawner() == nullptr)
        oQ1EntityUnlinkAndDelete(a_pEntity);
}

void FxRequestRestart(KFxEntity* a_pEntity, std::uint8_t a_uMode)
{
    // Mode 1 passes true, any other value false.
    if (oCQ1EntityCpntKFxUpdate* p = UpdateCpntOf(a_pEntity))
        p->QueueKFxStop(a_uMode == 1);
}

void FxRequestActivate(KFxEntity* a_pEntity)
{
    if (oCQ1EntityCpntKFxUpdate* p = UpdateCpntOf(a_pEntity))
        p->RequestActivate();
}

void FxRestartNow(KFxEntity* a_pEntity)
{
    if (oCQ1EntityCpntKFxUpdate* p = UpdateCpntOf(a_pEntity))
        (void)p->FireKFxUpdate(); // the last call: nothing of it follows
}

void FxSetFollowStrip(KFxEntity* a_pEntity, bool a_bOn)
{
    if (oCQ1EntityCpntKFxUpdate* p = UpdateCpntOf(a_pEntity))
        p->SetActivatedByLegacy(a_bOn);
}

void FxClearParticles(KFxEntity* a_pEntity)
{
    if (oCQ1EntityCpntKFxUpdate* p = UpdateCpntOf(a_pEntity))
        (void)p->ClearEmissions(); // the last call: nothing of it follows
}

void FxClearOwner(KFxEntity* a_pEntity)
{
    if (oCQ1EntityCpntKFxUpdate* p = UpdateCpntOf(a_pEntity))
        p->ClearLegacyFx();
}

void FxDespawnEntity(KFxEntity* a_pEntity) { oQ1EntityUnlinkAndDelete(a_pEntity); }
} // namespace

oCGameLevel* oFindQ1FxLevel(const oSLevelManager& a_rLevels, const char* a_pName)
{
    // The first match wins. The result points into the loaded record, so it must not be kept past
    // that record's end.
    for (oSLoadedLevel* pRecord : a_rLevels.GetLoadedLevels())
        if (pRecord && LevelNamed(*pRecord, a_pName))
            return &pRecord->m_oLevel;
    return nullptr;
}

oCEntitySettings* oFindQ1FxSettings(const oSLevelManager& a_rLevels, std::int32_t a_iLegacyLevel,
                                    const std::string& a_rsKey)
{
    const oCString sKey(oNormaliseLegacyPath(a_rsKey, false).c_str());
    return FindInFxLevels<oCEntitySettings>(a_rLevels, a_iLegacyLevel, [&sKey](oCGameLevel& a_rLevel) -> oCEntitySettings* {
        oCGameObject* pObject = a_rLevel.FindGoByName(sKey);
        // An object of another class under this name counts as not found, so the search can go on
        // to the level's own; the check is also what makes the cast below valid.
        if (pObject == nullptr ||
            !oIsKindOfMetaClass(pObject->GetMetaClass(), oCEntitySettingsGo::GetStaticMetaClass()))
            return nullptr;
        return &static_cast<oCEntitySettingsGo*>(pObject)->GetSettings();
    });
}

oCQ1KFxData* oFindQ1KFxData(const oSLevelManager& a_rLevels, std::int32_t a_iLegacyLevel, const std::string& a_rsKey)
{
    const std::string sKey = oNormaliseLegacyPath(a_rsKey, false);
    return FindInFxLevels<oCQ1KFxData>(a_rLevels, a_iLegacyLevel, [&sKey](oCGameLevel& a_rLevel) -> oCQ1KFxData* {
        for (oISerializable* p : a_rLevel.GetOwnedObjects())
        {
            // The class must match exactly, unlike the kind-of test for templates, so objects of a
            // derived class are passed over.
            if (p == nullptr || p->GetMetaClass() != oCQ1KFxData::GetStaticMetaClass())
                continue;
            auto* pData = static_cast<oCQ1KFxData*>(p);
            const oCString sDataKey = oCQ1KFxData::MakeKey(pData->m_sName.GetText(), pData->m_uIdentifier);
            // Both keys go through the same normalisation, so differences it removes do not
            // prevent a match.
            if (oNormaliseLegacyPath(std::string(sDataKey.GetText(), sDataKey.Length()), false) == sKey)
                return pData;
        }
        return nullptr;
    });
}

oCEntitySettings* oFindQ1FxSettings(const std::string& a_rsKey)
{
    const oSLevelManager* pLevels = CurrentLevels();
    return pLevels ? oFindQ1FxSettings(*pLevels, CurrentLegacyLevel(), a_rsKey) : nullptr;
}

oCQ1KFxData* GetKFxData(const char* a_pName, std::uint32_t a_uIdentifier)
{
    const oSLevelManager* pLevels = CurrentLevels();
    if (pLevels == nullptr)
        return nullptr;
    const oCString sKey = oCQ1KFxData::MakeKey(a_pName, a_uIdentifier);
    return oFindQ1KFxData(*pLevels, CurrentLegacyLevel(), std::string(sKey.GetText(), sKey.Length()));
}

void oInstallQ1FxBridge()
{
    KFxGameLayer& r = KGetFxGameLayer();
    r.m_pfnFindSettings = &FxFindSettings;
    r.m_pfnHasEffectComponents = &FxHasEffectComponents;
    r.m_pfnCreateEntity = &FxCreateEntity;
    r.m_pfnSpawnEntity = &FxSpawnEntity;
    r.m_pfnRequestRestart = &FxRequestRestart;
    r.m_pfnRequestActivate = &FxRequestActivate;
    r.m_pfnRestartNow = &FxRestartNow;
    r.m_pfnSetFollowStrip = &FxSetFollowStrip;
    r.m_pfnClearParticles = &FxClearParticles;
    r.m_pfnClearOwner = &FxClearOwner;
    r.m_pfnDespawnEntity = &FxDespawnEntity;
}

void oRemoveQ1FxBridge()
{
    KFxGameLayer& r = KGetFxGameLayer();
    // The lookup entry stands for the whole set: if another function has replaced it, the table is
    // left as it is.
    if (r.m_pfnFindSettings != &FxFindSettings)
        return;
    // The material colour entry is the scene mirror's.
    auto pfnColour = r.m_pfnSyncNodeMaterialColour;
    // This resets every entry, so the colour entry has to be read before it.
    r = KFxGameLayer{};
    r.m_pfnSyncNodeMaterialColour = pfnColour;
}
