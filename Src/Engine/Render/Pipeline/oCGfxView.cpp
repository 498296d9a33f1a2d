/*
 * Gives a view its framebuffer object, render target and pipeline, and takes them down again.
 * Create and ReleaseApiObject both go through the render module, which fills and frees the handle,
 * except that a handle marked as not owned is only forgotten. The pipeline changes hands through
 * SetPipeline alone, and SetSize keeps an existing render target at the stored size.
 */
#include "Engine/Render/Pipeline/oCGfxView.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCClearViewRenderPipeline.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGfxView, oCGfxView::ClassId, oIResource, oEMetaRoute::Virtual)

namespace oGfxViewImpl
{
// Views are made dynamic only; no platform object at creation (the render
// module may not be ready when a window makes its view).
oCTLibrary<oCGfxView> s_oLibrary(0u);
} // namespace oGfxViewImpl

// A resource class of version 1 without members of its own.
void oCGfxView::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 0);
}

oCTLibrary<oCGfxView>& oCGfxView::GetLibrary()
{
    return oGfxViewImpl::s_oLibrary;
}

oCGfxView::~oCGfxView()
{
    // The pipeline is torn down while the view still holds its render target.
    SetPipeline(nullptr);
    m_rRenderTarget.Release();
}

void oCGfxView::SetPipeline(oCRenderPipeline* a_pPipeline)
{
    // Setting the current pipeline again must do nothing: the code below would delete it and then
    // store the dangling pointer.
    if (a_pPipeline == m_pPipeline)
        return;
    if (m_pPipeline != nullptr)
    {
        m_pPipeline->ClearLayers();
        delete m_pPipeline;
    }
    m_pPipeline = a_pPipeline;
}

bool oCGfxView::Create()
{
    if (!CreateApiObject())
        return false;
    m_uApiObjectCreated = 1;
    m_bApiHandleNotOwned = false;
    return true;
}

bool oCGfxView::CreateApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return pModule != nullptr && pModule->CreateGfxView(this);
}

bool oCGfxView::ReleaseApiObject()
{
    if (m_bApiHandleNotOwned)
    {
        m_uApiHandle = 0;
        return true;
    }
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    // A handle of 0 means there is nothing to free, so a second release does not reach the module.
    if (pModule != nullptr && m_uApiHandle != 0)
        pModule->ReleaseGfxView(this);
    m_uApiHandle = 0;
    return true;
}

void oCGfxView::ResetContent()
{
    m_uApiObjectCreated = 0;
    m_bDefaultContent = false;
    m_uLoaded = 0;
}

void oCGfxView::CreateViewRenderTarget()
{
    oCTResourcePtr<oCRenderTarget> pNew;
    oCreateRuntimeRenderTarget(pNew);
    m_rRenderTarget = pNew;
    oCRenderTarget* pTarget = m_rRenderTarget.Get();
    if (pTarget == nullptr)
        return;
    pTarget->Lock();
    // The target takes the view's size before its colour texture is created.
    pTarget->StoreSize(GetSize());
    pTarget->m_bViewTarget = true;
    pTarget->CreateColorTexture(oETextureFormat::RGBA8, 0);
    pTarget->m_uColorCount = 1;
    pTarget->Unlock();
}

void oCreateGfxViewRef(oCGfxView*& a_rpView)
{
    oCTResourcePtr<oIResource> pHolder;
    oCGfxView::GetLibrary().CreateDynamic(pHolder);
    oCGfxView* pView = static_cast<oCGfxView*>(pHolder.Get());
    if (pView != nullptr)
    {
        pView->SetPipeline(new oCClearViewRenderPipeline);
        // The local holder drops its reference on return, so this one keeps the view alive for the
        // caller.
        pView->AddReference();
    }
    a_rpView = pView;
}

void oCGfxView::SetSize(const oCUInt2& a_rSize)
{
    if (a_rSize.m_uX == m_uWidth && a_rSize.m_uY == m_uHeight)
        return;
    m_uWidth = a_rSize.m_uX;
    m_uHeight = a_rSize.m_uY;
    if (oCRenderTarget* pTarget = m_rRenderTarget.Get())
        pTarget->SetSize(a_rSize);
}
