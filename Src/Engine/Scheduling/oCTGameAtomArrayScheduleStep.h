#pragma once

#include "Engine/Scheduling/oCTArrayScheduleStep.h"

#include <cstdint>

// The array step of a game-atom class: priority, identifier and mode are
// fixed by the instance. The identifier is the class identifier of C (what
// C's GetClassHash returns). An atom schedules itself into its scene's main
// scheduler from GameStart when it needs per-frame work, remembers that in a
// flag of its own, and unschedules from GameStop when the flag is set.
template <class C, void (C::*TMethod)(const oSTime&), int32_t TPriority, uint32_t TId, bool TParallel>
class oCTGameAtomArrayScheduleStep : public oCTArrayScheduleStep<C, TMethod>
{
    using Base = oCTArrayScheduleStep<C, TMethod>;

public:
    static constexpr int32_t Priority = TPriority;
    static constexpr uint32_t Id = TId;
    static constexpr bool Parallel = TParallel;

    static Base* Schedule(oSScheduler& a_rScheduler, C* a_pAtom)
    {
        return Base::Schedule(a_rScheduler, a_pAtom, TPriority, TId, TParallel);
    }
    static void Unschedule(oSScheduler& a_rScheduler, C* a_pAtom)
    {
        Base::Unschedule(a_rScheduler, a_pAtom, TPriority, TId);
    }
};
