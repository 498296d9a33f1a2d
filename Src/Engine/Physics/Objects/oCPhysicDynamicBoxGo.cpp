/*
 * Keeps a simulated box in the physics world while the object is registered, and lets scripts
 * switch its collision. Registering creates the body already enabled, and GameStart then applies
 * the stored start switch. The object's matrix and the body's transform are separate placements:
 * the setters write the matrix and copy it to the body, but nothing here copies simulated motion
 * back. Code that wants the place where the box really is must therefore use the world getters,
 * which ask the body.
 */
#include "Engine/Physics/Objects/oCPhysicDynamicBoxGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Physics/Objects/oPhysicGoSupport.h"
#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oIPhysicWorld.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPhysicDynamicBoxGo, oCPhysicDynamicBoxGo::ClassId, oCMatrixGo, oEMetaRoute::Virtual)

void oCPhysicDynamicBoxGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCPhysicDynamicBoxGo;
    a_pClass->SetLabel(oSStringRef("Dynamic box"));
    oSetMetaClassCategory(a_pClass, oGetPhysicsMetaClassCategory());
    a_pClass->SetVersion(1, VersionMinor);
    // The editor's order.
    oCreateMetaAttribute<bool, C>(0x0299A334, oSStringRef("m_bActiveOnStart"), oMETA_OFFSETOF(C, m_bActiveOnStart));
    oSetMetaFieldUnit(
        oCreateMetaAttribute<oCVec3, C>(0x0299A326, oSStringRef("m_v3HalfExtent"), oMETA_OFFSETOF(C, m_v3HalfExtent)),
        oSUnit::Find(oSStringRef("Distance"), oSStringRef("m")));
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(0x0299A327, oSStringRef("m_fWeight"), oMETA_OFFSETOF(C, m_fWeight)),
                      oSUnit::Find(oSStringRef("Weight"), oSStringRef("kg")));
    // The static box's identifiers.
    oCreateMetaMethod<C, void, bool>(0x0299A324, oSStringRef("Sc_SetCollisionActive"), &C::Sc_SetCollisionActive,
                                     "Active");
    oCreateMetaMethod<C, bool>(0x0299A325, oSStringRef("Sc_IsCollisionActive"), &C::Sc_IsCollisionActive);
    oCreateMetaMethod<C, void>(0x0299A332, oSStringRef("Sc_ActivateCollision"), &C::Sc_ActivateCollision);
    oCreateMetaMethod<C, void>(0x0299A333, oSStringRef("Sc_DeactivateCollision"), &C::Sc_DeactivateCollision);
    oCreateMetaMethod<C, void>(0x0299A335, oSStringRef("Sc_ToggleCollisionActivation"),
                               &C::Sc_ToggleCollisionActivation);
}

oCPhysicDynamicBoxGo::~oCPhysicDynamicBoxGo()
{
    DestroyBody();
}

bool oCPhysicDynamicBoxGo::Serialize(oISerializer& a_rSerializer)
{
    // One chain serves reading and writing, so its order is the file layout. It stops at the first
    // failure, and on reading the fields before that point have already been changed.
    return oCMatrixGo::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_v3HalfExtent.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v3HalfExtent.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v3HalfExtent.m_fZ, nullptr) &&
           a_rSerializer.SerializeBool(&m_bActiveOnStart, nullptr) && a_rSerializer.SerializeFloat(&m_fWeight, nullptr);
}

// An existing body is kept, so changed sizes or weight reach the simulation only after
// DestroyBody. Without a physics world the object simply stays without a body, which the other
// methods allow for.
void oCPhysicDynamicBoxGo::CreateBody()
{
    oIPhysicWorld* pWorld = oGetPhysicWorldOf(*this);
    if (!pWorld || m_pBody)
        return;
    m_pBody = pWorld->CreateDynamicBox(oCPhysicFilter(0x0002, 0xFFFF), m_fWeight, m_v3HalfExtent);
    if (!m_pBody)
        return;
    // Placed before it enters the world (it would otherwise meet every body
    // that entered at the origin).
    m_pBody->SetTransform(m_m4Matrix);
    m_pBody->UpdateEnabled(true);
}

