/*
 * Checks how a picture is placed, drawn and kept alive, using fake textures whose stored width and
 * height are what the toolkit is told. The first test works on bare windows; the later ones use a
 * fixture that registers the resource calls and can render a desktop into a logging drawer. A
 * drawn picture leaves a line saying whether the 2D path or the material path was taken. Retain
 * and release calls land in a counter on the fake itself, so ownership is checked by reading that
 * number.
 */
#include "Engine/UiToolkit/oCUIPicture.h"

#include "Engine/UiToolkit/oCUIDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

TEST(oCUIPicture, AFilledPictureFollowsItsParentWhenAnchored)
{
    // Filling goes through the window's own geometry: anchored, the picture
    // keeps the parent's client area as the parent is resized; loose, it
    // keeps the size it took.
    oCUIWindow oParent;
    oParent.SetSize(640, 480);
    // The inset of 10 is taken from the width, which leaves a client area of 630 by 480 for both
    // pictures to fill.
    oParent.SetInsets(10, 0, 0, 0);
    int iTexture = 0;
    oCUIPicture* pAnchored = oParent.AddPicture(&iTexture);
    oCUIPicture* pLoose = oParent.AddPicture(nullptr);
    ASSERT_EQ(oParent.GetChildren().Count(), 2u);
    EXPECT_EQ(pAnchored->GetTexture(), &iTexture);
    pAnchored->SetPosition(5, 5);
    pAnchored->FillParent(true);
    pLoose->FillParent(false);
    EXPECT_EQ(pAnchored->m_iX, 0);
    EXPECT_EQ(pAnchored->m_iWidth, 630);
    EXPECT_EQ(pAnchored->m_iHeight, 480);
    EXPECT_EQ(pAnchored->m_uAnchors, oCUIWindow::AnchorsFill);
    EXPECT_FALSE(pAnchored->m_bAutoWidth || pAnchored->m_bAutoHeight);
    // Only the anchored picture follows: 800 - 10 = 790 wide and 400 high.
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

namespace
{
// Textures of the tests: their size is their value; a negative value is a
// texture still loading.
struct oSFakeTexture
{
    int32_t m_iWidth = 0, m_iHeight = 0;
    // Starts at 0. A missing release leaves it above the expected number, and an unpaired one
    // takes it to -1.
    int32_t m_iReferences = 0;
};

bool FakeTextureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    const oSFakeTexture* pTexture = static_cast<const oSFakeTexture*>(a_pTexture);
    // Only a negative width means loading. A size of 0 by 0 is reported as known, which makes the
    // empty texture a case of its own. The pointer is read unchecked, so it must point to a fake.
    if (pTexture->m_iWidth < 0)
        return false;
    a_riWidth = pTexture->m_iWidth;
    a_riHeight = pTexture->m_iHeight;
    return true;
}
void RetainFake(void* a_p) { ++static_cast<oSFakeTexture*>(a_p)->m_iReferences; }
void ReleaseFake(void* a_p) { --static_cast<oSFakeTexture*>(a_p)->m_iReferences; }

class oCPictureDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    // Logged so that a picture drawn by this call instead of by its corners would fail the
    // comparison.
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override { m_vLog.push_back("whole"); }
    void DrawTextureCorners(void* a_pTexture, const float a_afCorners[8], int32_t a_iX, int32_t a_iY,
                            int32_t a_iWidth, int32_t a_iHeight, const oCColor& a_rColor) override
    {
        char ac[200];
        std::snprintf(ac, sizeof(ac), "quad %p %d,%d %dx%d [%g %g %g %g %g %g %g %g] (%g %g %g %g)", a_pTexture,
                      a_iX, a_iY, a_iWidth, a_iHeight, a_afCorners[0], a_afCorners[1], a_afCorners[2],
                      a_afCorners[3], a_afCorners[4], a_afCorners[5], a_afCorners[6], a_afCorners[7],
                      a_rColor.m_fR, a_rColor.m_fG, a_rColor.m_fB, a_rColor.m_fA);
        m_vLog.push_back(ac);
    }
    void DrawMaterialQuad(void* a_pMaterial, void* a_pTexture, const float a_afCorners[8], float a_fLeft,
                          float a_fTop, float a_fRight, float a_fBottom, const oCColor& a_rColor) override
    {
        char ac[200];
        // Two of the eight corner values are enough here: index 2 is the right edge across and
        // index 5 the bottom edge down.
        std::snprintf(ac, sizeof(ac), "material %p %p %g,%g-%g,%g [%g %g] (%g)", a_pMaterial, a_pTexture, a_fLeft,
                      a_fTop, a_fRight, a_fBottom, a_afCorners[2], a_afCorners[5], a_rColor.m_fA);
        m_vLog.push_back(ac);
    }
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    std::vector<std::string> m_vLog;
};

