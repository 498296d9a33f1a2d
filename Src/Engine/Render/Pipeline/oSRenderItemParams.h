#pragma once

#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"

// The parameter sets a render item carries of its own, uploaded after the
// render module's per-object parameters when the view asks for them: the
// per-object set, the geometry-shader set and the lighting set (the last
// only for lit views).
struct oSRenderItemParams
{
    oCShaderParamSet m_oObject;
    oCShaderParamSet m_oGeometryShader;
    oCShaderParamSet m_oLighting;
};
