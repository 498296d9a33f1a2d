#pragma once

#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Pipeline/oSRenderState.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"

#include "Kernel/Math/oCVec4.h"

#include <cstdint>

class oCResourceRef;
class oCShaderVariant;

// A layer that draws one full-screen quad with its material into its own
// render target. Its inputs are the colour textures (and, when asked, the
// depth textures) of the layers it depends on, or textures set explicitly per
// slot, bound as "FxTexture0".."FxTexture7" and "FxTextureDepth0"..
// "FxTextureDepth7"; its constants go up as the four-float arrays
// "PixelParams" and "VertexParams", and "ScreenSize" is (1 / width,
// 1 / height) of its target (of the view without one). Effect blocs and
// pipelines chain such layers into post-processing graphs.
//
// A disabled layer, or one marked to clear once, clears its target to its
// clear colour instead of drawing. A material whose variant has no program
// yet draws nothing. Main thread only.
class oCPostFxRenderLayer : public oCDependantRenderLayer
{
    oMETA_CLASS_DECLARE(oCPostFxRenderLayer);

public:
    static constexpr std::uint32_t ClassId = 0x04827AA7;
    static constexpr std::uint32_t MaxInputs = 8;

    explicit oCPostFxRenderLayer(const char* a_pName = DefaultName);
    ~oCPostFxRenderLayer() override;

    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;

    void Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;

    // --- set-up
    // A new dynamic material with the reference's shader becomes the layer's.
    void SetShader(const oCResourceRef& a_rShader);
    // A fixed target of the size (the layer stops following the view) with
    // one colour texture of the output format, then SetShader.
    void CreateOutput(const oCResourceRef& a_rShader, std::uint32_t a_uWidth, std::uint32_t a_uHeight);
    // CreateOutput at the view's size times the scale (each side truncated);
    // later Prepares keep the ratio of the width made to the view's width.
    void CreateScaledOutput(const oCGfxView& a_rView, float a_fScale, const oCResourceRef& a_rShader);
    // A target of the view's size times the scale, following the view, with
    // one colour texture of the output format; the material is the given one.
    void CreateScaledTarget(const oCGfxView& a_rView, float a_fScale, oCMaterial* a_pMaterial);
    // The same with the given colour texture (shared) instead of a new one.
    void CreateScaledTargetWithTexture(const oCGfxView& a_rView, float a_fScale, oCTexture* a_pColor,
                                       oCMaterial* a_pMaterial);
    // SetShader, and the layer draws into the owner's render target (held).
    void SetShaderWithTarget(const oIRenderLayer& a_rOwner, const oCResourceRef& a_rShader);
    // Explicit inputs by slot (counted; the texture replaced is released).
    // Slots from MaxInputs on are never bound and are ignored.
    void SetColorInput(std::uint32_t a_uSlot, oCTexture* a_pTexture);
    void SetDepthInput(std::uint32_t a_uSlot, oCTexture* a_pTexture);
    oCTexture* GetColorInput(std::uint32_t a_uSlot) const;
    oCTexture* GetDepthInput(std::uint32_t a_uSlot) const;
    void SetMaterial(oCMaterial* a_pMaterial) { m_rMaterial.Assign(a_pMaterial); }
    oCMaterial* GetMaterial() const { return m_rMaterial.Get(); }
    void SetQuadParameter(float a_fValue) { m_fQuadParameter = a_fValue; }

    // Colour texture i of the target (null without one).
    oCTexture* GetOutputTexture(std::uint32_t a_uIndex = 0) const;
    // Both filters of colour texture 0 of the target.
    void SetOutputFilter(oETextureFilter a_eFilter);
    // The clear colour, to which the layer clears while it is disabled.
    void SetClearColor(const oCColor& a_rColor)
    {
        m_cClearColor = a_rColor;
        m_bClear = true;
    }

    // The texture bound to slot i (0..7 colour, 8..15 depth) for the next
    // draw: the explicit input, else the matching dependency's output.
    oCTexture* ResolveInput(std::uint32_t a_uSlot) const;
    // Width and height of the target, the view's without one.
    oCUInt2 GetDrawSize(const oCGfxView& a_rView) const;
    // The variant key of the draw (shadow quality, no vertex transform, six
    // lights, user flag 1 when the layer's user flag is set).
    std::uint64_t BuildVariantKey() const;

    // The parameter sets of the two stages (the blocs create parameters here).
    oCShaderParamSet& GetPixelParams() { return m_oPixelParams; }
    oCShaderParamSet& GetVertexParams() { return m_oVertexParams; }

