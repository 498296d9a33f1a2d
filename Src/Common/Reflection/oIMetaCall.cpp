#include "Common/Reflection/oIMetaCall.h"

#include "Common/Reflection/oMetaLabels.h"

void oIMetaCall::Reset()
{
    oIMetaMember::Reset();
    m_sShortName.Reset();
}

void oIMetaCall::SetName(const oSStringRef& a_rName)
{
    oIMetaMember::SetName(a_rName);
    const oSStringRef oShort = oStripAccessorPrefix(m_sName);
    // The short name is a tail of the name: copy it, as the name may change.
    m_sShortName.Reset();
    m_sShortName.AppendRange(oShort, 0, oShort.Length());
}
