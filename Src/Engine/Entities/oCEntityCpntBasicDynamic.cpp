/*
 * Puts a physics component and its settings into the meta class system, and keeps the impulses
 * laid on the body. An impulse with a positive duration becomes a heap modifier held both in the
 * body's own vector and, by pointer, in the force holder; any other impulse is summed into one
 * vector. When the holder reports a change, the body frees the timed impulses that the holder no
 * longer has.
 */
#include "Engine/Entities/oCEntityCpntBasicDynamic.h"

#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicDynamicSettings, oCEntityCpntBasicDynamicSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicDynamic, oCEntityCpntBasicDynamic::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

oCEntityVec3Modifier* oNewEntityVec3Modifier() { return new oCEntityVec3Modifier(); }

void oCEntityCpntBasicDynamicSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPhysicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Basic Dynamic"));
    a_pClass->SetVersion(1, 4);
}

oIMetaClass* oCEntityCpntBasicDynamicSettings::GetCpntMetaClass() const
{
    return oCEntityCpntBasicDynamic::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntBasicDynamicSettings::CreateCpnt() const { return new oCEntityCpntBasicDynamic(this); }

// --- runtime -----------------------------------------------------------------

oCEntityCpntBasicDynamic::oCEntityCpntBasicDynamic(const oCEntityCpntBasicDynamic& a_rOther)
    : oIEntityCpnt(a_rOther.m_pSettings), m_oGravity(a_rOther.m_oGravity), m_oFriction(a_rOther.m_oFriction),
      m_oForceApplied(a_rOther.m_oForceApplied), m_oForceRatio(a_rOther.m_oForceRatio),
      m_oAppliedForce(a_rOther.m_oAppliedForce), m_oInstantImpulses(a_rOther.m_oInstantImpulses),
      m_oHitPushResist(a_rOther.m_oHitPushResist)
{
}

oCEntityCpntBasicDynamic::~oCEntityCpntBasicDynamic()
{
    // The holder lets go of the timed impulses before they are freed.
    m_oForces.RemoveListener(this, &OnForcesChanged);
    m_oForces.ClearTemporaryModifiers();
    FreeTimedImpulses(true);
}

void oCEntityCpntBasicDynamic::_OnSpawn(oCEntity& a_rEntity)
{
    oSScheduler* pScheduler = a_rEntity.m_pSceneContext != nullptr ? &a_rEntity.m_pSceneContext->m_oStepScheduler
                                                                   : nullptr;
    // Init is skipped while the holder has temporary modifiers, as after a timed impulse given
    // before the spawn.
    if (m_oForces.GetTemporaryCount() == 0)
        m_oForces.Init(pScheduler, oSStringRef("Force"), 0);
    // Removing first keeps one registration when the component spawns again.
    m_oForces.RemoveListener(this, &OnForcesChanged);
    m_oForces.AddListener(this, &OnForcesChanged);
}

void oCEntityCpntBasicDynamic::AddImpulse(const oCVec3& a_v3Impulse, float a_fDuration)
{
    // The negated test also sends a NaN duration down the instant path.
    if (!(a_fDuration > 0.0f))
    {
        m_oInstantImpulses.m_v3Value += a_v3Impulse;
        return;
    }
    oCEntityVec3Modifier* pImpulse = oNewEntityVec3Modifier();
    pImpulse->m_v3Value = a_v3Impulse;
    // This entry owns the modifier: FreeTimedImpulses finds it here to delete it.
    m_vpTimedImpulses.Add(pImpulse);
    m_oForces.AddTemporaryModifier(pImpulse, a_fDuration);
}

void oCEntityCpntBasicDynamic::OnForcesChanged(void* a_pThis, oCEntityModifiersHolder&)
{
    static_cast<oCEntityCpntBasicDynamic*>(a_pThis)->FreeTimedImpulses(false);
}

void oCEntityCpntBasicDynamic::FreeTimedImpulses(bool a_bAll)
{
    // Going from the end, a removal cannot disturb the indices still to be visited; a count of 0
    // ends the loop at once.
    for (std::uint32_t i = m_vpTimedImpulses.Count(); i-- > 0;)
    {
        oCEntityVec3Modifier* pImpulse = m_vpTimedImpulses[i];
        if (!a_bAll && m_oForces.HasTemporaryModifier(pImpulse))
            continue;
        m_vpTimedImpulses.RemoveAt(i);
        delete pImpulse;
    }
}
