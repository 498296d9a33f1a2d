/*
 * Lets a simulated rigid body drive an entity. Activation builds the body from the settings and
 * places it from the entity's transform and the local matrix; from then on control runs the other
 * way, and each last update writes the body's position and rotation back to the entity. Impulses
 * sent to the entity reach the body through a listener that lives as long as the body does.
 * Deactivation and destruction share one teardown, which gives the body back to the world that
 * made it.
 */
#include "Engine/Entities/Action/oCEntityCpntPhysicVolume.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionRaycast.h"
#include "Engine/Entities/Action/oSplitMatrixScale.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntitySectorGo.h"
#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPhysicVolumeSettings, oCEntityCpntPhysicVolumeSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPhysicVolume, oCEntityCpntPhysicVolume::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntPhysicVolumeSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPhysicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Physic volume"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntPhysicVolumeSettings::oCEntityCpntPhysicVolumeSettings()
{
    m_oShape.m_iKind = oSVolumeShape::Box;
    m_oShape.m_v3BoxHalfExtents = oCVec3(1.0f, 1.0f, 1.0f);
    // The dimensions of the other kinds start at zero, so changing m_iKind alone gives a shape
    // without size.
    m_oShape.m_fSphereRadius = m_oShape.m_fCylinderRadius = m_oShape.m_fCylinderHalfHeight = 0.0f;
    m_oShape.m_fConeHalfHeight = m_oShape.m_fConeHalfAngle = 0.0f;
    m_oShape.m_fCapsuleRadius = m_oShape.m_fCapsuleHeight = 0.0f;
}

bool oCEntityCpntPhysicVolumeSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Each version test below guards fields added in that minor version. Their order is the stored
    // order, and a field skipped for an old file keeps the value it already had.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeFloat(&m_fMass, nullptr))
        return false;
    if (uVersion >= 1 &&
        (!a_rSerializer.SerializeFloat(&m_fFriction, nullptr) || !a_rSerializer.SerializeFloat(&m_fRestitution, nullptr) ||
         !a_rSerializer.SerializeFloat(&m_fLinearDamping, nullptr) ||
         !a_rSerializer.SerializeFloat(&m_fAngularDamping, nullptr)))
        return false;
    if (uVersion >= 2 && !a_rSerializer.SerializeBool(&m_bStartAsleep, nullptr))
        return false;
    if (!m_oFilter.Serialize(a_rSerializer) || !oSerializeVolumeShape(a_rSerializer, m_oShape))
        return false;
    if (uVersion >= 4)
    {
        if (!oSerializeMatrix4(a_rSerializer, m_m4Local))
            return false;
    }
    else
    {
        // The old object has to be read whole even though only its offset is kept, because in a
        // 1.3 file the rotation locks follow it. Below 1.2 nothing is read here and the local
        // matrix becomes the offset of a default-constructed locator settings object.
        oCEntity3dNodeCpntLocatorSettings oLegacy;
        if (uVersion >= 2 && !a_rSerializer.SerializeObject(&oLegacy, nullptr))
            return false;
        m_m4Local = oLegacy.m_m4Offset;
    }
    // A 1.2 file ends before the locks and succeeds here without reading further.
    return uVersion < 3 ||
           (a_rSerializer.SerializeBool(&m_bLockRotationX, nullptr) &&
            a_rSerializer.SerializeBool(&m_bLockRotationY, nullptr) &&
            a_rSerializer.SerializeBool(&m_bLockRotationZ, nullptr));
}

