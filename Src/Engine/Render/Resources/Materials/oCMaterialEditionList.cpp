/*
 * Implements a list of materials that a level exposes for editing. Each entry pairs a material
 * reference with a definition, and both ways of filling the reference, a read and the editor's
 * setter, end in Bind, which loads the material and attaches the definition to it. The game object
 * owns its entries through raw pointers, so it destroys them itself, both on destruction and
 * before a read replaces them.
 */
#include "Engine/Render/Resources/Materials/oCMaterialEditionList.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMaterialEditionListEntry, oCMaterialEditionListEntry::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialEditionListGo, oCMaterialEditionListGo::ClassId, oCGameObject, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCMaterialEditionListEntry*)

void oCMaterialEditionListEntry::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCMaterialEditionListEntry;
    a_pClass->SetLabel(oSStringRef("Material entry"));
    a_pClass->SetVersion(1, 0);
    // The reference is edited through its setter rather than as a plain attribute, so that a
    // change also rebinds the definition.
    oCreateMetaProperty<C>(0, "GetMaterialRef/SetMaterialRef", &C::GetMaterialRef, &C::SetMaterialRef)
        ->SetLabel("Material entry");
    oCreateMetaProperty<C>(0, "GetMaterial/SetMaterial", &C::GetMaterial, &C::SetMaterial)->SetLabel("Material");
}

bool oCMaterialEditionListEntry::Serialize(oISerializer& a_rSerializer)
{
    if (!m_rMaterial.Serialize(a_rSerializer))
        return false;
    // The definition is not stored, so a read has to rebuild it from the reference; a write leaves
    // it alone.
    if (!a_rSerializer.IsWriting())
        Bind();
    return true;
}

void oCMaterialEditionListEntry::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(m_rMaterial.GetPath());
}

void oCMaterialEditionListEntry::SetMaterialRef(const oCTResourceRef<oCMaterial>& a_rRef)
{
    m_rMaterial = a_rRef;
    Bind();
}

void oCMaterialEditionListEntry::Bind()
{
    if (m_rMaterial.IsEmpty())
        return;
    const std::uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT | oRESOURCE_KEEP_SOURCE;
    // Resolving comes first because the next line takes the resource out of the reference. If that
    // yields null, SetMaterial detaches the definition.
    m_rMaterial.Resolve(&uFlags);
    m_oDef.SetMaterial(m_rMaterial.GetResource());
}

void oCMaterialEditionListGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCMaterialEditionListGo;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<oCTVector<oCMaterialEditionListEntry*>, C>(pRow, "m_vpMaterials",
                                                                     oMETA_OFFSETOF(C, m_vpMaterials));
}

oCMaterialEditionListGo::~oCMaterialEditionListGo()
{
    for (oCMaterialEditionListEntry* pEntry : m_vpMaterials)
        oDestroySerializable(pEntry);
    m_vpMaterials.Clear();
}

bool oCMaterialEditionListGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oCGameObject::Serialize(a_rSerializer))
        return false;
    if (!a_rSerializer.IsWriting())
    {
        // The vector does not delete what it points to, so the old entries are destroyed before
        // the read fills it anew.
        for (oCMaterialEditionListEntry* pEntry : m_vpMaterials)
            oDestroySerializable(pEntry);
        m_vpMaterials.Clear();
    }
    const bool bOk = oTSerializeOwnedVector(a_rSerializer, m_vpMaterials, "m_vpMaterials");
    if (!a_rSerializer.IsWriting())
    {
        // Squeezes out null entries in place, keeping the order, even after a failed read. With A,
        // null, B the loop leaves A, B, B and uKept at 2, and the truncation then gives A, B.
        std::uint32_t uKept = 0;
        for (std::uint32_t i = 0; i < m_vpMaterials.Count(); ++i)
            if (m_vpMaterials[i])
                m_vpMaterials[uKept++] = m_vpMaterials[i];
        m_vpMaterials.Truncate(uKept);
    }
    return bOk;
}
