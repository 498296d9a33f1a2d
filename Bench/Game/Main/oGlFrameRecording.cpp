/*
 * Records the draws, clears and mipmap calls of a frame with the GL state each one saw, and issues
 * them again with the state changes between them. While recording, hooks in the engine's function
 * table and this executable's own GL 1.1 functions take a snapshot, then pass the call on to the
 * driver. The replay walks the calls in order, and Apply compares each state with the one before.
 * Buffer uploads are counted but not kept, so a replay draws from what the buffers hold at that
 * time. Recorder and driver pointers are shared file statics, and a current GL context is needed.
 */
#include "oGlFrameRecording.h"

#include "Engine/Render/Gl/oGlEntryPoints.h"

#include <SDL2/SDL.h>

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace
{
// The entry points the recorder and the replay call, loaded from the
// driver (never the engine's table, which the recording swaps).
struct oSGlCalls
{
    // Set once the pointers tested at the end of LoadCalls are all present; until then each call
    // of LoadCalls tries again.
    bool m_bLoaded = false;
    // These three have definitions of the same name in this file, so they come from LoadNext and
    // not from Load.
    void(GLAPIENTRY* m_pfnDrawElements)(GLenum, GLsizei, GLenum, const GLvoid*) = nullptr;
    void(GLAPIENTRY* m_pfnDrawArrays)(GLenum, GLint, GLsizei) = nullptr;
    void(GLAPIENTRY* m_pfnClear)(GLbitfield) = nullptr;
    PFNGLUSEPROGRAMPROC m_pfnUseProgram = nullptr;
    PFNGLBINDFRAMEBUFFERPROC m_pfnBindFramebuffer = nullptr;
    PFNGLBINDVERTEXARRAYPROC m_pfnBindVertexArray = nullptr;
    PFNGLACTIVETEXTUREPROC m_pfnActiveTexture = nullptr;
    PFNGLGETPROGRAMIVPROC m_pfnGetProgramiv = nullptr;
    PFNGLGETACTIVEUNIFORMPROC m_pfnGetActiveUniform = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC m_pfnGetUniformLocation = nullptr;
    PFNGLGETUNIFORMFVPROC m_pfnGetUniformfv = nullptr;
    PFNGLGETUNIFORMIVPROC m_pfnGetUniformiv = nullptr;
    PFNGLGETINTEGERI_VPROC m_pfnGetIntegeri_v = nullptr;
    // Indexed by component count minus one, so glUniform3fv sits at index 2.
    PFNGLUNIFORM1FVPROC m_apfnUniformfv[4] = {};
    PFNGLUNIFORM1IVPROC m_apfnUniformiv[4] = {};
    PFNGLUNIFORMMATRIX4FVPROC m_apfnUniformMatrixfv[3] = {}; // 2, 3, 4
    PFNGLBLENDFUNCSEPARATEIPROC m_pfnBlendFuncSeparatei = nullptr;
    PFNGLBLENDEQUATIONSEPARATEIPROC m_pfnBlendEquationSeparatei = nullptr;
    PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXPROC m_pfnDrawElementsInstancedBaseVertex = nullptr;
    PFNGLDRAWARRAYSINSTANCEDPROC m_pfnDrawArraysInstanced = nullptr;
    PFNGLCLEARBUFFERFVPROC m_pfnClearBufferfv = nullptr;
    PFNGLGENERATEMIPMAPPROC m_pfnGenerateMipmap = nullptr;
};

// Filled by LoadCalls, though the GL 1.1 functions below may fetch their own pointer earlier, when
// the engine draws before any recording.
oSGlCalls s_oGl;

// T is deduced from the field, so the untyped address is cast to exactly the signature the field
// declares.
template <typename T>
void Load(T& a_rOut, const char* a_pName)
{
    a_rOut = reinterpret_cast<T>(SDL_GL_GetProcAddress(a_pName));
}

// RTLD_NEXT searches the libraries that come after this executable. A default lookup could find
// the definition in this file, which would then call itself without end.
template <typename T>
void LoadNext(T& a_rOut, const char* a_pName)
{
    a_rOut = reinterpret_cast<T>(dlsym(RTLD_NEXT, a_pName));
}

// Gives true when the recorder and the replay have what they need. After the first success it
// costs a single test.
bool LoadCalls()
{
    oSGlCalls& r = s_oGl;
    if (r.m_bLoaded)
        return true;
    LoadNext(r.m_pfnDrawElements, "glDrawElements");
    LoadNext(r.m_pfnDrawArrays, "glDrawArrays");
    LoadNext(r.m_pfnClear, "glClear");
    Load(r.m_pfnUseProgram, "glUseProgram");
    Load(r.m_pfnBindFramebuffer, "glBindFramebuffer");
    Load(r.m_pfnBindVertexArray, "glBindVertexArray");
    Load(r.m_pfnActiveTexture, "glActiveTexture");
    Load(r.m_pfnGetProgramiv, "glGetProgramiv");
    Load(r.m_pfnGetActiveUniform, "glGetActiveUniform");
    Load(r.m_pfnGetUniformLocation, "glGetUniformLocation");
    Load(r.m_pfnGetUniformfv, "glGetUniformfv");
    Load(r.m_pfnGetUniformiv, "glGetUniformiv");
    Load(r.m_pfnGetIntegeri_v, "glGetIntegeri_v");
    // Position i holds the setter for i + 1 components, the order that SetUniform indexes by.
    const char* apFloat[] = {"glUniform1fv", "glUniform2fv", "glUniform3fv", "glUniform4fv"};
    const char* apInt[] = {"glUniform1iv", "glUniform2iv", "glUniform3iv", "glUniform4iv"};
    for (int i = 0; i < 4; ++i)
    {
        Load(r.m_apfnUniformfv[i], apFloat[i]);
        Load(r.m_apfnUniformiv[i], apInt[i]);
    }
    Load(r.m_apfnUniformMatrixfv[0], "glUniformMatrix2fv");
    Load(r.m_apfnUniformMatrixfv[1], "glUniformMatrix3fv");
    Load(r.m_apfnUniformMatrixfv[2], "glUniformMatrix4fv");
    Load(r.m_pfnBlendFuncSeparatei, "glBlendFuncSeparatei");
    Load(r.m_pfnBlendEquationSeparatei, "glBlendEquationSeparatei");
    Load(r.m_pfnDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertex");
    Load(r.m_pfnDrawArraysInstanced, "glDrawArraysInstanced");
    Load(r.m_pfnClearBufferfv, "glClearBufferfv");
    Load(r.m_pfnGenerateMipmap, "glGenerateMipmap");
    // A null among the pointers tested here keeps the flag false, so a recording does not start
    // and a replay returns false.
    r.m_bLoaded = r.m_pfnDrawElements && r.m_pfnDrawArrays && r.m_pfnClear && r.m_pfnUseProgram &&
                  r.m_pfnBindFramebuffer && r.m_pfnBindVertexArray && r.m_pfnActiveTexture && r.m_pfnGetProgramiv &&
                  r.m_pfnGetActiveUniform && r.m_pfnGetUniformLocation && r.m_pfnGetUniformfv &&
                  r.m_pfnGetUniformiv && r.m_pfnGetIntegeri_v && r.m_apfnUniformfv[3] && r.m_apfnUniformiv[3] &&
                  r.m_apfnUniformMatrixfv[2] && r.m_pfnBlendFuncSeparatei && r.m_pfnBlendEquationSeparatei &&
                  r.m_pfnDrawElementsInstancedBaseVertex && r.m_pfnDrawArraysInstanced && r.m_pfnClearBufferfv &&
                  r.m_pfnGenerateMipmap;
    return r.m_bLoaded;
}

// A uniform of a program as glGetActiveUniform lists it, one per element.
struct oSUniformSlot
{
    // The location of a single array element, so an array of three uniforms makes up to three
    // slots.
    GLint m_iLocation;
    GLenum m_eType;
};

// Components of a uniform type; float types first, then the others (ints,
// bools, samplers); 0 for matrices, which say their size in a_riMatrix.
int Components(GLenum a_eType, bool& a_rbFloat, int& a_riMatrix)
{
    a_rbFloat = true;
    a_riMatrix = 0;
    switch (a_eType)
    {
    case GL_FLOAT: return 1;
    case GL_FLOAT_VEC2: return 2;
    case GL_FLOAT_VEC3: return 3;
    case GL_FLOAT_VEC4: return 4;
    // Matrices return their full element count, which Snapshot uses to size its buffer. Callers
    // must look at a_riMatrix first, since a 2x2 matrix and a four-component vector both return 4.
    case GL_FLOAT_MAT2: a_riMatrix = 2; return 4;
    case GL_FLOAT_MAT3: a_riMatrix = 3; return 9;
    case GL_FLOAT_MAT4: a_riMatrix = 4; return 16;
    default: break;
    }
    // From here on values are read and set as ints, bools included.
    a_rbFloat = false;
    switch (a_eType)
    {
    case GL_INT_VEC2:
    case GL_BOOL_VEC2: return 2;
    case GL_INT_VEC3:
    case GL_BOOL_VEC3: return 3;
    case GL_INT_VEC4:
    case GL_BOOL_VEC4: return 4;
    // Single ints and bools take one value, and so does a sampler, whose value is the number of
    // its texture unit.
    default: return 1;
    }
}

// The texture target and its binding query of a sampler type (0: not a
// sampler).
GLenum SamplerTarget(GLenum a_eType, GLenum& a_reBinding)
{
    // Shadow and integer samplers share the target of the plain kind, because the target depends
    // on the shape of the texture and not on how it is sampled.
    switch (a_eType)
    {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D: a_reBinding = GL_TEXTURE_BINDING_2D; return GL_TEXTURE_2D;
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW: a_reBinding = GL_TEXTURE_BINDING_CUBE_MAP; return GL_TEXTURE_CUBE_MAP;
    case GL_SAMPLER_3D: a_reBinding = GL_TEXTURE_BINDING_3D; return GL_TEXTURE_3D;
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_ARRAY_SHADOW: a_reBinding = GL_TEXTURE_BINDING_2D_ARRAY; return GL_TEXTURE_2D_ARRAY;
    case GL_SAMPLER_1D: a_reBinding = GL_TEXTURE_BINDING_1D; return GL_TEXTURE_1D;
    // Zero tells Snapshot that there is no texture to look up; the value itself is still recorded
    // as an int uniform.
    default: a_reBinding = 0; return 0;
    }
}

// State of the one recording that can run at a time, along with the engine's pointers that have to
// be put back afterwards.
struct oSRecorder
{
    // Belongs to the caller. A non-null pointer is also the switch that tells the GL 1.1 functions
    // to record.
    oSGlFrameRecording* m_pOut = nullptr;
    // Uniform lists by program name. They are kept from one recording to the next, on the premise
    // that a program keeps the uniforms it was linked with.
    std::map<GLint, std::vector<oSUniformSlot>> m_mUniforms;
    // Sets, so a program or framebuffer used by many calls counts once.
    std::set<GLint> m_sPrograms, m_sFramebuffers;
    // The engine's entry points while they are swapped.
    PFNGLDRAWELEMENTSBASEVERTEXPROC m_pfnDrawElementsBaseVertex = nullptr;
    PFNGLDRAWELEMENTSINSTANCEDPROC m_pfnDrawElementsInstanced = nullptr;
    PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXPROC m_pfnDrawElementsInstancedBaseVertex = nullptr;
    PFNGLDRAWARRAYSINSTANCEDPROC m_pfnDrawArraysInstanced = nullptr;
    PFNGLCLEARBUFFERFVPROC m_pfnClearBufferfv = nullptr;
    PFNGLGENERATEMIPMAPPROC m_pfnGenerateMipmap = nullptr;
    PFNGLBUFFERDATAPROC m_pfnBufferData = nullptr;
    PFNGLBUFFERSUBDATAPROC m_pfnBufferSubData = nullptr;
    PFNGLMAPBUFFERPROC m_pfnMapBuffer = nullptr;
    PFNGLCOPYBUFFERSUBDATAPROC m_pfnCopyBufferSubData = nullptr;
};

oSRecorder s_oRecorder;

// Asks the driver for a program's uniforms on first use and answers from the map afterwards, as
// Snapshot needs the list for every call. The returned reference stays valid when other programs
// are added, because std::map does not move its entries.
const std::vector<oSUniformSlot>& UniformsOf(GLint a_iProgram)
{
    auto oFound = s_oRecorder.m_mUniforms.find(a_iProgram);
    if (oFound != s_oRecorder.m_mUniforms.end())
        return oFound->second;
    // The entry is made before the query, so a program without uniforms keeps an empty list and is
    // not asked again.
    std::vector<oSUniformSlot>& rvSlots = s_oRecorder.m_mUniforms[a_iProgram];
    GLint iCount = 0;
    s_oGl.m_pfnGetProgramiv(GLuint(a_iProgram), GL_ACTIVE_UNIFORMS, &iCount);
    for (GLint i = 0; i < iCount; ++i)
    {
        char acName[256];
        GLsizei iLength = 0;
        GLint iSize = 0;
        GLenum eType = 0;
        s_oGl.m_pfnGetActiveUniform(GLuint(a_iProgram), GLuint(i), sizeof acName, &iLength, &iSize, &eType, acName);
        std::string sName(acName, std::size_t(iLength));
        // Built-in uniforms have no location and cannot be set through glUniform.
        if (sName.rfind("gl_", 0) == 0)
            continue;
        // GL lists an array once, under the name of its first element. For "lights[0]" with size 3
        // the base is "lights", and the loop looks up "lights[0]", "lights[1]" and "lights[2]".
        // With size 1 the listed name is used whole, which keeps a name such as "lights[1].color"
        // intact.
        const std::size_t uBracket = sName.find('[');
        const std::string sBase = uBracket == std::string::npos ? sName : sName.substr(0, uBracket);
        for (GLint iElement = 0; iElement < iSize; ++iElement)
        {
            const std::string sElement = iSize > 1 ? sBase + "[" + std::to_string(iElement) + "]" : sName;
            const GLint iLocation = s_oGl.m_pfnGetUniformLocation(GLuint(a_iProgram), sElement.c_str());
            // A location of -1 means glUniform cannot reach it, as with members of a uniform
            // block.
            if (iLocation >= 0)
                rvSlots.push_back({iLocation, eType});
        }
    }
    return rvSlots;
}

// Reads the state from the driver, so it must run before the recorded call is passed on and while
// m_pOut is set. It switches texture units on the way and restores the active one, so the engine
// sees no change.
oSGlRecordedState Snapshot()
{
    oSGlRecordedState o;
    glGetIntegerv(GL_CURRENT_PROGRAM, &o.m_iProgram);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &o.m_iFramebuffer);
    glGetIntegerv(GL_VIEWPORT, o.m_aiViewport);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &o.m_iVertexArray);
    o.m_bDepthTest = glIsEnabled(GL_DEPTH_TEST);
    o.m_bBlend = glIsEnabled(GL_BLEND);
    o.m_bCull = glIsEnabled(GL_CULL_FACE);
    o.m_bScissor = glIsEnabled(GL_SCISSOR_TEST);
    o.m_bOffset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &o.m_bDepthMask);
    glGetBooleanv(GL_COLOR_WRITEMASK, o.m_abColorMask);
    glGetIntegerv(GL_DEPTH_FUNC, &o.m_iDepthFunc);
    glGetIntegerv(GL_CULL_FACE_MODE, &o.m_iCullFace);
    glGetIntegerv(GL_SCISSOR_BOX, o.m_aiScissor);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &o.m_fOffsetFactor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &o.m_fOffsetUnits);
    // The order matters to Apply: entries 0 to 3 are the blend factors and 4 and 5 the equations.
    const GLenum aeBlend[6] = {GL_BLEND_SRC_RGB,   GL_BLEND_DST_RGB,       GL_BLEND_SRC_ALPHA,
                               GL_BLEND_DST_ALPHA, GL_BLEND_EQUATION_RGB, GL_BLEND_EQUATION_ALPHA};
    // Blending is read for each of the first four draw buffers, since the indexed GL calls can set
    // them apart.
    for (GLuint uBuffer = 0; uBuffer < 4; ++uBuffer)
        for (int i = 0; i < 6; ++i)
            s_oGl.m_pfnGetIntegeri_v(aeBlend[i], uBuffer, &o.m_aaiBlend[uBuffer][i]);
    // Stencil use is counted but its state is not recorded; the replay leaves the stencil state of
    // the context as it finds it.
    if (glIsEnabled(GL_STENCIL_TEST))
        ++s_oRecorder.m_pOut->m_uStencil;
    s_oRecorder.m_sPrograms.insert(o.m_iProgram);
    s_oRecorder.m_sFramebuffers.insert(o.m_iFramebuffer);
    // Program 0 has no uniforms to ask for. This is normal for a clear that comes before any
    // program is in use.
    if (o.m_iProgram == 0)
        return o;
    // Remembered because the sampler lookups below change the active unit.
    GLint iActive = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &iActive);
    for (const oSUniformSlot& rSlot : UniformsOf(o.m_iProgram))
    {
        bool bFloat = false;
        int iMatrix = 0;
        const int iComponents = Components(rSlot.m_eType, bFloat, iMatrix);
        oSGlRecordedUniform oValue;
        oValue.m_iLocation = rSlot.m_iLocation;
        oValue.m_eType = rSlot.m_eType;
        oValue.m_iCount = iComponents;
        if (bFloat)
        {
            // glGetUniformfv writes as many floats as the type has and takes no buffer size, so
            // the room must be there beforehand.
            oValue.m_vfValues.resize(std::size_t(iComponents));
            s_oGl.m_pfnGetUniformfv(GLuint(o.m_iProgram), rSlot.m_iLocation, oValue.m_vfValues.data());
        }
        else
        {
            oValue.m_viValues.resize(std::size_t(iComponents));
            s_oGl.m_pfnGetUniformiv(GLuint(o.m_iProgram), rSlot.m_iLocation, oValue.m_viValues.data());
            GLenum eBinding = 0;
            const GLenum eTarget = SamplerTarget(rSlot.m_eType, eBinding);
            if (eTarget != 0)
            {
                // A sampler holding 3 reads unit 3: that unit is made active, and the binding
                // query then tells which texture is bound there.
                const GLint iUnit = oValue.m_viValues[0];
                s_oGl.m_pfnActiveTexture(GLenum(GL_TEXTURE0 + iUnit));
                GLint iTexture = 0;
                glGetIntegerv(eBinding, &iTexture);
                // Textures are stored flat in threes: unit, target, texture name. Apply steps
                // through them in the same threes.
                o.m_viTextures.insert(o.m_viTextures.end(), {iUnit, GLint(eTarget), iTexture});
            }
        }
        o.m_vUniforms.push_back(std::move(oValue));
    }
    s_oGl.m_pfnActiveTexture(GLenum(iActive));
    return o;
}

