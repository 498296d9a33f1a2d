/*
 * Holds one value meant for a reflected field of another object, and stores it together with that
 * field's identity. Bind picks the field and constructs a value of its type; Serialize writes
 * both, or looks the field up again and rebuilds the value when reading; Apply hands the value to
 * a target object. Field and value are restored in separate steps, so IsValid compares their types
 * before Apply uses them.
 */
#include "Engine/World/GameObjects/Values/oCExternalValue.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaFieldsTextSerializationAccess.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oMetaTypeKeySerialize.h"

oMETA_CLASS_DEFINE_CONCRETE(oCExternalValue, oCExternalValue::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
// How a value of the type is stored: through the type's text-serialisation
// access, or as an embedded object for serialisable classes. Types with
// neither cannot be stored.
enum class oEExternalValueForm
{
    None,
    Access,
    Object,
};

oEExternalValueForm oExternalValueForm(oIMetaType* a_pType, oITextSerializationAccess*& a_rpAccess)
{
    // Text access wins when a type offers both forms. Writer and reader both choose through this
    // function, so the form follows from the type and is not recorded in the data.
    a_rpAccess = oFindTextSerializationAccess(nullptr, a_pType);
    if (a_rpAccess)
        return oEExternalValueForm::Access;
    if (a_pType->GetKind() == oEMetaItemKind::Class &&
        static_cast<oIMetaClass*>(a_pType)->IsKindOf(oISerializable::GetStaticMetaClass()))
        return oEExternalValueForm::Object;
    return oEExternalValueForm::None;
}

bool oProcessExternalValue(oISerializer& a_rSerializer, oIMetaType* a_pType, void* a_pValue)
{
    oITextSerializationAccess* pAccess = nullptr;
    switch (oExternalValueForm(a_pType, pAccess))
    {
    case oEExternalValueForm::Access:
    {
        oCSubject oSubject(oCVariant(a_pValue, a_pType), a_pType->GetDefaultAspect(), 0);
        return pAccess->Process(a_rSerializer, oSubject, "Value");
    }
    case oEExternalValueForm::Object:
        // The cast from void* keeps the address, so the oISerializable part must begin exactly
        // where the value begins.
        return a_rSerializer.SerializeObject(static_cast<oISerializable*>(a_pValue), "Value");
    case oEExternalValueForm::None:
        break;
    }
    return false;
}

bool oWriteExternalVariant(oISerializer& a_rSerializer, const oCVariant& a_rValue)
{
    bool bHasValue = a_rValue.HasValue() && a_rValue.GetType();
    if (!a_rSerializer.SerializeBool(&bHasValue, nullptr))
        return false;
    if (!bHasValue)
        return true;
    oSMetaTypeKey oKey;
    // The key goes before the value because the reader must know the type before it can construct
    // anything to read into.
    a_rValue.GetType()->PushTypeKey(oKey);
    return oSerializeTypeKey(a_rSerializer, oKey) &&
           oProcessExternalValue(a_rSerializer, a_rValue.GetType(), a_rValue.GetValue());
}

// Reads the stored value into a new owned value of the stored type; the
// variant is emptied first and keeps nothing of a failed read.
bool oReadExternalVariant(oISerializer& a_rSerializer, oCVariant& a_rValue)
{
    a_rValue.Release();
    bool bHasValue = false;
    if (!a_rSerializer.SerializeBool(&bHasValue, nullptr))
        return false;
    // A stored "no value" is a successful read that leaves the variant empty, not a failure.
    if (!bHasValue)
        return true;
    oSMetaTypeKey oKey;
    if (!oSerializeTypeKey(a_rSerializer, oKey))
        return false;
    oIMetaClass* pType = oFindMetaClassByKey(oKey);
    if (!pType || pType->HasFlag(oEMetaItemFlag::Abstract))
        return false;
    oITextSerializationAccess* pAccess = nullptr;
    const oEExternalValueForm eForm = oExternalValueForm(pType, pAccess);
    // Tested before Allocate, so a refusal here has nothing to free.
    if (eForm == oEExternalValueForm::None ||
        (eForm == oEExternalValueForm::Object && !oIsCreatableSerializableClass(pType)))
        return false;
    void* pValue = pType->Allocate();
    if (!pValue)
        return false;
    pType->Construct(pValue);
    if (!oProcessExternalValue(a_rSerializer, pType, pValue))
    {
        // The value is constructed but no variant holds it yet, so it has to be deleted here.
        oDeleteMetaValue(pType, pValue);
        return false;
    }
    a_rValue.Set(pValue, pType, true);
    return true;
}
} // namespace

