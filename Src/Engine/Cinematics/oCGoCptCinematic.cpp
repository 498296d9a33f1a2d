/*
 * Connects one cinematic to a game object: registration passes the owner's scene, level and
 * placement into the cinematic's context, while play, stop and restore decide whether the
 * component belongs to the scene's update step. Membership is mirrored in m_bInUpdateStep and
 * changes through JoinStep and LeaveStep, which reach the scheduler through the scene. Without a
 * scene a play can still start, but JoinStep does nothing and no later frame advances it. Bloc
 * code run by the player may destroy this component, so after such calls the code checks a life
 * guard or a result, or touches nothing more.
 */
#include "Engine/Cinematics/oCGoCptCinematic.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cfloat>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptCinematic, oCGoCptCinematic::ClassId, oITransformedGoCpt, oEMetaRoute::Virtual)

namespace
{
// The scene's cinematic step, shared by its cinematic components.
using oCCinematicStep = oCTGameAtomArrayScheduleStep<oCGoCptCinematic, &oCGoCptCinematic::UpdateStep,
                                                     oCGoCptCinematic::UpdatePriority, oCGoCptCinematic::ClassId, false>;
} // namespace

void oCGoCptCinematic::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Cinematic component"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCGoCptCinematic::oCGoCptCinematic()
{
    m_oCinematic.AddOwner(this, GetStaticMetaClass());
}

oCGoCptCinematic::~oCGoCptCinematic()
{
    // The step was given this component by pointer, so the entry has to go before the object does.
    LeaveStep();
}

bool oCGoCptCinematic::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing takes the current minor, so every field goes out; reading takes the stored one, and
    // the tests below skip what the file does not hold. A 1.3 file gives the plain base part, the
    // cinematic, play on start and loop on start, then copies play on start into play only once
    // and leaves save play state as it was.
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (uVersion >= 6 ? !oITransformedGoCpt::Serialize(s) : !oCGoComponent::Serialize(s))
        return false;
    if ((bWriting || uVersion >= 1) && !s.SerializeObject(&m_oCinematic, nullptr))
        return false;
    if ((bWriting || uVersion >= 2) && !s.SerializeBool(&m_bPlayOnStart, nullptr))
        return false;
    if ((bWriting || uVersion >= 3) && !s.SerializeBool(&m_bLoopOnStart, nullptr))
        return false;
    if (bWriting || uVersion >= 4)
    {
        if (!s.SerializeBool(&m_bPlayOnlyOnce, nullptr))
            return false;
    }
    else
        m_bPlayOnlyOnce = m_bPlayOnStart;
    return !(bWriting || uVersion >= 5) || s.SerializeBool(&m_bSavePlayState, nullptr);
}

bool oCGoCptCinematic::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The alias pairs the plain component, the base part before 1.6, with the transformed one used
    // now; it is tried only when the base matched nothing.
    if (oITransformedGoCpt::FixupClassName(a_rContext))
        return true;
    return oSClassAlias{"oCGoComponent", "oITransformedGoCpt"}.MatchAndResetVersion(a_rContext);
}

void oCGoCptCinematic::Place(bool a_bLocal)
{
    const oCGameObject* pOwner = GetOwnerObject();
    if (pOwner == nullptr)
        return;
    oCMatrix4& rm4 = m_oCinematic.GetContext().m_m4Placement;
    if (a_bLocal)
        rm4.SetRotationTranslation(pOwner->GetPosition(), pOwner->GetRotation());
    else
        rm4.SetRotationTranslation(pOwner->GetWorldPosition(), pOwner->GetWorldRotation());
}

void oCGoCptCinematic::GameRegister()
{
    oITransformedGoCpt::GameRegister();
    oCGameObject* pOwner = GetOwnerObject();
    if (pOwner != nullptr && GetScene() != nullptr)
    {
        oSCinematicContext& rContext = m_oCinematic.GetContext();
        rContext.m_pScene = GetScene();
        rContext.m_pLevel = pOwner->GetLevel();
        Place(false);
    }
    // The context must be filled before this call, because blocs read the scene from it while they
    // register, as the game signal bloc does. Without an owner or a scene the blocs register all
    // the same.
    m_oCinematic.RegisterAll();
}

void oCGoCptCinematic::OnPostGameRegister()
{
    oITransformedGoCpt::OnPostGameRegister();
    m_oCinematic.PostGameRegisterAll();
}

void oCGoCptCinematic::GameUnregister()
{
    // Stopping a running bloc may destroy this component. The guard is a local that watches the
    // cinematic's life, so it can still be asked when the members are gone.
    oCLifeGuard oAlive(m_oCinematic.GetLife());
    m_oCinematic.UnregisterAll();
    if (!oAlive.IsAlive())
        return;
    // While the scene is still known.
    LeaveStep();
    oITransformedGoCpt::GameUnregister();
}

void oCGoCptCinematic::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oITransformedGoCpt::CheckData(a_uLevel, a_rReport);
    oCGameObject* pOwner = GetOwnerObject();
    m_oCinematic.CheckData(a_uLevel, a_rReport, pOwner);
    if (a_uLevel != 2 || pOwner == nullptr || pOwner->IsAddedForSave())
        return;
    if (m_bSavePlayState)
        a_rReport.AddEntry(1, oCString("Cinematic component is 'save play state' but is not saved"), 0, pOwner);
    if (m_bPlayOnlyOnce)
        a_rReport.AddEntry(1, oCString("Cinematic component is 'play only once' but is not saved"), 0, pOwner);
}

