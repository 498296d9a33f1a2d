/*
 * Writes the stored value as one entry; the feed's name is not written here.
 */
#include "Kernel/Diagnostics/oCBasicInfoFeed.h"

void oCBasicInfoFeed::Report(oIInfoFeedParam& a_rParam)
{
    a_rParam.Write(oCString("Value"), m_sValue);
}
