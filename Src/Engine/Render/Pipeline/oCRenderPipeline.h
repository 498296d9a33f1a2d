#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/Render/Pipeline/oCShadowLayerPool.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cstdint>

class oCCamera;
class oCGfxView;
class oCRenderPass;
class oIMetaClass;
class oIRenderCuller;
class oIRenderLayer;
class oIRenderPipelineBloc;
class oIRenderPipelineSettings;
class oCSceneGraph;

// Where a cube capture stands: rotation (replaced by each face's aim),
// position, near and far distances and the field of view in degrees.
struct oSCubeCaptureCamera
{
    oCQuaternion m_qRotation;
    oCVec3 m_v3Position;
    float m_fNear = 0.1f;
    float m_fFar = 1000.0f;
    float m_fFieldOfView = 90.0f;
};

// The six faces a capture read back, in the order +X, -X, +Y, -Y, +Z, -Z:
// RGBA8 rows, top row first, view width x height x 4 bytes each (empty when
// the output texture could not be read).
struct oSCubeCaptureFaces
{
    oCTVector<std::uint8_t> m_avFaces[6];
};

// Turns one view into pixels. The pipeline owns its layers (in the order they
// were added) and keeps the ones it draws, in drawing order, in its render
// list, which only BuildRenderOrder fills. It owns a parameter set of its own,
// published as the render module's current pipeline parameters while it
// renders. Derived pipelines (the game's, the stock deferred one) add their
// layers and override the virtual operations; the base draws whatever its
// layers draw.
//
// Main thread only; one pipeline renders at a time.
class oCRenderPipeline
{
public:
    // An entry of the named passes: FindPass's last resort for dotted names.
    struct oSNamedPass
    {
        oCString m_sName;
        bool m_bFlag = false;
        oCRenderPass* m_pPass = nullptr;
    };

    oCRenderPipeline();
    oCRenderPipeline(const oCRenderPipeline&) = delete;
    oCRenderPipeline& operator=(const oCRenderPipeline&) = delete;
    // Destroys what ClearLayers left (the owner calls ClearLayers first; any
    // layer still held is destroyed here too).
    virtual ~oCRenderPipeline();

    virtual void Init() {}
    virtual void Release() {}
    // The "scene" layer's value, when there is such a view layer and the
    // value differs (the game forwards it).
    void SetSceneLayerValue(std::uint32_t a_uValue);
    // The "scene" view layer's scene graph, when there is such a layer and
    // the graph differs (null: the layer draws no scene), and every deferred
    // lights layer's.
    virtual void SetSceneGraph(oCSceneGraph* a_pScene);
    // Renders the six faces of a cube around the camera's position into the
    // view and reads each back from GetOutputTexture (see oSCubeCaptureFaces;
    // a_pFaces may be null). The folder and name identify the capture to the
    // caller; nothing is written. A view of size 0 captures nothing.
    virtual void CaptureCubeMap(oCGfxView& a_rView, const oSCubeCaptureCamera& a_rCamera, const char* a_pFolder,
                                const char* a_pName, oSCubeCaptureFaces* a_pFaces = nullptr);
    // A new frustum culler (the caller owns it); view layers given null keep
    // their own.
    virtual oIRenderCuller* CreateViewCuller();
    virtual oIRenderCuller* CreateShadowCuller();
    // Between the prepare and the draw phase; nothing here.
    virtual void OnBeforeDraw() {}
    // Asked once per frame after the walks: true when the pipeline put the
    // frame into the view from what an earlier frame left (the layers are
    // then finished without being drawn). False here.
    virtual bool DrawKeptFrame(oCGfxView& /*a_rView*/) { return false; }
    // The holder of the texture the final image is in; an empty holder here.
    virtual const oCTResourcePtr<oCTexture>& GetOutputTexture();
    // Hands the camera to the layers that draw with one; nothing here.
    virtual void SetCamera(oCCamera* /*a_pCamera*/) {}

    // --- layers
    // Takes ownership: appends, SetPipeline, OnAdded, then a view culler for
    // view layers (their own one when CreateViewCuller gives none). The
    // layer is drawn once BuildRenderOrder lists it. Null is ignored.
    void AddLayer(oIRenderLayer* a_pLayer);
    std::uint32_t GetLayerCount() const { return m_vpLayers.Count(); }
    oIRenderLayer* GetLayer(std::uint32_t a_uIndex) const { return m_vpLayers[a_uIndex]; }
    // The first layer whose name is exactly the text (case-sensitive).
    oIRenderLayer* FindLayer(oSStringRef a_sName) const;
    // The first layer whose meta class is exactly this one (not a derived one).
    oIRenderLayer* FindLayerByClass(const oIMetaClass* a_pClass) const;
    // "layer.pass": that layer's pass (null when the layer has none of that
    // name), or, when no layer has the name, the named pass of the whole
    // name. A bare pass name: the first view layer's pass of it. A name
    // whose only dot ends it: null. Names of any length compare whole.
    oCRenderPass* FindPass(oSStringRef a_sFullName) const;
    void AddNamedPass(const char* a_pName, oCRenderPass* a_pPass);
    // OnRemoved, SetPipeline(null), out of the layers and out of the render
    // list at once, so the layer can be destroyed before the next order
    // build. The caller owns it again.
    void RemoveLayer(oIRenderLayer* a_pLayer);
    // Empties the render list, then removes and destroys every layer, last
    // first.
    void ClearLayers();

