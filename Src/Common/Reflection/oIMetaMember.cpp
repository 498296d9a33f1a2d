/*
 * Hands out descending automatic ids and extends the item reset to a member's category strings.
 */
#include "Common/Reflection/oIMetaMember.h"

namespace
{
constinit std::int32_t s_iNextAutoMemberId = -1;
}

std::uint32_t oNextAutoMemberId()
{
    return static_cast<std::uint32_t>(s_iNextAutoMemberId--);
}

void oIMetaMember::Reset()
{
    oIMetaItem::Reset();
    m_sCategory.Reset();
    m_sSubCategory.Reset();
}
