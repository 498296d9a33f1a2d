#include "Game/World/oQ1EntityBridge.h"

#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Kernel/Memory/oCLifeGuard.h"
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
// The handles the bridge gave out and has not seen go. A handle is a serial
// number, never given twice, so a handle kept past its entity's end names
// no entity, even once another is built in the freed one's storage; the
// guard tells whether the entity was destroyed without the bridge hearing
// of it. An entry goes when its entity despawns (the spawner deletes it
// right after), when the bridge frees one that never spawned, or when a
// look-up finds its entity destroyed. Each also stands on the life of the
// scene context it was made in: that context may end before the entity
// spawns or is freed (it frees only what it spawned).
struct oSBridgedEntity
{
    oSBridgedEntity(oCEntity& a_rEntity, const oCLifeAnchor& a_rContext)
        : m_pEntity(&a_rEntity), m_oAlive(a_rEntity.GetLife()), m_oContext(a_rContext)
    {
    }
    oCEntity* m_pEntity;
    oCLifeGuard m_oAlive;
    oCLifeGuard m_oContext;
};

std::unordered_map<std::uintptr_t, oSBridgedEntity>& Bridged()
{
    static std::unordered_map<std::uintptr_t, oSBridgedEntity> s_mBridged;
    return s_mBridged;
}

// The handle of each live entity of the bridge: it names the entity a
// caller stands on, it says nothing of liveness.
std::unordered_map<const oCEntity*, std::uintptr_t>& HandleOfEntity()
{
    static std::unordered_map<const oCEntity*, std::uintptr_t> s_mHandles;
    return s_mHandles;
}

std::uintptr_t s_uLastHandle = 0;

std::uintptr_t HandleValue(const void* a_pHandle) { return reinterpret_cast<std::uintptr_t>(a_pHandle); }

void Forget(std::unordered_map<std::uintptr_t, oSBridgedEntity>::iterator a_it)
{
    auto itEntity = HandleOfEntity().find(a_it->second.m_pEntity);
    // A destroyed entity's storage may hold another entity of the bridge by now.
    if (itEntity != HandleOfEntity().end() && itEntity->second == a_it->first)
        HandleOfEntity().erase(itEntity);
    Bridged().erase(a_it);
}

void OnEntityDespawned(void*, oCEntity& a_rEntity)
{
    a_rEntity.m_oDespawnedSignal.Disconnect(nullptr, &OnEntityDespawned);
    auto itHandle = HandleOfEntity().find(&a_rEntity);
    if (itHandle == HandleOfEntity().end())
        return;
    auto it = Bridged().find(itHandle->second);
    if (it != Bridged().end())
        Forget(it);
    else
        HandleOfEntity().erase(itHandle);
}

oCEntity* LiveEntity(const void* a_pHandle)
{
    if (a_pHandle == nullptr)
        return nullptr;
    auto it = Bridged().find(HandleValue(a_pHandle));
    if (it == Bridged().end())
        return nullptr;
    if (!it->second.m_oAlive.IsAlive())
    {
        Forget(it);
        return nullptr;
    }
    return it->second.m_pEntity;
}

// A live entity's scene context; null once it ended.
oCEntitySceneContext* LiveContext(oCEntity& a_rEntity)
{
    const auto itHandle = HandleOfEntity().find(&a_rEntity);
    if (itHandle == HandleOfEntity().end())
        return nullptr;
    const auto it = Bridged().find(itHandle->second);
    return it != Bridged().end() && it->second.m_oContext.IsAlive() ? a_rEntity.m_pSceneContext.Get() : nullptr;
}

bool IsFinite(const float* a_pafValues, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
        if (!std::isfinite(a_pafValues[i]))
            return false;
    return true;
}
} // namespace

void* oQ1EntityCreateIn(oCQ1EntitySceneContext* a_pContext, oCEntitySettings* a_pSettings)
{
    if (a_pContext == nullptr || a_pSettings == nullptr)
        return nullptr;
    oCEntity* pEntity = a_pContext->CreateEntity(a_pSettings);
    if (pEntity == nullptr)
        return nullptr;
    pEntity->m_pSceneContext = a_pContext;
    const std::uintptr_t uHandle = ++s_uLastHandle;
    Bridged().try_emplace(uHandle, *pEntity, a_pContext->GetLife());
    HandleOfEntity()[pEntity] = uHandle;
    return reinterpret_cast<void*>(uHandle);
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
    Forget(Bridged().find(HandleValue(a_pEntity)));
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

bool oQ1EntityIsLive(const void* a_pEntity) { return LiveEntity(a_pEntity) != nullptr; }

oCEntity* oQ1EntityOf(const void* a_pEntity) { return LiveEntity(a_pEntity); }

void* oQ1EntityHandleOf(const oCEntity* a_pEntity)
{
    auto it = a_pEntity ? HandleOfEntity().find(a_pEntity) : HandleOfEntity().end();
    if (it == HandleOfEntity().end())
        return nullptr;
    // The entry may be left by an entity destroyed unheard in this storage.
    void* pHandle = reinterpret_cast<void*>(it->second);
    return LiveEntity(pHandle) == a_pEntity ? pHandle : nullptr;
}

std::uint32_t oQ1EntityLiveCount()
{
    // An entity destroyed without a despawn signal is forgotten here.
    for (auto it = Bridged().begin(); it != Bridged().end();)
    {
        auto itEntry = it++;
        if (!itEntry->second.m_oAlive.IsAlive())
            Forget(itEntry);
    }
    return std::uint32_t(Bridged().size());
}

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
