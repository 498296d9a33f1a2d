#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>
#include <limits>

// Modifiers are small values laid on a quantity of an entity or component (a
// time scale, a speed factor, a velocity, a force) and kept in a modifiers
// holder. The quantity's owner folds every modifier of a holder through one
// combine rule made on the stack and reads the rule's accumulator.

// The base of the modifiers (class 0x105F8AE7, "Modifier"); abstract, no
// stored data of its own.
class oIEntityModifier : public oISerializable
{
    oMETA_CLASS_DECLARE(oIEntityModifier);

public:
    static constexpr std::uint32_t ClassId = 0x105F8AE7;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// A float factor or term (class 0x105F8AE9, "Float Modifier"). Stored form:
// the value, one unnamed float.
class oCEntityFloatModifier : public oIEntityModifier
{
    oMETA_CLASS_DECLARE(oCEntityFloatModifier);

public:
    static constexpr std::uint32_t ClassId = 0x105F8AE9;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityFloatModifier() = default;
    explicit oCEntityFloatModifier(float a_fValue) : m_fValue(a_fValue) {}
    oCEntityFloatModifier(const oCEntityFloatModifier& a_rOther) : oIEntityModifier(), m_fValue(a_rOther.m_fValue) {}
    oCEntityFloatModifier& operator=(const oCEntityFloatModifier& a_rOther)
    {
        m_fValue = a_rOther.m_fValue;
        return *this;
    }
    bool Serialize(oISerializer& a_rSerializer) override;

    float m_fValue = 0.0f;
};

// A vector term (class 0x107B8B3F, "Vec3 Modifier"). Stored form: x, y, z as
// three unnamed floats.
class oCEntityVec3Modifier : public oIEntityModifier
{
    oMETA_CLASS_DECLARE(oCEntityVec3Modifier);

public:
    static constexpr std::uint32_t ClassId = 0x107B8B3F;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityVec3Modifier() = default;
    explicit oCEntityVec3Modifier(const oCVec3& a_v3Value) : m_v3Value(a_v3Value) {}
    oCEntityVec3Modifier(const oCEntityVec3Modifier& a_rOther) : oIEntityModifier(), m_v3Value(a_rOther.m_v3Value) {}
    oCEntityVec3Modifier& operator=(const oCEntityVec3Modifier& a_rOther)
    {
        m_v3Value = a_rOther.m_v3Value;
        return *this;
    }
    bool Serialize(oISerializer& a_rSerializer) override;

    oCVec3 m_v3Value;
};

// A combine rule: Combine folds one modifier into the accumulator. The float
// rules take oCEntityFloatModifier, the vector rule oCEntityVec3Modifier; the
// caller passes only modifiers of the rule's kind (a holder keeps one kind).
// Rules are not stored; they are reflected under their class ids.
class oIEntityModifierComputer
{
    oMETA_CLASS_DECLARE(oIEntityModifierComputer);

public:
    static constexpr std::uint32_t ClassId = 0x11871F2F;
    virtual ~oIEntityModifierComputer() = default;
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    virtual void Combine(const oIEntityModifier& a_rModifier) = 0;
};

// r = m + r, from 0.
class oCEntityModifierFloatAddComputer : public oIEntityModifierComputer
{
    oMETA_CLASS_DECLARE(oCEntityModifierFloatAddComputer);

public:
    static constexpr std::uint32_t ClassId = 0x11872ED0;
    oMETA_CLASS_VIRTUALS()
    void Combine(const oIEntityModifier& a_rModifier) override;
    float m_fResult = 0.0f;
};

// r = m × r, from 1.
class oCEntityModifierFloatMulComputer : public oIEntityModifierComputer
{
    oMETA_CLASS_DECLARE(oCEntityModifierFloatMulComputer);

public:
    static constexpr std::uint32_t ClassId = 0x118727F7;
    oMETA_CLASS_VIRTUALS()
    void Combine(const oIEntityModifier& a_rModifier) override;
    float m_fResult = 1.0f;
};

// The smallest, from the largest finite float; ties and NaN keep r.
class oCEntityModifierFloatMinComputer : public oIEntityModifierComputer
{
    oMETA_CLASS_DECLARE(oCEntityModifierFloatMinComputer);

public:
    static constexpr std::uint32_t ClassId = 0x11A28E16;
    oMETA_CLASS_VIRTUALS()
    void Combine(const oIEntityModifier& a_rModifier) override;
    float m_fResult = std::numeric_limits<float>::max();
};

// The largest, from the lowest finite float; ties and NaN keep r.
class oCEntityModifierFloatMaxComputer : public oIEntityModifierComputer
{
    oMETA_CLASS_DECLARE(oCEntityModifierFloatMaxComputer);

public:
    static constexpr std::uint32_t ClassId = 0x11A28E75;
    oMETA_CLASS_VIRTUALS()
    void Combine(const oIEntityModifier& a_rModifier) override;
    float m_fResult = std::numeric_limits<float>::lowest();
};

// The vector sum, from zero.
class oCEntityModifierVec3AddComputer : public oIEntityModifierComputer
{
    oMETA_CLASS_DECLARE(oCEntityModifierVec3AddComputer);

public:
    static constexpr std::uint32_t ClassId = 0x118729F1;
    oMETA_CLASS_VIRTUALS()
    void Combine(const oIEntityModifier& a_rModifier) override;
    oCVec3 m_v3Result;
};

// How many whole slices of each modifier's size fit in the amount (set by
// the caller before folding), summed: a modifier m > 0 adds the quotient
// amount / m truncated toward zero; m <= 0 (and NaN) adds nothing. A quotient
// beyond the 32-bit range saturates there.
class oCEntityModifierSliceCountComputer : public oIEntityModifierComputer
{
    oMETA_CLASS_DECLARE(oCEntityModifierSliceCountComputer);

public:
    static constexpr std::uint32_t ClassId = 0x11872FE1;
    oMETA_CLASS_VIRTUALS()
    void Combine(const oIEntityModifier& a_rModifier) override;
    float m_fAmount = 0.0f;
    float m_fCount = 0.0f;
};
