/*
 * Runs the dog's behaviour for each mode through a phase (enter, update, leave) and a value that
 * most modes hand back unchanged. The riding modes follow one pattern: entering ends the fight and
 * attaches the dog to something, updating only runs its animation, and leaving detaches it and
 * undoes the flags and shadow change made on entry. The on-foot and swimming modes leave their
 * answer to the follower routines of the base class.
 */
#include "Legacy/Gameplay/Heroes/CKHkWuffelLife.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Scene/CSGLeaf.h"

namespace
{
const CKTClassRegistration<CKHkWuffelLife> s_oWuffelLifeRegistration(IKHookLife::Category,
                                                                     CKHkWuffelLife::ClassId);
}

// Null when the hook is missing or of another class. CancelActions tests for that; modes 1, 3, 5
// and 7 use the result directly, so they need the dog as their hook.
CKHkWuffel* CKHkWuffelLife::GetWuffel() const
{
    return dynamic_cast<CKHkWuffel*>(m_pHook);
}

void CKHkWuffelLife::CancelActions()
{
    IKHkTrioLife::CancelActions();
    // The effects off, the slope slide's loop (entry 2) stopped.
    if (CKHkWuffel* pHero = GetWuffel())
    {
        pHero->StopEffects();
        pHero->StopLoopSounds();
    }
}

int CKHkWuffelLife::ModeState0(int, int a_iValue)
{
    return a_iValue;
}

int CKHkWuffelLife::ModeState1(int a_iPhase, int a_iValue)
{
    // The follower step runs first and supplies the answer; DropHeld then empties the mouth on
    // every update, so a following dog keeps nothing held.
    const int iAnswer = FollowerOnFoot(a_iPhase, a_iValue);
    if (a_iPhase == CKStateTable::PhaseUpdate)
        GetWuffel()->DropHeld();
    return iAnswer;
}

int CKHkWuffelLife::ModeState2(int, int a_iValue)
{
    return a_iValue;
}

int CKHkWuffelLife::ModeState3(int a_iPhase, int a_iValue)
{
    CKHkWuffel* pHero = GetWuffel();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        LeaveFight();
        AttachToVehicle(0x490A);
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
    {
        // The path cell is refreshed after the detach, when the dog no longer hangs under the
        // vehicle.
        pHero->DetachToRoot();
        pHero->RefreshPathCell();
    }
    else
        pHero->RunAnimStates();
    return a_iValue;
}

int CKHkWuffelLife::ModeState4(int, int a_iValue)
{
    return a_iValue;
}

int CKHkWuffelLife::ModeState5(int a_iPhase, int a_iValue)
{
    CKHkWuffel* pHero = GetWuffel();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        LeaveFight();
        AttachToVehicle(0x4A06);
        // Fight bit 0 and the hidden shadow last exactly as long as the mode; a new flag set here
        // needs its counterpart in the leave branch.
        pHero->m_u32Fight |= 1u;
        pHero->EnableShadow(false);
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
    {
        pHero->DetachToRoot();
        pHero->m_u32Fight &= ~1u;
        pHero->EnableShadow(true);
    }
    else
        pHero->RunAnimStates();
    return a_iValue;
}

int CKHkWuffelLife::ModeState6(int, int a_iValue)
{
    return a_iValue;
}

int CKHkWuffelLife::ModeState7(int a_iPhase, int a_iValue)
{
    CKHkWuffel* pHero = GetWuffel();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        LeaveFight();
        auto* pCarrier =
            pHero->m_pGroup ? dynamic_cast<CKHkGrumbo*>(pHero->m_pGroup->m_apHero[1]) : nullptr;
        // The seat is a reference of hero 1 in the dog's group. If the group, that hero or the
        // seat is missing, the dog stays where it is, yet the track flag and the shadow still
        // change, and leaving undoes them all the same.
        if (auto* pSeat =
                pCarrier ? dynamic_cast<CSGLeaf*>(pCarrier->m_apGrumboRefs[CKHkGrumbo::DogSeatRef]) : nullptr)
            pHero->AttachTo(pSeat);
        pHero->m_uTrackFlags |= 4u;
        pHero->EnableShadow(false);
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
    {
        pHero->DetachToRoot();
        pHero->m_uTrackFlags &= ~4u;
        pHero->EnableShadow(true);
    }
    else
        pHero->RunAnimStates();
    return a_iValue;
}

int CKHkWuffelLife::ModeState8(int, int a_iValue)
{
    return a_iValue;
}

int CKHkWuffelLife::ModeState9(int a_iPhase, int a_iValue)
{
    return FollowerSwimming(a_iPhase, a_iValue, true);
}
