/*
 * Gives aspects neutral defaults (one element, no action, no handled member) and builds plain
 * aspects through oMetaNew.
 */
#include "Common/Reflection/oIMetaAspect.h"

#include "Common/Reflection/oMetaAlloc.h"

std::int32_t oIMetaAspect::GetElementCount(std::int32_t)
{
    return 1;
}

void oIMetaAspect::HandleElement(void*, void*)
{
}

bool oIMetaAspect::HandlesMember(std::uint32_t)
{
    return false;
}

oCBasicMetaAspect* oCBasicMetaAspect::Create()
{
    return oMetaNew<oCBasicMetaAspect>();
}
