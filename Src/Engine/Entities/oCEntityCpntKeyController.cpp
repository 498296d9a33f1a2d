/*
 * Turns the press and release of one key into activate and deactivate requests on a target
 * component. Link resolution finds the target and binds the key, activation puts the action in use
 * and starts the pre-update polling, and deactivation undoes both.
 */
#include "Engine/Entities/oCEntityCpntKeyController.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntKeyControllerSettings, oCEntityCpntKeyControllerSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntKeyController, oCEntityCpntKeyController::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntKeyControllerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Key Controller"));
    a_pClass->SetVersion(0, 1);
}

bool oCEntityCpntKeyControllerSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeUInt32(&m_uKey, nullptr) &&
           a_rSerializer.SerializeObject(&m_oTargetPicker, nullptr);
}

oIMetaClass* oCEntityCpntKeyControllerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntKeyController::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntKeyControllerSettings::CreateCpnt() const { return new oCEntityCpntKeyController(this); }

void oCEntityCpntKeyController::_ResolveLinks()
{
    const oCEntityCpntKeyControllerSettings& rSettings = Settings();
    m_pTarget = rSettings.m_oTargetPicker.Resolve(m_pEntity);
    // A stored code past the key table binds nothing (it must not wrap into
    // another key's code).
    if (rSettings.m_uKey >= 1 && rSettings.m_uKey <= oSInputAction::LastKeyCode)
        m_oAction.SetKey(0, std::uint16_t(rSettings.m_uKey), false, false, false);
    else
        m_oAction.ClearKey(0);
    // The other two slots are emptied so that nothing but the configured key can trigger the
    // action.
    m_oAction.ClearKey(1);
    m_oAction.ClearKey(2);
}

void oCEntityCpntKeyController::_UnresolveLinks() { m_pTarget = nullptr; }

void oCEntityCpntKeyController::_OnActivate()
{
    if (!m_oAction.IsActive())
        m_oAction.ActivateOnTop();
    _RegisterPreUpdate(PrePriority);
}

void oCEntityCpntKeyController::_OnDeactivate()
{
    _UnregisterPreUpdate();
    m_oAction.Deactivate();
}

void oCEntityCpntKeyController::OnPreUpdate(const oSTime&)
{
    // The target's activation may destroy this component.
    const oCLifeGuard oAlive(GetLife());
    // The two tests are independent, so a press and release seen in the same update send both
    // requests, activation first. The guard comes before the second read of members.
    if (m_oAction.IsJustStroke())
        oRequestEntityCpntActivate(m_pTarget);
    if (oAlive.IsAlive() && m_oAction.IsJustReleased())
        oRequestEntityCpntDeactivate(m_pTarget);
}
