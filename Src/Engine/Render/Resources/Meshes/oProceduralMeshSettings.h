#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCColor.h"

#include <cstdint>

// Parameter records of the manual mesh's procedural shapes, reflected for the
// editor (member identifiers fixed) and stored without keys in member order.
// Copies copy every member.

// A segment or square: its width and colour.
class oCWidthColorMeshSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCWidthColorMeshSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0C61C710;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;

    float m_fWidth = 1.0f;
    oCColor m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};

// A flat disc (ring): band width, divisions, how many times the material
// repeats around it, inner and outer colours.
class oCFlatCircleMeshSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFlatCircleMeshSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0C61C70B;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;

    float m_fWidth = 1.0f;
    std::uint32_t m_uCircleDivCount = 64;
    std::uint32_t m_uMatCycleCount = 1;
    oCColor m_ColorInt{1.0f, 1.0f, 1.0f, 1.0f};
    oCColor m_ColorExt{1.0f, 1.0f, 1.0f, 1.0f};
};

// An arc band with a border at each end. Files of older builds name the
// class "oCSrArcMeshWithBorderSetttings" (misspelt) or
// "oCSrArcMeshWithBorderSettings": both load as this class.
class oCArcMeshWithBorderSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCArcMeshWithBorderSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0C61C708;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    float m_fArcWidth = 1.0f;
    float m_fArcVLength = 0.25f;
    float m_fBorderWidth = 1.0f;
    float m_fBorderULength = 0.25f;
    std::uint32_t m_uCircleDivCount = 64;
    oCColor m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};
