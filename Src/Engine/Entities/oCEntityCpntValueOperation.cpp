/*
 * Applies one arithmetic operator to two operands and publishes the result as a float and as an
 * int. SetOwner fits each operand's default to its type before the runtime's listeners copy it at
 * link time. While the component is active, a change of either operand runs Recompute, which
 * combines it with the last stored value of the other. The saturating conversion defined here also
 * serves the mixer.
 */
#include "Engine/Entities/oCEntityCpntValueOperation.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oCEnumMetaClass.h"

#include <cmath>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueOperationSettings, oCEntityCpntValueOperationSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueOperation, oCEntityCpntValueOperation::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
// Listed in the order of the enumerators, since a name's position is its stored value. Adding an
// operator means extending the enumeration, this list and the count together; a missing name would
// leave a null pointer here.
const char* const s_apszValueOperations[oEntityCpntValueOperationCount] = {"+", "-", "x", "/", "modulo"};

void RegisterValueOperations(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSEntityCpntValueOperation", "Value Operation", 0x12C1E898,
                           s_apszValueOperations);
}

// Operands of this magnitude or less divide nothing (the float 1e-7).
constexpr float ValueOperationEpsilon = 1e-7f;
} // namespace

// The enumeration's own identifier: the value identifiers' base minus one.
oMETA_ENUM_DEFINE(oSEntityCpntValueOperation, 0x12C1E897, &RegisterValueOperations)

float oEntityCpntValueOperate(oSEntityCpntValueOperation a_eOperation, float a_fA, float a_fB)
{
    switch (a_eOperation)
    {
    case oSEntityCpntValueOperation::Add:
        return a_fA + a_fB;
    case oSEntityCpntValueOperation::Subtract:
        return a_fA - a_fB;
    case oSEntityCpntValueOperation::Multiply:
        return a_fA * a_fB;
    case oSEntityCpntValueOperation::Divide:
        // Testing the magnitude lets negative divisors through: 6 / -2 gives -3. A NaN divisor
        // fails the comparison and gives 0.
        return std::fabs(a_fB) > ValueOperationEpsilon ? a_fA / a_fB : 0.0f;
    case oSEntityCpntValueOperation::Modulo:
        // The result takes the sign of A, so -7 modulo 3 gives -1 and 7 modulo -3 gives 1.
        return std::fabs(a_fB) > ValueOperationEpsilon ? std::fmod(a_fA, a_fB) : 0.0f;
    }
    return 0.0f;
}

std::int32_t oEntityCpntSaturatingInt(float a_fValue)
{
    // Tested first because NaN fails both range comparisons below and would reach the cast, whose
    // result is then undefined.
    if (std::isnan(a_fValue))
        return 0;
    // 2^31 is the first float past the Int range; -2^31 is in it.
    if (a_fValue >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (a_fValue <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    // The value is in range by now, so the cast is well defined: 2.9 gives 2 and -2.9 gives -2,
    // while 3e9 was already held at 2147483647.
    return std::int32_t(a_fValue);
}

void oCEntityCpntValueOperationSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetValueMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Value Operation"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntValueOperationSettings::oCEntityCpntValueOperationSettings() : m_oValueA(this), m_oValueB(this)
{
    // Float matches the initial operand types of 0, so new settings are consistent even before
    // SetOwner runs.
    m_oValueA.m_oDefaultValue.SetFloat(0.0f);
    m_oValueB.m_oDefaultValue.SetFloat(0.0f);
    m_bActivatedOnStart = GetDefaultActivatedOnStart();
}

bool oCEntityCpntValueOperationSettings::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uOperation = std::uint32_t(m_eOperation);
    // The order of these calls is the stored layout and must stay the same for reading and
    // writing. The chain stops at the first failure, and fields already read keep their new
    // values.
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeUInt32(&m_eTypeA, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oValueA, nullptr) || !a_rSerializer.SerializeUInt32(&uOperation, nullptr))
        return false;
    // Any stored number is kept; one outside the five computes 0.
    m_eOperation = oSEntityCpntValueOperation(uOperation);
    return a_rSerializer.SerializeUInt32(&m_eTypeB, nullptr) && a_rSerializer.SerializeObject(&m_oValueB, nullptr);
}

