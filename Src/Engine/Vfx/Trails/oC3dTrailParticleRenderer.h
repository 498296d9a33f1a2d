#pragma once

#include "Kernel/Containers/oCTMap.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Vfx/Particles/oI3dParticleRenderer.h"

#include <cstdint>

class oCTrailEmitPoint;
class oCTrailGraphic3dObject;
struct oSParticle;

// Settings of the trail particle renderer ("Trail Fx", class 133007409,
// version 1.1). Stored keyless after the renderer base's values: the
// material, the segment length, the trail front, the persistence and, from
// minor 1, the size factor. A value that is not finite fails the read; the
// material is resolved after a read.
class oC3dTrailParticleRendererSettings : public oI3dParticleRendererSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailParticleRendererSettings);

public:
    static constexpr uint32_t ClassId = 133007409;
    static constexpr uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    const oCTResourceRef<oCMaterial>& Ui_GetMaterial() const { return m_rMaterial; }
    // Assigns the reference (the old material released first); unless it
    // is empty, the material library then finds or creates the material.
    void Ui_SetMaterial(const oCTResourceRef<oCMaterial>& a_rRef);

    oCTResourceRef<oCMaterial> m_rMaterial;
    // Metres between two nodes of a trail.
    float m_fSegmentLengthMax = 1.0f;
    // The direction, in the particle's frame, along which the ribbon's width
    // lies.
    oCVec3 m_v3TrailFront{0.0f, 1.0f, 0.0f};
    // Seconds a node lives.
    float m_fPersistence = 1.0f;
    // Ribbon half width = particle half size x this.
    float m_fSizeFactor = 1.0f;
};

// Draws every live particle of its effect as the head of a trail (class
// 133007405): each particle with life and size gets an emit point, keyed by
// its id, that follows it with the particle's colour and a side along the
// trail front turned by the particle's angle and frame. A particle that
// loses its life or size, or leaves the tank, releases its trail to fade.
// The trails are held and drawn by a trail object the renderer owns, hung
// on the holder's node and updated once a step by the renderer (not by the
// trail objects' own step). When the tank holds no live particle, every
// trail goes at once. It creates and moves scene objects: the effect runs
// on the main thread.
class oC3dTrailParticleRenderer : public oI3dParticleRenderer
{
    oMETA_CLASS_DECLARE(oC3dTrailParticleRenderer);

public:
    static constexpr uint32_t ClassId = 133007405;
    oC3dTrailParticleRenderer() = default;
    // A copy takes the setting link and flags, and no trail.
    oC3dTrailParticleRenderer(const oC3dTrailParticleRenderer& a_rOther);
    oC3dTrailParticleRenderer& operator=(const oC3dTrailParticleRenderer&) = delete;
    ~oC3dTrailParticleRenderer() override;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    // Without a resolved material: nothing, false (the heads stay as they
    // are). Else the heads follow the holder tank's particles; true.
    bool Render(oIDrawPrimitiveHandler& a_rHandler, oCPartHolder3dObject& a_rHolder) override;
    // The trail object moves to the holder's node; true when it moved.
    bool OnStepDone(oCPartHolder3dObject& a_rHolder) override;
    // Ages, commits and meshes the trails; empties the renderer when the
    // tank holds no live particle.
    void OnStep(oCParticleTank& a_rTank, const oSTime& a_rTime) override;
    // The ribbons' triangles and a marker of 0.1 at every head, through the
    // node's world transform.
    void DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags, oI3dGraphNode* a_pNode) override;
    bool IsParallelSafe() const override { return false; }

    // Every head and trail freed, the map cleared, the trail object off its
    // node.
    void Empty();

    // Never null: an object deleted by its node is replaced by a fresh one.
    oCTrailGraphic3dObject& GetTrailObject();
    uint32_t GetTrailedCount() const { return m_oPoints.GetCount(); }
    // The head following the particle of that id, or null.
    oCTrailEmitPoint* FindEmitPoint(uint32_t a_uId) const;

    // The side of a particle's head before scaling: the front turned about
    // the particle's z by its angle, then carried by its frame.
    static oCVec3 TurnedFront(const oSParticle& a_rParticle, const oCVec3& a_v3Front);

protected:
    void OnDeactivated() override { Empty(); }

private:
    struct oSTrailed
    {
        oCTrailEmitPoint* m_pPoint = nullptr;
        uint32_t m_uSeen = 0;
    };
    static void OnObjectDeleted(void* a_pRenderer);
    const oC3dTrailParticleRendererSettings& Setting() const
    {
        return *static_cast<const oC3dTrailParticleRendererSettings*>(m_pSettings);
    }

    oCTrailGraphic3dObject* m_pObject = nullptr;
    oCTMap<uint32_t, oSTrailed> m_oPoints;
    uint32_t m_uRender = 0;
};