    // Builds the render list from the in-use layers down their dependencies:
    // every layer after all it depends on, the in-use layers last (among
    // those nobody reads, the one added last first), each listed layer
    // enabled and every layer no in-use layer reaches disabled. False (an
    // error is written, the list is left empty and no flag is touched) when
    // a reachable layer depends on a layer that is not in this pipeline or
    // the dependencies form a cycle.
    bool BuildRenderOrder();

    // One frame into the view: the render module's BeginRender, this
    // pipeline's parameters published, the settings evaluated when dirty,
    // Prepare then Parse on every listed layer, OnBeforeDraw, the frame
    // count, DrawKeptFrame, then Render (unless the frame was kept) and
    // Finish per listed layer, the module's EndRender. A view of width or
    // height 0 draws nothing.
    // The layers called may change the pipeline: a layer removed (and
    // destroyed) during a phase is not called again, not even by that phase;
    // a layer added, or a render order built, during a frame is drawn from
    // the next phase on; a pipeline destroyed by a layer ends the frame at
    // once (the module's EndRender still closes it). A layer removed during
    // its own Render still gets its Finish.
    void Render(oCGfxView& a_rView);

    // Render list, drawing order.
    const oCTNodeList<oIRenderLayer, 0>& GetRenderList() const { return m_lRenderList; }
    std::uint32_t GetFrameCount() const { return m_uFrameCount; }
    oCShaderParamSetEx& GetParameters() { return m_oParameters; }
    // The view being rendered; null outside Render and CaptureCubeMap.
    oCGfxView* GetRenderingView() const { return m_pRenderingView; }

    // --- render settings
    // A blended record of the settings stack, once per evaluation: handed to
    // every bloc of the bloc list, in list order; derived pipelines add their
    // own uses of the records they know.
    virtual void ApplySettings(oIRenderPipelineSettings& a_rSettings);
    // Appends the record classes the pipeline understands: here every
    // registered class derived from oIRenderPipelineSettings (the base
    // itself excluded, abstract classes included).
    virtual void CollectSettingsClasses(oCTVector<oIMetaClass*>& a_rvClasses);
    // Evaluates the settings stack when it is dirty (always with
    // m_bAlwaysEvaluateSettings) and clears its dirty mark; Render does it
    // before the layers prepare.
    void EvaluateSettings();
    // For each user with an owner: attaching takes the owner's priority and
    // attaches a user on no stack; detaching removes a user on this stack.
    // Then every user with an owner takes the weight (a change marks its
    // stack dirty).
    void SetSettingsUsers(oCTVector<oCRenderPipelineSettingsUser>& a_rvUsers, bool a_bAttach, float a_fWeight);
    // For each user with an owner: removed from this stack when on it, its
    // owner cleared, its weight set to 0 (marking a stack it is still on
    // dirty).
    void DetachSettingsUsers(oCTVector<oCRenderPipelineSettingsUser>& a_rvUsers);
    oCRenderPipelineSettingsStack& GetSettingsStack() { return m_oSettingsStack; }

    bool m_bAlwaysEvaluateSettings = false;

    // The shadow layers its view layers draw shadow maps with (their
    // OnAdded takes it); after each frame's draw phase the pool follows the
    // render module's map size override.
    oCShadowLayerPool& GetShadowPool() { return m_oShadowPool; }

    // --- effect blocs (not owned: the pipeline class that registers a bloc
    // owns it). A bloc is listed once; null is ignored.
    void AddBloc(oIRenderPipelineBloc* a_pBloc);
    void RemoveBloc(oIRenderPipelineBloc* a_pBloc);
    const oCTVector<oIRenderPipelineBloc*>& GetBlocs() const { return m_vpBlocs; }

protected:
    void RenderFrame(oCGfxView& a_rView);

private:
    oCTVector<oSNamedPass> m_vNamedPasses;
    oCTVector<oIRenderPipelineBloc*> m_vpBlocs;
    oCTVector<oIRenderLayer*> m_vpLayers;
    oCTNodeList<oIRenderLayer, 0> m_lRenderList;
    // The render list as the frame walks it: the phases call out to layers
    // that can reach this pipeline, and an array walks faster than the links.
    // Kept equal to the render list outside a frame.
    oCTReentrantList<oIRenderLayer*> m_vpDrawOrder;
    std::uint32_t m_uFrameCount = 0;
    oCShaderParamSetEx m_oParameters;
    oCGfxView* m_pRenderingView = nullptr;
    oCRenderPipelineSettingsStack m_oSettingsStack;
    oCShadowLayerPool m_oShadowPool;
    // BuildRenderOrder's working arrays, kept so that a rebuild allocates
    // nothing once they have grown.
    oCTVector<std::uint32_t> m_vuOrderScratch;
    oCTVector<std::uint32_t> m_vuIndexScratch;
    // Tells a frame that a layer destroyed the pipeline.
    oCLifeAnchor m_oLife;
};
