#include "Engine/UiToolkit/oCUIPicture.h"

#include <gtest/gtest.h>

TEST(oCUIPicture, AddedPictureFillsItsParentAndFollowsItWhenAnchored)
{
    oCUIWindow oParent;
    oParent.SetSize(640, 480);
    oParent.SetInsets(10, 0, 0, 0);
    int iTexture = 0;
    oCUIPicture* pAnchored = oUIAddPicture(&oParent, &iTexture);
    oCUIPicture* pLoose = oUIAddPicture(&oParent, nullptr);
    ASSERT_EQ(oParent.GetChildren().Count(), 2u);
    EXPECT_EQ(pAnchored->m_pTexture, &iTexture);
    pAnchored->m_iX = 5;
    oUIFillParent(pAnchored, true);
    oUIFillParent(pLoose, false);
    EXPECT_EQ(pAnchored->m_iX, 0);
    EXPECT_EQ(pAnchored->m_iWidth, 630);
    EXPECT_EQ(pAnchored->m_iHeight, 480);
    oParent.m_iWidth = 800;
    oUIRefreshAnchored(&oParent);
    EXPECT_EQ(pAnchored->m_iWidth, 790);
    EXPECT_EQ(pLoose->m_iWidth, 630);
    // A window without parent keeps its place.
    oCUIPicture oAlone;
    oAlone.m_iWidth = 3;
    oUIFillParent(&oAlone, true);
    EXPECT_EQ(oAlone.m_iWidth, 3);
}
