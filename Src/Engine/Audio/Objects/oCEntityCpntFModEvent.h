#pragma once

#include "Engine/Audio/oCFModDataDrivenEvent.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>
#include <vector>

class oCEntityCpntFModEvent;

// One binding of an event parameter to an entity value (class 0x1147F6CF,
// 1.0, "FModEvent Param"). Stored form: the name, then the picker as an
// embedded object.
class oCEntityCpntFModEventParamSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntFModEventParamSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1147F6CF;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCString m_sName;
    oCEntityCpntValuePicker m_oPicker;
};
oCONTAINER_OBJECT_POINTER(oCEntityCpntFModEventParamSettings);

// The settings of an entity component that plays an event while active
// (class 0x1143EA38, 1.5, "FMod Event"): placed by its locator, its volume
// scaled by one picked value and each event parameter driven by another.
// New settings are auto-deactivating (one-shot), and so is a file whose
// base part predates the stored flag.
//
// Stored form (no member names): the base part; the event (embedded);
// restart when finished (from minor 1); files of minors 2 to 4 carry the
// older locator, converted (minors 0 and 1 a default one); the locator
// (embedded, from 5); the volume picker and the parameter bindings (from
// 3); pause with the scene (from 4).
class oCEntityCpntFModEventSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntFModEventSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1143EA38;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntFModEventSettings();
    oCEntityCpntFModEventSettings(const oCEntityCpntFModEventSettings&) = delete;
    oCEntityCpntFModEventSettings& operator=(const oCEntityCpntFModEventSettings&) = delete;
    ~oCEntityCpntFModEventSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool GetDefaultAutoDeactivate() const override { return true; }

    // An oCEntityCpntFModEvent.
    oIEntityCpnt* CreateCpnt() const override;
    // Loads the event, rebuilds the bindings from the event's parameters and
    // gives every picker these settings as owner (Float values; their
    // defaults take their references). Clearing unloads the event and
    // releases the references.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    // One binding per parameter of the event, kept by exact name, new ones
    // with a default picker, the others destroyed; sorted by name bytes.
    void SyncParameters();

    bool m_bPauseWithScene = false;
    bool m_bRestartWhenFinished = false;
    oCFModDataDrivenEvent m_oEvent;
    oCEntity3dLocatorSettings m_oLocator;
    oCEntityCpntValuePicker m_oVolumePicker;
    // Built and destroyed through the meta class (oTCreateSerializable).
    oCTVector<oCEntityCpntFModEventParamSettings*> m_vpParams;

private:
    void DestroyParams();
    void TakePicker(oCEntityCpntValuePicker& a_rPicker);
};

// The runtime (0x1143EA3A): each activation takes a voice from the bank
// set's pool B at the locator and, unless one-shot, tracks it: tracked
// voices follow the locator every last update, pause with the scene when
// asked, are restarted when they finish (or the component deactivates) and
// fade out at deactivation; unresolving stops them at once.
class oCEntityCpntFModEvent : public oIEntityCpnt
{
public:
    static constexpr std::uint32_t ClassId = 0x1143EA3A;
    // Its priority in the entity scene context's last phase.
    static constexpr std::int32_t LastUpdatePriority = 0;

    explicit oCEntityCpntFModEvent(oCEntityCpntFModEventSettings& a_rSettings)
        : oIEntityCpnt(&a_rSettings), m_rSettings(a_rSettings)
    {
    }
    ~oCEntityCpntFModEvent() override;

    void OnLastUpdate(const oSTime& a_rTime) override;
    // Stops every tracked voice (see the class comment); false when a stop's
    // listeners destroyed this component: the caller touches nothing of it.
    [[nodiscard]] bool StopAll(bool a_bImmediate);
    const oCTVector<oSFModEventInstance*>& GetTracked() const { return m_vpTracked; }
    // The listener of the volume and those of the parameters, in the
    // bindings' order; each change applies the values to the tracked voices.
    oCEntityCpntValueListener& GetVolumeListener() { return m_oVolume; }
    oCTVector<oCEntityCpntValueListener>& GetParamListeners() { return m_voParams; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    void StartOne();
    void Apply(oSFModEventInstance& a_rHolder) const;
    void ApplyValues();
    void SendAttributes(oSFModEventInstance& a_rHolder, const oCVec3& a_rPosition) const;
    void OnScenePause(bool a_bPaused);
    static void OnScenePauseThunk(void* a_pObject, bool a_bPaused);
    static void OnInstanceEnded(void* a_pObject, oSFModEventInstance* a_pHolder, std::int32_t a_iReason);
    static void OnValueChanged(void* a_pObject, const oCEntityValueUnion& a_rValue);
    oSFModEventInstance::oSListener Listener() { return {this, &OnInstanceEnded}; }

    oCEntityCpntFModEventSettings& m_rSettings;
    oCEntity3dLocator m_oLocator;
    oCTVector<oSFModEventInstance*> m_vpTracked;
    oCEntityCpntValueListener m_oVolume;
    oCTVector<oCEntityCpntValueListener> m_voParams;
    bool m_bPaused = false;
};
