/*
 * Produces pseudo-random numbers from a 32-bit state. The helpers step a caller's state once and
 * shape the 15-bit draw, while oRand runs the same step on a per-thread state that oSRand
 * overwrites.
 */
#include "Kernel/Math/oRandom.h"

namespace
{
thread_local uint32_t t_uRandState = 1;

inline int32_t DrawOf(uint32_t a_uState)
{
    return int32_t((a_uState >> 16) & 0x7FFFu);
}
} // namespace

int32_t oRand()
{
    return oRandomDraw(t_uRandState);
}

void oSRand(uint32_t a_uSeed)
{
    t_uRandState = a_uSeed;
}

uint32_t oRandomNext(uint32_t& a_ruState)
{
    // Unsigned arithmetic supplies the wrap: state 1 becomes 2745024, whose draw is 41.
    a_ruState = a_ruState * 214013u + 2531011u;
    return a_ruState;
}

int32_t oRandomDraw(uint32_t& a_ruState)
{
    return DrawOf(oRandomNext(a_ruState));
}

float oRandomSigned(uint32_t& a_ruState)
{
    return oRandomUnitFromDraw(oRandomDraw(a_ruState)) * 2.0f - 1.0f;
}

float oRandomFloatSymmetric(uint32_t& a_ruState, float a_fA)
{
    return oRandomUnitFromDraw(oRandomDraw(a_ruState)) * (2.0f * a_fA) - a_fA;
}

int32_t oRandomIntRange(uint32_t& a_ruState, int32_t a_iA, int32_t a_iB)
{
    // Drawn before the range test, so a reversed range still advances the state. For 1 to 6, draw
    // 41 gives 1 + 41 % 6 = 6.
    const int32_t iDraw = oRandomDraw(a_ruState);
    const int64_t iSpan = int64_t(a_iB) - int64_t(a_iA) + 1;
    if (iSpan <= 0)
        return a_iA;
    return int32_t(int64_t(a_iA) + iDraw % iSpan);
}

int32_t oRandomIntUpTo(uint32_t& a_ruState, int32_t a_iN)
{
    const int32_t iDraw = oRandomDraw(a_ruState);
    if (a_iN < 0)
        return 0;
    return int32_t(iDraw % (int64_t(a_iN) + 1));
}

bool oRandomBool(uint32_t& a_ruState)
{
    return (oRandomDraw(a_ruState) & 1) != 0;
}
