/*
 * Takes hits from the entity's hit signal, publishes their data and hands them to the hit
 * listeners. Activation connects to the signal; deactivation and destruction both disconnect
 * through the same helper. Publishing or calling a listener can destroy the component, so the
 * result of each such call decides whether its members may still be touched.
 */
#include "Engine/Entities/oCEntityCpntHittable.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"

#include <memory>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntHittableSettings, oCEntityCpntHittableSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntHittable, oCEntityCpntHittable::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

oCVec3 oEntityHitDirection(const oSEntityHit& a_rHit)
{
    const oCVec3 v = -a_rHit.m_v3Normal;
    if (a_rHit.m_pDamage == nullptr)
        return v;
    const oCQuaternion& q = a_rHit.m_pDamage->m_qOrientation;
    const oCVec3 v3Axis(q.m_fX, q.m_fY, q.m_fZ);
    const oCVec3 v3Cross = oCVec3::Cross(v3Axis, v);
    // Rotates v without building a matrix; the length is kept only if q is a unit quaternion. For
    // a quarter turn about Z (w and z 0.7071) and v (1, 0, 0), the cross product is (0, 0.7071,
    // 0), the middle term adds (0, 1, 0) and the last (-1, 0, 0), giving (0, 1, 0).
    return v + v3Cross * (2.0f * q.m_fW) + oCVec3::Cross(v3Axis, v3Cross) * 2.0f;
}

void oCEntityCpntHittableSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAttackMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Hittable"));
    a_pClass->SetVersion(1, 0);
}

bool oCEntityCpntHittableSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oActivateOnHit, nullptr);
}

oIMetaClass* oCEntityCpntHittableSettings::GetCpntMetaClass() const
{
    return oCEntityCpntHittable::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntHittableSettings::CreateCpnt() const { return new oCEntityCpntHittable(this); }

// --- runtime -----------------------------------------------------------------

oCEntityCpntHittable::~oCEntityCpntHittable() { LeaveEntity(); }

oCEntityCpntOutput* oCEntityCpntHittable::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case HitPositionOutputId:
        return &m_oHitPositionOutput;
    case HitDirectionOutputId:
        return &m_oHitDirectionOutput;
    case HitParam2OutputId:
        return &m_oHitParam2Output;
    case HitParam3OutputId:
        return &m_oHitParam3Output;
    case HitParam1OutputId:
        return &m_oHitParam1Output;
    case HitDamageOutputId:
        return &m_oHitDamageOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntHittable::_ResolveLinks()
{
    m_pActivateOnHit =
        static_cast<const oCEntityCpntHittableSettings*>(m_pSettings)->m_oActivateOnHit.Resolve(m_pEntity);
}

void oCEntityCpntHittable::_OnActivate()
{
    // The test on the followed entity keeps a repeated activation from connecting twice, which
    // would need two disconnects.
    if (m_pEntity != nullptr && m_pFollowed == nullptr)
    {
        m_pFollowed = m_pEntity;
        m_pFollowed->m_oHitSignal.Connect(this, &OnEntityHit);
    }
}

void oCEntityCpntHittable::_OnDeactivate() { LeaveEntity(); }

void oCEntityCpntHittable::LeaveEntity()
{
    // Disconnects from the entity recorded at connection time, not from the current m_pEntity.
    // Clearing the pointer after makes a second call, as when destruction follows deactivation, do
    // nothing.
    if (m_pFollowed != nullptr)
        m_pFollowed->m_oHitSignal.Disconnect(this, &OnEntityHit);
    m_pFollowed = nullptr;
}

void oCEntityCpntHittable::OnEntityHit(void* a_pThis, const oSEntityHit& a_rHit)
{
    static_cast<oCEntityCpntHittable*>(a_pThis)->OnHit(a_rHit);
}

bool oCEntityCpntHittable::OnHit(const oSEntityHit& a_rHit)
{
    if (!IsActive())
        return false;
    // A receiver may destroy the component (its entity despawned at once):
    // the hit counts as taken and nothing more is published.
    if (!m_oHitPositionOutput.PublishVec3(a_rHit.m_v3Position) ||
        !m_oHitDirectionOutput.PublishVec3(oEntityHitDirection(a_rHit)) || a_rHit.m_pDamage == nullptr)
        return true;
    const oCBasicDamage& rDamage = *a_rHit.m_pDamage;
    if (!m_oHitParam2Output.PublishFloat(rDamage.m_fHitParam2) ||
        !m_oHitParam3Output.PublishFloat(rDamage.m_fHitParam3) ||
        !m_oHitParam1Output.PublishFloat(rDamage.m_fHitParam1))
        return true;
    // AcceptHit and the listeners see this clone, not the deliverer's damage object. It is freed
    // on return, so a receiver must not keep the pointer.
    const std::unique_ptr<oCBasicDamage> pClone(rDamage.Clone());
    if (pClone != nullptr && AcceptHit(a_rHit, *pClone))
    {
        // Only the damage pointer is replaced; the feedback pointer is still the deliverer's, so
        // what receivers write there reaches it.
        oSEntityHit oCopy = a_rHit;
        oCopy.m_pDamage = pClone.get();
        ApplyHit(oCopy);
    }
    // True means that the component was active, not that the hit was accepted: a refusal by
    // AcceptHit ends here too.
    return true;
}

bool oCEntityCpntHittable::AcceptHit(const oSEntityHit&, const oCBasicDamage&) { return true; }

void oCEntityCpntHittable::ApplyHit(const oSEntityHit& a_rHit)
{
    // The short circuit matters: once Emit reports the component gone, its damage output must not
    // be reached. The amount is read from the clone after the listeners have run.
    const bool bAlive = m_oHitListeners.Emit(a_rHit) &&
                        (a_rHit.m_pDamage == nullptr || m_oHitDamageOutput.PublishFloat(a_rHit.m_pDamage->m_fDamage));
    // The feedback is the deliverer's: it says the hit landed also when a
    // listener destroyed this component.
    if (a_rHit.m_pFeedback != nullptr)
        a_rHit.m_pFeedback->m_bHit = true;
    if (bAlive)
        oRequestEntityCpntActivate(m_pActivateOnHit);
}
