/*
 * Turns a 32-bit seed into floats: each call advances m_uSeed by one draw, and Next, Range and
 * Around scale NextUnit's result.
 */
#include "Engine/Application/oSRandom.h"

#include "Kernel/Math/oRandom.h"

float oSRandom::NextUnit()
{
    return oRandomUnitFromDraw(oRandomDraw(m_uSeed));
}

float oSRandom::Next(float a_fA)
{
    return NextUnit() * a_fA;
}

float oSRandom::Range(float a_fA, float a_fB)
{
    return a_fA + NextUnit() * (a_fB - a_fA);
}

float oSRandom::Around(float a_fCentre, float a_fSpread)
{
    return (a_fCentre - a_fSpread) + NextUnit() * 2.0f * a_fSpread;
}
