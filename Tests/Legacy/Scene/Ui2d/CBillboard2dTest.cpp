/*
 * Checks single picture nodes and picture lists against the 2D manager of a started renderer. The
 * fixture fixes the aspect at 1.6, and the expected rectangles and steps are worked out from that
 * number. Single pictures come from the legacy factory and go back to it in TearDown, while lists
 * are locals of each test. Drawing is observed through a batch sink that notes where each batch
 * lands, and loading through byte records built in memory.
 */
#include "KUi2dTestHelpers.h"
#include "KUi2dPartTestHelpers.h"

#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Tools/LegacyRecords/oLegacyUi2dPartRecords.h"

#include <vector>

namespace
{
// The 2D manager of a started renderer at aspect 1.6, the pictures made by
// the factory.
class CBillboard2dTest : public KUi2dTest
{
protected:
    void SetUp() override
    {
        KUi2dTest::SetUp();
        m_pManager->SetAspect(1.6f);
    }
    template<class T>
    T* Make(int a_iClassId)
    {
        auto* p = dynamic_cast<T*>(oGetLegacyFactory()->Create(13, a_iClassId));
        m_vMade.push_back(p);
        return p;
    }
    void TearDown() override
    {
        for (IKBaseClass* p : m_vMade)
            oGetLegacyFactory()->Destroy(p);
        KUi2dTest::TearDown();
    }
    static int LoadList(CBillboardList2d& a_rList, const oSLegacyBillboardListPart& a_rPart)
    {
        // A node part of zeros (28 bytes), then the list part.
        std::vector<std::uint8_t> vBytes(28, 0);
        // Bytes 4 to 15 are the exception to the zeros: each is 0xFF, so a signed field there
        // reads as -1.
        for (int i = 4; i < 16; ++i)
            vBytes[std::size_t(i)] = 0xFF;
        const std::vector<std::uint8_t> vPart = oLegacyBillboardListPart(a_rPart);
        vBytes.insert(vBytes.end(), vPart.begin(), vPart.end());
        KMemBytes oBytes(vBytes);
        return a_rList.Load(&oBytes.m_oFile, 0);
    }

    std::vector<IKBaseClass*> m_vMade;
};

// The sink is a plain function with no context argument, so its results live outside the fixture
// and a test must clear them before it draws.
std::vector<float> s_vBatchX;
void RecordBatch(const GfxIm3DVertex*, std::uint32_t, const GfxMatrix* a_pMatrix, std::uint32_t)
{
    s_vBatchX.push_back(a_pMatrix ? a_pMatrix->m_vPos.x : -1.0f);
}
} // namespace

TEST_F(CBillboard2dTest, APictureNodeTakesItsRectangleFromTheManagersAspectAndDrawsNothing)
{
    CBillboard2d* pPicture = Make<CBillboard2d>(15);
    ASSERT_NE(nullptr, pPicture);
    EXPECT_TRUE(pPicture->IsKindOf(KMakeClassWord(13, 9)));
    EXPECT_TRUE(pPicture->IsKindOf(12));
    pPicture->SetSize(0.2f, 0.1f);
    const float afCentre[2] = {0.5f, 0.5f};
    pPicture->SetPosition(afCentre);
    pPicture->SetAlign(1, 1);
    KRect2d oRect;
    pPicture->GetRect(&oRect);
    EXPECT_FLOAT_EQ(0.125f, oRect.m_fRight - oRect.m_fLeft);
    // Before this the width was divided by the aspect, 0.2 / 1.6 = 0.125; once it follows the
    // screen, 0.2 comes back unchanged.
    pPicture->SetWidthFollowsScreen(true);
    pPicture->GetRect(&oRect);
    EXPECT_FLOAT_EQ(0.2f, oRect.m_fRight - oRect.m_fLeft);
    EXPECT_FALSE(pPicture->Render(nullptr));
    pPicture->Show();
    EXPECT_TRUE(pPicture->Render(nullptr));
    ASSERT_TRUE(pPicture->ResetBrush());
    CScene2d oList;
    ASSERT_EQ(0, oList.AppendNode2d(pPicture));
    // Clear drops the brush and also takes the node out of its parent's list.
    pPicture->Clear();
    EXPECT_EQ(nullptr, pPicture->GetBrush());
    EXPECT_EQ(nullptr, pPicture->GetParent());
    EXPECT_EQ(0u, oList.GetCount());
}

