/*
 * Drives an animatic player for a game object's geometry and hands the resulting pose to the
 * graphic object. GameRegister gives the player its context and skeleton, and GameStart joins the
 * scene's update step. In that step the owner's placement is passed on, the player advances and
 * ApplyPose converts its result to model space. The graphic object is given a pointer to
 * m_oModelPose, a member of this component, so GameUnregister detaches it before the base is
 * unregistered.
 */
#include "Engine/Animation/oCAnimaticGeometryGoCpt.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCAnimaticGeometryGoCpt, oCAnimaticGeometryGoCpt::ClassId, oCGoCptGeometry,
                            oEMetaRoute::Virtual)

namespace
{
// The scene's step of these components, serial.
using oCAnimaticGeometryStep =
    oCTGameAtomArrayScheduleStep<oCAnimaticGeometryGoCpt, &oCAnimaticGeometryGoCpt::_GameUpdate,
                                 oCAnimaticGeometryGoCpt::UpdatePriority, oCAnimaticGeometryGoCpt::ClassId, false>;
} // namespace

void oCAnimaticGeometryGoCpt::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animatic geometry component"));
    a_pClass->SetVersion(1, 1);
}

oCAnimaticGeometryGoCpt::oCAnimaticGeometryGoCpt() = default;

// The step was scheduled with this pointer, so it must be left before the object goes.
oCAnimaticGeometryGoCpt::~oCAnimaticGeometryGoCpt() { LeaveStep(); }

bool oCAnimaticGeometryGoCpt::Serialize(oISerializer& a_rSerializer)
{
    return oCGoCptGeometry::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oPlayer, nullptr);
}

bool oCAnimaticGeometryGoCpt::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oCGoCptGeometry::FixupClassName(a_rContext))
        return true;
    if (!a_rContext.m_sStoredName.EqualsCStr("oCGoCptGeometryAnm") ||
        !a_rContext.m_sCurrentName.EqualsCStr("oCAnimaticGeometryGoCpt"))
        return false;
    // The stored version is kept: it tells which fields the file holds.
    a_rContext.m_sStoredName.AssignCStr("oCAnimaticGeometryGoCpt");
    a_rContext.m_uStoredId = ClassId;
    return true;
}

void oCAnimaticGeometryGoCpt::GameRegister()
{
    oCGoCptGeometry::GameRegister();
    oCGameObject* pOwner = GetOwnerObject();
    // The context is set before activation; without an owner the level is null.
    m_oPlayer.SetContext(GetScene(), pOwner ? pOwner->GetLevel() : nullptr);
    m_oPlayer.Activate();
    auto* pObject = dynamic_cast<oCAnimGraphic3dObject*>(GetGraphicObject());
    if (m_bAnimated && pObject)
        m_oPlayer.GetBlendNode().SetSkeleton(pObject->GetSkeleton());
}

void oCAnimaticGeometryGoCpt::GameUnregister()
{
    // Leaving the step comes first, so no scheduled update reaches a player that is already
    // deactivated.
    LeaveStep();
    m_oPlayer.Deactivate();
    m_oPlayer.ClearContext();
    // The graphic object goes with the base: it must not keep our pose.
    if (auto* pObject = dynamic_cast<oCAnimGraphic3dObject*>(GetGraphicObject()))
        if (pObject->m_pAnimSource == &m_oModelPose)
            pObject->SetAnimSource(nullptr);
    oCGoCptGeometry::GameUnregister();
}

void oCAnimaticGeometryGoCpt::GameStart()
{
    oCGoCptGeometry::GameStart();
    if (m_bAnimated)
        JoinStep();
}

void oCAnimaticGeometryGoCpt::GameStop()
{
    if (m_bAnimated)
        LeaveStep();
    oCGoCptGeometry::GameStop();
}

void oCAnimaticGeometryGoCpt::JoinStep()
{
    // The flag prevents a second scheduling of the same component. Without a scene it stays false,
    // so a later call can still join.
    if (m_bInUpdateStep || GetScene() == nullptr)
        return;
    m_bInUpdateStep = true;
    oCAnimaticGeometryStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCAnimaticGeometryGoCpt::LeaveStep()
{
    if (!m_bInUpdateStep)
        return;
    // Cleared even when the scene is gone, which makes a repeated call, such as the destructor's
    // after GameUnregister, do nothing.
    m_bInUpdateStep = false;
    if (GetScene() != nullptr)
        oCAnimaticGeometryStep::Unschedule(GetScene()->GetMainScheduler(), this);
}

void oCAnimaticGeometryGoCpt::_GameUpdate(const oSTime& a_rTime)
{
    if (const oCGameObject* pOwner = GetOwnerObject())
    {
        const oCQuaternion q = pOwner->GetWorldRotation();
        const oCVec3 p = pOwner->GetWorldPosition();
        oCMatrix4 m;
        const float x = q.m_fX, y = q.m_fY, z = q.m_fZ, w = q.m_fW;
        // Each group of four is one rotated axis, and the last holds the position. The formula
        // expects a unit quaternion and carries no scale. A quarter turn about z (z = w = 0.7071)
        // makes the first group 0, 1, 0, 0: the local x axis points along y.
        const float af[16] = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f,
                              2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f,
                              2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f,
                              p.m_fX, p.m_fY, p.m_fZ, 1.0f};
        for (int i = 0; i < 16; ++i)
            m.m_afValues[i] = af[i];
        m_oPlayer.SetCurrentCinematicTransform(m);
    }
    // Advanced after the transform is set, so the player works with the owner's placement of this
    // frame.
    m_oPlayer.Advance(a_rTime);
    if (m_bApplyPose)
        ApplyPose();
}

void oCAnimaticGeometryGoCpt::ApplyPose()
{
    auto* pObject = dynamic_cast<oCAnimGraphic3dObject*>(GetGraphicObject());
    if (!m_bAnimated || !pObject || !pObject->GetSkeleton())
        return;
    oSAnimPose::ToModelSpace(m_oPlayer.GetBlendNode().GetResult(), *pObject->GetSkeleton(), m_oModelPose);
    // An empty pose is not handed over; a source set earlier stays in place.
    if (m_oModelPose.m_vBoneMatrices.Count() == 0)
        return;
    // The object receives the address, not a copy, so later updates refill the same pose.
    pObject->SetAnimSource(&m_oModelPose);
}
