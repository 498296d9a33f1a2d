/*
 * Implements the stored form of the float and vector modifiers, and the rules that fold a series
 * of them into one value. A caller makes a rule, passes modifiers to Combine one at a time and
 * then reads the rule's public result field. The accumulator carries over from call to call, so a
 * new computation needs a fresh rule. If nothing is folded, the result is the starting value,
 * which for the minimum and maximum rules is an extreme float.
 */
#include "Engine/Entities/oCEntityModifiers.h"

#include "Kernel/Serialize/oISerializer.h"

#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityModifier, oIEntityModifier::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityFloatModifier, oCEntityFloatModifier::ClassId, oIEntityModifier,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityVec3Modifier, oCEntityVec3Modifier::ClassId, oIEntityModifier,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIEntityModifierComputer, oIEntityModifierComputer::ClassId, oCNullClass,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityModifierFloatAddComputer, oCEntityModifierFloatAddComputer::ClassId,
                            oIEntityModifierComputer, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityModifierFloatMulComputer, oCEntityModifierFloatMulComputer::ClassId,
                            oIEntityModifierComputer, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityModifierFloatMinComputer, oCEntityModifierFloatMinComputer::ClassId,
                            oIEntityModifierComputer, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityModifierFloatMaxComputer, oCEntityModifierFloatMaxComputer::ClassId,
                            oIEntityModifierComputer, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityModifierVec3AddComputer, oCEntityModifierVec3AddComputer::ClassId,
                            oIEntityModifierComputer, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityModifierSliceCountComputer, oCEntityModifierSliceCountComputer::ClassId,
                            oIEntityModifierComputer, oEMetaRoute::Virtual)

void oIEntityModifier::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Modifier")); }

void oCEntityFloatModifier::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Float Modifier"));
    a_pClass->SetVersion(1, 0);
}

bool oCEntityFloatModifier::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeFloat(&m_fValue, nullptr);
}

void oCEntityVec3Modifier::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Vec3 Modifier"));
    a_pClass->SetVersion(1, 0);
}

bool oCEntityVec3Modifier::Serialize(oISerializer& a_rSerializer)
{
    // Stops at the first component that fails; those before it have already been processed.
    return a_rSerializer.SerializeFloat(&m_v3Value.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v3Value.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v3Value.m_fZ, nullptr);
}

namespace
{
// The cast is unchecked, so a modifier of another class must not get here; each float rule reads
// its value through this function.
float oModifierFloat(const oIEntityModifier& a_rModifier)
{
    return static_cast<const oCEntityFloatModifier&>(a_rModifier).m_fValue;
}
} // namespace

void oCEntityModifierFloatAddComputer::Combine(const oIEntityModifier& a_rModifier)
{
    m_fResult = oModifierFloat(a_rModifier) + m_fResult;
}

// Factors 0.5 and 3 give 1 → 0.5 → 1.5; a single factor of 0 makes the result 0 for any finite
// factors.
void oCEntityModifierFloatMulComputer::Combine(const oIEntityModifier& a_rModifier)
{
    m_fResult = oModifierFloat(a_rModifier) * m_fResult;
}

void oCEntityModifierFloatMinComputer::Combine(const oIEntityModifier& a_rModifier)
{
    const float f = oModifierFloat(a_rModifier);
    if (f < m_fResult)
        m_fResult = f;
}

void oCEntityModifierFloatMaxComputer::Combine(const oIEntityModifier& a_rModifier)
{
    const float f = oModifierFloat(a_rModifier);
    if (f > m_fResult)
        m_fResult = f;
}

void oCEntityModifierVec3AddComputer::Combine(const oIEntityModifier& a_rModifier)
{
    const oCVec3& v = static_cast<const oCEntityVec3Modifier&>(a_rModifier).m_v3Value;
    m_v3Result.m_fX = v.m_fX + m_v3Result.m_fX;
    m_v3Result.m_fY = v.m_fY + m_v3Result.m_fY;
    m_v3Result.m_fZ = v.m_fZ + m_v3Result.m_fZ;
}

// With an amount of 10, modifiers 3 and 4 give quotients 3.33 and 2.5, which add 3 and 2, so
// m_fCount ends at 5. A negative amount lowers the count: -10 with 3 adds -3.
void oCEntityModifierSliceCountComputer::Combine(const oIEntityModifier& a_rModifier)
{
    const float f = oModifierFloat(a_rModifier);
    // Written as a negated comparison so that a NaN is rejected too; it also keeps a zero divisor
    // away from the division.
    if (!(f > 0.0f))
        return;
    // The quotient is truncated as an integer; one outside its range (or a
    // NaN amount) would be undefined to convert, so it is bounded first.
    const float d = std::trunc(m_fAmount / f);
    // Stays 0 when the quotient is NaN, since that fails the comparisons below, d == d included.
    // The upper bound is tested against 2147483648 because a float cannot hold 2147483647 exactly.
    std::int32_t i = 0;
    if (d >= 2147483648.0f)
        i = 2147483647;
    else if (d <= -2147483648.0f)
        i = -2147483647 - 1;
    else if (d == d)
        i = std::int32_t(d);
    // The sum is a float, so counts above 16777216 may be rounded.
    m_fCount = m_fCount + float(i);
}
