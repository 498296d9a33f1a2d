#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oSPlaneSet.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSLightRecord.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>
#include <vector>

class oCCamera;
class oCMaterial;
class oCMeshBuffer;
class oCTexture;
class oCShaderVariant;
class oCSceneGraph;
class oCViewRenderLayer;
class oILightTypeMaterial;
class oIRenderCuller;
struct oSForwardLightList;
struct oSRenderViewContext;

// A dynamic mesh buffer holding the unit sphere of the light volumes (16
// slices, 12 stacks, normals computed); empty when the library makes none.
void oMakeLightVolumeSphere(oCTResourcePtr<oCMeshBuffer>& a_rOut);
// The unit volume's world matrix: scaled evenly, moved to the position.
oCMatrix4 oMakeLightVolumeMatrix(float a_fScale, const oCVec3& a_rPosition);
// The program a light layer draws with: the material's shader's unlit
// variant, taking positions as they stand for full-screen drawing, with the
// user flags of the light-type material's program flags; null while it
// cannot be built.
oCShaderVariant* oResolveLightVariant(oCMaterial* a_pMaterial, bool a_bScreen, std::uint32_t a_uProgramFlags = 0);

// The lighting stage of the deferred path: each frame the lights of the
// scene graph (pipeline mask 2 or 3, in scene, with a diffuse intensity)
// that the camera's frustum, the light culler (occluders) and the distance
// limit do not rule out are sorted by material and added into the layer's
// target (two colour attachments sharing the geometry layer's depth), each
// with the light-type material of its kind: full screen, or as a light
// volume (a unit sphere for omni lights, a unit box for bounded directional
// lights, a cone for spot lights whose material bounds them to one) when
// the near plane cannot cut it. Volumes enclose what they stand for (the
// sphere's and the cone's facets lie outside the true surface), so a volume
// never cuts a lit pixel. Ambient lights are drawn first, then directional,
// omni and spot lights.
//
// Kinds are the lights' own numbers (0 ambient, 1 directional, 2 spot,
// 3 omni) and pick the material list; a light's material index picks the
// material of its kind's list, element 0 being the kind's default (an index
// past the list uses element 0).
//
// The layer owns its light-type materials and its light culler. Main thread.
class oCDeferredPbrLightsRenderLayer : public oCDependantRenderLayer
{
    oMETA_CLASS_DECLARE(oCDeferredPbrLightsRenderLayer);

public:
    static constexpr std::uint32_t ClassId = 0x10628B27;
    enum : std::uint32_t
    {
        KindAmbient = 0,
        KindDirectional = 1,
        KindSpot = 2,
        KindOmni = 3,
        KindCount = 4,
    };

    // The unit sphere and box and one generic material of each kind, set up.
    explicit oCDeferredPbrLightsRenderLayer(const char* a_pName = DefaultName);
    // Deletes every material and the light culler.
    ~oCDeferredPbrLightsRenderLayer() override;

    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;

    // Without a scene graph or a camera nothing. Otherwise the target begun
    // and cleared to opaque black (depth kept), the lights gathered and each
    // list drawn with additive blending.
    void Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;

    // The target: the source's size (scaled when the scale is above 0), two
    // colour textures of format RGBA16F at 0 and 1 and, when given, the depth
    // texture shared.
    void SetupRenderTarget(const oCRenderTarget* a_pSource, oCTexture* a_pDepth);
    // Replaces (deletes) element 0 of the kind's list (1, 2, 3; any other
    // value ambient); returns the material. The caller ran its SetupProgram.
    oILightTypeMaterial* SetDefaultMaterial(oILightTypeMaterial* a_pMaterial, std::uint32_t a_uKind);
    // Appends to the kind's list (0 ambient, 2 spot, 3 omni; any other value
    // directional); its index there is the material index lights select it by.
    void AddMaterial(oILightTypeMaterial* a_pMaterial, std::uint32_t a_uKind);
    const oCTVector<oILightTypeMaterial*>& GetMaterials(std::uint32_t a_uKind) const { return m_avpMaterials[a_uKind]; }
    // The material of a record: its kind's list at its index, element 0 for
    // an index past the list.
    oILightTypeMaterial* GetMaterialFor(const oSLightRecord& a_rRecord) const;

    // Takes ownership of the culler (the previous one is deleted).
    void SetLightCuller(oIRenderCuller* a_pCuller);
    oIRenderCuller* GetLightCuller() const { return m_pLightCuller; }
    void SetSceneGraph(oCSceneGraph* a_pScene) { m_pScene = a_pScene; }
    oCSceneGraph* GetSceneGraph() const { return m_pScene; }
    void SetCamera(oCCamera* a_pCamera) { m_pCamera = a_pCamera; }
    oCCamera* GetCamera() const { return m_pCamera; }

    // The four kinds' records of the scene's lights as seen by the camera
    // with the frustum (sorted by material; directional lights again by sort
    // key). a_pShadowLights is stored in every record.
    void GatherLights(const oSPlaneSet& a_rFrustum, const oCCamera& a_rCamera, const oCMatrix4& a_rView,
                      oCTVector<oSLightRecord> (&a_ravRecords)[KindCount],
                      const oSForwardLightList* a_pShadowLights) const;
    // True for ambient records, without a limit, or within the limit of the
    // camera's eye.
    bool IsLightWithinDistance(const oCCamera& a_rCamera, const oSLightRecord& a_rRecord, const oCVec3& a_rPosition) const;
    // The forward lights whose shadow maps the shadowed materials read: the
    // given view layer's, else the pipeline's "scene" view layer's, else its
    // first view layer's (null when there is none).
    const oSForwardLightList* FindShadowLights(const oCRenderPipeline& a_rPipeline) const;

