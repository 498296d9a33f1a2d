/*
 * Writes a shop description as one byte vector: the finished hook record goes in first, then each
 * field at its full width. The sequence of calls is the layout, as no names, offsets or array
 * counts are written between fields. Moving or dropping a call therefore shifts everything behind
 * it. Two small helpers cover the fixed-size arrays.
 */
#include "Tools/LegacyRecords/oLegacyShopRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// N comes from the argument, so the array's declared length alone decides how many floats are
// written.
template<std::size_t N>
void ShopFloats(oCLegacyRecordBuilder& a_rOut, const std::array<float, N>& a_rValues)
{
    for (float f : a_rValues)
        a_rOut.F32(f);
}

template<std::size_t N>
void ShopInts(oCLegacyRecordBuilder& a_rOut, const std::array<std::int32_t, N>& a_rValues)
{
    // The cast keeps the bit pattern, so -1 is written as 0xFFFFFFFF.
    for (std::int32_t i : a_rValues)
        a_rOut.U32(std::uint32_t(i));
}
} // namespace

std::vector<std::uint8_t> oLegacyTorvikShopData(const oSLegacyTorvikShopRecord& a_rShop)
{
    oCLegacyRecordBuilder oOut;
    oOut.Bytes(oLegacyHookData(a_rShop.m_oHook));
    oOut.U32(a_rShop.m_uPartnerNode).U32(a_rShop.m_uKeeperAnims).U32(a_rShop.m_uPartnerAnims).U32(a_rShop.m_uSounds);
    oOut.U32(a_rShop.m_uItemList);
    for (std::uint32_t u : a_rShop.m_auPanels)
        oOut.U32(u);
    oOut.U32(a_rShop.m_uTopBar).U32(a_rShop.m_uBottomBar);
    oOut.F32(a_rShop.m_fBarHeight).F32(a_rShop.m_fBarSlideTime).F32(a_rShop.m_fBarOffset).F32(a_rShop.m_fIconHeight);
    ShopFloats(oOut, a_rShop.m_afReserved);
    oOut.F32(a_rShop.m_fOfferDistance);
    oOut.U32(std::uint32_t(a_rShop.m_iWelcomeSequence)).U32(std::uint32_t(a_rShop.m_iGoodbyeSequence));
    oOut.U32(std::uint32_t(a_rShop.m_iMenuIndex)).U32(std::uint32_t(a_rShop.m_iOwnedSequence));
    ShopInts(oOut, a_rShop.m_aiPoorSequences);
    oOut.U32(std::uint32_t(a_rShop.m_iFullHealthSequence)).U32(std::uint32_t(a_rShop.m_iFullHeartsSequence));
    ShopInts(oOut, a_rShop.m_aiItemTexts);
    oOut.U32(std::uint32_t(a_rShop.m_iPriceVariable));
    ShopInts(oOut, a_rShop.m_aiAmountVariables);
    ShopInts(oOut, a_rShop.m_aiPriceVariables);
    ShopInts(oOut, a_rShop.m_aiPrices);
    // The amounts are single bytes and no padding is added after them: the camera reference starts
    // directly behind the third byte.
    for (std::uint8_t u : a_rShop.m_auAmounts)
        oOut.U8(u);
    oOut.U32(a_rShop.m_uCamera);
    ShopFloats(oOut, a_rShop.m_afDialogueCamera);
    ShopFloats(oOut, a_rShop.m_afOpeningCamera);
    oOut.F32(a_rShop.m_fCameraBlend).F32(a_rShop.m_fOpenSoundTime).F32(a_rShop.m_fCloseSoundTime);
    oOut.U32(a_rShop.m_uGround);
    ShopFloats(oOut, a_rShop.m_afHeroPoint);
    ShopFloats(oOut, a_rShop.m_afPartnerPoint);
    oOut.F32(a_rShop.m_fItemStep).F32(a_rShop.m_fBuyDrop).F32(a_rShop.m_fScrollSpeed).F32(a_rShop.m_fBuySpeed);
    return oOut.Take();
}
