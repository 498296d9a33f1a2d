/*
 * Looks up the compiled variant a material is drawn with and stores it in m_pProgram; m_bBound is
 * not touched here, since making the program current is the caller's step.
 */
#include "Engine/Render/Resources/Shaders/oSShaderProgramBinding.h"

#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"

#include <cassert>

void oSShaderProgramBinding::Bind(const oCMaterial& a_rMaterial, const oSShaderVariantKey& a_rKey)
{
    oCShader* pShader = a_rMaterial.GetShader();
    if (pShader == nullptr)
        return;
    assert(oIsMainThread() && "a material's program is bound on the main thread");
    m_pProgram = pShader->GetVariant(a_rKey);
}
