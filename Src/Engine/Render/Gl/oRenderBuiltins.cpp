/*
 * Builds the shared fallback and utility resources when rendering starts, lends some of them to
 * the render module, and takes them back when it stops. A static object registers the two hooks,
 * which forward to Start and Stop. Start fills one process-wide set of holders through small
 * helpers for textures, materials and quads, then sets up the full-screen quad, the time parameter
 * and the shader archive. The module receives plain pointers into this set, so Stop clears those
 * before it drops the references. The accessors at the end read the same set and give null for
 * whatever is not currently held.
 */
#include "Engine/Render/Gl/oRenderBuiltins.h"

#include "Common/Files/oResourceRoot.h"
#include "Engine/Application/oRunStatus.h"
#include "Engine/Application/oXMessageBox.h"
#include "Engine/Render/Gl/oFontUtilities.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"
#include "Engine/Render/Module/oS2dQuad.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cstring>

namespace oRenderBuiltinsDetail
{
// Makes a 1 x 1 texture from one pixel word. When no texture can be made the holder stays null,
// and Start carries on with the next one.
void MakeTexture(oCTResourcePtr<oCTexture>& a_rOut, uint32_t a_uPixel)
{
    const uint32_t uFlags = oSRenderBuiltins::kuTextureFlags;
    oLoadTexture(a_rOut, oCResourceRef::GetDynamic(), &uFlags);
    oCTexture* pTexture = a_rOut.Get();
    if (pTexture == nullptr)
        return;
    // Size, format and pixels are set under one lock, and the size and format come before the
    // allocation: one RGBA8 pixel needs exactly 4 bytes.
    pTexture->Lock();
    pTexture->SetSize(1, 1);
    pTexture->SetFormat(oETextureFormat::RGBA8);
    uint8_t* pPixels = pTexture->AllocLockedData(4);
    if (pPixels != nullptr)
    {
        // The word is stored little-endian: bytes R, G, B, A.
        const uint8_t au8[4] = {uint8_t(a_uPixel), uint8_t(a_uPixel >> 8), uint8_t(a_uPixel >> 16),
                                uint8_t(a_uPixel >> 24)};
        // Writing byte by byte keeps the order independent of the CPU. kuRed, 0xFF0000FF, becomes
        // FF 00 00 FF, opaque red; kuFlatNormal, 0xFFFF8080, becomes 80 80 FF FF, a normal along
        // +Z.
        std::memcpy(pPixels, au8, 4);
        pTexture->m_uDirtyFlags |= oTEXTURE_DIRTY_PIXELS;
    }
    pTexture->Unlock();
    // A new dynamic texture had no size to create a GPU object with.
    if (!pTexture->HasGpuObject())
        oILibrary::CreateOnGpu(pTexture);
}

// Without a_bShader the material is left as created, which is how the bare material is made;
// wireframe and colour are then ignored. A null colour sets the shader but adds no "u_color"
// parameter, as for the emissive material.
void MakeMaterial(oCTResourcePtr<oCMaterial>& a_rOut, bool a_bShader, bool a_bWireframe, const oCColor* a_pColor)
{
    oCTResourcePtr<oIResource> pHolder;
    oCMaterial::GetLibrary().FindOrCreateTyped(oCResourceRef::GetDynamic(), nullptr, pHolder);
    a_rOut.Assign(static_cast<oCMaterial*>(pHolder.Get()));
    oCMaterial* pMaterial = a_rOut.Get();
    if (pMaterial == nullptr || !a_bShader)
        return;
    pMaterial->Lock();
    pMaterial->SetShaderName(oCString("u_EmissiveColor"));
    pMaterial->m_bWireframe = a_bWireframe;
    pMaterial->Unlock();
    if (a_pColor != nullptr)
    {
        if (oCVec4ShaderParam* pColor = pMaterial->m_oParams.AddVec4Param(oCHashId("u_color")))
            pColor->SetValue(oCVec4(a_pColor->m_fR, a_pColor->m_fG, a_pColor->m_fB, a_pColor->m_fA));
    }
}

// A dynamic mesh buffer of one quad: four vertices at the positions with the
// texture corners, normal +Z, white; triangles 0 1 3 and 1 2 3.
void MakeQuad(oCTResourcePtr<oCMeshBuffer>& a_rOut, const float a_afPositions[12], const float a_afUv[8])
{
    const uint32_t uFlags = 1;
    oCTResourcePtr<oIResource> pHolder;
    oCMeshBuffer::GetLibrary().FindOrCreateTyped(oCResourceRef::GetDynamic(), &uFlags, pHolder);
    a_rOut.Assign(static_cast<oCMeshBuffer*>(pHolder.Get()));
    oCMeshBuffer* pBuffer = a_rOut.Get();
    if (pBuffer == nullptr)
        return;
    pBuffer->Lock();
    pBuffer->MarkDirty();
    oSTriangleMesh* pMesh = pBuffer->GetMesh();
    pMesh->m_vVertices.Clear();
    pMesh->m_vTriangles.Clear();
    oSVertex* pVertices = pMesh->ResizeVertices(4);
    // Positions are packed three floats per vertex and texture corners two, so vertex 2 reads
    // positions 6 to 8 and corners 4 and 5.
    for (uint32_t i = 0; i < 4; ++i)
    {
        pVertices[i].m_v3Position = oCVec3(a_afPositions[i * 3], a_afPositions[i * 3 + 1], a_afPositions[i * 3 + 2]);
        pVertices[i].m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
        pVertices[i].m_v2TexCoord = oCVec2(a_afUv[i * 2], a_afUv[i * 2 + 1]);
        pVertices[i].m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // The triangles share the diagonal from vertex 1 to vertex 3. With the full-screen corners
    // both wind counter-clockwise, so any new position array must list its corners in the same
    // order around the quad.
    pMesh->m_vTriangles.Add(oSTriangle{{0, 1, 3}});
    pMesh->m_vTriangles.Add(oSTriangle{{1, 2, 3}});
    pBuffer->Unlock();
}

void StartHook(oIRenderModule& a_rModule) { oSRenderBuiltins::Start(a_rModule); }
void StopHook(oIRenderModule& a_rModule) { oSRenderBuiltins::Stop(a_rModule); }

// Registered while the library is loaded: the render module's start builds
// the built-in resources.
struct oSHookRegistration
{
    oSHookRegistration() { oIRenderModule::SetRenderingHooks(&StartHook, &StopHook); }
};
// Its constructor runs during static initialisation and only stores the two hooks; no resource is
// touched until the module calls them.
oSHookRegistration s_oHookRegistration;
} // namespace oRenderBuiltinsDetail

void oSRenderBuiltins::Start(oIRenderModule& a_rModule)
{
    oSRenderBuiltins& r = oGetRenderBuiltins();
    // The default font, then the default texture.
    {
        oCTResourcePtr<oIResource> pHolder;
        oCResourceRef::Resolve(oCFont::GetSystemFontRef(), oCFont::GetStaticMetaClass(), pHolder, nullptr);
        // If the system font does not resolve, the default font is null and the text functions
        // that fall back to it draw nothing.
        r.m_pDefaultFont.Assign(static_cast<oCFont*>(pHolder.Get()));
    }
    oLoadTexture(r.m_pDefaultTexture, oCResourceRef(oSStringRef(">DEFARCHIVE"), oSStringRef(">DEFRSC"), nullptr),
                 nullptr);
    oRenderBuiltinsDetail::MakeTexture(r.m_pWhiteTexture, kuWhite);
    oRenderBuiltinsDetail::MakeTexture(r.m_pBlackTexture, kuBlack);
    for (oCTResourcePtr<oCTexture>& rRed : r.m_apRedTextures)
        oRenderBuiltinsDetail::MakeTexture(rRed, kuRed);
    oRenderBuiltinsDetail::MakeTexture(r.m_pTransparentTexture, kuTransparent);
    oRenderBuiltinsDetail::MakeTexture(r.m_pGreyTexture, kuGrey);
    oRenderBuiltinsDetail::MakeTexture(r.m_pFlatNormalTexture, kuFlatNormal);

    const oCColor cWhite(1.0f, 1.0f, 1.0f, 1.0f), cBlack(0.0f, 0.0f, 0.0f, 1.0f), cRed(1.0f, 0.0f, 0.0f, 1.0f);
    oRenderBuiltinsDetail::MakeMaterial(r.m_pEmissiveMaterial, true, false, nullptr);
    oRenderBuiltinsDetail::MakeMaterial(r.m_pWhiteMaterial, true, false, &cWhite);
    // The white material draws parts without one and items whose variant failed.
    a_rModule.m_pDefaultMaterial = r.m_pWhiteMaterial.Get();
    // The module's default material and texture are plain pointers into the holders here, so Stop
    // has to null them before the release.
    a_rModule.m_pDefaultTexture = r.m_pDefaultTexture.Get();
    oRenderBuiltinsDetail::MakeMaterial(r.m_pBlackMaterial, true, false, &cBlack);
    oRenderBuiltinsDetail::MakeMaterial(r.m_pSecondWhiteMaterial, true, false, &cWhite);
    oRenderBuiltinsDetail::MakeMaterial(r.m_pRedMaterial, true, false, &cRed);
    oRenderBuiltinsDetail::MakeMaterial(r.m_pWireframeMaterial, true, true, &cWhite);
    oRenderBuiltinsDetail::MakeMaterial(r.m_pBareMaterial, false, false, nullptr);

    // All four positions are zero, so these two quads cover no area until their vertices are
    // rewritten. Only the texture corners are useful from the start.
    static const float s_afZero[12] = {};
    static const float s_afDynamicUv[8] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    for (oCTResourcePtr<oCMeshBuffer>& rQuad : r.m_apDynamicQuads)
        oRenderBuiltinsDetail::MakeQuad(rQuad, s_afZero, s_afDynamicUv);
    // Through the module: a device module may replace it.
    a_rModule.CreateFullScreenQuad();

    // A second start keeps the parameter it added: a second "time" in the
    // global set would shadow nothing and never advance.
    if (r.m_pTimeParam == nullptr)
        r.m_pTimeParam = oGetGlobalShaderParams().AddFloatParam(oCHashId("time"));
    // The target holds the addresses of two fields inside the parameter. They stay valid only
    // while the global set keeps it, which is why Stop clears the target first.
    if (r.m_pTimeParam != nullptr)
        a_rModule.SetTimeTarget(oIRenderModule::oSTimeTarget{&r.m_pTimeParam->m_tValue,
                                                             reinterpret_cast<uint8_t*>(&r.m_pTimeParam->m_bValueSet)});

    r.m_pShadersArchive = oSArchiveManager::Get().FindArchive(oSStringRef("shaders"), true);
    r.m_bShadersArchiveMissing = r.m_pShadersArchive == nullptr;
    // A missing archive is reported but does not undo the start: everything built above stays in
    // place and the missing flag stays set.
    if (r.m_pShadersArchive == nullptr)
    {
        oMessageBox("Message", "'shaders' archive not found. Engine cannto start properly", 0);
        oReportMissingResourceRoot(oGetResourceRootPath().GetText());
    }
}

// Reads the white material, so Start must have made that first. Calling it again refills the same
// holder and item.
void oSRenderBuiltins::CreateFullScreenQuad(oIRenderModule& a_rModule)
{
    oSRenderBuiltins& r = oGetRenderBuiltins();
    static const float s_afCorners[12] = {-1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 1.0f, 0.0f};
    // A default-constructed quad supplies the texture corners, keeping them the same as for
    // ordinary 2D quads.
    const oS2dQuad oDefault;
    oRenderBuiltinsDetail::MakeQuad(r.m_pFullScreenQuad, s_afCorners, oDefault.m_afUv);
    r.m_oFullScreenItem = oSDrawItem();
    r.m_oFullScreenItem.m_pMeshBuffer = r.m_pFullScreenQuad.Get();
    r.m_oFullScreenItem.m_pMaterial = r.m_pWhiteMaterial.Get();
    // The module keeps the address of a member of the set, which is never destroyed, so the
    // pointer holds until Stop replaces it with null.
    a_rModule.SetFullScreenItem(&r.m_oFullScreenItem);
}

// The order matters: the module's time target, full-screen item and defaults are cleared while
// their resources still exist, and ReleaseAll comes last. Reversed, the module would briefly point
// at released objects.
void oSRenderBuiltins::Stop(oIRenderModule& a_rModule)
{
    oReleaseEditorIconTextures();
    a_rModule.SetTimeTarget(oIRenderModule::oSTimeTarget());
    a_rModule.SetFullScreenItem(nullptr);
    a_rModule.m_pDefaultMaterial = nullptr;
    a_rModule.m_pDefaultTexture = nullptr;
    oGetRenderBuiltins().ReleaseAll();
}

void oSRenderBuiltins::ReleaseAll()
{
    m_pDefaultFont.Release();
    m_pDefaultTexture.Release();
    m_pWhiteTexture.Release();
    m_pBlackTexture.Release();
    for (oCTResourcePtr<oCTexture>& rRed : m_apRedTextures)
        rRed.Release();
    m_pTransparentTexture.Release();
    m_pGreyTexture.Release();
    m_pFlatNormalTexture.Release();
    m_pWhiteMaterial.Release();
    m_pBlackMaterial.Release();
    m_pSecondWhiteMaterial.Release();
    m_pRedMaterial.Release();
    m_pWireframeMaterial.Release();
    m_pEmissiveMaterial.Release();
    m_pBareMaterial.Release();
    m_pShadersArchive = nullptr;
    m_bShadersArchiveMissing = false;
    for (oCTResourcePtr<oCMeshBuffer>& rQuad : m_apDynamicQuads)
        rQuad.Release();
    // Resetting the item before the release below leaves it with no pointer to the quad's mesh
    // buffer.
    m_oFullScreenItem = oSDrawItem();
    m_pFullScreenQuad.Release();
    // Every global parameter, "time" included, ends with rendering.
    m_pTimeParam = nullptr;
    // The parameter pointer is nulled together with the set that owns it. The next Start sees null
    // and adds a fresh "time" instead of using a freed one.
    oGetGlobalShaderParams().Clear();
}

oSRenderBuiltins& oGetRenderBuiltins()
{
    // Never destroyed: the libraries the members point into may be gone by
    // the time static objects end; rendering's stop releases the members.
    static oSRenderBuiltins* s_pBuiltins = new oSRenderBuiltins;
    return *s_pBuiltins;
}

// The holder's address stays the same across stops and starts while its content changes. The plain
// pointer from oGetDefaultFont should be fetched anew after a restart.
oCTResourcePtr<oCFont>* oGetDefaultFontRef() { return &oGetRenderBuiltins().m_pDefaultFont; }
oCFont* oGetDefaultFont() { return oGetRenderBuiltins().m_pDefaultFont.Get(); }

oCTexture* oGetTextureOrDefault(const oCTResourceRef<oCTexture>& a_rTexture)
{
    // An empty reference is not asked for its resource. One that is set but yields null also falls
    // through to the default texture.
    oCTexture* pTexture = a_rTexture.IsEmpty() ? nullptr : a_rTexture.GetResource();
    return pTexture ? pTexture : oGetRenderBuiltins().m_pDefaultTexture.Get();
}
