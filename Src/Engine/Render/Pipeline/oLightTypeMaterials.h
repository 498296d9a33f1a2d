#pragma once

#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Render/Pipeline/oSLightRecord.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oCTShaderParamArray.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCMaterial;

// What the deferred lights layer draws one kind of light with: a material
// whose shader draws the light and a parameter set of that shader's inputs.
// The layer writes the four view parameters when it switches to the
// material; ApplyLight writes the light's own before each light is drawn.
// SetupProgram, called once after construction, makes the material and the
// parameters (in creation order); until then the material and every
// parameter pointer are null. Run-time objects: reflected to be made by
// class identifier, never stored or copied.
class oILightTypeMaterial
{
    oMETA_CLASS_DECLARE(oILightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x10877466;

    oILightTypeMaterial() = default;
    oILightTypeMaterial(const oILightTypeMaterial&) = delete;
    oILightTypeMaterial& operator=(const oILightTypeMaterial&) = delete;
    virtual oIMetaClass* GetMetaClass() const;
    virtual std::uint32_t GetClassHash() const;
    // Releases the parameters and the material.
    virtual ~oILightTypeMaterial();
    // A new dynamic material (the previous one released), then "InvViewProj",
    // "InvProj", "InvView" (matrices) and "EyePos".
    virtual void SetupProgram();
    virtual void ApplyLight(const oSLightRecord& /*a_rLight*/) {}
    // For spot lights: true when the material's shader lights nothing
    // outside the cone from the light's position along its z axis of half
    // angle a_rfHalfAngle (radians) and length a_rfLength, which the layer
    // then draws as a volume. False (the default): the light may reach any
    // pixel and is drawn full screen.
    virtual bool GetLitCone(const oSLightRecord& /*a_rLight*/, float& /*a_rfHalfAngle*/, float& /*a_rfLength*/) const
    {
        return false;
    }

    // Omni lights drawn together: a kind that has a batch material adds up
    // to BatchSize lights in one full-screen pass (scissored to a part of the
    // screen) with the same result as drawing them one by one; its shader
    // reads GetParams() (the G-buffer and the view) and the batch's own
    // parameters, which ApplyLightBatch writes. Null: each light alone.
    static constexpr std::uint32_t BatchSize = 16;
    // True when the shaders (the batch's too) write colour attachment 0
    // only: the layer then leaves the others as they are instead of
    // blending what the shader did not write into them. The built-in kinds
    // say so; others may write more.
    virtual bool WritesFirstTargetOnly() const { return false; }
    // Read after ApplyLight: the parts of the shader the light leaves off
    // (a switch its uniforms turn off), as user-flag bits of the program
    // variant (bit i: "SH_USERFLAG<i + 1>" defined), whose shader leaves
    // them out and so draws the light the same with less work. 0 (the
    // default): the whole shader.
    static constexpr std::uint32_t ProgramFlagCount = 4;
    virtual std::uint32_t GetProgramFlags() const { return 0; }
    oCMaterial* GetBatchMaterial() const { return m_rBatchMaterial.Get(); }
    oCShaderParamSet& GetBatchParams() { return m_oBatchParams; }
    virtual void ApplyLightBatch(const oSLightRecord* const* /*a_ppLights*/, std::uint32_t /*a_uCount*/) {}

    oCMaterial* GetMaterial() const { return m_rMaterial.Get(); }
    oCShaderParamSet& GetParams() { return m_oParams; }
    const oCShaderParamSet& GetParams() const { return m_oParams; }
    const char* GetDisplayName() const { return m_pDisplayName; }
    // The layer's view parameters: the inverse view-projection, the
    // world-to-view matrix (under "InvProj"), the inverse view and the eye.
    void SetViewParams(const oCMatrix4& a_rInvViewProj, const oCMatrix4& a_rView, const oCMatrix4& a_rInvView,
                       const oCVec3& a_rEye);

    oCMatrix4ShaderParam* m_pInvViewProj = nullptr;
    oCMatrix4ShaderParam* m_pInvProj = nullptr;
    oCMatrix4ShaderParam* m_pInvView = nullptr;
    oCVec3ShaderParam* m_pEyePos = nullptr;

protected:
    explicit oILightTypeMaterial(const char* a_pDisplayName) : m_pDisplayName(a_pDisplayName) {}
    // Lock, the shader by name, fog off, Unlock.
    void SetShader(const char* a_pShaderName);
    oCMatrix4ShaderParam* AddMatrix(const char* a_pName);
    oCVec4ShaderParam* AddVec4(const char* a_pName);
    oCVec3ShaderParam* AddVec3(const char* a_pName);
    oCVec2ShaderParam* AddVec2(const char* a_pName);
    oCFloatShaderParam* AddFloat(const char* a_pName);
    oCIntShaderParam* AddInt(const char* a_pName);
    oCBoolShaderParam* AddBool(const char* a_pName);
    oCTextureShaderParam* AddTexture(const char* a_pName);

    // A new dynamic batch material with the shader by name, fog off.
    void SetBatchShader(const char* a_pShaderName);

    oCTResourcePtr<oCMaterial> m_rMaterial;
    oCShaderParamSet m_oParams;
    oCTResourcePtr<oCMaterial> m_rBatchMaterial;
    oCShaderParamSet m_oBatchParams;
    const char* m_pDisplayName = "";
};

// --- the generic kinds: every deferred PBR lights layer's own defaults,
// reading the G-buffer "u_MRT1" to "u_MRT3" and the depth "u_RawDepth".
class oCGenPbrAmbLightTypeMaterial : public oILightTypeMaterial
{
    oMETA_CLASS_DECLARE(oCGenPbrAmbLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x1095FC7E;
    oCGenPbrAmbLightTypeMaterial() : oILightTypeMaterial("Default Generic Ambient") {}
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
    void SetupProgram() override;
    bool WritesFirstTargetOnly() const override { return true; }
    // "u_lightColor", "u_lightIntensity".
    void ApplyLight(const oSLightRecord& a_rLight) override;

    oCVec4ShaderParam* m_pColor = nullptr;
    oCFloatShaderParam* m_pIntensity = nullptr;
    oCTextureShaderParam* m_apMrt[3] = {};
};

class oCGenPbrDirLightTypeMaterial : public oILightTypeMaterial
{
    oMETA_CLASS_DECLARE(oCGenPbrDirLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x1095FC7D;
    oCGenPbrDirLightTypeMaterial() : oILightTypeMaterial("Default Generic Directional") {}
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
    void SetupProgram() override;
    bool WritesFirstTargetOnly() const override { return true; }
    // "u_lightDirection", "u_lightColor", "u_lightIntensity".
    void ApplyLight(const oSLightRecord& a_rLight) override;

    oCVec3ShaderParam* m_pDirection = nullptr;
    oCVec4ShaderParam* m_pColor = nullptr;
    oCFloatShaderParam* m_pIntensity = nullptr;
    oCTextureShaderParam* m_apMrt[3] = {};
    oCTextureShaderParam* m_pRawDepth = nullptr;
};

class oCGenPbrOmniLightTypeMaterial : public oILightTypeMaterial
{
    oMETA_CLASS_DECLARE(oCGenPbrOmniLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x10877495;
    oCGenPbrOmniLightTypeMaterial() : oILightTypeMaterial("Default Generic Omni") {}
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
    void SetupProgram() override;
    bool WritesFirstTargetOnly() const override { return true; }
    // "u_lightPosition", "u_lightColor", "u_lightRadius" the range and
    // "u_lightIntensity" its square (not the light's intensity).
    void ApplyLight(const oSLightRecord& a_rLight) override;
    // The batch ("DeferredPbrLightOmniBatch"): "u_batchLights[i]" the
    // position and range, "u_batchColors[i]" the colour, "u_batchCount".
    void ApplyLightBatch(const oSLightRecord* const* a_ppLights, std::uint32_t a_uCount) override;

    oCVec4ArrayShaderParam* m_pBatchLights = nullptr;
    oCVec4ArrayShaderParam* m_pBatchColors = nullptr;
    oCIntShaderParam* m_pBatchCount = nullptr;

    oCVec3ShaderParam* m_pPosition = nullptr;
    oCVec4ShaderParam* m_pColor = nullptr;
    oCFloatShaderParam* m_pIntensity = nullptr;
    oCFloatShaderParam* m_pRadius = nullptr;
    oCTextureShaderParam* m_apMrt[3] = {};
    oCTextureShaderParam* m_pRawDepth = nullptr;
};

// Spells its light inputs with a capital L ("u_LightColor"), as its shader
// reads them.
class oCGenPbrSpotLightTypeMaterial : public oILightTypeMaterial
{
    oMETA_CLASS_DECLARE(oCGenPbrSpotLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x10DFBAE4;
    oCGenPbrSpotLightTypeMaterial() : oILightTypeMaterial("Default Generic Spot") {}
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
    void SetupProgram() override;
    bool WritesFirstTargetOnly() const override { return true; }
    // "u_LightPosition", "u_LightColor", "u_LightRadius", "u_LightIntensity",
    // "u_LightDirection".
    void ApplyLight(const oSLightRecord& a_rLight) override;
    // The shader's fixed cone (cosine 0.70) up to the record's range.
    bool GetLitCone(const oSLightRecord& a_rLight, float& a_rfHalfAngle, float& a_rfLength) const override;

    oCTextureShaderParam* m_apMrt[3] = {};
    oCTextureShaderParam* m_pRawDepth = nullptr;
    oCVec3ShaderParam* m_pPosition = nullptr;
    oCVec3ShaderParam* m_pDirection = nullptr;
    oCVec4ShaderParam* m_pColor = nullptr;
    oCFloatShaderParam* m_pIntensity = nullptr;
    oCFloatShaderParam* m_pRadius = nullptr;
};

// --- the kinds that read the stock deferred pipeline's G-buffer inputs
// "MaterialAlbedo", "MaterialSpec", "MaterialNormals", "RawDepth" and, for
// spot and directional lights, shadows. The stock pipeline's own kinds and
// a look's kinds that draw with other shaders of the same inputs share what
// they write: each family has a reflected base of its own (the stock one
// oIDefaultDeferredPBRLightTypeMaterial) on this common part, and its four
// kinds are the templates below instantiated on that base, differing only
// in display and shader names.
class oIDeferredPbrGBufferLightTypeMaterial : public oILightTypeMaterial
{
public:
    // The base's, then the four G-buffer textures.
    void SetupProgram() override;
    bool WritesFirstTargetOnly() const override { return true; }