void oCGoCptCinematic::GameStart()
{
    oITransformedGoCpt::GameStart();
    // Cleared before the automatic play, which play only once would otherwise refuse after an
    // earlier run.
    m_bHasEverPlayed = false;
    if (m_bPlayOnStart)
        Play(m_bLoopOnStart, false);
}

void oCGoCptCinematic::GameStop()
{
    if (!Stop())
        return;
    m_bHasEverPlayed = false;
    oITransformedGoCpt::GameStop();
}

void oCGoCptCinematic::OnOwnerTransformChanged(std::uint32_t /*a_uFlags*/, bool a_bLocal)
{
    Place(a_bLocal);
}

void oCGoCptCinematic::Play(bool a_bLoop, bool a_bAdvanceNow)
{
    oCCinematicPlayer& rPlayer = m_oCinematic.GetPlayer();
    // A call while playing changes nothing, not even the loop flag.
    if (rPlayer.IsPlaying() || (m_bPlayOnlyOnce && m_bHasEverPlayed))
        return;
    // A refusal comes before the flag is set, so a play-only-once cinematic turned down here can
    // be tried again.
    if (GetScene() != nullptr && !GetScene()->CanStartCinematic())
        return;
    m_bHasEverPlayed = true;
    // In the step first: an advance now may end the play (or destroy the
    // owner), and the step's next run drops a component that no longer
    // plays.
    JoinStep();
    rPlayer.Play(0.0f, a_bLoop, a_bAdvanceNow);
}

bool oCGoCptCinematic::Stop()
{
    // The step is left before the reset, because the reset may destroy the component and leave
    // nothing to call LeaveStep on.
    if (m_oCinematic.GetPlayer().IsPlaying())
        LeaveStep();
    return m_oCinematic.GetPlayer().Reset();
}

void oCGoCptCinematic::UpdateStep(const oSTime& a_rTime)
{
    // The step calls again a member that left it and joined it again in
    // its run (as the step's rule wants); two cinematics whose blocs stop
    // and restart each other would meet again for ever: an advance a run.
    oIGameScene* pScene = GetScene();
    const std::uint32_t uRun = pScene != nullptr ? pScene->GetMainScheduler().GetRunSerial() : 0;
    // With run 41 stored, a second call in run 41 skips the advance and only tests whether the
    // player still plays; run 42 advances again. m_bAdvancedInRun keeps the initial 0 in
    // m_uAdvancedRun from passing for a real run 0.
    const bool bAdvanced = pScene != nullptr && m_bAdvancedInRun && m_uAdvancedRun == uRun;
    if (!bAdvanced)
    {
        // Both marks are stored before the update, since the component may be gone after it.
        m_bAdvancedInRun = pScene != nullptr;
        m_uAdvancedRun = uRun;
        oCLifeGuard oAlive(m_oCinematic.GetLife());
        m_oCinematic.GetPlayer().Update(a_rTime.m_fDelta);
        if (!oAlive.IsAlive())
            return;
    }
    if (!m_oCinematic.GetPlayer().IsPlaying())
        LeaveStep();
}

void oCGoCptCinematic::SaveState(oSCinematicPlayRecord& a_rOut) const
{
    // The cast assigns the play-state base of the record alone; the derived flag follows
    // separately.
    static_cast<oSCinematicPlayState&>(a_rOut) = m_oCinematic.GetPlayer().GetState();
    a_rOut.m_bHasEverPlayed = m_bHasEverPlayed;
    if (!m_bSavePlayState)
        a_rOut.m_fCurTime = -FLT_MAX;
}

void oCGoCptCinematic::RestoreState(const oSCinematicPlayRecord& a_rRecord)
{
    m_bHasEverPlayed = a_rRecord.m_bHasEverPlayed;
    oCCinematicPlayer& rPlayer = m_oCinematic.GetPlayer();
    if (m_bSavePlayState)
    {
        oSCinematicPlayState oState = a_rRecord;
        // A saved time that is not a number plays from 0.
        if (!std::isfinite(oState.m_fCurTime))
            oState.m_fCurTime = 0.0f;
        oCLifeGuard oAlive(m_oCinematic.GetLife());
        rPlayer.SetState(oState);
        if (!oAlive.IsAlive())
            return;
        // Both calls do nothing when membership is already right, so restoring over a running play
        // does not schedule the component twice.
        if (rPlayer.IsPlaying())
            JoinStep();
        else
            LeaveStep();
        return;
    }
    // The last call: nothing is touched after it.
    if (a_rRecord.m_bHasEverPlayed && m_bPlayOnlyOnce && rPlayer.IsPlaying())
        (void)Stop();
}

bool oCGoCptCinematic::Stick()
{
    // Read before the change, so that a caller can tell a hold it made from one it found.
    const bool bWas = m_oCinematic.GetPlayer().IsHeld();
    m_oCinematic.GetPlayer().Pause();
    return bWas;
}

bool oCGoCptCinematic::Unstick()
{
    const bool bWas = m_oCinematic.GetPlayer().IsHeld();
    m_oCinematic.GetPlayer().Resume();
    return bWas;
}

void oCGoCptCinematic::Pause()
{
    // Unlike Stick, which holds the player through the player's own Pause, this clears the playing
    // flag itself.
    m_oCinematic.GetPlayer().m_bIsPlaying = false;
}

void oCGoCptCinematic::JoinStep()
{
    if (m_bInUpdateStep || GetScene() == nullptr)
        return;
    m_bInUpdateStep = true;
    oCCinematicStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCGoCptCinematic::LeaveStep()
{
    if (!m_bInUpdateStep)
        return;
    m_bInUpdateStep = false;
    if (GetScene() != nullptr)
        oCCinematicStep::Unschedule(GetScene()->GetMainScheduler(), this);
}