// Adds a call with its state and returns it for the caller to fill in the arguments. The reference
// points into a vector, so it holds only until the next call is recorded.
oSGlRecordedCall& Record(oEGlRecordedCall a_eCall)
{
    std::vector<oSGlRecordedCall>& rvCalls = s_oRecorder.m_pOut->m_vCalls;
    rvCalls.emplace_back();
    rvCalls.back().m_eCall = a_eCall;
    rvCalls.back().m_oState = Snapshot();
    // Draws with vertex array 0 bound are counted separately; oDescribeGlRecording reports them
    // when there are any.
    if (a_eCall == oEGlRecordedCall::DrawElements || a_eCall == oEGlRecordedCall::DrawArrays)
        if (rvCalls.back().m_oState.m_iVertexArray == 0)
            ++s_oRecorder.m_pOut->m_uClientArrays;
    return rvCalls.back();
}

// Takes every indexed draw in one form. Draws without instancing pass 1 instance and draws without
// a base vertex pass 0, so the replay can use a single GL function for all of them.
void RecordElements(GLenum a_eMode, GLsizei a_iCount, GLenum a_eType, const void* a_pIndices, GLsizei a_iInstances,
                    GLint a_iBaseVertex)
{
    oSGlRecordedCall& r = Record(oEGlRecordedCall::DrawElements);
    r.m_eMode = a_eMode;
    r.m_iCount = a_iCount;
    r.m_eType = a_eType;
    // With an element buffer bound, GL reads this pointer as a byte offset into the buffer, so it
    // is kept as a number.
    r.m_uOffset = reinterpret_cast<std::uintptr_t>(a_pIndices);
    r.m_iInstances = a_iInstances;
    r.m_iBaseVertex = a_iBaseVertex;
}

