/*
 * Builds a wall out of static physics objects along a line of points: a cylinder at each point and
 * a box between neighbours. Registration builds them and unregistration destroys them. Both kinds
 * share one array, posts at even and boxes at odd indices, and debug drawing relies on that
 * layout. Position and rotation changes are applied to the points, from which the next build
 * starts.
 */
#include "Engine/Physics/Objects/oCStaticWallGo.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/Objects/oPhysicGoSupport.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/World/GameObjects/oIGameObject.h"

#include <cmath>
#include <numbers>

oMETA_CLASS_DEFINE_CONCRETE(oCStaticWallGo, oCStaticWallGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCStaticWallGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Static wall"));
    // Walls are not copyable: without a copy callback a copy request stops
    // with an error before anything is built.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

oCStaticWallGo::oCStaticWallGo()
{
    // A new wall is one segment two units long along x, which Build turns into three objects:
    // post, box, post.
    m_oPoints.AddPoint(oCVec3(1.0f, 0.0f, 0.0f));
    m_oPoints.AddPoint(oCVec3(-1.0f, 0.0f, 0.0f));
}

oCStaticWallGo::~oCStaticWallGo()
{
    Destroy();
}

bool oCStaticWallGo::Serialize(oISerializer& a_rSerializer)
{
    // The order of the chain is the stored layout, and no version is consulted, so inserting or
    // swapping a value would misread existing data.
    return oCPosRotGo::Serialize(a_rSerializer) && m_oPoints.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeFloat(&m_fHeight, nullptr) && a_rSerializer.SerializeFloat(&m_fThickness, nullptr) &&
           m_oFilter.Serialize(a_rSerializer);
}

void oCStaticWallGo::Build()
{
    oIPhysicWorld* pWorld = oGetPhysicWorldOf(*this);
    const std::uint32_t uPoints = m_oPoints.GetNbPoints();
    // A filled array means the wall stands already, so a second call cannot create duplicates.
    // Zero points must stop here, as 2 * 0 - 1 would wrap to a huge unsigned size.
    if (!pWorld || uPoints == 0 || !m_vpObjects.IsEmpty())
        return;
    const oSStaticOptions oOptions = oLevelStaticOptions();
    // Three points need 5 entries: posts at 0, 2 and 4, boxes at 1 and 3.
    m_vpObjects.Resize(2 * uPoints - 1);
    // An object that cannot be created leaves its entry null, which keeps the others at their
    // indices; Destroy and DebugDraw skip nulls.
    for (std::uint32_t i = 0; i < m_vpObjects.Count(); ++i)
        m_vpObjects[i] = nullptr;
    for (std::uint32_t i = 0; i < uPoints; ++i)
    {
        oIStaticCylinder* pPost =
            pWorld->CreateStaticCylinder(m_oFilter, m_fThickness * 0.5f, m_fHeight * 0.5f, &oOptions);
        if (!pPost)
            continue;
        pPost->SetPosition(m_oPoints.GetPoint(i));
        pPost->UpdateEnabled(true);
        m_vpObjects[2 * i] = pPost;
    }
    for (std::uint32_t i = 0; i + 1 < uPoints; ++i)
    {
        const oCVec3& v3A = m_oPoints.GetPoint(i);
        const oCVec3& v3B = m_oPoints.GetPoint(i + 1);
        const float fDx = v3B.m_fX - v3A.m_fX;
        const float fDy = v3B.m_fY - v3A.m_fY;
        const float fDz = v3B.m_fZ - v3A.m_fZ;
        // The yaw is measured from +z towards +x, because the box's long side is its local z. From
        // (0, 0, 0) to (3, 0, 4) it is atan2(3, 4), about 36.9 degrees, with a half length of 2.5.
        float fYaw = std::atan2(fDx, fDz);
        // A segment along x gets a quarter turn by the sign of fDx: the default wall runs from x 1
        // to x -1 and gets -90 degrees. Points straight above each other get +90.
        if (std::fabs(fDz) < 0.000001f)
            fYaw = fDx >= 0.0f ? std::numbers::pi_v<float> * 0.5f : -std::numbers::pi_v<float> * 0.5f;
        const oCQuaternion qRotation(0.0f, std::sin(fYaw * 0.5f), 0.0f, std::cos(fYaw * 0.5f));
        // The box is not tilted; it grows by the height difference instead. With points at y 0 and
        // 1 and height 0.5 it is 1.5 tall around y 0.5, spanning -0.25 to 1.25.
        const oCVec3 v3HalfExtents(m_fThickness * 0.5f, (std::fabs(fDy) + m_fHeight) * 0.5f,
                                   std::sqrt(fDx * fDx + fDz * fDz) * 0.5f);
        oIStaticBox* pBox = pWorld->CreateStaticBox(m_oFilter, v3HalfExtents, &oOptions);
        if (!pBox)
            continue;
        oCMatrix4 m4Transform;
        m4Transform.SetRotationTranslation((v3A + v3B) * 0.5f, qRotation);
        pBox->SetTransform(m4Transform);
        pBox->UpdateEnabled(true);
        m_vpObjects[2 * i + 1] = pBox;
    }
}

void oCStaticWallGo::Destroy()
{
    for (std::uint32_t i = 0; i < m_vpObjects.Count(); ++i)
    {
        oIRigidObject* pObject = m_vpObjects[i];
        oIPhysicWorld* pWorld = pObject ? pObject->GetWorld() : nullptr;
        if (!pWorld)
            continue;
        // The kind decides the cast and the matching destroy call; Build stores only cylinders and
        // boxes, so anything else is a box.
        if (pObject->GetKind() == oSPhysicObjectKind::StaticCylinder)
            pWorld->DestroyStaticCylinder(static_cast<oIStaticCylinder*>(pObject));
        else
            pWorld->DestroyStaticBox(static_cast<oIStaticBox*>(pObject));
    }
    // Emptying the array is what allows Build to run again, and it makes a second Destroy
    // harmless.
    m_vpObjects.Clear();
}

void oCStaticWallGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    Build();
}

