#include "Engine/Render/Gl/oWindowUiPass.h"

#include "Engine/Application/oSUIManager.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include "oGlWindowTestSupport.h"

#include <GL/gl.h>

#include <vector>

// The UI pass on a real GL window: the skin frame of a window and a child
// clipped to its parent, read back from the window.
namespace
{
class UiPassGlTest : public oCGlWindowTest
{
protected:
    void SetUp() override
    {
        oCGlWindowTest::SetUp();
        m_oWindow.Create(nullptr, 128, 96, false, nullptr, true, false);
        ASSERT_TRUE(m_oWindow.HasNativeWindow());
        m_oWindow.MakeCurrent();
        // One skin frame of 196 x 43: its 6-pixel border red, its inside green.
        std::vector<uint8_t> vPixels(196 * 43 * 4);
        for (int32_t iY = 0; iY < 43; ++iY)
            for (int32_t iX = 0; iX < 196; ++iX)
            {
                const bool bBorder = iX < 6 || iX >= 190 || iY < 6 || iY >= 37;
                uint8_t* pPixel = &vPixels[size_t(iY * 196 + iX) * 4];
                pPixel[0] = bBorder ? 255 : 0;
                pPixel[1] = bBorder ? 0 : 255;
                pPixel[2] = 0;
                pPixel[3] = 255;
            }
        GLuint uName = 0;
        glGenTextures(1, &uName);
        glBindTexture(GL_TEXTURE_2D, uName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 196, 43, 0, GL_RGBA, GL_UNSIGNED_BYTE, vPixels.data());
        m_oSkin.SetSize(196, 43);
        m_oSkin.m_oHandle.m_uGlName = uName;
        m_pManager = new oSUIManager;
        m_pManager->m_pSkin->m_pTexture.Assign(&m_oSkin);
        m_pManager->m_bInitialised = true;
        m_pDesktop = m_pManager->CreateDesktop();
        m_pDesktop->SetSize(128, 96);
    }
    void TearDown() override
    {
        delete m_pManager;
        GLuint uName = m_oSkin.m_oHandle.m_uGlName;
        glDeleteTextures(1, &uName);
        m_oSkin.m_oHandle.m_uGlName = 0;
        oCGlWindowTest::TearDown();
    }
    // Red, green, blue of the pixel at (x, y) counted from the top left.
    std::vector<int> Pixel(int32_t a_iX, int32_t a_iY)
    {
        uint8_t au8[4] = {};
        glReadPixels(a_iX, 95 - a_iY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
        return {au8[0], au8[1], au8[2]};
    }
    oCUIWindow* AddWindow(oCUIWindow& a_rParent, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight)
    {
        oCUIWindow* pWindow = a_rParent.CreateChild<oCUIWindow>();
        pWindow->SetPosition(a_iX, a_iY);
        pWindow->SetSize(a_iWidth, a_iHeight);
        return pWindow;
    }

    oCGlRenderWindow m_oWindow;
    oCGlslRenderModule m_oModule;
    oCTexture m_oSkin;
    oSUIManager* m_pManager = nullptr;
    oCUIDesktop* m_pDesktop = nullptr;
};
} // namespace

TEST_F(UiPassGlTest, AWindowShowsTheSkinFrameAndAClippedChildEndsAtItsParent)
{
    // A 60 x 40 window at (10, 10); its child at (50, 20) in its client area
    // (origin (15, 15)) would reach x 95 but is clipped to the parent's area
    // from x 15 to 75.
    oCUIWindow* pParent = AddWindow(*m_pDesktop, 10, 10, 60, 40);
    AddWindow(*pParent, 50, 20, 30, 20);
    m_oModule.Clear(oCColor(0.0f, 0.0f, 1.0f, 1.0f), true, true);
    oRenderWindowUi(m_pDesktop, oCInt2(128, 96), nullptr, nullptr);
    const std::vector<int> vRed{255, 0, 0}, vGreen{0, 255, 0}, vBlue{0, 0, 255};
    EXPECT_EQ(Pixel(12, 30), vRed) << "the parent's left border";
    EXPECT_EQ(Pixel(40, 20), vGreen) << "the parent's inside";
    EXPECT_EQ(Pixel(67, 30), vRed) << "the parent's right border";
    EXPECT_EQ(Pixel(5, 5), vBlue) << "outside every window";
    EXPECT_EQ(Pixel(67, 37), vRed) << "the child's left border, inside the parent";
    EXPECT_EQ(Pixel(74, 45), vGreen) << "the child's inside, at the parent's area's edge";
    EXPECT_EQ(Pixel(80, 45), vBlue) << "the child beyond the parent's area is clipped";
}
