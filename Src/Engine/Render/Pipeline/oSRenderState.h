#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// The blend state of one colour attachment: whether colour is written, the
// blend mode (0 off, 1 source alpha / one minus source alpha, 2 source alpha
// / one, 3 one / one) and the equation (0 add, 1 subtract, 2 min, 3 max).
struct oSBlendTarget
{
    bool m_bWriteColor = true;
    std::uint32_t m_uMode = 0;
    std::uint32_t m_uEquation = 0;

    bool operator==(const oSBlendTarget&) const = default;
};

// The blend states of colour attachments 0 to 3, compared as a whole. The
// default writes colour everywhere and blends nowhere.
struct oSBlendState
{
    oSBlendTarget m_aTargets[4];

    bool operator==(const oSBlendState&) const = default;
};

// The render-state block that passes and layers carry and the render module
// applies before drawing (oIRenderModule::ApplyRenderState). Blend states are
// larger than the rest and recur, so each distinct one is kept once in a
// process-wide table and the block holds its index.
struct oSRenderState
{
    // 0 off; 1 less, 2 less or equal, 3 greater, 5 equal, any other value
    // greater or equal.
    std::uint32_t m_uDepthFunction = 0;
    bool m_bDepthWrite = false;
    // x, y, width, height; the scissor test is off only when width and
    // height are both 0.
    std::int32_t m_aiScissor[4] = {};
    // The offset is on when either is not 0 (filled and line polygons).
    float m_fPolygonOffsetFactor = 0.0f;
    float m_fPolygonOffsetUnits = 0.0f;
    // Index into the blend-state table; 0 is the default blend state, which
    // the table holds from the start.
    std::uint32_t m_uBlendState = 0;
};

// The target-state table: every distinct blend state that a render-state
// block names, by index. Entry 0 is the default state, there from the
// start; the table never shrinks, so an index stays valid to the end of the
// process. One process-wide table (oGetTargetStateTable), main thread only.
struct oSTargetStateTable
{
    oSTargetStateTable();
    // The index of the first entry equal to the state; a state not there is
    // appended as a copy and the render module is told.
    std::uint32_t FindOrAdd(const oSBlendState& a_rState);
    // The entry at the index; the default state past the table.
    const oSBlendState& GetAt(std::uint32_t a_uIndex) const;
    std::uint32_t GetCount() const { return m_vStates.Count(); }

    oCTVector<oSBlendState> m_vStates;
};

// The process-wide table, made on first use and kept to the end.
oSTargetStateTable& oGetTargetStateTable();

// oGetTargetStateTable().FindOrAdd.
std::uint32_t oFindOrAddBlendState(const oSBlendState& a_rState);
// A copy of the block's entry (the default state for an index past the table).
oSBlendState oGetBlendState(const oSRenderState& a_rBlock);
// The entry at the index; the default state past the table.
const oSBlendState& oGetBlendStateAt(std::uint32_t a_uIndex);
void oSetBlendState(oSRenderState& a_rBlock, const oSBlendState& a_rState);
// Every field to its default; the blend index that of the default state.
void oInitRenderState(oSRenderState& a_rBlock);
// How many distinct blend states the table holds.
std::uint32_t oGetBlendStateCount();
