#include "Engine/Render/Pipeline/oSRenderState.h"

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Render/Module/oIRenderModule.h"

namespace oRenderStateImpl
{
const oSBlendState s_oDefaultBlendState;

// Made on first use and kept to the end of the process. Main thread only.
oCTVector<oSBlendState>& BlendStates()
{
    static oCTVector<oSBlendState> s_vStates = [] {
        oCTVector<oSBlendState> vStates;
        vStates.Add(s_oDefaultBlendState);
        return vStates;
    }();
    return s_vStates;
}
} // namespace oRenderStateImpl

std::uint32_t oFindOrAddBlendState(const oSBlendState& a_rState)
{
    oCTVector<oSBlendState>& rvStates = oRenderStateImpl::BlendStates();
    for (std::uint32_t i = 0; i < rvStates.Count(); ++i)
        if (rvStates[i] == a_rState)
            return i;
    rvStates.Add(a_rState);
    const std::uint32_t uIndex = rvStates.Count() - 1;
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        pModule->OnNewBlendState(uIndex, a_rState);
    return uIndex;
}

const oSBlendState& oGetBlendStateAt(std::uint32_t a_uIndex)
{
    const oCTVector<oSBlendState>& rvStates = oRenderStateImpl::BlendStates();
    return a_uIndex < rvStates.Count() ? rvStates[a_uIndex] : oRenderStateImpl::s_oDefaultBlendState;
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
    return oRenderStateImpl::BlendStates().Count();
}
