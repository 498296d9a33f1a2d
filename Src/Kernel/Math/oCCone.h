#pragma once

#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oISerializer;

// Cone from an apex along a unit axis, with a height and a half angle
// (radians). Polymorphic so that a truncated cone can be told from a plain one.
class oCCone
{
public:
    static constexpr uint32_t kuClassId = 931;
    // Reflection keeps the half angle within 0 .. pi/2 - 0.1 and the height at least 0.
    static constexpr float kfMaxHalfAngle = 1.4707963f;

    oCVec3 m_v3Apex;
    oCVec3 m_v3At; // unit axis, changed through Ui_SetAt
    float m_fHeight = 0.0f;
    float m_fHalfAngle = 0.0f;

    oCCone() = default;
    oCCone(const oCVec3& a_v3Apex, const oCVec3& a_v3At, float a_fHeight, float a_fHalfAngle)
        : m_v3Apex(a_v3Apex), m_v3At(a_v3At), m_fHeight(a_fHeight), m_fHalfAngle(a_fHalfAngle)
    {
    }
    oCCone(const oCCone&) = default;
    oCCone& operator=(const oCCone&) = default;
    virtual ~oCCone() = default;

    virtual uint32_t GetClassId() const { return kuClassId; }

    const oCVec3& Ui_GetAt() const { return m_v3At; }
    // Stores v / |v| when |v|^2 is above 3e-6; a shorter vector keeps the old axis.
    void Ui_SetAt(const oCVec3& a_v3);
    // Radius of the base disc: tan(half angle) * height.
    float GetBaseRadius() const { return std::tan(m_fHalfAngle) * m_fHeight; }

    // Eight floats without keys: apex, axis, height, half angle.
    virtual bool Serialize(oISerializer& a_rSerializer);
};
