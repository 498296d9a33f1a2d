/*
 * Loads the six textures of a cube map, checks their shape and hands them to the render module.
 * Serialize fills the faces through the texture library; CreateApiObject then tests the faces that
 * are set and asks the module for the GPU object. The faces are counted references, dropped when
 * the content is reset or the cube map is destroyed.
 */
#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"

#include "Engine/Render/Module/oIRenderModule.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Resources/oResourceFileFilter.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCubeMapTexture, oCCubeMapTexture::ClassId, oIResource, oEMetaRoute::Virtual)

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
    // An unset face still writes a reference, an empty one, so the stream holds one per face in
    // face order and a read can tell which face is missing.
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
            // Drops a face left from an earlier read, which would otherwise survive a reload.
            rFace.Release();
            continue;
        }
        // Runtime content: the face keeps its pixels for the cube map.
        const std::uint32_t uFlags = oRESOURCE_KEEP_SOURCE;
        // Without the flag, oCTexture::CreateApiObject would free the pixels once the face itself
        // is uploaded.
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

// uSide stays 0 until the first set face gives the side to match. A 256 x 128 face fails as not
// square, and 512 x 512 after 256 x 256 fails as unequal. With no face set the answer is true.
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

// A missing face does not shorten the list: oTexturePointerText puts "<null rsc ptr>" in its
// place.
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
