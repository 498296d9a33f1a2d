#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Scene/oI3dGraphNode.h"

#include <optional>

// A pointer to a scene node that something hangs on without owning it (an
// effect, a camera, a bone attachment, a bloc), or owns while others may
// delete it (a graph's end deletes the nodes still in its tree, a handler may
// delete a node or an object it is told of): once the node is deleted, Get
// answers null and IsGone true. An object a node carries (oI3dObject) gives
// the same anchor, so TNode may be an object class too. This is how a node tells what hangs on
// it that it went: the node's life anchor dies first thing in its
// destructor, and the guard held here goes dead with it. Nothing is called
// back: the holder learns it at its next use of the node (a frame step, a
// detach), so no walk calls out while a node dies.
//
// Cost: the guard links itself into the node's anchor (two pointer writes
// to set, two to drop); Get is one test.
//
// One thread, as the node's structural edits are.
template <class TNode> class oCTGraphNodeRef
{
public:
    oCTGraphNodeRef() = default;
    explicit oCTGraphNodeRef(TNode* a_pNode) { Set(a_pNode); }
    oCTGraphNodeRef(const oCTGraphNodeRef& a_rOther) : m_bWasSet(a_rOther.m_bWasSet) { Rebuild(a_rOther.Get()); }
    oCTGraphNodeRef& operator=(const oCTGraphNodeRef& a_rOther)
    {
        if (this != &a_rOther)
        {
            TNode* pNode = a_rOther.Get();
            const bool bWasSet = a_rOther.m_bWasSet;
            Rebuild(pNode);
            m_bWasSet = bWasSet;
        }
        return *this;
    }

    // Null forgets the node (as Reset does).
    void Set(TNode* a_pNode)
    {
        Rebuild(a_pNode);
        m_bWasSet = a_pNode != nullptr;
    }
    void Reset() { Set(nullptr); }

    // The node while it lives; null when none was set or it was deleted.
    TNode* Get() const { return m_oAlive && m_oAlive->IsAlive() ? m_pNode : nullptr; }
    // A node was set and has been deleted since (a Set or Reset clears it).
    [[nodiscard]] bool IsGone() const { return m_bWasSet && Get() == nullptr; }

private:
    void Rebuild(TNode* a_pNode)
    {
        m_oAlive.reset();
        m_pNode = a_pNode;
        if (a_pNode)
            m_oAlive.emplace(a_pNode->GetLifeAnchor());
    }

    TNode* m_pNode = nullptr;
    std::optional<oCLifeGuard> m_oAlive;
    bool m_bWasSet = false;
};

using oCGraphNodeRef = oCTGraphNodeRef<oI3dGraphNode>;
