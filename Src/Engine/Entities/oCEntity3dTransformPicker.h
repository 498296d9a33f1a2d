#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

class oCEntity;
class oIEntityCpntSettings;

// A local transform whose nine numbers (position, angles in radians, scale)
// are each a constant or an output of a component of the same entity
// (class 0x13445F5C, "Entity 3d Transform", 1.3).
//
// Stored form (no member names): the position X, Y, Z and angle X, Y, Z
// pickers; from 1.3 the uniform-scale flag; from 1.2 the scale X, Y, Z
// pickers; 1.1 has four more pickers after the angles, read and dropped.
class oCEntity3dTransformPicker : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntity3dTransformPicker);

public:
    static constexpr std::uint32_t ClassId = 0x13445F5C;
    static constexpr std::uint16_t VersionMinor = 3;
    static constexpr std::uint32_t PartCount = 9;
    // Scales below it are raised to it.
    static constexpr float MinScale = 0.01f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntity3dTransformPicker();
    oCEntity3dTransformPicker(const oCEntity3dTransformPicker&) = default;
    // Owner and uniform flag, then each picker's source and default value;
    // the pickers keep their owners.
    oCEntity3dTransformPicker& operator=(const oCEntity3dTransformPicker& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void SetOwner(oIEntityCpntSettings* a_pOwner);
    void ResolveRefs();
    void ReleaseRefs();
    // Position and angle defaults from the matrix (Float); scales stay.
    void SetFromMatrix(const oCMatrix4& a_m4);
    void AddPosition(float a_fX, float a_fY, float a_fZ);
    // Scale X by x; scale Y and Z by y and z only when not uniform.
    void MultiplyScale(float a_fX, float a_fY, float a_fZ);

    // The matrix of nine values (position, angles, scales): the rotation of
    // the angles (oEntityRotationFromAngles), each scale raised to MinScale
    // and applied first (the x scale for all axes when uniform).
    static void BuildMatrix(const float (&a_afValues)[PartCount], bool a_bUniformScale, oCMatrix4& a_rm4Out);

    // The nine pickers in stored order: position, angles, scale.
    oCEntityCpntValuePicker& Part(std::uint32_t a_uIndex) { return this->*s_apParts[a_uIndex]; }
    const oCEntityCpntValuePicker& Part(std::uint32_t a_uIndex) const { return this->*s_apParts[a_uIndex]; }

    oIEntityCpntSettings* m_pOwner = nullptr;
    oCEntityCpntValuePicker m_oPositionX, m_oPositionY, m_oPositionZ;
    oCEntityCpntValuePicker m_oAngleX, m_oAngleY, m_oAngleZ;
    bool m_bUniformScale = true;
    oCEntityCpntValuePicker m_oScaleX, m_oScaleY, m_oScaleZ;

private:
    using oPart = oCEntityCpntValuePicker oCEntity3dTransformPicker::*;
    static constexpr oPart s_apParts[PartCount] = {
        &oCEntity3dTransformPicker::m_oPositionX, &oCEntity3dTransformPicker::m_oPositionY,
        &oCEntity3dTransformPicker::m_oPositionZ, &oCEntity3dTransformPicker::m_oAngleX,
        &oCEntity3dTransformPicker::m_oAngleY,    &oCEntity3dTransformPicker::m_oAngleZ,
        &oCEntity3dTransformPicker::m_oScaleX,    &oCEntity3dTransformPicker::m_oScaleY,
        &oCEntity3dTransformPicker::m_oScaleZ};
};

// The matrix of three angles applied about X, then Y, then Z (row vectors).
oCMatrix4 oEntityRotationFromAngles(float a_fX, float a_fY, float a_fZ);

// Follows a transform picker's nine values on an entity and keeps their
// matrix (translation, rotation of the angles, scale raised to 0.01 at
// least, applied first); recomputed when a value changes, then the change
// callback hears it. Bind computes it once and calls nothing.
class oCEntity3dTransformListener
{
public:
    using oFnChanged = void (*)(void* a_pObject, const oCMatrix4& a_rm4);

    oCEntity3dTransformListener() = default;
    oCEntity3dTransformListener(const oCEntity3dTransformListener&) = default;
    virtual ~oCEntity3dTransformListener() = default;

    void Bind(const oCEntity* a_pEntity, const oCEntity3dTransformPicker* a_pPicker);
    // The matrix keeps its last value.
    void Unbind();
    void SetChangeCallback(void* a_pObject, oFnChanged a_pfn)
    {
        m_pCallbackObject = a_pObject;
        m_pfnChanged = a_pfn;
    }
    const oCMatrix4& GetMatrix() const { return m_m4; }
    const oCEntity3dTransformPicker* GetPicker() const { return m_pPicker; }

private:
    static void OnPartChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    void Compute();

    const oCEntity3dTransformPicker* m_pPicker = nullptr;
    oCMatrix4 m_m4;
    void* m_pCallbackObject = nullptr;
    oFnChanged m_pfnChanged = nullptr;
    oCEntityCpntValueListener m_aListeners[oCEntity3dTransformPicker::PartCount];
};
