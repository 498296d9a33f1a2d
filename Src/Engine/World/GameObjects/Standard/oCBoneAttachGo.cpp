/*
 * Keeps a follower object on a bone of a target object by placing this object in a scheduler step
 * whose run calls _ApplyTransform. m_bAttached mirrors membership of that step: ForceAttach sets
 * it and schedules, ForceDetach clears it and unschedules, and the start, stop, unregister,
 * destructor and script paths end in one of the two. The record m_oBoneAttach is linked in
 * GameRegister and resolved in OnPostGameRegister. Attach asks whether it is ready and, when it is
 * not, leaves a diagnostic instead of joining the step.
 */
#include "Engine/World/GameObjects/Standard/oCBoneAttachGo.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBoneAttachGo, oCBoneAttachGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

namespace
{
// Serial: followers are moved on the main thread, where their listeners run.
using oCBoneAttachStep = oCTGameAtomArrayScheduleStep<oCBoneAttachGo, &oCBoneAttachGo::_ApplyTransform,
                                                      oCBoneAttachGo::StepPriority, oCBoneAttachGo::ClassId, false>;
} // namespace

void oCBoneAttachGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBoneAttachGo;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    // The stored members are exposed here, in another order than Serialize writes them.
    // m_bAttached and the diagnostic are run-time state, neither registered nor stored.
    oAddGoTableAttribute<bool, C>(pRow, "m_bAttachedOnStart", oMETA_OFFSETOF(C, m_bAttachedOnStart));
    oAddGoTableAttribute<oCGoBoneAttach, C>(pRow, "m_oBoneAttach", oMETA_OFFSETOF(C, m_oBoneAttach));
    oAddGoTableAttribute<bool, C>(pRow, "m_bSyncVisibility", oMETA_OFFSETOF(C, m_bSyncVisibility));
    RegisterMethods(a_pClass);
}

void oCBoneAttachGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCBoneAttachGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCBoneAttachGo");
    oMethods.Add<const C, bool>(&C::Sc_IsAttached);
    oMethods.Add<C, void>(&C::Sc_ToggleAttachement);
    oMethods.Add<C, void, bool>(&C::Sc_SetAttached);
    oMethods.Add<C, void>(&C::Sc_Attach);
    oMethods.Add<C, void>(&C::Sc_Detach);
}

oCBoneAttachGo::oCBoneAttachGo()
{
    m_oBoneAttach.Init(static_cast<oIGoPtrOwner*>(this));
}

oCBoneAttachGo::~oCBoneAttachGo()
{
    // Destroyed while attached (even from inside the step's run): the step
    // must not call it again.
    Detach();
}

bool oCBoneAttachGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The short-circuit order is the stored layout: base, record, start flag. Swapping operands
    // would break existing data.
    if (!oIImmaterialGo::Serialize(a_rSerializer) || !m_oBoneAttach.Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeBool(&m_bAttachedOnStart, nullptr))
        return false;
    // Data of minor 0 ends after the start flag, so reading one more bool would consume what
    // follows. The switch is set explicitly because the object may already hold true.
    if (!bWriting && uMinor < 1)
    {
        m_bSyncVisibility = false;
        return true;
    }
    return a_rSerializer.SerializeBool(&m_bSyncVisibility, nullptr);
}

void oCBoneAttachGo::GetDisplayName(oCString& a_rOut) const
{
    if (!GetName().IsEmpty())
    {
        a_rOut.Append(GetName());
        return;
    }
    oIMetaClass* pClass = GetMetaClass();
    // A class without a label shows its class name.
    a_rOut.Append(pClass->GetLabel().IsEmpty() ? pClass->GetName() : pClass->GetLabel());
}

void oCBoneAttachGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    m_oBoneAttach.Link();
}

void oCBoneAttachGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    m_oBoneAttach.Resolve();
}

void oCBoneAttachGo::GameUnregister()
{
    // Unregistered without a stop: the step must not keep it.
    Detach();
    // The undo runs in reverse of GameRegister. ForceDetach finds the scheduler through
    // GetScene(), so the step is left before the base unregisters.
    m_oBoneAttach.Unlink();
    oIImmaterialGo::GameUnregister();
}

