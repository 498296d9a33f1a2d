/*
 * Runs a hero's life by control mode. RunFrame prepares the hero, switches the mode table when the
 * control mode has changed, calls the current mode's update and closes the frame. The shared steps
 * further down hold what the modes do on foot and in water, as leader or follower, each handling
 * enter, leave and update in one function. Order matters within an update: input or leader data
 * first, then the choice of states, then movement, then animation, effects and sounds. Starting,
 * stopping and restarting reset the state that the hero keeps between frames.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrioLife.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
// Gives each mode a plain function for the table. When this object does not drive its hero the
// argument comes back unchanged, which RunFrame reads as staying in the current mode.
template <int Mode> int ModeTrampoline(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    auto* pLife = static_cast<IKHkTrioLife*>(a_pOwner);
    if (!pLife->DrivesItsHero())
        return a_iArgument;
    switch (Mode)
    {
    case 0:
        return pLife->ModeState0(a_iPhase, a_iArgument);
    case 1:
        return pLife->ModeState1(a_iPhase, a_iArgument);
    case 2:
        return pLife->ModeState2(a_iPhase, a_iArgument);
    case 3:
        return pLife->ModeState3(a_iPhase, a_iArgument);
    case 4:
        return pLife->ModeState4(a_iPhase, a_iArgument);
    case 5:
        return pLife->ModeState5(a_iPhase, a_iArgument);
    case 6:
        return pLife->ModeState6(a_iPhase, a_iArgument);
    case 7:
        return pLife->ModeState7(a_iPhase, a_iArgument);
    case 8:
        return pLife->ModeState8(a_iPhase, a_iArgument);
    default:
        return pLife->ModeState9(a_iPhase, a_iArgument);
    }
}

// The position in the table is the control mode, so the entries must stay in numeric order.
const KStateEntry s_aModeEntries[IKHkTrioLife::ModeCount] = {
    {&ModeTrampoline<0>, 0}, {&ModeTrampoline<1>, 0}, {&ModeTrampoline<2>, 0}, {&ModeTrampoline<3>, 0},
    {&ModeTrampoline<4>, 0}, {&ModeTrampoline<5>, 0}, {&ModeTrampoline<6>, 0}, {&ModeTrampoline<7>, 0},
    {&ModeTrampoline<8>, 0}, {&ModeTrampoline<9>, 0},
};
} // namespace

IKHkTrio* IKHkTrioLife::GetHero() const
{
    return dynamic_cast<IKHkTrio*>(m_pHook);
}

void IKHkTrioLife::Clear()
{
    m_oLifeStates = CKStateTable{};
}

// Registers itself only for kinds outside the range from KSaveCheckpoint to KSaveOptions, but
// passes every kind on to the hook.
int IKHkTrioLife::DeclareSave(int a_iKind)
{
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
        KRegisterForSave(this);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

// On a table already built only the current state is reset, and no leave step runs for it. The
// next frame then enters its mode afresh.
void IKHkTrioLife::BuildStateTable()
{
    if (m_oLifeStates.m_pEntries)
    {
        m_oLifeStates.m_uCurrent = CKStateTable::NoState;
        return;
    }
    m_oLifeStates.m_pOwner = this;
    m_oLifeStates.m_pEntries = s_aModeEntries;
    m_oLifeStates.m_uCount = ModeCount;
    m_oLifeStates.m_uCurrent = CKStateTable::NoState;
}

void IKHkTrioLife::StopHero()
{
    IKHkTrio* pHero = GetHero();
    if (!pHero)
        return;
    // Fight states 9, 10 and 12 are ended by hand here, before the hero is detached and the held
    // object is forgotten.
    const std::uint8_t uFight = pHero->m_oFightStates.m_uCurrent;
    if (uFight == 9 || uFight == 10)
        pHero->WhirlEnd(0, uFight == 10);
    else if (uFight == 12)
        pHero->EndFightMove();
    pHero->DetachToRoot();
    pHero->m_u32Air &= ~(1u << 29);
    pHero->m_pHeld = nullptr;
}

void IKHkTrioLife::Start()
{
    if (DrivesItsHero())
        StartHero();
}

void IKHkTrioLife::Restart()
{
    if (DrivesItsHero())
        RestartHero();
}

void IKHkTrioLife::Stop()
{
    StopHero();
    if (DrivesItsHero())
        GetHero()->EnableShadow(false);
}

// Sets the bit that stops CatchUpLeader from moving a follower; PostUpdate takes it away at the
// end of the frame.
void IKHkTrioLife::Resume()
{
    if (DrivesItsHero())
        GetHero()->m_u32Misc |= 1u << 10;
}

void IKHkTrioLife::CancelActions()
{
    IKHkTrio* pHero = GetHero();
    if (!pHero)
        return;
    const std::uint8_t uFight = pHero->m_oFightStates.m_uCurrent;
    // Unlike StopHero, this goes through the state change to fight state 0, and the hero keeps his
    // parent and whatever he holds.
    if (uFight == 9 || uFight == 10)
        SetStateWithCallbacks(pHero->m_oFightStates, 0);
    else if (uFight == 12)
        pHero->EndFightMove();
    pHero->ApplyToNode();
}

void IKHkTrioLife::SyncFromNode()
{
    IKHkTrio* pHero = GetHero();
    if (!pHero)
        return;
    // The hero's position must be taken from the node before the path cell is looked up from it.
    pHero->SnapFromNode();
    if (pHero->IsFollower())
        pHero->RefreshPathCell();
    if (pHero->GetAirState() != 0 && !pHero->IsFollower())
    {
        if (auto* pCamera = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService))
            pCamera->ReleaseHeightSmoothing();
    }
    // Moves the low three bits to the previous-value field and leaves the low three at zero: a 2
    // becomes 16. PostUpdate makes the same copy but keeps the low bits.
    pHero->m_u32Air = (pHero->m_u32Air & ~0x3Fu) | ((pHero->m_u32Air & 7u) << 3);
}

// Runs one frame. An absent hero gets PreUpdate only, so his one-frame flags are not cleared by
// PostUpdate until he is back.
void IKHkTrioLife::RunFrame(IKTime* a_pTime)
{
    IKHkTrio* pHero = GetHero();
    if (!pHero)
        return;
    pHero->m_pTime = a_pTime;
    pHero->PreUpdate();
    if (pHero->m_bAbsent)
        return;
    const int iMode = pHero->GetControlMode();
    // Modes 10-15 keep the state they find.
    if (iMode < ModeCount && m_oLifeStates.m_pEntries && std::uint8_t(iMode) != m_oLifeStates.m_uCurrent)
        SetStateWithCallbacks(m_oLifeStates, std::uint8_t(iMode));
    const std::uint8_t uCurrent = m_oLifeStates.m_uCurrent;
    if (uCurrent != CKStateTable::NoState)
    {
        // The current mode is also passed as the argument, so handing it back means no change. A
        // different valid answer switches at once, but the new mode gets its first update next
        // frame, and only if the control mode agrees by then.
        const int iAnswer = m_oLifeStates.Call(uCurrent, CKStateTable::PhaseUpdate, uCurrent);
        if (iAnswer != uCurrent && iAnswer >= 0 && iAnswer < ModeCount)
            SetStateWithCallbacks(m_oLifeStates, std::uint8_t(iAnswer));
    }
    pHero->PostUpdate();
}

// ------------------------------------------------------------ shared steps

void IKHkTrioLife::LeaveFight()
{
    // Expects a hero on the hook, as do the steps below. Clearing the state through its callbacks
    // lets the fight state clean up before the phase is set to 0.
    IKHkTrio* pHero = GetHero();
    SetStateWithCallbacks(pHero->m_oFightStates, CKStateTable::NoState);
    pHero->SetFightPhase(0);
}

void IKHkTrioLife::AttachToVehicle(int a_iMessage)
{
    IKHkTrio* pHero = GetHero();
    IKBaseClass* pVehicle = pHero->m_pGroup ? pHero->m_pGroup->m_pVehicle : nullptr;
    if (!pVehicle)
        return;
    // Stays null if the vehicle offers no seat, and the hero is then not attached.
    IKBaseClass* pSeat = nullptr;
    pVehicle->OnMessage(a_iMessage, &pSeat);
    if (auto* pNode = dynamic_cast<CSGLeaf*>(pSeat))
        pHero->AttachTo(pNode);
}

// Closing steps of an update, run after movement so that they see the final position. Swimming
// passes false to leave out the props.
void IKHkTrioLife::FrameTail(bool a_bProps)
{
    IKHkTrio* pHero = GetHero();
    pHero->RunAnimStates();
    if (a_bProps)
        pHero->PlaceProps();
    pHero->UpdateEffects();
    pHero->KeepPrevious();
    pHero->UpdateTrails();
    pHero->UpdateSounds();
}

// Stores the last class whose speed the target speed reaches: with classes 1, 2 and 3 at 1, 2 and
// 4 and the rest higher, a target of 3 gives class 2. Zero or less gives class 0. The loop stops
// at 7, the largest value the three bits from 14 can hold.
void IKHkTrioLife::UpdateTargetSpeedClass()
{
    IKHkTrio* pHero = GetHero();
    std::uint32_t uClass = 0;
    if (pHero->m_fTargetSpeed > 0.0f)
        for (std::uint32_t i = 1; i < 8; ++i)
            if (pHero->m_fTargetSpeed >= pHero->m_afFollowSpeeds[i])
                uClass = i;
    pHero->m_u32Air = (pHero->m_u32Air & ~(7u << 14)) | (uClass << 14);
}

int IKHkTrioLife::LeaderOnFoot(int a_iPhase, int a_iValue)
{
    IKHkTrio* pHero = GetHero();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        pHero->SetBodyWallStill(true);
        pHero->SwitchBodyVolumes(true);
        return a_iValue;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        // In special phase 26 the special state survives the mode change; otherwise it is left
        // through its callbacks.
        if (pHero->GetSpecialPhase() != 26)
            SetStateWithCallbacks(pHero->m_oSpecialStates, CKStateTable::NoState);
        LeaveFight();
        pHero->m_u32Action |= 1u << 23;
        pHero->m_u32Move &= ~((1u << 1) | (1u << 7));
        return a_iValue;
    }
    pHero->UpdateBoost();
    pHero->UpdatePathPosition();
    pHero->SampleInput();
    pHero->ApplyInput();
    pHero->UpdateActionPrompt();
    // The special action is settled before the fight state, and both before Move, so the movement
    // of this frame already follows from them.
    pHero->RunSpecialStates(pHero->ChooseSpecialAction(pHero->m_oSpecialStates.m_uCurrent));
    pHero->RunFightStates(pHero->ChooseFightState(pHero->m_oFightStates.m_uCurrent));
    pHero->Move();
    pHero->UpdateSpeedClass();
    pHero->ApplyGroundEffects();
    FrameTail();
    return a_iValue;
}

int IKHkTrioLife::FollowerOnFoot(int a_iPhase, int a_iValue)
{
    IKHkTrio* pHero = GetHero();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        if (pHero->GetHeroIndex() != 2)
        {
            pHero->SetBodyWallStill(false);
            pHero->SwitchBodyVolumes(true);
        }
        // An enter value of 9 skips the path correction and leaves misc bit 8 as it is.
        if (a_iValue != 9)
        {
            pHero->FixPathPosition();
            pHero->m_u32Misc |= 1u << 8;
        }
        return a_iValue;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        // Hero 2 keeps his tracker and fight states when leaving this mode.
        if (pHero->GetHeroIndex() != 2)
        {
            SetStateWithCallbacks(pHero->m_oTrackerStates, CKStateTable::NoState);
            LeaveFight();
            pHero->m_u32Move &= ~(1u << 7);
        }
        return a_iValue;
    }
    pHero->SampleLeader();
    pHero->CopyLeaderBits();
    // Comes before the tracker state is chosen, so the choice is made from the new position if the
    // hero was moved.
    pHero->CatchUpLeader();
    pHero->RunTrackerStates(pHero->ChooseTrackerState(pHero->m_u8TrackerRequest));
    pHero->RunFightStates(pHero->ChooseFightState(pHero->m_oFightStates.m_uCurrent));
    UpdateTargetSpeedClass();
    pHero->Move();
    pHero->UpdateSpeedClass();
    pHero->ApplyGroundEffects();
    FrameTail();
    return a_iValue;
}

int IKHkTrioLife::LeaderSwimming(int a_iPhase, int a_iValue)
{
    IKHkTrio* pHero = GetHero();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        pHero->SetBodyWallStill(true);
        pHero->EnterWater();
        return a_iValue;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        LeaveFight();
        pHero->LeaveWater();
        return a_iValue;
    }
    pHero->UpdateBoost();
    // Set on every update, so a swimmer does not carry on a jump or fall.
    pHero->SetAirState(0);
    pHero->UpdatePathPosition();
    pHero->SampleStick();
    pHero->StickToWorld();
    // Special state 13 is the only one run in water; the stick is then rebuilt from the heading so
    // that SwimStep follows it.
    if (pHero->m_oSpecialStates.m_uCurrent == 13)
    {
        pHero->RunSpecialStates(pHero->ChooseSpecialAction(13));
        pHero->StickFromHeading();
    }
    pHero->SwimStep();
    pHero->UpdateSpeedClass();
    pHero->ApplyGroundEffects();
    FrameTail(false);
    return a_iValue;
}

int IKHkTrioLife::FollowerSwimming(int a_iPhase, int a_iValue, bool a_bAlways)
{
    IKHkTrio* pHero = GetHero();
    const bool bDog = pHero->GetHeroIndex() == 2;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        if (!bDog)
            pHero->SetBodyWallStill(false);
        pHero->EnterWater();
        if (a_iValue != 1)
        {
            pHero->FixPathPosition();
            pHero->m_u32Misc |= 1u << 8;
        }
        return a_iValue;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        if (!bDog)
            LeaveFight();
        pHero->LeaveWater();
        return a_iValue;
    }
    pHero->SampleLeader();
    pHero->CopyLeaderBits();
    pHero->SetAirState(0);
    pHero->CatchUpLeader();
    pHero->RunTrackerStates(pHero->ChooseTrackerState(pHero->m_u8TrackerRequest));
    // Only hero 2 runs fight states while swimming as a follower, which is why the leave step
    // calls LeaveFight just for the others.
    if (bDog)
        pHero->RunFightStates(pHero->ChooseFightState(pHero->m_oFightStates.m_uCurrent));
    UpdateTargetSpeedClass();
    pHero->StickFromHeading();
    // With a_bAlways false, the swim step depends on the control mode still being 9 after the
    // states have run.
    if (a_bAlways || pHero->GetControlMode() == 9)
        pHero->SwimStep();
    pHero->UpdateSpeedClass();
    pHero->ApplyGroundEffects();
    FrameTail(false);
    return a_iValue;
}

void IKHkTrioLife::RestartHero()
{
    IKHkTrio* pHero = GetHero();
    pHero->StopEffects();
    pHero->SwitchPropVolumes(false);
    pHero->DetachToRoot();
    pHero->m_u32Air &= ~(1u << 29);
    // The table is reset before StartAtLevel, so no earlier mode is still current when the hero is
    // placed.
    BuildStateTable();
    pHero->StartAtLevel();
    pHero->m_u32Misc |= 1u << 9;
}

void IKHkTrioLife::StartHero()
{
    IKHkTrio* pHero = GetHero();
    Restart();
    pHero->PlayAnim(0.0f, 0.0f, 0);
    // Marks the shadow as unregistered first; otherwise EnableShadow would take it as already
    // added and do nothing. An absent hero gets none.
    pHero->m_oShadowCpnt.m_uRegistered = 0;
    if (!pHero->m_bAbsent)
        pHero->EnableShadow(true);
}