    oCTextureShaderParam* m_pAlbedo = nullptr;
    oCTextureShaderParam* m_pSpec = nullptr;
    oCTextureShaderParam* m_pNormals = nullptr;
    oCTextureShaderParam* m_pRawDepth = nullptr;

protected:
    oIDeferredPbrGBufferLightTypeMaterial(const char* a_pDisplayName, const char* a_pShaderName)
        : oILightTypeMaterial(a_pDisplayName), m_pShaderName(a_pShaderName)
    {
    }
    // The shader SetupProgram gives the material.
    const char* m_pShaderName;
    // The light whose shadow inputs (map and matrix, or none) the spot and
    // directional kinds last wrote: a light that keeps its shadow inputs
    // keeps only its own, never another light's (0: none written yet).
    std::uintptr_t m_uShadowInputsOf = 0;
};

class oIDefaultDeferredPBRLightTypeMaterial : public oIDeferredPbrGBufferLightTypeMaterial
{
    oMETA_CLASS_DECLARE(oIDefaultDeferredPBRLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x130BDC2C;
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;

protected:
    using oIDeferredPbrGBufferLightTypeMaterial::oIDeferredPbrGBufferLightTypeMaterial;
};

// The kinds on a family base TBase (an oIDeferredPbrGBufferLightTypeMaterial
// built from a display and a shader name). Their bodies are in
// oTDeferredPbrLightTypeMaterials.h, for the files that instantiate them.
template<class TBase>
class oCTDeferredPbrAmbLightTypeMaterial : public TBase
{
public:
    void SetupProgram() override;
    void ApplyLight(const oSLightRecord& a_rLight) override;

