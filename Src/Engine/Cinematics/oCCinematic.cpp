#include "Engine/Cinematics/oCCinematic.h"

void oCCinematic::AddOwner(void* a_pObject, oIMetaClass* a_pClass)
{
    if (!a_pObject || !a_pClass)
        return;
    for (const oSOwner& rOwner : m_vOwners)
        if (rOwner.m_pObject == a_pObject)
            return;
    m_vOwners.Add(oSOwner{a_pObject, a_pClass});
}

void oCCinematic::RemoveOwner(void* a_pObject)
{
    for (std::uint32_t i = 0; i < m_vOwners.Count(); ++i)
        if (m_vOwners[i].m_pObject == a_pObject)
        {
            m_vOwners.RemoveAt(i);
            return;
        }
}
