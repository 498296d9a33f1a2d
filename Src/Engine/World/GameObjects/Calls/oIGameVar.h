#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTTinyNode.h"

#include <cstdint>

// The base of the typed game variables of level data (oCTGameVar): a stored
// initial value and a running value that Reset puts back to it. Variables
// are created through their meta classes only. They can be chained in a
// singly linked list (the tiny node) and carry an owner word for their
// holder; a copy is in no list and has no owner word.
class oIGameVar : public oISerializable, public oCTTinyNode<oIGameVar, 0>
{
    oMETA_CLASS_DECLARE(oIGameVar);

public:
    static constexpr std::uint32_t ClassId = 45512958;

    oMETA_CLASS_VIRTUALS()

    explicit oIGameVar(std::uint32_t a_uOwnerWord = 0) : m_uOwnerWord(a_uOwnerWord) {}
    oIGameVar(const oIGameVar& a_rOther)
        : oISerializable(a_rOther), oCTTinyNode<oIGameVar, 0>(a_rOther), m_uOwnerWord(0)
    {
    }
    oIGameVar& operator=(const oIGameVar&) = delete;
    // The holder unlinks a variable before destroying it; the owner word is
    // cleared.
    ~oIGameVar() override { m_uOwnerWord = 0; }

    // Stored classes of this family are never renamed on load.
    bool FixupClassName(oSClassRenameContext& /*a_rContext*/) override { return false; }
    // The running value becomes the initial value (and what else a variable
    // keeps for a run starts again).
    virtual void Reset() = 0;

    std::uint32_t GetOwnerWord() const { return m_uOwnerWord; }

private:
    // For the holder's use; nothing in the engine reads it.
    std::uint32_t m_uOwnerWord;
};
