/*
 * Draws both looks of the game from one scene walk: an extraction layer feeds the original and
 * remaster chains, a transition layer blends them or copies one, and a copy layer writes the
 * view's target. Build makes the layers, Init then binds the shader parameters, and Release
 * unbinds them but leaves the layers. UpdateCamera pushes camera values, detail distances and
 * transition progress, and UpdateLookState reorders the layers only when the progress crosses into
 * another look. DrawKeptFrame repeats just the final copy while the scene is empty and a byte
 * description of the frame stays the same.
 */
#include "Game/World/Render/oCQ1RenderPipeline.h"

#include "Kernel/Hash/oCHashId.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCColorGradingSettings.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCPostFxRenderLayer.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oCTShaderParamArray.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Game/World/Render/oCQ1RenderCuller.h"
#include "Game/World/Render/oQ1LookSettings.h"
#include "Game/World/Render/oQ1RenderLayerBuilders.h"

namespace oQ1KeptFrameImpl
{
// The string serves as a byte buffer that is only compared, not read as text, so zero bytes inside
// it are fine.
void Append(std::string& a_rs, const void* a_pBytes, std::size_t a_uSize)
{
    a_rs.append(static_cast<const char*>(a_pBytes), a_uSize);
}
// Copies the value's bytes as they lie in memory, so T has to be a plain type without padding.
// Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different, while a
// not-a-number with the same bits counts as equal and does not force a redraw.
template<class T>
void AppendScalar(std::string& a_rs, const T& a_tValue)
{
    Append(a_rs, &a_tValue, sizeof(T));
}
// The values component by component: no padding byte enters the text.
void AppendValue(std::string& a_rs, float a_fValue) { AppendScalar(a_rs, a_fValue); }
void AppendValue(std::string& a_rs, std::int32_t a_iValue) { AppendScalar(a_rs, a_iValue); }
void AppendValue(std::string& a_rs, bool a_bValue) { AppendScalar(a_rs, a_bValue); }
void AppendValue(std::string& a_rs, const oCVec2& a_rValue)
{
    for (float f : {a_rValue.m_fX, a_rValue.m_fY})
        AppendScalar(a_rs, f);
}
void AppendValue(std::string& a_rs, const oCVec3& a_rValue)
{
    for (float f : {a_rValue.m_fX, a_rValue.m_fY, a_rValue.m_fZ})
        AppendScalar(a_rs, f);
}
void AppendValue(std::string& a_rs, const oCVec4& a_rValue)
{
    for (float f : {a_rValue.m_fX, a_rValue.m_fY, a_rValue.m_fZ, a_rValue.m_fW})
        AppendScalar(a_rs, f);
}
void AppendValue(std::string& a_rs, const oCColor& a_rValue)
{
    for (float f : {a_rValue.m_fR, a_rValue.m_fG, a_rValue.m_fB, a_rValue.m_fA})
        AppendScalar(a_rs, f);
}
void AppendValue(std::string& a_rs, const oCMatrix4& a_rValue)
{
    for (int i = 0; i < 16; ++i)
        AppendScalar(a_rs, a_rValue[i]);
}
// A texture is described by its address alone. New contents in the same texture do not show here,
// so whatever refills one in place has to be covered by another entry, as the evaluation count
// does for colour grading.
template<class T>
void AppendValue(std::string& a_rs, const oCTResourcePtr<T>& a_rValue)
{
    AppendScalar(a_rs, static_cast<const void*>(a_rValue.Get()));
}

// Tries a single parameter class: the cast both recognises the kind and gives access to its typed
// value. On a mismatch nothing is appended, so the caller can go on to the next class.
template<class TParam>
bool AppendIf(std::string& a_rs, const oIShaderParam& a_rParam)
{
    const auto* pParam = dynamic_cast<const TParam*>(&a_rParam);
    if (pParam == nullptr)
        return false;
    AppendValue(a_rs, pParam->GetValue());
    return true;
}
template<class TArray>
bool AppendArrayIf(std::string& a_rs, const oIShaderParam& a_rParam)
{
    const auto* pParam = dynamic_cast<const TArray*>(&a_rParam);
    if (pParam == nullptr)
        return false;
    // The count goes in ahead of the values, so arrays of different lengths cannot run together
    // into the same bytes. Only the used entries follow; what lies beyond them in m_vValues has no
    // influence.
    AppendScalar(a_rs, pParam->m_uUsedCount);
    for (std::uint32_t i = 0; i < pParam->m_uUsedCount; ++i)
        AppendValue(a_rs, pParam->m_vValues[i]);
    return true;
}

// False for a parameter of a kind the text cannot hold.
bool AppendParam(std::string& a_rs, const oIShaderParam& a_rParam)
{
    // The name hash and the set flag are written before the kind is known. When no class matches,
    // they remain in the text, which the callers then discard as a whole.
    AppendScalar(a_rs, a_rParam.GetNameHash());
    AppendScalar(a_rs, a_rParam.m_bValueSet);
    // The chain stops at the first class that fits, so one value is appended per parameter. A new
    // parameter class has to be added here, or any frame using it is drawn in full.
    return AppendIf<oCFloatShaderParam>(a_rs, a_rParam) || AppendIf<oCIntShaderParam>(a_rs, a_rParam) ||
           AppendIf<oCBoolShaderParam>(a_rs, a_rParam) || AppendIf<oCVec2ShaderParam>(a_rs, a_rParam) ||
           AppendIf<oCVec3ShaderParam>(a_rs, a_rParam) || AppendIf<oCVec4ShaderParam>(a_rs, a_rParam) ||
           AppendIf<oCMatrix4ShaderParam>(a_rs, a_rParam) || AppendIf<oCTextureShaderParam>(a_rs, a_rParam) ||
           AppendIf<oCCubeMapTextureShaderParam>(a_rs, a_rParam) ||
           AppendArrayIf<oCFloatArrayShaderParam>(a_rs, a_rParam) ||
           AppendArrayIf<oCIntArrayShaderParam>(a_rs, a_rParam) ||
           AppendArrayIf<oCVec2ArrayShaderParam>(a_rs, a_rParam) ||
           AppendArrayIf<oCVec3ArrayShaderParam>(a_rs, a_rParam) ||
           AppendArrayIf<oCVec4ArrayShaderParam>(a_rs, a_rParam) ||
           AppendArrayIf<oCMatrix4ArrayShaderParam>(a_rs, a_rParam) ||
           AppendArrayIf<oCTextureArrayShaderParam>(a_rs, a_rParam);
}

bool AppendSet(std::string& a_rs, const oCShaderParamSet* a_pSet)
{
    // A missing set counts as described and adds nothing, while an empty set adds a count of 0.
    if (a_pSet == nullptr)
        return true;
    AppendScalar(a_rs, a_pSet->GetParams().Count());
    for (const oIShaderParam* pParam : a_pSet->GetParams())
        if (!AppendParam(a_rs, *pParam))
            return false;
    return true;
}

// What a frame without primitives is drawn from, as bytes: the view, the
// pipeline's parameters, the look, the settings' evaluations (a blend
// refills the colour-grading table in place), and for each listed layer in order its
// target, its clear, its shader, inputs, constants and parameters. False
// for a layer or parameter of a kind it cannot describe (the frame is then
// drawn in full). Layers that draw a light, occlusion or indirect light read
// only the geometry, of which there is none: the compositing keeps the base
// colour wherever nothing was drawn.
bool DescribeEmptyFrame(oCQ1RenderPipeline& a_rPipeline, const oCGfxView& a_rView, std::string& a_rs)
{
    // The caller's string is emptied first, so a false return can leave a partial description in
    // it that must not be compared.
    a_rs.clear();
    AppendScalar(a_rs, a_rView.m_uWidth);
    AppendScalar(a_rs, a_rView.m_uHeight);
    AppendScalar(a_rs, static_cast<const void*>(a_rView.GetRenderTarget()));
    AppendScalar(a_rs, a_rPipeline.GetLookState());
    // The count changes the text whenever the settings are evaluated again, even if the pointers
    // and parameters end up the same.
    AppendScalar(a_rs, a_rPipeline.GetSettingsStack().GetEvaluationCount());
    AppendValue(a_rs, a_rPipeline.GetTransitionProgress());
    if (!AppendSet(a_rs, &a_rPipeline.GetParameters()))
        return false;
    for (const oIRenderLayer* pBase : a_rPipeline.GetRenderList())
    {
        // The list hands out const layers; the cast is there to reach their accessors, and this
        // function assigns nothing to them.
        oIRenderLayer* pLayer = const_cast<oIRenderLayer*>(pBase);
        // The address identifies the layer, so the same layers in another order give another
        // description.
        AppendScalar(a_rs, static_cast<const void*>(pLayer));
        AppendScalar(a_rs, pLayer->m_bEnabled);
        AppendScalar(a_rs, pLayer->m_bClear);
        AppendValue(a_rs, pLayer->m_cClearColor);
        AppendScalar(a_rs, static_cast<const void*>(pLayer->GetRenderTarget()));
        if (auto* pFx = dynamic_cast<oCPostFxRenderLayer*>(pLayer))
        {
            AppendScalar(a_rs, static_cast<const void*>(pFx->GetMaterial()));
            AppendScalar(a_rs, pFx->m_iCopyInput);
            AppendScalar(a_rs, pFx->m_bUnread);
            AppendScalar(a_rs, pFx->m_bClearOnce);
            AppendScalar(a_rs, pFx->m_bUseDepthInputs);
            AppendValue(a_rs, pFx->m_fQuadParameter);
            // Empty slots are written too, as null addresses, so a texture moving from slot 0 to
            // slot 1 changes the text.
            for (std::uint32_t i = 0; i < oCPostFxRenderLayer::MaxInputs; ++i)
            {
                AppendScalar(a_rs, static_cast<const void*>(pFx->GetColorInput(i)));
                AppendScalar(a_rs, static_cast<const void*>(pFx->GetDepthInput(i)));
            }
            for (const oCTVector<oCVec4>* pvConstants : {&pFx->m_vPixelConstants, &pFx->m_vVertexConstants})
            {
                // As with the parameter arrays, the count separates the pixel constants from the
                // vertex constants: 2 and 1 entries cannot be mistaken for 1 and 2.
                AppendScalar(a_rs, pvConstants->Count());
                for (const oCVec4& rConstant : *pvConstants)
                    AppendValue(a_rs, rConstant);
            }
            // The material carries a parameter set of its own besides the layer's pixel and vertex
            // sets. A layer without a material passes null, which AppendSet accepts.
            oCMaterial* pMaterial = pFx->GetMaterial();
            if (!AppendSet(a_rs, &pFx->GetPixelParams()) || !AppendSet(a_rs, &pFx->GetVertexParams()) ||
                !AppendSet(a_rs, pMaterial != nullptr ? &pMaterial->m_oParams : nullptr))
                return false;
        }
        else if (auto* pView = dynamic_cast<oCViewRenderLayer*>(pLayer))
        {
            // Its clear (see oCViewRenderLayer::Render): the layer's own
            // colour, the camera's fog colour or its capture colour.
            const oCCamera* pCamera = pView->GetCamera();
            // The address alone would miss a camera whose colours change in place, so its fog and
            // capture values are appended below.
            AppendScalar(a_rs, static_cast<const void*>(pCamera));
            AppendScalar(a_rs, pView->m_bOwnClearColor);
            AppendValue(a_rs, pView->m_v4LayerClearColor);
            AppendScalar(a_rs, pView->m_bNoColorClear);
            AppendScalar(a_rs, pView->m_bNoDepthClear);
            if (pCamera != nullptr)
            {
                AppendScalar(a_rs, pCamera->m_oFog.m_bEnabled);
                AppendValue(a_rs, pCamera->m_oFog.m_cColor);
                for (float f : pCamera->m_afCapture)
                    AppendValue(a_rs, f);
            }
        }
        else if (dynamic_cast<oCDeferredPbrLightsRenderLayer*>(pLayer) == nullptr)
            return false;
    }
    return true;
}
} // namespace oQ1KeptFrameImpl

