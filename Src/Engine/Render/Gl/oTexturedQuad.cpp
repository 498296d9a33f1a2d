/*
 * Draws one textured quad at once, using a mesh buffer and the caller's material instead of the
 * batched 2D path. The quad's corners are written into a shared built-in mesh, the texture goes
 * into a temporary material override, and both are drawn with one shader variant picked by a fixed
 * key. Quads batched earlier are flushed first, so draw order follows call order.
 */
#include "Engine/Render/Gl/oI3dRenderModule.h"

#include "Engine/Render/Gl/oCGl2dRenderModule.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Module/oS2dQuad.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"
#include "Engine/Resources/oCResourceRef.h"

uint64_t oI3dRenderModule::TexturedQuadVariantKey()
{
    // Only the low three bits of the shadow quality enter the key: quality 2 gives (2 | 0xD0000)
    // << 4 = 0xD00020.
    const uint64_t uQuality = oSShaderVariantKey::GetDefault().Get(oEShaderVariantField::ShadowQuality) & 7u;
    return (uQuality | 0xD0000u) << 4;
}

void oI3dRenderModule::DrawTexturedQuad(const oCTResourceRef<oCTexture>* a_pTexture, const oS2dQuad& a_rQuad,
                                        uint32_t /*a_uIgnored*/, oCMaterial* a_pMaterial)
{
    // Earlier 2D quads stay under this one.
    oGetGl2dRenderModule().FlushQuads();
    oCTResourcePtr<oCMeshBuffer> pQuad;
    // The low bit of the render counter alternates between two meshes, so counters 6 and 7 write
    // different ones. Calls under the same counter value rewrite the same mesh.
    pQuad.Assign(oGetRenderBuiltins().m_apDynamicQuads[GetRenderCounter() & 1u].Get());
    if (pQuad.Get() == nullptr || a_pMaterial == nullptr)
        return;

    pQuad->Lock();
    pQuad->MarkDirty();
    oSTriangleMesh* pMesh = pQuad->GetMesh();
    // The triangles are rebuilt only when the counts differ; otherwise just the vertices change.
    // Both triangles share the edge 1-3 and wind the same way.
    if (pMesh->m_vVertices.Count() != 4 || pMesh->m_vTriangles.Count() != 2)
    {
        pMesh->m_vVertices.Clear();
        pMesh->m_vTriangles.Clear();
        pMesh->ResizeVertices(4);
        pMesh->m_vTriangles.Add(oSTriangle{{0, 1, 3}});
        pMesh->m_vTriangles.Add(oSTriangle{{1, 2, 3}});
    }
    // Corners run left-top, right-top, right-bottom, left-bottom. Corner 2 is thus (right, bottom)
    // and takes its texture coordinates from m_afUv[4] and m_afUv[5].
    const float afX[4] = {a_rQuad.m_fLeft, a_rQuad.m_fRight, a_rQuad.m_fRight, a_rQuad.m_fLeft};
    const float afY[4] = {a_rQuad.m_fTop, a_rQuad.m_fTop, a_rQuad.m_fBottom, a_rQuad.m_fBottom};
    for (uint32_t i = 0; i < 4; ++i)
    {
        oSVertex& rVertex = pMesh->m_vVertices[i];
        rVertex.m_v3Position = oCVec3(afX[i], afY[i], 0.0f);
        rVertex.m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
        rVertex.m_v2TexCoord = oCVec2(a_rQuad.m_afUv[i * 2], a_rQuad.m_afUv[i * 2 + 1]);
        rVertex.m_cColor = a_rQuad.m_cColor;
    }
    pQuad->Unlock();

    oSDrawItem oItem;
    oItem.m_pMeshBuffer = pQuad.Get();
    oItem.m_pMaterial = a_pMaterial;
    // The override holds the material and the texture for the draw.
    oCMaterialOverride oOverride;
    oOverride.SetMaterial(a_pMaterial);
    if (oCTextureShaderParam* pDiffuse = oOverride.m_oPxParams.AddTextureParam(oCHashId("u_diffuse")))
    {
        oCTResourcePtr<oCTexture> pTexture;
        pTexture.Assign(a_pTexture != nullptr ? a_pTexture->GetResource() : nullptr);
        pDiffuse->SetValue(pTexture);
    }

    oCShader* pShader = a_pMaterial->GetShader();
    oCShaderVariant* pVariant =
        pShader != nullptr ? pShader->GetVariant(oSShaderVariantKey(TexturedQuadVariantKey())) : nullptr;
    // Leaving here is balanced, as no variant is in use yet.
    if (pVariant == nullptr || pVariant->m_pDeviceProgram == nullptr)
        return;
    UseShaderVariant(pVariant);
    ApplyMaterialParams(pVariant, a_pMaterial);
    // Applied after the material's own parameters, so that the quad's u_diffuse is the value set
    // last.
    for (oCShaderParamSet* pSet : {&oOverride.m_oVxParams, &oOverride.m_oGsParams, &oOverride.m_oPxParams})
        if (!pSet->IsEmpty())
            ApplyShaderParams(pVariant, pSet, oSShaderParamsContext());
    DrawRenderItem(&oItem, nullptr, nullptr);
    UnuseShaderVariant(pVariant);
}
