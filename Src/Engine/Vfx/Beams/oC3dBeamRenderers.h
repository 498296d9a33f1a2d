#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Vfx/Beams/oI3dBeamRenderer.h"

#include <cstdint>

struct oSBeam;
struct oSTriangleMesh;

// u of a beam point: distance / uv length when the beam tiles, else
// distance / the beam's length. A beam of length 0, or a uv length that is
// not positive, gives u = 0 (rather than a division by zero).
float oBeamPointU(const oSBeam& a_rBeam, float a_fDistance);

// A camera-facing ribbon along each beam (class 307213765, "Billboard").
// Stored form: active, material (resolved after reading).
class oC3dBillboardBeamRendererSetting : public oI3dBeamRendererSetting
{
    oMETA_CLASS_DECLARE(oC3dBillboardBeamRendererSetting);

public:
    static constexpr std::uint32_t ClassId = 307213765;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCTResourceRef<oCMaterial> m_rMaterial;
};

// The ribbon's runtime (class 307213943): per point two vertices half the
// point's size to either side of it, the side being the direction crossed
// with the camera's Z axis (the camera's X axis when they are parallel); v
// is 1 on the minus side and 0 on the plus side.
class oC3dBillboardBeamRenderer : public oI3dBeamRenderer
{
    oMETA_CLASS_DECLARE(oC3dBillboardBeamRenderer);

public:
    static constexpr std::uint32_t ClassId = 307213943;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    // Takes the camera's axes (kept when the view has no camera); draws
    // when the material resolved.
    bool Draw(oIDrawPrimitiveHandler& a_rView, oCBeamGraphic3dObject& a_rObject,
              oSBeamBoundsAccumulator& a_rBounds) override;
    void BuildBeamGeometry(oSTriangleMesh& a_rMesh, const oSBeam& a_rBeam) override;

    void SetCameraAxes(const oCVec3& a_v3Axis, const oCVec3& a_v3Side)
    {
        m_v3CameraAxis = a_v3Axis;
        m_v3FallbackSide = a_v3Side;
    }

private:
    oCVec3 m_v3CameraAxis;
    oCVec3 m_v3FallbackSide;
};

// A tube around each beam (class 307214128, "Mesh") with that many
// vertices around it. Stored form (class version 1.1): active, material,
// segment count (a record of minor 0 stored it signed: a negative count
// fails the read). A count above MaxSegmentCount fails the read.
class oC3dMeshBeamRendererSetting : public oI3dBeamRendererSetting
{
    oMETA_CLASS_DECLARE(oC3dMeshBeamRendererSetting);

public:
    static constexpr std::uint32_t ClassId = 307214128;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::uint32_t MaxSegmentCount = 256;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCTResourceRef<oCMaterial> m_rMaterial;
    std::uint32_t m_uSegmentCount = 6;
};

// The tube's runtime (class 307214133): a ring of the segment count's
// points of radius 0.5 (rebuilt when the count changes) placed at every
// point in the frame that looks along its direction, scaled by its size;
// one seam vertex more per ring, v running once around. A segment count of
// 0 adds no tube.
class oC3dMeshBeamRenderer : public oI3dBeamRenderer
{
    oMETA_CLASS_DECLARE(oC3dMeshBeamRenderer);

public:
    static constexpr std::uint32_t ClassId = 307214133;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    bool Draw(oIDrawPrimitiveHandler& a_rView, oCBeamGraphic3dObject& a_rObject,
              oSBeamBoundsAccumulator& a_rBounds) override;
    void BuildBeamGeometry(oSTriangleMesh& a_rMesh, const oSBeam& a_rBeam) override;

    const oCTVector<oCVec3>& GetRing() const { return m_vRing; }

private:
    oCTVector<oCVec3> m_vRing;
};
