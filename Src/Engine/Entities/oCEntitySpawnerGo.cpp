/*
 * Places an entity made from an embedded template into the scene and keeps the component records
 * it spawns with, across game start, script calls, sector switches and saved states. Restart is
 * the common path: it forgets the current entity, resets or applies a state, then spawns through
 * EnsureSpawned if the spawned flag and the sector allow it. m_vpInitialData is the stored input;
 * m_vpLiveData is the working list, which the entity reaches through LiveData. Spawn callbacks may
 * destroy the spawner, so Restart and CallSpawnCallbacks answer whether it still lives.
 */
#include "Engine/Entities/oCEntitySpawnerGo.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Containers/oNodeListWalk.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySectorGo.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntitySpawnerGoState, oCEntitySpawnerGoState::ClassId, oIGoState, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCEntityCpntPersistentData*)
oMETA_CLASS_DEFINE_CONCRETE(oCEntitySpawnerGo, oCEntitySpawnerGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

namespace
{
// A copy of the record made through its class: created, then assigned.
oCEntityCpntPersistentData* CopyRecord(const oCEntityCpntPersistentData& a_rSource)
{
    auto* pCopy = static_cast<oCEntityCpntPersistentData*>(oCreateSerializable(a_rSource.GetMetaClass()));
    if (pCopy != nullptr)
        pCopy->CopyFrom(a_rSource);
    return pCopy;
}

// Both the name id and the class have to agree, so CopyFrom between matched records works on two
// objects of one class.
bool SameRecordKind(const oCEntityCpntPersistentData& a_rA, const oCEntityCpntPersistentData& a_rB)
{
    return a_rA.GetNameId() == a_rB.GetNameId() && a_rA.GetMetaClass() == a_rB.GetMetaClass();
}

void DestroyRecords(oCTVector<oCEntityCpntPersistentData*>& a_rv)
{
    for (oCEntityCpntPersistentData* p : a_rv)
        oDestroySerializable(p);
    a_rv.Clear();
}
} // namespace

// --- State ---------------------------------------------------------------------

void oCEntitySpawnerGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEntitySpawnerGoState;
    a_pClass->SetLabel(oSStringRef(" Entity Spawner State"));
    oCreateMetaAttribute<bool, C>(0xD699022, "m_bSpawned", oMETA_OFFSETOF(C, m_bSpawned));
    oCreateMetaAttribute<oCTVector<oCEntityCpntPersistentData*>, C>(0xD699023, "m_vpPersistentDatas",
                                                                  oMETA_OFFSETOF(C, m_vpPersistentDatas));
}

oCEntitySpawnerGoState::oCEntitySpawnerGoState(const oCEntitySpawnerGoState& a_rOther) : oIGoState()
{
    *this = a_rOther;
}

oCEntitySpawnerGoState& oCEntitySpawnerGoState::operator=(const oCEntitySpawnerGoState& a_rOther)
{
    // Without this test Clear would destroy the very records that are to be copied.
    if (this == &a_rOther)
        return *this;
    Clear();
    m_bResetOnRestore = a_rOther.m_bResetOnRestore;
    m_bSpawned = a_rOther.m_bSpawned;
    // Null entries and failed copies are left out, so the copy can be shorter: three entries with
    // one null give two.
    for (const oCEntityCpntPersistentData* p : a_rOther.m_vpPersistentDatas)
        if (p != nullptr)
            if (oCEntityCpntPersistentData* pCopy = CopyRecord(*p))
                m_vpPersistentDatas.Add(pCopy);
    return *this;
}

void oCEntitySpawnerGoState::Clear() { DestroyRecords(m_vpPersistentDatas); }

bool oCEntitySpawnerGoState::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bResetOnRestore, nullptr) &&
           a_rSerializer.SerializeBool(&m_bSpawned, nullptr) &&
           oTSerializeOwnedVector(a_rSerializer, m_vpPersistentDatas, nullptr);
}

