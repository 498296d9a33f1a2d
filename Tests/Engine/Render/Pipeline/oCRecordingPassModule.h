#pragma once

#include "oCRecordingPipelineModule.h"

#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSRenderState.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// The recording module of the pass tests: it records the draw steps of the
// passes by the names the test gave materials and primitives ("material B",
// "draw 2"), compiles every shader variant but those of the shaders the test
// marks as failing, and can hand out a fallback material.
class oCRecordingPassModule : public oCRecordingPipelineModule
{
public:
    explicit oCRecordingPassModule(std::vector<std::string>* a_pvSteps) : oCRecordingPipelineModule(a_pvSteps) {}

    bool CreateShaderVariant(oCShaderVariant* a_pVariant) override
    {
        ++m_uCompiles;
        return m_sFailing.count(a_pVariant->m_pShader) == 0;
    }
    void ApplyRenderState(const oSRenderState* a_pState) override
    {
        Step("state depth write " + std::to_string(a_pState->m_bDepthWrite ? 1 : 0));
    }
    void UseShaderVariant(oCShaderVariant* a_pVariant) override
    {
        Step("program " + Name(a_pVariant != nullptr ? a_pVariant->m_pShader : nullptr));
        m_vpPrograms.push_back(a_pVariant);
    }
    void UnuseShaderVariant(oCShaderVariant*) override { Step("end program"); }
    void BeginMaterial(oCMaterial* a_pMaterial, oSPassContext*) override { Step("material " + Name(a_pMaterial)); }
    void EndMaterial(oCMaterial*) override {}
    void DrawRenderItem(oSDrawItem* a_pItem, oCRenderPass*, const oSRenderViewContext*) override
    {
        Step("draw " + Name(a_pItem->m_pPartGeometry));
        m_vItems.push_back(*a_pItem);
    }
    void Clear(const oCColor& a_rColor, bool a_bColor, bool a_bDepth) override
    {
        Step("clear " + std::to_string(int(a_rColor.m_fR * 255.0f + 0.5f)) + " " +
             std::to_string(int(a_rColor.m_fG * 255.0f + 0.5f)) + " " + std::to_string(int(a_rColor.m_fB * 255.0f + 0.5f)) +
             (a_bColor ? " colour" : "") + (a_bDepth ? " depth" : ""));
    }
    void ClearColorAttachments(const oCColor& a_rColor, std::uint32_t a_uMask) override
    {
        m_vuClearMasks.push_back(a_uMask);
        oCRecordingPipelineModule::ClearColorAttachments(a_rColor, a_uMask);
    }
    void SetProjectionMatrix(const oCMatrix4& a_rm4) override
    {
        m_m4LastProjection = a_rm4;
        oCRecordingPipelineModule::SetProjectionMatrix(a_rm4);
    }

    std::string Name(const void* a_p) const
    {
        const auto it = m_mNames.find(a_p);
        return it != m_mNames.end() ? it->second : (a_p != nullptr ? "?" : "null");
    }

    std::map<const void*, std::string> m_mNames;
    std::set<const void*> m_sFailing;
    std::vector<oSDrawItem> m_vItems;
    std::vector<const oCShaderVariant*> m_vpPrograms; // every program used, in order
    std::vector<std::uint32_t> m_vuClearMasks;         // of every attachment clear
    oCMatrix4 m_m4LastProjection;
    unsigned m_uCompiles = 0;
};
