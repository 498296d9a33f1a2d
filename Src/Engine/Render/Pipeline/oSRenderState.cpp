/*
 * Keeps each distinct blend state once in a shared table, so that render-state blocks carry just
 * an index. Setting a state goes through FindOrAdd and reading one through GetAt.
 */
#include "Engine/Render/Pipeline/oSRenderState.h"

#include "Engine/Render/Module/oIRenderModule.h"

namespace oRenderStateImpl
{
const oSBlendState s_oDefaultBlendState;
} // namespace oRenderStateImpl

oSTargetStateTable::oSTargetStateTable()
{
    // Must be the first entry: a new oSRenderState holds index 0 and relies on finding the default
    // there.
    m_vStates.Add(oRenderStateImpl::s_oDefaultBlendState);
}

std::uint32_t oSTargetStateTable::FindOrAdd(const oSBlendState& a_rState)
{
    for (std::uint32_t i = 0; i < m_vStates.Count(); ++i)
        if (m_vStates[i] == a_rState)
            return i;
    // The state is stored before the module hears of it, so the index it receives is already
    // valid; with three entries, a new state gets index 3. Without a module the entry is still
    // added, but nobody is told.
    m_vStates.Add(a_rState);
    const std::uint32_t uIndex = m_vStates.Count() - 1;
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        pModule->OnNewBlendState(uIndex, a_rState);
    return uIndex;
}

const oSBlendState& oSTargetStateTable::GetAt(std::uint32_t a_uIndex) const
{
    return a_uIndex < m_vStates.Count() ? m_vStates[a_uIndex] : oRenderStateImpl::s_oDefaultBlendState;
}

oSTargetStateTable& oGetTargetStateTable()
{
    static oSTargetStateTable s_oTable;
    return s_oTable;
}

std::uint32_t oFindOrAddBlendState(const oSBlendState& a_rState)
{
    return oGetTargetStateTable().FindOrAdd(a_rState);
}

const oSBlendState& oGetBlendStateAt(std::uint32_t a_uIndex)
{
    return oGetTargetStateTable().GetAt(a_uIndex);
}

oSBlendState oGetBlendState(const oSRenderState& a_rBlock)
{
    return oGetBlendStateAt(a_rBlock.m_uBlendState);
}

void oSetBlendState(oSRenderState& a_rBlock, const oSBlendState& a_rState)
{
    a_rBlock.m_uBlendState = oFindOrAddBlendState(a_rState);
}

void oInitRenderState(oSRenderState& a_rBlock)
{
    a_rBlock = oSRenderState();
    a_rBlock.m_uBlendState = oFindOrAddBlendState(oRenderStateImpl::s_oDefaultBlendState);
}

std::uint32_t oGetBlendStateCount()
{
    return oGetTargetStateTable().GetCount();
}
