#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntity3dTransformPicker.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

class oIEntityCpntSettings;

// How a locator replaces the position of its reference ("Entity Locator
// Position Override", stored as a 32-bit integer).
enum class oSEntityLocatorPositionOverride : std::int32_t
{
    None = 0,
    // The translation becomes the position value.
    WorldPositionValue = 1,
    // The position value is added to the translation, in world axes.
    WorldDecalValue = 2,
};
oMETA_ENUM_DECLARE(oSEntityLocatorPositionOverride);

// How a locator replaces the orientation ("Entity Locator Orientation
// Override").
enum class oSEntityLocatorOrientationOverride : std::int32_t
{
    None = 0,
    // The rotation of the orientation reference (its scale dropped).
    LocatorOrientation = 1,
    // A basis whose Z axis is the orientation value.
    WorldAtValue = 2,
};
oMETA_ENUM_DECLARE(oSEntityLocatorOrientationOverride);

// How a locator replaces the scale ("Entity Locator Scale Override").
enum class oSEntityLocatorScaleOverride : std::int32_t
{
    None = 0,
    // Unit axes times the scale value (0.01 at least).
    ScaleValue = 1,
};
oMETA_ENUM_DECLARE(oSEntityLocatorScaleOverride);

// What a component's locator places from (class 0x1189C06B, "Entity 3d
// Locator", 1.5): a position reference, overrides of orientation, position
// and scale by picked values, and a local transform applied last.
//
// Stored form (no member names): the position reference; the position mode
// (before 1.3 a plain integer: 3 or more reads as 0, and 3 moves the local
// transform by the position value's default); the position value; the
// orientation mode; the orientation reference; the orientation value; the
// scale mode; the scale value; from 1.1 the local transform (1.0 takes it
// from the position reference's offset). Before 1.5 a scale mode of 1
// moves the scale value's default into the local scales (the default
// becomes 1). Modes out of range fail the read.
class oCEntity3dLocatorSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntity3dLocatorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1189C06B;
    static constexpr std::uint16_t VersionMinor = 5;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntity3dLocatorSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    // The owner of the settings and of every picker they hold; both
    // references' pickers accept 3D node settings only and are not
    // mandatory, so that a reference naming nothing is the entity's node.
    void SetOwner(oIEntityCpntSettings* a_pOwner);
    // The references held by the value pickers' defaults, then those of the
    // local transform's pickers.
    void ResolveRefs();
    void ReleaseRefs();
    // The older node-component locator becomes the position reference, and
    // its offset the local transform's position and angles.
    void CopyFrom(const oCEntity3dNodeCpntLocatorSettings& a_rOld);

    oIEntityCpntSettings* m_pOwner = nullptr;
    oCEntity3dNodeCpntLocatorSettings m_oPositionRef;
    oSEntityLocatorPositionOverride m_ePositionMode = oSEntityLocatorPositionOverride::None;
    oCEntityCpntValuePicker m_oPositionValue;
    oSEntityLocatorOrientationOverride m_eOrientationMode = oSEntityLocatorOrientationOverride::None;
    oCEntity3dNodeCpntLocatorSettings m_oOrientationRef;
    oCEntityCpntValuePicker m_oOrientationValue;
    oSEntityLocatorScaleOverride m_eScaleMode = oSEntityLocatorScaleOverride::None;
    oCEntityCpntValuePicker m_oScaleValue;
    oCEntity3dTransformPicker m_oLocalTransform;
};