    // qsort comparisons: material index then override address; sort key
    // (signed); diffuse intensity, largest first.
    static int CompareLightRecordsByMaterial(const void* a_pA, const void* a_pB);
    static int CompareLightRecordsBySortKey(const void* a_pA, const void* a_pB);
    static int CompareLightRecordsByIntensity(const void* a_pA, const void* a_pB);

    // Spot and omni lights farther from the eye are not drawn; 0: no limit.
    float m_fMaxLightDistance = 0.0f;
    // The view layer whose forward lights hold this frame's shadow maps
    // (null: looked up in the pipeline).
    const oCViewRenderLayer* m_pShadowViewLayer = nullptr;
    // Off: every light is drawn full screen and alone (the same image, each
    // light over every pixel), the reference the volumes and batches are
    // checked against.
    bool m_bLightVolumes = true;
    // A group of at least this many omni lights whose light-type material
    // has a batch material is drawn in batches: the screen in tiles of
    // BatchTile pixels, each tile once per sixteen of the lights whose
    // sphere may reach it. Fewer lights are cheaper as volumes.
    static constexpr std::uint32_t BatchMinimum = 4;
    // The side of a batch tile in pixels (8 at least).
    std::int32_t m_iBatchTile = 64;

    // How a list was drawn, for tests: groups activated and lights drawn as
    // volumes or full screen since the last Render began.
    struct oSDrawCounts
    {
        std::uint32_t m_uGroups = 0;
        std::uint32_t m_uVolumes = 0;
        std::uint32_t m_uFullScreen = 0;
        std::uint32_t m_uSkipped = 0;
        // Omni lights drawn in batches, and the batch draws.
        std::uint32_t m_uBatched = 0;
        std::uint32_t m_uBatches = 0;
    };
    const oSDrawCounts& GetDrawCounts() const { return m_oCounts; }
    // The records in the order they were drawn during the last Render.
    const oCTVector<oSLightRecord>& GetDrawnRecords() const { return m_vDrawn; }

private:
    struct oSFrame;
    // The lights of one material and override: the light-type material, the
    // material bound (the override or its own), its programs for volumes and
    // full-screen drawing (resolved on first use) and the one active.
    struct oSGroup
    {
        oILightTypeMaterial* m_pLightType = nullptr;
        oCMaterial* m_pOverride = nullptr;
        oCMaterial* m_pBound = nullptr;
        // By way of drawing (volume, screen) and program flags.
        static constexpr std::uint32_t FlagSets = 16; // 2 ^ oILightTypeMaterial::ProgramFlagCount
        oCShaderVariant* m_aapVariants[2][FlagSets] = {};
        bool m_aabResolved[2][FlagSets] = {};
        oCShaderVariant* m_pActive = nullptr;
        oSPassContext m_oPass;
    };
    void DrawLightList(const oCTVector<oSLightRecord>& a_rvRecords, std::uint32_t a_uKind, oSFrame& a_rFrame);
    // False when the group has no program for the light's way of drawing.
    bool DrawLight(oSGroup& a_rGroup, const oSLightRecord& a_rRecord, std::uint32_t a_uKind, oSFrame& a_rFrame);
    bool UseProgram(oSGroup& a_rGroup, bool a_bScreen, std::uint32_t a_uProgramFlags);
    // A group of omni lights in batches over screen tiles; false (nothing
    // drawn) when the group is drawn light by light.
    bool DrawOmniBatches(oSGroup& a_rGroup, const oSLightRecord* a_pRecords, std::uint32_t a_uCount, oSFrame& a_rFrame);
    void EndGroup(oSGroup& a_rGroup);

    oCSceneGraph* m_pScene = nullptr;
    oIRenderCuller* m_pLightCuller = nullptr;
    oCCamera* m_pCamera = nullptr;
    oCTResourcePtr<oCMeshBuffer> m_rSphere;
    oCTResourcePtr<oCMeshBuffer> m_rBox;
    // A unit cone, apex at the origin, opening along +z to a base of radius
    // 1 (the polygon around that circle) at z 1, closed.
    oCTResourcePtr<oCMeshBuffer> m_rCone;
    // The unit sphere mesh scaled by this encloses the unit sphere.
    float m_fSphereScale = 1.0f;
    // Per screen tile, the batched lights that may reach it (kept from frame
    // to frame).
    std::vector<std::vector<std::uint32_t>> m_vvTileLights;
    oCTVector<oILightTypeMaterial*> m_avpMaterials[KindCount];
    oSDrawCounts m_oCounts;
    oCTVector<oSLightRecord> m_vDrawn;
    // The colour attachments past the first that hold the clear colour since
    // their last clear: the texture cleared and its size; a group writing
    // every attachment forgets them all.
    struct oSClearedAttachment
    {
        const oCTexture* m_pTexture = nullptr;
        std::uint32_t m_uWidth = 0, m_uHeight = 0, m_uGpuName = 0;
        bool operator==(const oSClearedAttachment&) const = default;
    };
    oSClearedAttachment m_aCleared[4];
    // Attachment 0 always; the others unless they still hold the clear
    // colour. Then records them as cleared.
    std::uint32_t TakeAttachmentsToClear();
};
