#include "Common/Reflection/oCMetaArgument.h"

#include "Common/Reflection/oIMetaMember.h"

oCMetaArgument::oCMetaArgument() : oIMetaItem(true, true, oNextAutoMemberId())
{
}

oCMetaArgument::oCMetaArgument(const oCMetaArgument& a_rKept, oSRebuild)
    : oIMetaItem(false, false, a_rKept.GetId()), m_pType(a_rKept.m_pType), m_pUnit(a_rKept.m_pUnit),
      m_pDisplayUnit(a_rKept.m_pDisplayUnit)
{
    m_uFlags = a_rKept.GetFlags();
    SetName(a_rKept.GetName());
    SetLabel(a_rKept.GetLabel());
}