// The counterpart for draws without indices; a plain glDrawArrays is stored as one instance.
void RecordArrays(GLenum a_eMode, GLint a_iFirst, GLsizei a_iCount, GLsizei a_iInstances)
{
    oSGlRecordedCall& r = Record(oEGlRecordedCall::DrawArrays);
    r.m_eMode = a_eMode;
    r.m_iFirst = a_iFirst;
    r.m_iCount = a_iCount;
    r.m_iInstances = a_iInstances;
}

// Like the other recording hooks, it records first and then calls the saved pointer. Going through
// the engine's table would reach this hook again.
void GLAPIENTRY HookDrawElementsBaseVertex(GLenum a_eMode, GLsizei a_iCount, GLenum a_eType, const void* a_pIndices,
                                           GLint a_iBase)
{
    RecordElements(a_eMode, a_iCount, a_eType, a_pIndices, 1, a_iBase);
    s_oRecorder.m_pfnDrawElementsBaseVertex(a_eMode, a_iCount, a_eType, a_pIndices, a_iBase);
}
void GLAPIENTRY HookDrawElementsInstanced(GLenum a_eMode, GLsizei a_iCount, GLenum a_eType, const void* a_pIndices,
                                          GLsizei a_iInstances)
{
    RecordElements(a_eMode, a_iCount, a_eType, a_pIndices, a_iInstances, 0);
    s_oRecorder.m_pfnDrawElementsInstanced(a_eMode, a_iCount, a_eType, a_pIndices, a_iInstances);
}
void GLAPIENTRY HookDrawElementsInstancedBaseVertex(GLenum a_eMode, GLsizei a_iCount, GLenum a_eType,
                                                    const void* a_pIndices, GLsizei a_iInstances, GLint a_iBase)
{
    RecordElements(a_eMode, a_iCount, a_eType, a_pIndices, a_iInstances, a_iBase);
    s_oRecorder.m_pfnDrawElementsInstancedBaseVertex(a_eMode, a_iCount, a_eType, a_pIndices, a_iInstances, a_iBase);
}
void GLAPIENTRY HookDrawArraysInstanced(GLenum a_eMode, GLint a_iFirst, GLsizei a_iCount, GLsizei a_iInstances)
{
    RecordArrays(a_eMode, a_iFirst, a_iCount, a_iInstances);
    s_oRecorder.m_pfnDrawArraysInstanced(a_eMode, a_iFirst, a_iCount, a_iInstances);
}
void GLAPIENTRY HookClearBufferfv(GLenum a_eBuffer, GLint a_iDrawBuffer, const GLfloat* a_pfValue)
{
    oSGlRecordedCall& r = Record(oEGlRecordedCall::ClearBuffer);
    r.m_eBuffer = a_eBuffer;
    r.m_iDrawBuffer = a_iDrawBuffer;
    // A color clear passes four floats and a depth clear one. Reading four for depth would run
    // past the caller's value.
    for (int i = 0; i < (a_eBuffer == GL_COLOR ? 4 : 1); ++i)
        r.m_afValue[i] = a_pfValue[i];
    s_oRecorder.m_pfnClearBufferfv(a_eBuffer, a_iDrawBuffer, a_pfValue);
}
void GLAPIENTRY HookGenerateMipmap(GLenum a_eTarget)
{
    oSGlRecordedCall& r = Record(oEGlRecordedCall::GenerateMipmap);
    // The fields are reused here: m_eMode holds the texture target, and m_iDrawBuffer below holds
    // the active unit as GL_TEXTURE0 + n.
    r.m_eMode = a_eTarget;
    // Any target other than a cube map is looked up through the 2D binding.
    GLenum eBinding = a_eTarget == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D;
    glGetIntegerv(eBinding, &r.m_iTexture);
    GLint iActive = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &iActive);
    r.m_iDrawBuffer = iActive;
    s_oRecorder.m_pfnGenerateMipmap(a_eTarget);
}
// Uploads change buffer contents that the recording does not keep, so this hook and the three
// after it just count. The total appears as "left out" in the description.
void GLAPIENTRY HookBufferData(GLenum a_eTarget, GLsizeiptr a_iSize, const void* a_pData, GLenum a_eUsage)
{
    ++s_oRecorder.m_pOut->m_uUploads;
    s_oRecorder.m_pfnBufferData(a_eTarget, a_iSize, a_pData, a_eUsage);
}
void GLAPIENTRY HookBufferSubData(GLenum a_eTarget, GLintptr a_iOffset, GLsizeiptr a_iSize, const void* a_pData)
{
    ++s_oRecorder.m_pOut->m_uUploads;
    s_oRecorder.m_pfnBufferSubData(a_eTarget, a_iOffset, a_iSize, a_pData);
}
void* GLAPIENTRY HookMapBuffer(GLenum a_eTarget, GLenum a_eAccess)
{
    // One mapping counts as one upload, however much is written through the pointer.
    ++s_oRecorder.m_pOut->m_uUploads;
    return s_oRecorder.m_pfnMapBuffer(a_eTarget, a_eAccess);
}
void GLAPIENTRY HookCopyBufferSubData(GLenum a_eRead, GLenum a_eWrite, GLintptr a_iReadOffset, GLintptr a_iWriteOffset,
                                      GLsizeiptr a_iSize)
{
    ++s_oRecorder.m_pOut->m_uUploads;
    s_oRecorder.m_pfnCopyBufferSubData(a_eRead, a_eWrite, a_iReadOffset, a_iWriteOffset, a_iSize);
}

