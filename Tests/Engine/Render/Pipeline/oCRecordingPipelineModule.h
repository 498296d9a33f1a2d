#pragma once

#include "Engine/Render/Module/oCLeastRenderModule.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Resources/Textures/oCRenderTarget.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A render module for pipeline tests: it makes no GPU object but hands out
// names, records the calls the pipeline, its layers and views make (in one
// step list the tests may share with their layers) and reads back each
// texture as the one colour a test gave it.
class oCRecordingPipelineModule : public oCLeastRenderModule
{
public:
    explicit oCRecordingPipelineModule(std::vector<std::string>* a_pvSteps = nullptr) : m_pvSteps(a_pvSteps) {}

    void Step(const std::string& a_rsStep)
    {
        if (m_pvSteps != nullptr)
            m_pvSteps->push_back(a_rsStep);
    }

    void BeginRender(oCGfxView* a_pView) override
    {
        oCLeastRenderModule::BeginRender(a_pView);
        Step("BeginRender");
    }
    void EndRender(oCGfxView*) override { Step("EndRender"); }
    bool CreateTexture(oCTexture* a_pTexture) override
    {
        if (a_pTexture->m_oHandle.m_uGlName == 0)
            a_pTexture->m_oHandle.m_uGlName = ++m_uNextName;
        a_pTexture->m_oHandle.m_uWidth = a_pTexture->m_uWidth;
        a_pTexture->m_oHandle.m_uHeight = a_pTexture->m_uHeight;
        return true;
    }
    bool ReleaseTexture(oCTexture* a_pTexture) override
    {
        a_pTexture->m_oHandle = oSTextureHandle();
        return true;
    }
    bool CreateRenderTarget(oCRenderTarget* a_pTarget) override
    {
        a_pTarget->m_uFramebuffer = ++m_uNextName;
        return true;
    }
    bool ReleaseRenderTarget(oCRenderTarget* a_pTarget) override
    {
        a_pTarget->m_uFramebuffer = 0;
        return true;
    }
    bool CreateGfxView(oCGfxView* a_pView) override
    {
        if (m_bFailViews)
            return false;
        a_pView->m_uApiHandle = ++m_uNextName;
        ++m_iLiveViewFramebuffers;
        return true;
    }
    bool ReleaseGfxView(oCGfxView* a_pView) override
    {
        if (a_pView->m_uApiHandle != 0)
            --m_iLiveViewFramebuffers;
        a_pView->m_uApiHandle = 0;
        return true;
    }
    // Fills the buffer with the colour the test set for the texture (0 when none).
    bool ReadTexturePixels(oCTexture* a_pTexture, std::uint8_t* a_pBuffer, std::uint32_t a_uBytes) override
    {
        ++m_uReads;
        const auto it = m_mColors.find(a_pTexture);
        const std::uint32_t uColor = it != m_mColors.end() ? it->second : 0u;
        for (std::uint32_t i = 0; i + 3 < a_uBytes; i += 4)
        {
            a_pBuffer[i] = std::uint8_t(uColor);
            a_pBuffer[i + 1] = std::uint8_t(uColor >> 8);
            a_pBuffer[i + 2] = std::uint8_t(uColor >> 16);
            a_pBuffer[i + 3] = std::uint8_t(uColor >> 24);
        }
        return true;
    }
    void OnNewBlendState(std::uint32_t a_uIndex, const oSBlendState&) override { m_vuNewBlendStates.push_back(a_uIndex); }

    std::vector<std::string>* m_pvSteps;
    std::uint32_t m_uNextName = 0;
    std::int32_t m_iLiveViewFramebuffers = 0;
    std::uint32_t m_uReads = 0;
    bool m_bFailViews = false;
    std::vector<std::uint32_t> m_vuNewBlendStates;
    // What ReadTexturePixels answers per texture: RGBA, red in the low byte.
    std::map<const oCTexture*, std::uint32_t> m_mColors;
};
