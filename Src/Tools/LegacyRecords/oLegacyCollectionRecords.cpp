#include "Tools/LegacyRecords/oLegacyCollectionRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
template<std::size_t N>
void CollectionWords(oCLegacyRecordBuilder& a_rBuilder, const std::array<std::uint32_t, N>& a_rWords)
{
    for (std::uint32_t u : a_rWords)
        a_rBuilder.U32(u);
}
} // namespace

std::vector<std::uint8_t> oLegacyInterfaceShopData(const oSLegacyInterfaceShop& a_rShop)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyInterfaceBaseData(a_rShop.m_oBase));
    o.U32(a_rShop.m_uKeptA).U32(a_rShop.m_uItemPictures);
    CollectionWords(o, a_rShop.m_auItemButtons);
    o.U32(a_rShop.m_uItemTextA).U32(a_rShop.m_uItemTextB).U32(a_rShop.m_uOwnedMark).U32(a_rShop.m_uKeptB);
    CollectionWords(o, a_rShop.m_auKept);
    CollectionWords(o, a_rShop.m_auPrices);
    o.U32(a_rShop.m_uPriceVariable);
    CollectionWords(o, a_rShop.m_auColours);
    return o.Take();
}