void oCStaticWallGo::GameUnregister()
{
    Destroy();
    oCPosRotGo::GameUnregister();
}

void oCStaticWallGo::SetPosition(const oCVec3& a_rv3Position)
{
    // The change must be taken before the base class stores the new position. Moving from x 1 to x
    // 4 shifts a point at x 2 to x 5.
    const oCVec3 v3Delta = a_rv3Position - m_v3Position;
    for (std::uint32_t i = 0; i < m_oPoints.GetNbPoints(); ++i)
        m_oPoints.SetPoint(i, m_oPoints.GetPoint(i) + v3Delta);
    oCPosRotGo::SetPosition(a_rv3Position);
}

void oCStaticWallGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    // New rotation times the inverse of the old gives only the difference: going from 30 to 90
    // degrees about y turns the points by 60. For unit quaternions the conjugate is the inverse.
    // It too must precede the base call.
    const oCQuaternion qTurn = a_rqRotation * m_qRotation.Conjugate();
    for (std::uint32_t i = 0; i < m_oPoints.GetNbPoints(); ++i)
        m_oPoints.SetPoint(i, m_v3Position + qTurn.Rotate(m_oPoints.GetPoint(i) - m_v3Position));
    oCPosRotGo::SetRotation(a_rqRotation);
}

void oCStaticWallGo::GetBounds(oCBox3& a_rOut) const
{
    m_oPoints.GetBounds(a_rOut);
}

void oCStaticWallGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    const std::uint32_t uPoints = m_oPoints.GetNbPoints();
    // The strip is read from the address of the first point, so the points must lie contiguously
    // in memory.
    if (uPoints >= 2)
        a_rDrawer.DrawLineStrip(&m_oPoints.GetPoint(0), uPoints, a_rOptions.m_cColor, 1.0f);
    if (!oCDebugDrawFlagsMgr::IsFlagEnabled(oIPhysicSceneContext::DebugDrawFlagId))
        return;
    const oCColor cColour = oPhysicWireColour(m_oFilter);
    for (std::uint32_t i = 0; i < m_vpObjects.Count(); ++i)
    {
        const oIRigidObject* pObject = m_vpObjects[i];
        if (!pObject)
            continue;
        oCMatrix4 m4Transform;
        pObject->GetTransform(m4Transform);
        if (i % 2 == 0)
            a_rDrawer.DrawPlacedCylinder(m4Transform, m_fThickness * 0.5f, m_fHeight * 0.5f, cColour);
        else
        {
            oCVec3 v3Half;
            // Boxes differ in length and height, so each one's half size is read back from the
            // object, while all posts share the wall's own dimensions.
            static_cast<const oIStaticBox*>(pObject)->GetHalfSize(v3Half);
            a_rDrawer.DrawPlacedBox(v3Half * -1.0f, v3Half, m4Transform, cColour);
        }
    }
}
