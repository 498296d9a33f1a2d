#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Math/oCMatrix4.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

class oCEntity;
class oIEntityCpntSettings;

// A local transform whose nine numbers are each a constant or the output of
// another component of the entity (class 0x13445F5C, version 1.3, "Entity
// 3d Transform"): position x, y, z, rotation angles x, y, z in radians,
// and a scale per axis or uniform (the x scale for all axes).
//
// Stored form (no member names): the six position and angle pickers; the
// uniform switch from 1.3; the three scale pickers from 1.2; files of 1.1
// carry four more pickers after the six, read and dropped.
class oCEntity3dTransformPicker : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntity3dTransformPicker);

public:
    static constexpr std::uint32_t ClassId = 0x13445F5C;
    static constexpr std::uint16_t VersionMinor = 3;
    static constexpr std::uint32_t ValueCount = 9;
    // Scales below it are raised to it.
    static constexpr float MinScale = 0.01f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntity3dTransformPicker();
    oCEntity3dTransformPicker(const oCEntity3dTransformPicker& a_rOther);
    // The owner, the uniform switch and each picker's source and default;
    // each picker keeps its own owner.
    oCEntity3dTransformPicker& operator=(const oCEntity3dTransformPicker& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    // The owner of the picker and of its nine value pickers.
    void SetOwner(oIEntityCpntSettings* a_pOwner);
    void ResolveRefs();
    void ReleaseRefs();

    // The nine pickers in stored order.
    oCEntityCpntValuePicker& Value(std::uint32_t a_uIndex) { return *m_apValues[a_uIndex]; }
    const oCEntityCpntValuePicker& Value(std::uint32_t a_uIndex) const { return *m_apValues[a_uIndex]; }

    // The matrix of nine values (position, angles, scales): rotation about
    // x, then y, then z (row vectors), the scale applied first.
    static void BuildMatrix(const float (&a_afValues)[ValueCount], bool a_bUniformScale, oCMatrix4& a_rm4Out);

    oIEntityCpntSettings* m_pOwner = nullptr;
    oCEntityCpntValuePicker m_oPositionX;
    oCEntityCpntValuePicker m_oPositionY;
    oCEntityCpntValuePicker m_oPositionZ;
    oCEntityCpntValuePicker m_oAngleX;
    oCEntityCpntValuePicker m_oAngleY;
    oCEntityCpntValuePicker m_oAngleZ;
    bool m_bUniformScale = true;
    oCEntityCpntValuePicker m_oScaleX;
    oCEntityCpntValuePicker m_oScaleY;
    oCEntityCpntValuePicker m_oScaleZ;

private:
    void SetDefaults();
    oCEntityCpntValuePicker* const m_apValues[ValueCount] = {&m_oPositionX, &m_oPositionY, &m_oPositionZ,
                                                             &m_oAngleX,    &m_oAngleY,    &m_oAngleZ,
                                                             &m_oScaleX,    &m_oScaleY,    &m_oScaleZ};
};

// The run-time side of a transform picker: follows the nine values and
// keeps their matrix, recomputed on each change (then the change handler,
// when one is set, hears the new matrix). Binding computes the matrix once
// and calls no handler; unbinding keeps the last matrix. It must not move
// while bound (its value listeners point at it).
class oCEntity3dTransformListener
{
public:
    using oFnChanged = void (*)(void* a_pObject, const oCMatrix4& a_rm4Matrix);

    oCEntity3dTransformListener() = default;
    oCEntity3dTransformListener(const oCEntity3dTransformListener&) = delete;
    oCEntity3dTransformListener& operator=(const oCEntity3dTransformListener&) = delete;
    virtual ~oCEntity3dTransformListener() = default;

    void Bind(const oCEntity* a_pEntity, const oCEntity3dTransformPicker& a_rPicker);
    void Unbind();
    bool IsBound() const { return m_pPicker != nullptr; }
    void SetHandler(void* a_pObject, oFnChanged a_pfn)
    {
        m_pHandlerObject = a_pObject;
        m_pfnHandler = a_pfn;
    }
    void ClearHandler() { SetHandler(nullptr, nullptr); }
    bool HasHandler() const { return m_pfnHandler != nullptr; }
    const oCMatrix4& GetMatrix() const { return m_m4Matrix; }

private:
    static void OnPartChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    void Recompute();

    const oCEntity3dTransformPicker* m_pPicker = nullptr;
    oCMatrix4 m_m4Matrix;
    void* m_pHandlerObject = nullptr;
    oFnChanged m_pfnHandler = nullptr;
    oCEntityCpntValueListener m_aListeners[oCEntity3dTransformPicker::ValueCount];
};