    oCVec4ShaderParam* m_pColor = nullptr;
    oCFloatShaderParam* m_pIntensity = nullptr;

protected:
    oCTDeferredPbrAmbLightTypeMaterial(const char* a_pDisplayName, const char* a_pShaderName)
        : TBase(a_pDisplayName, a_pShaderName)
    {
    }
};

// Shadows: with the light's shadow flag, its map and matrix of this frame
// and filtering level 3; a light that asks for shadows and got no map this
// frame computes none (identity matrix, the default texture) instead of
// keeping the previous light's. Without the flag, the identity and the
// default texture, unless the light keeps its shadow inputs (its own only:
// inputs another light of the kind wrote since are not kept).
template<class TBase>
class oCTDeferredPbrDirLightTypeMaterial : public TBase
{
public:
    void SetupProgram() override;
    void ApplyLight(const oSLightRecord& a_rLight) override;
    // Without a shadow this frame: no shadow code (flag 1); unbounded: no
    // extent test (flag 2).
    static constexpr std::uint32_t NoShadowFlag = 1, UnboundedFlag = 2;
    std::uint32_t GetProgramFlags() const override;

    oCVec3ShaderParam* m_pDirection = nullptr;
    oCVec4ShaderParam* m_pColor = nullptr;
    oCFloatShaderParam* m_pIntensity = nullptr;
    oCMatrix4ShaderParam* m_pLightMatrix = nullptr;
    oCTextureShaderParam* m_pPcfPreCompute = nullptr;
    oCVec2ShaderParam* m_pNearFar = nullptr;
    oCFloatShaderParam* m_pRange = nullptr;
    oCBoolShaderParam* m_pComputeShadow = nullptr;
    oCTextureShaderParam* m_pShadowMap = nullptr;
    oCMatrix4ShaderParam* m_pShadowMatrix = nullptr;
    oCIntShaderParam* m_pFilteringLevel = nullptr;
    oCBoolShaderParam* m_pOnlyInExtent = nullptr;

protected:
    oCTDeferredPbrDirLightTypeMaterial(const char* a_pDisplayName, const char* a_pShaderName)
        : TBase(a_pDisplayName, a_pShaderName)
    {
    }
};

template<class TBase>
class oCTDeferredPbrOmniLightTypeMaterial : public TBase
{
public:
    void SetupProgram() override;
    void ApplyLight(const oSLightRecord& a_rLight) override;

