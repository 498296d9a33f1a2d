#pragma once

#include "Kernel/Containers/oCTNodeList.h"

// An intrusive list (oCTNodeList, list number 7 of the element) that knows
// the iterators walking it: removing an element through the list moves every
// iterator standing on it to the element that followed it. So a walk may
// unlink the element in hand, or any other, and go on with the element after
// it, without copying the list. It does not follow an element destroyed
// without Remove, nor the list's own end: a walk whose visits call out (a
// callback that may destroy elements or the list's owner) goes through
// GetNodes() with oWalkLinkedElements instead.
// Elements must be linked and unlinked through the list's own operations.
// No lock: one thread at a time.

template <class T>
class oCTSafeNodeList;

template <class T>
using oCTSafeNode = oCTNodeListNode<T, 7>;

// A walker of one safe list. It registers with the list when made (standing
// on the first element) and unregisters when it goes.
template <class T>
class oCTSafeIterator
{
public:
    explicit oCTSafeIterator(oCTSafeNodeList<T>& a_rList) : m_pList(&a_rList)
    {
        m_pAt = a_rList.m_oHead.IsEmpty() ? nullptr : a_rList.m_oHead.GetFirst();
        m_pNextIterator = a_rList.m_pIterators;
        a_rList.m_pIterators = this;
    }
    oCTSafeIterator(const oCTSafeIterator&) = delete;
    oCTSafeIterator& operator=(const oCTSafeIterator&) = delete;
    ~oCTSafeIterator()
    {
        for (oCTSafeIterator** pp = &m_pList->m_pIterators; *pp; pp = &(*pp)->m_pNextIterator)
            if (*pp == this)
            {
                *pp = m_pNextIterator;
                break;
            }
    }

    // The element the iterator stands on, or null at the end.
    T* Get() const { return m_pAt; }
    // To the next element, unless the element in hand was removed since the
    // last Get (the iterator then already stands on its follower).
    void Next()
    {
        if (!m_bMoved && m_pAt)
            m_pAt = Follower(m_pAt);
        m_bMoved = false;
    }

private:
    friend class oCTSafeNodeList<T>;
    static T* Follower(T* a_pElement)
    {
        T* pNext = oListNodeOf<7>(a_pElement).m_pNext;
        return pNext == oListEnd<T>() ? nullptr : pNext;
    }

    oCTSafeNodeList<T>* m_pList;
    T* m_pAt;
    bool m_bMoved = false;
    oCTSafeIterator* m_pNextIterator;
};

template <class T>
class oCTSafeNodeList
{
public:
    oCTSafeNodeList() = default;
    oCTSafeNodeList(const oCTSafeNodeList&) = delete;
    oCTSafeNodeList& operator=(const oCTSafeNodeList&) = delete;

    uint32_t GetCount() const { return m_oHead.GetCount(); }
    bool IsEmpty() const { return m_oHead.IsEmpty(); }
    T* GetFirst() const { return m_oHead.IsEmpty() ? nullptr : m_oHead.GetFirst(); }
    void PushFront(T* a_pElement) { oPushListNodeFront<7>(m_oHead, a_pElement); }
    // Unlinks the element (linked here); iterators standing on it move to its follower.
    void Remove(T* a_pElement)
    {
        for (oCTSafeIterator<T>* p = m_pIterators; p; p = p->m_pNextIterator)
            if (p->m_pAt == a_pElement)
            {
                p->m_pAt = oCTSafeIterator<T>::Follower(a_pElement);
                p->m_bMoved = true;
            }
        oUnlinkListNode<7>(m_oHead, a_pElement);
    }
    bool Holds(const T* a_pElement) const { return oListNodeOf<7>(const_cast<T*>(a_pElement)).m_pList == &m_oHead; }
    // The list itself, for a walk whose visits call out (oWalkLinkedElements
    // in oNodeListWalk.h): the iterators here only follow removals through
    // Remove, not elements destroyed or the list freed by a call.
    const oCTNodeList<T, 7>& GetNodes() const { return m_oHead; }

private:
    friend class oCTSafeIterator<T>;
    oCTNodeList<T, 7> m_oHead;
    oCTSafeIterator<T>* m_pIterators = nullptr;
};
