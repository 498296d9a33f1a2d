/*
 * Ties a collision shape list to a static mesh, so that the shapes follow the mesh's world
 * placement, scale and, if linked, its visibility. Each placement setter lets the base class apply
 * the change and then calls PlaceShape, which reads the result back and hands it to the component.
 * During registration m_bPlacing holds those calls back, and one placement follows at the end.
 */
#include "Engine/Physics/Objects/oCStaticColMeshGO.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Physics/Objects/oPhysicGoSupport.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCStaticColMeshGO, oCStaticColMeshGO::ClassId, oCStaticMeshGO, oEMetaRoute::Virtual)

void oCStaticColMeshGO::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCStaticColMeshGO;
    oSetMetaClassCategory(a_pClass, oGetPhysicsMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Static collision mesh"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<bool, C>(0x066A2E28, "m_bLinkCollisionToVisibility",
                                  oMETA_OFFSETOF(C, m_bLinkCollisionToVisibility));

    oCGoMethodRegistrar oMethods(a_pClass, "oCStaticColMeshGO");
    // These script calls switch the collision directly, whatever the link flag says. With the flag
    // set, the next SetVisible overrides what a script chose.
    oMethods.Add<C, void, bool>(&C::Sc_SetColActive);
    oMethods.Add<C, bool>(&C::Sc_IsColActive);
    oMethods.Add<C, void>(&C::Sc_ActivateCol);
    oMethods.Add<C, void>(&C::Sc_DeactivateCol);
    oMethods.Add<C, void>(&C::Sc_ToggleColActivation);
}

oCStaticColMeshGO::oCStaticColMeshGO()
{
    AddComponent(&m_oShapeList, oCString());
    GetGeometry().m_bStoredFlag2 = false;
}

oCStaticColMeshGO::~oCStaticColMeshGO()
{
    // The shape list is a member, destroyed before the base destructor runs, so it must leave the
    // component list here or the base would be left with a dangling pointer.
    RemoveComponent(&m_oShapeList);
}

bool oCStaticColMeshGO::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Version 0 data ends after the component; the link flag then keeps the value it had, false in
    // a new object.
    if (!oCStaticMeshGO::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oShapeList, nullptr) ||
        (uVersion >= 1 && !a_rSerializer.SerializeBool(&m_bLinkCollisionToVisibility, nullptr)))
        return false;
    // The base class may have read this flag from the data, so the constructor's value is set
    // again.
    if (!bWriting)
        GetGeometry().m_bStoredFlag2 = false;
    return true;
}

void oCStaticColMeshGO::GameRegister()
{
    m_bPlacing = true;
    oCStaticMeshGO::GameRegister();
    // The flag must be down before PlaceShape, which returns at once while it is set.
    m_bPlacing = false;
    PlaceShape();
}

void oCStaticColMeshGO::SetVisible(bool a_bVisible)
{
    oCStaticMeshGO::SetVisible(a_bVisible);
    // Setting the link flag does not itself change the collision; it takes effect at the next call
    // here.
    if (m_bLinkCollisionToVisibility)
        m_oShapeList.SetCollisionActive(a_bVisible);
}

void oCStaticColMeshGO::GetBounds(oCBox3& a_rOut) const
{
    oCStaticMeshGO::GetBounds(a_rOut);
    const oCBox3& rLocal = m_oShapeList.GetBounds();
    for (int i = 0; i < 3; ++i)
    {
        // The negated <= also treats NaN as empty, which a plain > would let through.
        if (!(rLocal.m_v3Min[i] <= rLocal.m_v3Max[i]))
            return; // an empty local box widens nothing
    }
    for (int i = 0; i < 3; ++i)
    {
        a_rOut.m_v3Min[i] = std::min(a_rOut.m_v3Min[i], rLocal.m_v3Min[i]);
        a_rOut.m_v3Max[i] = std::max(a_rOut.m_v3Max[i], rLocal.m_v3Max[i]);
    }
}

// The base goes first in this and the other setters, because PlaceShape ignores the argument and
// reads the object's current world placement.
void oCStaticColMeshGO::SetPosition(const oCVec3& a_rPosition)
{
    oCStaticMeshGO::SetPosition(a_rPosition);
    PlaceShape();
}

void oCStaticColMeshGO::SetRotation(const oCQuaternion& a_rRotation)
{
    oCStaticMeshGO::SetRotation(a_rRotation);
    PlaceShape();
}

void oCStaticColMeshGO::SetWorldPosition(const oCVec3& a_rPosition)
{
    oCStaticMeshGO::SetWorldPosition(a_rPosition);
    PlaceShape();
}

void oCStaticColMeshGO::SetWorldRotation(const oCQuaternion& a_rRotation)
{
    oCStaticMeshGO::SetWorldRotation(a_rRotation);
    PlaceShape();
}

void oCStaticColMeshGO::SetGeometryScale(const oCVec3& a_v3Scale)
{
    // PlaceShape reads the scale back from the geometry, so the collision gets the scale the base
    // really stored, not the one requested.
    oCStaticMeshGO::SetGeometryScale(a_v3Scale);
    PlaceShape();
}

oCVec3 oCStaticColMeshGO::GetMinScale() const
{
    return oCVec3(0.01f, 0.01f, 0.01f);
}

void oCStaticColMeshGO::PlaceShape()
{
    if (m_bPlacing)
        return;
    oCMatrix4 m4Place;
    m4Place.SetRotationTranslation(GetWorldPosition(), GetWorldRotation());
    // The matrix holds rotation and translation only, so the scale travels separately. The full
    // placement is passed each time, not a change, so repeated calls do not add up.
    m_oShapeList.SetShapeTransform(m4Place, GetGeometry().GetScale());
}
