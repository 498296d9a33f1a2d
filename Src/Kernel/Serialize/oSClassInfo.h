#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oIMetaClass;

// One entry of an object file's class table. The member names are the keys
// the binary format writes under the prefix "rInfo.".
struct oSClassInfo
{
    static constexpr std::uint32_t NoParent = 0xFFFFFFFFu;

    oCTString<char> m_sName;
    std::uint32_t m_uId = 0;
    std::uint16_t m_uVersionMaj = 0;
    std::uint16_t m_uVersionMin = 0;
    std::uint32_t m_uParentId = NoParent;

    oSClassInfo() = default;
    // Name, id, version and the id of the class's base (NoParent without one).
    explicit oSClassInfo(oIMetaClass* a_pClass);
};
