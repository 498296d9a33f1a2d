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

// The untyped part of every tiny node: the link word and its states. It
// holds the next element as the typed node stored it and never reads
// through it, so the base knows nothing of the element type.
class oCTinyNodeBase
{
public:
    bool IsTinyLinked() const { return m_pTinyLink != UnlinkedWord(); }

protected:
    static void* UnlinkedWord() { return reinterpret_cast<void*>(~static_cast<std::uintptr_t>(0)); }

    oCTinyNodeBase() : m_pTinyLink(UnlinkedWord()) {}
    // A copy is a new element in no list; assignment keeps the links.
    oCTinyNodeBase(const oCTinyNodeBase&) : m_pTinyLink(UnlinkedWord()) {}
    oCTinyNodeBase& operator=(const oCTinyNodeBase&) { return *this; }
    ~oCTinyNodeBase() = default;

    void* m_pTinyLink;
};

// The typed link of list N of elements of type T.
template <class T, int N = 0>
class oCTTinyNode : public oCTinyNodeBase
{
public:
    static T* Unlinked() { return static_cast<T*>(UnlinkedWord()); }

    oCTTinyNode() = default;
    oCTTinyNode(const oCTTinyNode&) = default;
    oCTTinyNode& operator=(const oCTTinyNode&) = default;

    // The next element (null for the last, Unlinked() when in no list).
    T* GetTinyNext() const { return static_cast<T*>(m_pTinyLink); }
    void SetTinyNext(T* a_pNext) { m_pTinyLink = a_pNext; }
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
    oTinyNodeOf<N>(a_pElement).SetTinyNext(a_rpHead);
    a_rpHead = a_pElement;
}

// Unlinks a_pElement: directly when it is the first, otherwise by walking to
// its predecessor; its link becomes all-ones. False when it is not found.
template <int N = 0, class T>
bool oRemoveTinyNode(T*& a_rpHead, T* a_pElement)
{
    T* pPrevious = nullptr;
    T* pAt = a_rpHead;
    while (pAt && pAt != a_pElement)
    {
        pPrevious = pAt;
        pAt = oTinyNodeOf<N>(pAt).GetTinyNext();
    }
    if (!pAt)
        return false;
    T* pNext = oTinyNodeOf<N>(pAt).GetTinyNext();
    if (pPrevious)
        oTinyNodeOf<N>(pPrevious).SetTinyNext(pNext);
    else
        a_rpHead = pNext;
    oTinyNodeOf<N>(pAt).SetTinyNext(oCTTinyNode<T, N>::Unlinked());
    return true;
}

// Unlinks every element (each link becomes all-ones); the list is empty.
template <int N = 0, class T>
void oClearTinyList(T*& a_rpHead)
{
    while (T* pElement = a_rpHead)
    {
        a_rpHead = oTinyNodeOf<N>(pElement).GetTinyNext();
        oTinyNodeOf<N>(pElement).SetTinyNext(oCTTinyNode<T, N>::Unlinked());
    }
}

// Calls a_Visit(element) from the first element to the last. The element in
// hand may be unlinked by the visit: its successor is read first.
template <int N = 0, class T, class F>
void oForEachTinyNode(T* a_pHead, F&& a_Visit)
{
    for (T* pElement = a_pHead; pElement;)
    {
        T* pNext = oTinyNodeOf<N>(pElement).GetTinyNext();
        a_Visit(pElement);
        pElement = pNext;
    }
}
