#pragma once

#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCCamera;
class oCMaterial;
class oCMeshBuffer;
class oCSceneGraph;

// The older deferred lighting layer: a light pre-pass of the scene's omni
// lights only, with one material ("PrepassLightsOmni") and its own inputs:
// "u_InvViewProj", "u_NormalInvView" (matrices), "u_lightPos", "u_lightCol",
// "u_lightRad" (position, colour, 1 / radius) and the textures "u_NZ",
// "u_AS", "u_Z" its owner binds. Lights whose sphere the eye may be inside
// are drawn as a sphere of their screen size; the others as scaled spheres
// in the view. With a fade end, lights farther than it are skipped and
// lights past the fade start fade out. Nothing of this system builds it;
// it is made by class identifier. Main thread.
class oCDeferredLightsRenderLayer : public oCDependantRenderLayer
{
    oMETA_CLASS_DECLARE(oCDeferredLightsRenderLayer);

public:
    static constexpr std::uint32_t ClassId = 0x0D33A1B4;

    explicit oCDeferredLightsRenderLayer(const char* a_pName = DefaultName);
    ~oCDeferredLightsRenderLayer() override;

    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;

    // Nothing without a scene graph and a camera.
    void Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;

    oCShaderParamSet& GetParams() { return m_oParams; }
    oCMaterial* GetMaterial() const { return m_rMaterial.Get(); }
    // How the last Render drew its lights, for tests.
    std::uint32_t GetVolumeCount() const { return m_uVolumes; }
    std::uint32_t GetScreenCount() const { return m_uScreens; }

    // 0 fade end: no fading and no distance limit.
    float m_fFadeStart = 0.0f;
    float m_fFadeEnd = 0.0f;
    oCSceneGraph* m_pScene = nullptr;
    oCCamera* m_pCamera = nullptr;

    oCMatrix4ShaderParam* m_pInvViewProj = nullptr;
    oCMatrix4ShaderParam* m_pNormalInvView = nullptr;
    oCVec4ShaderParam* m_pLightPos = nullptr;
    oCVec4ShaderParam* m_pLightCol = nullptr;
    oCVec4ShaderParam* m_pLightRad = nullptr;
    oCTextureShaderParam* m_pNZ = nullptr;
    oCTextureShaderParam* m_pAS = nullptr;
    oCTextureShaderParam* m_pZ = nullptr;

private:
    oCTResourcePtr<oCMeshBuffer> m_rSphere;
    oCShaderParamSet m_oParams;
    oCTResourcePtr<oCMaterial> m_rMaterial;
    std::uint32_t m_uVolumes = 0;
    std::uint32_t m_uScreens = 0;
};
