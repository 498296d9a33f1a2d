#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdio>

// A bloc's state for KCinematicBlocPass: whether a pass of its is running,
// and whether a chain that led back to it was reported already.
struct KCinematicBlocPassing
{
    bool m_bPassing = false;
    bool m_bReported = false;
};

// Marks a bloc busy for one pass of a call along its chain or over its
// members, so that a chain that leads back to the bloc ends there: the
// outermost pass sets the bloc's flag and clears it when it ends, an inner
// one finds it set (Entered() false) and leaves it. Such a chain could
// never end: it is refused with one error line (the first time for the
// bloc). The flag belongs to the bloc whose life is given: a pass whose
// call destroyed the bloc leaves the flag alone.
class KCinematicBlocPass
{
public:
    KCinematicBlocPass(KCinematicBlocPassing& a_rState, const oCLifeAnchor& a_rBlocLife)
        : m_rState(a_rState), m_oBloc(a_rBlocLife), m_bEntered(!a_rState.m_bPassing)
    {
        m_rState.m_bPassing = true;
        if (!m_bEntered && !m_rState.m_bReported)
        {
            m_rState.m_bReported = true;
            std::fprintf(stderr, "Cinematic: a bloc's call led back to the bloc (directly or through other "
                                 "blocs); refused\n");
        }
    }
    ~KCinematicBlocPass()
    {
        if (m_bEntered && m_oBloc.IsAlive())
            m_rState.m_bPassing = false;
    }
    KCinematicBlocPass(const KCinematicBlocPass&) = delete;
    KCinematicBlocPass& operator=(const KCinematicBlocPass&) = delete;
    // False when the bloc was already passing a call on.
    bool Entered() const { return m_bEntered; }

private:
    KCinematicBlocPassing& m_rState;
    const oCLifeGuard m_oBloc;
    bool m_bEntered;
};
