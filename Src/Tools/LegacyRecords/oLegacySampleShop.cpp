/*
 * Appends one shop to a level: two leaves at the same spot, the shop's hook, a life for it and a
 * bundle that puts that life at the head of the service's list. Shop and life name each other, so
 * their references are worked out from the current object counts before either is added. Another
 * object added to those classes in between would leave the stored references pointing at the wrong
 * one.
 */
#include "Tools/LegacyRecords/oLegacySampleShop.h"

#include "Tools/LegacyRecords/oLegacyMecaRecords.h"
#include "Tools/LegacyRecords/oLegacySampleInterface.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacyShopRecords.h"

namespace
{
// The reference the next object of a class of the level gets.
std::uint32_t SampleShopNext(const std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                             std::uint16_t a_uClassId)
{
    std::uint32_t uCount = 0;
    for (const oSLegacyClassRecords& r : a_rLevel)
        if (r.m_uCategory == a_uCategory && r.m_uClassId == a_uClassId)
            uCount = std::uint32_t(r.m_vObjects.size());
    return oLegacyRef(a_uCategory, a_uClassId, uCount);
}

// The menu manager's menu count: the index the next menu gets.
std::int32_t SampleShopNextMenu(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const std::vector<std::uint8_t>* pMenus = oLegacyClassObject(a_rLevel, 13, 17);
    const std::uint32_t uScene = pMenus ? oLegacyRecordWord(*pMenus, 0) : oLegacyNoRef;
    // A reference holds the category in bits 0-5, the class id in bits 6-16 and the object index
    // from bit 17: 11010 is category 2, class 172, object 0.
    const std::vector<std::uint8_t>* pScene =
        uScene == oLegacyNoRef ? nullptr
                               : oLegacyClassObject(a_rLevel, std::uint8_t(uScene & 0x3F),
                                                    std::uint16_t((uScene >> 6) & 0x7FF), uScene >> 17);
    return pScene ? std::int32_t(oLegacyRecordWord(*pScene, 8)) : -1;
}

oSLegacyLeafRecord SampleShopLeaf()
{
    oSLegacyLeafRecord o;
    o.m_oMatrix.m_afPosition[0] = oLegacySampleShopX;
    o.m_oMatrix.m_afPosition[2] = oLegacySampleShopZ;
    o.m_oMatrix.m_uFlags = 3;
    return o;
}

constexpr std::uint8_t SampleShopNoSector = 254;
} // namespace

void oLegacyAddSampleShop(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    if (!oLegacyClassObject(a_rLevel, 1, 1))
        return;
    const std::uint32_t uShop = SampleShopNext(a_rLevel, 2, 172);
    const std::uint32_t uLife = SampleShopNext(a_rLevel, 3, 59);
    const std::uint32_t uBundle = SampleShopNext(a_rLevel, 12, 3);
    // Must be read before the menu is appended, as the count is then the new menu's index. At -1
    // no menu is added and the shop stores -1.
    const std::int32_t iMenu = SampleShopNextMenu(a_rLevel);
    if (iMenu >= 0)
        oLegacySampleMenu(a_rLevel, "TorvikShop", {}, 0);

    oSLegacyTorvikShopRecord oShop;
    oShop.m_oHook = {oLegacyNoRef, 0, uLife, oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleShopLeaf()))};
    oShop.m_uPartnerNode = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleShopLeaf()));
    oShop.m_iMenuIndex = iMenu;
    oShop.m_fOfferDistance = oLegacySampleShopOfferDistance;
    // Slots are item numbers, the set bits of oLegacySampleShopItems: 0, 3 and 6.
    oShop.m_aiPrices[0] = oLegacySampleShopPrices[0];
    oShop.m_aiPrices[3] = oLegacySampleShopPrices[1];
    oShop.m_aiPrices[6] = oLegacySampleShopPrices[2];
    oShop.m_auAmounts = {oLegacySampleShopAmount, oLegacySampleShopAmount, oLegacySampleShopAmount};
    oShop.m_aiItemTexts.fill(-1);
    oShop.m_aiItemTexts[0] = oLegacySampleShopItemTexts[0];
    oShop.m_aiItemTexts[3] = oLegacySampleShopItemTexts[1];
    oShop.m_aiItemTexts[6] = oLegacySampleShopItemTexts[2];
    // The hero's and the partner's places in front of the keeper.
    oShop.m_afHeroPoint = {-0.7f, 0.0f, 1.5f};
    oShop.m_afPartnerPoint = {0.7f, 0.0f, 1.5f};
    oLegacyAddClassObject(a_rLevel, 2, 172, 1, oLegacyTorvikShopData(oShop));

    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uShop, oLegacyNoRef, SampleShopNoSector));
    // The new bundle must take the old head as its next before word 0 is overwritten, or the
    // earlier bundles drop off the list. The record is looked up afresh because adding objects may
    // move it.
    const std::uint32_t uOldFirst = oLegacyRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0);
    oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 100, oLegacyNoRef, uLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}
