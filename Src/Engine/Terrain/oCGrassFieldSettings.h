#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Math/oCVec2.h"

#include <cstdint>

// How grass points are placed: flat, or dropped onto the physics world.
enum class oEGrassFieldPlacement : std::uint32_t
{
    Default = 0,
    StickToGround = 1,
};

// How density fades across a grass rectangle.
enum class oEGrassFieldFalloff : std::uint32_t
{
    None = 0,
    DistanceFromCenter = 1,
    DistanceFromEdge = 2,
};

// The placement rules of a grass field (class 0x11074663, version 1.2,
// "Grassfield settings"): the rectangle (in the owner's space, x and z),
// points per square unit, the random seed, the falloff and its ramp
// (acceptance by falloff distance, keys (0, 1) and (1, 0)). Stored form,
// no member names: placement (u32; above 1 fails the read), area minimum
// x and z, maximum x and z, density, seed; from 1.1 the ramp; from 1.2 the
// falloff (u32; above 2 fails the read). A refused read leaves the
// settings as they were.
class oCGrassFieldSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGrassFieldSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11074663;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGrassFieldSettings();
    oCGrassFieldSettings(const oCGrassFieldSettings& a_rOther) = default;
    oCGrassFieldSettings& operator=(const oCGrassFieldSettings& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;

    oEGrassFieldPlacement m_ePlacement = oEGrassFieldPlacement::Default;
    oEGrassFieldFalloff m_eFalloff = oEGrassFieldFalloff::None;
    oCVec2 m_v2AreaMin{0.0f, 0.0f};
    oCVec2 m_v2AreaMax{1.0f, 1.0f};
    float m_fDensity = 16.0f;
    oCFloatRamp m_oFalloffRamp;
    std::uint32_t m_uSeed = 0;
};