// The pointer is cleared even when the body reports no world, so the destructor can call this
// again after GameUnregister without effect.
void oCPhysicDynamicBoxGo::DestroyBody()
{
    if (!m_pBody)
        return;
    if (oIPhysicWorld* pWorld = m_pBody->GetWorld())
        pWorld->DestroyDynamicBox(m_pBody);
    m_pBody = nullptr;
}

void oCPhysicDynamicBoxGo::GameRegister()
{
    oCMatrixGo::GameRegister();
    CreateBody();
}

void oCPhysicDynamicBoxGo::GameUnregister()
{
    oCMatrixGo::GameUnregister();
    DestroyBody();
}

void oCPhysicDynamicBoxGo::GameStart()
{
    oCMatrixGo::GameStart();
    // CreateBody left the body enabled, so this call is what takes a box with the switch off out
    // of the simulation.
    Sc_SetCollisionActive(m_bActiveOnStart);
}

void oCPhysicDynamicBoxGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCMatrixGo::SetPosition(a_rv3Position);
    if (m_pBody)
        m_pBody->SetTransform(m_m4Matrix);
}

// The body receives the whole matrix, not just the rotation, so it also returns to the position
// the object last had set.
void oCPhysicDynamicBoxGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCMatrixGo::SetRotation(a_rqRotation);
    if (m_pBody)
        m_pBody->SetTransform(m_m4Matrix);
}

oCVec3 oCPhysicDynamicBoxGo::GetWorldPosition() const
{
    return m_pBody ? m_pBody->GetPosition() : GetPosition();
}

oCQuaternion oCPhysicDynamicBoxGo::GetWorldRotation() const
{
    if (!m_pBody)
        return GetRotation();
    oCMatrix4 m4Transform;
    m_pBody->GetTransform(m4Transform);
    oCQuaternion qRotation;
    qRotation.SetFromMatrix(m4Transform);
    return qRotation;
}

// The box spans minus to plus the half extent, so 0.5 on an axis gives a width of 1 m. It is
// placed by the object's matrix, not by the body's transform.
void oCPhysicDynamicBoxGo::GetBounds(oCBox3& a_rOut) const
{
    a_rOut.Transform(oCBox3(m_v3HalfExtent * -1.0f, m_v3HalfExtent), m_m4Matrix);
}

void oCPhysicDynamicBoxGo::SetHalfExtent(const oCVec3& a_rv3HalfExtent)
{
    m_v3HalfExtent = a_rv3HalfExtent;
    if (!m_pBody)
        return;
    // The size is fixed when the body is made, so a new one replaces it. CreateBody always enables
    // its body, so the old state is noted first and put back; otherwise resizing would switch on a
    // box that was off.
    const bool bEnabled = m_pBody->IsEnabled();
    DestroyBody();
    CreateBody();
    if (m_pBody)
        m_pBody->UpdateEnabled(bEnabled);
}

// Without a body the request is dropped, not remembered, and m_bActiveOnStart stays as it was.
void oCPhysicDynamicBoxGo::Sc_SetCollisionActive(bool a_bActive)
{
    if (m_pBody)
        m_pBody->UpdateEnabled(a_bActive);
}

bool oCPhysicDynamicBoxGo::Sc_IsCollisionActive()
{
    return m_pBody && m_pBody->IsEnabled();
}

// Blue at the object's matrix means there is no body. With one, the box is drawn where the
// simulation has it, white while enabled and grey while switched off.
void oCPhysicDynamicBoxGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& /*a_rOptions*/)
{
    if (!m_pBody)
    {
        a_rDrawer.DrawPlacedBox(m_v3HalfExtent * -1.0f, m_v3HalfExtent, m_m4Matrix, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
        return;
    }
    oCMatrix4 m4Transform;
    m_pBody->GetTransform(m4Transform);
    const float fGrey = m_pBody->IsEnabled() ? 1.0f : 0.5f;
    a_rDrawer.DrawPlacedBox(m_v3HalfExtent * -1.0f, m_v3HalfExtent, m4Transform, oCColor(fGrey, fGrey, fGrey, 1.0f));
}
