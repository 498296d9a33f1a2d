/*
 * Keeps one static box in the scene's physics world in step with a placed object. Registration
 * builds the box from the half extents and the filter, GameStart applies the start switch, and
 * unregistration or destruction gives the box back to its world. Position and rotation changes go
 * through the stored matrix and are copied to the box, while a translation moves the box's own
 * transform. Scripts and save states both switch collision through Sc_SetCollisionActive. A null
 * m_pBox is a normal state, so the code tests it before use.
 */
#include "Engine/Physics/Objects/oCPhysicStaticBoxGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Physics/Objects/oPhysicGoSupport.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPhysicStaticBoxGoState, oCPhysicStaticBoxGoState::ClassId, oIGoState,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCPhysicStaticBoxGo, oCPhysicStaticBoxGo::ClassId, oCMatrixGo, oEMetaRoute::Virtual)

void oCPhysicStaticBoxGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCPhysicStaticBoxGoState;
    a_pClass->SetLabel(oSStringRef("Static collision box state"));
    oCreateMetaAttribute<bool, C>(0x06E65D81, oSStringRef("m_bActive"), oMETA_OFFSETOF(C, m_bActive));
}

bool oCPhysicStaticBoxGoState::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bActive, nullptr);
}

void oCPhysicStaticBoxGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCPhysicStaticBoxGo;
    a_pClass->SetLabel(oSStringRef("Static collision box"));
    oSetMetaClassCategory(a_pClass, oGetPhysicsMetaClassCategory());
    a_pClass->SetVersion(1, VersionMinor);
    // The editor's order.
    oCreateMetaAttribute<bool, C>(0x0299A334, oSStringRef("m_bActiveOnStart"), oMETA_OFFSETOF(C, m_bActiveOnStart));
    oCreateMetaAttribute<oCPhysicFilter, C>(0x0299A336, oSStringRef("m_oFilter"), oMETA_OFFSETOF(C, m_oFilter));
    oSetMetaFieldUnit(
        oCreateMetaAttribute<oCVec3, C>(0x0299A326, oSStringRef("m_v3HalfExtent"), oMETA_OFFSETOF(C, m_v3HalfExtent)),
        oSUnit::Find(oSStringRef("Distance"), oSStringRef("m")));

    oCGoMethodRegistrar oMethods(a_pClass, "oCPhysicStaticBoxGo");
    oMethods.Add<C, void, bool>(&C::Sc_SetCollisionActive);
    oMethods.Add<C, bool>(&C::Sc_IsCollisionActive);
    oMethods.Add<C, void>(&C::Sc_ActivateCollision);
    oMethods.Add<C, void>(&C::Sc_DeactivateCollision);
    oMethods.Add<C, void>(&C::Sc_ToggleCollisionActivation);
}

oCPhysicStaticBoxGo::~oCPhysicStaticBoxGo()
{
    // Covers an object destroyed while still registered; after GameUnregister the pointer is null
    // and this does nothing.
    DestroyBox();
}

bool oCPhysicStaticBoxGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oCMatrixGo::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current minor version and so the newest layout; reading takes the version
    // stored for this class. Version 1 holds two integers and no switch, version 2 two integers
    // and the switch, version 3 the filter object and the switch.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeFloat(&m_v3HalfExtent.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_v3HalfExtent.m_fY, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_v3HalfExtent.m_fZ, nullptr))
        return false;
    if (!bWriting && uVersion <= 2)
    {
        std::uint32_t uGroup = 0;
        std::uint32_t uMask = 0;
        if (!a_rSerializer.SerializeUInt32(&uGroup, nullptr) || !a_rSerializer.SerializeUInt32(&uMask, nullptr))
            return false;
        // Only the low 16 bits are kept: a stored mask of 0x0000FFFE becomes 0xFFFE.
        m_oFilter.m_u16Group = static_cast<std::uint16_t>(uGroup);
        m_oFilter.m_u16Mask = static_cast<std::uint16_t>(uMask);
    }
    else if (!m_oFilter.Serialize(a_rSerializer))
    {
        return false;
    }
    // Version 1 data ends before the switch, so m_bActiveOnStart keeps its value, true for a new
    // object.
    return uVersion < 2 || a_rSerializer.SerializeBool(&m_bActiveOnStart, nullptr);
}

void oCPhysicStaticBoxGo::CreateBox()
{
    oIPhysicWorld* pWorld = oGetPhysicWorldOf(*this);
    if (!pWorld || m_pBox)
        return;
    const oSStaticOptions oOptions = oLevelStaticOptions();
    m_pBox = pWorld->CreateStaticBox(m_oFilter, m_v3HalfExtent, &oOptions);
    if (!m_pBox)
        return;
    // The box holds a raw pointer to this object from here on, so it must not outlive the object.
    m_pBox->m_pUserObject = this;
    m_pBox->m_pUserType = GetMetaClass();
    // Placed before it enters the world: a level's boxes entering at the
    // origin one after the other would all overlap there for a moment.
    PlaceBox();
    m_pBox->UpdateEnabled(true);
}