TEST_F(CBillboard2dTest, ListRectanglesRunAlongTheirDirection)
{
    struct SCase
    {
        // The list grows to the right for 0, left for 1, down for 2 and up for 3, with the first
        // item centred on the position.
        std::uint8_t m_uDirection;
        bool m_bAspect;
        // Written as left, bottom, right, top. Following the screen, a sideways step is 0.1 + 0.05
        // = 0.15, so direction 0 ends at 0.55 + 2 * 0.15 = 0.85. Otherwise width and spacing are
        // both divided by 1.6, giving 0.09375. Upright steps are 0.2 + 0.05 = 0.25 in either mode.
        KRect2d m_oRect;
    };
    // Three items 0.1 x 0.2 spaced 0.05 at (0.5, 0.5), aspect 1.6: d = 0.05
    // (following the screen) or 0.03125, e = 0.1.
    const SCase aCases[] = {
        {0, true, {0.45f, 0.4f, 0.55f + 2.0f * 0.15f, 0.6f}},
        {0, false, {0.5f - 0.03125f, 0.4f, 0.5f + 0.03125f + 2.0f * (0.0625f + 0.03125f), 0.6f}},
        {1, true, {0.45f - 2.0f * 0.15f, 0.4f, 0.55f, 0.6f}},
        {2, true, {0.45f, 0.4f - 2.0f * 0.25f, 0.55f, 0.6f}},
        {3, false, {0.5f - 0.03125f, 0.4f, 0.5f + 0.03125f, 0.6f + 2.0f * 0.25f}},
        {4, true, {-1.0f, -1.0f, -1.0f, -1.0f}},
    };
    for (const SCase& c : aCases)
    {
        CBillboardList2d oList;
        const float afCentre[2] = {0.5f, 0.5f}, afSize[2] = {0.1f, 0.2f};
        oList.SetPosition(afCentre);
        oList.SetAlign(2, 2);
        oList.SetItemSize(afSize);
        oList.SetSpacing(0.05f);
        oList.SetDirection(c.m_uDirection);
        c.m_bAspect ? oList.EnableAspect() : oList.DisableAspect();
        KRect2d oEmpty;
        oList.GetRect(&oEmpty);
        EXPECT_EQ(0.5f, oEmpty.m_fLeft);
        EXPECT_EQ(0.5f, oEmpty.m_fTop);
        for (int i = 0; i < 3; ++i)
            oList.AddItem();
        // The -1 filler shows whether GetRect wrote anything: for direction 4 it must leave the
        // rectangle untouched once there are items.
        KRect2d oRect{-1.0f, -1.0f, -1.0f, -1.0f};
        oList.GetRect(&oRect);
        EXPECT_NEAR(c.m_oRect.m_fLeft, oRect.m_fLeft, 1e-6f) << int(c.m_uDirection) << c.m_bAspect;
        EXPECT_NEAR(c.m_oRect.m_fBottom, oRect.m_fBottom, 1e-6f) << int(c.m_uDirection) << c.m_bAspect;
        EXPECT_NEAR(c.m_oRect.m_fRight, oRect.m_fRight, 1e-6f) << int(c.m_uDirection) << c.m_bAspect;
        EXPECT_NEAR(c.m_oRect.m_fTop, oRect.m_fTop, 1e-6f) << int(c.m_uDirection) << c.m_bAspect;
    }
}

TEST_F(CBillboard2dTest, ListItemsAreDrawnStepsApartAndOnlyWhenVisible)
{
    CBillboardList2d oList;
    const float afSize[2] = {0.1f, 0.1f};
    oList.SetItemSize(afSize);
    oList.SetSpacing(0.05f);
    oList.EnableAspect();
    for (int i = 0; i < 4; ++i)
        oList.AddItem();
    ASSERT_TRUE(oList.HideItem(3));
    EXPECT_FALSE(oList.ShowItem(4));
    EXPECT_FALSE(oList.HideItem(4));
    EXPECT_FALSE(oList.IsItemVisible(4));
    s_vBatchX.clear();
    Gfx2dSetBatchSink(&RecordBatch);
    EXPECT_FALSE(oList.Render(nullptr));
    oList.Show();
    EXPECT_TRUE(oList.Render(nullptr));
    // The view's x unit, from the toolkit itself.
    const float fOrigin = Gfx2dGetViewMatrix()->m_vPos.x;
    // Moving by 1 inside a push and pop measures how far one unit shifts the view matrix, then
    // puts the matrix back.
    Gfx2dPush();
    Gfx2dTranslate(1.0f, 0.0f);
    const float fUnit = Gfx2dGetViewMatrix()->m_vPos.x - fOrigin;
    Gfx2dPop();
    Gfx2dSetBatchSink(nullptr);
    // With a unit of zero, the comparison below would be 0 against 0 and prove nothing.
    ASSERT_GT(std::fabs(fUnit), 0.0f);
    ASSERT_EQ(3u, s_vBatchX.size());
    // When drawn, the aspect multiplies the item width but not the spacing: 0.1 * 1.6 + 0.05 =
    // 0.21 units per step.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_NEAR((0.1f * 1.6f + 0.05f) * fUnit, s_vBatchX[i] - s_vBatchX[i - 1], 1e-4f * std::fabs(fUnit)) << i;
}

