/*
 * Writes and reads an object field by field, using reflection to find the fields and a text access
 * to process each value. Process is the entry point and branches on the direction of the
 * serializer. Both directions pass single values through oProcessElement, which wraps a value in a
 * subject that names its field. The reader also uses oFindStoredField to match stored data to the
 * current class, and oSkipValues to consume what has no place there. The order of the serializer
 * calls is the format, so oWriteFields and oReadFields must change together. A per-thread counter
 * bounds how deep reads nest.
 */
#include "Common/Reflection/oCMetaFieldsTextSerializationAccess.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oCRecSubject.h"
#include "Common/Reflection/oIMetaAdapter.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oMetaMemberAdapters.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oMetaTypeKeySerialize.h"

namespace
{
// How deep the reads of nested field lists go on this thread.
thread_local std::uint32_t t_uReadDepth = 0;

// Counts one level of nested reading for as long as it lives, so that each return path of the
// reader gives the level back.
class oCReadDepthGuard
{
public:
    // At a depth of 31 the guard still enters and raises it to 32; the next one finds 32 and is
    // refused.
    oCReadDepthGuard() : m_bEntered(t_uReadDepth < oCMetaFieldsTextSerializationAccess::MaxReadDepth)
    {
        if (m_bEntered)
            ++t_uReadDepth;
    }
    ~oCReadDepthGuard()
    {
        // A refused guard never raised the counter, so lowering it here would let later reads go
        // too deep.
        if (m_bEntered)
            --t_uReadDepth;
    }
    bool IsEntered() const { return m_bEntered; }

private:
    bool m_bEntered;
};

// One element of a field (a_iIndex -1 for a plain field) through the access.
// An attribute's value is read in place; a property's value is an owned
// copy, read whole and then handed to its setter.
bool oProcessElement(oISerializer& a_rSerializer, oITextSerializationAccess* a_pAccess, oIMetaField* a_pField,
                     void* a_pObject, std::int32_t a_iIndex, const char* a_pName)
{
    oCRecSubject oSubject;
    // On reading, too, the current value is fetched first: it supplies the type and the storage
    // that the access then fills.
    a_pField->GetValue(a_pObject, oSubject.m_oValue, a_iIndex, 0);
    if (!oSubject.m_oValue.HasValue())
        return false;
    oSubject.m_pAspect = oSubject.m_oValue.GetType()->GetDefaultAspect();
    // The access receives the field and index along with the value, so it can tell which member it
    // is working on.
    oSubject.m_pDisplayedMember = a_pField;
    oSubject.m_pAccessMember = a_pField;
    oSubject.m_iIndex = a_iIndex;
    if (!a_pAccess->Process(a_rSerializer, oSubject, a_pName))
        return false;
    // The setter runs only after the whole value was read, so a failed read never hands it a
    // half-filled copy. Attributes need no such step because their storage was filled directly.
    if (!a_rSerializer.IsWriting() && a_pField->GetKind() == oEMetaItemKind::Property)
        a_pField->SetValue(a_pObject, oSubject.m_oValue, a_iIndex, 0);
    return true;
}

// Reads a_uCount stored values of a_pType into one temporary and drops
// them. Nothing is allocated for a count of 0.
bool oSkipValues(oISerializer& a_rSerializer, oIMetaType* a_pType, oITextSerializationAccess* a_pAccess,
                 std::uint32_t a_uCount)
{
    if (a_uCount == 0)
        return true;
    void* pTemporary = a_pType->Allocate();
    if (!pTemporary)
        return false;
    // The temporary must be a constructed value before an access reads into it. It is reused for
    // each skipped value, so skipping 1000 values still takes one allocation.
    a_pType->Construct(pTemporary);
    bool bResult = true;
    {
        // The inner scope ends the subject, which refers to the temporary, before the temporary is
        // destroyed and freed.
        oCSubject oSubject(oCVariant(pTemporary, a_pType), nullptr, 0);
        for (std::uint32_t i = 0; i < a_uCount && bResult; ++i)
            bResult = a_pAccess->Process(a_rSerializer, oSubject, "");
    }
    // Reached after a failed read as well, because the loop stops through bResult instead of
    // returning.
    a_pType->Destruct(pTemporary);
    a_pType->Free(pTemporary);
    return bResult;
}

bool oWriteFields(oISerializer& a_rSerializer, oIMetaClass* a_pClass, void* a_pObject)
{
    oCTVector<oIMetaField*> vAll;
    // The flag true includes the fields of the bases.
    a_pClass->CollectFields(vAll, true);
    oCTVector<oIMetaField*> vSaved;
    for (std::uint32_t i = 0; i < vAll.Count(); ++i)
        if (vAll[i]->HasFlag(oEMetaItemFlag::SavedById))
            vSaved.Add(vAll[i]);

    // The count is stored ahead of the fields, which is why the saved ones are gathered in a list
    // of their own first.
    std::uint32_t uCount = vSaved.Count();
    if (!a_rSerializer.SerializeUInt32(&uCount, "Fields count"))
        return false;
    for (std::uint32_t f = 0; f < vSaved.Count(); ++f)
    {
        oIMetaField* pField = vSaved[f];
        oIMetaType* pValueType = pField->GetValueType();
        oITextSerializationAccess* pAccess = pValueType ? oFindTextSerializationAccess(pField, pValueType) : nullptr;
        // A field without an access fails the whole write. Skipping it would leave fewer fields
        // than the count already stored.
        if (!pAccess)
            return false;
        std::uint32_t uId = pField->GetId();
        if (!a_rSerializer.SerializeUInt32(&uId, "Field id"))
            return false;
        oSMetaTypeKey oKey;
        // The key lets a reader whose class no longer has this field find a type with which to
        // consume the value.
        pValueType->PushTypeKey(oKey);
        if (!oSerializeTypeKey(a_rSerializer, oKey))
            return false;
        bool bIndexed = pField->IsArray();
        if (!a_rSerializer.SerializeBool(&bIndexed, "Field indexed"))
            return false;
        if (!bIndexed)
        {
            if (!oProcessElement(a_rSerializer, pAccess, pField, a_pObject, -1, "Field value"))
                return false;
            continue;
        }
        const std::int32_t iSize = pField->GetArraySize(a_pObject);
        // A negative size is stored as 0, so the field is still listed but has no values.
        std::uint32_t uMax = iSize > 0 ? static_cast<std::uint32_t>(iSize) : 0u;
        if (!a_rSerializer.SerializeUInt32(&uMax, "Field index max"))
            return false;
        for (std::uint32_t i = 0; i < uMax; ++i)
            if (!oProcessElement(a_rSerializer, pAccess, pField, a_pObject, static_cast<std::int32_t>(i), "Field value"))
                return false;
    }
    return true;
}

// The field a stored field reads into: same identifier and same value type
// key; an attribute, or a plain property that is saved (the writer stores
// it) and has a setter. Null when the class has none.
oIMetaField* oFindStoredField(oIMetaClass* a_pClass, std::uint32_t a_uId, const oSMetaTypeKey& a_rKey)
{
    // The flag true makes inherited members findable, matching the writer, which stores the fields
    // of the bases too.
    oIMetaMember* pMember = a_pClass->FindMemberById(a_uId, true);
    if (!pMember || !pMember->GetValueType())
        return nullptr;
    // This check makes the cast to oIMetaField below valid, as an identifier may now belong to
    // another kind of member.
    const oEMetaItemKind eKind = pMember->GetKind();
    if (eKind != oEMetaItemKind::Attribute && eKind != oEMetaItemKind::Property)
        return nullptr;
    oIMetaField* pField = static_cast<oIMetaField*>(pMember);
    // The getter is needed even for reading, because oProcessElement obtains the copy to fill
    // through it. Attributes skip these tests, so one that is no longer flagged SavedById still
    // takes its stored value.
    if (eKind == oEMetaItemKind::Property &&
        (!pField->HasFlag(oEMetaItemFlag::SavedById) || pField->IsArray() || !pField->IsWritable() ||
         !static_cast<oIMetaProperty*>(pField)->HasGetter()))
        return nullptr;
    oSMetaTypeKey oCurrent;
    pField->GetValueType()->PushTypeKey(oCurrent);
    // Without equal keys, the member's access would read data laid out for another type and lose
    // its place in the stream.
    if (!(oCurrent == a_rKey))
        return nullptr;
    return pField;
}

bool oReadFields(oISerializer& a_rSerializer, oIMetaClass* a_pClass, void* a_pObject)
{
    std::uint32_t uFields = 0;
    if (!a_rSerializer.SerializeUInt32(&uFields, "Fields count"))
        return false;
    for (std::uint32_t f = 0; f < uFields; ++f)
    {
        std::uint32_t uId = 0;
        oSMetaTypeKey oKey;
        bool bIndexed = false;
        // A plain field stores no count, so 1 stands unless an indexed field replaces it below.
        std::uint32_t uStored = 1;
        if (!a_rSerializer.SerializeUInt32(&uId, "Field id") || !oSerializeTypeKey(a_rSerializer, oKey) ||
            !a_rSerializer.SerializeBool(&bIndexed, "Field indexed"))
            return false;
        if (bIndexed && !a_rSerializer.SerializeUInt32(&uStored, "Field index max"))
            return false;

        if (oIMetaField* pField = oFindStoredField(a_pClass, uId, oKey))
        {
            oIMetaType* pValueType = pField->GetValueType();
            oITextSerializationAccess* pAccess = oFindTextSerializationAccess(pField, pValueType);
            if (!pAccess)
                return false;
            // A field that was stored as an array but is now plain takes the first value: with 5
            // stored, 1 is read and 4 are skipped. With 0 stored, the field keeps its current
            // value.
            std::uint32_t uInto = uStored < 1 ? uStored : 1;
            if (pField->IsArray())
            {
                const std::int32_t iSize = pField->GetArraySize(a_pObject);
                const std::uint32_t uSize = iSize > 0 ? static_cast<std::uint32_t>(iSize) : 0u;
                // The smaller count wins. With 5 stored and 3 elements, 3 are read and 2 skipped;
                // with 2 stored and 3 elements, the last element keeps its value.
                uInto = uStored < uSize ? uStored : uSize;
                for (std::uint32_t i = 0; i < uInto; ++i)
                    if (!oProcessElement(a_rSerializer, pAccess, pField, a_pObject, static_cast<std::int32_t>(i), ""))
                        return false;
            }
            else if (uInto == 1 && !oProcessElement(a_rSerializer, pAccess, pField, a_pObject, -1, ""))
                return false;
            // Consuming the surplus puts the serializer at the next field's identifier. The
            // difference cannot wrap, since uInto is at most uStored.
            if (!oSkipValues(a_rSerializer, pValueType, pAccess, uStored - uInto))
                return false;
            continue;
        }

        // Nothing to read into: the values still have to be consumed, in
        // the type they were stored with.
        oIMetaClass* pStoredType = oFindMetaClassByKey(oKey);
        // An abstract class cannot supply the temporary that skipping needs, and without a type
        // the length of the stored value is unknown.
        if (!pStoredType || pStoredType->HasFlag(oEMetaItemFlag::Abstract))
            return false;
        // There is no field to ask, so the access comes from the stored type alone.
        oITextSerializationAccess* pAccess = oFindTextSerializationAccess(nullptr, pStoredType);
        if (!pAccess || !oSkipValues(a_rSerializer, pStoredType, pAccess, uStored))
            return false;
    }
    return true;
}
} // namespace

