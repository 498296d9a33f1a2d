#pragma once

#include "Kernel/Containers/oCTPooledNodeList.h"
#include "Kernel/Text/oSStringRef.h"

#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

// How a map orders and matches its keys. Entries are kept in ascending order
// of the key's leading word: integers and enumerations by value (with their
// own signedness), pointers by address, engine strings by the address of
// their text (not by the text: lookups still compare texts), other records by
// their first 32-bit word, unsigned. Matching is ==, and for strings equal
// length and equal characters. Specialise for other key kinds.
template <class K>
struct oTMapKeyTraits
{
    static bool Less(const K& a_rA, const K& a_rB)
    {
        if constexpr (std::is_arithmetic_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>)
            return a_rA < a_rB;
        else if constexpr (requires { a_rA.m_pText; })
            return reinterpret_cast<uintptr_t>(a_rA.m_pText) < reinterpret_cast<uintptr_t>(a_rB.m_pText);
        else
        {
            static_assert(sizeof(K) >= sizeof(uint32_t), "order of a key smaller than a word is not defined");
            uint32_t uA, uB;
            std::memcpy(&uA, &a_rA, sizeof(uA));
            std::memcpy(&uB, &a_rB, sizeof(uB));
            return uA < uB;
        }
    }

    static bool Equal(const K& a_rA, const K& a_rB)
    {
        if constexpr (requires { a_rA.m_pText; a_rA.Length(); })
            return a_rA.Length() == a_rB.Length() &&
                   std::memcmp(a_rA.m_pText, a_rB.m_pText, a_rA.Length() * sizeof(a_rA.m_pText[0])) == 0;
        else
            return a_rA == a_rB;
    }
};

// One entry: the key, the value directly after it.
template <class K, class V>
struct oSTMapEntry
{
    K m_Key{};
    V m_Value{};
};

template <class K, class V>
struct oSTMapNode : public oCTNodeListNode<oSTMapNode<K, V>, 0>, public oSTMapEntry<K, V>
{
};

// The engine's associative container: a doubly linked list of pooled nodes
// in ascending key order (see oTMapKeyTraits), equal keys in insertion order
// (an existing key is never replaced), looked up linearly. Nodes come from the
// shared node pools (oSNodePool.h). Not safe for concurrent use; containers on
// different threads share the pools safely.
template <class K, class V>
class oCTMap
{
public:
    using Entry = oSTMapEntry<K, V>;
    using Node = oSTMapNode<K, V>;
    using Traits = oTMapKeyTraits<K>;

    oCTMap() = default;
    oCTMap(const oCTMap& a_rOther) { Copy(a_rOther); }
    oCTMap& operator=(const oCTMap& a_rOther)
    {
        if (this != &a_rOther)
        {
            Clear();
            Copy(a_rOther);
        }
        return *this;
    }
    virtual ~oCTMap() { Clear(); }

    uint32_t GetCount() const { return m_oNodes.m_oList.m_uCount; }
    bool IsEmpty() const { return GetCount() == 0; }
    const oCTNodeList<Node, 0>& GetList() const { return m_oNodes.m_oList; }
    const oSNodeAllocator& GetAllocator() const { return m_oNodes.m_oAllocator; }

    // A new entry for a_rKey after every entry whose key is not greater; the
    // value is default-constructed for the caller to fill.
    Entry* Insert(const K& a_rKey)
    {
        oCTNodeList<Node, 0>& rList = m_oNodes.m_oList;
        Node* pAt = rList.m_uCount ? rList.m_pFirst : oListEnd<Node>();
        while (pAt != oListEnd<Node>() && !Traits::Less(a_rKey, pAt->m_Key))
            pAt = pAt->m_pNext;
        Node* pNode = m_oNodes.NewNode();
        pNode->m_Key = a_rKey;
        oInsertListNodeBefore(rList, pNode, pAt);
        return pNode;
    }

    void Add(const K& a_rKey, const V& a_rValue) { Insert(a_rKey)->m_Value = a_rValue; }

    // A new entry for a_rKey at the end of the list whatever its key, its
    // value default-constructed: for maps read back in a stored order that
    // need not be sorted (map storages). Find, Insert and Remove stay correct
    // on such a list; only the key order is not guaranteed.
    Entry* Append(const K& a_rKey)
    {
        Node* pNode = m_oNodes.NewNode();
        pNode->m_Key = a_rKey;
        oPushListNodeBack(m_oNodes.m_oList, pNode);
        return pNode;
    }

    // The value of the first entry whose key matches, or null.
    V* Find(const K& a_rKey) const
    {
        for (Node* pNode : m_oNodes.m_oList)
            if (Traits::Equal(pNode->m_Key, a_rKey))
                return &pNode->m_Value;
        return nullptr;
    }

    bool Contains(const K& a_rKey) const { return Find(a_rKey) != nullptr; }

    // The first entry whose key matches, or null.
    Entry* FindEntry(const K& a_rKey) const
    {
        for (Node* pNode : m_oNodes.m_oList)
            if (Traits::Equal(pNode->m_Key, a_rKey))
                return pNode;
        return nullptr;
    }

    // Removes an entry of this map: unlinks it, destroys key and value and
    // gives the node back.
    void RemoveEntry(Entry* a_pEntry)
    {
        Node* pNode = static_cast<Node*>(a_pEntry);
        oUnlinkListNode(m_oNodes.m_oList, pNode);
        m_oNodes.DeleteNode(pNode);
    }

    // Removes the first entry whose key matches; false when there is none.
    bool Remove(const K& a_rKey)
    {
        Entry* pEntry = FindEntry(a_rKey);
        if (!pEntry)
            return false;
        RemoveEntry(pEntry);
        return true;
    }

    // Removes every entry, front first, giving the nodes back.
    void Clear()
    {
        while (m_oNodes.m_oList.m_uCount != 0)
            m_oNodes.DeleteNode(oPopListNodeFront(m_oNodes.m_oList));
    }

    // Clear for maps with string keys (the keys' owned texts are freed).
    void ClearStringKeys() { Clear(); }

    // Appends a copy of every entry of a_rOther, in its order.
    void Copy(const oCTMap& a_rOther)
    {
        for (Node* pOther : a_rOther.m_oNodes.m_oList)
        {
            Node* pNode = m_oNodes.NewNode();
            pNode->m_Key = pOther->m_Key;
            pNode->m_Value = pOther->m_Value;
            oPushListNodeBack(m_oNodes.m_oList, pNode);
        }
    }

    class oCIterator
    {
    public:
        explicit oCIterator(Node* a_pAt) : m_pAt(a_pAt) {}
        Entry& operator*() const { return *m_pAt; }
        Entry* operator->() const { return m_pAt; }
        oCIterator& operator++()
        {
            m_pAt = m_pAt->m_pNext;
            return *this;
        }
        bool operator!=(const oCIterator& a_rOther) const { return m_pAt != a_rOther.m_pAt; }

    private:
        Node* m_pAt;
    };
    // Entries in key order; the entry in hand must not be removed.
    oCIterator begin() const { return oCIterator(GetCount() ? m_oNodes.m_oList.m_pFirst : oListEnd<Node>()); }
    oCIterator end() const { return oCIterator(oListEnd<Node>()); }

private:
    oCTPooledNodeList<Node> m_oNodes;
};
