#pragma once

// One frame's GL work as a list of plain GL calls: every draw and clear a
// frame makes, with the state each one needs (program and its uniform
// values, draw frame buffer, viewport, vertex array, the textures its
// samplers read, depth, blend, cull, scissor, polygon offset and colour
// masks), recorded from the running context and then issued again in the
// same order with the same GL objects, setting only what changes from one
// call to the next. The benchmarks' peer for a renderer: the same programs
// into the same targets, without the renderer between them.
//
// The recorder sees the calls that go through the engine's entry points
// (swapped for the recorded frame) and the GL 1.1 calls glDrawElements,
// glDrawArrays and glClear, which the executable defines over libGL's (see
// oGlFrameRecording.cpp). Buffer and texture uploads inside the frame are
// counted, not issued again: the objects keep what the recorded frame left.

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <string>
#include <vector>

struct oSGlRecordedUniform
{
    GLint m_iLocation = -1;
    GLenum m_eType = 0;
    GLint m_iCount = 0;
    std::vector<float> m_vfValues;  // float types
    std::vector<GLint> m_viValues;  // int, bool and sampler types
};

struct oSGlRecordedState
{
    GLint m_iProgram = 0;
    GLint m_iFramebuffer = 0;
    GLint m_aiViewport[4] = {};
    GLint m_iVertexArray = 0;
    GLboolean m_bDepthTest = 0, m_bBlend = 0, m_bCull = 0, m_bScissor = 0, m_bOffset = 0, m_bDepthMask = 0;
    GLboolean m_abColorMask[4] = {};
    GLint m_iDepthFunc = 0, m_iCullFace = 0;
    GLint m_aiScissor[4] = {};
    GLfloat m_fOffsetFactor = 0, m_fOffsetUnits = 0;
    // Per draw buffer 0..3: source and destination factors (colour, alpha)
    // and the equations.
    GLint m_aaiBlend[4][6] = {};
    // Unit, target and texture of each sampler the program reads.
    std::vector<GLint> m_viTextures;
    std::vector<oSGlRecordedUniform> m_vUniforms;
};

enum class oEGlRecordedCall
{
    DrawElements,
    DrawArrays,
    Clear,
    ClearBuffer,
    GenerateMipmap,
};

struct oSGlRecordedCall
{
    oEGlRecordedCall m_eCall = oEGlRecordedCall::DrawElements;
    oSGlRecordedState m_oState;
    GLenum m_eMode = 0, m_eType = 0;
    GLsizei m_iCount = 0, m_iInstances = 1;
    GLint m_iFirst = 0, m_iBaseVertex = 0;
    std::uintptr_t m_uOffset = 0;
    // glClear: mask, colour, depth; glClearBufferfv: buffer, draw buffer,
    // value; glGenerateMipmap: target, texture.
    GLbitfield m_uMask = 0;
    GLfloat m_afValue[4] = {};
    GLfloat m_fDepth = 1;
    GLenum m_eBuffer = 0;
    GLint m_iDrawBuffer = 0, m_iTexture = 0;
};

struct oSGlFrameRecording
{
    std::vector<oSGlRecordedCall> m_vCalls;
    // What the replay leaves out or cannot issue as recorded.
    std::uint32_t m_uUploads = 0;      // buffer data, sub-data, maps and copies
    std::uint32_t m_uClientArrays = 0; // draws without a vertex array object
    std::uint32_t m_uStencil = 0;      // draws with the stencil test on
    std::uint32_t m_uPrograms = 0;     // distinct programs
    std::uint32_t m_uFramebuffers = 0; // distinct draw frame buffers
};

// Records the calls the current context makes until oStopGlRecording.
void oStartGlRecording(oSGlFrameRecording& a_rOut);
void oStopGlRecording();
// Issues the recorded calls on the current context (the one recorded, whose
// objects must all still exist). False when the GL entry points are missing.
bool oReplayGlRecording(const oSGlFrameRecording& a_rRecording);
// One line: calls, draws, programs, frame buffers and what is left out.
std::string oDescribeGlRecording(const oSGlFrameRecording& a_rRecording);