// Saves the engine's pointer and puts the hook in its place. A null entry stays null, so a hook is
// not installed without a real function to pass its calls to.
template <typename T>
void Swap(T& a_rEngine, T& a_rSaved, T a_pfnHook)
{
    a_rSaved = a_rEngine;
    if (a_rEngine != nullptr)
        a_rEngine = a_pfnHook;
}

// The replay's view of the context: what the last call set.
struct oSReplayState
{
    // False until a draw has been applied. While it is false, comparisons with the previous state
    // are ignored and the state is sent.
    bool m_bKnown = false;
    oSGlRecordedState m_oState;
    std::map<std::pair<GLint, GLint>, GLint> m_mTextures; // (unit, target) -> texture
    // No real unit is -1, so the first bind selects its unit.
    GLint m_iActiveUnit = -1;
    // The values each program was given in this frame, by location.
    std::map<GLint, std::map<GLint, const oSGlRecordedUniform*>> m_mUniforms;
};

void ApplyEnable(GLenum a_eCap, GLboolean a_bOn, GLboolean a_bWas, bool a_bKnown)
{
    // The old value means something only once the state is known; before that the switch is set
    // whatever a_bWas says.
    if (a_bKnown && a_bOn == a_bWas)
        return;
    if (a_bOn)
        glEnable(a_eCap);
    else
        glDisable(a_eCap);
}

