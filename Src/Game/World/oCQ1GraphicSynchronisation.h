#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Game/World/oCQ1KGameLifeCycle.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CAnimatedNode;
class CSGLeaf;
class oCCamera;
class oCQ1NodeAdditionnalData;
class oCRenderPipeline;
class oCSkeleton;

// What the camera and fog steps read of the legacy renderer each frame: the
// world matrix of the view node (rows right, up, at, position; translation
// in row 3 as oCMatrix4 keeps it), the horizontal field of view in degrees,
// the main camera's far distance and the view distance (the second far),
// the renderer's byte that keeps the second far as it is, and the fog
// colour and start (percent of the far distance).
struct oSQ1LegacyView
{
    oCMatrix4 m_m4Camera;
    float m_fHorizontalFov = 70.0f;
    float m_fFar = 100.0f;
    float m_fSecondFar = 100.0f;
    bool m_bKeepSecondFar = false;
    std::uint8_t m_auFogColour[4] = {};
    float m_fFogStart = 0.0f;
};
// Fills the view from the running legacy game's renderer and screen; false
// (the view untouched) while there is none.
bool oReadQ1LegacyView(oSQ1LegacyView& a_rView);

// The legacy environment the sky step reads: sky and cloud colours, the
// cloud speed and the potion and twister sky bytes.
struct oSQ1LegacyEnvironment
{
    std::uint8_t m_auSkyColour[4] = {};
    std::uint8_t m_auCloudColour[4] = {};
    float m_fCloudSpeed = 0.0f;
    bool m_bPotionSky = false;
    bool m_bTwisterSky = false;
};

// The original and remaster looks' sky and fog as the synchronisation
// leaves them for the render pipeline after each frame; each group's
// changed mark is set when it is written and cleared by its reader.
struct oSQ1SkyFogParameters
{
    float m_afSkyColour[4] = {};
    float m_afCloudColour[4] = {};
    float m_fCloudTime = 0.0f;
    bool m_bSkyChanged = false;
    float m_afFogColour[4] = {};
    float m_fFogStart = 0.0f;
    float m_fFogEnd = 0.0f;
    bool m_bFogChanged = false;
    float m_fRemasterCloudTime = 0.0f;
    bool m_bRemasterCloudChanged = false;
};

// The engine bone each legacy bone drives, by name: a legacy name with a
// ':' matches only the same full name; one without matches an engine name
// equal to it or whose part after its last ':' equals it. Exact
// comparisons; the legacy name is read up to MaxBoneNameLength characters.
// -1: no engine bone has the name.
constexpr std::uint32_t MaxQ1LegacyBoneNameLength = 34;
std::int32_t oFindQ1EngineBone(const char* a_pLegacyName, const oCSkeleton& a_rSkeleton);

// The vertical field of view (degrees) for a horizontal one on a render
// window of a_iWidth x a_iHeight; false (a_rfOut untouched) when a side is
// not above 0 or the result is not finite.
bool oComputeQ1VerticalFov(float a_fHorizontalDegrees, int a_iWidth, int a_iHeight, float& a_rfOut);
// The fog start and end for a far distance and a fog start in percent,
// the percentage clamped to 0-100 (a value that is not a number reads 0).
void oComputeQ1Fog(float a_fFar, float a_fStartPercent, float& a_rfStart, float& a_rfEnd);

// Keeps the engine's view of the legacy game in step with it, once per
// legacy frame (oIQ1GraphicSynchronisation): the game camera takes the
// legacy camera; every mirrored node (oCQ1LegacySceneMirror) its legacy
// transform, visibility and, for skinned models, the pose; each mirrored
// graphic object shows by the look (oQ1LookTransition: 0 original only,
// 1 remaster only, between both); the legacy fog, sky colours and cloud
// scroll become the sky and fog parameters. A far zone (oCQ1FarZoneGo)
// pulls the remaster far plane through SetFarZone.
//
// Its anchor node hangs under the root graph node of the scene it is
// attached to, and the mirror's root node (oCQ1LegacySceneMirror) under
// the anchor, so the scene's graph holds the mirrored level. Both nodes are
// members, never the graph's: a scene that goes takes the current
// synchronisation off first, and the destructor takes the anchor off its
// scene and the mirror's root off the anchor.
//
// The node step needs the mirror's data on a leaf: a leaf without it is
// skipped with its subtree. A node is left disabled by its first
// synchronisation and shows from its second. Main thread only.
class oCQ1GraphicSynchronisation : public oIQ1GraphicSynchronisation
{
public:
    // What the synchronisation asks of the engine and the legacy game each
    // frame; tests replace it. The defaults read the legacy renderer, the
    // scene table's main-window size and the look transition; no legacy
    // environment record is known (null); legacy bone j is named by its
    // hierarchy node id, "Bone<id>" (the legacy files carry no bone names).
    struct oSQueries
    {
        bool (*m_pfnReadView)(oSQ1LegacyView& a_rView) = nullptr;
        bool (*m_pfnReadEnvironment)(oSQ1LegacyEnvironment& a_rEnvironment) = nullptr;
        void (*m_pfnWindowSize)(int* a_piWidth, int* a_piHeight) = nullptr;
        float (*m_pfnLookFactor)() = nullptr;
        // The name of legacy bone a_iBone of the node (null: none).
        const char* (*m_pfnLegacyBoneName)(const CAnimatedNode* a_pNode, int a_iBone) = nullptr;
        // The legacy scene root (null: none).
        CSGLeaf* (*m_pfnSceneRoot)() = nullptr;
    };
    static const oSQueries& GetDefaultQueries();

    static constexpr float NearPlane = 0.2f;
    static constexpr float FarPlaneMargin = 1.005f;
    static constexpr float TargetDistance = 50.0f;
    // A look factor within this of 0 or 1 counts as that look alone.
    static constexpr float LookEpsilon = 1e-7f;

