/*
 * Registers the map storage class and settles a class mismatch during loading by overwriting the
 * stored name unconditionally.
 */
#include "Common/Files/oIMapStorage.h"

#include "Common/Files/oSClassRenameContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oIMapStorage, oIMapStorage::ClassId, oISerializable, oEMetaRoute::Virtual)

bool oIMapStorage::FixupClassName(oSClassRenameContext& a_rContext)
{
    a_rContext.m_sStoredName.Assign(oSStringRef("oIMapStorage"));
    ++a_rContext.m_iSkipCount;
    return true;
}