// Binds a texture unless the map shows it in that unit and target already. A pair not seen before
// is unknown and gets bound, even to texture 0.
void BindUnit(oSReplayState& a_rNow, GLint a_iUnit, GLint a_iTarget, GLint a_iTexture)
{
    auto oKey = std::make_pair(a_iUnit, a_iTarget);
    auto oFound = a_rNow.m_mTextures.find(oKey);
    if (oFound != a_rNow.m_mTextures.end() && oFound->second == a_iTexture)
        return;
    if (a_rNow.m_iActiveUnit != a_iUnit)
    {
        s_oGl.m_pfnActiveTexture(GLenum(GL_TEXTURE0 + a_iUnit));
        a_rNow.m_iActiveUnit = a_iUnit;
    }
    glBindTexture(GLenum(a_iTarget), GLuint(a_iTexture));
    a_rNow.m_mTextures[oKey] = a_iTexture;
}

// Compares sizes and elements of both lists. A NaN is unequal to itself, so a uniform holding one
// is simply sent again.
bool SameValue(const oSGlRecordedUniform& a_rA, const oSGlRecordedUniform& a_rB)
{
    return a_rA.m_vfValues == a_rB.m_vfValues && a_rA.m_viValues == a_rB.m_viValues;
}

// glUniform acts on the program in use, so Apply must have selected the right one before this is
// called.
void SetUniform(const oSGlRecordedUniform& a_rValue)
{
    bool bFloat = false;
    int iMatrix = 0;
    const int iComponents = Components(a_rValue.m_eType, bFloat, iMatrix);
    // Matrices are tested first, or a 2x2 matrix with its 4 components would go to glUniform4fv. A
    // 3x3 matrix takes index 3 - 2 = 1 and a three-component vector index 3 - 1 = 2. GL_FALSE fits
    // because glGetUniformfv returned the matrix column by column.
    if (iMatrix != 0)
        s_oGl.m_apfnUniformMatrixfv[iMatrix - 2](a_rValue.m_iLocation, 1, GL_FALSE, a_rValue.m_vfValues.data());
    else if (bFloat)
        s_oGl.m_apfnUniformfv[iComponents - 1](a_rValue.m_iLocation, 1, a_rValue.m_vfValues.data());
    else
        s_oGl.m_apfnUniformiv[iComponents - 1](a_rValue.m_iLocation, 1, a_rValue.m_viValues.data());
}