    oCQ1GraphicSynchronisation();
    ~oCQ1GraphicSynchronisation() override;
    oCQ1GraphicSynchronisation(const oCQ1GraphicSynchronisation&) = delete;
    oCQ1GraphicSynchronisation& operator=(const oCQ1GraphicSynchronisation&) = delete;

    // The one the far zones write to (the game's), or null.
    static oCQ1GraphicSynchronisation* GetCurrent();
    void MakeCurrent();

    void SetQueries(const oSQueries& a_rQueries) { m_oQueries = a_rQueries; }
    // The camera the legacy camera drives (not owned; null: none).
    void SetCamera(oCCamera* a_pCamera) { m_pCamera = a_pCamera; }
    oCCamera* GetCamera() const { return m_pCamera; }

    // oIQ1GraphicSynchronisation. Null takes the anchor off the scene.
    void AttachToScene(oCQ1GameScene* a_pScene) override;
    oCQ1GameScene* GetScene() const { return m_pScene; }
    // Has the pipeline draw the graph of the scene it is attached to (the
    // mirrored level under the anchor) with the camera the legacy camera
    // drives, which its view layers also cull with. False, the pipeline
    // untouched, without a scene or a camera.
    bool DrawWith(oCRenderPipeline& a_rPipeline) const;
    // The legacy scene's view planes from the camera on the window (none
    // without a camera or a window).
    void BeforeLegacyFrame() override;
    // The camera step: position, target 50 along the at row, up, the
    // vertical field of view (kept from the last frame on a window with a
    // side of 0), near 0.2, the far plane of the look (x 1.005).
    void BeginSynchronisation() override;
    void SynchroniseLegacyScene() override;
    // The environment step: fog, sky and clouds of the original look while
    // it shows, the potion and twister blends, the remaster cloud time.
    void EndSynchronisation(const oSTime& a_rTime) override;

    // The node step for one legacy leaf and its subtree.
    void SynchroniseLegacyNode(CSGLeaf* a_pLeaf);

    // A legacy level request: clouds unscrolled, neither potion nor twister
    // sky.
    void ResetForLevel();

    // The far zone's pull: weight (clamped to 0-1 where it is used) and
    // distance.
    void SetFarZone(float a_fWeight, float a_fDistance)
    {
        m_fFarZoneWeight = a_fWeight;
        m_fFarZoneDistance = a_fDistance;
    }
    void SetFarZoneWeight(float a_fWeight) { m_fFarZoneWeight = a_fWeight; }
    float GetFarZoneWeight() const { return m_fFarZoneWeight; }
    float GetFarZoneDistance() const { return m_fFarZoneDistance; }
    float GetOriginalFarDistance() const { return m_fOriginalFarDistance; }
    float GetRemasterFarDistance() const { return m_fRemasterFarDistance; }
    float GetCloudScroll() const { return m_fCloudScroll; }
    float GetPotionBlend() const { return m_fPotionBlend; }
    float GetTwisterBlend() const { return m_fTwisterBlend; }
    void SetRemasterCloudSpeed(float a_fSpeed) { m_fRemasterCloudSpeed = a_fSpeed; }
    oSQ1SkyFogParameters& GetSkyFogParameters() { return m_oParameters; }

    oCBasic3dGraphNode& GetAnchorNode() { return m_oAnchorNode; }

private:
    struct oSBoneMaps
    {
        std::uint32_t m_uSerial = 0;
        bool m_bDirty = true;
        bool m_bSeen = false;
        // Per graphic object: engine bone per legacy bone (-1: none).
        std::vector<std::vector<std::int32_t>> m_vMaps;
    };

    float LookFactor() const;
    oSBoneMaps& BoneMapsOf(const oCQ1NodeAdditionnalData& a_rData);
    void RebuildBoneMaps(const oCQ1NodeAdditionnalData& a_rData, const CAnimatedNode& a_rNode, oSBoneMaps& a_rMaps);
    // The matrix of the parent's engine bone that drives a leaf hung on
    // legacy bone a_iLegacyBone, or null.
    const oCMatrix4* ParentBoneMatrix(const CSGLeaf& a_rLeaf, float a_fLook);
    void SynchroniseNode(CSGLeaf* a_pLeaf, float a_fLook, std::uint32_t a_uDepth);
    void CopyPose(oCQ1NodeAdditionnalData& a_rData, std::uint32_t a_uObject, const CAnimatedNode& a_rNode);

    oSQueries m_oQueries;
    oCCamera* m_pCamera = nullptr;
    oCQ1GameScene* m_pScene = nullptr;
    oCBasic3dGraphNode m_oAnchorNode{oCBasic3dGraphNode::Member};
    oCBasic3dGraphNode m_oPrivateNode{oCBasic3dGraphNode::Member};
    float m_fOriginalFarDistance = 100.0f;
    float m_fRemasterFarDistance = 100.0f;
    float m_fCloudScroll = 0.0f;
    float m_fPotionTarget = 0.0f;
    float m_fPotionBlend = 0.0f;
    float m_fPotionBlendRate = 1.0f;
    float m_fTwisterTarget = 0.0f;
    float m_fTwisterBlend = 0.0f;
    float m_fTwisterBlendRate = 1.0f;
    float m_fFarZoneWeight = 0.0f;
    float m_fFarZoneDistance = 100.0f;
    float m_fRemasterCloudSpeed = 0.0f;
    float m_fFieldOfView = 70.0f;
    oSQ1SkyFogParameters m_oParameters;
    std::unordered_map<const oCQ1NodeAdditionnalData*, oSBoneMaps> m_oBoneMaps;
};
