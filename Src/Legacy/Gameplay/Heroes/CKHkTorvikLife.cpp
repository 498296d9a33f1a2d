/*
 * Runs the life of the Torvik hero: starting, restarting and cancelling him, and the handlers for
 * his numbered modes. A mode handler gets a phase and a value; enter and leave set a mode up and
 * undo it, and any other phase does the frame's work. The on-foot and swimming modes go straight
 * to leader and follower routines, while modes 2, 4 and 7 drive the hero directly and hand the
 * value back unchanged.
 */
#include "Legacy/Gameplay/Heroes/CKHkTorvikLife.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"

namespace
{
const CKTClassRegistration<CKHkTorvikLife> s_oTorvikLifeRegistration(IKHookLife::Category,
                                                                     CKHkTorvikLife::ClassId);
}

// The cast gives null when no hook is set or the hook is of another class. Start, Restart and
// CancelActions then do nothing to the hero; the mode handlers need a Torvik hook in place.
CKHkTorvik* CKHkTorvikLife::GetTorvik() const
{
    return dynamic_cast<CKHkTorvik*>(m_pHook);
}

void CKHkTorvikLife::Start()
{
    if (CKHkTorvik* pHero = GetTorvik())
    {
        // Restart reads this same bit to decide whether to let go of the held object, so a fresh
        // start begins with it down.
        pHero->m_u32Input &= ~(1u << 22);
        StartHero();
    }
}

void CKHkTorvikLife::Restart()
{
    CKHkTorvik* pHero = GetTorvik();
    if (!pHero)
        return;
    pHero->StopEffects();
    pHero->SwitchPropVolumes(false);
    pHero->DetachToRoot();
    // With bit 22 down, m_pHeld is left as it is here. The message goes out before the pointer is
    // dropped, as it is the way to reach the object.
    if (pHero->m_pHeld && (pHero->m_u32Input & (1u << 22)))
    {
        pHero->m_pHeld->OnMessage(0x513C, nullptr);
        pHero->m_pHeld = nullptr;
    }
    RestartHero();
}

void CKHkTorvikLife::CancelActions()
{
    IKHkTrioLife::CancelActions();
    CKHkTorvik* pHero = GetTorvik();
    if (!pHero)
        return;
    // A follower keeps its special state; its effects and sounds stop all the same.
    if (!pHero->IsFollower())
        SetStateWithCallbacks(pHero->m_oSpecialStates, 0);
    pHero->StopEffects();
    pHero->StopLoopSounds();
}

int CKHkTorvikLife::ModeState0(int a_iPhase, int a_iValue)
{
    return LeaderOnFoot(a_iPhase, a_iValue);
}

int CKHkTorvikLife::ModeState1(int a_iPhase, int a_iValue)
{
    return FollowerOnFoot(a_iPhase, a_iValue);
}

int CKHkTorvikLife::ModeState2(int a_iPhase, int a_iValue)
{
    CKHkTorvik* pHero = GetTorvik();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        AttachToVehicle(0x4908);
        // 0x1F << 5 covers bits 5 to 9; mode 4 clears bits 0 to 3 instead.
        pHero->m_uTorvikFlags &= ~(0x1Fu << 5);
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
        pHero->DetachToRoot();
    else
    {
        pHero->SampleInput();
        pHero->UpdateActionPrompt();
        pHero->RunAnimStates();
    }
    return a_iValue;
}

int CKHkTorvikLife::ModeState3(int, int a_iValue)
{
    return a_iValue;
}

int CKHkTorvikLife::ModeState4(int a_iPhase, int a_iValue)
{
    CKHkTorvik* pHero = GetTorvik();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        AttachToVehicle(0x4A04);
        pHero->SetAirState(0);
        pHero->m_uTorvikFlags &= ~0xFu;
        pHero->EnableShadow(false);
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
    {
        pHero->DetachToRoot();
        // The probe has to run before the next line, which puts the hero on the ground point that
        // m_oGround holds. Without a collision service the ground data from before is used.
        if (CKSrvCollision* pCollision = KCharacterCollision())
            pCollision->ProbeGround(pHero->m_oGroundWindow, pHero->m_oGround, pHero->m_vPosition);
        pHero->m_vPosition = pHero->GetGroundPointInWorld(pHero->m_oGround);
        // Entry set air state 0, so a hero still in it gets off with a jump.
        if (pHero->GetAirState() == 0)
            pHero->Jump();
        pHero->EnableShadow(true);
    }
    else
    {
        pHero->SampleInput();
        if ((pHero->m_u32Input & (1u << 3)) && pHero->m_pGroup)
            pHero->m_pGroup->OnMessage(0x4806, nullptr);
        pHero->UpdateActionPrompt();
        pHero->RunAnimStates();
        pHero->UpdateEffects();
    }
    return a_iValue;
}

int CKHkTorvikLife::ModeState5(int, int a_iValue)
{
    return a_iValue;
}

int CKHkTorvikLife::ModeState6(int, int a_iValue)
{
    return a_iValue;
}

int CKHkTorvikLife::ModeState7(int a_iPhase, int a_iValue)
{
    CKHkTorvik* pHero = GetTorvik();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // A slide handed over from mode 6 goes on.
        if (a_iValue != 6)
        {
            pHero->BeginSlide();
            pHero->SwitchBodyVolumes(false);
            pHero->EnableShadow(false);
        }
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
    {
        // Handing over to mode 6 leaves the slide running, the body volumes off and the shadow
        // hidden, which matches the entry that skips them when coming from 6.
        if (a_iValue != 6)
        {
            pHero->EndSlide();
            pHero->SwitchBodyVolumes(true);
            pHero->EnableShadow(true);
        }
    }
    else
    {
        pHero->SlideStep();
        pHero->RunAnimStates();
        pHero->UpdateEffects();
    }
    return a_iValue;
}

int CKHkTorvikLife::ModeState8(int a_iPhase, int a_iValue)
{
    return LeaderSwimming(a_iPhase, a_iValue);
}

int CKHkTorvikLife::ModeState9(int a_iPhase, int a_iValue)
{
    return FollowerSwimming(a_iPhase, a_iValue, false);
}