oIMetaClass* oCEntityCpntValueOperationSettings::GetCpntMetaClass() const
{
    return oCEntityCpntValueOperation::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntValueOperationSettings::CreateCpnt() const { return new oCEntityCpntValueOperation(this); }

namespace
{
// The default of an operand typed Float (type 0) or Int, its value kept.
void TypeValueOperand(oCEntityCpntValuePicker& a_rPicker, std::uint32_t a_eType)
{
    oCEntityValueUnion& rDefault = a_rPicker.m_oDefaultValue;
    const bool bFloat = a_eType == 0;
    const oCEntityValueUnion::oEType eWanted = bFloat ? oCEntityValueUnion::oEType::Float : oCEntityValueUnion::oEType::Int;
    // A default that already has the right type is left untouched, which makes repeated SetOwner
    // calls harmless to its value.
    if (rDefault.GetTag() == eWanted)
        return;
    // Int 5 becomes 5.0. Beyond 2^24 a float cannot hold every integer, so 16777217 becomes
    // 16777216.
    if (bFloat)
        rDefault.SetFloat(rDefault.GetTag() == oCEntityValueUnion::oEType::Int ? float(rDefault.AsInt()) : 0.0f);
    else
        rDefault.SetInt(rDefault.GetTag() == oCEntityValueUnion::oEType::Float ? oEntityCpntSaturatingInt(rDefault.AsFloat())
                                                                                : 0);
}
} // namespace

void oCEntityCpntValueOperationSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // Copy-constructing a picker carries its owner pointer along; setting it here makes both
    // pickers point at the settings that hold them.
    m_oValueA.m_pOwner = this;
    m_oValueB.m_pOwner = this;
    TypeValueOperand(m_oValueA, m_eTypeA);
    TypeValueOperand(m_oValueB, m_eTypeB);
    m_oValueA.ResolveRefs();
    m_oValueB.ResolveRefs();
}

void oCEntityCpntValueOperationSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Undoes SetOwner in reverse: the references go before the base class clears the owner.
    m_oValueA.ReleaseRefs();
    m_oValueB.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntOutput* oCEntityCpntValueOperation::GetOutput(std::uint32_t a_uId)
{
    // This is the same number as the mixer's output id. The two do not clash, because an id is
    // looked up within one component.
    if (a_uId == FloatOutputId)
        return &m_oFloatOutput;
    if (a_uId == IntOutputId)
        return &m_oIntOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntValueOperation::_ResolveLinks()
{
    // Only the subscriptions are made here. Without handlers, values that arrive before activation
    // are stored but compute nothing.
    m_oA.Bind(m_pEntity, Settings().m_oValueA);
    m_oB.Bind(m_pEntity, Settings().m_oValueB);
}

void oCEntityCpntValueOperation::_UnresolveLinks()
{
    m_oA.ClearHandler();
    m_oB.ClearHandler();
    m_oA.Unbind();
    m_oB.Unbind();
}

void oCEntityCpntValueOperation::_OnActivate()
{
    m_oA.SetHandler(this, &OnOperandChanged);
    m_oB.SetHandler(this, &OnOperandChanged);
    // Publishes a first result from the stored operands, which may have changed while the handlers
    // were off.
    Recompute();
}

void oCEntityCpntValueOperation::_OnDeactivate()
{
    m_oA.ClearHandler();
    m_oB.ClearHandler();
}

void oCEntityCpntValueOperation::OnOperandChanged(void* a_pThis, const oCEntityValueUnion&)
{
    static_cast<oCEntityCpntValueOperation*>(a_pThis)->Recompute();
}

void oCEntityCpntValueOperation::Recompute()
{
    const oCEntityCpntValueOperationSettings& rSettings = Settings();
    // The getter has to agree with the tag TypeValueOperand gave the default, as that tag is what
    // the listener stores.
    const float fA = rSettings.m_eTypeA == 0 ? m_oA.GetFloat() : float(m_oA.GetInt());
    const float fB = rSettings.m_eTypeB == 0 ? m_oB.GetFloat() : float(m_oB.GetInt());
    // With A the Int 7, B the Float 2 and Divide, the float output gets 3.5 and the int output 3.
    const float fResult = oEntityCpntValueOperate(rSettings.m_eOperation, fA, fB);
    // A receiver may destroy the component.
    if (m_oFloatOutput.PublishFloat(fResult))
        (void)m_oIntOutput.PublishInt(oEntityCpntSaturatingInt(fResult)); // nothing follows
}
