/*
 * Registers the abstract physics interfaces with the reflection system, names the object kinds,
 * and converts placements between the engine's matrices and Bullet's transforms. The two
 * conversions mirror each other, so a change of element order in one must be made in the other.
 * Scale is applied separately, on top of the placement an object reports.
 */
#include "Engine/Physics/oIPhysicObject.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIPhysicObject, oIPhysicObject::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIRigidObject, oIRigidObject::ClassId, oIPhysicObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIStaticBox, oIStaticBox::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIStaticSphere, oIStaticSphere::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIStaticCylinder, oIStaticCylinder::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIStaticCapsule, oIStaticCapsule::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIStaticConvex, oIStaticConvex::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIStaticTriangleMesh, oIStaticTriangleMesh::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIStaticShapeList, oIStaticShapeList::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIStaticSharedShapeList, oIStaticSharedShapeList::ClassId, oIRigidObject,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIPhysicCharacter, oIPhysicCharacter::ClassId, oIPhysicObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oISoftRope, oISoftRope::ClassId, oIPhysicObject, oEMetaRoute::Virtual)

namespace
{
// Indexed by kind code, so the order must follow the enum's values; "Character" fills slot 9,
// which the enum leaves out, and keeps "Terrain" at 10.
constexpr const char* s_apPhysicObjectKindNames[16] = {
    "Static box",      "Static capsule",   "Static cylinder", "Static sphere", "Static shapeList", "Dynamic box",
    "Dynamic capsule", "Dynamic cylinder", "Dynamic sphere",  "Character",     "Terrain",          "Ghost box",
    "Ghost capsule",   "Ghost cylinder",   "Ghost sphere",    "Ghost shapeList",
};

} // namespace

const char* oGetPhysicObjectKindName(std::int32_t a_iKind)
{
    // Both ends are checked because the code is signed; Other, 16, falls just outside and gives
    // null.
    return a_iKind >= 0 && a_iKind < 16 ? s_apPhysicObjectKindNames[a_iKind] : nullptr;
}

// Bullet's setValue takes the basis row by row while the engine stores each axis in consecutive
// elements, so the first row is gathered from elements 0, 4 and 8.
void oToBulletTransform(const oCMatrix4& a_rm4Matrix, btTransform& a_rTransform)
{
    const float* pf = a_rm4Matrix.m_afValues;
    // Element 3, 7, 11 and 15 are not part of a rigid placement; Bullet's
    // OpenGL reader ignores them too.
    a_rTransform.getBasis().setValue(pf[0], pf[4], pf[8], pf[1], pf[5], pf[9], pf[2], pf[6], pf[10]);
    a_rTransform.setOrigin(btVector3(pf[12], pf[13], pf[14]));
}

void oFromBulletTransform(const btTransform& a_rTransform, oCMatrix4& a_rm4Matrix)
{
    float* pf = a_rm4Matrix.m_afValues;
    const btMatrix3x3& rBasis = a_rTransform.getBasis();
    // Column iAxis of Bullet's basis becomes one engine axis: for iAxis 1, the second entries of
    // the three rows go to elements 4, 5 and 6.
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        pf[iAxis * 4 + 0] = rBasis[0][iAxis];
        pf[iAxis * 4 + 1] = rBasis[1][iAxis];
        pf[iAxis * 4 + 2] = rBasis[2][iAxis];
        pf[iAxis * 4 + 3] = 0.0f;
    }
    const btVector3& v3Origin = a_rTransform.getOrigin();
    pf[12] = v3Origin.x();
    pf[13] = v3Origin.y();
    pf[14] = v3Origin.z();
    pf[15] = 1.0f;
}

void oIRigidObject::GetScaledTransform(oCMatrix4& a_rm4Transform) const
{
    GetTransform(a_rm4Transform);
    // Each axis is multiplied by its own factor and the translation is left alone: a scale of (2,
    // 1, 1) doubles elements 0 to 2 and moves nothing.
    for (int i = 0; i < 3; ++i)
    {
        a_rm4Transform.m_afValues[0 + i] *= m_v3Scale.m_fX;
        a_rm4Transform.m_afValues[4 + i] *= m_v3Scale.m_fY;
        a_rm4Transform.m_afValues[8 + i] *= m_v3Scale.m_fZ;
    }
}