oCQ1RenderPipeline::oCQ1RenderPipeline() = default;

oCQ1RenderPipeline::~oCQ1RenderPipeline()
{
    // Layers cleared first took their sets' parameters with them; the
    // pipeline's own set goes with the base.
    if (GetLayerCount() != 0)
        Release();
}

oCViewRenderLayer* oCQ1RenderPipeline::CreateViewLayer(const char* a_pName)
{
    auto* pLayer = new oCViewRenderLayer();
    AddLayer(pLayer);
    // A null or empty name leaves the layer with the name it was constructed with.
    if (a_pName != nullptr && a_pName[0] != '\0')
        pLayer->SetName(a_pName);
    return pLayer;
}

oCPostFxRenderLayer* oCQ1RenderPipeline::CreatePostFxLayer(const char* a_pName)
{
    auto* pLayer = new oCPostFxRenderLayer();
    AddLayer(pLayer);
    if (a_pName != nullptr && a_pName[0] != '\0')
        pLayer->SetName(a_pName);
    return pLayer;
}

void oCQ1RenderPipeline::Build(oCGfxView& a_rView)
{
    // The layers are made once; a repeated call leaves the wiring and the current look untouched.
    if (IsBuilt())
        return;
    // 1. The frame's one scene walk; it draws nothing itself.
    m_pExtractionLayer = CreateViewLayer("Extraction");
    m_pExtractionLayer->m_bLightsEnabled = false;
    m_pExtractionLayer->SetSizeScale(1.0f);
    m_pExtractionLayer->CreateColorRenderTarget(a_rView, oETextureFormat::RGBA8, 1);
    m_pExtractionLayer->m_bCollectLights = true;
    m_pExtractionLayer->m_bShadowMaterials = true;
    // It walks the scene for the other layers and draws nothing itself:
    // nothing reads its target, which is never cleared.
    m_pExtractionLayer->m_bNoColorClear = true;
    m_pExtractionLayer->m_bNoDepthClear = true;

    // 2, 3. Both looks on top of it.
    m_oOriginalBloc.BuildOriginal(a_rView, *this, *m_pExtractionLayer);
    // Both blocs take the extraction layer and the transition below takes the outputs of both,
    // which fixes the order of these steps.
    m_oRemasterBloc.BuildRemaster(a_rView, *this, *m_pExtractionLayer);

    // 4. The blend of the looks; at first the remaster look only.
    m_pTransitionLayer = CreatePostFxLayer("Transition Layer");
    m_pTransitionLayer->m_eOutputFormat = oETextureFormat::RGBA8;
    m_pTransitionLayer->CreateScaledOutput(a_rView, 1.0f, oQ1ShaderRef("Q1_TransitionEffect.px.ot"));
    // Only the remaster look is a dependency for now. UpdateLookState replaces this as soon as the
    // progress gives a different look state.
    m_pTransitionLayer->AddDependency(m_oRemasterBloc.GetOutputLayer());
    // Slot 0 holds the original image and slot 1 the remaster image. UpdateLookState relies on
    // these numbers when it selects the slot to copy.
    m_pTransitionLayer->SetColorInput(0, oGetLayerColorTexture(m_oOriginalBloc.GetSceneLayer()));
    m_pTransitionLayer->SetColorInput(1, oGetLayerColorTexture(m_oRemasterBloc.GetOutputLayer()));
    m_pTransitionLayer->SetColorInput(2, oGetLayerDepthTexture(m_oRemasterBloc.GetBaseLayer()));
    // Copies slot 1, the remaster image, in keeping with the single dependency above.
    m_pTransitionLayer->m_iCopyInput = 1;

    // 5. The copy into the view's target (the window when it has none).
    m_pCopyLayer = CreatePostFxLayer("Copy PostFx");
    m_pCopyLayer->SetShader(oQ1ShaderRef("DirectCopy.px.ot"));
    m_pCopyLayer->SetSizeScale(1.0f);
    m_pCopyLayer->m_rRenderTarget.Assign(a_rView.GetRenderTarget());
    m_pCopyLayer->AddDependency(m_pTransitionLayer);
    // No layer here depends on the copy, as it is the end of the chain, so its use is marked by
    // hand.
    m_pCopyLayer->m_bInUse = true;
    m_pCopyLayer->m_iCopyInput = 0;

    // 6. The settings as they stand.
    GetSettingsStack().MarkDirty();
    EvaluateSettings();
}

