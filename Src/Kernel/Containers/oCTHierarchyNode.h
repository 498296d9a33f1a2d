#pragma once

#include "Kernel/Containers/oCTNodeList.h"

// A tree node: the base node links the element among its siblings (whose head
// is the parent's children list); the hierarchy node adds the parent and the
// head of the element's own children. The newest child comes first. Elements
// are not owned by the tree: an element unlinks itself, or is unlinked by its
// owner, before it goes.
template <class T, int N = 0>
class oCTHierarchyNode : public oCTNodeListNode<T, N>
{
public:
    oCTHierarchyNode() = default;
    // A copy is a new root without children.
    oCTHierarchyNode(const oCTHierarchyNode&) : oCTNodeListNode<T, N>() {}
    oCTHierarchyNode& operator=(const oCTHierarchyNode&) { return *this; }

    T* GetParent() const { return m_pParent; }
    const oCTNodeList<T, N>& GetChildren() const { return m_oChildren; }

    T* m_pParent = nullptr;           // null for a root
    oCTNodeList<T, N> m_oChildren;    // this element's children
};

template <int N, class T>
inline oCTHierarchyNode<T, N>& oHierarchyNodeOf(T* a_pElement)
{
    return *static_cast<oCTHierarchyNode<T, N>*>(a_pElement);
}

// Sets a_pChild's parent and links it in front of a_pParent's children. The
// child must have no parent and be unlinked.
template <int N = 0, class T>
void oAddHierarchyChild(T* a_pParent, T* a_pChild)
{
    oHierarchyNodeOf<N>(a_pChild).m_pParent = a_pParent;
    oPushListNodeFront<N>(oHierarchyNodeOf<N>(a_pParent).m_oChildren, a_pChild);
}

// Unlinks a_pChild (a child of a_pParent) and clears its links and parent.
template <int N = 0, class T>
void oRemoveHierarchyChild(T* a_pParent, T* a_pChild)
{
    oUnlinkListNode<N>(oHierarchyNodeOf<N>(a_pParent).m_oChildren, a_pChild);
    oHierarchyNodeOf<N>(a_pChild).m_pParent = nullptr;
}

// The element reached by following parent links up to a null parent.
template <int N = 0, class T>
T* oGetHierarchyRoot(T* a_pElement)
{
    while (T* pParent = oHierarchyNodeOf<N>(a_pElement).m_pParent)
        a_pElement = pParent;
    return a_pElement;
}
