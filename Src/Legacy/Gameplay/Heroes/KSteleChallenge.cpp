/*
 * Keeps one program-wide challenge pointer, null at first, and returns it by reference so that
 * callers can replace it as well as read it.
 */
#include "Legacy/Gameplay/Heroes/KSteleChallenge.h"

KSteleChallenge*& KCurrentSteleChallenge()
{
    static KSteleChallenge* s_pChallenge = nullptr;
    return s_pChallenge;
}
