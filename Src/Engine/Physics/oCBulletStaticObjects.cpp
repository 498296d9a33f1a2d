/*
 * Constructs and copies the static collision objects that have a single shape, and draws a
 * triangle mesh for debugging. Default and copy constructors delegate to the constructor that
 * takes sizes and options, so the base class sets up the Bullet shape and object in one place. A
 * copy is rebuilt from the unscaled sizes the source was made with, then takes over its settings,
 * and gets its scale last. The inner sizes are read from the shape at construction, before a scale
 * is applied.
 */
#include "Engine/Physics/oCBulletStaticObjects.h"

#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Scene/oSTriangleMesh.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBulletStaticBox, oCBulletStaticBox::ClassId, oIStaticBox, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletStaticSphere, oCBulletStaticSphere::ClassId, oIStaticSphere, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletStaticCylinder, oCBulletStaticCylinder::ClassId, oIStaticCylinder,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletStaticCapsule, oCBulletStaticCapsule::ClassId, oIStaticCapsule,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletStaticConvex, oCBulletStaticConvex::ClassId, oIStaticConvex, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletStaticTriangleMesh, oCBulletStaticTriangleMesh::ClassId, oIStaticTriangleMesh,
                            oEMetaRoute::Virtual)

namespace
{
// What objects made through their meta class are built with.
constexpr oSStaticOptions s_oStaticObjectsReflectedOptions{false, true};
// The options are passed by pointer; at namespace scope these constants last for the whole run, so
// the pointers stay valid.
constexpr oSStaticOptions s_oStaticObjectsStatic{false, false};
constexpr oSStaticOptions s_oStaticObjectsKinematic{true, false};

const oSStaticOptions* StaticObjectsOptionsOf(bool a_bKinematic)
{
    // Only the kinematic choice carries over to a copy; the second option is false even if the
    // source was made with the reflected options.
    return a_bKinematic ? &s_oStaticObjectsKinematic : &s_oStaticObjectsStatic;
}

const oSTriangleMesh& StaticObjectsEmptyMesh()
{
    // The empty mesh is built on the first call, so it is ready even for an object made during
    // static initialisation, and the reference stays valid until the program exits.
    static const oSTriangleMesh s_oEmpty;
    return s_oEmpty;
}
} // namespace

void oCBulletStaticBox::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bullet static box"));
}

oCBulletStaticBox::oCBulletStaticBox() : oCBulletStaticBox(btVector3(1, 1, 1), &s_oStaticObjectsReflectedOptions) {}

// The base with m_oShape is constructed before the members, so the shape can be asked for its
// inner extents here. Half extents of 1 give 0.96 on each axis, and the stored value does not
// follow later scaling.
oCBulletStaticBox::oCBulletStaticBox(const btVector3& a_v3HalfExtents, const oSStaticOptions* a_pOptions)
    : oCTBulletCollisionObjectOwner(a_v3HalfExtents, a_pOptions), m_v3HalfExtents(a_v3HalfExtents),
      m_v3InnerHalfExtents(m_oShape.getHalfExtentsWithoutMargin())
{
}

// The source's original half extents are used, not its scaled ones: a box of half extent 1 at
// scale 2 is rebuilt as 1 and then scaled to 2. Starting from 2 would apply the scale twice.
oCBulletStaticBox::oCBulletStaticBox(const oCBulletStaticBox& a_rOther)
    : oCBulletStaticBox(a_rOther.m_v3HalfExtents, StaticObjectsOptionsOf(a_rOther.IsKinematic()))
{
    CopySettingsFrom(a_rOther);
    SetScale(a_rOther.m_v3Scale);
}

void oCBulletStaticBox::GetSize(oCVec3& a_rv3Size) const
{
    // A box made with half extents of 1 reports 2 * 0.96 = 1.92 per axis, whatever its scale.
    a_rv3Size.Set(2.0f * m_v3InnerHalfExtents.x(), 2.0f * m_v3InnerHalfExtents.y(), 2.0f * m_v3InnerHalfExtents.z());
}

void oCBulletStaticBox::GetHalfSize(oCVec3& a_rv3HalfSize) const
{
    a_rv3HalfSize.Set(m_v3InnerHalfExtents.x(), m_v3InnerHalfExtents.y(), m_v3InnerHalfExtents.z());
}

oCBulletStaticSphere::oCBulletStaticSphere() : oCBulletStaticSphere(1.0f, &s_oStaticObjectsReflectedOptions) {}

// m_fRadius keeps the unscaled radius for copying, while GetRadius asks the shape and so includes
// the X scaling.
oCBulletStaticSphere::oCBulletStaticSphere(float a_fRadius, const oSStaticOptions* a_pOptions)
    : oCTBulletCollisionObjectOwner(a_fRadius, a_pOptions), m_fRadius(a_fRadius)
{
}

oCBulletStaticSphere::oCBulletStaticSphere(const oCBulletStaticSphere& a_rOther)
    : oCBulletStaticSphere(a_rOther.m_fRadius, StaticObjectsOptionsOf(a_rOther.IsKinematic()))
{
    CopySettingsFrom(a_rOther);
    // The scale is taken from the shape, because m_v3Scale holds a reduced form: after SetScale
    // with (2, 3, 4) the shape was given all three values but the object keeps (2, 2, 2).
    const btVector3& v3Scaling = a_rOther.m_oShape.getLocalScaling();
    SetScale(oCVec3(v3Scaling.x(), v3Scaling.y(), v3Scaling.z()));
}