void oCQ1RenderPipeline::Init()
{
    // Init needs the layers, because it binds into the transition layer's parameter set; before
    // Build it does nothing. A second call without a Release in between is ignored as well.
    if (m_bInitialised || !IsBuilt())
        return;
    m_bInitialised = true;
    oCShaderParamSet& rSet = GetParameters();
    m_oViewMatrix.Bind(rSet, oCHashId("g_ViewMat"), oCMatrix4());
    m_oViewProjMatrix.Bind(rSet, oCHashId("g_ViewProjMat"), oCMatrix4());
    // These ranges are starting values that UpdateCamera overwrites with those of the camera.
    m_oCameraNearFar.Bind(rSet, oCHashId("g_cameraNearFar"), oCVec2(0.1f, 500.0f));
    m_oLoDDists.Bind(rSet, oCHashId("g_LoDDists"), oCVec2(5.0f, 35.0f));
    // The remaster bloc and its effects enter the bloc list ahead of the original bloc, and the
    // list order is the order in which records reach them.
    m_oRemasterBloc.CreateParams(*this);
    AddBloc(&m_oOriginalBloc);
    m_oOriginalBloc.m_oSky.Create(rSet);
    oCShaderParamSet& rTransition = m_pTransitionLayer->GetPixelParams();
    m_oTransitionProgress.Bind(rTransition, oCHashId("l_TransitionProgression"), 0.0f);
    m_oTransitionNearFar.Bind(rTransition, oCHashId("l_CameraNearFar"), oCVec2(1.0f, 1000.0f));
}

