/*
 * Creates parameter bloc definitions, finds them by key and fills bloc values from them. The
 * registry keeps its entries sorted by key for the binary search, while a slot records creation
 * order and stays fixed as entries move. Values start as a copy of a definition and are then
 * independent of it. Only parameters are serialized, so key and slot must come from InitFromDef.
 */
#include "Engine/Render/Resources/Shaders/oCShaderParamBloc.h"

#include "Kernel/Containers/oBinarySearch.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Kernel/Serialize/oISerializer.h"

#include <new>

oMETA_CLASS_DEFINE_CONCRETE(oCShaderParamBlocDef, oCShaderParamBlocDef::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCShaderParamBlocValues, oCShaderParamBlocValues::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCShaderParamBlocDef::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Shaders params bloc definition"));
}

bool oCShaderParamBlocDef::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeObject(&m_oParams, nullptr);
}

void oCShaderParamBlocValues::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Shaders params bloc values"));
}

oCShaderParamBlocValues::~oCShaderParamBlocValues()
{
    m_oParams.Clear();
    m_pDef.Release();
}

void oCShaderParamBlocValues::InitFromDef(const oCShaderParamBlocDef& a_rDef)
{
    // m_pDef isn't set here, so the values hold no reference on the definition; the changed mark
    // and the stamp are left as they were.
    m_uKey = a_rDef.m_uKey;
    m_uSlot = a_rDef.m_uSlot;
    m_oParams.CopyFrom(a_rDef.m_oParams);
}

void oCShaderParamBlocValues::ClearChanged()
{
    const oIRenderModule* pModule = oIRenderModule::GetInstance();
    ClearChanged(pModule ? pModule->GetRenderCounter() : 0);
}

bool oCShaderParamBlocValues::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeObject(&m_oParams, nullptr);
}

oCShaderParamBlocRegistry::~oCShaderParamBlocRegistry()
{
    // Entries are plain pointers, so clearing the vector alone would leak the definitions.
    for (oSEntry& rEntry : m_vEntries)
        oDestroySerializable(rEntry.m_pDef);
    m_vEntries.Clear();
}

oCShaderParamBlocDef* oCShaderParamBlocRegistry::CreateDef(const oSStringRef& a_rName, std::uint32_t a_uKey)
{
    // The object is built in aligned raw memory, so it is ended through oDestroySerializable and
    // not with delete.
    oCShaderParamBlocDef* pDef =
        ::new (oAlignedMalloc(sizeof(oCShaderParamBlocDef), alignof(oCShaderParamBlocDef))) oCShaderParamBlocDef();
    pDef->SetKeyAndName(a_rName, a_uKey);
    // As owner, the registry is told when the last reference goes, and its empty OnNoReference
    // keeps the definition alive.
    pDef->SetOwner(this);
    pDef->m_uSlot = m_uCount++;
    // Creating key 30 and then key 10 gives them slots 0 and 1, but the entries are ordered 10,
    // 30.
    const std::uint32_t uAt = oUpperBoundBy(a_uKey, m_vEntries.Data(), m_vEntries.Count(),
                                            [](const oSEntry& a_rEntry) { return a_rEntry.m_uKey; });
    m_vEntries.Insert(uAt, oSEntry{a_uKey, pDef});
    return pDef;
}

oCShaderParamBlocDef* oCShaderParamBlocRegistry::FindDef(std::uint32_t a_uKey) const
{
    // The search takes the last index, not the count; an empty registry passes -1.
    const std::int32_t iFound =
        oBinarySearchInt(a_uKey, m_vEntries.Data(), static_cast<std::int32_t>(m_vEntries.Count()) - 1);
    return iFound < 0 ? nullptr : m_vEntries[static_cast<std::uint32_t>(iFound)].m_pDef;
}

oCShaderParamBlocRegistry& oCShaderParamBlocRegistry::Get()
{
    static oCShaderParamBlocRegistry s_oRegistry;
    return s_oRegistry;
}
