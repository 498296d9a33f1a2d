#include "Game/World/oQ1EntityBridge.h"

#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Game/World/oCQ1Entity.h"
#include "Game/World/oCQ1EntitySceneContext.h"
#include "Game/World/oCQ1EntitySpawnData.h"
#include "Game/World/oCQ1GameScene.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <cmath>
#include <unordered_map>

namespace
{
// The entities the bridge made and has not seen go. An entity leaves the
// set when it despawns (the spawner deletes it right after) or when the
// bridge frees one that never spawned. Each stands on the life of the
// scene context it was made in: that context may end before the entity
// spawns or is freed (it frees only what it spawned).
std::unordered_map<const void*, oCLifeGuard>& LiveEntities()
{
    static std::unordered_map<const void*, oCLifeGuard> s_oLive;
    return s_oLive;
}

void OnEntityDespawned(void*, oCEntity& a_rEntity)
{
    a_rEntity.m_oDespawnedSignal.Disconnect(nullptr, &OnEntityDespawned);
    LiveEntities().erase(&a_rEntity);
}

oCEntity* LiveEntity(void* a_pEntity)
{
    return a_pEntity && LiveEntities().count(a_pEntity) ? static_cast<oCEntity*>(a_pEntity) : nullptr;
}

// A live entity's scene context; null once it ended.
oCEntitySceneContext* LiveContext(oCEntity& a_rEntity)
{
    const auto it = LiveEntities().find(&a_rEntity);
    return it != LiveEntities().end() && it->second.IsAlive() ? a_rEntity.m_pSceneContext : nullptr;
}

bool IsFinite(const float* a_pafValues, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
        if (!std::isfinite(a_pafValues[i]))
            return false;
    return true;
}
} // namespace

oCEntity* oQ1EntityCreateIn(oCQ1EntitySceneContext* a_pContext, oCEntitySettings* a_pSettings)
{
    if (a_pContext == nullptr || a_pSettings == nullptr)
        return nullptr;
    oCEntity* pEntity = a_pContext->CreateEntity(a_pSettings);
    if (pEntity == nullptr)
        return nullptr;
    pEntity->m_pSceneContext = a_pContext;
    LiveEntities().erase(pEntity);
    LiveEntities().try_emplace(pEntity, a_pContext->GetLife());
    return pEntity;
}

void* oQ1EntityCreate(const void* a_pSettings)
{
    oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent();
    // The template is the legacy side's opaque handle of an entity template.
    return oQ1EntityCreateIn(pScene ? pScene->GetEntityContext() : nullptr,
                             static_cast<oCEntitySettings*>(const_cast<void*>(a_pSettings)));
}

void oQ1EntityAppend(void*) {}

bool oQ1EntitySpawnWith(void* a_pEntity, const oCQ1EntitySpawnData& a_rData)
{
    oCEntity* pEntity = LiveEntity(a_pEntity);
    if (pEntity == nullptr || pEntity->GetSpawner() != nullptr)
        return false;
    oCEntitySceneContext* pContext = LiveContext(*pEntity);
    if (pContext == nullptr)
        return false; // none, or it ended since the entity was made
    pEntity->m_oDespawnedSignal.Connect(nullptr, &OnEntityDespawned);
    pContext->GetDefaultSpawner().AttachSpawned(pEntity, &a_rData);
    return true;
}

bool oQ1EntitySpawn(void* a_pEntity, const KSEntitySpawnData* a_pData)
{
    oCQ1EntitySpawnData oData;
    if (a_pData)
    {
        // The hook's node may carry garbage; an entity is never placed at a
        // non-finite point.
        if (IsFinite(a_pData->m_afPosition, 3))
            oData.m_v3Position.Set(a_pData->m_afPosition[0], a_pData->m_afPosition[1], a_pData->m_afPosition[2]);
        if (IsFinite(a_pData->m_afOrientation, 4))
        {
            oData.m_qOrientation.m_fX = a_pData->m_afOrientation[0];
            oData.m_qOrientation.m_fY = a_pData->m_afOrientation[1];
            oData.m_qOrientation.m_fZ = a_pData->m_afOrientation[2];
            oData.m_qOrientation.m_fW = a_pData->m_afOrientation[3];
        }
        if (std::isfinite(a_pData->m_fScale))
            oData.m_v3Scale.Set(a_pData->m_fScale, a_pData->m_fScale, a_pData->m_fScale);
        oData.m_pLegacyObject = a_pData->m_pHook;
    }
    return oQ1EntitySpawnWith(a_pEntity, oData);
}

void oQ1EntityUnlinkAndDelete(void* a_pEntity)
{
    oCEntity* pEntity = LiveEntity(a_pEntity);
    if (pEntity == nullptr)
        return;
    if (pEntity->GetSpawner() != nullptr)
    {
        pEntity->RemoveFromSpawner();
        return;
    }
    // The entity leaves its context's queues as it goes, unless the context
    // already ended.
    if (LiveContext(*pEntity) == nullptr)
        pEntity->m_pSceneContext = nullptr;
    LiveEntities().erase(pEntity);
    oMetaDelete(pEntity);
}

void oQ1EntitySetValue(void* a_pEntity, const float* a_pafValue)
{
    oCEntity* pEntity = LiveEntity(a_pEntity);
    if (pEntity == nullptr || a_pafValue == nullptr)
        return;
    oCTVector<oIEntityCpnt*> vpConstants;
    pEntity->CollectCpnts(vpConstants, oCEntityCpntConstantValue::GetStaticMetaClass());
    for (oIEntityCpnt* p : vpConstants)
    {
        auto* pConstant = static_cast<oCEntityCpntConstantValue*>(p);
        if (pConstant->GetValue().GetTag() != oCEntityValueUnion::oEType::Vec3)
            continue;
        oCEntityValueUnion oValue;
        oValue.SetVec3(oCVec3(a_pafValue[0], a_pafValue[1], a_pafValue[2]));
        (void)pConstant->PushValue(oValue); // nothing follows
        return;
    }
}

bool oQ1EntityIsLive(const void* a_pEntity) { return a_pEntity && LiveEntities().count(a_pEntity) != 0; }

std::uint32_t oQ1EntityLiveCount() { return std::uint32_t(LiveEntities().size()); }

void oInstallQ1EntityBridge()
{
    KSceneGameLayer& r = KGetSceneGameLayer();
    r.m_pfnEntityCreate = &oQ1EntityCreate;
    r.m_pfnEntityAppend = &oQ1EntityAppend;
    r.m_pfnEntitySpawn = &oQ1EntitySpawn;
    r.m_pfnEntityUnlinkAndDelete = &oQ1EntityUnlinkAndDelete;
    r.m_pfnEntitySetValue = &oQ1EntitySetValue;
}

void oRemoveQ1EntityBridge()
{
    KSceneGameLayer& r = KGetSceneGameLayer();
    if (r.m_pfnEntityCreate == &oQ1EntityCreate)
        r.m_pfnEntityCreate = nullptr;
    if (r.m_pfnEntityAppend == &oQ1EntityAppend)
        r.m_pfnEntityAppend = nullptr;
    if (r.m_pfnEntitySpawn == &oQ1EntitySpawn)
        r.m_pfnEntitySpawn = nullptr;
    if (r.m_pfnEntityUnlinkAndDelete == &oQ1EntityUnlinkAndDelete)
        r.m_pfnEntityUnlinkAndDelete = nullptr;
    if (r.m_pfnEntitySetValue == &oQ1EntitySetValue)
        r.m_pfnEntitySetValue = nullptr;
}
