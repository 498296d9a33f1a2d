#include "Engine/Graphs/oIShaderGraphInstance.h"

oIShaderGraphInstance::~oIShaderGraphInstance() = default;

void oReleaseShaderGraphRenderTargets()
{
    oCTNodeList<oIShaderGraphInstance, 0>* pList = oIShaderGraphInstance::GetGlobalList();
    if (!pList)
        return;
    for (oIShaderGraphInstance* pInstance : *pList)
        pInstance->ReleaseCachedRenderTargets();
}