TEST_F(CBillboard2dTest, RemovingTexturesAndItemsKeepsEveryItemWithItsOwn)
{
    GfxTexture* apTextures[3] = {};
    CBillboardList2d oList;
    oList.SetTextureCount(3);
    for (std::uint32_t t = 0; t < 3; ++t)
    {
        apTextures[t] = GfxTextureCreate(nullptr);
        ASSERT_NE(nullptr, apTextures[t]);
        ASSERT_TRUE(oList.SetTexture(apTextures[t], t));
        // One reference is the test's and one the list's; the item's brush adds the third below.
        EXPECT_EQ(2, apTextures[t]->m_iRefCount);
        oList.AddItem();
        ASSERT_TRUE(oList.SetItemTexture(t, t));
        EXPECT_EQ(3, apTextures[t]->m_iRefCount);
    }
    EXPECT_FALSE(oList.SetItemTexture(3, 0));
    EXPECT_FALSE(oList.SetTexture(apTextures[0], 3));
    // Slot 2 moves down to slot 1, so item 2 changes its index but keeps its texture. Item 1 loses
    // its texture, whose count drops from 3 to 1.
    oList.RemoveTexture(1);
    EXPECT_EQ(0, oList.GetItem(0)->m_iTexture);
    EXPECT_EQ(-1, oList.GetItem(1)->m_iTexture);
    EXPECT_EQ(1, oList.GetItem(2)->m_iTexture);
    EXPECT_EQ(nullptr, oList.GetItem(1)->m_pBrush->m_pTexture);
    EXPECT_EQ(apTextures[2], oList.GetItem(2)->m_pBrush->m_pTexture);
    EXPECT_EQ(1, apTextures[1]->m_iRefCount);
    EXPECT_EQ(2u, oList.GetTextureCount());

    const float afUVs[8] = {0.5f, 0.5f, 1, 1, 1, 0, 0, 0};
    oList.SetItemUVs(2, afUVs);
    oList.RemoveItem(1);
    ASSERT_EQ(2u, oList.GetItemCount());
    EXPECT_EQ(0.5f, oList.GetItem(1)->m_aUVs[0].m_fU);
    EXPECT_EQ(0.0f, oList.GetItem(0)->m_aUVs[0].m_fU);
    EXPECT_EQ(1, oList.GetItem(1)->m_iTexture);
    oList.Clear();
    for (GfxTexture* p : apTextures)
    {
        EXPECT_EQ(1, p->m_iRefCount);
        GfxTextureRelease(p);
    }
}

TEST_F(CBillboard2dTest, ALoadedListBuildsItsItemsAndShowsThoseWithATexture)
{
    oSLegacyBillboardListPart oPart;
    oPart.m_vItems.resize(3);
    oPart.m_vItems[0].m_iTexture = 0;
    oPart.m_vItems[1].m_uVisible = 1;
    // Version 7 costs this item its brush, path and visibility, yet the list still loads and keeps
    // the item, so a loaded item may have a null m_pBrush.
    oPart.m_vItems[2].m_oBrush.m_uVersion = 7;
    oPart.m_vTextures = {""};
    oPart.m_uDirection = 2;
    oPart.m_fSpacing = 0.25f;
    CBillboardList2d oList;
    ASSERT_EQ(1, LoadList(oList, oPart));
    ASSERT_EQ(3u, oList.GetItemCount());
    EXPECT_TRUE(oList.IsItemVisible(0));
    EXPECT_TRUE(oList.IsItemVisible(1));
    EXPECT_FALSE(oList.IsItemVisible(2));
    EXPECT_NE(nullptr, oList.GetItem(0)->m_pPath);
    EXPECT_EQ(nullptr, oList.GetItem(2)->m_pBrush);
    EXPECT_EQ(nullptr, oList.GetItem(2)->m_pPath);
    EXPECT_EQ(2, oList.GetDirection());
    EXPECT_EQ(0.25f, oList.GetSpacing());
    KUi2dMemFile oOut;
    ASSERT_EQ(1, oList.Save(&oOut.m_oFile, 0));

    // Counts past the record and records cut short fail.
    oSLegacyBillboardListPart oHuge;
    oHuge.m_iItemCount = 0x7FFFFFFF;
    CBillboardList2d oRefused;
    EXPECT_EQ(0, LoadList(oRefused, oHuge));
    oSLegacyBillboardListPart oManyTextures;
    oManyTextures.m_iTextureCount = 100000;
    EXPECT_EQ(0, LoadList(oRefused, oManyTextures));
    oSLegacyBillboardListPart oNoBrush = oPart;
    // Unlike version 7 above, a missing brush fails the whole load.
    oNoBrush.m_vItems[1].m_bBrush = false;
    EXPECT_EQ(0, LoadList(oRefused, oNoBrush));
}
