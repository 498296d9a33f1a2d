#include "Engine/Entities/oCEntity.h"

#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntity, oCEntity::ClassId, oCSpawnable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntity3dNodeCpntLocatorSettings, oCEntity3dNodeCpntLocatorSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntity3dLocatorSettings, oCEntity3dLocatorSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCEntity3dNodeCpntLocatorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Graphic Object Locator"));
}

void oCEntity3dLocatorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity 3d Locator"));
}

oIEntityCpnt::~oIEntityCpnt()
{
    if (m_pEntity != nullptr)
    {
        m_pEntity->m_vpResolved.Remove(this);
        m_pEntity->m_vpLastUpdate.Remove(this);
        m_pEntity->m_vpDeactivations.Remove(this);
    }
}

void oIEntityCpnt::ResolveLinks(oCEntity* a_pEntity)
{
    if (m_pEntity != nullptr)
        UnresolveLinks();
    m_pEntity = a_pEntity;
    if (m_pEntity != nullptr)
        m_pEntity->m_vpResolved.FindOrAppend(this);
    _ResolveLinks();
}

void oIEntityCpnt::UnresolveLinks()
{
    if (m_pEntity == nullptr)
        return;
    _UnresolveLinks();
    Deactivate();
    m_pEntity->m_vpResolved.Remove(this);
    m_pEntity->m_vpLastUpdate.Remove(this);
    m_pEntity->m_vpDeactivations.Remove(this);
    m_pEntity = nullptr;
}

void oIEntityCpnt::Activate()
{
    if (m_bActive || m_pEntity == nullptr)
        return;
    m_bActive = true;
    _OnActivate();
    if (IsOneShot())
        Deactivate();
}

void oIEntityCpnt::Deactivate()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    _OnDeactivate();
}

void oIEntityCpnt::RequestDeactivate()
{
    if (m_pEntity != nullptr && m_bActive)
        m_pEntity->m_vpDeactivations.FindOrAppend(this);
}

bool oIEntityCpnt::IsDeactivating() const
{
    return m_pEntity != nullptr && m_pEntity->m_vpDeactivations.Find(const_cast<oIEntityCpnt*>(this));
}

void oIEntityCpnt::RequestActivate()
{
    if (m_pEntity == nullptr || m_pEntity->IsBeingDestroyed())
        return;
    if (IsDeactivating())
        m_bActivateAfterDeactivation = true;
    else
        Activate();
}

void oIEntityCpnt::SwitchOff()
{
    if (m_bActive && !IsDeactivating())
    {
        Deactivate();
        return;
    }
    if ((m_bActive || m_u8PendingCount < m_u8PendingLimit) && m_u8PendingCount < 0xFF)
        ++m_u8PendingCount;
}

void oRequestEntityCpntActivate(oIEntityCpnt* a_pCpnt)
{
    if (a_pCpnt != nullptr)
        a_pCpnt->RequestActivate();
}

void oIEntityCpnt::RegisterLastUpdate()
{
    if (m_pEntity != nullptr)
        m_pEntity->m_vpLastUpdate.FindOrAppend(this);
}

void oIEntityCpnt::UnregisterLastUpdate()
{
    if (m_pEntity != nullptr)
        m_pEntity->m_vpLastUpdate.Remove(this);
}

namespace
{
using oCVelocityStep = oCTArrayScheduleStep<oCEntity, &oCEntity::_VelocityUpdate>;

class oCEntityContextTester : public oITTester<oIGameSceneContext>
{
public:
    bool Test(const oIGameSceneContext* a_pContext) const override
    {
        return oIsKindOfMetaClass(a_pContext->GetMetaClass(), oCEntitySceneContext::GetStaticMetaClass());
    }
};
} // namespace


void oCEntity::Spawn(const oCSpawnData* a_pData)
{
    if (m_pSceneContext == nullptr && GetScene() != nullptr)
        m_pSceneContext = static_cast<oCEntitySceneContext*>(GetScene()->FindContext(oCEntityContextTester()));
    if (a_pData && oIsKindOfMetaClass(a_pData->GetMetaClass(), oCEntitySpawnData::GetStaticMetaClass()))
        m_v3Position = static_cast<const oCEntitySpawnData*>(a_pData)->m_v3Position;
    m_pVelocityScheduler = m_pSceneContext ? &m_pSceneContext->m_oStepScheduler : nullptr;
    m_oVelocityModifiers.Init(m_pVelocityScheduler, oSStringRef("Velocity"), 0);
    m_oVelocityModifiers.AddListener(this, &OnVelocityModifiersChanged);
    m_bDespawning = false;
    m_oRelay.SetCallback(this, &OnDespawnCall);
}

void oCEntity::Despawn()
{
    if (m_pSceneContext)
        oCMessageRelay::RemoveReceiver(m_pSceneContext->GetDeferredCalls(), &m_oRelay);
    m_oVelocityModifiers.RemoveListener(this, &OnVelocityModifiersChanged);
    m_oVelocityModifiers.ClearTemporaryModifiers();
    LeaveVelocityStep();
}

void oCEntity::RequestDespawn()
{
    if (m_pSceneContext)
        m_oRelay.Send(m_pSceneContext->GetDeferredCalls());
}

