#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamHolder.h"
#include "Game/World/Render/oCQ1OriginalRenderBlock.h"
#include "Game/World/Render/oCQ1RemasterRenderBlock.h"
#include "Game/World/Render/oQ1ShaderParamHolders.h"

#include <cstdint>
#include <string>

class oCCamera;
class oCGfxView;
class oCPostFxRenderLayer;
class oCViewRenderLayer;

// The game's pipeline of a game view: the same scene in the original look
// (one forward pass with the legacy materials) or the remaster look (the
// deferred physically based path), and both while the player switches,
// blended by "Transition Layer". Build makes, in this order: "Extraction"
// (the one scene walk of the frame, which feeds every scene layer's passes,
// collects the visible lights and sets up their shadow maps), the original
// bloc's layers, the remaster bloc's layers, "Transition Layer" (inputs 0
// the original look, 1 the remaster look, 2 the geometry depth) and "Copy
// PostFx" into the view's target, the root of the layer order.
//
// The look state says which blocs feed the transition: 0 the remaster bloc
// only (progress 1), 1 the original bloc only (progress 0), 2 both (between).
// UpdateLookState changes it and re-orders the layers only when it changes;
// a bloc the order does not reach is not drawn at all. Settled in the
// original look, "Copy PostFx" reads the original scene's image itself and
// "Transition Layer" stays listed without drawing. After each re-order
// the effects the player switched off (SetSsaoEnabled, SetBloomEnabled) are
// switched off again: the order enables every layer it lists.
//
// The owner calls Build and then BuildRenderOrder once, Init when rendering
// starts and Release when it stops, and per frame the transition progress
// and SetCamera (or UpdateCamera). Main thread only.
class oCQ1RenderPipeline : public oCRenderPipeline
{
public:
    static constexpr std::int32_t LookRemaster = 0, LookOriginal = 1, LookBoth = 2;

    oCQ1RenderPipeline();
    ~oCQ1RenderPipeline() override;

    // The layer graph for the view (once; a second call does nothing); the
    // settings stack is then evaluated against the pipeline.
    void Build(oCGfxView& a_rView);
    bool IsBuilt() const { return m_pExtractionLayer != nullptr; }

    // The parameters: camera and level-of-detail ones in the pipeline's set,
    // the remaster bloc's (which puts it and its four effect blocs on the
    // bloc list), the original bloc after them with its sky in the
    // pipeline's set, the transition's two in its layer's set.
    void Init() override;
    // Every parameter Init made freed and both blocs off the list.
    void Release() override;
    // Every bloc of the list first (remaster, its four effects, original);
    // then the level-of-detail record's distances ((0, 0) when it is not
    // active) and copies of the directional and ambient records.
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override;
    // The twelve record classes the pipeline understands.
    void CollectSettingsClasses(oCTVector<oIMetaClass*>& a_rvClasses) override;
    // The five scene layers, each only when it has another scene.
    void SetSceneGraph(oCSceneGraph* a_pScene) override;
    // Occluders culler restricted to camera-culling occluders.
    oIRenderCuller* CreateViewCuller() override;
    // Occluders culler restricted to occluders of the second flag.
    oIRenderCuller* CreateShadowCuller() override;
    // Colour 0 of the transition layer's target; settled in the original
    // look, colour 0 of the original scene's.
    const oCTResourcePtr<oCTexture>& GetOutputTexture() override;
    // SetRenderCamera, SetCullingCamera, UpdateCamera (null: the cameras
    // only).
    void SetCamera(oCCamera* a_pCamera) override;
    // A frame whose scene walk offered no primitive (a menu over a level
    // that shows nothing, a screen without a scene) is the same image as the
    // last such frame drawn whenever everything the layers would draw it
    // from is unchanged: then only "Copy PostFx" draws, from the output the
    // layers left. Any other frame is drawn in full.
    bool DrawKeptFrame(oCGfxView& a_rView) override;
    // The frames DrawKeptFrame put into the view without drawing the layers.
    std::uint32_t GetKeptFrameCount() const { return m_uKeptFrames; }