struct oSPictureFixture
{
    oSPictureFixture()
    {
        oSUIWindowResourceCalls oCalls;
        oCalls.m_pfnGetTextureSize = &FakeTextureSize;
        oCalls.m_pfnRetainTexture = oCalls.m_pfnRetainMaterial = &RetainFake;
        oCalls.m_pfnReleaseTexture = oCalls.m_pfnReleaseMaterial = &ReleaseFake;
        oSetUIWindowResourceCalls(&oCalls);
        m_oDesktop.SetSize(800, 600);
        m_pFrame = m_oDesktop.CreateChild<oCUIWindow>();
        m_pFrame->SetPosition(100, 50);
        m_pFrame->SetSize(600, 500);
    }
    // The desktop is destroyed after this body, when the calls are already unset; pictures still
    // in it give back their references through the calls they took them with. The fakes must
    // therefore outlive the fixture, so a test has to declare them before it.
    ~oSPictureFixture() { oSetUIWindowResourceCalls(nullptr); }
    // A new drawer for each frame, so the log never holds lines of an earlier one.
    std::vector<std::string> Draw()
    {
        oCPictureDrawer oDrawer;
        oDrawer.m_aiClipRect[2] = 800;
        oDrawer.m_aiClipRect[3] = 600;
        m_oDesktop.Render(oDrawer);
        return oDrawer.m_vLog;
    }
    // Uses the same %p as the drawer, whose text depends on the platform, so the expected lines
    // match wherever the test runs.
    static std::string Name(const void* a_p)
    {
        char ac[32];
        std::snprintf(ac, sizeof(ac), "%p", a_p);
        return ac;
    }
    oCUIDesktop m_oDesktop;
    // A plain window with its insets of 5: the picture's place is inside.
    oCUIWindow* m_pFrame = nullptr;
};
} // namespace

TEST(oCUIPicture, DrawsItsCornersOverItsWholeWindowInTheTintTimesTheEffectiveAlpha)
{
    oSFakeTexture oTexture{200, 100};
    oSPictureFixture oFixture;
    oCUIPicture* pPicture = oFixture.m_pFrame->AddPicture(&oTexture);
    EXPECT_EQ(pPicture->m_iWidth, 200) << "sized to the loaded texture";
    EXPECT_EQ(pPicture->GetInnerWidth(), 200) << "no insets";
    pPicture->SetPosition(10, 20);
    pPicture->m_oTint = oCColor(1.0f, 0.5f, 0.25f, 0.5f);
    oFixture.m_pFrame->m_fAlpha = 0.5f;
    const std::string sTexture = oSPictureFixture::Name(&oTexture);
    // Across 100 + 5 + 10 = 115 and down 50 + 5 + 20 = 75: frame, inset, picture. The alpha is the
    // tint's 0.5 times the frame's 0.5.
    EXPECT_EQ(oFixture.Draw(),
              std::vector<std::string>{"quad " + sTexture + " 115,75 200x100 [0 0 1 0 1 1 0 1] (1 0.5 0.25 0.25)"});
    // The corners as set, from pixels of the texture.
    const float afPoints[8] = {20.0f, 10.0f, 180.0f, 0.0f, 200.0f, 100.0f, 0.0f, 50.0f};
    // Pixels are divided by the texture's 200 by 100: 20,10 becomes 0.1,0.1 and 180,0 becomes
    // 0.9,0.
    pPicture->SetCornerPixels(afPoints, &oTexture);
    oFixture.m_pFrame->m_fAlpha = 1.0f;
    EXPECT_EQ(oFixture.Draw(), std::vector<std::string>{"quad " + sTexture +
                                                        " 115,75 200x100 [0.1 0.1 0.9 0 1 1 0 0.5] (1 0.5 0.25 0.5)"});
}

TEST(oCUIPicture, DrawsNothingWithoutATextureOrWhileItLoads)
{
    oSFakeTexture oLoading{-1, -1};
    oSFakeTexture oEmpty{0, 0};
    oSPictureFixture oFixture;
    for (void* pTexture : {static_cast<void*>(nullptr), static_cast<void*>(&oLoading), static_cast<void*>(&oEmpty)})
    {
        oCUIPicture* pPicture = oFixture.m_pFrame->AddPicture(pTexture);
        // Given an area by hand, so an empty log comes from the texture and not from a picture of
        // no size.
        pPicture->SetSize(50, 50);
        EXPECT_TRUE(oFixture.Draw().empty()) << pTexture;
        // Removed before the next case, so each frame holds one picture.
        pPicture->CloseAndDelete();
    }
    // Once loaded the same picture shows.
    oCUIPicture* pPicture = oFixture.m_pFrame->AddPicture(&oLoading);
    pPicture->SetSize(50, 50);
    // Only the fake changes; the picture is not told, so it has to ask for the size again when it
    // draws.
    oLoading.m_iWidth = oLoading.m_iHeight = 8;
    EXPECT_EQ(oFixture.Draw().size(), 1u);
}

