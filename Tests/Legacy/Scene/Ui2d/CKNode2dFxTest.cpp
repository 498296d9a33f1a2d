#include "KUi2dTestHelpers.h"
#include "KUi2dPartTestHelpers.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CKNode2dFx.h"

#include <vector>

namespace
{
float s_fNode2dFxStep = 0.1f;

// The 2D manager's main scene holding a title; a picture for the effect;
// legacy frames of s_fNode2dFxStep seconds.
class CKNode2dFxTest : public KUi2dTest
{
protected:
    void SetUp() override
    {
        KUi2dTest::SetUp();
        m_oMain.Enable();
        m_pManager->SetScenes(&m_oMain, nullptr, nullptr);
        ASSERT_EQ(0, m_oMain.AppendNode2d(&m_oTitle));
        ASSERT_TRUE(m_oPicture.ResetBrush());
        m_oTime.Init(nullptr);
        s_fNode2dFxStep = 0.1f;
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return s_fNode2dFxStep; };
    }
    void TearDown() override
    {
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        m_oMain.Clear();
        m_pManager->SetScenes(nullptr, nullptr, nullptr);
        m_oPicture.Clear();
        m_oTitle.Clear();
        KUi2dTest::TearDown();
    }
    void Frame(IKFx& a_rFx)
    {
        m_oTime.Update();
        a_rFx.Update(&m_oTime);
    }

    CScene2d m_oMain;
    CBillboard2d m_oTitle;
    CBillboard2d m_oPicture;
    CKTime m_oTime;
};
} // namespace

TEST_F(CKNode2dFxTest, AFlashGrowsFromSmallThenFadesAndStopsOnceClear)
{
    CSFlashFxParams oOwner;
    oOwner.m_fSize = 0.4f;
    oOwner.m_fGrowth = 0.5f;
    oOwner.m_fFade = 600.0f;
    oOwner.m_oColour = GfxRGBA{255, 255, 255, 255};
    oOwner.m_uFlags = CSFlashFxParams::FlagFromSmall;
    CKFlashNode2dFx oFlash;
    oFlash.SetNode(&m_oPicture);
    oFlash.SetParams(&oOwner);
    oFlash.Start();
    EXPECT_TRUE(oFlash.IsPlaying());
    EXPECT_FALSE(oFlash.IsIdle());
    EXPECT_EQ(&m_oPicture, m_oMain.GetLast());
    EXPECT_FLOAT_EQ(0.01f, m_oPicture.GetWidth());
    EXPECT_EQ(0.5f, m_oPicture.GetX());
    EXPECT_TRUE(m_oPicture.WidthFollowsScreen());
    // 0.06, 0.11, ... 0.36: not past the size yet, so no fade.
    for (int i = 1; i <= 7; ++i)
    {
        Frame(oFlash);
        EXPECT_NEAR(0.01f + 0.05f * float(i), oFlash.GetWidth(), 1e-5f) << i;
        EXPECT_EQ(255, m_oPicture.GetColour().m_uAlpha) << i;
    }
    // 0.41: fading by 60 a frame, 255, 195, 135, 75, 15, then 0.
    const int aiAlpha[] = {195, 135, 75, 15, 0};
    for (int iAlpha : aiAlpha)
    {
        Frame(oFlash);
        EXPECT_EQ(iAlpha, m_oPicture.GetColour().m_uAlpha);
        EXPECT_TRUE(oFlash.IsPlaying());
    }
    EXPECT_EQ(0, KUi2dCornerColour(m_oPicture.GetBrush()).m_uAlpha);
    Frame(oFlash);
    EXPECT_FALSE(oFlash.IsPlaying());
    EXPECT_TRUE(oFlash.IsIdle());
    EXPECT_EQ(nullptr, m_oPicture.GetParent());
    // Stopped with a fresh brush in the picture's colour.
    ASSERT_NE(nullptr, m_oPicture.GetBrush());
}

TEST_F(CKNode2dFxTest, AFlashAtItsSizeFadesFromTheFirstUpdate)
{
    struct SCase
    {
        float m_fFade;
        int m_iAfter;
    };
    // Fades below 0 take nothing off; one larger than what is left clears it.
    const SCase aCases[] = {{600.0f, 195}, {-50.0f, 255}, {1.0e30f, 0}};
    for (const SCase& c : aCases)
    {
        CSFlashFxParams oOwner;
        oOwner.m_fSize = 0.3f;
        oOwner.m_fStartHeight = 0.2f;
        oOwner.m_fGrowth = 0.1f;
        oOwner.m_fFade = c.m_fFade;
        oOwner.m_oColour = GfxRGBA{9, 8, 7, 255};
        CKFlashNode2dFx oFlash;
        oFlash.SetNode(&m_oPicture);
        oFlash.SetParams(&oOwner);
        oFlash.Start();
        EXPECT_FLOAT_EQ(0.3f, m_oPicture.GetWidth());
        EXPECT_FLOAT_EQ(0.2f, m_oPicture.GetHeight());
        Frame(oFlash);
        EXPECT_EQ(c.m_iAfter, m_oPicture.GetColour().m_uAlpha) << c.m_fFade;
        EXPECT_EQ(9, m_oPicture.GetColour().m_uRed);
        oFlash.Stop();
    }
}

TEST_F(CKNode2dFxTest, AFilterCoversTheScreenAndFadesTowardsItsTarget)
{
    s_fNode2dFxStep = 0.02f;
    CSFilterFxParams oOwner;
    oOwner.m_fSpeed = 1.0f;
    oOwner.m_oStart = GfxRGBA{0, 0, 0, 0};
    oOwner.m_oTarget = GfxRGBA{0, 0, 0, 255};
    CKFilterNode2dFx oFilter;
    oFilter.SetNode(&m_oPicture);
    oFilter.SetParams(&oOwner);
    oFilter.Start();
    EXPECT_FLOAT_EQ(1.0f, m_oPicture.GetWidth());
    EXPECT_FLOAT_EQ(1.0f, m_oPicture.GetHeight());
    EXPECT_TRUE(m_oPicture.WidthFollowsScreen());
    EXPECT_TRUE(KUi2dSameColour(GfxRGBA{255, 255, 255, 255}, m_oPicture.GetColour()));
    Frame(oFilter);
    EXPECT_GE(m_oPicture.GetColour().m_uAlpha, 4);
    EXPECT_LE(m_oPicture.GetColour().m_uAlpha, 5);
    EXPECT_EQ(0, m_oPicture.GetColour().m_uRed);
    for (int i = 0; i < 100; ++i)
        Frame(oFilter);
    EXPECT_EQ(255, m_oPicture.GetColour().m_uAlpha);
    EXPECT_TRUE(oFilter.IsPlaying());

    // Paused it leaves the main scene; resumed it comes back in front.
    oFilter.Pause();
    EXPECT_EQ(nullptr, m_oPicture.GetParent());
    CBillboard2d oLater;
    ASSERT_EQ(1, m_oMain.AppendNode2d(&oLater));
    oFilter.Resume();
    EXPECT_EQ(&m_oPicture, m_oMain.GetLast());
    oFilter.Stop();
    EXPECT_TRUE(oFilter.IsIdle());
    EXPECT_EQ(nullptr, m_oPicture.GetParent());
    m_oMain.RemoveNode2d(&oLater);
}