void oCQ1RenderPipeline::Release()
{
    if (!m_bInitialised)
        return;
    // The layers stay in place and only the bindings go, so Init can be called again without
    // another Build.
    m_bInitialised = false;
    oCShaderParamSet& rSet = GetParameters();
    oReleaseHolder(rSet, m_oViewMatrix);
    oReleaseHolder(rSet, m_oViewProjMatrix);
    oReleaseHolder(rSet, m_oCameraNearFar);
    oReleaseHolder(rSet, m_oLoDDists);
    // The remaster bloc takes itself and its four effects off the list here; the original bloc is
    // removed separately below.
    m_oRemasterBloc.ReleaseParams(*this);
    m_oOriginalBloc.m_oSky.Release(rSet);
    RemoveBloc(&m_oOriginalBloc);
    oCShaderParamSet& rTransition = m_pTransitionLayer->GetPixelParams();
    oReleaseHolder(rTransition, m_oTransitionProgress);
    oReleaseHolder(rTransition, m_oTransitionNearFar);
}

void oCQ1RenderPipeline::ApplySettings(oIRenderPipelineSettings& a_rSettings)
{
    // The base class sees every record, whatever its class. The branches below only pick out the
    // values this pipeline keeps itself.
    oCRenderPipeline::ApplySettings(a_rSettings);
    // An inactive detail record stores 0 and 0 instead of its distances. The values are only kept
    // here; UpdateCamera passes them to the shaders, and only while m_bLoDFromSettings is set.
    if (auto* pLoD = dynamic_cast<oCQ1LoDSettings*>(&a_rSettings))
        m_v2LoDDistances =
            pLoD->GetActive() ? oCVec2(pLoD->m_fStartDistance, pLoD->m_fEndDistance) : oCVec2(0.0f, 0.0f);
    else if (auto* pDirectional = dynamic_cast<oCQ1DirectionalSettings*>(&a_rSettings))
        m_oDirectionalValues.Fill(*pDirectional);
    else if (auto* pAmbient = dynamic_cast<oCQ1AmbientSettings*>(&a_rSettings))
        m_oAmbientValues.Fill(*pAmbient);
}