void oCPhysicStaticBoxGo::DestroyBox()
{
    if (!m_pBox)
        return;
    // The world is asked from the box, not looked up through the object, because GameUnregister
    // has already run the base class's unregistration when it gets here.
    if (oIPhysicWorld* pWorld = m_pBox->GetWorld())
        pWorld->DestroyStaticBox(m_pBox);
    m_pBox = nullptr;
}

void oCPhysicStaticBoxGo::PlaceBox()
{
    if (m_pBox)
        m_pBox->SetTransform(m_m4Matrix);
}

void oCPhysicStaticBoxGo::GameRegister()
{
    oCMatrixGo::GameRegister();
    CreateBox();
}

void oCPhysicStaticBoxGo::GameUnregister()
{
    oCMatrixGo::GameUnregister();
    DestroyBox();
}

void oCPhysicStaticBoxGo::GameStart()
{
    oCMatrixGo::GameStart();
    // The box has been enabled since registration; a false start switch turns it off here. A state
    // loaded before this call is overwritten.
    Sc_SetCollisionActive(m_bActiveOnStart);
}

void oCPhysicStaticBoxGo::Translate(const oCVec3& a_rDelta)
{
    oCMatrixGo::Translate(a_rDelta);
    if (!m_pBox)
        return;
    oCMatrix4 m4Transform;
    m_pBox->GetTransform(m4Transform);
    // Row 3 is the translation and the other rows stay as they are: (2, 0, 5) moved by (1, 0, 0)
    // gives (3, 0, 5).
    m4Transform.SetRow(3, m4Transform.GetRow(3) + a_rDelta);
    m_pBox->SetTransform(m4Transform);
}

void oCPhysicStaticBoxGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCMatrixGo::SetPosition(a_rv3Position);
    PlaceBox();
}

void oCPhysicStaticBoxGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCMatrixGo::SetRotation(a_rqRotation);
    PlaceBox();
}

void oCPhysicStaticBoxGo::GetBounds(oCBox3& a_rOut) const
{
    // Uses only the members, so it also works with no box held. Half extents (1, 2, 3) give a
    // local box from (-1, -2, -3) to (1, 2, 3) before the matrix is applied.
    a_rOut.Transform(oCBox3(m_v3HalfExtent * -1.0f, m_v3HalfExtent), m_m4Matrix);
}

oIMetaClass* oCPhysicStaticBoxGo::GetSaveStateClass() const
{
    return oCPhysicStaticBoxGoState::GetStaticMetaClass();
}

void oCPhysicStaticBoxGo::SaveState(oIGoState* a_pState)
{
    // The cast is unchecked: a_pState must be of the class GetSaveStateClass returns. Without a
    // box, false is saved.
    static_cast<oCPhysicStaticBoxGoState*>(a_pState)->m_bActive = Sc_IsCollisionActive();
}

void oCPhysicStaticBoxGo::LoadState(oIGoState* a_pState)
{
    Sc_SetCollisionActive(static_cast<const oCPhysicStaticBoxGoState*>(a_pState)->m_bActive);
}

void oCPhysicStaticBoxGo::SetHalfExtent(const oCVec3& a_rv3HalfExtent)
{
    m_v3HalfExtent = a_rv3HalfExtent;
    if (!m_pBox)
        return;
    // Read before the rebuild, because CreateBox enables the new box: one switched off by script
    // would otherwise come back on.
    const bool bEnabled = m_pBox->IsEnabled();
    DestroyBox();
    CreateBox();
    if (m_pBox)
        m_pBox->UpdateEnabled(bEnabled);
}

void oCPhysicStaticBoxGo::Sc_SetCollisionActive(bool a_bActive)
{
    if (m_pBox)
        m_pBox->UpdateEnabled(a_bActive);
}

bool oCPhysicStaticBoxGo::Sc_IsCollisionActive()
{
    return m_pBox && m_pBox->IsEnabled();
}

void oCPhysicStaticBoxGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    if (!m_pBox || !oShouldDrawPhysics(a_rOptions))
        return;
    oCMatrix4 m4Transform;
    m_pBox->GetTransform(m4Transform);
    a_rDrawer.DrawPlacedBox(m_v3HalfExtent * -1.0f, m_v3HalfExtent, m4Transform, oPhysicWireColour(m_oFilter));
}