void oCBoneAttachGo::GameStart()
{
    oIImmaterialGo::GameStart();
    if (!m_bAttachedOnStart)
        return;
    // Tested here rather than through Attach so that a refusal reads "on start".
    if (IsResolved())
        ForceAttach();
    else
    {
        SetDiagnostic("Cannot attach to {0}/{1} on start");
    }
}

void oCBoneAttachGo::GameStop()
{
    Detach();
    oIImmaterialGo::GameStop();
}

void oCBoneAttachGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext&)
{
    m_oBoneAttach.DebugDraw(a_rDrawer);
}

bool oCBoneAttachGo::IsResolved() const
{
    return m_oBoneAttach.IsReady();
}

void oCBoneAttachGo::Attach()
{
    if (IsResolved())
    {
        ForceAttach();
        return;
    }
    SetDiagnostic("Cannot attach to {0}/{1}");
}

void oCBoneAttachGo::SetDiagnostic(const char* a_pcFormat)
{
    // Keeps the latest refusal only; a later successful attach does not clear it. With target path
    // "A/B" and bone "Hand" the text is "Cannot attach to A/B/Hand", and an object named "Sword"
    // prints "Sword: Cannot attach to A/B/Hand".
    m_sDiagnostic.Reset();
    oFormat(m_sDiagnostic, a_pcFormat, m_oBoneAttach.m_oBone.m_pBoneOwner.GetPath().GetText(),
            m_oBoneAttach.m_oBone.m_sBoneName.GetText());
    oCString sLine;
    if (GetName().IsEmpty())
        oFormat(sLine, "{0}\n", m_sDiagnostic.GetText());
    else
        oFormat(sLine, "{0}: {1}\n", GetName().GetText(), m_sDiagnostic.GetText());
    oConsolePrint(sLine.GetText());
}

void oCBoneAttachGo::ForceAttach()
{
    // Being attached already must not schedule the object twice. Without a scene the flag stays
    // false, so it never claims a step that was not joined.
    if (m_bAttached || !GetScene())
        return;
    m_bAttached = true;
    oCBoneAttachStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCBoneAttachGo::ForceDetach()
{
    // Cleared even without a scene, and before unscheduling, so a run of _ApplyTransform in
    // progress sees the detach when its Apply returns.
    m_bAttached = false;
    if (GetScene())
        oCBoneAttachStep::Unschedule(GetScene()->GetMainScheduler(), this);
}

void oCBoneAttachGo::Detach()
{
    if (m_bAttached)
        ForceDetach();
}

void oCBoneAttachGo::Sc_ToggleAttachement()
{
    // A refused Attach leaves the flag false, so the next toggle tries to attach again.
    if (m_bAttached)
        Detach();
    else
        Attach();
}

void oCBoneAttachGo::Sc_SetAttached(bool a_bAttached)
{
    // Repeating the current state does nothing; in particular, true while attached cannot produce
    // a refusal.
    if (a_bAttached == m_bAttached)
        return;
    if (a_bAttached)
        Attach();
    else
        Detach();
}

void oCBoneAttachGo::Sc_Attach()
{
    if (!m_bAttached)
        Attach();
}

void oCBoneAttachGo::Sc_Detach()
{
    Detach();
}

void oCBoneAttachGo::_ApplyTransform(const oSTime&)
{
    // The follower's listeners run inside Apply and may stop, detach or
    // destroy this object: nothing of it is touched after that unless it
    // is still attached.
    oCLifeGuard oGuard(m_oLife);
    m_oBoneAttach.Apply();
    // IsAlive must come first: the other operands read members, which are gone if a listener
    // destroyed the object.
    if (!oGuard.IsAlive() || !m_bAttached || !m_bSyncVisibility)
        return;
    // Fetched after Apply because listeners may have changed either object; both can be null. The
    // copy happens on each run, so a visibility set on the follower elsewhere lasts only until the
    // next one.
    oCGameObject* pTarget = m_oBoneAttach.m_oBone.m_pBoneOwner.GetTarget();
    oCGameObject* pFollower = m_oBoneAttach.m_pAttached.GetTarget();
    if (pTarget && pFollower)
        pFollower->SetVisible(pTarget->IsVisible());
}