// --- Spawner -------------------------------------------------------------------

void oCEntitySpawnerGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Spawner"));
    a_pClass->SetVersion(1, VersionMinor);
    RegisterMethods(a_pClass);
}

void oCEntitySpawnerGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCEntitySpawnerGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCEntitySpawnerGo");
    oMethods.Add<C, void>(&C::Sc_Spawn);
    oMethods.Add<C, void>(&C::Sc_Despawn);
    oMethods.Add<const C, bool>(&C::Sc_IsSpawned);
}

oCEntitySpawnerGo::oCEntitySpawnerGo() : m_oSector(static_cast<oIGoPtrOwner*>(this)), m_oDespawnSignal(this) {}

oCEntitySpawnerGo::~oCEntitySpawnerGo()
{
    // The sector's list refers to this spawner, so it has to be left before the spawner is gone.
    LeaveSector();
    DestroyRecords(m_vpInitialData);
    // Normally empty: the unregistration cleared it.
    DestroyRecords(m_vpLiveData);
    m_oSector.Unlink();
}

bool oCEntitySpawnerGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!(oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeBool(&m_bResetOnRestore, nullptr) &&
          a_rSerializer.SerializeBool(&m_bFlagB, nullptr) && m_oSector.Serialize(a_rSerializer) &&
          a_rSerializer.SerializeObject(&m_oSettings, nullptr) &&
          a_rSerializer.SerializeBool(&m_bSpawnAtStart, nullptr) &&
          oTSerializeOwnedVector(a_rSerializer, m_vpInitialData, nullptr) &&
          m_oDespawnSignal.SerializeMember(a_rSerializer)))
        return false;
    // Fields added later are read by minor version: a file of minor 2 has the scale and
    // m_bUniformScale but ends before m_bFlagC, which keeps its value. Writing passes every
    // version test and stores them all.
    if (!bWriting && uMinor < 1)
        return true;
    if (!(a_rSerializer.SerializeFloat(&m_v3Scale.m_fX, nullptr) && a_rSerializer.SerializeFloat(&m_v3Scale.m_fY, nullptr) &&
          a_rSerializer.SerializeFloat(&m_v3Scale.m_fZ, nullptr)))
        return false;
    if (!bWriting && uMinor < 2)
        return true;
    if (!a_rSerializer.SerializeBool(&m_bUniformScale, nullptr))
        return false;
    if (!bWriting && uMinor < 3)
        return true;
    return a_rSerializer.SerializeBool(&m_bFlagC, nullptr);
}

void oCEntitySpawnerGo::AppendLabel(oCTString<char>& a_rOut) const
{
    if (GetName().Length() != 0)
    {
        a_rOut.Append(GetName());
        return;
    }
    a_rOut.AppendCStr("Entity Spawner");
    m_oSettings.AppendLabel(a_rOut);
}

oCEntitySceneContext* oCEntitySpawnerGo::GetEntityContext() const
{
    oCGameScene* pScene = GetScene();
    return pScene != nullptr ? static_cast<oCEntitySceneContext*>(pScene->m_pEntityContext) : nullptr;
}

void oCEntitySpawnerGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    if (!m_oDespawnSignal.Register(GetScene()))
        return; // the signal went, and its holder with it
    // Taken as enabled until JoinSector finds a sector that says otherwise, so a spawner without a
    // sector can spawn.
    m_bSectorEnabled = true;
    m_oSpawner.SetScene(GetScene());
    if (oCEntitySceneContext* pContext = GetEntityContext())
        pContext->AddSpawner(&m_oSpawner);
    m_oSettings.SetOwner(this);
    m_oSettings.Register();
    for (oCEntityCpntPersistentData* p : m_vpInitialData)
        if (p != nullptr)
        {
            p->SetOwner(this);
            p->OnRegistered();
        }
}

