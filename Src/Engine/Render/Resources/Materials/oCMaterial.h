#pragma once

#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"

#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

class oCRenderPass;
class oIGlobalResourceRef;

// Faces culled when drawing.
enum oECullMode : uint32_t
{
    oCULL_NONE = 0,
    oCULL_FRONT = 1,
    oCULL_BACK = 2,
};

// How a material's colour combines with the target. A stored 3 (retired)
// reads as Opaque.
enum oEBlendMode : uint32_t
{
    oBLEND_OPAQUE = 0,
    oBLEND_BINARY = 1,
    oBLEND_BLEND = 2,
    oBLEND_ADDITIVE = 4,
};

// Whether an object is drawn into shadow maps; above 2 behaves as Auto
// (casts only while the blend mode is Opaque).
enum oEShadowCasting : uint32_t
{
    oSHADOW_CAST_NEVER = 0,
    oSHADOW_CAST_ALWAYS = 1,
    oSHADOW_CAST_AUTO = 2,
};

// How an object's shadow is cut out.
enum oEShadowMode : uint32_t
{
    oSHADOW_MODE_OPAQUE = 0,
    oSHADOW_MODE_BINARY = 1,
};

// A shader, the values of its parameters and the render states of a piece
// of geometry: a resource of the material library ("*.mat.ot" text object
// files, loaded in their cooked binary form; dynamic materials made by code).
// The material never draws: the drawing code reads its fields.
//
// Changes go between Lock and Unlock: each setter marks its bit of
// m_uChangeMask only when the value really changes, and Unlock runs the
// activation again on an active material (which rebuilds the binary-shadow
// companion and tells the render module).
//
// The stored form is written by hand, in a fixed order without keys, version
// 21; files of versions 0 to 20 read with their retired values converted or
// skipped.
class oCMaterial : public oIResource
{
    oMETA_CLASS_DECLARE(oCMaterial);

public:
    static constexpr uint32_t ClassId = 5822;
    static constexpr uint32_t StoredVersion = 21;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Change bits of m_uChangeMask.
    enum : uint32_t
    {
        ChangeCastShadows = 0x002,
        ChangeShader = 0x008,
        ChangeCullMode = 0x020,
        ChangeShadowMode = 0x040,
        ChangeReceiveShadows = 0x080,
        ChangeBlendMode = 0x200,
    };

    oCMaterial();
    ~oCMaterial() override;

    static oCTLibrary<oCMaterial>& GetLibrary();

    bool Serialize(oISerializer& a_rSerializer) override;

    // Sets the lock flag and clears the change mask.
    void Lock() override;
    // Every change bit set (the library calls it after a load).
    void MarkDirty() override;
    // Runs the activation again when active; clears the lock flag.
    void Unlock() override;
    // The base's, then the resolved shader's.
    void CollectDependencies(oCTVector<oCResourceRef>& a_rRefs) const override;
    // Builds the binary-shadow companion, then answers the render module's
    // material creation.
    bool CreateApiObject() override;
    // The render module's answer; the companion stays.
    bool ReleaseApiObject() override;
    // Fallback content: shader "u_EmissiveColor", "u_color" = magenta, no
    // shadows cast or received.
    void Invalidate() override;
    // Empties the shader reference's texts (the resolved shader stays held
    // until it is next resolved) and the parameters.
    void ResetContent() override;
    bool UsesCooking() const override { return true; }
    bool LoadCooked(const oCString& a_sPath) override;

    // The shader of a name: category "shaders", the render module's file
    // name for it (name + ".px.ot"), resolved at once; change bit 0x008.
    void SetShaderName(const oCString& a_rsName);
    // Nothing when the reference equals the current one; otherwise drops the
    // resolved shader, copies the reference and resolves it unless empty.
    void SetShader(const oCResourceRef& a_rRef);
    oCShader* GetShader() const { return m_rShader.GetResource(); }
    // Editor view of the resolved shader (null when not resolved).
    oCShader* UiGetShader() const { return GetShader(); }

