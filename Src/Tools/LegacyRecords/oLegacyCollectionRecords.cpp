/*
 * Turns plain descriptions of five front-end screens into record bytes. Each screen function
 * starts its own builder, puts the bytes of oLegacyInterfaceBaseData first, appends the screen's
 * own fields and hands the buffer over with Take. Nothing is written between those fields to name
 * or count them, so the order of the calls is the layout, and moving one call shifts everything
 * after it.
 */
#include "Tools/LegacyRecords/oLegacyCollectionRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// N comes from the array's type, so the number of words is fixed when compiling and no count goes
// into the record. Changing an array's size in the header therefore changes the record's layout.
template<std::size_t N>
void CollectionWords(oCLegacyRecordBuilder& a_rBuilder, const std::array<std::uint32_t, N>& a_rWords)
{
    for (std::uint32_t u : a_rWords)
        a_rBuilder.U32(u);
}
} // namespace

// After the base come 47 words, 188 bytes: 2 + 9 + 4 + 18 + 9 + 1 + 4.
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
    // The kept blocks are copied byte for byte and still take their full size when left at zero,
    // which holds the later fields at their offsets.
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

std::vector<std::uint8_t> oLegacyInterfaceEvolutionData(const oSLegacyInterfaceEvolution& a_rEvolution)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyInterfaceBaseData(a_rEvolution.m_oBase));
    CollectionWords(o, a_rEvolution.m_auRefs);
    o.Bytes(a_rEvolution.m_auKept.data(), a_rEvolution.m_auKept.size());
    return o.Take();
}

std::vector<std::uint8_t> oLegacyInterfaceClothData(const oSLegacyInterfaceCloth& a_rCloth)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyInterfaceBaseData(a_rCloth.m_oBase));
    CollectionWords(o, a_rCloth.m_auRefs);
    for (float f : a_rCloth.m_afValues)
        o.F32(f);
    for (float f : a_rCloth.m_afPlaces)
        o.F32(f);
    o.U32(a_rCloth.m_uUnlockedColour).U32(a_rCloth.m_uLockedColour);
    o.Bytes(a_rCloth.m_auKept.data(), a_rCloth.m_auKept.size());
    CollectionWords(o, a_rCloth.m_auKeptWords);
    // These words come last because their number varies and no count precedes them: only the
    // record's length tells how many there are. The fixed part after the base is 204 bytes, so
    // three variables make it 216.
    for (std::uint32_t u : a_rCloth.m_vNeededVariables)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyInterfaceDemoData(const oSLegacyInterfaceDemo& a_rDemo)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyInterfaceBaseData(a_rDemo.m_oBase));
    CollectionWords(o, a_rDemo.m_auChapterButtons);
    o.U32(a_rDemo.m_uLegend).U32(a_rDemo.m_uStartA).U32(a_rDemo.m_uStartB);
    o.F32(a_rDemo.m_fSlideSpeed).F32(a_rDemo.m_fPulseSpeed).F32(a_rDemo.m_fSlideDistance).U32(a_rDemo.m_uPulseColour);
    return o.Take();
}