// Names the record classes the pipeline works with. Detail, directional and ambient records are
// read by ApplySettings above; colour grading, bloom, occlusion, indirect light, fog and the
// remaster sky are read by the remaster bloc.
void oCQ1RenderPipeline::CollectSettingsClasses(oCTVector<oIMetaClass*>& a_rvClasses)
{
    a_rvClasses.Add(oCColorGradingSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCBloomRenderBlocSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCSsaoRenderBlocSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCSsgiRenderBlocSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCDof2RenderBlocSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCQ1OriginalFogSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCQ1FogSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCQ1LoDSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCQ1DirectionalSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCQ1AmbientSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCQ1OriginalSkySettings::GetStaticMetaClass());
    a_rvClasses.Add(oCQ1RemasterSkySettings::GetStaticMetaClass());
}

// Visits the four layers that handle scene objects. The callback is a plain function pointer, so a
// lambda passed here cannot capture and gets its value through a_pContext. Layers not yet built
// are null and skipped. The light layer is of another class, so callers that need it set it
// themselves.
void oCQ1RenderPipeline::ForEachSceneView(void (*a_pfnDo)(oCViewRenderLayer&, void*), void* a_pContext)
{
    for (oCViewRenderLayer* pLayer : {m_pExtractionLayer, m_oOriginalBloc.GetSceneLayer(),
                                      m_oRemasterBloc.GetBaseLayer(), m_oRemasterBloc.GetForwardLayer()})
        if (pLayer != nullptr)
            a_pfnDo(*pLayer, a_pContext);
}