oITextSerializationAccess* oFindTextSerializationAccess(oIMetaField* a_pField, oIMetaType* a_pValueType)
{
    oIMetaAspect* pAspect = a_pValueType->GetDefaultAspect();
    // The field's own adapter has priority, so one member can be serialised differently from
    // others of its type. Writer and reader both choose through this function, which keeps the two
    // in step.
    if (a_pField)
        if (void* pAccess = oFindMemberAccess(a_pField, oITextSerializationAccess::StaticClassId, pAspect))
            return static_cast<oITextSerializationAccess*>(pAccess);
    oIMetaAdapter* pAdapter = a_pValueType->FindAdapter(oITextSerializationAccess::GetStaticMetaClass(), pAspect, true);
    return pAdapter ? static_cast<oITextSerializationAccess*>(pAdapter->GetAccess()) : nullptr;
}

bool oCMetaFieldsTextSerializationAccess::Process(oISerializer& a_rSerializer, oCSubject& a_rSubject, const char*)
{
    oIMetaType* pType = a_rSubject.m_oValue.GetType();
    void* pObject = a_rSubject.m_oValue.GetValue();
    // Only a type object that is itself a class passes; the cast below depends on it.
    if (!pType || !pObject || pType->GetKind() != oEMetaItemKind::Class)
        return false;
    oIMetaClass* pClass = static_cast<oIMetaClass*>(pType);
    if (a_rSerializer.IsWriting())
        return oWriteFields(a_rSerializer, pClass, pObject);
    // The guard has to stay a named local so that it lives until oReadFields returns. Nested lists
    // come back through this method and so add to the count, while writing returns earlier and is
    // not counted.
    const oCReadDepthGuard oDepth;
    return oDepth.IsEntered() && oReadFields(a_rSerializer, pClass, pObject);
}
