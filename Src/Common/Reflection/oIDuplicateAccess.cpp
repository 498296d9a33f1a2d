#include "Common/Reflection/oIDuplicateAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIDuplicateAccess, 3098804, oIAccess, oEMetaRoute::Virtual)

bool oIDuplicateAccess::CanDuplicate(oCSubject&)
{
    return true;
}
