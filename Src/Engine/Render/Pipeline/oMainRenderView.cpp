#include "Engine/Render/Pipeline/oMainRenderView.h"

#include "Engine/Render/Pipeline/oCGfxView.h"

namespace oMainRenderViewImpl
{
oCGfxView* s_pMainView = nullptr;
} // namespace oMainRenderViewImpl

void oSetMainRenderView(oCGfxView* a_pView)
{
    oMainRenderViewImpl::s_pMainView = a_pView;
}

oCGfxView* oGetMainRenderView()
{
    return oMainRenderViewImpl::s_pMainView;
}

oCRenderPipeline* oGetMainRenderPipeline()
{
    return oMainRenderViewImpl::s_pMainView != nullptr ? oMainRenderViewImpl::s_pMainView->GetPipeline() : nullptr;
}
