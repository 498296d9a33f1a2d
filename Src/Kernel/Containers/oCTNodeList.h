#pragma once

#include <cstdint>

// Intrusive doubly linked lists. The links live inside the elements: an
// element type T derives from oCTNodeListNode<T, N> (N tells apart several
// lists one object runs through at once) and the owner of a list keeps only a
// head {count; first; last}. Links hold element addresses. The address value
// all-ones (oListEnd) stands after the last element and in the first field of
// an empty head; null stands before the first element and in every link of an
// unlinked node, so a node's next link alone tells whether it is linked.
//
// No operation allocates, locks or checks its preconditions; the owner of a
// head serialises all access to it. Removing an element never destroys it.

template <class T>
inline T* oListEnd()
{
    return reinterpret_cast<T*>(~static_cast<uintptr_t>(0));
}

template <class T, int N>
class oCTNodeList;

// Tag for heads and nodes with static storage that must be usable before
// dynamic initialisation: they start all-zero and are set up by first use.
enum class oENoInit
{
    Value
};

template <class T, int N = 0>
class oCTNodeListNode
{
public:
    constexpr oCTNodeListNode() = default;
    // Copies of an element are new, unlinked objects; assignment keeps links.
    constexpr oCTNodeListNode(const oCTNodeListNode&) {}
    oCTNodeListNode& operator=(const oCTNodeListNode&) { return *this; }

    bool IsLinked() const { return m_pNext != nullptr; }
    T* GetNext() const { return m_pNext; }
    T* GetPrevious() const { return m_pPrevious; }
    oCTNodeList<T, N>* GetList() const { return m_pList; }

    T* m_pNext = nullptr;                 // oListEnd after the last element
    T* m_pPrevious = nullptr;             // null for the first element
    oCTNodeList<T, N>* m_pList = nullptr; // the head that holds the node
};

// The node part of an element (the element's base of list number N).
template <int N, class T>
inline oCTNodeListNode<T, N>& oListNodeOf(T* a_pElement)
{
    return *static_cast<oCTNodeListNode<T, N>*>(a_pElement);
}

template <class T, int N = 0>
class oCTNodeList
{
public:
    oCTNodeList() : m_pFirst(oListEnd<T>()) {}
    // All-zero head for static storage; Reset() makes it a valid empty head.
    constexpr explicit oCTNodeList(oENoInit) : m_pFirst(nullptr) {}
    // A head owns nothing; copying gives an empty head.
    oCTNodeList(const oCTNodeList&) : m_pFirst(oListEnd<T>()) {}
    oCTNodeList& operator=(const oCTNodeList&) = delete;

    void Reset()
    {
        m_uCount = 0;
        m_pFirst = oListEnd<T>();
        m_pLast = nullptr;
    }

    uint32_t GetCount() const { return m_uCount; }
    bool IsEmpty() const { return m_uCount == 0; }
    T* GetFirst() const { return m_pFirst; }
    T* GetLast() const { return m_pLast; }

    class oCIterator
    {
    public:
        explicit oCIterator(T* a_pAt) : m_pAt(a_pAt) {}
        T* operator*() const { return m_pAt; }
        oCIterator& operator++()
        {
            m_pAt = oListNodeOf<N>(m_pAt).m_pNext;
            return *this;
        }
        bool operator!=(const oCIterator& a_rOther) const { return m_pAt != a_rOther.m_pAt; }

    private:
        T* m_pAt;
    };
    // Walks from first to the end marker; the element in hand must not be
    // unlinked during the walk (read its next link first, then unlink).
    oCIterator begin() const { return oCIterator(m_uCount ? m_pFirst : oListEnd<T>()); }
    oCIterator end() const { return oCIterator(oListEnd<T>()); }

    uint32_t m_uCount = 0;
    T* m_pFirst;           // oListEnd when empty
    T* m_pLast = nullptr;  // null when empty
};

// Links a_pElement (unlinked) before the first element.
template <int N = 0, class T>
void oPushListNodeFront(oCTNodeList<T, N>& a_rHead, T* a_pElement)
{
    oCTNodeListNode<T, N>& rNode = oListNodeOf<N>(a_pElement);
    rNode.m_pList = &a_rHead;
    if (a_rHead.m_uCount > 0)
        oListNodeOf<N>(a_rHead.m_pFirst).m_pPrevious = a_pElement;
    else
        a_rHead.m_pLast = a_pElement;
    rNode.m_pNext = a_rHead.m_uCount > 0 ? a_rHead.m_pFirst : oListEnd<T>();
    ++a_rHead.m_uCount;
    a_rHead.m_pFirst = a_pElement;
}

// Links a_pElement (unlinked) after the last element.
template <int N = 0, class T>
void oPushListNodeBack(oCTNodeList<T, N>& a_rHead, T* a_pElement)
{
    oCTNodeListNode<T, N>& rNode = oListNodeOf<N>(a_pElement);
    rNode.m_pList = &a_rHead;
    if (a_rHead.m_uCount > 0)
    {
        oListNodeOf<N>(a_rHead.m_pLast).m_pNext = a_pElement;
        rNode.m_pPrevious = a_rHead.m_pLast;
    }
    else
    {
        a_rHead.m_pFirst = a_pElement;
    }
    rNode.m_pNext = oListEnd<T>();
    ++a_rHead.m_uCount;
    a_rHead.m_pLast = a_pElement;
}

