#pragma once

#include "Kernel/Containers/oCTNodeList.h"

#include <cstdint>

class oCSerialClass;

// An item of a serial description. The type query tells the serial types
// (oISerialType and what derives from it) from other items.
class oISerialItem
{
public:
    oISerialItem() = default;
    oISerialItem(const oISerialItem&) = delete;
    oISerialItem& operator=(const oISerialItem&) = delete;
    virtual ~oISerialItem() = default;

    virtual bool IsSerialType() const { return false; }
};

// A serial type: its identifying word and three more words, 0 until a
// derived type gives them a role.
class oISerialType : public oISerialItem
{
public:
    explicit oISerialType(std::uint32_t a_uId = 0) : m_uId(a_uId) {}

    bool IsSerialType() const override { return true; }
    std::uint32_t GetId() const { return m_uId; }

    std::uint32_t m_uId;
    std::uint32_t m_auWords[3] = {0, 0, 0};
};

// An entry of a serial class's list. The class links entries without owning
// them; an entry knows the list (m_pList) and the class that holds it.
// Address-bound while linked.
struct oSSerialNode : oCTNodeListNode<oSSerialNode>
{
    oCSerialClass* m_pOwner = nullptr;
};

// A serial type with a list of entries (newest first). Entries are not
// owned: the destructor unlinks every entry, first to last, and clears its
// list and owner, so none keeps the address of a class that went.
class oCSerialClass : public oISerialType
{
public:
    using oISerialType::oISerialType;
    ~oCSerialClass() override;

    bool IsSerialType() const override { return true; }

    // Links the entry at the front and makes this class its owner; an
    // entry already in a list is left where it is (false).
    bool AddSerialNode(oSSerialNode* a_pNode);
    // Unlinks the entry and clears its links and owner; nothing for an
    // entry of another class or of none.
    void RemoveSerialNode(oSSerialNode* a_pNode);
    const oCTNodeList<oSSerialNode>& GetSerialNodes() const { return m_lNodes; }

private:
    oCTNodeList<oSSerialNode> m_lNodes;
};
