/*
 * Provides a height-grid ground as a Bullet collision object, with placement, horizontal scaling,
 * triangle extraction and debug drawing. The shape holds the grid and its scaling, while the
 * collision object holds the world placement, so the two are changed separately. Triangle
 * extraction uses the shape alone and therefore works without a world and ignores the placement.
 * Enabling and drawing both need the world the terrain belongs to.
 */
#include "Engine/Physics/oCBulletPhysicTerrain.h"

#include "Kernel/Math/oCBox3.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Scene/oSTriangleMesh.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIPhysicTerrain, oIPhysicTerrain::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oCBulletPhysicTerrain, oCBulletPhysicTerrain::ClassId, oIPhysicTerrain,
                            oEMetaRoute::Virtual)

void oCBulletPhysicTerrain::RegisterMembers(oCMetaClass* /*a_pClass*/)
{
}

namespace
{
// Appends each triangle Bullet reports, turned to face up.
class _oCBulletPhysicTerrainInternalCbk : public btTriangleCallback
{
public:
    explicit _oCBulletPhysicTerrainInternalCbk(oSTriangleMesh& a_rMesh) : m_rMesh(a_rMesh) {}

    void processTriangle(btVector3* a_pv3Corners, int /*a_iPart*/, int /*a_iIndex*/) override
    {
        const oCVec3 v3A(a_pv3Corners[0].x(), a_pv3Corners[0].y(), a_pv3Corners[0].z());
        const oCVec3 v3B(a_pv3Corners[1].x(), a_pv3Corners[1].y(), a_pv3Corners[1].z());
        const oCVec3 v3C(a_pv3Corners[2].x(), a_pv3Corners[2].y(), a_pv3Corners[2].z());
        m_rMesh.AddTriangle(v3A, v3B, v3C);
        const oCVec3 v3AB = v3B - v3A;
        const oCVec3 v3AC = v3C - v3A;
        // The y component of (b - a) x (c - a).
        if (v3AB.m_fZ * v3AC.m_fX - v3AB.m_fX * v3AC.m_fZ < 0.0f)
        {
            // Swapping the first and last index reverses the winding without touching the
            // vertices. For a = (0,0,0), b = (1,0,0), c = (0,0,1) the y component is 0 * 0 - 1 * 1
            // = -1, so the triangle becomes c, b, a and faces up. This relies on AddTriangle
            // having just put the triangle at the end.
            oSTriangle& rLast = m_rMesh.m_vTriangles[m_rMesh.m_vTriangles.Count() - 1];
            std::swap(rLast.m_au32[0], rLast.m_au32[2]);
        }
    }

private:
    oSTriangleMesh& m_rMesh;
};
} // namespace

// The height range also fixes the vertical centre: with 0 to 100, a sample of 50 lies at the
// object's own y and one of 100 lies 50 above it.
oCBulletPhysicTerrain::oCBulletPhysicTerrain(const float* a_pfHeights, std::int32_t a_iWidth, std::int32_t a_iLength,
                                             float a_fMinimum, float a_fMaximum, const oSStaticOptions* a_pOptions)
    : m_iWidth(a_iWidth), m_iLength(a_iLength), m_fMinimum(a_fMinimum), m_fMaximum(a_fMaximum),
      m_oShape(a_iWidth, a_iLength, a_pfHeights, a_fMinimum, a_fMaximum, 1, false)
{
    m_oObject.setCollisionShape(&m_oShape);
    m_oObject.setUserPointer(static_cast<oIPhysicObject*>(this));
    // Null options mean a static terrain.
    const bool bKinematic = a_pOptions && a_pOptions->m_bKinematic;
    m_oObject.setCollisionFlags(bKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                           : btCollisionObject::CF_STATIC_OBJECT);
    m_oShape.setLocalScaling(btVector3(1.0f, 1.0f, 1.0f));
    m_oShape.setUseDiamondSubdivision(false);
}

