/*
 * Ties the engine's attribute indexes to the names used in GLSL source and looks up where a
 * program placed them. ResolveAttribLocations stores GL's answers in the same order as the name
 * tables, with -1 for a name the program does not actively use.
 */
#include "Engine/Render/Gl/oSGlslProgram.h"

#include "Engine/Render/Gl/oGlEntryPoints.h"

namespace oGlslProgramNames
{
// The position in this table is the attribute's index everywhere: index 2 is "inUVs". Reordering
// entries changes what each stored location means.
constexpr const char* s_apVertexAttribs[oSGlslProgram::kuVertexAttribCount] = {
    "position", "normal", "inUVs", "inUV2s", "inTangent", "inBinormal", "inColor", "inSkinWeights", "inSkinIndices",
    "inBlind0"};
constexpr const char* s_apInstanceAttribs[oSGlslProgram::kuInstanceAttribCount] = {"world", "instColor",
                                                                                      "instAnimUv"};
} // namespace oGlslProgramNames

const char* oSGlslProgram::GetVertexAttribName(uint32_t a_uIndex)
{
    return a_uIndex < kuVertexAttribCount ? oGlslProgramNames::s_apVertexAttribs[a_uIndex] : nullptr;
}

const char* oSGlslProgram::GetInstanceAttribName(uint32_t a_uIndex)
{
    return a_uIndex < kuInstanceAttribCount ? oGlslProgramNames::s_apInstanceAttribs[a_uIndex] : nullptr;
}

void oSGlslProgram::ResolveAttribLocations()
{
    // On this early return the stored locations keep their earlier values.
    if (!IsUsable() || oglGetAttribLocation == nullptr)
        return;
    for (uint32_t i = 0; i < kuVertexAttribCount; ++i)
        m_aiAttribLocations[i] = oglGetAttribLocation(m_uProgram, oGlslProgramNames::s_apVertexAttribs[i]);
    for (uint32_t i = 0; i < kuInstanceAttribCount; ++i)
        m_aiInstanceAttribLocations[i] = oglGetAttribLocation(m_uProgram, oGlslProgramNames::s_apInstanceAttribs[i]);
}