// Brings the context to a recorded state, comparing with what the previous call set. Calls other
// than draws send just the framebuffer, scissor and write masks, which are what a clear depends on
// here; a draw sends the rest as well.
void Apply(oSReplayState& a_rNow, const oSGlRecordedState& a_rState, bool a_bDraw)
{
    oSGlRecordedState& rWas = a_rNow.m_oState;
    const bool bKnown = a_rNow.m_bKnown;
    if (!bKnown || rWas.m_iFramebuffer != a_rState.m_iFramebuffer)
        s_oGl.m_pfnBindFramebuffer(GL_FRAMEBUFFER, GLuint(a_rState.m_iFramebuffer));
    ApplyEnable(GL_SCISSOR_TEST, a_rState.m_bScissor, rWas.m_bScissor, bKnown);
    if (a_rState.m_bScissor && (!bKnown || std::memcmp(rWas.m_aiScissor, a_rState.m_aiScissor, sizeof rWas.m_aiScissor)))
        glScissor(a_rState.m_aiScissor[0], a_rState.m_aiScissor[1], a_rState.m_aiScissor[2], a_rState.m_aiScissor[3]);
    if (!bKnown || rWas.m_bDepthMask != a_rState.m_bDepthMask)
        glDepthMask(a_rState.m_bDepthMask);
    if (!bKnown || std::memcmp(rWas.m_abColorMask, a_rState.m_abColorMask, sizeof rWas.m_abColorMask))
        glColorMask(a_rState.m_abColorMask[0], a_rState.m_abColorMask[1], a_rState.m_abColorMask[2],
                    a_rState.m_abColorMask[3]);
    if (a_bDraw)
    {
        if (!bKnown || std::memcmp(rWas.m_aiViewport, a_rState.m_aiViewport, sizeof rWas.m_aiViewport))
            glViewport(a_rState.m_aiViewport[0], a_rState.m_aiViewport[1], a_rState.m_aiViewport[2],
                       a_rState.m_aiViewport[3]);
        // The program has to be in use before the uniforms at the end of this block are set.
        if (!bKnown || rWas.m_iProgram != a_rState.m_iProgram)
            s_oGl.m_pfnUseProgram(GLuint(a_rState.m_iProgram));
        if (!bKnown || rWas.m_iVertexArray != a_rState.m_iVertexArray)
            s_oGl.m_pfnBindVertexArray(GLuint(a_rState.m_iVertexArray));
        ApplyEnable(GL_DEPTH_TEST, a_rState.m_bDepthTest, rWas.m_bDepthTest, bKnown);
        ApplyEnable(GL_BLEND, a_rState.m_bBlend, rWas.m_bBlend, bKnown);
        ApplyEnable(GL_CULL_FACE, a_rState.m_bCull, rWas.m_bCull, bKnown);
        ApplyEnable(GL_POLYGON_OFFSET_FILL, a_rState.m_bOffset, rWas.m_bOffset, bKnown);
        if (!bKnown || rWas.m_iDepthFunc != a_rState.m_iDepthFunc)
            glDepthFunc(GLenum(a_rState.m_iDepthFunc));
        if (!bKnown || rWas.m_iCullFace != a_rState.m_iCullFace)
            glCullFace(GLenum(a_rState.m_iCullFace));
        if (a_rState.m_bOffset &&
            (!bKnown || rWas.m_fOffsetFactor != a_rState.m_fOffsetFactor || rWas.m_fOffsetUnits != a_rState.m_fOffsetUnits))
            glPolygonOffset(a_rState.m_fOffsetFactor, a_rState.m_fOffsetUnits);
        if (a_rState.m_bBlend)
            for (GLuint uBuffer = 0; uBuffer < 4; ++uBuffer)
            {
                const GLint* piNew = a_rState.m_aaiBlend[uBuffer];
                if (bKnown && std::memcmp(rWas.m_aaiBlend[uBuffer], piNew, sizeof(GLint) * 6) == 0)
                    continue;
                // The six values come in the order Snapshot read them: source and destination for
                // color, the same for alpha, then the two equations.
                s_oGl.m_pfnBlendFuncSeparatei(uBuffer, GLenum(piNew[0]), GLenum(piNew[1]), GLenum(piNew[2]),
                                              GLenum(piNew[3]));
                s_oGl.m_pfnBlendEquationSeparatei(uBuffer, GLenum(piNew[4]), GLenum(piNew[5]));
            }
        // Walks the flat list in threes: six numbers are two textures, read at i = 0 and i = 3.
        for (std::size_t i = 0; i + 2 < a_rState.m_viTextures.size(); i += 3)
            BindUnit(a_rNow, a_rState.m_viTextures[i], a_rState.m_viTextures[i + 1], a_rState.m_viTextures[i + 2]);
        std::map<GLint, const oSGlRecordedUniform*>& rmGiven = a_rNow.m_mUniforms[a_rState.m_iProgram];
        for (const oSGlRecordedUniform& rValue : a_rState.m_vUniforms)
        {
            // A location not seen before gets a null pointer from the map, which makes the first
            // value of each uniform in a replay go out.
            const oSGlRecordedUniform*& rpGiven = rmGiven[rValue.m_iLocation];
            if (rpGiven != nullptr && SameValue(*rpGiven, rValue))
                continue;
            SetUniform(rValue);
            // Points at the value in the recording and not at the copy in rWas, which the next
            // draw overwrites.
            rpGiven = &rValue;
        }
    }
    // What a clear leaves alone stays as the last draw set it.
    if (a_bDraw || !bKnown)
        rWas = a_rState;
    else
    {
        // Only the fields sent above are taken over. Copying the program or viewport of a clear
        // would make the next draw skip a change that the driver was not given.
        rWas.m_iFramebuffer = a_rState.m_iFramebuffer;
        rWas.m_bScissor = a_rState.m_bScissor;
        std::memcpy(rWas.m_aiScissor, a_rState.m_aiScissor, sizeof rWas.m_aiScissor);
        rWas.m_bDepthMask = a_rState.m_bDepthMask;
        std::memcpy(rWas.m_abColorMask, a_rState.m_abColorMask, sizeof rWas.m_abColorMask);
        if (!a_rNow.m_bKnown)
            a_rNow.m_mTextures.clear();
    }
    // Only a draw goes through the whole state, so clears at the start of a frame leave it unknown
    // and the first draw sends everything.
    if (a_bDraw)
        a_rNow.m_bKnown = true;
}
} // namespace

