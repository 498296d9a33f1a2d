/*
 * Lets consecutive draw items share one material binding. The draw loop calls BindFor before an
 * item and ItemDrawn after it, then End once, without which the last material would stay begun.
 */
#include "Engine/Render/Pipeline/oSMaterialBatch.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"

bool oSMaterialBatch::BindFor(oIRenderModule& a_rModule, const oSDrawItem& a_rItem, oSPassContext* a_pPass)
{
    const bool bRebind = m_bReuseOverride && m_pLastOverride != nullptr && m_pLastOverride->NeedsMaterialRebind();
    if (a_rItem.m_pMaterial == m_pBound && !bRebind)
        return false;
    if (m_pBound != nullptr)
        a_rModule.EndMaterial(m_pBound);
    m_pBound = a_rItem.m_pMaterial;
    a_rModule.BeginMaterial(m_pBound, a_pPass);
    return true;
}

void oSMaterialBatch::ItemDrawn(const oSDrawItem& a_rItem)
{
    if (m_bReuseOverride)
        m_pLastOverride = a_rItem.m_pOverride;
}

void oSMaterialBatch::End(oIRenderModule& a_rModule)
{
    if (m_pBound != nullptr)
        a_rModule.EndMaterial(m_pBound);
    m_pBound = nullptr;
    // Dropped so that a later run does not query an override that belonged to this one.
    m_pLastOverride = nullptr;
}
