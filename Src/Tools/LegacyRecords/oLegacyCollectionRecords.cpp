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

std::vector<std::uint8_t> oLegacyInterfaceGalleryData(const oSLegacyInterfaceGallery& a_rGallery)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyInterfaceBaseData(a_rGallery.m_oBase));
    CollectionWords(o, a_rGallery.m_auRefs);
    o.Bytes(a_rGallery.m_auKeptA.data(), a_rGallery.m_auKeptA.size());
    o.Bytes(a_rGallery.m_auKeptB.data(), a_rGallery.m_auKeptB.size());
    o.U32(a_rGallery.m_uPictureVariable);
    o.Bytes(a_rGallery.m_auKeptC.data(), a_rGallery.m_auKeptC.size());
    o.U32(a_rGallery.m_uMoneyVariable).U32(a_rGallery.m_uPriceVariable);
    CollectionWords(o, a_rGallery.m_auPrices);
    o.Bytes(a_rGallery.m_auKeptD.data(), a_rGallery.m_auKeptD.size());
    o.U32(a_rGallery.m_uKeptE).F32(a_rGallery.m_fModelTurnSpeed);
    return o.Take();
}
