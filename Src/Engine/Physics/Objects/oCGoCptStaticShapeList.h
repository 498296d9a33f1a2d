#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Physics/Objects/oPlatforming.h"
#include "Engine/Physics/oCCollisionMesh.h"
#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/World/GameObjects/oITransformedGoCpt.h"

#include <cstdint>

class oIPhysicWorld;
class oIRigidObject;
struct oSResourceEvent;

// What a static shape-list component builds. Stored as a 32-bit value; a
// file naming another value fails its load.
enum class oEPhysicShapeKind : std::uint32_t
{
    AutoBox = 0,
    // Listed, builds nothing.
    AutoSphere = 1,
    AutoCylinder = 2,
    ShapeList = 3,
    ManualBox = 4,
    ManualCylinder = 5,
};

// "Auto box" ... "Manual cylinder"; null past the six.
const char* oGetPhysicShapeKindLabel(std::uint32_t a_uKind);

// A component owning one static collision of the scene's physics world: a
// box or cylinder fitted to a collision mesh, a box or cylinder of stored
// sizes, or the mesh's own shapes shared with every user of the mesh. It
// is placed by its owner's placement and scale (SetShapeTransform), is
// switched by SetCollisionActive, and as a platform carries the riders
// standing on it by each placement's translation.
//
// It holds the collision mesh only while its "Shape list" object exists:
// the object is destroyed while the mesh unloads and made again once it is
// reloaded, and the attach point always names the object the component
// holds now (null while none).
class oCGoCptStaticShapeList : public oITransformedGoCpt
{
    oMETA_CLASS_DECLARE(oCGoCptStaticShapeList);

public:
    static constexpr std::uint32_t ClassId = 0x005C6D89;
    static constexpr std::uint16_t VersionMinor = 11;
    // "Not set" for the manual sizes: the first creation fits them.
    static constexpr float Unset = -3.402823e38f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptStaticShapeList();
    oCGoCptStaticShapeList(const oCGoCptStaticShapeList&) = delete;
    oCGoCptStaticShapeList& operator=(const oCGoCptStaticShapeList&) = delete;
    // Destroys the object, lets the mesh go and leaves its listener list;
    // riders it carries are set free.
    ~oCGoCptStaticShapeList() override;

    // Every item as version 11 when writing. Reading: the transformed part
    // from version 5 (the component's part before), the mesh, the wanted
    // switch (1+), group and mask as 32-bit integers (2-5) or the filter
    // (6+), the bounding-box switch (3 only), the kind (4+), the manual
    // cylinder (7+), half extents (8+), offset (9+), user flags (11+). A
    // kind outside 0-5 fails the load; a manual cylinder of version 9 or
    // older has no offset.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Files naming the component as the direct base have the transformed
    // component inserted.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    void GameRegister() override;
    void GameUnregister() override;
    // At level 0 with a mesh named: "Collision {0} not found" (severity 1,
    // the owner as its object) when the mesh cannot be had.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // With the "Physic" debug-draw switch on and an object: the shape in the
    // filter group's colour, filled at a quarter of its alpha, then as wire.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    void OnOwnerTransformChanged(std::uint32_t a_uFlags, bool a_bTransform) override;

    // Registered only: the object made again (fitting the manual sizes again
    // with a_bRecompute); nothing more while the wanted switch is off.
    void Refresh(bool a_bRecompute);
    void CreateShape(bool a_bUseOwnerPlacement, bool a_bRecompute);
    void DestroyShape();
    // Places the object: a_m4Transform with the kind's offset scaled and
    // turned, the effective scale (cylinders take the larger of x and z for
    // both). A platform first picks up its riders and moves them by the
    // translation of the move. Nothing without an object.
    void SetShapeTransform(const oCMatrix4& a_m4Transform, const oCVec3& a_v3Scale);
    void SetShapePosition(const oCVec3& a_v3Position);
    // Switches the object in or out of the simulation; without one only the
    // flag changes.
    void SetCollisionActive(bool a_bActive);
    bool IsCollisionActive() const { return m_bCollisionActive; }
    // As a platform it carries the scene's attachables standing on it.
    void SetPlatform(bool a_bPlatform);
    bool IsPlatform() const { return m_bIsPlatform; }
    // Takes the reference's file; the new mesh is used from the next
    // creation. A "Shape list" object of the old mesh is destroyed first.
    void SetCollisionMesh(const oCResourceRef& a_rRef);
    const oCTResourceRef<oCCollisionMesh>& GetCollisionMesh() const { return m_rCollisionMesh; }

    const oCBox3& GetBounds() const { return m_b3Bounds; }
    oEPhysicShapeKind GetShapeKind() const { return m_eShape; }
    oIRigidObject* GetPhysicObject() const { return m_pObject; }
    const oCVec3& GetEffectiveScale() const { return m_v3EffectiveScale; }
    // The scale the owner's transform gives the shapes.
    const oCVec3& GetScale() const { return m_v3Scale; }
    const oCMatrix4& GetStoredTransform() const { return m_m4Transform; }
    const oCVec3& GetAutoCentre() const { return m_v3AutoCentre; }
    oCPlatformAttachPoint& GetAttachPoint() { return m_oAttachPoint; }

    oCTResourceRef<oCCollisionMesh> m_rCollisionMesh;
    oCPhysicFilter m_oFilter{0x0001, 0xFFFE};
    oCPhysicFlagSet m_oUserFlags;
    oEPhysicShapeKind m_eShape = oEPhysicShapeKind::ShapeList;
    oCVec3 m_v3Offset{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3HalfExtent{Unset, Unset, Unset};
    float m_fRadius = Unset;
    float m_fHalfHeight = Unset;
    bool m_bActive = true;

private:
    static void OnMeshEvent(void* a_pObject, const oSResourceEvent& a_rEvent);
    // Resolves the mesh for one measure (loaded with its shapes) and lets
    // it go again; false without a mesh.
    bool MeasureMesh(oCBox3* a_pBox, oSVerticalBounds* a_pCylinder);
    // The shared list of the held mesh, marked as the component's and
    // enabled; null when the mesh has no Bullet shapes.
    oIRigidObject* CreateSharedList(oIPhysicWorld& a_rWorld);
    void DestroyObject();
    void UpdateBounds();
    // The translation the kind's offset adds.
    const oCVec3* GetOffset() const;
    oIPhysicWorld* GetWorld() const;
    oCMatrix4 OwnerMatrix() const;

    oIRigidObject* m_pObject = nullptr;
    oCBox3 m_b3Bounds;
    oCVec3 m_v3AutoCentre{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3AutoHalfExtent{0.0f, 0.0f, 0.0f};
    float m_fAutoRadius = 0.0f;
    float m_fAutoHalfHeight = 0.0f;
    bool m_bCollisionActive = false;
    bool m_bListening = false;
    oCMatrix4 m_m4Transform;
    oCVec3 m_v3EffectiveScale{1.0f, 1.0f, 1.0f};
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
    bool m_bIsPlatform = false;
    oCPlatformAttachPoint m_oAttachPoint;
};