// The GL 1.1 calls the engine makes directly: the executable's own
// definitions stand before libGL's and pass every call on to it.
extern "C"
{
    GLAPI void GLAPIENTRY glDrawElements(GLenum a_eMode, GLsizei a_iCount, GLenum a_eType, const GLvoid* a_pIndices)
    {
        // Recorded before the driver gets the call, as one instance with base vertex 0.
        if (s_oRecorder.m_pOut != nullptr)
            RecordElements(a_eMode, a_iCount, a_eType, a_pIndices, 1, 0);
        // The engine may draw long before LoadCalls has run, so the pointer is fetched on first
        // use.
        if (s_oGl.m_pfnDrawElements == nullptr)
            LoadNext(s_oGl.m_pfnDrawElements, "glDrawElements");
        s_oGl.m_pfnDrawElements(a_eMode, a_iCount, a_eType, a_pIndices);
    }
    GLAPI void GLAPIENTRY glDrawArrays(GLenum a_eMode, GLint a_iFirst, GLsizei a_iCount)
    {
        if (s_oRecorder.m_pOut != nullptr)
            RecordArrays(a_eMode, a_iFirst, a_iCount, 1);
        if (s_oGl.m_pfnDrawArrays == nullptr)
            LoadNext(s_oGl.m_pfnDrawArrays, "glDrawArrays");
        s_oGl.m_pfnDrawArrays(a_eMode, a_iFirst, a_iCount);
    }
    GLAPI void GLAPIENTRY glClear(GLbitfield a_uMask)
    {
        if (s_oRecorder.m_pOut != nullptr)
        {
            oSGlRecordedCall& r = Record(oEGlRecordedCall::Clear);
            r.m_uMask = a_uMask;
            // The clear color and depth are context state and not arguments of glClear, so they
            // are read here for the replay to set again.
            glGetFloatv(GL_COLOR_CLEAR_VALUE, r.m_afValue);
            glGetFloatv(GL_DEPTH_CLEAR_VALUE, &r.m_fDepth);
        }
        if (s_oGl.m_pfnClear == nullptr)
            LoadNext(s_oGl.m_pfnClear, "glClear");
        s_oGl.m_pfnClear(a_uMask);
    }
}

// Starts recording into a_rOut, which must stay alive until oStopGlRecording. When the GL
// functions cannot be loaded, it returns with nothing swapped and a_rOut untouched. It must not be
// called twice without a stop between: Swap would save the hooks as the engine's pointers, and
// they would call themselves.
void oStartGlRecording(oSGlFrameRecording& a_rOut)
{
    if (!LoadCalls())
        return;
    // Resets calls and counters, so a recording object can be used again.
    a_rOut = oSGlFrameRecording();
    oSRecorder& r = s_oRecorder;
    // Set before the swaps, because the hooks write through this pointer without testing it.
    r.m_pOut = &a_rOut;
    r.m_sPrograms.clear();
    r.m_sFramebuffers.clear();
    Swap(oglDrawElementsBaseVertex, r.m_pfnDrawElementsBaseVertex, &HookDrawElementsBaseVertex);
    Swap(oglDrawElementsInstanced, r.m_pfnDrawElementsInstanced, &HookDrawElementsInstanced);
    Swap(oglDrawElementsInstancedBaseVertex, r.m_pfnDrawElementsInstancedBaseVertex,
         &HookDrawElementsInstancedBaseVertex);
    Swap(oglDrawArraysInstanced, r.m_pfnDrawArraysInstanced, &HookDrawArraysInstanced);
    Swap(oglClearBufferfv, r.m_pfnClearBufferfv, &HookClearBufferfv);
    Swap(oglGenerateMipmap, r.m_pfnGenerateMipmap, &HookGenerateMipmap);
    Swap(oglBufferData, r.m_pfnBufferData, &HookBufferData);
    Swap(oglBufferSubData, r.m_pfnBufferSubData, &HookBufferSubData);
    Swap(oglMapBuffer, r.m_pfnMapBuffer, &HookMapBuffer);
    Swap(oglCopyBufferSubData, r.m_pfnCopyBufferSubData, &HookCopyBufferSubData);
}