void oCEntitySpawnerGo::OnPostGameRegister()
{
    oCPosRotGo::OnPostGameRegister();
    bool bSectorStep = true;
    // The first pass after registration links the pointer and joins in any case; a repeated pass
    // joins again only when Resolve reports a changed target. GameUnregister clears the flag, so
    // the next registration links afresh.
    if (!m_bSectorTried)
    {
        m_bSectorTried = true;
        m_oSector.Link(oEGoPtrLinkReason::Link);
    }
    else
        bSectorStep = m_oSector.Resolve();
    if (bSectorStep)
        JoinSector();
    m_oSettings.LateRegister();
    for (oCEntityCpntPersistentData* p : m_vpInitialData)
        if (p != nullptr)
            p->OnAdded();
    if (!m_oDespawnSignal.OnSignalPostRegister())
        return; // the signal went, and its holder with it
}

void oCEntitySpawnerGo::JoinSector()
{
    oCGameObject* pTarget = m_oSector.GetTarget();
    oCEntitySectorGo* pSector = pTarget != nullptr && oIsKindOfMetaClass(pTarget->GetMetaClass(),
                                                                         oCEntitySectorGo::GetStaticMetaClass())
                                    ? static_cast<oCEntitySectorGo*>(pTarget)
                                    : nullptr;
    // A refreshed pointer naming another sector leaves the old list first,
    // so that the spawner never sits in two.
    if (m_pListSector != pSector)
        LeaveSector();
    if (pSector == nullptr)
        return;
    // If still set here, it equals pSector, since another sector was left above; linking again
    // would put the spawner into the list twice.
    if (m_pListSector == nullptr)
    {
        pSector->LinkSpawner(this);
        m_pListSector = pSector;
    }
    m_bSectorEnabled = pSector->IsEnabled();
    // A disabled sector suspends what is spawned. An enabled one acts only when the spawner is
    // meant to be spawned: OnSectorEnabled resumes the entity, or makes it when there is none.
    if (!m_bSectorEnabled)
        OnSectorDisabled();
    else if (m_bSpawned)
        OnSectorEnabled();
}

void oCEntitySpawnerGo::LeaveSector()
{
    // m_pListSector doubles as the mark of membership, so a repeated call, as from GameUnregister
    // and then the destructor, does nothing.
    if (m_pListSector == nullptr)
        return;
    m_pListSector->UnlinkSpawner(this);
    m_pListSector = nullptr;
    m_oListEntry.Invalidate();
}

void oCEntitySpawnerGo::ForgetSector()
{
    LeaveSector();
    m_oSector.ForgetTarget();
}

void oCEntitySpawnerGo::GameUnregister()
{
    oCPosRotGo::GameUnregister();
    // Despawned before ClearLiveData, because the entity reaches its records through LiveData,
    // which answers with that list.
    m_oSpawner.DespawnAll();
    m_pEntity = nullptr;
    ClearLiveData();
    LeaveSector();
    m_oSettings.Unregister();
    m_oSector.Unlink();
    m_bSectorTried = false;
    for (oCEntityCpntPersistentData* p : m_vpInitialData)
        if (p != nullptr)
            p->OnRemoving();
    if (oCEntitySceneContext* pContext = GetEntityContext())
        pContext->RemoveSpawner(&m_oSpawner);
    m_oSpawner.SetScene(nullptr);
    (void)m_oDespawnSignal.CancelPending(); // a teardown goes on
}

void oCEntitySpawnerGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCPosRotGo::CheckData(a_uLevel, a_rReport);
    m_oSettings.CheckData(a_uLevel, a_rReport);
    if (!m_oDespawnSignal.CheckData(a_uLevel, a_rReport, this))
        return; // the signal went, and its holder with it
}

void oCEntitySpawnerGo::GameStart()
{
    oCPosRotGo::GameStart();
    (void)Restart(nullptr); // nothing follows
}

void oCEntitySpawnerGo::GameStop()
{
    oCPosRotGo::GameStop();
    Forget();
}

