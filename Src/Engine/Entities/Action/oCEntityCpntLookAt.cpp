/*
 * Turns an entity about the vertical axis toward a target point or along a given direction. The
 * settings own four value pickers and the turn settings; the component binds one listener to each
 * picker when its links resolve and reads all its inputs afresh on each step. A step reduces the
 * wanted vector to a yaw, hands it to the steering angle as its target, and writes the yaw that
 * comes back to the entity.
 */
#include "Engine/Entities/Action/oCEntityCpntLookAt.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntLookAtSettings, oCEntityCpntLookAtSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntLookAt, oCEntityCpntLookAt::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntLookAtSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Look At"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntLookAtSettings::oCEntityCpntLookAtSettings()
    : m_oTargetPosPicker(this), m_oUseTargetPosPicker(this), m_oDirectionPicker(this), m_oInstantPicker(this)
{
    m_oTargetPosPicker.m_oDefaultValue.SetVec3(oCVec3());
    m_oUseTargetPosPicker.m_oDefaultValue.SetBool(false);
    m_oDirectionPicker.m_oDefaultValue.SetVec3(oCVec3());
    m_oInstantPicker.m_oDefaultValue.SetBool(false);
}

bool oCEntityCpntLookAtSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // A 1.0 file holds no instant picker, so reading one leaves that picker as the constructor set
    // it (false). The read order must stay as it is, since the fields carry no names.
    const std::uint32_t uVersion = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    return oIEntityCpntSettings::Serialize(s) && s.SerializeObject(&m_oTargetPosPicker, nullptr) &&
           s.SerializeObject(&m_oUseTargetPosPicker, nullptr) && s.SerializeObject(&m_oDirectionPicker, nullptr) &&
           (uVersion < 1 || s.SerializeObject(&m_oInstantPicker, nullptr)) &&
           s.SerializeObject(&m_oTurnSettings, nullptr);
}

oIMetaClass* oCEntityCpntLookAtSettings::GetCpntMetaClass() const { return oCEntityCpntLookAt::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntLookAtSettings::CreateCpnt() const { return new oCEntityCpntLookAt(this); }

void oCEntityCpntLookAtSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntValuePicker* p : {&m_oTargetPosPicker, &m_oUseTargetPosPicker, &m_oDirectionPicker, &m_oInstantPicker})
        p->ResolveRefs();
}

void oCEntityCpntLookAtSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // The reverse of SetOwner: the references are released first, while the base class still has
    // its owner.
    for (oCEntityCpntValuePicker* p : {&m_oTargetPosPicker, &m_oUseTargetPosPicker, &m_oDirectionPicker, &m_oInstantPicker})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntLookAt::_ResolveLinks()
{
    const oCEntityCpntLookAtSettings& r = Settings();
    m_oTargetPos.Bind(m_pEntity, r.m_oTargetPosPicker);
    m_oUseTargetPos.Bind(m_pEntity, r.m_oUseTargetPosPicker);
    m_oDirection.Bind(m_pEntity, r.m_oDirectionPicker);
    m_oInstant.Bind(m_pEntity, r.m_oInstantPicker);
}

void oCEntityCpntLookAt::_UnresolveLinks()
{
    for (oCEntityCpntValueListener* p : {&m_oTargetPos, &m_oUseTargetPos, &m_oDirection, &m_oInstant})
        p->Unbind();
}

void oCEntityCpntLookAt::_OnActivate()
{
    _RegisterStepUpdate(StepPriority);
    // Without this, a component activated a second time would turn from the yaw its last
    // activation ended on, not from where the entity faces now.
    if (m_pEntity != nullptr)
        m_oSteering.Reset(oEntityYawOf(oEntityForwardAxis(m_pEntity->GetOrientation())));
}

void oCEntityCpntLookAt::_OnDeactivate() { _UnregisterStepUpdate(); }

void oCEntityCpntLookAt::OnStepUpdate(const oSTime& a_rTime)
{
    if (m_pEntity == nullptr)
        return;
    // The vector is not normalised, as only its heading is used: a target at (3, 0, 4) seen from
    // (0, 0, 4) gives (3, 0, 0).
    const oCVec3 v3Wanted = m_oUseTargetPos.GetBool() ? m_oTargetPos.GetValue().AsVec3() - m_pEntity->GetPosition()
                                                      : m_oDirection.GetValue().AsVec3();
    // The limit is on the squared length, so the horizontal part must be longer than 0.001. A
    // target straight above the entity, say (0, 5, 0) away, has no heading to take.
    if (v3Wanted.m_fX * v3Wanted.m_fX + v3Wanted.m_fZ * v3Wanted.m_fZ > 0.000001f)
        m_oSteering.SetTarget(oEntityYawOf(v3Wanted));
    float fYaw;
    if (m_oInstant.GetBool())
    {
        fYaw = m_oSteering.GetTarget();
        // Moves the steering to the target as well, so that when the instant flag goes off again
        // the turn continues from this yaw and not from an older one.
        m_oSteering.Reset(fYaw);
    }
    else
        fYaw = m_oSteering.Update(a_rTime.m_fDelta);
    (void)m_pEntity->SetOrientation(oHeadingToQuaternion(fYaw)); // the last step: nothing follows
}
