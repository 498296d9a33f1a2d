#pragma once

#include "Kernel/Containers/oCTPooledNodeList.h"

#include <cstddef>
#include <cstdint>
#include <utility>

// Values kept in nodes from the node pools: a node is the three link words
// {next; previous; list} followed by the value (the node of oCTMap without
// its key). New values go to the front, so iteration runs from the value
// inserted last to the first. Taking and giving back nodes locks the pool
// only when it is shared; the list itself is not locked.
template <class T>
class oCTPooledList
{
public:
    struct oSNode : public oCTNodeListNode<oSNode, 0>
    {
        template <class... TArgs>
        explicit oSNode(std::in_place_t, TArgs&&... a_Args) : m_oValue(std::forward<TArgs>(a_Args)...)
        {
        }
        T m_oValue;
    };

    oCTPooledList() = default;
    oCTPooledList(const oCTPooledList&) = delete;
    oCTPooledList& operator=(const oCTPooledList&) = delete;
    // Destroys every value and gives its node back.
    ~oCTPooledList() { Clear(); }

    // A new value built from a_Args in a node at the front of the list.
    template <class... TArgs>
    T* InsertFront(TArgs&&... a_Args)
    {
        oSNode* pNode = m_oNodes.NewNode(std::in_place, std::forward<TArgs>(a_Args)...);
        oPushListNodeFront(m_oNodes.m_oList, pNode);
        return &pNode->m_oValue;
    }

    // Unlinks the value's node, destroys the value and gives the node back.
    // False, and nothing done, for null or a value this list does not hold.
    bool Remove(T* a_pValue)
    {
        if (!a_pValue)
            return false;
        oSNode* pNode = NodeOf(a_pValue);
        if (pNode->GetList() != &m_oNodes.m_oList)
            return false;
        oUnlinkListNode(m_oNodes.m_oList, pNode);
        m_oNodes.DeleteNode(pNode);
        return true;
    }

    // Takes the nodes off one by one from the front, destroying each value
    // and giving each node back: count 0, first all-ones, last null.
    void Clear()
    {
        while (m_oNodes.m_oList.GetCount() != 0)
            m_oNodes.DeleteNode(oPopListNodeFront(m_oNodes.m_oList));
    }

    std::uint32_t GetCount() const { return m_oNodes.m_oList.GetCount(); }
    bool IsEmpty() const { return GetCount() == 0; }
    T* GetFirst() const { return GetCount() != 0 ? &m_oNodes.m_oList.GetFirst()->m_oValue : nullptr; }
    // The value after a_pValue (inserted before it), or null at the end.
    T* GetNext(const T* a_pValue) const
    {
        oSNode* pNext = NodeOf(a_pValue)->GetNext();
        return pNext && pNext != oListEnd<oSNode>() ? &pNext->m_oValue : nullptr;
    }
    const oCTNodeList<oSNode, 0>& GetNodes() const { return m_oNodes.m_oList; }

    // A node and its value are a fixed distance apart.
    static oSNode* NodeOf(const T* a_pValue)
    {
        // A node of a value with virtual functions is not standard-layout;
        // the compiler places its members at fixed offsets all the same.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
        constexpr std::size_t uDistance = offsetof(oSNode, m_oValue);
#pragma GCC diagnostic pop
        return reinterpret_cast<oSNode*>(reinterpret_cast<std::uintptr_t>(a_pValue) - uDistance);
    }

private:
    oCTPooledNodeList<oSNode> m_oNodes;
};