void oCEntitySpawnerGo::SetVisible(bool a_bVisible)
{
    oCPosRotGo::SetVisible(a_bVisible);
    if (m_pEntity != nullptr)
        m_pEntity->SetVisible(a_bVisible);
}

void oCEntitySpawnerGo::ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    if (m_pEntity != nullptr)
        m_pEntity->SendNamedEvent(a_rEvent.GetName());
}

oCVec3 oCEntitySpawnerGo::GetWorldPosition() const
{
    // The live entity answers first, since it can move away from the spawn point: spawned at x = 0
    // and teleported to x = 5 it gives 5, and the spawner gives 0 again once the entity is gone.
    return m_pEntity != nullptr ? m_pEntity->GetPosition() : m_v3Position;
}

void oCEntitySpawnerGo::SetWorldPosition(const oCVec3& a_rv3Position)
{
    // Moving a live entity leaves m_v3Position alone, so a later spawn still uses the old place.
    if (m_pEntity != nullptr)
        (void)m_pEntity->Teleport(a_rv3Position, m_pEntity->GetOrientation()); // the last step: nothing follows
    else
        m_v3Position = a_rv3Position;
}

oCQuaternion oCEntitySpawnerGo::GetWorldRotation() const
{
    return m_pEntity != nullptr ? m_pEntity->GetOrientation() : m_qRotation;
}

void oCEntitySpawnerGo::SetWorldRotation(const oCQuaternion& a_rqRotation)
{
    if (m_pEntity != nullptr)
        (void)m_pEntity->SetOrientation(a_rqRotation); // the last step: nothing follows
    else
        m_qRotation = a_rqRotation;
}

// --- Spawning ------------------------------------------------------------------

void oCEntitySpawnerGo::Sc_Spawn()
{
    if (m_bSpawned)
        return;
    // A spawn callback of the restart may destroy this spawner.
    if (!Restart(nullptr))
        return;
    // Set after Restart, whose Reset puts m_bSpawnAtStart back into the flag. If that was true and
    // the sector is enabled, Restart has spawned already and EnsureSpawned just finds the entity;
    // otherwise EnsureSpawned makes one.
    m_bSpawned = true;
    (void)EnsureSpawned(); // nothing follows
}

void oCEntitySpawnerGo::Sc_Despawn()
{
    m_bSpawned = false;
    // Only the component hook is dropped. The despawn hook stays, unlike in Forget, so that
    // OnEntityDespawned can still hear the despawn and trigger the signal.
    if (m_pEntity != nullptr)
        m_pEntity->m_oPreCreateListeners.Disconnect(this, &OnEntityCreatingComponents);
    m_oSpawner.DespawnAll();
    m_pEntity = nullptr;
}

void oCEntitySpawnerGo::OnSectorEnabled()
{
    if (m_pEntity == nullptr)
    {
        (void)EnsureSpawned(); // nothing follows
        return;
    }
    // Last: a resume may destroy this spawner.
    (void)SuspendAll(false);
}

void oCEntitySpawnerGo::OnSectorDisabled()
{
    if (m_pEntity != nullptr)
        (void)SuspendAll(true);
}

bool oCEntitySpawnerGo::SuspendAll(bool a_bSuspend)
{
    // Works on whatever m_oSpawner holds, not just m_pEntity. The walk is given the spawner's life
    // because attaching or detaching an entity may destroy the spawner.
    return oWalkLinkedElements(m_oSpawner.GetSpawned(), GetObjectLife(), [a_bSuspend](oCSpawnable& a_rSpawned) {
        if (a_bSuspend)
            a_rSpawned.DetachFromScene();
        else
            a_rSpawned.AttachToScene();
    });
}

oCEntity* oCEntitySpawnerGo::EnsureSpawned()
{
    if (m_pEntity != nullptr)
        return m_pEntity;
    // Null also when a spawn callback destroyed this spawner.
    oCEntity* pEntity = SpawnEntity();
    // Connected after SpawnEntity is through, so OnEntityDespawned does not react to a despawn
    // made by the spawn callbacks themselves.
    if (pEntity != nullptr)
        Hook(*pEntity);
    return pEntity;
}

