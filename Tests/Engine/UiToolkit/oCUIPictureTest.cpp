#include "Engine/UiToolkit/oCUIPicture.h"

#include <gtest/gtest.h>

TEST(oCUIPicture, AFilledPictureFollowsItsParentWhenAnchored)
{
    // Filling goes through the window's own geometry: anchored, the picture
    // keeps the parent's client area as the parent is resized; loose, it
    // keeps the size it took.
    oCUIWindow oParent;
    oParent.SetSize(640, 480);
    oParent.SetInsets(10, 0, 0, 0);
    int iTexture = 0;
    oCUIPicture* pAnchored = oParent.AddPicture(&iTexture);
    oCUIPicture* pLoose = oParent.AddPicture(nullptr);
    ASSERT_EQ(oParent.GetChildren().Count(), 2u);
    EXPECT_EQ(pAnchored->m_pTexture, &iTexture);
    pAnchored->SetPosition(5, 5);
    pAnchored->FillParent(true);
    pLoose->FillParent(false);
    EXPECT_EQ(pAnchored->m_iX, 0);
    EXPECT_EQ(pAnchored->m_iWidth, 630);
    EXPECT_EQ(pAnchored->m_iHeight, 480);
    EXPECT_EQ(pAnchored->m_uAnchors, oCUIWindow::AnchorsFill);
    EXPECT_FALSE(pAnchored->m_bAutoWidth || pAnchored->m_bAutoHeight);
    oParent.SetSize(800, 400);
    EXPECT_EQ(pAnchored->m_iWidth, 790);
    EXPECT_EQ(pAnchored->m_iHeight, 400);
    EXPECT_EQ(pLoose->m_iWidth, 630);
    EXPECT_EQ(pLoose->m_iHeight, 480);
    // A window without parent keeps its place.
    oCUIPicture oAlone;
    oAlone.SetSize(3, 3);
    oAlone.FillParent(true);
    EXPECT_EQ(oAlone.m_iWidth, 3);
}
