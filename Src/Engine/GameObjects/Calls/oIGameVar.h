#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Containers/oCTTinyNode.h"

#include <cstdint>

// The base of the typed game variables of level data: a stored initial value
// and a running value that Reset puts back to it (the typed variables derive
// from this). Variables can be chained in a singly linked list (the tiny
// node); a copy is in no list.
class oIGameVar : public oISerializable, public oCTTinyNode<oIGameVar, 0>
{
    oMETA_CLASS_DECLARE(oIGameVar);

public:
    static constexpr std::uint32_t ClassId = 45512958;

    oMETA_CLASS_VIRTUALS()

    oIGameVar() = default;
    oIGameVar(const oIGameVar& a_rOther)
        : oISerializable(a_rOther), oCTTinyNode<oIGameVar, 0>(a_rOther), m_iWord(a_rOther.m_iWord)
    {
    }
    oIGameVar& operator=(const oIGameVar&) = delete;
    // The holder unlinks a variable before destroying it.
    ~oIGameVar() override = default;

    // Stored classes of this family are never renamed on load.
    bool FixupClassName(oSClassRenameContext& /*a_rContext*/) override { return false; }
    // The running value becomes the initial value (and what else a variable
    // keeps for a run starts again).
    virtual void Reset() = 0;

    std::int32_t m_iWord = -1; // for the derived variables' use
};
