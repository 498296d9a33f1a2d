/*
 * Gives a volume shape a static collision object in the physics world and keeps it at the object's
 * run-time matrix. CreateShape picks a box, sphere or cylinder from the shape's kind, and one
 * base-class pointer holds whichever was made. Each setter and game event lets the base class
 * change the matrices first and then calls PlaceShape, which copies the run-time matrix to the
 * collision object. Enabling is separate from placing: GameStart, scripts and loaded states go
 * through Sc_SetCollisionActive. With no collision object held, placing and switching do nothing.
 */
#include "Engine/Physics/Objects/oCPhysicStaticExtentGo.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Physics/Objects/oPhysicGoSupport.h"
#include "Engine/Physics/oIPhysicWorld.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPhysicStaticExtentGoState, oCPhysicStaticExtentGoState::ClassId, oIGoState,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCPhysicStaticExtentGo, oCPhysicStaticExtentGo::ClassId, oCDynMatrixGo,
                            oEMetaRoute::Virtual)

void oCPhysicStaticExtentGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCPhysicStaticExtentGoState;
    a_pClass->SetLabel(oSStringRef("Static collision extent state"));
    oCreateMetaAttribute<bool, C>(0x06E65D82, oSStringRef("m_bActive"), oMETA_OFFSETOF(C, m_bActive));
}

bool oCPhysicStaticExtentGoState::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bActive, nullptr);
}

void oCPhysicStaticExtentGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCPhysicStaticExtentGo;
    a_pClass->SetLabel(oSStringRef("Static collision extent"));
    oSetMetaClassCategory(a_pClass, oGetPhysicsMetaClassCategory());
    a_pClass->SetVersion(1, VersionMinor);
    // The editor's order.
    oCreateMetaAttribute<bool, C>(0x0299A32E, oSStringRef("m_bCollisionActiveOnStart"),
                                  oMETA_OFFSETOF(C, m_bCollisionActiveOnStart));
    oCreateMetaAttribute<oCPhysicFilter, C>(0x0299A330, oSStringRef("m_oFilter"), oMETA_OFFSETOF(C, m_oFilter));
    oCreateMetaMethod<C, void, bool>(0x0299A329, oSStringRef("Sc_SetCollisionActive"), &C::Sc_SetCollisionActive,
                                     "Active");
    oCreateMetaMethod<C, bool>(0x0299A32A, oSStringRef("Sc_IsCollisionActive"), &C::Sc_IsCollisionActive);
    oCreateMetaMethod<C, void>(0x0299A32C, oSStringRef("Sc_ActivateCollision"), &C::Sc_ActivateCollision);
    oCreateMetaMethod<C, void>(0x0299A32D, oSStringRef("Sc_DeactivateCollision"), &C::Sc_DeactivateCollision);
    oCreateMetaMethod<C, void>(0x0299A32F, oSStringRef("Sc_ToggleCollisionActivation"),
                               &C::Sc_ToggleCollisionActivation);
}

oCPhysicStaticExtentGo::oCPhysicStaticExtentGo()
{
    m_oShape.SetBox(oCVec3(1.0f, 1.0f, 1.0f));
    // A shape switched to a sphere or a cylinder in the editor starts with
    // sizes it can be seen by.
    m_oShape.m_fSphereRadius = 1.0f;
    m_oShape.m_fCylinderRadius = 1.0f;
    m_oShape.m_fCylinderHalfHeight = 1.0f;
}

oCPhysicStaticExtentGo::~oCPhysicStaticExtentGo()
{
    // Does nothing after a normal unregistration; otherwise it removes the collision object, whose
    // user pointer still refers to this one.
    DestroyShape();
}

bool oCPhysicStaticExtentGo::Serialize(oISerializer& a_rSerializer)
{
    // The order of the calls is the order of the data: matrix part, shape, filter, switch. A
    // failed step stops the rest, and what was read before it stays in the members.
    if (!oCMatrixGo::Serialize(a_rSerializer) || !m_oShape.Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Version 0 holds two integers and no switch, version 1 two integers and the switch, version 2
    // the filter object and the switch. Writing takes the last layout, as uVersion is then
    // VersionMinor.
    if (!bWriting && uVersion <= 1)
    {
        std::uint32_t uGroup = 0;
        std::uint32_t uMask = 0;
        if (!a_rSerializer.SerializeUInt32(&uGroup, nullptr) || !a_rSerializer.SerializeUInt32(&uMask, nullptr))
            return false;
        // Narrowing keeps the low 16 bits, so a stored 0x00000001 becomes group 0x0001.
        m_oFilter.m_u16Group = static_cast<std::uint16_t>(uGroup);
        m_oFilter.m_u16Mask = static_cast<std::uint16_t>(uMask);
    }
    else if (!m_oFilter.Serialize(a_rSerializer))
    {
        return false;
    }
    // For version 0 the switch is left as it was, which is true on a new object.
    return uVersion < 1 || a_rSerializer.SerializeBool(&m_bCollisionActiveOnStart, nullptr);
}

bool oCPhysicStaticExtentGo::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oCDynMatrixGo::FixupClassName(a_rContext))
        return true;
    // Tried only when the base class has found no match of its own.
    return oSClassAlias{"oCMatrixGo", "oCDynMatrixGo"}.MatchAndResetVersion(a_rContext);
}

