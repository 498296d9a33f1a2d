#include "Common/Reflection/oIDeleteAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIDeleteAccess, 3100591, oIAccess, oEMetaRoute::Virtual)

bool oIDeleteAccess::CanDelete(oCSubject&)
{
    return true;
}

bool oDeleteThroughAccess(oIDeleteAccess& a_rAccess, oCSubject& a_rSubject)
{
    return a_rAccess.CanDelete(a_rSubject) && a_rAccess.Delete(a_rSubject);
}
