/*
 * Turns the overlaps of a collision volume into two signals: a target component switched on or
 * off, and a report to registered listeners. The settings store two pickers and create the runtime
 * component, which resolves them to pointers. While it is active, a step update gathers the
 * volume's contacts again and drives both signals from that one result.
 */
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeDetector.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionVolumeDetectorSettings,
                            oCEntityCpntCollisionVolumeDetectorSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionVolumeDetector, oCEntityCpntCollisionVolumeDetector::ClassId,
                            oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntCollisionVolumeDetectorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPhysicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Collision Volume Detector"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntCollisionVolumeDetectorSettings::oCEntityCpntCollisionVolumeDetectorSettings()
{
    TakeClassDefaults();
    SetPickerOwners();
}

// Ties both pickers to this object and limits the volume picker to collision volume settings. The
// constructor and SetOwner both call it, so the wiring is renewed with each new owner.
void oCEntityCpntCollisionVolumeDetectorSettings::SetPickerOwners()
{
    m_oVolumePicker.m_pOwner = this;
    m_oVolumePicker.m_pCpntType = oCEntityCpntCollisionVolumeSettings::GetStaticMetaClass();
    m_oVolumePicker.m_bMandatory = true;
    m_oTargetPicker.m_pOwner = this;
}

bool oCEntityCpntCollisionVolumeDetectorSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oVolumePicker, nullptr) &&
           a_rSerializer.SerializeObject(&m_oTargetPicker, nullptr);
}

oIMetaClass* oCEntityCpntCollisionVolumeDetectorSettings::GetCpntMetaClass() const
{
    return oCEntityCpntCollisionVolumeDetector::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntCollisionVolumeDetectorSettings::CreateCpnt() const
{
    return new oCEntityCpntCollisionVolumeDetector(this);
}

void oCEntityCpntCollisionVolumeDetectorSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    SetPickerOwners();
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntCollisionVolumeDetector::_ResolveLinks()
{
    m_pVolume = static_cast<oCEntityCpntCollisionVolume*>(
        Settings().m_oVolumePicker.Resolve(m_pEntity, oCEntityCpntCollisionVolume::GetStaticMetaClass()));
    m_pTarget = Settings().m_oTargetPicker.Resolve(m_pEntity);
}

void oCEntityCpntCollisionVolumeDetector::_UnresolveLinks()
{
    m_pVolume = nullptr;
    m_pTarget = nullptr;
}

void oCEntityCpntCollisionVolumeDetector::_OnActivate()
{
    _RegisterStepUpdate(StepOrder);
    if (m_pVolume == nullptr)
        RequestDeactivate();
}

// The target is left as the last step set it; stopping the detector does not switch it off.
void oCEntityCpntCollisionVolumeDetector::_OnDeactivate() { _UnregisterStepUpdate(); }

void oCEntityCpntCollisionVolumeDetector::OnStepUpdate(const oSTime&)
{
    if (m_pVolume == nullptr)
        return;
    m_pVolume->RefreshContacts();
    // Contacts without an owner count here but are left out by GetContactsByOwner, so the target
    // can be active in a step where no listener is called.
    oSetEntityCpntActive(m_pTarget, !m_pVolume->GetContactList().IsEmpty());
    if (m_vListeners.IsEmpty())
        return;
    // The groups point into the volume's contact list and hold only until its next refresh; a
    // listener that needs a contact later must copy it.
    oCTVector<oSCollisionVolumeContactGroup> vGroups;
    m_pVolume->GetContactsByOwner(vGroups);
    for (const oSCollisionVolumeContactGroup& rGroup : vGroups)
    {
        // A listener may leave while one is called (the others keep their
        // turn, one that left is not called), join (called from the next
        // group on) or destroy this component, which ends the report.
        if (!m_vListeners.ForEach([&rGroup](const oSContactListener& r) { r.m_pfn(r.m_pUser, rGroup); }))
            return;
    }
}
