/*
 * Gives the owner a body that walks, falls and jumps, behind one set of calls that hides which of
 * two bodies is in use. GameStart makes the body from the stored sizes and speeds and DestroyBody
 * takes it away; in between, the driving calls go to the built-in character if there is one,
 * otherwise to the capsule. For the capsule a scheduled step measures the time off the ground and
 * sets the friction from it, so that step must be removed before the capsule goes.
 */
#include "Engine/Physics/Objects/oCPhysicCharacterGoCpt.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Physics/Objects/oPhysicGoSupport.h"
#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCPhysicCharacterGoCpt, oCPhysicCharacterGoCpt::ClassId, oCGoComponent,
                            oEMetaRoute::Virtual)

namespace
{
using oCCharacterGroundStep = oCTArrayScheduleStep<oCPhysicCharacterGoCpt, &oCPhysicCharacterGoCpt::_GroundCheck>;

// Values stay in the unit of a_szSymbol; a_szShownIn only adds a unit for display. Gravity uses
// it: 29.4 m/s2 is shown in g, as roughly 3.
void AddUnit(oIMetaField* a_pField, const char* a_szCategory, const char* a_szSymbol,
             const char* a_szShownIn = nullptr)
{
    oSetMetaFieldUnit(a_pField, oSUnit::Find(oSStringRef(a_szCategory), oSStringRef(a_szSymbol)));
    if (a_szShownIn)
        a_pField->m_pDisplayUnit = oSUnit::Find(oSStringRef(a_szCategory), oSStringRef(a_szShownIn));
}

// What the ground check looks for: a contact under the probe's height whose
// normal leans up.
struct oSGroundSearch
{
    float m_fProbeY = 0.0f;
    bool m_bGrounded = false;
};

// Sets the flag and never clears it, so one fitting contact is enough, in whatever order they
// come. With a unit normal, y above 0.3 admits surfaces up to about 72 degrees from level; a wall,
// with y near 0, is no ground.
void FindGround(oIPhysicObject* /*a_pOther*/, const oCVec3& a_v3Point, const oCVec3& a_v3Normal, void* a_pContext)
{
    oSGroundSearch& rSearch = *static_cast<oSGroundSearch*>(a_pContext);
    if (a_v3Point.m_fY < rSearch.m_fProbeY && a_v3Normal.m_fY > 0.3f)
        rSearch.m_bGrounded = true;
}

oCMatrix4 PlacementOf(const oCGameObject* a_pOwner)
{
    oCMatrix4 m4Matrix;
    if (a_pOwner)
        m4Matrix.SetRotationTranslation(a_pOwner->GetPosition(), a_pOwner->GetRotation());
    return m4Matrix;
}
} // namespace

void oCPhysicCharacterGoCpt::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCPhysicCharacterGoCpt;
    a_pClass->SetLabel(oSStringRef("Character component"));
    a_pClass->SetVersion(1, VersionMinor);
    // The editor's order.
    AddUnit(oCreateMetaAttribute<float, C>(0x019D9A49, oSStringRef("m_fWidth"), oMETA_OFFSETOF(C, m_fWidth)),
            "Distance", "m");
    AddUnit(oCreateMetaAttribute<float, C>(0x019D9A4A, oSStringRef("m_fHeight"), oMETA_OFFSETOF(C, m_fHeight)),
            "Distance", "m");
    AddUnit(oCreateMetaAttribute<float, C>(0x019D9A4B, oSStringRef("m_fGravity"), oMETA_OFFSETOF(C, m_fGravity)),
            "Acceleration", "m/s2", "g");
    AddUnit(oCreateMetaAttribute<float, C>(0x019D9A4C, oSStringRef("m_fFallSpeed"), oMETA_OFFSETOF(C, m_fFallSpeed)),
            "Speed", "m/s");
    AddUnit(
        oCreateMetaAttribute<float, C>(0x019D9A4D, oSStringRef("m_fStepHeight"), oMETA_OFFSETOF(C, m_fStepHeight)),
        "Distance", "m");
    AddUnit(oCreateMetaAttribute<float, C>(0x0B9312EE, oSStringRef("m_fMaxSlope"), oMETA_OFFSETOF(C, m_fMaxSlope)),
            "Angle", "rad");
    AddUnit(
        oCreateMetaAttribute<float, C>(0x019D9A4E, oSStringRef("m_fJumpUpSpeed"), oMETA_OFFSETOF(C, m_fJumpUpSpeed)),
        "Speed", "m/s");
    AddUnit(oCreateMetaAttribute<float, C>(0x019D9A4F, oSStringRef("m_fJumpForceForward"),
                                           oMETA_OFFSETOF(C, m_fJumpForceForward)),
            "Speed", "m/s");
    oCreateMetaAttribute<bool, C>(0x019DBFC9, oSStringRef("m_bUseBuiltInCharacter"),
                                  oMETA_OFFSETOF(C, m_bUseBuiltInCharacter));
}