intptr_t oCEntity::OnDespawnCall(void* a_pThis, void*)
{
    oCEntity* pThis = static_cast<oCEntity*>(a_pThis);
    if (pThis->m_bDespawning)
        return 0;
    pThis->m_bDespawning = true;
    // Unbound: a request still queued or posted later reaches nothing.
    pThis->m_oRelay.SetCallback(nullptr, nullptr);
    if (pThis->GetSpawner())
        pThis->GetSpawner()->QueueDestroy(pThis);
    return 0;
}

void oCEntity::Translate(const oCVec3& a_v3Delta)
{
    const oCVec3 v3Old = m_v3Position;
    const oCVec3 v3New(v3Old.m_fX + a_v3Delta.m_fX, v3Old.m_fY + a_v3Delta.m_fY, v3Old.m_fZ + a_v3Delta.m_fZ);
    if (v3New.m_fX == v3Old.m_fX && v3New.m_fY == v3Old.m_fY && v3New.m_fZ == v3Old.m_fZ)
        return;
    m_v3Position = v3New;
    const oCTVector<oSMovedListener> vListeners = m_vMovedListeners;
    for (const oSMovedListener& r : vListeners)
        if (r.m_pfnMoved)
            r.m_pfnMoved(r.m_pUser, v3Old, v3New);
}

void oCEntity::_VelocityUpdate(const oSTime& a_rTime)
{
    oCEntityModifierVec3AddComputer oSum;
    m_oVelocityModifiers.ComputeModifiers(oSum);
    m_v3Velocity = oSum.m_v3Result;
    if (m_v3Velocity.m_fX == 0.0f && m_v3Velocity.m_fY == 0.0f && m_v3Velocity.m_fZ == 0.0f)
        return;
    const float fScale = a_rTime.m_fDelta * m_fTimeScale;
    Translate(oCVec3(m_v3Velocity.m_fX * fScale, m_v3Velocity.m_fY * fScale, m_v3Velocity.m_fZ * fScale));
}

void oCEntity::OnVelocityModifiersChanged(void* a_pThis, oCEntityModifiersHolder& a_rHolder)
{
    oCEntity* pThis = static_cast<oCEntity*>(a_pThis);
    if (a_rHolder.HasModifiers() && !pThis->m_bVelocityRegistered && pThis->m_pVelocityScheduler)
    {
        oCVelocityStep::Schedule(*pThis->m_pVelocityScheduler, pThis, 500, ClassId, false);
        pThis->m_bVelocityRegistered = true;
    }
    else if (!a_rHolder.HasModifiers())
        pThis->LeaveVelocityStep();
}

void oCEntity::LeaveVelocityStep()
{
    if (!m_bVelocityRegistered)
        return;
    oCVelocityStep::Unschedule(*m_pVelocityScheduler, this, 500, ClassId);
    m_bVelocityRegistered = false;
}

oCEntity::~oCEntity()
{
    LeaveVelocityStep();
    if (m_pSceneContext)
        oCMessageRelay::RemoveReceiver(m_pSceneContext->GetDeferredCalls(), &m_oRelay);
    m_bDestroying = true;
    for (oIEntityCpnt* p : m_vpResolved)
        p->m_pEntity = nullptr;
}

bool oCEntity::GetOutput(const oCString& a_rsName, oCEntityValueUnion& a_rOut) const
{
    for (const oSOutput& r : m_vOutputs)
        if (r.m_sName == a_rsName)
        {
            a_rOut.SetFloat(r.m_fValue);
            return true;
        }
    return false;
}

void oCEntity::SetOutput(const oCString& a_rsName, float a_fValue)
{
    for (oSOutput& r : m_vOutputs)
        if (r.m_sName == a_rsName)
        {
            r.m_fValue = a_fValue;
            return;
        }
    m_vOutputs.Add(oSOutput{a_rsName, a_fValue});
}

void oCEntity::Update()
{
    const oCTVector<oIEntityCpnt*> vpDeactivations = m_vpDeactivations;
    m_vpDeactivations.Clear();
    for (oIEntityCpnt* p : vpDeactivations)
    {
        p->Deactivate();
        if (p->m_bActivateAfterDeactivation)
        {
            p->m_bActivateAfterDeactivation = false;
            if (!m_bDestroying)
                p->Activate();
        }
    }
    const oCTVector<oIEntityCpnt*> vpLast = m_vpLastUpdate;
    for (oIEntityCpnt* p : vpLast)
        if (m_vpLastUpdate.Find(p))
            p->OnLastUpdate();
}

void oCEntity3dLocator::Bind(const oCEntity* a_pEntity, const oCEntity3dLocatorSettings* a_pSettings)
{
    m_pEntity = a_pEntity;
    m_pSettings = a_pSettings;
}

void oCEntity3dLocator::Reset()
{
    m_pEntity = nullptr;
    m_pSettings = nullptr;
}

oCVec3 oCEntity3dLocator::GetWorldPosition() const
{
    const oCVec3 v3Offset = m_pSettings ? m_pSettings->m_v3Offset : oCVec3();
    return m_pEntity ? m_pEntity->m_v3Position + v3Offset : v3Offset;
}
