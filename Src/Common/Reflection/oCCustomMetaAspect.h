#pragma once

#include "Common/Reflection/oIMetaAspect.h"

// An aspect whose element count and element handling are callbacks that its
// user replaces (a path-finding graph presents its nodes this way). Until
// replaced, the count is 1 and handling an element does nothing.
class oCCustomMetaAspect : public oIMetaAspect
{
public:
    using oFnElementCount = std::int32_t (*)(std::int32_t a_iContext);
    using oFnHandleElement = void (*)(void* a_pFirst, void* a_pSecond);

    // A new aspect on the aligned heap with the initial callbacks.
    static oCCustomMetaAspect* Create();

    std::int32_t GetElementCount(std::int32_t a_iContext) override;
    void HandleElement(void* a_pFirst, void* a_pSecond) override;

    // Null restores the initial callback.
    void SetElementCountCallback(oFnElementCount a_pfnCallback);
    void SetHandleElementCallback(oFnHandleElement a_pfnCallback);
    oFnElementCount GetElementCountCallback() const { return m_pfnElementCount; }
    oFnHandleElement GetHandleElementCallback() const { return m_pfnHandleElement; }

    static std::int32_t InitialElementCount(std::int32_t a_iContext);
    static void InitialHandleElement(void* a_pFirst, void* a_pSecond);

private:
    oFnElementCount m_pfnElementCount = &InitialElementCount;
    oFnHandleElement m_pfnHandleElement = &InitialHandleElement;
};