void oCQ1RenderPipeline::SetSceneGraph(oCSceneGraph* a_pScene)
{
    m_pScene = a_pScene;
    ForEachSceneView(
        [](oCViewRenderLayer& a_rLayer, void* a_pScene) {
            // A layer that already has this scene is left alone, so passing the same scene again
            // does not set it anew.
            if (a_rLayer.GetSceneGraph() != a_pScene)
                a_rLayer.SetSceneGraph(static_cast<oCSceneGraph*>(a_pScene));
        },
        a_pScene);
    if (oCDeferredPbrLightsRenderLayer* pLights = m_oRemasterBloc.GetLightLayer())
        if (pLights->GetSceneGraph() != a_pScene)
            pLights->SetSceneGraph(a_pScene);
}

oIRenderCuller* oCQ1RenderPipeline::CreateViewCuller()
{
    // A new culler is made on each call and no pointer to it is kept here, so the caller takes it
    // over.
    auto* pCuller = new oCQ1RenderCuller();
    pCuller->m_bCameraCullingFilter = true;
    return pCuller;
}

oIRenderCuller* oCQ1RenderPipeline::CreateShadowCuller()
{
    auto* pCuller = new oCQ1RenderCuller();
    // Shadow maps use the second restriction and leave the camera one alone; a culler made here
    // carries just one of the two.
    pCuller->m_bSecondFilter = true;
    return pCuller;
}

const oCTResourcePtr<oCTexture>& oCQ1RenderPipeline::GetOutputTexture()
{
    oCViewRenderLayer* pOriginal = m_oOriginalBloc.GetSceneLayer();
    // Settled in the original look, the transition layer draws nothing and its target holds an
    // older image, so the scene's own colour texture is returned instead.
    if (m_pTransitionLayer != nullptr && m_pTransitionLayer->m_bUnread && pOriginal != nullptr &&
        pOriginal->GetRenderTarget() != nullptr)
        return pOriginal->GetRenderTarget()->m_rColor[0];
    if (m_pTransitionLayer != nullptr && m_pTransitionLayer->GetRenderTarget() != nullptr)
        return m_pTransitionLayer->GetRenderTarget()->m_rColor[0];
    // The method returns a reference, so the case without any target needs a member to refer to; a
    // local would be gone on return.
    return m_pNoOutput;
}

