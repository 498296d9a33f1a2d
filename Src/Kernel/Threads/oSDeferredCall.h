#pragma once

#include "Kernel/Threads/oSCallback.h"

#include <cstdint>

// A call prepared now and run later (queued relay messages carry one): its
// function runs with target + adjustment as its object and the address of
// the argument block as its argument. The reserved word and the argument
// block's fourth word belong to the code that queues and receives the call;
// the set-up forms leave them as they are.
struct oSDeferredCall
{
    // {function; adjustment; target}: the call part of a deferred call.
    struct oSTarget
    {
        oFnCallback m_pfnFunction;
        int32_t m_iAdjustment;
        void* m_pTarget;
    };

    // The process-wide default argument block: 0, 0, 13.
    static const uint32_t DefaultArguments[3];

    oFnCallback m_pfnFunction = nullptr;
    int32_t m_iAdjustment = 0;
    void* m_pTarget = nullptr;
    uint32_t m_uReserved = 0;
    uint32_t m_auArguments[4] = {0, 0, 13, 0};

    // Runs the call; returns what its function returns.
    intptr_t Run();

    // Form 1: from the target, the function, the adjustment and three
    // argument words.
    void Set(void* a_pTarget, oFnCallback a_pfnFunction, int32_t a_iAdjustment, const uint32_t a_auArguments[3]);
    // Form 2: from a call part and three argument words.
    void Set(const oSTarget& a_rTarget, const uint32_t a_auArguments[3]);
    // Form 3: a forward to a bound holder (an object whose first word is
    // followed by an oSCallback): runs oSCallback::Call on it with the
    // default argument block.
    void SetForward(void* a_pBoundHolder);
    // Form 4: a forward to a plain holder (first word, then {user data;
    // function(user data, argument)}) with three argument words.
    void SetPlainForward(void* a_pPlainHolder, const uint32_t a_auArguments[3]);
};
