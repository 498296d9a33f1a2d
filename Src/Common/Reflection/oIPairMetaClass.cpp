/*
 * Composes the name and label of a pair class once, at construction, so later renames of either
 * type do not show in them.
 */
#include "Common/Reflection/oIPairMetaClass.h"

oIPairMetaClass::oIPairMetaClass(oIMetaType* a_pFirst, oIMetaType* a_pSecond) : m_pFirst(a_pFirst), m_pSecond(a_pSecond)
{
    // Both types are read here, so neither may be null. "oInt" and "oFloat" give "oCTPair<oInt,
    // oFloat>".
    m_sGeneratedName.Append("oCTPair<");
    m_sGeneratedName.Append(a_pFirst->GetName());
    m_sGeneratedName.Append(", ");
    m_sGeneratedName.Append(a_pSecond->GetName());
    m_sGeneratedName.Append(">");
    SetName(m_sGeneratedName);
    m_sGeneratedLabel.Append("Pair of ");
    m_sGeneratedLabel.Append(a_pFirst->GetDisplayName());
    m_sGeneratedLabel.Append(" and ");
    m_sGeneratedLabel.Append(a_pSecond->GetDisplayName());
    SetLabel(m_sGeneratedLabel);
    SetId(ClassId);
}

void oIPairMetaClass::Reset()
{
    oCMetaClass::Reset();
    m_sGeneratedName.Reset();
    m_sGeneratedLabel.Reset();
}