void oCQ1RenderPipeline::SetCamera(oCCamera* a_pCamera)
{
    // Both cameras are set to the same one here. A separate culling camera therefore has to be set
    // after this call, or it is overwritten.
    SetRenderCamera(a_pCamera);
    SetCullingCamera(a_pCamera);
    // A null camera is still passed to the layers, but the shader parameters keep the values of
    // the last camera.
    if (a_pCamera != nullptr)
        UpdateCamera(*a_pCamera);
}

void oCQ1RenderPipeline::SetRenderCamera(oCCamera* a_pCamera)
{
    m_pRenderCamera = a_pCamera;
    ForEachSceneView([](oCViewRenderLayer& a_rLayer, void* a_pCamera) { a_rLayer.SetCamera(static_cast<oCCamera*>(a_pCamera)); },
                     a_pCamera);
    // The light layer follows the render camera only; SetCullingCamera does not reach it.
    if (oCDeferredPbrLightsRenderLayer* pLights = m_oRemasterBloc.GetLightLayer())
        pLights->SetCamera(a_pCamera);
}

void oCQ1RenderPipeline::SetCullingCamera(oCCamera* a_pCamera)
{
    ForEachSceneView(
        [](oCViewRenderLayer& a_rLayer, void* a_pCamera) { a_rLayer.SetCullingCamera(static_cast<oCCamera*>(a_pCamera)); },
        a_pCamera);
}

void oCQ1RenderPipeline::UpdateCamera(oCCamera& a_rCamera)
{
    if (!IsBuilt())
        return;
    oCMatrix4 m4View, m4ViewProj;
    a_rCamera.GetWorldToViewMatrix(m4View);
    // The projection uses the size of the transition layer's target, which is built at the view's
    // full size.
    a_rCamera.GetViewProjection(oGetLayerTargetSize(m_pTransitionLayer), m4ViewProj);
    m_oViewMatrix.SetValue(m4View);
    m_oViewProjMatrix.SetValue(m4ViewProj);
    const float fNear = a_rCamera.m_fNear, fFar = a_rCamera.m_fFar;
    // Without distances from the settings, the range is placed just past the far plane: a far of
    // 500 gives 500 to 500.1, so no visible object comes within it. The added 0.1 keeps start and
    // end apart.
    m_oLoDDists.SetValue(m_bLoDFromSettings ? m_v2LoDDistances : oCVec2(fFar, fFar + 0.1f));
    m_oRemasterBloc.UpdateRemaster(a_rCamera);
    m_oTransitionProgress.SetValue(m_fTransitionProgress);
    m_oTransitionNearFar.SetValue(oCVec2(fNear, fFar));
    m_oCameraNearFar.SetValue(oCVec2(fNear, fFar));
    // Called last because it may rebuild the layer order, and it acts on the same progress that
    // was just written to the shader.
    UpdateLookState();
}

