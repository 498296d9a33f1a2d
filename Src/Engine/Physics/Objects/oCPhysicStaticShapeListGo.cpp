/*
 * Places a shape-list component by an object's position, rotation and scale. The component is a
 * member that the constructor adds to the object and the destructor removes, and it does the
 * collision work itself. Registration and each change of position, rotation or scale end in
 * PlaceShape, which hands the whole placement to the component. Script switches go straight to the
 * component, and the bounds come from its collision mesh when that is available.
 */
#include "Engine/Physics/Objects/oCPhysicStaticShapeListGo.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Physics/Objects/oPhysicGoSupport.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPhysicStaticShapeListGo, oCPhysicStaticShapeListGo::ClassId, oCPosRotGo,
                            oEMetaRoute::Virtual)

void oCPhysicStaticShapeListGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCPhysicStaticShapeListGo;
    oSetMetaClassCategory(a_pClass, oGetPhysicsMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Static shape list"));
    a_pClass->SetVersion(1, VersionMinor);

    oCGoMethodRegistrar oMethods(a_pClass, "oCPhysicStaticShapeListGo");
    oMethods.Add<C, void, bool>(&C::Sc_SetCollisionActive);
    oMethods.Add<C, bool>(&C::Sc_IsCollisionActive);
    oMethods.Add<C, void>(&C::Sc_ActivateCollision);
    oMethods.Add<C, void>(&C::Sc_DeactivateCollision);
}

oCPhysicStaticShapeListGo::oCPhysicStaticShapeListGo()
{
    AddComponent(&m_oShapeList, oCString());
}

oCPhysicStaticShapeListGo::~oCPhysicStaticShapeListGo()
{
    // Must happen here: members are destroyed before the base class's destructor runs, so a
    // component still listed there would be a dangling pointer.
    RemoveComponent(&m_oShapeList);
}

bool oCPhysicStaticShapeListGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The operands run in data order and stop at the first failure. Version 0 has no scale, so
    // m_v3Scale stays (1, 1, 1) on a new object.
    return oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oShapeList, nullptr) &&
           (uVersion < 1 || oSerializeVec3(a_rSerializer, m_v3Scale));
}

bool oCPhysicStaticShapeListGo::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oCPosRotGo::FixupClassName(a_rContext))
        return true;
    return oSClassAlias{"oCBasicStaticShapeList", "oCPhysicStaticShapeListGo"}.Match(a_rContext);
}

void oCPhysicStaticShapeListGo::GetDisplayName(oCString& a_rOut) const
{
    const oCResourceRef& rMesh = m_oShapeList.GetCollisionMesh();
    if (!rMesh.IsEmpty())
    {
        a_rOut = rMesh.GetPath();
        return;
    }
    if (!GetName().IsEmpty())
    {
        a_rOut = GetName();
        return;
    }
    const oCString& rsLabel = GetMetaClass()->GetLabel();
    a_rOut = rsLabel.IsEmpty() ? GetMetaClass()->GetName() : rsLabel;
}

void oCPhysicStaticShapeListGo::PlaceShape()
{
    oCMatrix4 m4Matrix;
    m4Matrix.SetRotationTranslation(m_v3Position, m_qRotation);
    // The scale is passed apart from the matrix, which holds only rotation and translation.
    m_oShapeList.SetShapeTransform(m4Matrix, m_v3Scale);
}

void oCPhysicStaticShapeListGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    // Also brings in values read by Serialize, which sets the members without placing the
    // component.
    PlaceShape();
}

void oCPhysicStaticShapeListGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCPosRotGo::SetPosition(a_rv3Position);
    PlaceShape();
}

void oCPhysicStaticShapeListGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCPosRotGo::SetRotation(a_rqRotation);
    PlaceShape();
}

void oCPhysicStaticShapeListGo::SetScale(const oCVec3& a_rv3Scale)
{
    m_v3Scale = a_rv3Scale;
    PlaceShape();
}

void oCPhysicStaticShapeListGo::GetBounds(oCBox3& a_rOut) const
{
    const oCCollisionMesh* pMesh = m_oShapeList.GetCollisionMesh().GetResource();
    if (!pMesh)
    {
        oCPosRotGo::GetBounds(a_rOut);
        return;
    }
    // Starts inside out, minimum at the largest float and maximum at its negative, so the first
    // shape replaces both: a shape from -1 to 2 in x gives exactly -1 and 2.
    oCBox3 b3Local(oCVec3(3.402823e38f, 3.402823e38f, 3.402823e38f),
                   oCVec3(-3.402823e38f, -3.402823e38f, -3.402823e38f));
    oExtendShapeListBounds(pMesh->GetShapes(), b3Local);
    oCMatrix4 m4Matrix;
    // Here the scale goes into the matrix, because the mesh's shapes are measured unscaled.
    m4Matrix.Compose(m_v3Position, m_qRotation, m_v3Scale);
    a_rOut.Transform(b3Local, m4Matrix);
}