oCEntity* oCEntitySpawnerGo::SpawnEntity()
{
    oCEntitySceneContext* pContext = GetEntityContext();
    if (pContext == nullptr)
        return nullptr;
    oCEntitySpawnData oData;
    oData.m_v3Position = m_v3Position;
    oData.m_qOrientation = m_qRotation;
    oData.m_v3Scale = m_v3Scale;
    // The entity gets this spawner and a function instead of the list itself; LiveData turns them
    // into the current m_vpLiveData. The spawner must therefore outlive the entity.
    oData.m_pPersistentDataSource = this;
    oData.m_pfnPersistentData = &LiveData;
    m_pEntity = pContext->CreateEntity(&m_oSettings);
    if (m_pEntity == nullptr)
        return nullptr;
    // Kept in a local because m_pEntity cannot be read once a callback has destroyed the spawner.
    oCEntity* pEntity = m_pEntity;
    if (!CallSpawnCallbacks(m_vPreSpawn))
    {
        // Made but never spawned, it is nobody's: it goes too.
        oMetaDelete(pEntity);
        return nullptr;
    }
    m_oSpawner.AttachSpawned(m_pEntity, &oData);
    if (!CallSpawnCallbacks(m_vPostSpawn))
        return nullptr;
    // The member, not the local: a callback that called Sc_Despawn has cleared it, and
    // EnsureSpawned then gets null and hooks nothing.
    return m_pEntity;
}

bool oCEntitySpawnerGo::CallSpawnCallbacks(oCTReentrantList<oSSpawnCallback>& a_rlCallbacks)
{
    const oCLifeGuard oAlive(GetObjectLife());
    return a_rlCallbacks.ForEach([this, &oAlive](const oSSpawnCallback& a_rCallback) {
        // Copied, so that the call does not depend on a list entry the callback may remove.
        const oSSpawnCallback oCallback = a_rCallback;
        if (oCallback.m_pfn != nullptr)
            oCallback.m_pfn(oCallback.m_pUser, *this);
        return oAlive.IsAlive();
    }) && oAlive.IsAlive();
}

void oCEntitySpawnerGo::Hook(oCEntity& a_rEntity)
{
    a_rEntity.m_oDespawnedSignal.Connect(this, &OnEntityDespawned);
    a_rEntity.m_oPreCreateListeners.Connect(this, &OnEntityCreatingComponents);
}

// Mirrors Hook: a listener added there has to be dropped here too, or a forgotten entity would go
// on calling this spawner.
void oCEntitySpawnerGo::Unhook(oCEntity& a_rEntity)
{
    a_rEntity.m_oDespawnedSignal.Disconnect(this, &OnEntityDespawned);
    a_rEntity.m_oPreCreateListeners.Disconnect(this, &OnEntityCreatingComponents);
}

void oCEntitySpawnerGo::Forget()
{
    // Unhooked first, so this despawn stays silent: OnEntityDespawned would trigger the despawn
    // signal and clear m_bSpawned.
    if (m_pEntity != nullptr)
        Unhook(*m_pEntity);
    m_oSpawner.DespawnAll();
    m_pEntity = nullptr;
}

// The answer tells whether the spawner still lives, not whether an entity was made: with
// m_bSpawned false or the sector disabled it is true with nothing spawned. The old entity goes
// before the records change, because it may read them through LiveData.
bool oCEntitySpawnerGo::Restart(const oCEntitySpawnerGoState* a_pState)
{
    Forget();
    if (a_pState != nullptr)
        ApplyState(*a_pState);
    else
        Reset();
    if (!m_bSpawned || !m_bSectorEnabled)
        return true;
    // Null from a spawner gone or from nothing spawned: the guard tells.
    const oCLifeGuard oAlive(GetObjectLife());
    return EnsureSpawned() != nullptr || oAlive.IsAlive();
}

