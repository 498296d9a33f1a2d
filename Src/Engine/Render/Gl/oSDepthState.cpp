/*
 * Keeps a borrowed pointer to the blend-block table, so the array passed in must stay alive and in
 * place for as long as oGetBlendBlock may index it.
 */
#include "Engine/Render/Gl/oSDepthState.h"

namespace oDepthStateImpl
{
const oSBlendBlock* g_pBlocks = nullptr;
uint32_t g_uCount = 0;
const oSBlendBlock g_oDefault;
} // namespace oDepthStateImpl

void oSetBlendBlocks(const oSBlendBlock* a_pBlocks, uint32_t a_uCount)
{
    oDepthStateImpl::g_pBlocks = a_pBlocks;
    // A null table counts as empty whatever the count says, so lookups then answer the default
    // block.
    oDepthStateImpl::g_uCount = a_pBlocks != nullptr ? a_uCount : 0;
}

const oSBlendBlock& oGetBlendBlock(uint32_t a_uIndex)
{
    return a_uIndex < oDepthStateImpl::g_uCount ? oDepthStateImpl::g_pBlocks[a_uIndex] : oDepthStateImpl::g_oDefault;
}
