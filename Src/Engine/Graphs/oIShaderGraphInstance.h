#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"

// A live shader-graph instance as the engine sees it: every instance is in
// one process-wide list, and the engine's shutdown asks each to release the
// render targets it cached (oReleaseShaderGraphRenderTargets) before the
// resources go. Main thread only.
class oIShaderGraphInstance : public oCTGlobalListNode<oIShaderGraphInstance, 0>
{
public:
    oIShaderGraphInstance() = default;
    virtual ~oIShaderGraphInstance();
    oIShaderGraphInstance(const oIShaderGraphInstance&) = delete;
    oIShaderGraphInstance& operator=(const oIShaderGraphInstance&) = delete;

    virtual void ReleaseCachedRenderTargets() = 0;
};

// Every live instance releases its cached render targets.
void oReleaseShaderGraphRenderTargets();
