/*
 * Keeps the debug-draw switches in two parallel arrays and finds them by a linear search over the
 * identifiers. FindIndex turns an identifier into the index that serves both arrays; registering,
 * setting and querying go through it.
 */
#include "Common/Kernel/Diagnostics/oCDebugDrawFlagsMgr.h"

int32_t oCDebugDrawFlagsMgr::FindIndex(uint32_t a_uId) const
{
    for (uint32_t u = 0; u < m_auFlagIds.Count(); ++u)
    {
        if (m_auFlagIds[u] == a_uId)
            return int32_t(u);
    }
    return -1;
}

void oCDebugDrawFlagsMgr::RegisterFlag(uint32_t a_uId, oSStringRef a_sName, oSStringRef a_sCategory, bool a_bEnabled)
{
    oSDebugDrawFlag oFlag;
    oFlag.m_u8Enabled = a_bEnabled ? 1 : 0;
    oFlag.m_sName = a_sName;
    oFlag.m_sCategory = a_sCategory;
    const int32_t iIndex = FindIndex(a_uId);
    if (iIndex >= 0)
    {
        // The whole record is replaced, name and category included, and no second entry is added,
        // so identifiers stay unique.
        m_aFlags[uint32_t(iIndex)] = oFlag;
        return;
    }
    // Both arrays must grow together, or records would shift against their identifiers.
    m_auFlagIds.Add(a_uId);
    m_aFlags.Add(oFlag);
}

bool oCDebugDrawFlagsMgr::SetFlagEnabled(uint32_t a_uId, bool a_bEnabled)
{
    const int32_t iIndex = FindIndex(a_uId);
    if (iIndex < 0)
        return false;
    m_aFlags[uint32_t(iIndex)].m_u8Enabled = a_bEnabled ? 1 : 0;
    return true;
}

bool oCDebugDrawFlagsMgr::IsFlagEnabled(uint32_t a_uId)
{
    const oCDebugDrawFlagsMgr* pRegistry = GetInstance();
    if (!pRegistry || pRegistry->m_auFlagIds.IsEmpty())
        return false;
    const int32_t iIndex = pRegistry->FindIndex(a_uId);
    return iIndex >= 0 && pRegistry->m_aFlags[uint32_t(iIndex)].m_u8Enabled != 0;
}