oCPhysicCharacterGoCpt::~oCPhysicCharacterGoCpt()
{
    DestroyBody();
}

bool oCPhysicCharacterGoCpt::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGoComponent::Serialize(a_rSerializer) || !a_rSerializer.SerializeFloat(&m_fWidth, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fHeight, nullptr) || !a_rSerializer.SerializeFloat(&m_fGravity, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fFallSpeed, nullptr) || !a_rSerializer.SerializeFloat(&m_fStepHeight, nullptr))
        return false;
    if (!bWriting)
    {
        if (uVersion >= 1 && uVersion <= 4)
        {
            std::uint32_t uGroup = 0;
            std::uint32_t uMask = 0;
            if (!a_rSerializer.SerializeUInt32(&uGroup, nullptr) || !a_rSerializer.SerializeUInt32(&uMask, nullptr))
                return false;
            m_oFilter = oCPhysicFilter(static_cast<std::uint16_t>(uGroup), static_cast<std::uint16_t>(uMask));
        }
        else
        {
            m_oFilter = DynamicFilter();
        }
    }
    // From here on a field is read only if the file is new enough. Otherwise the member keeps its
    // value from before the load, such as the jump speed of 5 in a fresh component.
    if (uVersion >= 2 && !a_rSerializer.SerializeBool(&m_bUseBuiltInCharacter, nullptr))
        return false;
    if (uVersion >= 3 && !a_rSerializer.SerializeFloat(&m_fJumpUpSpeed, nullptr))
        return false;
    if (uVersion >= 4 && !a_rSerializer.SerializeFloat(&m_fMaxSlope, nullptr))
        return false;
    return true;
}

bool oCPhysicCharacterGoCpt::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oSClassAlias{"oCGoCptCharacter", "oCPhysicCharacterGoCpt"}.Match(a_rContext))
        return true;
    return oCGoComponent::FixupClassName(a_rContext);
}

oIPhysicWorld* oCPhysicCharacterGoCpt::GetWorld() const
{
    return GetOwnerObject() ? oGetPhysicWorldOf(*GetOwnerObject()) : nullptr;
}

oIPhysicObject* oCPhysicCharacterGoCpt::GetBody() const
{
    if (m_pCharacter)
        return m_pCharacter;
    return m_pCapsule;
}

