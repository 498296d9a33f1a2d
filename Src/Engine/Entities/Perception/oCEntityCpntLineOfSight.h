#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec2.h"
#include "Engine/Entities/Perception/oCLosTraversers.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCManualMesh.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCTGraphNodeRef.h"

#include <cstdint>

class oCLosSceneContext;

// The settings of a line-of-sight area (class 0xFB7207D, version 1.7,
// "Line of sight", filed under Line of sight, sort priority 500), by
// position: the base part; the cast-in-tree flag (from 1.3); up to 1.4 one
// float, read and dropped; the side-ray half-angle (from 1.1); the
// every-frame flag (from 1.4); the area's material (from 1.2); the radius
// picker (from 1.5; Float 10 before); in 1.6 a node-component locator
// (converted; before 1.6 the entity origin), from 1.7 the locator.
class oCEntityCpntLineOfSightSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntLineOfSightSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFB7207D;
    static constexpr std::uint16_t VersionMinor = 7;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntLineOfSightSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // Binds the pickers and loads the material when it names a file and is
    // not loaded yet; clearing releases both.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 500; }

    oCEntity3dLocatorSettings m_oLocator;
    oCEntityCpntValuePicker m_oRadius;
    float m_fRayAngleOffset = 1e-4f;
    bool m_bCastInTree = false;
    bool m_bUpdateEachFrame = false;
    oCTResourceRef<oCMaterial> m_rMaterial;
};

// The line-of-sight area (class 0xFB7207F): the region seen from the
// locator past the scene's occluders, out to the corners of the square of
// half-size r (the radius value), shown as a flat fan mesh on the ground
// with the settings' material. It is rebuilt at activation, then on every
// radius change and teleport (ordinary moves leave it where it was built),
// or every frame in the last-update phase (order 95) with the every-frame
// flag. Without a line-of-sight context the area is empty. No outputs.
class oCEntityCpntLineOfSight : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntLineOfSight);

public:
    static constexpr std::uint32_t ClassId = 0xFB7207F;
    static constexpr std::int32_t LastOrder = 95;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntLineOfSight(const oCEntityCpntLineOfSightSettings* a_pSettings);
    ~oCEntityCpntLineOfSight() override;

    // The area's points relative to the viewpoint (x, z), by decreasing
    // angle.
    const oCTVector<oCVec2>& GetAreaPoints() const { return m_vv2Area; }
    const oCTVector<oSLosSegment>& GetSegments() const { return m_vSegments; }
    const oCManualMesh& GetMesh() const { return m_oMesh; }
    // Null before the first spawn, and once deleted by the end of the graph
    // it hangs in (or a handler): the next spawn makes another.
    oCBasic3dGraphNode* GetNode() const { return m_oNode.Get(); }
    bool AreTraversersAttached() const { return m_bAttached; }
    void Rebuild();
    // With the "Line Of Sight" switch (either option) or the settings' own:
    // the range circle, a marker at each segment start, each area point
    // with its rays from the viewpoint and its edge to the previous one.
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnLastUpdate(const oSTime& a_rTime) override;

private:
    const oCEntityCpntLineOfSightSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntLineOfSightSettings*>(m_pSettings);
    }
    oCLosSceneContext* FindContext() const;
    void CastToward(float a_fX, float a_fY);
    static void OnRadius(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnTeleported(void* a_pThis, oCEntity& a_rEntity);

    oCEntityCpntValueListener m_oRadiusListener;
    oCEntity3dLocator m_oLocator;
    oCLosSegmentInRangeTraverser m_oSegmentTraverser;
    oCTVector<oSLosSegment> m_vSegments;
    oCTVector<oCVec2> m_vv2EndPoints;
    oCLosRayCastTraverser m_oRayTraverser;
    oCTVector<oCVec2> m_vv2Area;
    // The collected segments by direction from the viewpoint: bin b lists
    // (from m_vuBinStart[b] to m_vuBinStart[b + 1] in m_vuBinItems) every
    // segment a ray of that direction may meet (a conservative test: the
    // ray is still met against each one exactly). Rebuilt with the list.
    // Each bin lists its segments by rising m_vfBinNear: a bound below which
    // no point of the segment comes, in x, to the viewpoint (as the ray test
    // computes the point), so that a ray along x can stop at the first
    // segment farther than its nearest hit so far.
    void BinSegments();
    oCTVector<std::uint32_t> m_vuBinStart;
    oCTVector<std::uint32_t> m_vuBinItems;
    oCTVector<float> m_vfBinNear;
    oCTVector<std::uint32_t> m_vuNearOrder;
    // Sort keys of the area points (their angles), beside them.
    oCTVector<float> m_vfAngles;
    oCTVector<std::uint32_t> m_vuOrder;
    oCTVector<oCVec2> m_vv2Sorted;
    // The end points' keys, their order by key and which are kept.
    oCTVector<std::uint64_t> m_vu64Keys;
    oCTVector<std::uint32_t> m_vuKeyOrder;
    oCTVector<bool> m_vbKeep;
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oNode;
    oCManualMesh m_oMesh;
    oCVec3 m_v3Viewpoint;
    float m_fCachedDelta = 0.0f, m_fCosDelta = 1.0f, m_fSinDelta = 0.0f;
    float m_fRadius = 10.0f;
    bool m_bAttached = false;
    bool m_bScheduled = false;
    bool m_bSubscribed = false;
};
