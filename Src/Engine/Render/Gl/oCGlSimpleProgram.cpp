/*
 * Builds a small GL program from two source strings and draws lines or triangles with it. Create
 * starts from a released object, compiles both stages, links them and stores the program and its
 * locations after a successful link, so a failure leaves the object empty. DrawLines and
 * DrawTriangles differ only in the primitive they hand to Draw, which does the checks and sets up
 * the vertex streams. The texture helpers at the end bind a GL name and treat a negative one as no
 * texture.
 */
#include "Engine/Render/Gl/oCGlSimpleProgram.h"
#include "Kernel/Diagnostics/oLiveCounts.h"

#include "Engine/Render/Gl/oGlEntryPoints.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace oGlSimpleProgramImpl
{
// Compiles one stage; the log is read and dropped. 0 on failure.
GLuint CompileStage(GLenum a_eKind, const char* a_pSource)
{
    const GLuint uShader = oglCreateShader(a_eKind);
    oglShaderSource(uShader, 1, &a_pSource, nullptr);
    oglCompileShader(uShader);
    GLint iOk = 0, iLength = 0;
    oglGetShaderiv(uShader, GL_COMPILE_STATUS, &iOk);
    oglGetShaderiv(uShader, GL_INFO_LOG_LENGTH, &iLength);
    char acLog[256];
    oglGetShaderInfoLog(uShader, GLsizei(sizeof(acLog)), nullptr, acLog);
    if (!iOk)
    {
        oglDeleteShader(uShader);
        return 0;
    }
    return uShader;
}
} // namespace oGlSimpleProgramImpl

bool oCGlSimpleProgram::Create(const char* a_pVertexSource, const char* a_pFragmentSource)
{
    Release();
    const GLuint uVertex = oGlSimpleProgramImpl::CompileStage(GL_VERTEX_SHADER, a_pVertexSource);
    const GLuint uFragment = oGlSimpleProgramImpl::CompileStage(GL_FRAGMENT_SHADER, a_pFragmentSource);
    // Both stages are compiled before either result is looked at, so one may have succeeded: it is
    // deleted here, while a failed one is already 0.
    if (uVertex == 0 || uFragment == 0)
    {
        if (uVertex != 0)
            oglDeleteShader(uVertex);
        if (uFragment != 0)
            oglDeleteShader(uFragment);
        return false;
    }
    const GLuint uProgram = oglCreateProgram();
    oLiveCountAdd(oELiveCount::GlPrograms, uProgram != 0 ? 1 : 0);
    oglAttachShader(uProgram, uVertex);
    oglAttachShader(uProgram, uFragment);
    oglLinkProgram(uProgram);
    // GL keeps an attached shader alive until its program goes, so both names can be given up here
    // whether or not the link worked.
    oglDeleteShader(uVertex);
    oglDeleteShader(uFragment);
    GLint iLinked = 0;
    oglGetProgramiv(uProgram, GL_LINK_STATUS, &iLinked);
    char acLog[256];
    oglGetProgramInfoLog(uProgram, GLsizei(sizeof(acLog)), nullptr, acLog);
    if (!iLinked)
    {
        oglDeleteProgram(uProgram);
        oLiveCountAdd(oELiveCount::GlPrograms, uProgram != 0 ? -1 : 0);
        return false;
    }
    m_uProgram = uProgram;
    m_iTexture0 = oglGetUniformLocation(uProgram, "Texture0");
    m_iTransform = oglGetUniformLocation(uProgram, "m4transform");
    m_iPosition = oglGetAttribLocation(uProgram, "vPosition");
    m_iColor = oglGetAttribLocation(uProgram, "vColor");
    m_iTexCoord = oglGetAttribLocation(uProgram, "vTexCoord");
    // A uniform is set on the current program, so the new one is made current for SetTransform and
    // the caller's program is put back afterwards.
    GLint iPrevious = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &iPrevious);
    Use();
    SetTransform(oCMatrix4());
    oglUseProgram(GLuint(iPrevious));
    return true;
}

