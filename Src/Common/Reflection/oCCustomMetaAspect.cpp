/*
 * Forwards the two aspect calls to function pointers held by the object; the setters replace null
 * by the initial callbacks, so the calls need no null check.
 */
#include "Common/Reflection/oCCustomMetaAspect.h"

#include "Common/Reflection/oMetaAlloc.h"

oCCustomMetaAspect* oCCustomMetaAspect::Create()
{
    return oMetaNew<oCCustomMetaAspect>();
}

std::int32_t oCCustomMetaAspect::GetElementCount(std::int32_t a_iContext)
{
    return m_pfnElementCount(a_iContext);
}

void oCCustomMetaAspect::HandleElement(void* a_pFirst, void* a_pSecond)
{
    m_pfnHandleElement(a_pFirst, a_pSecond);
}

void oCCustomMetaAspect::SetElementCountCallback(oFnElementCount a_pfnCallback)
{
    // Storing null itself would crash the next GetElementCount, which calls the pointer directly.
    m_pfnElementCount = a_pfnCallback ? a_pfnCallback : &InitialElementCount;
}

void oCCustomMetaAspect::SetHandleElementCallback(oFnHandleElement a_pfnCallback)
{
    m_pfnHandleElement = a_pfnCallback ? a_pfnCallback : &InitialHandleElement;
}

std::int32_t oCCustomMetaAspect::InitialElementCount(std::int32_t)
{
    return 1;
}

void oCCustomMetaAspect::InitialHandleElement(void*, void*)
{
}