    oCTVector<oCVec4> m_vPixelConstants;
    oCTVector<oCVec4> m_vVertexConstants;
    oETextureFormat m_eOutputFormat = oETextureFormat::RGBA8;
    float m_fQuadParameter = 0.0f;
    bool m_bUseDepthInputs = false;
    oSRenderState m_oRenderState;
    // The next Render only clears (then the flag drops).
    bool m_bClearOnce = false;
    // Set (a slot, as ResolveInput takes it) while the layer's draw is a
    // plain copy of that input over its whole target, without blending: the
    // render module then copies it itself when it can. -1: always drawn.
    std::int32_t m_iCopyInput = -1;
    // No shader reads the output (the layer keeps its place in the order,
    // its target and its inputs): Render does nothing.
    bool m_bUnread = false;

protected:
    // Subclasses write their constants here before the base draws.
    virtual void UpdateConstants(const oCGfxView& /*a_rView*/) {}

private:
    // Binds the inputs, constants and "ScreenSize" into the two sets.
    void UploadInputs(const oCGfxView& a_rView);
    static void UploadConstants(oCShaderParamSet& a_rSet, oCVec4ArrayShaderParam*& a_rpParam, const char* a_pName,
                                const oCTVector<oCVec4>& a_rvConstants);

    oCTResourcePtr<oCMaterial> m_rMaterial;
    oCTResourcePtr<oCTexture> m_arColorInputs[MaxInputs];
    oCTResourcePtr<oCTexture> m_arDepthInputs[MaxInputs];
    oCShaderParamSet m_oPixelParams;
    oCShaderParamSet m_oVertexParams;
    oCVec4ArrayShaderParam* m_pVertexConstantsParam = nullptr;
    oCVec4ArrayShaderParam* m_pPixelConstantsParam = nullptr;
    oCVec2ShaderParam* m_pScreenSizeParam = nullptr;
    oCTextureShaderParam* m_apTextureParams[2 * MaxInputs] = {};
};

// Half-size down-sampling: 9 vertex constants, c0 = (1 / 4W, 1 / 4H),
// c1 = (W, H), c2 = the first dependency's target size, c3 = (factor,
// factor), the rest 0 (W, H: the layer's target).
class oCHalfSize : public oCPostFxRenderLayer
{
public:
    using oCPostFxRenderLayer::oCPostFxRenderLayer;
    float m_fFactor = 0.25f;

    // The constants for the target and source sizes.
    void ComputeConstants(const oCUInt2& a_rTarget, const oCUInt2& a_rSource);

protected:
    void UpdateConstants(const oCGfxView& a_rView) override;
};

// A 4 x 4 box of sample offsets in units of a four times larger source:
// constant 4i + j = (x_i / 4W, y_j / 4H) with x and y from (-2.5, -1.5,
// -0.5, 0.5), as 16 vertex constants.
class oCDownFilterPostFx : public oCPostFxRenderLayer
{
public:
    using oCPostFxRenderLayer::oCPostFxRenderLayer;

    void ComputeConstants(const oCUInt2& a_rTarget);

protected:
    void UpdateConstants(const oCGfxView& a_rView) override;
};

// Nine Gaussian taps along one axis as pixel constants (offset, weight):
// offsets (k - 4) x size in target texels, widened by the view's aspect
// horizontally (at least 1) and narrowed by it vertically; the weights
// exp(-2 (0.25 (k - 4) size)^2) x 0.5 / sqrt(pi / 2), scaled to sum to the
// gain.
class oCGaussianBlurPostFx : public oCPostFxRenderLayer
{
public:
    float m_fGain = 1.0f;
    float m_fSize = 1.0f;

    void ComputeConstants(const oCUInt2& a_rTarget, const oCUInt2& a_rView);

protected:
    oCGaussianBlurPostFx(const char* a_pName, bool a_bVertical)
        : oCPostFxRenderLayer(a_pName), m_bVertical(a_bVertical)
    {
    }
    void UpdateConstants(const oCGfxView& a_rView) override;

private:
    bool m_bVertical;
};

class oCHorizontalBlurPostFx : public oCGaussianBlurPostFx
{
public:
    explicit oCHorizontalBlurPostFx(const char* a_pName = DefaultName) : oCGaussianBlurPostFx(a_pName, false) {}
};

class oCVerticalBlurPostFx : public oCGaussianBlurPostFx
{
public:
    explicit oCVerticalBlurPostFx(const char* a_pName = DefaultName) : oCGaussianBlurPostFx(a_pName, true) {}
};