void oCGlSimpleProgram::Release()
{
    if (m_uProgram != 0)
    {
        oglDeleteProgram(m_uProgram);
        oLiveCountAdd(oELiveCount::GlPrograms, -1);
    }
    m_uProgram = 0;
    // Detach zeroes the program and then calls Release, so these resets must stay outside the test
    // above.
    m_iTexture0 = m_iTransform = m_iPosition = m_iColor = m_iTexCoord = -1;
}

void oCGlSimpleProgram::Use() const
{
    oglUseProgram(m_uProgram);
}

void oCGlSimpleProgram::Unuse()
{
    oglUseProgram(0);
}

void oCGlSimpleProgram::SetTransform(const oCMatrix4& a_rm4Transform) const
{
    // The location is -1 when the linked program has no such active uniform.
    if (m_iTransform >= 0)
        oglUniformMatrix4fv(m_iTransform, 1, GL_FALSE, a_rm4Transform.m_afValues);
}

void oCGlSimpleProgram::DrawLines(uint32_t a_uDimensions, const float* a_pfPositions, uint32_t a_uVertices,
                                  const float* a_pfColors, const float* a_pfUvs) const
{
    Draw(GL_LINES, a_uDimensions, a_pfPositions, a_uVertices, a_pfColors, a_pfUvs);
}

void oCGlSimpleProgram::DrawTriangles(uint32_t a_uDimensions, const float* a_pfPositions, uint32_t a_uVertices,
                                      const float* a_pfColors, const float* a_pfUvs) const
{
    Draw(GL_TRIANGLES, a_uDimensions, a_pfPositions, a_uVertices, a_pfColors, a_pfUvs);
}

void oCGlSimpleProgram::Draw(uint32_t a_uMode, uint32_t a_uDimensions, const float* a_pfPositions,
                             uint32_t a_uVertices, const float* a_pfColors, const float* a_pfUvs) const
{
    if (m_uProgram == 0 || m_iPosition < 0 || a_pfPositions == nullptr || a_uVertices == 0)
        return;
    // Client-side arrays: no vertex array and no array buffer may be bound.
    oglBindVertexArray(0);
    // With a buffer bound, GL would read the pointers below as byte offsets into it.
    oglBindBuffer(GL_ARRAY_BUFFER, 0);
    Use();
    const struct
    {
        int32_t m_iLocation;
        GLint m_iComponents;
        const float* m_pfData;
    } aStreams[3] = {{m_iPosition, GLint(a_uDimensions), a_pfPositions},
                     {m_iColor, 4, a_pfColors},
                     {m_iTexCoord, 2, a_pfUvs}};
    // A stream without an array stays disabled, and the shader then reads GL's constant value for
    // that attribute.
    for (const auto& rStream : aStreams)
        if (rStream.m_iLocation >= 0 && rStream.m_pfData != nullptr)
        {
            // Stride 0 means tightly packed: UV pair 5 starts at byte 5 * 2 * 4 = 40.
            oglVertexAttribPointer(GLuint(rStream.m_iLocation), rStream.m_iComponents, GL_FLOAT, GL_FALSE, 0,
                                   rStream.m_pfData);
            oglEnableVertexAttribArray(GLuint(rStream.m_iLocation));
        }
    glDrawArrays(a_uMode, 0, GLsizei(a_uVertices));
    // Left enabled, a stream would make a later draw read an array that may be gone by then.
    for (const auto& rStream : aStreams)
        if (rStream.m_iLocation >= 0 && rStream.m_pfData != nullptr)
            oglDisableVertexAttribArray(GLuint(rStream.m_iLocation));
}

void oSGlTextureName::Bind2d() const
{
    glBindTexture(GL_TEXTURE_2D, m_iName >= 0 ? GLuint(m_iName) : 0);
}

void oSGlTextureName::BindCubeMap() const
{
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_iName >= 0 ? GLuint(m_iName) : 0);
}

// With unit 2 and location 5 the texture is bound on GL_TEXTURE2 and uniform 5 is set to 2; unit 0
// is active again on return.
void oSGlTextureName::BindToUnit(uint32_t a_uUnit, int32_t a_iSamplerLocation) const
{
    oglActiveTexture(GL_TEXTURE0 + a_uUnit);
    Bind2d();
    if (a_iSamplerLocation >= 0)
        oglUniform1i(a_iSamplerLocation, GLint(a_uUnit));
    oglActiveTexture(GL_TEXTURE0);
}
