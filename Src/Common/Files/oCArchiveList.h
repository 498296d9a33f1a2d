#pragma once

#include "Common/Files/oCArchive.h"
#include "Kernel/Containers/oCTPooledNodeList.h"

#include <cstddef>
#include <cstdint>

// Archives kept by value in nodes from the node pools: the resource code's
// list of archives. New archives go to the front, so iteration runs from the
// archive appended last to the first. Main thread only (taking and giving
// back nodes locks the pool when it is shared).
class oCArchiveList
{
public:
    // A node: the three link words, then the archive.
    struct oSNode : public oCTNodeListNode<oSNode, 0>
    {
        oCArchive m_oArchive;
    };

    oCArchiveList() = default;
    oCArchiveList(const oCArchiveList&) = delete;
    oCArchiveList& operator=(const oCArchiveList&) = delete;
    // Destroys every archive and gives its node back.
    ~oCArchiveList() { Clear(); }

    // A new empty archive in a node at the front of the list.
    oCArchive* Append();
    // Unlinks the archive's node, destroys the archive and gives the node
    // back. a_pArchive must be an archive of this list.
    void Remove(oCArchive* a_pArchive);
    void Clear();

    std::uint32_t GetCount() const { return m_oNodes.m_oList.GetCount(); }
    oCArchive* GetFirst() const;
    // The archive after a_pArchive (appended before it), or null at the end.
    oCArchive* GetNext(const oCArchive* a_pArchive) const;

    // A node and its archive are a fixed distance apart.
    static oSNode* NodeOf(const oCArchive* a_pArchive);

private:
    oCTPooledNodeList<oSNode> m_oNodes;
};