void oCPhysicCharacterGoCpt::GameStart()
{
    oCGoComponent::GameStart();
    // A body already present is kept, so a second start without a stop neither makes another nor
    // schedules the step twice.
    if (!m_bCreateOnStart || GetBody())
        return;
    oIPhysicWorld* pWorld = GetWorld();
    if (!pWorld)
        return;
    const oCMatrix4 m4Placement = PlacementOf(GetOwnerObject());
    if (m_bUseBuiltInCharacter)
    {
        m_pCharacter = pWorld->CreateCharacter(m_oFilter, m_fWidth, m_fHeight, m_fStepHeight);
        if (!m_pCharacter)
            return;
        m_pCharacter->SetMaxSlope(m_fMaxSlope);
        m_pCharacter->SetFallSpeed(m_fFallSpeed);
        m_pCharacter->SetGravity(m_fGravity);
        m_pCharacter->SetTransform(m4Placement);
        m_pCharacter->SetJumpSpeed(m_fJumpUpSpeed);
        return;
    }
    m_pCapsule = pWorld->CreateDynamicCapsule(m_oFilter, 1.0f, m_fWidth, m_fHeight);
    if (!m_pCapsule)
        return;
    m_pCapsule->SetTransform(m4Placement);
    m_pCapsule->SetAngularAxes(false, true, false);
    // Placed, it enters the simulation: a capsule left out of it would
    // neither fall nor meet the ground its check looks for.
    m_pCapsule->UpdateEnabled(true);
    m_fAirTime = 0.0f;
    if (oCGameScene* pScene = GetScene())
    {
        oCCharacterGroundStep::Schedule(pScene->GetMainScheduler(), this, GroundCheckPriority, ClassId, false);
        m_bScheduled = true;
    }
}

void oCPhysicCharacterGoCpt::GameStop()
{
    DestroyBody();
    oCGoComponent::GameStop();
}

// Runs from GameStop and again from the destructor; each part clears its flag or pointer, so the
// second run does nothing. The step goes first because it works on the capsule. The world comes
// from the body itself, so releasing it does not depend on the owner.
void oCPhysicCharacterGoCpt::DestroyBody()
{
    if (m_bScheduled)
    {
        if (oCGameScene* pScene = GetScene())
            oCCharacterGroundStep::Unschedule(pScene->GetMainScheduler(), this, GroundCheckPriority, ClassId);
        m_bScheduled = false;
    }
    if (m_pCharacter)
    {
        if (oIPhysicWorld* pWorld = m_pCharacter->GetWorld())
            pWorld->DestroyCharacter(m_pCharacter);
        m_pCharacter = nullptr;
    }
    if (m_pCapsule)
    {
        if (oIPhysicWorld* pWorld = m_pCapsule->GetWorld())
            pWorld->DestroyDynamicCapsule(m_pCapsule);
        m_pCapsule = nullptr;
    }
}

// The character's position is taken as its feet, the capsule's as its centre. A capsule of height
// 1.8 centred at y = 10 has its feet at 10 - 0.9 = 9.1.
void oCPhysicCharacterGoCpt::GetFootPosition(oCVec3& a_rv3Feet) const
{
    if (m_pCharacter)
    {
        m_pCharacter->GetPosition(a_rv3Feet);
        return;
    }
    if (m_pCapsule)
    {
        a_rv3Feet = m_pCapsule->GetPosition();
        a_rv3Feet.m_fY -= m_pCapsule->GetHeight() * 0.5f;
        return;
    }
    a_rv3Feet = oCVec3(0.0f, 0.0f, 0.0f);
}

void oCPhysicCharacterGoCpt::SetFootPosition(const oCVec3& a_v3Feet)
{
    if (m_pCharacter)
    {
        m_pCharacter->SetPosition(a_v3Feet);
        return;
    }
    if (m_pCapsule)
        m_pCapsule->SetPosition(oCVec3(a_v3Feet.m_fX, a_v3Feet.m_fY + m_pCapsule->GetHeight() * 0.5f, a_v3Feet.m_fZ));
}

void oCPhysicCharacterGoCpt::SetRotation(const oCQuaternion& a_qRotation)
{
    if (m_pCharacter)
    {
        m_pCharacter->SetRotation(a_qRotation);
        return;
    }
    if (!m_pCapsule)
        return;
    // The capsule takes a whole transform, so its present translation is read back and joined to
    // the new rotation; turning must not move it.
    oCMatrix4 m4Transform;
    m_pCapsule->GetTransform(m4Transform);
    oCMatrix4 m4Turned;
    m4Turned.SetRotationTranslation(m4Transform.GetTranslation(), a_qRotation);
    m_pCapsule->SetTransform(m4Turned);
}

