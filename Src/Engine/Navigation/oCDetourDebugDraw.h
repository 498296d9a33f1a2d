#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oSVertex.h"

#include <recastnavigation/DebugDraw.h>

class oIDebugDrawer;

// Lets DebugUtils draw into the engine's debug drawer. Lines go out one by
// one as each line primitive ends; triangles are gathered into one batch
// that goes out as a single triangle list when a line primitive begins
// after them, on Flush and when the adapter goes. Every vertex is raised by
// the vertical offset and drawn with half alpha (DebugUtils' alpha byte is
// not used): red, green and blue are the packed colour's bytes 0, 1 and 2.
// Points and quads draw nothing. Walkable polygons are coloured by their
// navigation flags (the flags manager's packed colour of the area code at
// full alpha), unwalkable ones (area 0) as DebugUtils colours them.
class oCDetourDebugDraw : public duDebugDraw
{
public:
    static constexpr float VertexAlpha = 0.5f;

    // a_pDrawer null: nothing is drawn (the primitives are still kept).
    oCDetourDebugDraw(float a_fVerticalOffset, oIDebugDrawer* a_pDrawer);
    oCDetourDebugDraw(const oCDetourDebugDraw&) = delete;
    oCDetourDebugDraw& operator=(const oCDetourDebugDraw&) = delete;
    // Flushes the batch.
    ~oCDetourDebugDraw() override;

    void depthMask(bool) override {}
    void texture(bool) override {}
    void begin(duDebugDrawPrimitives a_ePrimitive, float a_fSize = 1.0f) override;
    void vertex(const float* a_pfPosition, unsigned int a_uColour) override;
    void vertex(const float a_fX, const float a_fY, const float a_fZ, unsigned int a_uColour) override;
    void vertex(const float* a_pfPosition, unsigned int a_uColour, const float* a_pfUv) override;
    void vertex(const float a_fX, const float a_fY, const float a_fZ, unsigned int a_uColour, const float a_fU,
                const float a_fV) override;
    void end() override;
    unsigned int areaToCol(unsigned int a_uArea) override;

    // The batched triangles go out as one list (depth written with the
    // depth switch, the last primitive size as width); the batch empties.
    void Flush();
    void SetDepthWrite(bool a_bDepthWrite) { m_bDepthWrite = a_bDepthWrite; }
    std::uint32_t GetBatchedVertexCount() const { return m_vBatch.Count(); }
    // The engine colour of a packed DebugUtils colour: its first three
    // bytes over 255, alpha 0.5.
    static oCColor UnpackColour(unsigned int a_uColour);

private:
    void AddVertex(float a_fX, float a_fY, float a_fZ, unsigned int a_uColour, float a_fU, float a_fV);

    oCTVector<oSVertex> m_vBatch;
    oIDebugDrawer* m_pDrawer;
    duDebugDrawPrimitives m_ePrimitive = DU_DRAW_POINTS;
    float m_fPrimitiveSize = 0.0f;
    oCTVector<oSVertex> m_vVertices;
    float m_fVerticalOffset;
    bool m_bDepthWrite = false;
};