void oCEntitySpawnerGo::Reset()
{
    m_bSpawned = m_bSpawnAtStart;
    ClearLiveData();
    // Stays set when the template is not resolved yet; OnEntityCreatingComponents then builds the
    // records when a hooked entity is about to create its components.
    m_bDataOutdated = true;
    if (m_oSettings.IsResolved())
        BuildPersistentData();
}

void oCEntitySpawnerGo::ClearLiveData()
{
    for (oCEntityCpntPersistentData* p : m_vpLiveData)
        if (p != nullptr)
            p->OnRemoving();
    DestroyRecords(m_vpLiveData);
}

// Makes records for the persistent components of the flattened template, then lays the stored
// initial data over them. With records A and B built and initial data for B and C, B takes the
// initial values and a copy of C is appended, giving A, B, C.
void oCEntitySpawnerGo::BuildPersistentData()
{
    for (oIEntityCpntSettings* pSettings : m_oSettings.GetFlattened())
    {
        if (pSettings == nullptr || !pSettings->m_bPersistent)
            continue;
        oCEntityCpntPersistentData* pRecord = pSettings->CreatePersistentData();
        if (pRecord == nullptr)
            continue;
        pSettings->FillPersistentData(*pRecord);
        pRecord->SetOwner(this);
        pRecord->OnRegistered();
        pRecord->OnAdded();
        m_vpLiveData.Add(pRecord);
    }
    // Counted before copies are appended, so an initial record is compared with the built ones and
    // not with copies: two unmatched initial records of one kind are both added.
    const std::uint32_t uBuilt = m_vpLiveData.Count();
    for (const oCEntityCpntPersistentData* pInitial : m_vpInitialData)
    {
        if (pInitial == nullptr)
            continue;
        oCEntityCpntPersistentData* pMatch = nullptr;
        for (std::uint32_t i = 0; i < uBuilt && pMatch == nullptr; ++i)
            if (SameRecordKind(*m_vpLiveData[i], *pInitial))
                pMatch = m_vpLiveData[i];
        if (pMatch != nullptr)
            pMatch->CopyFrom(*pInitial);
        else if (oCEntityCpntPersistentData* pCopy = CopyRecord(*pInitial))
            m_vpLiveData.Add(pCopy);
    }
    m_bDataOutdated = false;
}

void oCEntitySpawnerGo::ApplyState(const oCEntitySpawnerGoState& a_rState)
{
    // The flag stored in the state decides here, not the spawner's own m_bResetOnRestore.
    // SaveState stores nothing else to restore with it.
    if (a_rState.m_bResetOnRestore)
    {
        Reset();
        return;
    }
    m_bSpawned = a_rState.m_bSpawned;
    const oCTVector<oCEntityCpntPersistentData*>& rvSaved = a_rState.m_vpPersistentDatas;
    // Fewer saved records than live ones leaves the live values as they are, with just m_bSpawned
    // restored: two saved for three live copies nothing. The test also keeps rvSaved[i] below in
    // range.
    if (rvSaved.Count() < m_vpLiveData.Count())
        return;
    for (std::uint32_t i = 0; i < m_vpLiveData.Count(); ++i)
    {
        oCEntityCpntPersistentData* pLive = m_vpLiveData[i];
        // Tries the same index first, then the whole saved list, so records whose order has
        // changed still find their values. A live record without a match keeps what it has.
        const oCEntityCpntPersistentData* pMatch =
            rvSaved[i] != nullptr && SameRecordKind(*rvSaved[i], *pLive) ? rvSaved[i] : nullptr;
        for (std::uint32_t j = 0; j < rvSaved.Count() && pMatch == nullptr; ++j)
            if (rvSaved[j] != nullptr && SameRecordKind(*rvSaved[j], *pLive))
                pMatch = rvSaved[j];
        if (pMatch != nullptr)
            pLive->CopyFrom(*pMatch);
    }
}

