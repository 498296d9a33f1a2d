/*
 * Gives serialisable objects their default behaviour and handles their lifetime through the meta
 * class. Creation checks that the class can be built before the meta class constructs it;
 * destruction ends the object and frees its aligned block.
 */
#include "Common/Files/oISerializable.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Memory/oMemoryManager.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oISerializable, oISerializable::ClassId, oCNullClass, oEMetaRoute::Virtual)

void oISerializable::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Serializable"));
}

bool oISerializable::Serialize(oISerializer&)
{
    return true;
}

bool oISerializable::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The length is tested first, so memcmp never reads past the end of a shorter name.
    if (a_rContext.m_sStoredName.Length() == 8 && std::memcmp(a_rContext.m_sStoredName.GetText(), "oIObject", 8) == 0 &&
        a_rContext.m_oStoredVersion.m_uMajor == 1 && a_rContext.m_oStoredVersion.m_uMinor == 0)
    {
        a_rContext.m_sStoredName.Assign(oSStringRef("oIApiObject"));
        return true;
    }
    return false;
}

void oISerializable::OnPostLoad(oISerializerPostLoad&) {}

void oISerializable::AppendLabel(oCTString<char>& a_rOut) const
{
    oIMetaClass* pClass = GetMetaClass();
    if (pClass && pClass != oMetaClassNotCreated())
        a_rOut.Append(pClass->GetDisplayName());
}

void oDestroySerializable(oISerializable* a_pObject)
{
    if (!a_pObject)
        return;
    // Casting to void* yields the start of the most derived object, the address to free. It relies
    // on the object's dynamic type, so it must come before the destructor call.
    void* pBlock = dynamic_cast<void*>(a_pObject);
    a_pObject->~oISerializable();
    oAlignedFree(pBlock);
}

bool oIsCreatableSerializableClass(oIMetaClass* a_pClass)
{
    oIMetaClass* pSerializable = oISerializable::GetStaticMetaClass();
    // The not-created marker is not null, so both meta classes need the two tests.
    if (!a_pClass || a_pClass == oMetaClassNotCreated() || !pSerializable || pSerializable == oMetaClassNotCreated())
        return false;
    if (!a_pClass->IsKindOf(pSerializable) || a_pClass->HasFlag(oEMetaItemFlag::Abstract))
        return false;
    const oSMetaSizeAlign* pSizeAlign = a_pClass->GetSizeAlign();
    // Storage smaller than the base could not hold the object that oCreateSerializable returns.
    return pSizeAlign && pSizeAlign->m_uSize >= sizeof(oISerializable);
}

oISerializable* oCreateSerializable(oIMetaClass* a_pClass)
{
    if (!oIsCreatableSerializableClass(a_pClass))
        return nullptr;
    void* pStorage = a_pClass->CreateInstance();
    // The meta class constructs the most derived class in the storage; its
    // oISerializable part starts there (see the class comment).
    return static_cast<oISerializable*>(pStorage);
}
