#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"

#include "Engine/Render/Module/oIRenderModule.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Engine/Resources/oResourceFileFilter.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCubeMapTexture, oCCubeMapTexture::ClassId, oIResource, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCRenderTarget, oCRenderTarget::ClassId, oIResource, oEMetaRoute::Virtual)

// --- Cube map ------------------------------------------------------------------------

void oCCubeMapTexture::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("CubeMap Texture"));
    a_pClass->SetVersion(1, 0);
    oSetResourceFileFilter(a_pClass, oSStringRef("*.cmap"));
    GetLibrary().m_au8OptionSwitches[0] = 1;
}

oCCubeMapTexture::~oCCubeMapTexture()
{
    for (oCTResourcePtr<oCTexture>& rFace : m_rFaces)
        rFace.Release();
}

bool oCCubeMapTexture::Serialize(oISerializer& a_rSerializer)
{
    if (!oIResource::Serialize(a_rSerializer))
        return false;
    for (oCTResourcePtr<oCTexture>& rFace : m_rFaces)
    {
        oCResourceRef oRef(oCTexture::GetStaticMetaClass());
        if (a_rSerializer.IsWriting())
        {
            if (rFace)
                oRef = rFace->GetResourceRef();
            if (!oRef.Serialize(a_rSerializer))
                return false;
            continue;
        }
        if (!oRef.Serialize(a_rSerializer))
            return false;
        if (oRef.IsEmpty())
        {
            rFace.Release();
            continue;
        }
        // Runtime content: the face keeps its pixels for the cube map.
        const std::uint32_t uFlags = oRESOURCE_KEEP_SOURCE;
        oCTResourcePtr<oCTexture> pFace;
        oLoadTexture(pFace, oRef, &uFlags);
        rFace = pFace;
    }
    return true;
}

bool oCCubeMapTexture::RestoreApiObject()
{
    return oILibrary::RestoreOnGpu(this);
}

bool oCCubeMapTexture::FacesHaveOneSquareSize() const
{
    std::uint32_t uSide = 0;
    for (const oCTResourcePtr<oCTexture>& rFace : m_rFaces)
    {
        if (!rFace)
            continue;
        if (rFace->m_uWidth != rFace->m_uHeight || (uSide != 0 && rFace->m_uWidth != uSide))
            return false;
        uSide = rFace->m_uWidth;
    }
    return true;
}

bool oCCubeMapTexture::CreateApiObject()
{
    if (!FacesHaveOneSquareSize())
        return false;
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return pModule && pModule->CreateCubeMap(this);
}

bool oCCubeMapTexture::ReleaseApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return pModule ? pModule->ReleaseCubeMap(this) : true;
}

void oCCubeMapTexture::ResetContent()
{
    for (oCTResourcePtr<oCTexture>& rFace : m_rFaces)
        rFace.Release();
    oIResource::ResetContent();
}

oCString oCubeMapPointerText(const oCCubeMapTexture* a_pCubeMap)
{
    if (!a_pCubeMap)
        return oCString("<null rsc ptr>");
    oCString sText("CubeMap[");
    for (std::uint32_t i = 0; i < oCCubeMapTexture::FaceCount; ++i)
    {
        if (i)
            sText.Append(oSStringRef(", "));
        sText.Append(oTexturePointerText(a_pCubeMap->m_rFaces[i].Get()));
    }
    sText.AppendChar(']');
    return sText;
}

// --- Render target -----------------------------------------------------------------

void oCRenderTarget::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("RenderTarget"));
    GetLibrary().m_au8OptionSwitches[0] = 1;
}

oCRenderTarget::~oCRenderTarget()
{
    m_rExtraRef.Release();
    for (oCTResourcePtr<oCTexture>& r : m_rExtra)
        r.Release();
    m_rDepth.Release();
    for (oCTResourcePtr<oCTexture>& r : m_rColor)
        r.Release();
}

void oCRenderTarget::Unlock()
{
    if (m_uApiObjectCreated == 1 && CreateApiObject())
        m_uApiObjectCreated = 1;
    m_bLocked = false;
}

bool oCRenderTarget::RestoreApiObject()
{
    return oILibrary::RestoreOnGpu(this);
}

bool oCRenderTarget::IsComplete() const
{
    bool bAny = false;
    auto fnFits = [this](const oCTexture* a_pTexture) {
        return a_pTexture->m_uWidth == m_uWidth && a_pTexture->m_uHeight == m_uHeight && m_uWidth != 0 &&
               m_uHeight != 0 && m_uWidth != oCTexture::NoSize && m_uHeight != oCTexture::NoSize;
    };
    for (const oCTResourcePtr<oCTexture>& rColor : m_rColor)
    {
        if (!rColor)
            continue;
        if (!fnFits(rColor.Get()) || oIsDepthFormat(rColor->m_eFormat))
            return false;
        bAny = true;
    }
    if (m_bHasDepth && m_rDepth)
    {
        if (!fnFits(m_rDepth.Get()) || !oIsDepthFormat(m_rDepth->m_eFormat))
            return false;
        bAny = true;
    }
    return bAny;
}

bool oCRenderTarget::CreateApiObject()
{
    if (m_uColorCount == 0)
        return true;
    if (!IsComplete())
        return false;
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return pModule && pModule->CreateRenderTarget(this);
}

bool oCRenderTarget::ReleaseApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return pModule ? pModule->ReleaseRenderTarget(this) : true;
}

namespace
{
void oRenderTargetMakeAttachment(oCTResourcePtr<oCTexture>& a_rSlot, std::uint32_t a_uKind, oETextureFormat a_eFormat,
                                 std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    oCTResourcePtr<oCTexture> pTexture;
    oLoadTexture(pTexture, oCResourceRef::GetDynamic(), nullptr);
    if (oCTexture* p = pTexture.Get())
    {
        p->Lock();
        p->m_eRtKind = a_uKind;
        p->DisableMipmaps();
        p->SetFormat(a_eFormat);
        p->SetWrap(oETextureWrap::ClampToEdge);
        p->SetSize(a_uWidth, a_uHeight);
        p->Unlock();
    }
    a_rSlot = pTexture;
}
} // namespace

bool oCRenderTarget::CreateColorTexture(oETextureFormat a_eFormat, std::uint32_t a_uIndex)
{
    if (a_uIndex >= MaxColors)
        return false;
    oRenderTargetMakeAttachment(m_rColor[a_uIndex], oCTexture::KindColorTarget, a_eFormat, m_uWidth, m_uHeight);
    m_bColorMade = true;
    return true;
}

void oCRenderTarget::CreateDepthTexture(oETextureFormat a_eFormat)
{
    oRenderTargetMakeAttachment(m_rDepth, oCTexture::KindDepthTarget, a_eFormat, m_uWidth, m_uHeight);
    m_bHasDepth = true;
}

bool oCRenderTarget::SetColorTexture(oCTexture* a_pTexture, std::uint32_t a_uIndex)
{
    if (a_uIndex >= MaxColors)
        return false;
    m_rColor[a_uIndex].Assign(a_pTexture);
    m_bColorMade = true;
    return true;
}

void oCRenderTarget::SetDepthTexture(oCTexture* a_pTexture)
{
    m_rDepth.Assign(a_pTexture);
    m_bHasDepth = true;
}

void oCreateRuntimeRenderTarget(oCTResourcePtr<oCRenderTarget>& a_rOut)
{
    oCTResourcePtr<oIResource> pHolder;
    oCRenderTarget::GetLibrary().CreateDynamic(pHolder);
    a_rOut.Assign(static_cast<oCRenderTarget*>(pHolder.Get()));
}