oIMetaClass* oCEntitySpawnerGo::GetSaveStateClass() const { return oCEntitySpawnerGoState::GetStaticMetaClass(); }

void oCEntitySpawnerGo::SaveState(oIGoState* a_pState)
{
    auto* pState = static_cast<oCEntitySpawnerGoState*>(a_pState);
    pState->Clear();
    pState->m_bResetOnRestore = m_bResetOnRestore;
    if (m_bResetOnRestore)
        return;
    pState->m_bSpawned = m_bSpawned;
    for (const oCEntityCpntPersistentData* p : m_vpLiveData)
        if (p != nullptr)
            if (oCEntityCpntPersistentData* pCopy = CopyRecord(*p))
                pState->m_vpPersistentDatas.Add(pCopy);
}

void oCEntitySpawnerGo::LoadState(oIGoState* a_pState)
{
    // ApplyState copies into live records and adds none from the saved list, so with an empty list
    // the saved values would have nowhere to go.
    if (m_vpLiveData.IsEmpty() && m_oSettings.IsResolved())
        BuildPersistentData();
    (void)Restart(static_cast<const oCEntitySpawnerGoState*>(a_pState)); // nothing follows
}

const oCEntityCpntPersistentDataList* oCEntitySpawnerGo::LiveData(void* a_pThis)
{
    return &static_cast<oCEntitySpawnerGo*>(a_pThis)->m_vpLiveData;
}

void oCEntitySpawnerGo::OnEntityCreatingComponents(void* a_pThis, oCEntity&)
{
    auto* pThis = static_cast<oCEntitySpawnerGo*>(a_pThis);
    if (pThis->m_bDataOutdated)
        pThis->BuildPersistentData();
}

void oCEntitySpawnerGo::OnEntityDespawned(void* a_pThis, oCEntity& a_rEntity)
{
    auto* pThis = static_cast<oCEntitySpawnerGo*>(a_pThis);
    // The despawning entity still stands where it went.
    pThis->m_oDespawnSignal.Trigger(oSGameCallContext::Of(pThis, a_rEntity.GetPosition()));
    if (pThis->m_pEntity == &a_rEntity)
        pThis->m_pEntity = nullptr;
    // Clearing the flag lets Sc_Spawn work again, and keeps JoinSector from bringing the entity
    // back by itself.
    pThis->m_bSpawned = false;
}

// --- Persistent data and scale ---------------------------------------------------

void oCEntitySpawnerGo::ListPersistentDataIds(oCTVector<std::uint32_t>& a_rOut) const
{
    for (const oCEntityCpntPersistentData* p : m_vpLiveData)
        if (p != nullptr && p->GetNameId() != 0)
            a_rOut.Add(p->GetNameId());
}

oCEntityCpntPersistentData* oCEntitySpawnerGo::FindPersistentData(std::uint32_t a_uHash) const
{
    // The first record with the id wins; its class is not compared, unlike in SameRecordKind.
    for (oCEntityCpntPersistentData* p : m_vpLiveData)
        if (p != nullptr && p->GetNameId() == a_uHash)
            return p;
    return nullptr;
}

void oCEntitySpawnerGo::GetPersistentDataName(std::uint32_t a_uHash, oSStringRef& a_rOut) const
{
    if (const oCEntityCpntPersistentData* p = FindPersistentData(a_uHash))
        a_rOut = oSStringRef(p->m_oName.GetNameString());
}

oCVec3 oCEntitySpawnerGo::GetScale() const { return m_pEntity != nullptr ? m_pEntity->GetScale() : m_v3Scale; }

void oCEntitySpawnerGo::SetScaleUniformAware(const oCVec3& a_v3Scale)
{
    // With m_bUniformScale the X value is used for all axes, so (2, 3, 4) is stored as (2, 2, 2).
    // A live entity is not touched; the next spawn takes this scale.
    m_v3Scale = m_bUniformScale ? oCVec3(a_v3Scale.m_fX, a_v3Scale.m_fX, a_v3Scale.m_fX) : a_v3Scale;
}

