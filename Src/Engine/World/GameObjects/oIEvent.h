#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

// A named event record that runs through two intrusive lists (lists 1 and 2
// of oIEvent). The name is copied into the record, cut to its first
// MaxNameLength characters. What raising an event does belongs to the
// derived record. Address-bound while linked; not copyable.
class oIEvent : public oCTNodeListNode<oIEvent, 1>, public oCTNodeListNode<oIEvent, 2>
{
public:
    static constexpr std::uint32_t MaxNameLength = 255;

    oIEvent(std::uint32_t a_uKind, const oSStringRef& a_rName);
    oIEvent(const oIEvent&) = delete;
    oIEvent& operator=(const oIEvent&) = delete;
    // Releases the owned data; the record must have left both lists.
    virtual ~oIEvent() = default;

    virtual void Raise() = 0;

    oSStringRef GetName() const { return oSStringRef(m_acName, m_uNameLength, false, true); }
    std::uint32_t GetNameLength() const { return m_uNameLength; }
    std::uint32_t GetKind() const { return m_uKind; }
    // Data the record owns (empty at construction).
    oCTVector<std::uint8_t>& GetData() { return m_vData; }

private:
    char m_acName[MaxNameLength + 1] = {};
    std::uint32_t m_uNameLength = 0;
    std::uint32_t m_uKind = 0;
    oCTVector<std::uint8_t> m_vData;
};