    void SetBlendMode(uint32_t a_eMode) { SetTracked(m_eBlendMode, a_eMode, ChangeBlendMode); }
    void SetCastShadows(uint32_t a_eValue) { SetTracked(m_eCastShadows, a_eValue, ChangeCastShadows); }
    void SetReceiveShadows(uint32_t a_eValue) { SetTracked(m_eReceiveShadows, a_eValue, ChangeReceiveShadows); }
    void SetShadowMode(uint32_t a_eValue) { SetTracked(m_eShadowMode, a_eValue, ChangeShadowMode); }
    void SetCullMode(uint32_t a_eValue) { SetTracked(m_eCullMode, a_eValue, ChangeCullMode); }
    // Stores the name and forgets the cached pass only when the text differs.
    void SetRenderPassName(const oCString& a_rsName);

    float GetSpecExponentMul() const { return m_fSpecExponentMul; }
    float GetSpecIntensityMul() const { return m_fSpecIntensityMul; }
    // Lock, store, Unlock.
    void UiSetSpecExponentMul(float a_f);
    void UiSetSpecIntensityMul(float a_f);

    // Whether a part drawn with this material casts shadows: Always, or Auto
    // (any value from 2) while the blend mode is Opaque.
    bool CastsShadows() const
    {
        return m_eCastShadows == oSHADOW_CAST_ALWAYS || (m_eCastShadows >= oSHADOW_CAST_AUTO && m_eBlendMode == oBLEND_OPAQUE);
    }

    uint32_t m_uChangeMask = 0;
    oCRenderPass* m_pRenderPass = nullptr; // found by name on first use; not owned
    oCTResourceRef<oCShader> m_rShader;
    oCShaderParamSet m_oParams;
    float m_fSpecExponentMul = 1.0f;
    float m_fSpecIntensityMul = 1.0f;
    uint32_t m_uAtlasColumns = 1;
    uint32_t m_uAtlasRows = 1;
    uint32_t m_eCullMode = oCULL_BACK;
    uint32_t m_eBlendMode = oBLEND_OPAQUE;
    uint32_t m_eLightingMode = 2;
    bool m_bWireframe = false;
    bool m_bFog = true;
    bool m_bReserved20 = true;
    bool m_bVertexColors = true;
    uint32_t m_eCastShadows = oSHADOW_CAST_AUTO;
    uint32_t m_eReceiveShadows = 2;
    uint32_t m_eShadowMode = oSHADOW_MODE_OPAQUE;
    oCString m_sRenderPass;
    oCTResourcePtr<oCMaterial> m_pBinaryShadowMaterial;
    // Set on a binary-shadow companion: it builds no companion of its own.
    bool m_bShadowCompanion = false;
    // The depth comparison a shadow-map material asks of the module (not
    // stored): 0 none, 1 the map's depth as drawn, 2 with the depth offset.
    uint32_t m_uShadowCompare = 0;

private:
    void SetTracked(uint32_t& a_ruField, uint32_t a_uValue, uint32_t a_uBit)
    {
        if (a_ruField != a_uValue)
        {
            a_ruField = a_uValue;
            m_uChangeMask |= a_uBit;
        }
    }
    void ResolveShader();
};

// A new dynamic material holding a copy of the material's stored form
// (saved to memory in binary form and read back); null for null or when the
// copy cannot be read.
oCTResourcePtr<oCMaterial> oCreateMaterialCopy(oCMaterial* a_pMaterial);

// A new dynamic material of the library (empty when the library gives none).
oCTResourcePtr<oCMaterial> oCreateDynamicMaterial();

// The global material references built at start-up: video decoding
// ("Videos", "VideoDecode.mat.ot") and the look transition ("PostFx",
// "Q1_TransitionEffect.mat.ot").
oIGlobalResourceRef& oGetVideoDecodeMaterialRef();
oIGlobalResourceRef& oGetTransitionMaterialRef();
