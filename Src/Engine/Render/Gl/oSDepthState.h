#pragma once

#include <cstdint>

// The render pipeline's depth and blend state record, as the device module
// turns it into GL state, and the blend blocks it indexes.
struct oSDepthState
{
    // 0 no depth test; 1 less, 2 less or equal, 3 greater, 5 equal, any
    // other value greater or equal.
    uint32_t m_uDepthFunction = 0;
    uint8_t m_u8DepthWrite = 0;
    // x, y, width, height; the scissor test is on when width or height is not 0.
    int32_t m_aiScissor[4] = {};
    float m_fPolygonOffsetFactor = 0.0f;
    float m_fPolygonOffsetUnits = 0.0f;
    // Index into the blend-block table (oSetBlendBlocks).
    uint32_t m_uBlendState = 0;
};

// Colour writes and, per colour output, a blend mode (0 unchanged,
// 1 source alpha / one minus source alpha, 2 source alpha / one, 3 one / one)
// and an equation (0 add, 1 subtract, 2 min, 3 max).
struct oSBlendBlock
{
    uint8_t m_u8ColorWrite = 1;
    uint32_t m_auMode[4] = {};
    uint32_t m_auEquation[4] = {};
};

// The table the pipeline publishes; an index past its end (or no table)
// reads the default block: colour writes, no blending, add.
void oSetBlendBlocks(const oSBlendBlock* a_pBlocks, uint32_t a_uCount);
const oSBlendBlock& oGetBlendBlock(uint32_t a_uIndex);
