#include "Engine/Render/Pipeline/oCGfxView.h"

#include "Common/Kernel/Memory/oIRefCountOwner.h"
#include "Engine/Render/Pipeline/oCQ1RenderPipeline.h"

namespace oGfxViewImpl
{
// Deletes views made by oCreateGfxViewRef once nobody holds them.
class oCViewDeleter final : public oIRefCountOwner
{
public:
    void OnNoReference(oCRefCountObject* a_pCounted) override { delete static_cast<oCGfxView*>(a_pCounted); }
};

oCViewDeleter& ViewDeleter()
{
    static oCViewDeleter s_oDeleter;
    return s_oDeleter;
}
} // namespace oGfxViewImpl

oCGfxView::~oCGfxView()
{
    delete m_pPipeline;
}

void oCGfxView::SetPipeline(oCRenderPipeline* a_pPipeline)
{
    if (a_pPipeline == m_pPipeline)
        return;
    delete m_pPipeline;
    m_pPipeline = a_pPipeline;
}

void oCreateGfxViewRef(oCGfxView*& a_rpView)
{
    oCGfxView* pView = new oCGfxView;
    pView->SetOwner(&oGfxViewImpl::ViewDeleter());
    pView->SetPipeline(new oCQ1RenderPipeline);
    pView->AddReference();
    a_rpView = pView;
}