void oCPhysicStaticExtentGo::CreateShape()
{
    oIPhysicWorld* pWorld = oGetPhysicWorldOf(*this);
    // A held object is kept as it is, so changes to the shape or the filter need DestroyShape and
    // then CreateShape to reach the physics world.
    if (!pWorld || m_pObject)
        return;
    const oSStaticOptions oOptions = oLevelStaticOptions();
    // The kind decides which sizes are used. With kind Sphere and radius 2, the box extents and
    // cylinder sizes stay in m_oShape but play no part in the collision.
    switch (m_oShape.m_uKind)
    {
    case oCExtentUnion::Box:
        m_pObject = pWorld->CreateStaticBox(m_oFilter, m_oShape.m_v3Extent, &oOptions);
        break;
    case oCExtentUnion::Sphere:
        m_pObject = pWorld->CreateStaticSphere(m_oFilter, m_oShape.m_fSphereRadius, &oOptions);
        break;
    default:
        m_pObject = pWorld->CreateStaticCylinder(m_oFilter, m_oShape.m_fCylinderRadius,
                                                 m_oShape.m_fCylinderHalfHeight, &oOptions);
        break;
    }
    if (!m_pObject)
        return;
    m_pObject->m_pUserObject = this;
    m_pObject->m_pUserType = GetMetaClass();
    // The transform is set before the object is enabled, so it doesn't take part in collision at a
    // place that isn't its own.
    PlaceShape();
    m_pObject->UpdateEnabled(true);
}

void oCPhysicStaticExtentGo::DestroyShape()
{
    if (!m_pObject)
        return;
    // The kind is asked from the collision object, not from m_oShape: the shape is public and may
    // have become a sphere since a box was made, and the box must still go to DestroyStaticBox.
    // That also keeps the casts below correct.
    if (oIPhysicWorld* pWorld = m_pObject->GetWorld())
        switch (m_pObject->GetKind())
        {
        case oSPhysicObjectKind::StaticBox:
            pWorld->DestroyStaticBox(static_cast<oIStaticBox*>(m_pObject));
            break;
        case oSPhysicObjectKind::StaticSphere:
            pWorld->DestroyStaticSphere(static_cast<oIStaticSphere*>(m_pObject));
            break;
        default:
            pWorld->DestroyStaticCylinder(static_cast<oIStaticCylinder*>(m_pObject));
            break;
        }
    m_pObject = nullptr;
}

void oCPhysicStaticExtentGo::PlaceShape()
{
    if (m_pObject)
        m_pObject->SetTransform(m_m4CurrentMatrix);
}

void oCPhysicStaticExtentGo::GameRegister()
{
    // The base class runs first because it puts the run-time matrix back to the stored one, and
    // CreateShape places the new object by that matrix.
    oCDynMatrixGo::GameRegister();
    CreateShape();
}

void oCPhysicStaticExtentGo::GameUnregister()
{
    oCDynMatrixGo::GameUnregister();
    DestroyShape();
}

void oCPhysicStaticExtentGo::GameStart()
{
    oCDynMatrixGo::GameStart();
    Sc_SetCollisionActive(m_bCollisionActiveOnStart);
    // The base class has reset the run-time matrix, so the collision object has to be moved to it
    // again.
    PlaceShape();
}

void oCPhysicStaticExtentGo::GameStop()
{
    oCDynMatrixGo::GameStop();
    // Brings the collision back from wherever the game moved it. Its enabled state isn't touched
    // here.
    PlaceShape();
}

void oCPhysicStaticExtentGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCDynMatrixGo::SetPosition(a_rv3Position);
    PlaceShape();
}

void oCPhysicStaticExtentGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCDynMatrixGo::SetRotation(a_rqRotation);
    PlaceShape();
}

void oCPhysicStaticExtentGo::SetWorldPosition(const oCVec3& a_rv3Position)
{
    // Moves the run-time placement, which the collision follows; GetBounds reads the stored matrix
    // instead.
    oCDynMatrixGo::SetWorldPosition(a_rv3Position);
    PlaceShape();
}

void oCPhysicStaticExtentGo::SetWorldRotation(const oCQuaternion& a_rqRotation)
{
    oCDynMatrixGo::SetWorldRotation(a_rqRotation);
    PlaceShape();
}

void oCPhysicStaticExtentGo::GetBounds(oCBox3& a_rOut) const
{
    oCBox3 b3Local = oCBox3::Empty();
    // The bounds come from the volume shape and not from the collision object, so they are
    // available before registration too.
    m_oShape.GetLocalBox(b3Local);
    a_rOut.Transform(b3Local, m_m4Matrix);
}

oIMetaClass* oCPhysicStaticExtentGo::GetSaveStateClass() const
{
    return oCPhysicStaticExtentGoState::GetStaticMetaClass();
}

void oCPhysicStaticExtentGo::SaveState(oIGoState* a_pState)
{
    // a_pState must be an oCPhysicStaticExtentGoState, since the cast doesn't check it. False is
    // saved when no collision object is held.
    static_cast<oCPhysicStaticExtentGoState*>(a_pState)->m_bActive = Sc_IsCollisionActive();
}

void oCPhysicStaticExtentGo::LoadState(oIGoState* a_pState)
{
    Sc_SetCollisionActive(static_cast<const oCPhysicStaticExtentGoState*>(a_pState)->m_bActive);
}

void oCPhysicStaticExtentGo::Sc_SetCollisionActive(bool a_bActive)
{
    if (m_pObject)
        m_pObject->UpdateEnabled(a_bActive);
}

bool oCPhysicStaticExtentGo::Sc_IsCollisionActive()
{
    return m_pObject && m_pObject->IsEnabled();
}

void oCPhysicStaticExtentGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    // Drawn from the shape and the run-time matrix, without a test of m_pObject, so the shape
    // shows even when no collision object is held or it is disabled.
    if (oShouldDrawPhysics(a_rOptions))
        m_oShape.DebugDraw(a_rDrawer, m_m4CurrentMatrix, oPhysicWireColour(m_oFilter), false);
}
