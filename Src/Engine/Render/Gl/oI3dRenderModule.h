#pragma once

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"

#include <cstdint>

// The render module's 3D layer: the shader parameters every 3D draw needs
// and no material provides, filled before each object and uploaded to the
// pass's current variant:
//   object set          "world", "normalWorld", "modelViewProj", "viewProj"
//   view set            "viewPos", "f2FogNearInvRange", "f4FogColor"
//   geometry-shader set "GsViewProj", "GsViewPos"
//   light set           the item's assigned lights, for lit views
// The parameters exist from OnRenderingStarted to OnRenderingStopping and
// keep their last values between objects. The sets own them; the pointers
// below are only handles. Main thread only.
class oI3dRenderModule : public oIRenderModule
{
    oMETA_CLASS_DECLARE(oI3dRenderModule);

public:
    // An item with more lights gets no light parameters for its draw.
    static constexpr uint32_t kuMaxObjectLights = 4;

    oI3dRenderModule();
    ~oI3dRenderModule() override;

    // The base start, then the nine parameters in their sets.
    void OnRenderingStarted() override;
    // The four sets emptied (destroying the parameters), then the base stop.
    void OnRenderingStopping() override;
    oIMetaClass* GetMetaClass() const override;
    uint32_t GetClassHash() const override;

    // Uploads to the pass's variant the material's parameter set (when not
    // empty), then the engine's global parameters and the parameters of the
    // pipeline being rendered (each its own set, then its bloc values).
    void BeginMaterial(oCMaterial* a_pMaterial, oSPassContext* a_pContext) override;
    // What BeginMaterial uploads, to the variant given.
    void ApplyMaterialParams(oCShaderVariant* a_pVariant, oCMaterial* a_pMaterial);
    // One textured, coloured rectangle drawn at once with the material's
    // shader: the 2D module's batch is drawn first; the rectangle goes into
    // the built-in dynamic quad of the render counter's parity (vertex 0 at
    // left-top with the quad's first texture corner, then right-top,
    // right-bottom, left-bottom; z 0); the material's parameters, the global
    // and the pipeline's ones and a "u_diffuse" holding the texture are
    // uploaded to the shader's variant of key ((quality & 7) | 0xD0000) << 4.
    // Nothing is drawn when that variant has no program, the material no
    // shader or rendering has not built its quads. The coordinates reach the
    // vertex shader as they are.
    void DrawTexturedQuad(const oCTResourceRef<oCTexture>* a_pTexture, const oS2dQuad& a_rQuad, uint32_t a_uIgnored,
                          oCMaterial* a_pMaterial) override;
    // The variant key of textured quads for the engine's shadow quality.
    static uint64_t TexturedQuadVariantKey();
    // Fills and uploads the object's transforms, the geometry-shader copies
    // for "_GS" shaders, lights for lit views, camera and fog for lit or
    // fogged views and the item's own sets. Nothing for a material without a shader or before rendering
    // started.
    void BeginObject(oCMaterial* a_pMaterial, oSDrawItem* a_pItem, const oSRenderViewContext* a_pView,
                     oSPassContext* a_pContext) override;
    // BeginObject with the material's shader given (null: nothing is done).
    void BeginObjectWithShader(const oCShader* a_pShader, oCMaterial* a_pMaterial, oSDrawItem* a_pItem,
                               const oSRenderViewContext* a_pView, oSPassContext* a_pContext);
    // The item's assigned lights into the light set (made on first use):
    // "lightsPosArray", "lightsColorArray", "lightsConfigArray" (inner range,
    // range or inner range + 0.01 when not larger, ambient and diffuse
    // intensities), "lightsConfig2Array" (specular power and intensity times
    // the material's factors) while an assigned light has specular,
    // "lightsDirArray" (direction, cosine of the cone angle) while a spot or
    // directional light is assigned, and per shadowed slot "shadowMatrix<i>",
    // "shadowTexture<i>" with "shadowMapSizeArray". Arrays hold one entry
    // per assigned light. False, nothing set, for 0 or more than 4 lights.
    bool FillLightParams(const oSDrawItem& a_rItem, const oCMaterial* a_pMaterial);

    const oCShaderParamSet& GetObjectParams() const { return m_oObjectParams; }
    const oCShaderParamSet& GetViewParams() const { return m_oViewParams; }
    const oCShaderParamSet& GetGeometryShaderParams() const { return m_oGeometryShaderParams; }
    const oCShaderParamSet& GetLightParams() const { return m_oLightParams; }

protected:
    oCMatrix4ShaderParam* m_pWorld = nullptr;
    oCMatrix4ShaderParam* m_pNormalWorld = nullptr;
    oCMatrix4ShaderParam* m_pModelViewProj = nullptr;
    oCMatrix4ShaderParam* m_pViewProj = nullptr;
    oCMatrix4ShaderParam* m_pGsViewProj = nullptr;
    oCVec3ShaderParam* m_pGsViewPos = nullptr;
    oCVec3ShaderParam* m_pViewPos = nullptr;
    oCVec2ShaderParam* m_pFogNearInvRange = nullptr;
    oCVec4ShaderParam* m_pFogColor = nullptr;
    oCVec3ArrayShaderParam* m_pLightsPos = nullptr;
    oCVec4ArrayShaderParam* m_pLightsColor = nullptr;
    oCVec4ArrayShaderParam* m_pLightsConfig = nullptr;
    oCVec4ArrayShaderParam* m_pLightsConfig2 = nullptr;
    oCVec4ArrayShaderParam* m_pLightsDir = nullptr;
    oCVec4ArrayShaderParam* m_pShadowMapSizes = nullptr;
    oCMatrix4ShaderParam* m_apShadowMatrices[kuMaxObjectLights] = {};
    oCTextureShaderParam* m_apShadowTextures[kuMaxObjectLights] = {};
    oCShaderParamSet m_oObjectParams;
    oCShaderParamSet m_oViewParams;
    oCShaderParamSet m_oGeometryShaderParams;
    oCShaderParamSet m_oLightParams;
};

// The engine-wide fog switch: on unless a debug tool turns it off.
bool oIsFogEnabled();
void oSetFogEnabled(bool a_bEnabled);
