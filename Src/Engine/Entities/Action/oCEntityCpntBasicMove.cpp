/*
 * Moves an entity along the third row of a located matrix, either through a lasting velocity
 * modifier or with a single impulse. The settings own the speed picker and the direction locator;
 * link resolution binds the runtime's listener and locator to them, so it has to come before
 * activation, which computes a velocity at once. Activation registers m_oVelocity by address, and
 * each step then rewrites its value in place, so the modifier need not be registered again.
 */
#include "Engine/Entities/Action/oCEntityCpntBasicMove.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicMoveSettings, oCEntityCpntBasicMoveSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicMove, oCEntityCpntBasicMove::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntBasicMoveSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Basic Move"));
}

oCEntityCpntBasicMoveSettings::oCEntityCpntBasicMoveSettings() : m_oSpeed(this)
{
    m_oSpeed.m_oDefaultValue.SetFloat(1.0f);
    m_oDirection.SetOwner(this);
}

bool oCEntityCpntBasicMoveSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oSpeed, nullptr) &&
           a_rSerializer.SerializeObject(&m_oDirection, nullptr);
}

oIMetaClass* oCEntityCpntBasicMoveSettings::GetCpntMetaClass() const
{
    return oCEntityCpntBasicMove::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntBasicMoveSettings::CreateCpnt() const { return new oCEntityCpntBasicMove(this); }

void oCEntityCpntBasicMoveSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oSpeed.m_pOwner = this;
    m_oSpeed.ResolveRefs();
    m_oDirection.SetOwner(this);
    m_oDirection.ResolveRefs();
}

void oCEntityCpntBasicMoveSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Undoes SetOwner in reverse order: the references are released before the base part gives up
    // the owner.
    m_oSpeed.ReleaseRefs();
    m_oDirection.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntBasicMove::GetOutput(std::uint32_t a_uId)
{
    if (oCEntityCpntOutput* p = m_oOutputs.Find(a_uId))
        return p;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntBasicMove::_ResolveLinks()
{
    m_oSpeed.Bind(m_pEntity, Settings().m_oSpeed);
    m_oLocator.Bind(m_pEntity, &Settings().m_oDirection);
}

void oCEntityCpntBasicMove::_UnresolveLinks()
{
    m_oSpeed.Unbind();
    m_oLocator.Reset();
}

// The row is not normalised here: a row of (0, 0, 1) and a speed of 2 give (0, 0, 2). Activation
// asks for the position because an impulse needs a point to act on; the step update passes null.
oCVec3 oCEntityCpntBasicMove::ComputeVelocity(oCVec3* a_pPosition) const
{
    oCMatrix4 m4;
    m_oLocator.ApplyTransform(m4, true);
    if (a_pPosition != nullptr)
        *a_pPosition = m4.GetTranslation();
    return m4.GetRow(2) * m_oSpeed.GetFloat();
}

void oCEntityCpntBasicMove::_OnActivate()
{
    if (m_pEntity == nullptr)
        return;
    oCVec3 v3Position;
    const oCVec3 v3Velocity = ComputeVelocity(&v3Position);
    // m_pHolderEntity stays null after an impulse, which tells _OnDeactivate that there is no
    // modifier to take back. On the other branch the null test keeps m_oVelocity from being added
    // twice.
    if (IsAutoDeactivate())
        m_pEntity->ApplyImpulse(v3Velocity, v3Position);
    else if (m_pHolderEntity == nullptr)
    {
        m_pHolderEntity = m_pEntity;
        m_pHolderEntity->GetVelocityModifiers().AddPermanentModifier(&m_oVelocity);
    }
    m_oVelocity.m_v3Value = v3Velocity;
    _RegisterStepUpdate(700);
    (void)m_oOutputs.Emit(m_oVelocity.m_v3Value, m_pEntity); // nothing follows
}

void oCEntityCpntBasicMove::_OnDeactivate()
{
    _UnregisterStepUpdate();
    if (m_pHolderEntity != nullptr)
        m_pHolderEntity->GetVelocityModifiers().RemovePermanentModifier(&m_oVelocity);
    m_pHolderEntity = nullptr;
}

void oCEntityCpntBasicMove::OnStepUpdate(const oSTime&)
{
    m_oVelocity.m_v3Value = ComputeVelocity(nullptr);
    (void)m_oOutputs.Emit(m_oVelocity.m_v3Value, m_pEntity); // nothing follows
}
