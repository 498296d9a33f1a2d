#pragma once

#include "Engine/Entities/Action/oCEntityCpntCollisionVolume.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"

#include <cstdint>

// The settings of a collision volume extraction (class 0x0FA6030E, 1.7,
// "Collision Volume Extraction", filed under Physic, sort priority 600,
// active at start by default; files naming the class
// "oCEntityCpntCollisionExtractionSettings" are read as this class): the
// volume pushed out (the entity's first when no name is given), the most
// push passes per update (4; a stored count is held to 0..64), the share of
// each pass's push applied (0.5) and whether only the horizontal part of
// the push moves the entity.
//
// Stored form (no member names), after the base part: the volume picker,
// the iterations (32-bit integer), the factor; from 1.5 the horizontal
// flag; then, read and dropped, a float (1.1 to 1.5), a bool (1.2 to 1.5)
// and a bool (1.3).
class oCEntityCpntCollisionVolumeExtractionSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionVolumeExtractionSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FA6030E;
    static constexpr std::uint16_t VersionMinor = 7;
    static constexpr std::int32_t SortPriority = 600;
    static constexpr std::int32_t MaxIterations = 64;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntCollisionVolumeExtractionSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }
    bool GetDefaultActivatedOnStart() const override { return true; }

    oCEntityCpntPicker m_oVolumePicker;
    std::int32_t m_iIterationCount = 4;
    float m_fCorrectionRatio = 0.5f;
    bool m_bHorizontalOnly = false;

private:
    void SetPickerOwners();
};

// The runtime (class 0x0FA603E9). Each post update (order 95) while its
// volume is resolved and active it pushes the entity out of what the
// volume's ghost penetrates (contacts of the groups the volume's mask
// sees): up to the iterations, the volume is moved by the push so far,
// contacts gathered again and the pass's push (ComputePush) times the
// factor added; it stops early when nothing is touched and the volume goes
// back where it was. The entity then moves by the push (y dropped when
// horizontal only). Volumes of the own entity never push; a volume that
// uses priorities is pushed only by volumes that use none or have an equal
// or higher priority, and one that uses none ignores those that do.
class oCEntityCpntCollisionVolumeExtraction : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionVolumeExtraction);

public:
    static constexpr std::uint32_t ClassId = 0x0FA603E9;
    static constexpr std::int32_t PostUpdateOrder = 95;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntCollisionVolumeExtraction(const oCEntityCpntCollisionVolumeExtractionSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    // The weight (0 or 1) of a contact of this component's volume.
    float ContactWeight(const oSCollisionVolumeContact& a_rContact) const;
    // One pass over the current contacts matching the mask.
    oCVec3 ComputePush(std::uint16_t a_u16Mask) const;
    // The whole push; the volume is back in place after it.
    oCVec3 Extract(std::uint16_t a_u16Mask, std::int32_t a_iIterations, float a_fFactor);
    void OnPostUpdate(const oSTime& a_rTime) override;
    oCEntityCpntCollisionVolume* GetVolume() const { return m_pVolume; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntCollisionVolumeExtractionSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntCollisionVolumeExtractionSettings*>(m_pSettings);
    }

    oCEntityCpntCollisionVolume* m_pVolume = nullptr;
};