void oCBulletPhysicTerrain::SetEnabled(bool a_bEnabled)
{
    // Without a world only the flag is stored. With one, the object is added or removed at once
    // and its earlier state is not checked, so enable only when it is out of the world.
    m_bEnabled = a_bEnabled;
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(m_pWorld);
    if (!pWorld)
        return;
    if (a_bEnabled)
        pWorld->addCollisionObject(&m_oObject, m_oFilter.m_u16Group, m_oFilter.m_u16Mask);
    else
        pWorld->removeCollisionObject(&m_oObject);
}

void oCBulletPhysicTerrain::SetPosition(const oCVec3& a_v3Position)
{
    if (oSPhysicGuard::Vector(*this, "a position", a_v3Position))
        m_oObject.getWorldTransform().setOrigin(btVector3(a_v3Position.m_fX, a_v3Position.m_fY, a_v3Position.m_fZ));
}

void oCBulletPhysicTerrain::SetTransform(const oCMatrix4& a_m4Transform)
{
    if (oSPhysicGuard::Transform(*this, "a transform", a_m4Transform))
        oToBulletTransform(a_m4Transform, m_oObject.getWorldTransform());
}

void oCBulletPhysicTerrain::GetTransform(oCMatrix4& a_rm4Transform) const
{
    oFromBulletTransform(m_oObject.getWorldTransform(), a_rm4Transform);
}

void oCBulletPhysicTerrain::SetHorizontalScale(float a_fX, float a_fZ)
{
    // The grid's whole span, not only the step, must stay within the bound.
    const float afScale[4] = {a_fX, a_fZ, a_fX * float(m_iWidth - 1), a_fZ * float(m_iLength - 1)};
    // Width 257 at scale 2 spans 2 * 256 = 512, as there is one step fewer than samples. All four
    // values are checked before anything is stored, so a refusal keeps the old scale in both the
    // members and the shape.
    if (!oSPhysicGuard::Values(*this, "a horizontal scale", afScale, 4))
        return;
    m_fScaleX = a_fX;
    m_fScaleZ = a_fZ;
    m_oShape.setLocalScaling(btVector3(a_fX, 1.0f, a_fZ));
}

void oCBulletPhysicTerrain::GetTriangles(const oCBox3& a_rBox, oSTriangleMesh& a_rMesh) const
{
    _oCBulletPhysicTerrainInternalCbk oCallback(a_rMesh);
    // Bullet takes the box with the scaling applied and reports corners the same way, so the box
    // must be in scaled units around the grid's centre, not in world coordinates.
    m_oShape.processAllTriangles(&oCallback, btVector3(a_rBox.m_v3Min.m_fX, a_rBox.m_v3Min.m_fY, a_rBox.m_v3Min.m_fZ),
                                 btVector3(a_rBox.m_v3Max.m_fX, a_rBox.m_v3Max.m_fY, a_rBox.m_v3Max.m_fZ));
}

void oCBulletPhysicTerrain::DebugDraw(oIDebugDrawer& a_rDrawer, const oSPhysicDrawParams& a_rParams)
{
    // The cast also gives null when there is no world, so a detached terrain draws nothing.
    oCBulletWorld* pWorld = dynamic_cast<oCBulletWorld*>(m_pWorld);
    if (!pWorld)
        return;
    oCBulletDebugDrawer& rDrawer = pWorld->GetDebugDrawer();
    rDrawer.Begin(&a_rDrawer, a_rParams);
    btDiscreteDynamicsWorld& rBullet = pWorld->GetDynamicsWorld();
    // The drawer is lent to Bullet for this one call and must lie between Begin and End. Resetting
    // it to null afterwards keeps later Bullet code from drawing through it once End has run.
    rBullet.setDebugDrawer(&rDrawer);
    const oCColor& rColour = a_rParams.m_cColour;
    rBullet.debugDrawObject(m_oObject.getWorldTransform(), &m_oShape,
                            btVector3(rColour.m_fR, rColour.m_fG, rColour.m_fB));
    rBullet.setDebugDrawer(nullptr);
    rDrawer.End();
}
