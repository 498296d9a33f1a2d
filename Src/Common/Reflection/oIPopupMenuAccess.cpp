/*
 * Defines the abstract meta class under oIAccess, plus defaults that refuse queries and add
 * nothing.
 */
#include "Common/Reflection/oIPopupMenuAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIPopupMenuAccess, 23040494, oIAccess, oEMetaRoute::Virtual)

bool oIPopupMenuAccess::Query(void*)
{
    return false;
}

void oIPopupMenuAccess::FillPopupMenu(oCSubject&, std::uintptr_t, void*)
{
}