void oCExternalValue::RegisterMembers(oCMetaClass* /*a_pClass*/)
{
    using C = oCExternalValue;
    auto* pValue = oCreateMetaAttribute<oCVariant, C>(ValueMemberId, "m_oValue", oMETA_OFFSETOF(C, m_oValue));
    pValue->SetFlag(oEMetaItemFlag::ReadOnlyForEditing, true);
}

std::uint32_t oCExternalValue::GetFieldId() const
{
    return m_pField ? m_pField->GetId() : 0;
}

bool oCExternalValue::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uFieldId = GetFieldId();
    std::uint32_t uClassId = m_pField && m_pField->GetOwner() ? m_pField->GetOwner()->GetId() : 0;
    if (!a_rSerializer.SerializeUInt32(&uFieldId, nullptr) || !a_rSerializer.SerializeUInt32(&uClassId, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
    {
        // Dropped before the lookup, so a failed one leaves no field and IsValid answers false,
        // even though m_oValue still holds its earlier value at that point.
        m_pField = nullptr;
        // Two zeros are what an unbound value writes, and they load as unbound. If just one id is
        // zero, the lookup still runs and has to succeed.
        if (uFieldId != 0 || uClassId != 0)
        {
            oIMetaClass* pClass = oFindMetaClassById(uClassId);
            oIMetaMember* pMember = pClass ? pClass->FindMemberById(uFieldId, true) : nullptr;
            // The kind test makes the downcast below valid, since a class can also have members
            // that are not fields, such as methods.
            if (!pMember ||
                (pMember->GetKind() != oEMetaItemKind::Attribute && pMember->GetKind() != oEMetaItemKind::Property))
                return false;
            m_pField = static_cast<oIMetaField*>(pMember);
        }
    }
    // Keeps its place in the stored order: zero is written, and whatever is read is ignored.
    std::uint32_t uUnused = 0;
    if (!a_rSerializer.SerializeUInt32(&uUnused, nullptr))
        return false;
    return a_rSerializer.IsWriting() ? oWriteExternalVariant(a_rSerializer, m_oValue)
                                     : oReadExternalVariant(a_rSerializer, m_oValue);
}

void oCExternalValue::Bind(oIMetaField* a_pField)
{
    m_pField = a_pField;
    // Emptied before the type is examined, so after any early return below IsValid answers false
    // and Apply does nothing, even though a non-null field stays bound.
    m_oValue.Release();
    oIMetaType* pType = a_pField ? a_pField->GetValueType() : nullptr;
    if (!pType || pType->HasFlag(oEMetaItemFlag::Abstract))
        return;
    void* pValue = pType->Allocate();
    if (!pValue)
        return;
    pType->Construct(pValue);
    m_oValue.Set(pValue, pType, true);
}

bool oCExternalValue::IsValid() const
{
    // The types must be the same object, not merely related: a loaded value brings its type from
    // its own stored key, which need not agree with the field's.
    return m_pField && m_oValue.HasValue() && m_oValue.GetType() && m_oValue.GetType() == m_pField->GetValueType();
}

void oCExternalValue::Apply(oISerializable* a_pTarget) const
{
    if (!a_pTarget || !IsValid())
        return;
    // A stored field names its class; written into an object of another
    // class it would land at an offset that means something else there.
    oIMetaClass* pTargetClass = a_pTarget->GetMetaClass();
    if (!pTargetClass || !m_pField->GetOwner() || !pTargetClass->IsKindOf(m_pField->GetOwner()))
        return;
    m_pField->SetValueConstrained(a_pTarget, m_oValue, -1, 0);
}