    void SetRenderCamera(oCCamera* a_pCamera);
    void SetCullingCamera(oCCamera* a_pCamera);
    // The camera parameters, the remaster bloc's per-frame update, the
    // transition's parameters, then UpdateLookState.
    void UpdateCamera(oCCamera& a_rCamera);
    void UpdateLookState();

    void SetSsaoEnabled(bool a_bEnabled);
    void SetBloomEnabled(bool a_bEnabled);

    void SetTransitionProgress(float a_fProgress) { m_fTransitionProgress = a_fProgress; }
    float GetTransitionProgress() const { return m_fTransitionProgress; }
    std::int32_t GetLookState() const { return m_iLookState; }
    // Copies (the ambient one with references of its own).
    oCQ1AmbientParamValues GetAmbientValues() const { return m_oAmbientValues; }
    oCQ1DirectionalParamValues GetDirectionalValues() const { return m_oDirectionalValues; }
    std::int32_t GetShadowFilteringLevel() const { return m_iShadowFilteringLevel; }

    // --- layer factories: a new layer added to the pipeline, named unless
    // the name is empty.
    oCViewRenderLayer* CreateViewLayer(const char* a_pName);
    oCPostFxRenderLayer* CreatePostFxLayer(const char* a_pName);

    oCViewRenderLayer* GetExtractionLayer() const { return m_pExtractionLayer; }
    oCPostFxRenderLayer* GetTransitionLayer() const { return m_pTransitionLayer; }
    oCPostFxRenderLayer* GetCopyLayer() const { return m_pCopyLayer; }
    oCQ1OriginalRenderBlock& GetOriginalBloc() { return m_oOriginalBloc; }
    oCQ1RemasterRenderBlock& GetRemasterBloc() { return m_oRemasterBloc; }

    // true: "g_LoDDists" takes the level-of-detail settings' distances;
    // false: (far, far + 0.1) of the camera.
    bool m_bLoDFromSettings = true;
    oCVec2 m_v2LoDDistances{5.0f, 35.0f};

    oCMatrix4ShaderParamHolder m_oViewMatrix;
    oCMatrix4ShaderParamHolder m_oViewProjMatrix;
    oCVec2ShaderParamHolder m_oCameraNearFar;
    oCVec2ShaderParamHolder m_oLoDDists;
    oCFloatShaderParamHolder m_oTransitionProgress;
    oCVec2ShaderParamHolder m_oTransitionNearFar;

private:
    // The scene layers the cameras and the scene go to.
    void ForEachSceneView(void (*a_pfnDo)(oCViewRenderLayer&, void*), void* a_pContext);

    std::int32_t m_iLookState = LookRemaster;
    oCCamera* m_pRenderCamera = nullptr;
    oCSceneGraph* m_pScene = nullptr;
    float m_fTransitionProgress = 1.0f;
    std::int32_t m_iShadowFilteringLevel = 3;
    oCQ1DirectionalParamValues m_oDirectionalValues;
    oCQ1AmbientParamValues m_oAmbientValues;
    oCViewRenderLayer* m_pExtractionLayer = nullptr;
    oCQ1OriginalRenderBlock m_oOriginalBloc;
    oCQ1RemasterRenderBlock m_oRemasterBloc;
    oCPostFxRenderLayer* m_pTransitionLayer = nullptr;
    oCPostFxRenderLayer* m_pCopyLayer = nullptr;
    oCTResourcePtr<oCTexture> m_pNoOutput;
    bool m_bInitialised = false;
    // What the last frame drawn in full without a primitive was drawn from
    // (empty: no such frame is kept), and the frames kept since the start.
    std::string m_sKeptFrom;
    std::uint32_t m_uKeptFrames = 0;
};