void oCQ1RenderPipeline::UpdateLookState()
{
    if (!IsBuilt())
        return;
    const float fProgress = m_fTransitionProgress;
    // Starts from the present state, so a progress that fits none of the cases changes nothing.
    // For example, 0.3 needs both looks, 1 or more the remaster only, and 0 or less the original
    // only.
    std::int32_t iState = m_iLookState;
    if (fProgress > 0.0f && fProgress < 1.0f)
        iState = LookBoth;
    else if (fProgress >= 1.0f)
        iState = LookRemaster;
    else if (fProgress <= 0.0f)
        iState = LookOriginal;
    // A progress that is not a number keeps the look.
    if (iState == m_iLookState)
        return;
    // Reached only when the state changes. A transition from 0 to 1 in steps of 0.1 gets here
    // twice, on leaving 0 and on arriving at 1, and not at the steps between.
    m_iLookState = iState;
    // No layer of the original look alone reads a shadow map: the scene walk
    // sets up none there.
    m_pExtractionLayer->m_bNoShadowPool = iState == LookOriginal;
    // A settled look's blend is a copy of that look's image. Settled in the
    // original look, the copy into the view takes the scene's image itself:
    // the blend keeps its place and its target but draws nothing (a second
    // copy of the same pixels), and the pipeline's output is the scene's.
    m_pTransitionLayer->m_iCopyInput = iState == LookOriginal ? 0 : iState == LookRemaster ? 1 : -1;
    m_pTransitionLayer->m_bUnread = iState == LookOriginal;
    // In the other looks input 0 is cleared again, which leaves the copy with the layer it depends
    // on, the transition.
    m_pCopyLayer->SetColorInput(0, iState == LookOriginal ? oGetLayerColorTexture(m_oOriginalBloc.GetSceneLayer())
                                                          : nullptr);
    // The dependencies are made afresh for the new state: both looks while blending, one when
    // settled. A look that nothing depends on drops out of the order and is not drawn.
    m_pTransitionLayer->ClearDependencies();
    if (iState != LookRemaster)
        m_pTransitionLayer->AddDependency(m_oOriginalBloc.GetSceneLayer());
    if (iState != LookOriginal)
        m_pTransitionLayer->AddDependency(m_oRemasterBloc.GetOutputLayer());
    // This has to follow the dependency changes above, since the order is derived from them.
    BuildRenderOrder();
    // The order enabled every layer it lists: effects the player switched
    // off stay off.
    for (oIRenderPipelineBloc* pBloc : {static_cast<oIRenderPipelineBloc*>(&m_oRemasterBloc.m_oSsaoBloc),
                                        static_cast<oIRenderPipelineBloc*>(&m_oRemasterBloc.m_oBloomBloc)})
        if (!pBloc->IsEnabled())
            pBloc->Disable();
}

void oCQ1RenderPipeline::SetSsaoEnabled(bool a_bEnabled)
{
    // The choice stays in the bloc's own flag, which UpdateLookState reads to switch the effect
    // off again after a reorder.
    m_oRemasterBloc.m_oSsaoBloc.SetEnabled(a_bEnabled);
}

void oCQ1RenderPipeline::SetBloomEnabled(bool a_bEnabled)
{
    m_oRemasterBloc.m_oBloomBloc.SetEnabled(a_bEnabled);
}

// Returns true when the frame is finished by the copy alone, and false when the caller still has
// to draw it in full.
bool oCQ1RenderPipeline::DrawKeptFrame(oCGfxView& a_rView)
{
    std::string sFrom;
    if (m_pExtractionLayer == nullptr || m_pCopyLayer == nullptr || !m_pCopyLayer->m_bEnabled ||
        m_pExtractionLayer->GetPrimitivesOffered() != 0 || !oQ1KeptFrameImpl::DescribeEmptyFrame(*this, a_rView, sFrom))
    {
        // Any frame that does not qualify erases the description, so the next empty frame is drawn
        // in full before one can be repeated. A real description is never empty, as it begins with
        // the view's width, and so cannot match the erased one.
        m_sKeptFrom.clear();
        return false;
    }
    // With an unchanged empty scene, the first frame differs from the erased text, is stored and
    // returns false; the second matches and is only copied. A resize or a new clear colour starts
    // this again.
    if (sFrom != m_sKeptFrom)
    {
        // Drawn in full now: what it is drawn from is kept with it.
        m_sKeptFrom.swap(sFrom);
        return false;
    }
    // The copy's source still holds the image of the last full frame, because no other layer has
    // drawn since. Only the view's target has to be filled again.
    m_pCopyLayer->Render(*this, a_rView);
    ++m_uKeptFrames;
    return true;
}
