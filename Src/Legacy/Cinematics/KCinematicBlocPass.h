#pragma once

// Marks a bloc busy for one pass of a call along its chain or over its
// members, so that a chain that leads back to the bloc ends there: the
// outermost pass sets the bloc's flag and clears it when it ends, an inner
// one finds it set (Entered() false) and leaves it. The flag must outlive
// the pass.
class KCinematicBlocPass
{
public:
    explicit KCinematicBlocPass(bool& a_rbPassing) : m_rbPassing(a_rbPassing), m_bEntered(!a_rbPassing)
    {
        m_rbPassing = true;
    }
    ~KCinematicBlocPass()
    {
        if (m_bEntered)
            m_rbPassing = false;
    }
    KCinematicBlocPass(const KCinematicBlocPass&) = delete;
    KCinematicBlocPass& operator=(const KCinematicBlocPass&) = delete;
    // False when the bloc was already passing a call on.
    bool Entered() const { return m_bEntered; }

private:
    bool& m_rbPassing;
    bool m_bEntered;
};
