#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

// Marks a bloc busy for one pass of a call along its chain or over its
// members, so that a chain that leads back to the bloc ends there: the
// outermost pass sets the bloc's flag and clears it when it ends, an inner
// one finds it set (Entered() false) and leaves it. The flag belongs to
// the bloc whose life is given: a pass whose call destroyed the bloc leaves
// the flag alone.
class KCinematicBlocPass
{
public:
    KCinematicBlocPass(bool& a_rbPassing, const oCLifeAnchor& a_rBlocLife)
        : m_rbPassing(a_rbPassing), m_oBloc(a_rBlocLife), m_bEntered(!a_rbPassing)
    {
        m_rbPassing = true;
    }
    ~KCinematicBlocPass()
    {
        if (m_bEntered && m_oBloc.IsAlive())
            m_rbPassing = false;
    }
    KCinematicBlocPass(const KCinematicBlocPass&) = delete;
    KCinematicBlocPass& operator=(const KCinematicBlocPass&) = delete;
    // False when the bloc was already passing a call on.
    bool Entered() const { return m_bEntered; }

private:
    bool& m_rbPassing;
    const oCLifeGuard m_oBloc;
    bool m_bEntered;
};