// Puts the engine's pointers back and writes the totals that are known only at the end.
void oStopGlRecording()
{
    oSRecorder& r = s_oRecorder;
    // Without a running recording the saved pointers may be null or out of date, and must not be
    // written into the engine's table.
    if (r.m_pOut == nullptr)
        return;
    oglDrawElementsBaseVertex = r.m_pfnDrawElementsBaseVertex;
    oglDrawElementsInstanced = r.m_pfnDrawElementsInstanced;
    oglDrawElementsInstancedBaseVertex = r.m_pfnDrawElementsInstancedBaseVertex;
    oglDrawArraysInstanced = r.m_pfnDrawArraysInstanced;
    oglClearBufferfv = r.m_pfnClearBufferfv;
    oglGenerateMipmap = r.m_pfnGenerateMipmap;
    oglBufferData = r.m_pfnBufferData;
    oglBufferSubData = r.m_pfnBufferSubData;
    oglMapBuffer = r.m_pfnMapBuffer;
    oglCopyBufferSubData = r.m_pfnCopyBufferSubData;
    // Program 0 means that none was in use, so it is not counted. Framebuffer 0 is the window and
    // stays in as a target.
    r.m_sPrograms.erase(0);
    r.m_pOut->m_uPrograms = std::uint32_t(r.m_sPrograms.size());
    r.m_pOut->m_uFramebuffers = std::uint32_t(r.m_sFramebuffers.size());
    r.m_pOut = nullptr;
}

// Issues the recorded calls in their order. Programs, textures and buffers are stored by name, so
// the objects must still exist in the current context. True means the calls were issued; GL errors
// are not looked at. The context is left in the state of the last calls.
bool oReplayGlRecording(const oSGlFrameRecording& a_rRecording)
{
    if (!LoadCalls())
        return false;
    // Starts with nothing known, so a replay does not rely on what the context was set to before.
    oSReplayState oNow;
    for (const oSGlRecordedCall& rCall : a_rRecording.m_vCalls)
    {
        const bool bDraw = rCall.m_eCall == oEGlRecordedCall::DrawElements || rCall.m_eCall == oEGlRecordedCall::DrawArrays;
        Apply(oNow, rCall.m_oState, bDraw);
        switch (rCall.m_eCall)
        {
        case oEGlRecordedCall::DrawElements:
            // Serves every indexed draw: a plain glDrawElements comes through with 1 instance and
            // base vertex 0, which draws the same.
            s_oGl.m_pfnDrawElementsInstancedBaseVertex(rCall.m_eMode, rCall.m_iCount, rCall.m_eType,
                                                       reinterpret_cast<const void*>(rCall.m_uOffset),
                                                       rCall.m_iInstances, rCall.m_iBaseVertex);
            break;
        case oEGlRecordedCall::DrawArrays:
            s_oGl.m_pfnDrawArraysInstanced(rCall.m_eMode, rCall.m_iFirst, rCall.m_iCount, rCall.m_iInstances);
            break;
        case oEGlRecordedCall::Clear:
            // Clear color and depth are not part of the compared state, so they are set before
            // each clear.
            glClearColor(rCall.m_afValue[0], rCall.m_afValue[1], rCall.m_afValue[2], rCall.m_afValue[3]);
            glClearDepth(rCall.m_fDepth);
            s_oGl.m_pfnClear(rCall.m_uMask);
            break;
        case oEGlRecordedCall::ClearBuffer:
            s_oGl.m_pfnClearBufferfv(rCall.m_eBuffer, rCall.m_iDrawBuffer, rCall.m_afValue);
            break;
        case oEGlRecordedCall::GenerateMipmap:
            // The recorded unit is GL_TEXTURE0 + n, and BindUnit wants the plain n.
            BindUnit(oNow, rCall.m_iDrawBuffer - GLint(GL_TEXTURE0), GLint(rCall.m_eMode), rCall.m_iTexture);
            s_oGl.m_pfnGenerateMipmap(rCall.m_eMode);
            break;
        }
    }
    return true;
}

// Program and target counts are written by oStopGlRecording, so they read 0 while the recording is
// still running.
std::string oDescribeGlRecording(const oSGlFrameRecording& a_rRecording)
{
    std::size_t uDraws = 0, uClears = 0;
    for (const oSGlRecordedCall& rCall : a_rRecording.m_vCalls)
    {
        if (rCall.m_eCall == oEGlRecordedCall::DrawElements || rCall.m_eCall == oEGlRecordedCall::DrawArrays)
            ++uDraws;
        else if (rCall.m_eCall != oEGlRecordedCall::GenerateMipmap)
            ++uClears;
    }
    std::ostringstream oOut;
    oOut << uDraws << " draws, " << uClears << " clears, " << a_rRecording.m_uPrograms << " programs, "
         << a_rRecording.m_uFramebuffers << " targets; left out: " << a_rRecording.m_uUploads << " uploads";
    // The two special counts are mentioned only when they are not zero, which keeps the usual line
    // short.
    if (a_rRecording.m_uClientArrays != 0)
        oOut << ", " << a_rRecording.m_uClientArrays << " draws without a vertex array";
    if (a_rRecording.m_uStencil != 0)
        oOut << ", " << a_rRecording.m_uStencil << " draws with a stencil test";
    return oOut.str();
}
