#pragma once

#include "Engine/Graphs/oC2dGraph.h"

// The vertex side of a material drawn as a graph, named
// "MaterialVertexShader"; it contributes no code.
class oCVertexShaderFxGraph : public oC2dGraph
{
    oMETA_CLASS_DECLARE(oCVertexShaderFxGraph);

public:
    static constexpr std::uint32_t ClassId = 86185262;

    oMETA_CLASS_VIRTUALS()

    oCVertexShaderFxGraph() { m_sName = oCString("MaterialVertexShader"); }
    oCVertexShaderFxGraph(const oCVertexShaderFxGraph&) = default;

    void WriteShaderFunction(oSShaderGenContext& a_rContext) override { (void)a_rContext; }
};
