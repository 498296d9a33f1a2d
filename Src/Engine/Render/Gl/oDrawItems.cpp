/*
 * Turns a geometry and a material into a flat draw list: one pass over the meshes fills the items,
 * and only then is the material's shader asked for its variant.
 */
#include "Engine/Render/Gl/oDrawItems.h"

#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

void oGatherDrawItems(oCGeometry& a_rGeometry, oCMaterial* a_pMaterial, const oCMatrix4& a_m4World,
                      const oCBox3& /*a_b3Bounds*/, oSDrawItemList& a_rOut)
{
    // The caller's list is overwritten, not appended to, so one list can serve many calls.
    a_rOut.m_vItems.Clear();
    a_rOut.m_pVariant = nullptr;
    for (oCTResourcePtr<oCMesh>& rpMesh : a_rGeometry.m_vpMeshes)
    {
        if (!rpMesh || !rpMesh->m_pMeshBuffer)
            continue;
        oSDrawItem& rItem = *a_rOut.m_vItems.Add(oSDrawItem());
        rItem.m_pMeshBuffer = rpMesh->m_pMeshBuffer.Get();
        rItem.m_pMaterial = a_pMaterial;
        rItem.m_m4World = a_m4World;
    }
    oCShader* pShader = a_pMaterial != nullptr ? a_pMaterial->GetShader() : nullptr;
    // Without items or a shader the variant stays null, and no variant is requested for nothing.
    if (!a_rOut.m_vItems.IsEmpty() && pShader != nullptr)
        a_rOut.m_pVariant = pShader->GetVariant(oSShaderVariantKey::GetDefault());
}
