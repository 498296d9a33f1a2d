#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

struct oSParticle;
struct oSDrawItem;
class oITank;

// One corner of a tank quad as the GLSL module feeds it to GL (88 bytes):
// colour at 0, normal at 16, texture coordinates at 28, position at 40, the
// second texture coordinates (the particle's random value, 0) at 52, tangent
// at 64 and binormal at 76. The two padding words stay 0 and are not fed.
struct oSTankVertex
{
    float m_afColor[4];
    float m_afNormal[3];
    float m_afUv[2];
    uint32_t m_uPad0;
    float m_afPosition[3];
    float m_afUv2[2];
    uint32_t m_uPad1;
    float m_afTangent[3];
    float m_afBinormal[3];
};
static_assert(sizeof(oSTankVertex) == 88, "tank vertices are 88 bytes");

// The view a tank is built for: its right vector R, up vector U, third axis
// F (the normal of screen-facing quads) and the camera position, all in the
// tank's space.
struct oSTankView
{
    oCVec3 m_v3Right;
    oCVec3 m_v3Up;
    oCVec3 m_v3Forward;
    oCVec3 m_v3CameraPosition;
};

// Expands particle and trail tanks into quads on the processor and decides
// whether the quads of an earlier frame can be drawn again. Keeps one
// growable array of (particle, sort key) pairs between builds. Main thread.
class oCTankQuadBuilder
{
public:
    // Fills the vertices of the item's tank: four per quad, m_uQuadCount
    // quads. Particles are chosen as the tank asks (the first records
    // without visibility test, else the visible ones in array order; at most
    // the quad count, never past the usable records), sorted farthest first
    // in sort mode 2, and turned by the item's orientation mode. Quads that
    // no particle fills are written as zero vertices, which draw nothing.
    // With a_pIndices, also writes the tank's indices (oWriteTankIndices).
    // Stores the view's third axis and up vector in the tank. Returns the
    // quads filled from particles.
    uint32_t BuildTankQuads(const oSDrawItem& a_rItem, oSTankVertex* a_pVertices, void* a_pIndices,
                            uint32_t a_uIndexSize, const oSTankView& a_rView, bool a_bTriangles);

    // Whether the tank must be built again for this view (rebuild modes of
    // oITank). Records the change counter it saw when that moved.
    static bool NeedsTankRebuild(oITank& a_rTank, const oSTankView& a_rView);

    uint32_t GetSortCapacity() const { return m_vSorted.Count(); }

private:
    struct oSSorted
    {
        const oSParticle* m_pParticle;
        float m_fKey;
    };
    oCTVector<oSSorted> m_vSorted;
};

// The indices of a_uQuads quads, a_uIndexSize bytes each (2 or 4): with
// triangles, quad i gives (4i, 4i + 1, 4i + 2) and (4i, 4i + 2, 4i + 3); else
// its four corners in order. 2-byte indices need a_uQuads x 4 <= 65536.
void oWriteTankIndices(void* a_pIndices, uint32_t a_uIndexSize, uint32_t a_uQuads, bool a_bTriangles);

// Writes one particle's four corners (the corner order and texture
// coordinates of the quad builder) for the view and orientation mode.
void oBuildParticleQuad(const oSParticle& a_rParticle, const oITank& a_rTank, uint32_t a_uOrientationMode,
                        const oSTankView& a_rView, oSTankVertex* a_pOut);