// Links a_pElement (unlinked) before a_pPosition, an element of this list or
// oListEnd (which appends).
template <int N = 0, class T>
void oInsertListNodeBefore(oCTNodeList<T, N>& a_rHead, T* a_pElement, T* a_pPosition)
{
    if (a_pPosition == oListEnd<T>())
    {
        oPushListNodeBack<N>(a_rHead, a_pElement);
        return;
    }
    if (a_pPosition == a_rHead.m_pFirst)
    {
        oPushListNodeFront<N>(a_rHead, a_pElement);
        return;
    }
    oCTNodeListNode<T, N>& rNode = oListNodeOf<N>(a_pElement);
    oCTNodeListNode<T, N>& rPosition = oListNodeOf<N>(a_pPosition);
    rNode.m_pNext = a_pPosition;
    rNode.m_pList = &a_rHead;
    rNode.m_pPrevious = rPosition.m_pPrevious;
    oListNodeOf<N>(rPosition.m_pPrevious).m_pNext = a_pElement;
    rPosition.m_pPrevious = a_pElement;
    ++a_rHead.m_uCount;
}

// oInsertListNodeBefore at the held position, then the holder takes the new
// element, so a walker standing at the position now stands at it.
template <int N = 0, class T>
void oInsertListNodeAt(oCTNodeList<T, N>& a_rHead, T* a_pElement, T*& a_rpPosition)
{
    oInsertListNodeBefore<N>(a_rHead, a_pElement, a_rpPosition);
    a_rpPosition = a_pElement;
}

// Removes a_pElement (linked in this head) and clears its three links.
template <int N = 0, class T>
void oUnlinkListNode(oCTNodeList<T, N>& a_rHead, T* a_pElement)
{
    oCTNodeListNode<T, N>& rNode = oListNodeOf<N>(a_pElement);
    T* pPrevious = rNode.m_pPrevious;
    T* pNext = rNode.m_pNext;
    if (pPrevious)
        oListNodeOf<N>(pPrevious).m_pNext = pNext;
    else
        a_rHead.m_pFirst = pNext;
    if (pNext == oListEnd<T>())
        a_rHead.m_pLast = pPrevious;
    else
        oListNodeOf<N>(pNext).m_pPrevious = pPrevious;
    rNode.m_pNext = nullptr;
    rNode.m_pPrevious = nullptr;
    rNode.m_pList = nullptr;
    --a_rHead.m_uCount;
}

// Removes and returns the first element (count >= 1), links cleared.
template <int N = 0, class T>
T* oPopListNodeFront(oCTNodeList<T, N>& a_rHead)
{
    T* pElement = a_rHead.m_pFirst;
    oCTNodeListNode<T, N>& rNode = oListNodeOf<N>(pElement);
    if (a_rHead.m_uCount == 1)
    {
        a_rHead.m_pFirst = oListEnd<T>();
        a_rHead.m_pLast = nullptr;
    }
    else
    {
        a_rHead.m_pFirst = rNode.m_pNext;
        oListNodeOf<N>(a_rHead.m_pFirst).m_pPrevious = nullptr;
    }
    --a_rHead.m_uCount;
    rNode.m_pNext = nullptr;
    rNode.m_pPrevious = nullptr;
    rNode.m_pList = nullptr;
    return pElement;
}

// Removes and returns the last element (count >= 1), links cleared.
template <int N = 0, class T>
T* oPopListNodeBack(oCTNodeList<T, N>& a_rHead)
{
    T* pElement = a_rHead.m_pLast;
    oCTNodeListNode<T, N>& rNode = oListNodeOf<N>(pElement);
    if (a_rHead.m_uCount == 1)
    {
        a_rHead.m_pFirst = oListEnd<T>();
        a_rHead.m_pLast = nullptr;
    }
    else
    {
        a_rHead.m_pLast = rNode.m_pPrevious;
        oListNodeOf<N>(a_rHead.m_pLast).m_pNext = oListEnd<T>();
    }
    --a_rHead.m_uCount;
    rNode.m_pNext = nullptr;
    rNode.m_pPrevious = nullptr;
    rNode.m_pList = nullptr;
    return pElement;
}

// Moves every element of a_rSource behind the last element of a_rDest; the
// source ends empty. The heads must differ.
template <int N = 0, class T>
void oSpliceListNodes(oCTNodeList<T, N>& a_rDest, oCTNodeList<T, N>& a_rSource)
{
    if (a_rSource.m_uCount == 0)
        return;
    for (T* pAt = a_rSource.m_pFirst; pAt != oListEnd<T>(); pAt = oListNodeOf<N>(pAt).m_pNext)
        oListNodeOf<N>(pAt).m_pList = &a_rDest;
    if (a_rDest.m_uCount > 0)
    {
        oListNodeOf<N>(a_rDest.m_pLast).m_pNext = a_rSource.m_pFirst;
        a_rDest.m_uCount += a_rSource.m_uCount;
        oListNodeOf<N>(a_rSource.m_pFirst).m_pPrevious = a_rDest.m_pLast;
    }
    else
    {
        a_rDest.m_pFirst = a_rSource.m_pFirst;
        a_rDest.m_uCount = a_rSource.m_uCount;
        oListNodeOf<N>(a_rSource.m_pFirst).m_pPrevious = nullptr;
    }
    a_rDest.m_pLast = a_rSource.m_pLast;
    a_rSource.Reset();
}

// Unlinks every element from the front, clearing their links; the elements
// themselves are not destroyed.
template <int N = 0, class T>
void oClearListNodes(oCTNodeList<T, N>& a_rHead)
{
    while (a_rHead.m_uCount != 0)
        oUnlinkListNode<N>(a_rHead, a_rHead.m_pFirst);
}
