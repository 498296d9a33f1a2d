#include "Common/Reflection/oIMetaField.h"

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaConstraint.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaCopyRefusal.h"

#include <cstring>

oIMetaField::~oIMetaField()
{
    DeleteConstraints(false);
}

void oIMetaField::Reset()
{
    oIMetaMember::Reset();
    DeleteConstraints(true);
}

std::int32_t oIMetaField::GetArraySize(const void*) const
{
    return -1;
}

void oIMetaField::DeleteConstraints(bool a_bCallResetHooks)
{
    for (std::uint32_t i = 0; i < m_vpConstraints.Count(); ++i)
    {
        if (a_bCallResetHooks)
            m_vpConstraints[i]->Reset();
        oMetaDelete(m_vpConstraints[i]);
    }
    m_vpConstraints.Clear();
}

oIMetaConstraint* oIMetaField::AddConstraint(oIMetaConstraint* a_pConstraint)
{
    m_vpConstraints.Add(a_pConstraint);
    return a_pConstraint;
}

bool oIMetaField::ApplyConstraints(oCVariant& a_rValue)
{
    for (std::uint32_t i = 0; i < m_vpConstraints.Count(); ++i)
    {
        if (!m_vpConstraints[i]->Apply(a_rValue))
            return false;
    }
    return true;
}

void oIMetaField::SetValueConstrained(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex,
                                      std::int32_t a_iContext)
{
    // An empty variant holds no value to store: nothing is written, with or
    // without constraints (SetValue would read through its null value).
    if (!a_rIn.HasValue())
        return;
    if (m_vpConstraints.Count() == 0)
    {
        SetValue(a_pObject, a_rIn, a_iIndex, a_iContext);
        return;
    }
    // Tools and scripts write through here at high rates: a value small
    // enough is copied into a local buffer rather than onto the heap. The
    // copy is constructed and destroyed through the type, or, for a value
    // that is its bytes alone (always copied), copied as bytes; a constraint
    // that replaces the variant's value leaves its owned value to the
    // variant.
    oIMetaType* pType = a_rIn.GetType();
    const bool bBytes = pType->CopiesAsBytes();
    if (!bBytes && !oMetaCheckCopy(pType))
        return;
    const oSMetaSizeAlign* pSize = pType->GetSizeAlign();
    alignas(16) unsigned char aLocal[64];
    if (pSize->m_uSize <= sizeof(aLocal) && pSize->m_uAlign <= 16)
    {
        if (bBytes)
            std::memcpy(aLocal, a_rIn.GetValue(), pSize->m_uSize);
        else
            pType->CopyConstruct(aLocal, a_rIn.GetValue());
        {
            oCVariant oCopy(aLocal, pType);
            ApplyConstraints(oCopy);
            SetValue(a_pObject, oCopy, a_iIndex, a_iContext);
        }
        if (!bBytes)
            pType->Destruct(aLocal);
        return;
    }
    oCVariant oCopy;
    oCopy.AssignCopy(a_rIn);
    ApplyConstraints(oCopy);
    SetValue(a_pObject, oCopy, a_iIndex, a_iContext);
}
