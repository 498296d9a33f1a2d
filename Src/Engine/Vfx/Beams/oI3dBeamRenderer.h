#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCBeamGraphic3dObject;
class oCMatrix4;
class oI3dGraphNode;
class oIDebugDrawer;
class oCMaterial;
class oCMesh;
class oCMeshBuffer;
class oIDrawPrimitiveHandler;
struct oSBeam;
struct oSTriangleMesh;

// The bounds a beam object's renderers build while they draw: a box whose
// six coordinates are all 0 holds nothing yet, so the first box merged in
// is copied as it is (even one that leaves out the origin); later ones
// widen it.
struct oSBeamBoundsAccumulator
{
    oCBox3 m_oBox{oCVec3(), oCVec3()};

    void Merge(const oCBox3& a_rBox);
};

// The stored side of a beam renderer (class 307213339): whether it draws.
// Stored form: the active flag. The renderer kinds add their material and
// shape.
class oI3dBeamRendererSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dBeamRendererSetting);

public:
    static constexpr std::uint32_t ClassId = 307213339;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bActive = true;
};

// The running side of a beam renderer (class 307213346): draws the beams of
// a beam object for one view and merges the box of what it built into the
// accumulator; answers true. Every renderer has a dynamic mesh buffer of
// its own (with the mesh that carries it and the material to the draw),
// rebuilt from every beam of the object at each draw into one triangle
// mesh and handed to the view as one draw item. A mesh past MaxVertices
// vertices takes no further beam.
class oI3dBeamRenderer : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oI3dBeamRenderer);

public:
    static constexpr std::uint32_t ClassId = 307213346;
    static constexpr std::uint32_t MaxVertices = 1u << 18;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    oI3dBeamRenderer();
    ~oI3dBeamRenderer() override;
    // Shares the mesh buffer (one reference more).
    oI3dBeamRenderer(const oI3dBeamRenderer& a_rOther);
    oI3dBeamRenderer& operator=(const oI3dBeamRenderer&) = delete;

    virtual bool Draw(oIDrawPrimitiveHandler& a_rView, oCBeamGraphic3dObject& a_rObject,
                      oSBeamBoundsAccumulator& a_rBounds) = 0;
    // The effect stopped at once: with all, every part of the mesh buffer
    // goes.
    virtual void ReleaseGeometry(bool a_bAll);
    // Nothing when the object hangs on no node. Otherwise the geometry of
    // every beam is rebuilt, its box merged into the accumulator and one
    // draw item handed to the view. BuildBeamGeometry may add or remove
    // beams (the count is read again at each step) or destroy the object
    // or the renderer: the walk then stops and nothing is drawn.
    void RenderBeams(oIDrawPrimitiveHandler& a_rView, oCBeamGraphic3dObject& a_rObject,
                     oSBeamBoundsAccumulator& a_rBounds, oCMaterial* a_pMaterial);
    // Appends the triangles of one beam to the mesh; the base adds none.
    virtual void BuildBeamGeometry(oSTriangleMesh& /*a_rMesh*/, const oSBeam& /*a_rBeam*/) {}

    oCMeshBuffer* GetMeshBuffer() const { return m_pMeshBuffer.Get(); }
    // The geometry of the last draw as the debug drawer's triangle list, as
    // built: in world space, since the beam object hangs from the graph's
    // root (the flags, the node and the matrix are the effect's and not
    // needed here). Answers the vertices handed to the drawer.
    std::uint32_t DebugDraw(oIDebugDrawer& a_rDrawer, std::uint32_t a_uFlags, oI3dGraphNode* a_pNode,
                            const oCMatrix4& a_rm4World) const;

    // Whether the applied setting is active (false without one).
    bool IsActive() const
    {
        const auto* pSetting = static_cast<const oI3dBeamRendererSetting*>(m_pSettings);
        return pSetting && pSetting->m_bActive;
    }

protected:
    oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
    oCTResourcePtr<oCMesh> m_pMesh;
    oCLifeAnchor m_oLife;
};