void oCPhysicCharacterGoCpt::SetWalkVelocity(const oCVec3& a_v3Velocity, float a_fSeconds)
{
    if (m_pCharacter)
    {
        m_pCharacter->SetVelocityForTimeInterval(a_v3Velocity, a_fSeconds);
        return;
    }
    if (!m_pCapsule)
        return;
    // The vertical speed is read back so that walking does not cancel a fall or a jump. a_fSeconds
    // has no effect on a capsule, so the caller must end the walk.
    oCVec3 v3Velocity = m_pCapsule->GetLinearVelocity();
    v3Velocity.m_fX = a_v3Velocity.m_fX;
    v3Velocity.m_fZ = a_v3Velocity.m_fZ;
    m_pCapsule->SetLinearVelocity(v3Velocity);
}

void oCPhysicCharacterGoCpt::Jump(float a_fStep, float a_fFactor)
{
    // Worked out from the stored speed at each call, so one jump's factor does not carry over to
    // the next.
    const float fSpeed = m_fJumpUpSpeed * a_fFactor;
    if (m_pCharacter)
    {
        m_pCharacter->SetJumpSpeed(fSpeed);
        m_pCharacter->Jump();
        return;
    }
    if (!m_pCapsule)
        return;
    // The force adds the wanted speed over one step: mass 1, speed 5 and a step of 0.02 s give
    // 250, and 250 * 0.02 / 1 = 5. It adds to the vertical speed present, while the other path
    // replaces it. The test also keeps a zero step out of the division.
    if (a_fStep > 0.0f)
    {
        m_pCapsule->ApplyCentralForce(oCVec3(0.0f, m_pCapsule->GetMass() * fSpeed / a_fStep, 0.0f));
        return;
    }
    oCVec3 v3Velocity = m_pCapsule->GetLinearVelocity();
    v3Velocity.m_fY = fSpeed;
    m_pCapsule->SetLinearVelocity(v3Velocity);
}

// For the character, off means a gravity of 0, and on puts back m_fGravity as it stands at the
// call. With a capsule only the flag changes.
void oCPhysicCharacterGoCpt::SetGravityEnabled(bool a_bEnabled)
{
    m_bGravityEnabled = a_bEnabled;
    if (m_pCharacter)
        m_pCharacter->SetGravity(a_bEnabled ? m_fGravity : 0.0f);
}

void oCPhysicCharacterGoCpt::_GroundCheck(const oSTime& a_rTime)
{
    if (!m_pCapsule)
        return;
    oIPhysicWorld* pWorld = m_pCapsule->GetWorld();
    oSGroundSearch oSearch;
    // Only contacts in the lowest twentieth of the capsule count. With the centre at y = 10 and a
    // height of 1.8 the feet are at 9.1 and the probe at 9.19, so a contact at 9.3 is ignored.
    oSearch.m_fProbeY = m_pCapsule->GetPosition().m_fY - 0.45f * m_pCapsule->GetHeight();
    const oCVec3 v3Velocity = m_pCapsule->GetLinearVelocity();
    // Tells a jump from a walk up a slope: velocity (1, 2, 0.5) gives 1.5 / 2 = 0.75 and counts as
    // rising, (3, 1, 0) gives 3 and does not. The first test also keeps a vertical speed of 0 out
    // of the division.
    const bool bRising =
        v3Velocity.m_fY > 0.05f && (std::fabs(v3Velocity.m_fZ) + std::fabs(v3Velocity.m_fX)) / v3Velocity.m_fY < 1.0f;
    // A rising capsule counts as airborne whatever it touches; otherwise the floor it is just
    // leaving could reset the air time at take-off.
    if (!bRising && pWorld)
        pWorld->ContactTest(oPhysicFilterAll, m_pCapsule, &FindGround, &oSearch);
    if (bRising || !oSearch.m_bGrounded)
        m_fAirTime += a_rTime.m_fDelta;
    else
        m_fAirTime = 0.0f;
    // Without friction in the air, the capsule slides down a wall it is pushed against instead of
    // hanging on it.
    m_pCapsule->SetFriction(m_fAirTime != 0.0f ? 0.0f : 1.0f);
}