oIMetaClass* oCEntityCpntPhysicVolumeSettings::GetCpntMetaClass() const
{
    return oCEntityCpntPhysicVolume::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntPhysicVolumeSettings::CreateCpnt() const { return new oCEntityCpntPhysicVolume(this); }

// Tests the matrix before and after inversion, since finite input with a very small scale can
// still give an inverse that overflows. The output is written only on success, so a caller's
// matrix is untouched when this returns false.
bool oCEntityCpntPhysicVolumeSettings::GetInverseLocal(oCMatrix4& a_rm4Out) const
{
    for (float f : m_m4Local.m_afValues)
        if (!std::isfinite(f))
            return false;
    oCMatrix4 m4Inverse;
    if (!m4Inverse.TryInvert(m_m4Local))
        return false;
    for (float f : m4Inverse.m_afValues)
        if (!std::isfinite(f))
            return false;
    a_rm4Out = m4Inverse;
    return true;
}

void oCEntityCpntPhysicVolumeSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                           oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    oCMatrix4 m4;
    // Runs the same test as OnLastUpdate, so the note appears for exactly those matrices with
    // which the runtime would leave the entity where it is.
    if (GetInverseLocal(m4))
        return;
    oCString sText;
    oFormat(sText, "Physic volume ({}) : the local matrix cannot be inverted; the entity keeps its transform",
            GetName().GetText());
    a_rReport.AddEntry(1, sText, 0, a_pObject);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntPhysicVolume::~oCEntityCpntPhysicVolume() { DestroyBody(); }

void oCEntityCpntPhysicVolume::_OnActivate()
{
    m_pWorld = oEntityPhysicWorld(m_pEntity);
    // Without a world the component stays active but has no body, no impulse listener and no last
    // update. A body that already exists is kept as it is.
    if (m_pWorld == nullptr || m_pBody != nullptr)
        return;
    const oCEntityCpntPhysicVolumeSettings& r = Settings();
    m_pBody = m_pWorld->CreateDynamic(r.m_oFilter, r.m_fMass, r.m_oShape);
    if (m_pBody == nullptr)
        return;
    // Records this component and its class on the body, so that code holding only the body can
    // tell what the user pointer refers to.
    m_pBody->m_pUserObject = this;
    m_pBody->m_pUserType = GetMetaClass();
    m_pBody->SetFriction(r.m_fFriction);
    m_pBody->SetRestitution(r.m_fRestitution);
    m_pBody->SetDamping(r.m_fLinearDamping, r.m_fAngularDamping);
    // The settings store locks while the call takes the free axes, hence the negation: a lock on Y
    // alone passes true, false, true.
    m_pBody->SetAngularAxes(!r.m_bLockRotationX, !r.m_bLockRotationY, !r.m_bLockRotationZ);
    if (r.m_bStartAsleep)
        m_pBody->Deactivate();
    oCMatrix4 m4Entity, m4Body;
    m4Entity.Compose(m_pEntity->GetPosition(), m_pEntity->GetOrientation(), m_pEntity->GetScale());
    // The entity matrix goes on the left, so the local matrix is applied in the entity's own
    // space. With an unrotated, unscaled entity at (10, 0, 0) and a local offset of (0, 1, 0), the
    // body starts at (10, 1, 0).
    m4Body.Multiply(m4Entity, r.m_m4Local);
    oCVec3 v3Scale;
    // Has to come before SetTransform: it normalises m4Body in place and moves the axis lengths to
    // v3Scale, which the body receives separately.
    oSplitMatrixScale(m4Body, v3Scale);
    m_pBody->SetTransform(m4Body);
    m_pBody->SetScale(v3Scale);
    // A body that is still disabled is turned on only here, once it is placed and scaled.
    if (!m_pBody->IsEnabled())
        m_pBody->SetEnabled(true);
    // The flag pairs each Connect with one Disconnect in DestroyBody.
    if (!m_bListening)
    {
        m_bListening = true;
        m_pEntity->m_oImpulseListeners.Connect(this, &OnImpulse);
    }
    _RegisterLastUpdate(LastUpdateOrder);
}

void oCEntityCpntPhysicVolume::_OnDeactivate()
{
    _UnregisterLastUpdate();
    DestroyBody();
}

// May run twice, from _OnDeactivate and then from the destructor. The first call clears the flag
// and both pointers, so the second finds nothing to do.
void oCEntityCpntPhysicVolume::DestroyBody()
{
    if (m_bListening && m_pEntity != nullptr)
        m_pEntity->m_oImpulseListeners.Disconnect(this, &OnImpulse);
    m_bListening = false;
    if (m_pBody != nullptr && m_pWorld != nullptr)
        m_pWorld->DestroyDynamic(m_pBody);
    m_pBody = nullptr;
    m_pWorld = nullptr;
}

void oCEntityCpntPhysicVolume::OnImpulse(void* a_pThis, const oCVec3& a_rImpulse, const oCVec3& a_rPoint)
{
    auto* p = static_cast<oCEntityCpntPhysicVolume*>(a_pThis);
    // The body takes the point as an offset from its own position: an impulse at (5, 2, 0) on a
    // body at (5, 1, 0) acts at (0, 1, 0).
    if (p->m_pBody != nullptr)
        p->m_pBody->ApplyImpulse(a_rImpulse, a_rPoint - p->m_pBody->GetPosition());
}

void oCEntityCpntPhysicVolume::OnLastUpdate(const oSTime&)
{
    oCMatrix4 m4Inverse;
    if (m_pBody == nullptr || m_pEntity == nullptr || !Settings().GetInverseLocal(m4Inverse))
        return;
    oCMatrix4 m4Body, m4Entity;
    m_pBody->GetTransform(m4Body);
    // The body was placed at entity x local, so multiplying by the inverse on the right recovers
    // the entity. In the example of _OnActivate, a body that has moved to (12, 1, 0) puts the
    // entity at (12, 0, 0).
    m4Entity.Multiply(m4Body, m4Inverse);
    oCMatrix4 m4Rotation = m4Entity;
    oCVec3 v3Scale;
    // Strips the scale so that the quaternion is taken from a pure rotation. The lengths in
    // v3Scale are not used further: the entity's scale is never written here.
    oSplitMatrixScale(m4Rotation, v3Scale);
    oCQuaternion qOrientation;
    qOrientation.SetFromMatrix(m4Rotation);
    // When SetPosition returns false the method ends without touching m_pEntity or any other
    // member again.
    if (m_pEntity->SetPosition(m4Entity.GetTranslation(), "CpntPhysicVolume::PostUpdate"))
        (void)m_pEntity->SetOrientation(qOrientation); // the last step: nothing follows
}

void oCEntityCpntPhysicVolume::DebugDraw(oIDebugDrawer& a_rDrawer, bool /*a_bOptionA*/, bool /*a_bOptionB*/)
{
    if (m_pBody == nullptr || !IsActive())
        return;
    if (!oCDebugDrawFlagsMgr::IsFlagEnabled(oIPhysicSceneContext::DebugDrawFlagId) && !Settings().m_bDebugDraw)
        return;
    oCMatrix4 m4Body;
    m_pBody->GetTransform(m4Body);
    const oCColor cSolid = oGetPhysicGroupColour(Settings().m_oFilter.m_u16Group);
    oCColor cFaint = cSolid;
    cFaint.m_fA = 0.25f;
    // The body's dimensions already carry the scale it was given.
    for (const oCColor& c : {cSolid, cFaint})
        switch (m_pBody->GetKind())
        {
        // Each cast relies on GetKind naming the body's real interface, so a new case needs the
        // matching type.
        case oSPhysicObjectKind::DynamicBox:
        {
            oCVec3 v3Half;
            static_cast<const oIDynamicBox*>(m_pBody)->GetHalfSize(v3Half);
            a_rDrawer.DrawPlacedBox(v3Half * -1.0f, v3Half, m4Body, c);
            break;
        }
        case oSPhysicObjectKind::DynamicSphere:
            a_rDrawer.DrawPlacedSphere(m4Body, static_cast<const oIDynamicSphere*>(m_pBody)->GetRadius(), c);
            break;
        case oSPhysicObjectKind::DynamicCylinder:
        {
            const auto* pCylinder = static_cast<const oIDynamicCylinder*>(m_pBody);
            a_rDrawer.DrawPlacedCylinder(m4Body, pCylinder->GetRadius(), pCylinder->GetHalfHeight(), c);
            break;
        }
        case oSPhysicObjectKind::DynamicCapsule:
        {
            const auto* pCapsule = static_cast<const oIDynamicCapsule*>(m_pBody);
            a_rDrawer.DrawPlacedCapsule(m4Body, pCapsule->GetRadius(), pCapsule->GetHeight(), c);
            break;
        }
        // A kind without a case above draws nothing.
        default:
            break;
        }
}
