#pragma once

// Liveness of an object across a call out.
//
// When to use: a member function (or any code standing on an object: its
// `this`, a zone, a parent, the container it walks) is about to call a
// virtual, a delegate, a callback, a script or a signal that may destroy that
// object. Give the object an oCLifeAnchor member, put an oCLifeGuard on the
// stack before the call, and return at once when the guard says the object
// died; touch no member after that:
//
//     oCLifeGuard oAlive(m_oLife);
//     CallHandler();
//     if (!oAlive.IsAlive())
//         return;
//
// This is a weak reference that the object's destructor clears. It answers
// "was the object destroyed?", never "is this pointer valid?" for an object
// the guard was not built on.
//
// Cost: no heap allocation. Guards link themselves into an intrusive doubly
// linked list held by the anchor (two pointer writes to build, two to drop);
// the anchor's destructor walks the list once and marks each guard dead.
// A counted control block (weak-pointer style) was not chosen: it allocates
// once per anchored object and adds an indirection to every check.
//
// Guards nest, several guards may stand on one anchor, guards on different
// anchors may be live together, and guards may be destroyed in any order.
// Neither class is locked: an anchor and its guards belong to one thread.

class oCLifeGuard;

// A member of an object that handlers may destroy. Copying or moving the
// owning object gives the copy a fresh anchor (guards stay with the object
// they were built on), so owners keep their own copy semantics.
class oCLifeAnchor
{
public:
    oCLifeAnchor() = default;
    oCLifeAnchor(const oCLifeAnchor&) {}
    oCLifeAnchor& operator=(const oCLifeAnchor&) { return *this; }
    ~oCLifeAnchor() { Invalidate(); }

    // Marks every guard standing on this anchor dead now, as the destructor
    // does. For owners that end their life without running their destructor
    // (a pooled object given back to its pool, an object reset in place);
    // guards built afterwards are live again.
    void Invalidate();

    // True while at least one guard stands on this anchor (a walk or a call
    // out on the owner is running).
    bool IsGuarded() const { return m_pFirst != nullptr; }

private:
    friend class oCLifeGuard;
    oCLifeGuard* m_pFirst = nullptr; // the most recently built live guard
};

// A stack object that learns whether its anchor's owner was destroyed.
class oCLifeGuard
{
public:
    explicit oCLifeGuard(const oCLifeAnchor& a_rAnchor) : m_pAnchor(const_cast<oCLifeAnchor*>(&a_rAnchor))
    {
        m_pNext = m_pAnchor->m_pFirst;
        if (m_pNext)
            m_pNext->m_pPrev = this;
        m_pAnchor->m_pFirst = this;
    }
    oCLifeGuard(const oCLifeGuard&) = delete;
    oCLifeGuard& operator=(const oCLifeGuard&) = delete;
    ~oCLifeGuard() { Unlink(); }

    // False once the anchor was destroyed (or invalidated) after this guard
    // was built.
    [[nodiscard]] bool IsAlive() const { return m_pAnchor != nullptr; }

private:
    friend class oCLifeAnchor;
    void Unlink()
    {
        if (!m_pAnchor)
            return;
        if (m_pPrev)
            m_pPrev->m_pNext = m_pNext;
        else
            m_pAnchor->m_pFirst = m_pNext;
        if (m_pNext)
            m_pNext->m_pPrev = m_pPrev;
        m_pAnchor = nullptr;
        m_pPrev = nullptr;
        m_pNext = nullptr;
    }

    oCLifeAnchor* m_pAnchor; // null once dead
    oCLifeGuard* m_pPrev = nullptr;
    oCLifeGuard* m_pNext = nullptr;
};

inline void oCLifeAnchor::Invalidate()
{
    oCLifeGuard* pGuard = m_pFirst;
    m_pFirst = nullptr;
    while (pGuard)
    {
        oCLifeGuard* pNext = pGuard->m_pNext;
        pGuard->m_pAnchor = nullptr;
        pGuard->m_pPrev = nullptr;
        pGuard->m_pNext = nullptr;
        pGuard = pNext;
    }
}
