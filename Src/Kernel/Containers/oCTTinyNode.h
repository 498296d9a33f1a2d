#pragma once

#include <cstdint>

// Intrusive singly linked lists of one link word per element. An element type
// derives from oCTTinyNode<T, N> (N tells apart several lists one object runs
// through at once); the owner keeps only the first element (null when empty).
//
// The link word says where the element stands:
//   all-ones  the element is in no list (every constructor sets it, every
//             unlink writes it back);
//   null      the element is the last of its list;
//   other     the next element.
// So a node's link alone tells whether it is linked. No operation allocates,
// locks or checks that the element belongs to the head given.
template <class T, int N = 0>
class oCTTinyNode
{
public:
    static T* Unlinked() { return reinterpret_cast<T*>(~static_cast<std::uintptr_t>(0)); }

    oCTTinyNode() : m_pTinyNext(Unlinked()) {}
    // A copy is a new element in no list; assignment keeps the links.
    oCTTinyNode(const oCTTinyNode&) : m_pTinyNext(Unlinked()) {}
    oCTTinyNode& operator=(const oCTTinyNode&) { return *this; }

    bool IsTinyLinked() const { return m_pTinyNext != Unlinked(); }

    T* m_pTinyNext;
};

// The node part of an element (its base of list number N).
template <int N, class T>
inline oCTTinyNode<T, N>& oTinyNodeOf(T* a_pElement)
{
    return *static_cast<oCTTinyNode<T, N>*>(a_pElement);
}

// Links a_pElement (in no list) before the first element.
template <int N = 0, class T>
void oPushTinyNodeFront(T*& a_rpHead, T* a_pElement)
{
    oTinyNodeOf<N>(a_pElement).m_pTinyNext = a_rpHead;
    a_rpHead = a_pElement;
}

// Unlinks a_pElement: directly when it is the first, otherwise by walking to
// its predecessor; its link becomes all-ones. False when it is not found.
template <int N = 0, class T>
bool oRemoveTinyNode(T*& a_rpHead, T* a_pElement)
{
    T** ppLink = &a_rpHead;
    while (*ppLink && *ppLink != a_pElement)
        ppLink = &oTinyNodeOf<N>(*ppLink).m_pTinyNext;
    if (!*ppLink)
        return false;
    *ppLink = oTinyNodeOf<N>(a_pElement).m_pTinyNext;
    oTinyNodeOf<N>(a_pElement).m_pTinyNext = oCTTinyNode<T, N>::Unlinked();
    return true;
}

// Unlinks every element (each link becomes all-ones); the list is empty.
template <int N = 0, class T>
void oClearTinyList(T*& a_rpHead)
{
    while (T* pElement = a_rpHead)
    {
        a_rpHead = oTinyNodeOf<N>(pElement).m_pTinyNext;
        oTinyNodeOf<N>(pElement).m_pTinyNext = oCTTinyNode<T, N>::Unlinked();
    }
}

// Calls a_Visit(element) from the first element to the last. The element in
// hand may be unlinked by the visit: its successor is read first.
template <int N = 0, class T, class F>
void oForEachTinyNode(T* a_pHead, F&& a_Visit)
{
    for (T* pElement = a_pHead; pElement;)
    {
        T* pNext = oTinyNodeOf<N>(pElement).m_pTinyNext;
        a_Visit(pElement);
        pElement = pNext;
    }
}
