#pragma once

#include "Kernel/Containers/oCTNodeList.h"

// A node that keeps every live object of T in one process-wide list: the
// constructor links the object in front (the list runs newest first), the
// destructor unlinks it. The head lives in static storage that is valid before
// dynamic initialisation, so objects constructed by static initialisers of any
// translation unit are never lost; it is created by the first link and marked
// gone when its last object unlinks. Objects of T created or destroyed on
// several threads at once need an outside lock.
template <class T, int N = 0>
class oCTGlobalListNode : public oCTNodeListNode<T, N>
{
public:
    oCTGlobalListNode() { oLinkGlobalListNode(Self()); }
    oCTGlobalListNode(const oCTGlobalListNode&) : oCTNodeListNode<T, N>() { oLinkGlobalListNode(Self()); }
    oCTGlobalListNode& operator=(const oCTGlobalListNode&) { return *this; }
    ~oCTGlobalListNode() { oUnlinkGlobalListNode(Self()); }

    // The list of every live T, or null while no T exists.
    static oCTNodeList<T, N>* GetGlobalList() { return s_bCreated ? &s_oHead : nullptr; }

    // Creates the head when needed, then links a_pElement (unlinked) in front.
    static void oLinkGlobalListNode(T* a_pElement)
    {
        if (!s_bCreated)
        {
            s_oHead.Reset();
            s_bCreated = true;
        }
        oPushListNodeFront<N>(s_oHead, a_pElement);
    }

    // Unlinks a_pElement (in the global list); the head is gone when it empties.
    static void oUnlinkGlobalListNode(T* a_pElement)
    {
        const uint32_t uCountBefore = s_oHead.m_uCount;
        oUnlinkListNode<N>(s_oHead, a_pElement);
        if (uCountBefore == 1)
            s_bCreated = false;
    }

private:
    // The element is still (or already no longer) being built here, so the
    // conversion to it must not be checked against its dynamic type.
    __attribute__((no_sanitize("vptr"))) T* Self()
    {
        return static_cast<T*>(this);
    }

    static constinit inline oCTNodeList<T, N> s_oHead{oENoInit::Value};
    static constinit inline bool s_bCreated = false;
};