void oCEntitySpawnerGo::ScaleBy(const oCVec3& a_v3Factors)
{
    if (!m_bUniformScale)
    {
        m_v3Scale = oCVec3(m_v3Scale.m_fX * a_v3Factors.m_fX, m_v3Scale.m_fY * a_v3Factors.m_fY,
                           m_v3Scale.m_fZ * a_v3Factors.m_fZ);
        return;
    }
    // One factor must serve all axes, so the first that differs from 1 is taken, X before Y before
    // Z: factors (1, 3, 1) turn the scale (2, 2, 2) into (6, 6, 6). Factors (1, 1, 1) fall through
    // to Z and change nothing.
    const float fFactor = a_v3Factors.m_fX != 1.0f ? a_v3Factors.m_fX
                          : a_v3Factors.m_fY != 1.0f ? a_v3Factors.m_fY
                                                     : a_v3Factors.m_fZ;
    m_v3Scale = oCVec3(m_v3Scale.m_fX * fFactor, m_v3Scale.m_fY * fFactor, m_v3Scale.m_fZ * fFactor);
}

// --- Debug drawing ---------------------------------------------------------------

void oCEntitySpawnerGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    const bool bPicking = a_rOptions.m_u8DrawBounds != 0;
    const bool bSelection = a_rOptions.m_u8Selected != 0;
    if (!bPicking && !bSelection && !oCDebugDrawFlagsMgr::IsFlagEnabled(DebugFlagId))
        return;
    const oCEntitySectorGo* pSector = m_pListSector;
    if (a_rOptions.m_u8Edited != 0 || bPicking)
    {
        oCColor cColor = a_rOptions.m_cColor;
        if (!bPicking && !bSelection)
            cColor = oCColor(0.5f, 0.0f, 0.0f, 1.0f);
        if (pSector != nullptr && !pSector->IsEnabled())
            cColor = oCColor(0.25f, 0.25f, 0.25f, 1.0f);
        a_rDrawer.DrawSphere(m_v3Position, 0.2f, cColor);
        auto At = [&](float a_fX, float a_fY, float a_fZ) { return LocalPointToWorld(oCVec3(a_fX, a_fY, a_fZ)); };
        // Five lines as pairs of points: the shaft along local Z from -0.5 to 1, two short strokes
        // forming an arrowhead at 1, then a cross of a Y and an X line, each 1 long in local
        // space.
        const oCVec3 av3Points[10] = {At(0, 0, -0.5f),  At(0, 0, 1.0f),  At(-0.1f, 0, 0.9f), At(0, 0, 1.0f),
                                      At(0.1f, 0, 0.9f), At(0, 0, 1.0f), At(0, 0.5f, 0),     At(0, -0.5f, 0),
                                      At(0.5f, 0, 0),    At(-0.5f, 0, 0)};
        for (int i = 0; i < 10; i += 2)
            a_rDrawer.DrawLine(av3Points[i], av3Points[i + 1], cColor, 1.0f);
    }
    if (bPicking || bSelection)
    {
        DrawBounds(a_rDrawer, a_rOptions);
        return;
    }
    if (!oCDebugDrawFlagsMgr::IsFlagEnabled(oCEntitySceneContext::SectorDebugFlagId) || pSector == nullptr)
        return;
    const oCColor cLink = pSector->IsEnabled() ? oCColor(1.0f, 0.6f, 0.0f, 1.0f) : oCColor(0.5f, 0.5f, 0.5f, 1.0f);
    // Ends at GetWorldPosition, so the link follows a live entity while the sphere above stays at
    // the spawn point.
    a_rDrawer.DrawLine(pSector->GetWorldPosition(), GetWorldPosition(), cLink, 1.0f);
}
