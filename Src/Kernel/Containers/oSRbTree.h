#pragma once

#include <cstdint>

// A node of an intrusive red-black tree, embedded by the caller in its own
// objects. Null links point at the tree's sentinel.
struct oSRbNode
{
    enum : std::uint8_t
    {
        Red = 0,
        Black = 1
    };

    std::uint8_t m_u8IsSentinel = 0;
    std::uint8_t m_u8Colour = Red;
    oSRbNode* m_pLeft = nullptr;
    oSRbNode* m_pRight = nullptr;
    oSRbNode* m_pParent = nullptr;
};

// An intrusive red-black tree. The tree object is itself the sentinel node
// (is-sentinel set, black) at which every null link points, and it holds the
// leftmost node, the rightmost node and the root (each the sentinel while
// the tree is empty). The caller owns the nodes and decides where a node
// goes (it searches by its own key); the tree keeps the balance.
//
// The nodes point at the sentinel, so a tree is address-bound: it is never
// copied or moved, and it is kept by pointer or as a member of an object
// that stays where it is.
struct oSRbTree : oSRbNode
{
    oSRbTree();
    oSRbTree(const oSRbTree&) = delete;
    oSRbTree& operator=(const oSRbTree&) = delete;

    bool IsEmpty() const { return m_pRoot == Sentinel(); }
    bool IsSentinel(const oSRbNode* a_pNode) const { return a_pNode == Sentinel(); }
    const oSRbNode* Sentinel() const { return this; }
    oSRbNode* Sentinel() { return this; }

    // Links a_pNode red as the left (a_bLeft) or right child of a_pParent,
    // whose link on that side must be the sentinel; in an empty tree the
    // node becomes the root and a_pParent is ignored. First and last follow
    // a new extreme; the red-black rules are then restored.
    void Insert(oSRbNode* a_pNode, oSRbNode* a_pParent, bool a_bLeft);
    // Unlinks a_pNode (a node of this tree); a node with two children is
    // replaced by its in-order successor, which takes its colour. The
    // node's own links are left as they were.
    void Erase(oSRbNode* a_pNode);

    void RotateLeft(oSRbNode* a_pNode);
    void RotateRight(oSRbNode* a_pNode);

    // The number of nodes of the subtree under a_pNode (0 for the sentinel).
    std::uint32_t CountNodes(const oSRbNode* a_pNode) const;
    // In-order neighbours; the predecessor of the first node and the
    // successor of the last one are the sentinel.
    oSRbNode* Next(oSRbNode* a_pNode) const;
    oSRbNode* Previous(oSRbNode* a_pNode) const;

    oSRbNode* m_pFirst;
    oSRbNode* m_pLast;
    oSRbNode* m_pRoot;

private:
    oSRbNode* Leftmost(oSRbNode* a_pNode) const;
    oSRbNode* Rightmost(oSRbNode* a_pNode) const;
    void Replace(oSRbNode* a_pOld, oSRbNode* a_pNew);
    // RotateLeft (a_bToLeft) or RotateRight.
    void Rotate(oSRbNode* a_pNode, bool a_bToLeft);
    void FixAfterInsert(oSRbNode* a_pNode);
    void FixAfterErase(oSRbNode* a_pNode, oSRbNode* a_pParent);
};
