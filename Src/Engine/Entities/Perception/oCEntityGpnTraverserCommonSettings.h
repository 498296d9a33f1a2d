#pragma once

#include "Engine/Entities/Perception/oCGpnFilter.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

class oIEntityCpntSettings;

// What all the traversers of one GPN traverser component share (class
// 0x10999493, "Gpn Traverser Common", 1.2, filed under GPN), by position:
// the GPN filter (the world queried and the flag conditions); the old
// origin value and node (kept to convert older component files); a
// placeholder bool; the highest and lowest accepted node height relative
// to the origin (1.5, -0.5); a second placeholder; whether the own
// entity's nodes are refused (true); from 1.1 the old line-of-sight switch
// (kept to convert older component files into a filter); from 1.2 the
// height-range switch (Bool false). A 1.0 file takes the line-of-sight
// switch from the second placeholder, and 1.0 and 1.1 files the
// height-range switch from the first. Older files name it
// "oCGpnDetectorTraverserCommonSettings".
class oCEntityGpnTraverserCommonSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityGpnTraverserCommonSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10999493;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnTraverserCommonSettings();
    oCEntityGpnTraverserCommonSettings(const oCEntityGpnTraverserCommonSettings& a_rOther);
    oCEntityGpnTraverserCommonSettings& operator=(const oCEntityGpnTraverserCommonSettings&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // The owning component settings own the filter and the pickers.
    void SetOwner(oIEntityCpntSettings* a_pOwner);

    oCGpnFilter m_oGpnFilter;
    oCEntityCpntValuePicker m_oLegacyOriginValue;
    oCEntity3dNodeCpntLocatorSettings m_oLegacyOriginNode;
    float m_fMaxHeight = 1.5f;
    float m_fMinHeight = -0.5f;
    bool m_bIgnoreOwnEntity = true;
    oCEntityCpntValuePicker m_oLegacyLineOfSight;
    oCEntityCpntValuePicker m_oUseHeightRange;
};

// The picker made anew: naming no output, a Bool default.
void oResetToBoolPicker(oCEntityCpntValuePicker& a_rPicker, bool a_bDefault);