oCBulletStaticCylinder::oCBulletStaticCylinder()
    : oCBulletStaticCylinder(1.0f, 1.0f, &s_oStaticObjectsReflectedOptions)
{
}

// The base passes one argument on to the shape, so radius and half height travel as a pair. The
// cylinder stands along Y: the inner X extent is its radius and the inner Y extent its half
// height.
oCBulletStaticCylinder::oCBulletStaticCylinder(float a_fRadius, float a_fHalfHeight, const oSStaticOptions* a_pOptions)
    : oCTBulletCollisionObjectOwner(oCTPair<float, float>{a_fRadius, a_fHalfHeight}, a_pOptions), m_fRadius(a_fRadius),
      m_fHalfHeight(a_fHalfHeight), m_fInnerRadius(m_oShape.getHalfExtentsWithoutMargin().x()),
      m_fInnerHalfHeight(m_oShape.getHalfExtentsWithoutMargin().y())
{
}

oCBulletStaticCylinder::oCBulletStaticCylinder(const oCBulletStaticCylinder& a_rOther)
    : oCBulletStaticCylinder(a_rOther.m_fRadius, a_rOther.m_fHalfHeight, StaticObjectsOptionsOf(a_rOther.IsKinematic()))
{
    CopySettingsFrom(a_rOther);
    // As for the sphere, the shape has the scale as it was given, while m_v3Scale has X in place
    // of Z.
    const btVector3& v3Scaling = a_rOther.m_oShape.getLocalScaling();
    SetScale(oCVec3(v3Scaling.x(), v3Scaling.y(), v3Scaling.z()));
}

// The height is that of the straight part alone, so this default capsule is 1 + 2 * 1 = 3 tall
// with its caps.
oCBulletStaticCapsule::oCBulletStaticCapsule() : oCBulletStaticCapsule(1.0f, 1.0f, &s_oStaticObjectsReflectedOptions) {}

oCBulletStaticCapsule::oCBulletStaticCapsule(float a_fRadius, float a_fHeight, const oSStaticOptions* a_pOptions)
    : oCTBulletCollisionObjectOwner(oCTPair<float, float>{a_fRadius, a_fHeight}, a_pOptions), m_fRadius(a_fRadius),
      m_fHeight(a_fHeight)
{
}

oCBulletStaticCapsule::oCBulletStaticCapsule(const oCBulletStaticCapsule& a_rOther)
    : oCBulletStaticCapsule(a_rOther.m_fRadius, a_rOther.m_fHeight, StaticObjectsOptionsOf(a_rOther.IsKinematic()))
{
    CopySettingsFrom(a_rOther);
    // Read from the shape for the same reason as in the cylinder's copy: the kept scale has lost
    // its own Z.
    const btVector3& v3Scaling = a_rOther.m_oShape.getLocalScaling();
    SetScale(oCVec3(v3Scaling.x(), v3Scaling.y(), v3Scaling.z()));
}

// An object made through the meta class has no mesh to start from, so it is built on the shared
// empty one.
oCBulletStaticConvex::oCBulletStaticConvex()
    : oCBulletStaticConvex(StaticObjectsEmptyMesh(), &s_oStaticObjectsReflectedOptions)
{
}

oCBulletStaticConvex::oCBulletStaticConvex(const oSTriangleMesh& a_rMesh, const oSStaticOptions* a_pOptions)
    : oCTBulletCollisionObjectOwner(a_rMesh, a_pOptions)
{
}

oCBulletStaticTriangleMesh::oCBulletStaticTriangleMesh()
    : oCBulletStaticTriangleMesh(StaticObjectsEmptyMesh(), &s_oStaticObjectsReflectedOptions)
{
}

oCBulletStaticTriangleMesh::oCBulletStaticTriangleMesh(const oSTriangleMesh& a_rMesh, const oSStaticOptions* a_pOptions)
    : oCTBulletCollisionObjectOwner(a_rMesh, a_pOptions)
{
}

void oCBulletStaticTriangleMesh::DebugDraw(oIDebugDrawer& a_rDrawer, const oSPhysicDrawParams& a_rParams)
{
    // The cast gives null both when the object is in no world and when the world is of another
    // kind; nothing is drawn then.
    oCBulletWorld* pWorld = dynamic_cast<oCBulletWorld*>(m_pWorld);
    if (!pWorld)
        return;
    oCBulletDebugDrawer& rDrawer = pWorld->GetDebugDrawer();
    btDiscreteDynamicsWorld& rDynamics = pWorld->GetDynamicsWorld();
    // Bullet draws one object through the dynamics world's drawer: it is put
    // in place for the call and taken out again.
    btIDebugDraw* pPrevious = rDynamics.getDebugDrawer();
    // Begin hands the caller's drawer and parameters to the adapter, so it must come before the
    // adapter is used. The previous drawer, which may be null, goes back before End, so the world
    // is not left pointing at an adapter whose drawing has ended.
    rDrawer.Begin(&a_rDrawer, a_rParams);
    rDynamics.setDebugDrawer(&rDrawer);
    const oCColor& rColour = a_rParams.m_cColour;
    // Only this shape is drawn, at the collision object's current transform.
    rDynamics.debugDrawObject(m_oCollisionObject.getWorldTransform(), &m_oShape,
                              btVector3(rColour.m_fR, rColour.m_fG, rColour.m_fB));
    rDynamics.setDebugDrawer(pPrevious);
    rDrawer.End();
}
