#pragma once

#include "Engine/Application/oSUIManager.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oWindowUiPass.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include "oGlWindowTestSupport.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

// A real GL window whose desktop draws through the UI pass, read back pixel
// by pixel. The skin is one frame of 196 x 43 texels: a 6-pixel red border
// around a green inside, so every plain window shows where it lies.
class oCUiGlPassTest : public oCGlWindowTest
{
protected:
    explicit oCUiGlPassTest(int32_t a_iWidth = 128, int32_t a_iHeight = 96) : m_iWidth(a_iWidth), m_iHeight(a_iHeight)
    {
    }
    void SetUp() override
    {
        oCGlWindowTest::SetUp();
        m_oWindow.Create(nullptr, m_iWidth, m_iHeight, false, nullptr, true, false);
        ASSERT_TRUE(m_oWindow.HasNativeWindow());
        m_oWindow.MakeCurrent();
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
        m_pManager = new oSUIManager;
        m_pManager->m_pSkin->m_pTexture.Assign(NewTexture(196, 43, vPixels));
        m_pManager->m_bInitialised = true;
        m_pDesktop = m_pManager->CreateDesktop();
        m_pDesktop->SetSize(m_iWidth, m_iHeight);
    }
    void TearDown() override
    {
        delete m_pManager;
        for (std::unique_ptr<oCTexture>& rpTexture : m_vpTextures)
        {
            GLuint uName = rpTexture->m_oHandle.m_uGlName;
            glDeleteTextures(1, &uName);
            rpTexture->m_oHandle.m_uGlName = 0;
        }
        m_vpTextures.clear();
        oCGlWindowTest::TearDown();
    }
    // A texture object over a GL texture of the RGBA bytes; the fixture's,
    // both go at tear-down.
    oCTexture* NewTexture(int32_t a_iWidth, int32_t a_iHeight, const std::vector<uint8_t>& a_rvRgba)
    {
        m_vpTextures.push_back(std::make_unique<oCTexture>());
        oCTexture& rTexture = *m_vpTextures.back();
        GLuint uName = 0;
        glGenTextures(1, &uName);
        glBindTexture(GL_TEXTURE_2D, uName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, a_iWidth, a_iHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, a_rvRgba.data());
        rTexture.SetSize(uint32_t(a_iWidth), uint32_t(a_iHeight));
        rTexture.m_oHandle.m_uGlName = uName;
        return &rTexture;
    }
    // Clears to blue and runs the desktop's UI pass.
    void Render()
    {
        m_oModule.Clear(oCColor(0.0f, 0.0f, 1.0f, 1.0f), true, true);
        oRenderWindowUi(m_pDesktop, oCInt2(m_iWidth, m_iHeight), nullptr, nullptr);
    }
    // Red, green, blue of the pixel at (x, y) counted from the top left.
    std::vector<int> Pixel(int32_t a_iX, int32_t a_iY)
    {
        uint8_t au8[4] = {};
        glReadPixels(a_iX, m_iHeight - 1 - a_iY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
        return {au8[0], au8[1], au8[2]};
    }
    oCUIWindow* AddWindow(oCUIWindow& a_rParent, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight)
    {
        oCUIWindow* pWindow = a_rParent.CreateChild<oCUIWindow>();
        pWindow->SetPosition(a_iX, a_iY);
        pWindow->SetSize(a_iWidth, a_iHeight);
        return pWindow;
    }

    const int32_t m_iWidth, m_iHeight;
    oCGlRenderWindow m_oWindow;
    oCGlslRenderModule m_oModule;
    std::vector<std::unique_ptr<oCTexture>> m_vpTextures;
    oSUIManager* m_pManager = nullptr;
    oCUIDesktop* m_pDesktop = nullptr;
};