TEST(oCUIPicture, WithAMaterialDrawsTheMaterialQuadInTheDesktopsDeviceCoordinates)
{
    oSFakeTexture oTexture{64, 64};
    oSFakeTexture oMaterial;
    oSPictureFixture oFixture;
    oCUIPicture* pPicture = oFixture.m_pFrame->AddPicture(&oTexture);
    // Client area from (200, 150) to (600, 450) on the 800 x 600 desktop.
    pPicture->SetPosition(95, 95);
    pPicture->SetSize(400, 300);
    pPicture->SetPixelRect(0.0f, 0.0f, 32.0f, 16.0f, &oTexture);
    pPicture->SetMaterial(&oMaterial);
    EXPECT_EQ(oMaterial.m_iReferences, 1);
    pPicture->m_oTint.m_fA = 0.75f;
    const std::string sNames = oSPictureFixture::Name(&oMaterial) + " " + oSPictureFixture::Name(&oTexture);
    // Device coordinates run from -1 to 1 with up positive: 200 / 800 * 2 - 1 = -0.5 for the left
    // edge and 1 - 150 / 600 * 2 = 0.5 for the top. The texture part is 32 / 64 by 16 / 64.
    EXPECT_EQ(oFixture.Draw(), std::vector<std::string>{"material " + sNames + " -0.5,0.5-0.5,-0.5 [0.5 0.25] (0.75)"});
    // A desktop without area has no device coordinates.
    oFixture.m_oDesktop.SetSize(0, 600);
    EXPECT_TRUE(oFixture.Draw().empty());
    // Without the material the 2D drawer draws again.
    oFixture.m_oDesktop.SetSize(800, 600);
    pPicture->SetMaterial(nullptr);
    EXPECT_EQ(oMaterial.m_iReferences, 0);
    ASSERT_EQ(oFixture.Draw().size(), 1u);
    // rfind from position 0 can only match at the start, so a result of 0 means the line begins
    // with the word.
    EXPECT_EQ(oFixture.Draw()[0].rfind("quad ", 0), 0u);
}

TEST(oCUIPicture, CornerPixelsNeedTheTexturesSize)
{
    oSFakeTexture oLoading{-1, -1};
    oSFakeTexture oSkin{196, 326};
    // Needed for its resource calls only; the picture stands outside its desktop.
    oSPictureFixture oFixture;
    oCUIPicture oPicture;
    const std::vector<float> vDefault(oPicture.m_afCorners, oPicture.m_afCorners + 8);
    oPicture.SetPixelRect(0.0f, 0.0f, 10.0f, 10.0f, &oLoading);
    oPicture.SetPixelRect(0.0f, 0.0f, 10.0f, 10.0f, nullptr);
    EXPECT_EQ(std::vector<float>(oPicture.m_afCorners, oPicture.m_afCorners + 8), vDefault) << "left as they were";
    // The check box's ticked cell: x 25, y 301, 25 by 25 of the skin.
    oPicture.SetPixelRect(25.0f, 301.0f, 25.0f, 25.0f, &oSkin);
    // The corners go round from the top left: top right, bottom right, bottom left. The bottom is
    // exactly 1, since 301 + 25 = 326 is the full height.
    const float afExpected[8] = {25.0f / 196, 301.0f / 326, 50.0f / 196, 301.0f / 326,
                                 50.0f / 196, 1.0f,         25.0f / 196, 1.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(oPicture.m_afCorners[i], afExpected[i]) << i;
}

TEST(oCUIPicture, HoldsOneReferenceOnWhatItShowsThroughTheCallsItTookItWith)
{
    oSFakeTexture oFirst{4, 4}, oSecond{4, 4}, oMaterial;
    {
        oSPictureFixture oFixture;
        oCUIPicture* pPicture = oFixture.m_pFrame->AddPicture(&oFirst);
        EXPECT_EQ(oFirst.m_iReferences, 1);
        pPicture->SetTexture(&oFirst);
        EXPECT_EQ(oFirst.m_iReferences, 1) << "the same texture again takes nothing more";
        pPicture->SetTexture(&oSecond);
        EXPECT_EQ(oFirst.m_iReferences, 0);
        EXPECT_EQ(oSecond.m_iReferences, 1);
        pPicture->SetMaterial(&oMaterial);
        // The calls go away (the render side stopped): the picture still
        // gives back what it took, through the calls it took it with.
        oSetUIWindowResourceCalls(nullptr);
        pPicture->CloseAndDelete();
        EXPECT_EQ(oSecond.m_iReferences, 0);
        EXPECT_EQ(oMaterial.m_iReferences, 0);
    }
    // Taken without calls, nothing is given back once calls exist.
    oCUIPicture* pLoose = new oCUIPicture();
    // No calls are registered at this point, so the picture takes the texture without a reference.
    pLoose->SetTexture(&oFirst);
    oSPictureFixture oLater;
    delete pLoose;
    // Giving back what was not taken would leave -1 here.
    EXPECT_EQ(oFirst.m_iReferences, 0);
}
