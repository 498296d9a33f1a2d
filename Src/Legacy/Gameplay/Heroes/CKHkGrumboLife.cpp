/*
 * Runs the second hero through its modes. A mode handler is given a phase: enter and leave set the
 * mode up and wind it down, and any other phase runs one frame of it. Mode 6 also reads the value
 * it is given as the mode on the other side of the change. The hero comes from a cast of the hook,
 * and modes 3, 5 and 6 need that cast to succeed.
 */
#include "Legacy/Gameplay/Heroes/CKHkGrumboLife.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"

namespace
{
const CKTClassRegistration<CKHkGrumboLife> s_oGrumboLifeRegistration(IKHookLife::Category,
                                                                     CKHkGrumboLife::ClassId);
}

CKHkGrumbo* CKHkGrumboLife::GetGrumbo() const
{
    return dynamic_cast<CKHkGrumbo*>(m_pHook);
}

// The base cancels first, then the hero's own part. A follower's special states are not touched
// here, while effects and looping sounds stop for leader and follower alike.
void CKHkGrumboLife::CancelActions()
{
    IKHkTrioLife::CancelActions();
    CKHkGrumbo* pHero = GetGrumbo();
    if (!pHero)
        return;
    if (!pHero->IsFollower())
        SetStateWithCallbacks(pHero->m_oSpecialStates, 0);
    pHero->StopEffects();
    pHero->StopLoopSounds();
}

int CKHkGrumboLife::ModeState0(int a_iPhase, int a_iValue)
{
    return LeaderOnFoot(a_iPhase, a_iValue);
}

int CKHkGrumboLife::ModeState1(int a_iPhase, int a_iValue)
{
    return FollowerOnFoot(a_iPhase, a_iValue);
}

int CKHkGrumboLife::ModeState2(int, int a_iValue)
{
    return a_iValue;
}

int CKHkGrumboLife::ModeState3(int a_iPhase, int a_iValue)
{
    CKHkGrumbo* pHero = GetGrumbo();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        AttachToVehicle(0x4909);
        // 6 is binary 110: bits 1 and 2 are cleared and the others stay.
        pHero->m_uGrumboFlags &= ~6u;
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
    {
        pHero->DetachToRoot();
        pHero->RefreshPathCell();
    }
    else
        pHero->RunAnimStates();
    return a_iValue;
}

int CKHkGrumboLife::ModeState4(int, int a_iValue)
{
    return a_iValue;
}

int CKHkGrumboLife::ModeState5(int a_iPhase, int a_iValue)
{
    CKHkGrumbo* pHero = GetGrumbo();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        AttachToVehicle(0x4A05);
        pHero->m_u32Air |= 1u << 29;
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
        pHero->DetachToRoot();
    else
    {
        // An unanswered drive leaves the cell at 0: the hero stands.
        float fDrive = 0.0f;
        // The vehicle answers by writing into fDrive through the pointer. The sign is then turned,
        // so a drive of 3 gives a speed of -3.
        if (IKBaseClass* pVehicle = pHero->m_pGroup ? pHero->m_pGroup->m_pVehicle : nullptr)
            pVehicle->OnMessage(0x4A07, &fDrive);
        pHero->m_fSpeed = -fDrive;
        pHero->Move();
        pHero->RunAnimStates();
        pHero->UpdateEffects();
        pHero->KeepPrevious();
    }
    return a_iValue;
}

int CKHkGrumboLife::ModeState6(int a_iPhase, int a_iValue)
{
    CKHkGrumbo* pHero = GetGrumbo();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // A slide handed over from mode 7 goes on.
        if (a_iValue != 7)
        {
            pHero->BeginSlide();
            KMecaSwitchVolume(pHero->GetFirstVolume(), false);
            pHero->SetSecondVolumeSize(pHero->m_fBodySizeLeading);
        }
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
    {
        // The counterpart of the test on entering: a change to mode 7 keeps the slide running, its
        // three move bits set and the first volume off, so that coming back from 7 needs no new
        // BeginSlide.
        if (a_iValue != 7)
        {
            pHero->EndSlide();
            pHero->m_u32Move &= ~((1u << 17) | (1u << 18) | (1u << 19));
            KMecaSwitchVolume(pHero->GetFirstVolume(), true);
        }
    }
    else
    {
        // The stick is sampled before it steers, and the step comes after both, so a frame moves
        // on its own input. Animations and effects then work from the moved hero.
        pHero->SampleSlideStick();
        pHero->SteerSlide();
        pHero->SlideStep();
        pHero->RunAnimStates();
        pHero->UpdateEffects();
        pHero->KeepPrevious();
        pHero->UpdateSounds();
    }
    return a_iValue;
}

int CKHkGrumboLife::ModeState7(int, int a_iValue)
{
    return a_iValue;
}

int CKHkGrumboLife::ModeState8(int a_iPhase, int a_iValue)
{
    return LeaderSwimming(a_iPhase, a_iValue);
}

int CKHkGrumboLife::ModeState9(int a_iPhase, int a_iValue)
{
    return FollowerSwimming(a_iPhase, a_iValue, false);
}
