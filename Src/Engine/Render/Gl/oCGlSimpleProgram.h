#pragma once

#include "Kernel/Math/oCMatrix4.h"

#include <cstdint>

// A small GL program for tools and tests: one vertex and one fragment
// source, the uniforms "Texture0" and "m4transform" and the attributes
// "vPosition", "vColor" and "vTexCoord", drawing lines or triangles from
// arrays in processor memory. Compile and link logs are read and dropped: a
// failure leaves the object without a program (false). Main thread with the
// GL context current.
class oCGlSimpleProgram
{
public:
    oCGlSimpleProgram() = default;
    ~oCGlSimpleProgram() { Release(); }
    oCGlSimpleProgram(const oCGlSimpleProgram&) = delete;
    oCGlSimpleProgram& operator=(const oCGlSimpleProgram&) = delete;

    // Compiles and links; looks the names up and sets "m4transform" to the identity.
    bool Create(const char* a_pVertexSource, const char* a_pFragmentSource);
    void Release();
    bool IsValid() const { return m_uProgram != 0; }
    uint32_t GetProgram() const { return m_uProgram; }
    // Hands the program over to the caller (who deletes it) and forgets it.
    uint32_t Detach()
    {
        const uint32_t uProgram = m_uProgram;
        m_uProgram = 0;
        Release();
        return uProgram;
    }

    void Use() const;
    static void Unuse();
    // Sets "m4transform" (the program must be in use).
    void SetTransform(const oCMatrix4& a_rm4Transform) const;

    // Draws a_uVertices vertices of a_uDimensions (2 or 3) floats each as
    // lines (pairs) or triangles (triples), with optional RGBA float
    // colours and UV pairs; the program is made current for the draw.
    void DrawLines(uint32_t a_uDimensions, const float* a_pfPositions, uint32_t a_uVertices, const float* a_pfColors,
                   const float* a_pfUvs) const;
    void DrawTriangles(uint32_t a_uDimensions, const float* a_pfPositions, uint32_t a_uVertices,
                       const float* a_pfColors, const float* a_pfUvs) const;

    int32_t m_iTexture0 = -1;
    int32_t m_iTransform = -1;
    int32_t m_iPosition = -1;
    int32_t m_iColor = -1;
    int32_t m_iTexCoord = -1;

private:
    void Draw(uint32_t a_uMode, uint32_t a_uDimensions, const float* a_pfPositions, uint32_t a_uVertices,
              const float* a_pfColors, const float* a_pfUvs) const;

    uint32_t m_uProgram = 0;
};

// One GL texture name (-1 when none), bound as a 2D texture, a cube map, or
// to a texture unit together with a sampler uniform of the current program.
struct oSGlTextureName
{
    int32_t m_iName = -1;

    void Bind2d() const;
    void BindCubeMap() const;
    void BindToUnit(uint32_t a_uUnit, int32_t a_iSamplerLocation) const;
};
