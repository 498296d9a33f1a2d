#include "Common/Reflection/oIMetaAspect.h"

#include "Common/Reflection/oMetaAlloc.h"

oCBasicMetaAspect* oCBasicMetaAspect::Create()
{
    return oMetaNew<oCBasicMetaAspect>();
}