    oCMatrix4ShaderParam* m_pLightMatrix = nullptr;
    oCVec3ShaderParam* m_pPosition = nullptr;
    oCVec4ShaderParam* m_pColor = nullptr;
    oCFloatShaderParam* m_pIntensity = nullptr;
    oCFloatShaderParam* m_pRadius = nullptr;
    oCFloatShaderParam* m_pFlatRadius = nullptr;
    oCFloatShaderParam* m_pControl = nullptr;

protected:
    oCTDeferredPbrOmniLightTypeMaterial(const char* a_pDisplayName, const char* a_pShaderName)
        : TBase(a_pDisplayName, a_pShaderName)
    {
    }
};

// Shadows as the directional kind (without the keep flag).
template<class TBase>
class oCTDeferredPbrSpotLightTypeMaterial : public TBase
{
public:
    void SetupProgram() override;
    void ApplyLight(const oSLightRecord& a_rLight) override;
    // The spot light's half angle and range (those ApplyLight writes).
    bool GetLitCone(const oSLightRecord& a_rLight, float& a_rfHalfAngle, float& a_rfLength) const override;
    // Without a shadow this frame: no shadow code (flag 1).
    static constexpr std::uint32_t NoShadowFlag = 1;
    std::uint32_t GetProgramFlags() const override;

    oCVec3ShaderParam* m_pPosition = nullptr;
    oCVec3ShaderParam* m_pDirection = nullptr;
    oCVec4ShaderParam* m_pColor = nullptr;
    oCFloatShaderParam* m_pIntensity = nullptr;
    oCFloatShaderParam* m_pConeRadius = nullptr;
    oCFloatShaderParam* m_pMaxDist = nullptr;
    oCBoolShaderParam* m_pComputeShadow = nullptr;
    oCTextureShaderParam* m_pShadowMap = nullptr;
    oCMatrix4ShaderParam* m_pShadowMatrix = nullptr;
    oCIntShaderParam* m_pFilteringLevel = nullptr;

protected:
    oCTDeferredPbrSpotLightTypeMaterial(const char* a_pDisplayName, const char* a_pShaderName)
        : TBase(a_pDisplayName, a_pShaderName)
    {
    }
};

// The stock family's instantiations live in the pipeline library.
extern template class oCTDeferredPbrAmbLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>;
extern template class oCTDeferredPbrDirLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>;
extern template class oCTDeferredPbrOmniLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>;
extern template class oCTDeferredPbrSpotLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>;

class oCDefaultDeferredPBRAmbLightTypeMaterial
    : public oCTDeferredPbrAmbLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>
{
    oMETA_CLASS_DECLARE(oCDefaultDeferredPBRAmbLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x130BDC30;
    oCDefaultDeferredPBRAmbLightTypeMaterial()
        : oCTDeferredPbrAmbLightTypeMaterial("Default Ambient", "DDPRP\\Lights\\DDPRP_PBR_AmbLight")
    {
    }
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
};

class oCDefaultDeferredPBRDirLightTypeMaterial
    : public oCTDeferredPbrDirLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>
{
    oMETA_CLASS_DECLARE(oCDefaultDeferredPBRDirLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x130BDC2D;
    oCDefaultDeferredPBRDirLightTypeMaterial()
        : oCTDeferredPbrDirLightTypeMaterial("Default Directional",
                                             "DDPRP\\Lights\\DDPRP_PBR_DirectionnalLight")
    {
    }
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
};

class oCDefaultDeferredPBROmniLightTypeMaterial
    : public oCTDeferredPbrOmniLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>
{
    oMETA_CLASS_DECLARE(oCDefaultDeferredPBROmniLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x130BDC2E;
    oCDefaultDeferredPBROmniLightTypeMaterial()
        : oCTDeferredPbrOmniLightTypeMaterial("Default Omni", "DDPRP\\Lights\\DDPRP_PBR_OmniLight")
    {
    }
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
};

class oCDefaultDeferredPBRSpotLightTypeMaterial
    : public oCTDeferredPbrSpotLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>
{
    oMETA_CLASS_DECLARE(oCDefaultDeferredPBRSpotLightTypeMaterial);

public:
    static constexpr std::uint32_t ClassId = 0x130BDC2F;
    oCDefaultDeferredPBRSpotLightTypeMaterial()
        : oCTDeferredPbrSpotLightTypeMaterial("Default Spot", "DDPRP\\Lights\\DDPRP_PBR_SpotLight")
    {
    }
    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
};
