#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolume.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"

#include <cstdint>

// The settings of a collision volume detector (class 0x1031C350, 1.0,
// "Collision Volume Detector", filed under Physic, sort priority 600, active
// at start by default): the collision volume watched (the entity's first
// when no name is given) and the component kept active while it touches
// something (none unless named).
//
// Stored form (no member names), after the base part: the volume picker,
// then the target picker.
class oCEntityCpntCollisionVolumeDetectorSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionVolumeDetectorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1031C350;
    static constexpr std::uint16_t VersionMinor = 0;
    static constexpr std::int32_t SortPriority = 600;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntCollisionVolumeDetectorSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }
    bool GetDefaultActivatedOnStart() const override { return true; }

    oCEntityCpntPicker m_oVolumePicker;
    oCEntityCpntPicker m_oTargetPicker;

private:
    void SetPickerOwners();
};

// The runtime (class 0x1031C352). Every step (order 50) it refreshes its
// volume's contacts, keeps the target active exactly while there is one,
// and, when someone listens, hands each owner's contacts to every listener
// (groups in order, listeners in order within a group). Without a volume it
// deactivates right after each activation.
class oCEntityCpntCollisionVolumeDetector : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionVolumeDetector);

public:
    static constexpr std::uint32_t ClassId = 0x1031C352;
    static constexpr std::int32_t StepOrder = 50;
    oMETA_CLASS_VIRTUALS()

    using oFnContactGroup = void (*)(void* a_pUser, const oSCollisionVolumeContactGroup& a_rGroup);
    struct oSContactListener
    {
        oFnContactGroup m_pfn = nullptr;
        void* m_pUser = nullptr;
        bool operator==(const oSContactListener&) const = default;
    };

    explicit oCEntityCpntCollisionVolumeDetector(const oCEntityCpntCollisionVolumeDetectorSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    void AddContactListener(const oSContactListener& a_rListener) { m_vListeners.Add(a_rListener); }
    // The first equal entry.
    void RemoveContactListener(const oSContactListener& a_rListener) { m_vListeners.Remove(a_rListener); }
    std::uint32_t GetContactListenerCount() const { return m_vListeners.Size(); }
    oCEntityCpntCollisionVolume* GetVolume() const { return m_pVolume; }
    void OnStepUpdate(const oSTime& a_rTime) override;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntCollisionVolumeDetectorSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntCollisionVolumeDetectorSettings*>(m_pSettings);
    }

    oCEntityCpntCollisionVolume* m_pVolume = nullptr;
    oIEntityCpnt* m_pTarget = nullptr;
    // Walked while listeners run: removed ones are passed over, added ones
    // wait for the next group.
    oCTReentrantList<oSContactListener> m_vListeners;
};
