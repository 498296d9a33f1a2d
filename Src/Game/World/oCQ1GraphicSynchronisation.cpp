/*
 * Carries the legacy game's view and scene graph over to the engine's scene, one pass per frame.
 * BeginSynchronisation reads the legacy camera into the engine camera and stores the far
 * distances; the tree walk then copies transforms, visibility and bone poses into the mirror's
 * nodes; EndSynchronisation advances sky, cloud, fog and blend values. The fog uses the far
 * distance stored at the beginning, and the bone maps the walk did not mark as seen are dropped at
 * the end, so the three steps belong in that order. The legacy game is reached through a table of
 * replaceable query functions, and a null entry has a defined fallback.
 */
#include "Game/World/oCQ1GraphicSynchronisation.h"

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LeafAdditionnalData.h"
#include "Game/World/oCQ1LegacySceneMirror.h"
#include "Game/World/oQ1LookTransition.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Not owned: MakeCurrent sets it, the last call wins, and the destructor clears it only when it
// still names the dying object.
oCQ1GraphicSynchronisation* s_pCurrentSync = nullptr;

// The scene's own depth bound (CSGLeaf::MaxDepth) also bounds the walk.
constexpr std::uint32_t s_uMaxSyncDepth = CSGLeaf::MaxDepth;

// Both sides are zeroed first, so without a callback the size reads as 0 by 0, which the callers
// treat as no usable window.
void SyncWindowSize(int* a_piWidth, int* a_piHeight)
{
    *a_piWidth = 0;
    *a_piHeight = 0;
    if (auto pfn = KGetSceneGameLayer().m_pfnMainWindowSize)
        pfn(a_piWidth, a_piHeight);
}
// 0 shows the entries of look 0 alone, 1 those of look 1 alone, and a value between them shows
// both.
float SyncLookFactor()
{
    return oGetQ1LookTransition().m_fProgress;
}
// The legacy files carry no bone names: a legacy bone is known by its
// hierarchy node id, "Bone<id>" (ids 0 to 255; another id has no name).
const char* SyncLegacyBoneName(const CAnimatedNode* a_pNode, int a_iBone)
{
    // Built once, on the first call, and kept to the end of the program, so the returned pointers
    // stay valid. The longest name, "Bone255", fills the 8 characters exactly with its terminator.
    static const auto s_aNames = [] {
        std::array<std::array<char, 8>, 256> aNames{};
        for (std::size_t i = 0; i < aNames.size(); ++i)
            std::snprintf(aNames[i].data(), aNames[i].size(), "Bone%u", unsigned(i));
        return aNames;
    }();
    const GfxHierarchy* pHierarchy = a_pNode ? a_pNode->GetHierarchy() : nullptr;
    // a_iBone is a position in the hierarchy, not an id: position 2 holding node id 17 gives
    // "Bone17".
    if (!pHierarchy || !pHierarchy->m_pNodes || a_iBone < 0 || a_iBone >= pHierarchy->m_iNumNodes)
        return nullptr;
    const std::int32_t iId = pHierarchy->m_pNodes[a_iBone].m_iNodeId;
    return iId >= 0 && std::size_t(iId) < s_aNames.size() ? s_aNames[std::size_t(iId)].data() : nullptr;
}

CSGLeaf* SyncSceneRoot()
{
    return KFindInPages<CSGLeaf>(&CKYellowPages::GetSceneRoot);
}

oCVec3 ToVec3(const GfxVector3& a_r)
{
    return {a_r.x, a_r.y, a_r.z};
}
// A legacy matrix as rows, with the fourth column 0, 0, 0, 1.
oCMatrix4 ToMatrix(const GfxMatrix& a_r)
{
    // Right, up, at and position become rows 0 to 3, so the translation is read back with
    // GetRow(3) and the viewing direction with GetRow(2).
    oCMatrix4 m4;
    m4.SetRow(0, ToVec3(a_r.m_vRight));
    m4.SetRow(1, ToVec3(a_r.m_vUp));
    m4.SetRow(2, ToVec3(a_r.m_vAt));
    m4.SetRow(3, ToVec3(a_r.m_vPos));
    for (int iRow = 0; iRow < 3; ++iRow)
        m4.At(iRow, 3) = 0.0f;
    m4.At(3, 3) = 1.0f;
    return m4;
}

// Equal within LookEpsilon. NaN matches no target, since the comparison is then false.
bool IsExactly(float a_fValue, float a_fTarget)
{
    return std::fabs(a_fValue - a_fTarget) <= oCQ1GraphicSynchronisation::LookEpsilon;
}

// Lands on the target instead of passing it: from 0.9 towards 1 with a step of 0.25 the result is
// 1, from 0.5 it is 0.75.
float MoveToward(float a_fValue, float a_fTarget, float a_fStep)
{
    if (std::fabs(a_fTarget - a_fValue) <= a_fStep)
        return a_fTarget;
    return a_fValue < a_fTarget ? a_fValue + a_fStep : a_fValue - a_fStep;
}

// The node's scale per axis (SetUniformScale marks the node dirty).
void SetNodeScale(oCBasic3dGraphNode& a_rNode, const oCVec3& a_v3Scale)
{
    a_rNode.SetUniformScale(a_v3Scale.m_fX);
    // Written after the call, so that the three separate axis values are the ones that stay.
    a_rNode.m_v3Scale = a_v3Scale;
}

bool HasNaN(const oCMatrix4& a_m4)
{
    // Only NaN differs from itself; infinite values are not reported.
    for (float f : a_m4.m_afValues)
        if (f != f)
            return true;
    return false;
}
} // namespace

// Follows the chain from the game loop to the screen's view node, each link allowed to be null.
// The view is written only once the whole chain holds, so on false the caller's values are
// unchanged.
bool oReadQ1LegacyView(oSQ1LegacyView& a_rView)
{
    const CKGameLoop* pLoop = KGetGameLoop();
    const DODezedid* pGraphics = pLoop ? pLoop->GetGraphics() : nullptr;
    const CRenderer* pRenderer = pGraphics ? pGraphics->GetRenderer() : nullptr;
    const CScreen* pScreen = pRenderer ? pRenderer->GetScreen() : nullptr;
    const CSGMovable* pViewNode = pScreen ? pScreen->GetViewNode() : nullptr;
    const GfxMatrix* pWorld = pViewNode ? pViewNode->GetWorldMatrix() : nullptr;
    if (!pWorld)
        return false;
    a_rView.m_m4Camera = ToMatrix(*pWorld);
    a_rView.m_fHorizontalFov = pScreen->GetFieldOfView();
    // Without a main camera the far distance keeps the value the caller's structure came with.
    if (const GfxCamera* pCamera = pScreen->GetMainCamera())
        a_rView.m_fFar = pCamera->m_fFarPlane;
    a_rView.m_fSecondFar = pScreen->GetViewDistance();
    a_rView.m_bKeepSecondFar = pRenderer->GetLastByte() != 0;
    const GfxRGBA oFog = pRenderer->GetFogColour();
    a_rView.m_auFogColour[0] = oFog.m_uRed;
    a_rView.m_auFogColour[1] = oFog.m_uGreen;
    a_rView.m_auFogColour[2] = oFog.m_uBlue;
    a_rView.m_auFogColour[3] = oFog.m_uAlpha;
    a_rView.m_fFogStart = pRenderer->GetFogStart();
    return true;
}

// Finds the engine bone for a legacy name, or -1. A name without a colon also matches the part
// after an engine name's last colon: "Bone12" finds "rig:Bone12". A name with a colon must match
// in full.
std::int32_t oFindQ1EngineBone(const char* a_pLegacyName, const oCSkeleton& a_rSkeleton)
{
    if (!a_pLegacyName)
        return -1;
    char acName[MaxQ1LegacyBoneNameLength + 1];
    std::size_t uLength = 0;
    // A longer name is cut at the limit and compared in its cut form.
    while (uLength < MaxQ1LegacyBoneNameLength && a_pLegacyName[uLength])
    {
        acName[uLength] = a_pLegacyName[uLength];
        ++uLength;
    }
    acName[uLength] = '\0';
    const bool bQualified = std::memchr(acName, ':', uLength) != nullptr;
    const std::uint32_t uCount = a_rSkeleton.GetBoneCount();
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const char* pEngine = a_rSkeleton.GetBone(i).m_sName.GetText();
        // The first match in skeleton order wins, whether it is a full match or one after the
        // colon.
        if (std::strcmp(pEngine, acName) == 0)
            return std::int32_t(i);
        if (bQualified)
            continue;
        const char* pColon = std::strrchr(pEngine, ':');
        if (pColon && std::strcmp(pColon + 1, acName) == 0)
            return std::int32_t(i);
    }
    return -1;
}

// Scales the tangent of the half angle by height over width. 90 degrees at 1600 by 900 gives tan
// 45 = 1, then atan(0.5625) = 29.36 degrees, doubled to about 58.7. On false a_rfOut is not
// touched.
bool oComputeQ1VerticalFov(float a_fHorizontalDegrees, int a_iWidth, int a_iHeight, float& a_rfOut)
{
    if (a_iWidth <= 0 || a_iHeight <= 0)
        return false;
    constexpr float fDegreesToRadians = 3.14159265358979f / 180.0f;
    const float fTan = std::tan(a_fHorizontalDegrees * fDegreesToRadians * 0.5f);
    const float fVertical = std::fabs(2.0f * std::atan(fTan * float(a_iHeight) / float(a_iWidth)) * 57.29578f);
    if (!std::isfinite(fVertical))
        return false;
    a_rfOut = fVertical;
    return true;
}

// The start is a percentage of the far distance, and the end lies the root of far² - start² behind
// it. Far 1000 and 60 % give start 600 and end 600 + 800 = 1400; 0 % gives 0 and 1000.
void oComputeQ1Fog(float a_fFar, float a_fStartPercent, float& a_rfStart, float& a_rfEnd)
{
    // Above 100 % the start would pass the far distance and the root of a
    // negative number give the end as NaN.
    float fPercent = a_fStartPercent;
    // Written as a negation so that NaN, which fails every comparison, is also taken as 0.
    if (!(fPercent >= 0.0f))
        fPercent = 0.0f;
    else if (fPercent > 100.0f)
        fPercent = 100.0f;
    a_rfStart = a_fFar * fPercent * 0.01f;
    const float fRest = a_fFar * a_fFar - a_rfStart * a_rfStart;
    // Near 100 % rounding can take the difference just below 0, hence the second guard before the
    // root.
    a_rfEnd = a_rfStart + std::sqrt(fRest > 0.0f ? fRest : 0.0f);
}

const oCQ1GraphicSynchronisation::oSQueries& oCQ1GraphicSynchronisation::GetDefaultQueries()
{
    // The null entry is the environment reader. Until one is set, EndSynchronisation leaves the
    // sky values alone and moves both sky blends towards 0.
    static const oSQueries s_oQueries{&oReadQ1LegacyView, nullptr, &SyncWindowSize, &SyncLookFactor,
                                      &SyncLegacyBoneName, &SyncSceneRoot};
    return s_oQueries;
}

oCQ1GraphicSynchronisation::oCQ1GraphicSynchronisation() : m_oQueries(GetDefaultQueries()) {}

oCQ1GraphicSynchronisation::~oCQ1GraphicSynchronisation()
{
    // Another object may have been made current since; it stays so.
    if (s_pCurrentSync == this)
        s_pCurrentSync = nullptr;
    // The anchor is a member: a node's destructor deletes its children, so
    // whatever hangs under it (the mirror's root) is taken off first.
    AttachToScene(nullptr);
    oTakeOffQ1Children(m_oAnchorNode);
    oTakeOffQ1Children(m_oPrivateNode);
    (void)m_oPrivateNode.RemoveFromParent(); // a teardown goes on
}

oCQ1GraphicSynchronisation* oCQ1GraphicSynchronisation::GetCurrent()
{
    return s_pCurrentSync;
}

void oCQ1GraphicSynchronisation::MakeCurrent()
{
    s_pCurrentSync = this;
}

void oCQ1GraphicSynchronisation::AttachToScene(oCQ1GameScene* a_pScene)
{
    // Leaving the old scene is a teardown and goes on; a graph a handler
    // destroyed while the anchor joins the new one ends the attach.
    (void)m_oAnchorNode.RemoveFromParent();
    // A null scene detaches: DrawWith then returns false until another scene is attached.
    m_pScene = a_pScene;
    if (!a_pScene)
        return;
    if (!a_pScene->GetSceneGraph().AddNode(&m_oAnchorNode))
        return;
    // The mirrored legacy scene hangs under the anchor (moved from wherever
    // it hung before).
    oCBasic3dGraphNode& rMirrorRoot = oGetQ1LegacySceneMirror().GetRootNode();
    if (!rMirrorRoot.RemoveFromParent())
        return;
    (void)m_oAnchorNode.AddChild(&rMirrorRoot); // the last step: nothing follows
}

bool oCQ1GraphicSynchronisation::DrawWith(oCRenderPipeline& a_rPipeline) const
{
    // Both the scene and the camera are needed; on false the pipeline has not been touched.
    if (!m_pScene || !m_pCamera)
        return false;
    a_rPipeline.SetSceneGraph(&m_pScene->GetSceneGraph());
    a_rPipeline.SetCamera(m_pCamera);
    return true;
}

void oCQ1GraphicSynchronisation::BeforeLegacyFrame()
{
    int iWidth = 0;
    int iHeight = 0;
    if (m_oQueries.m_pfnWindowSize)
        m_oQueries.m_pfnWindowSize(&iWidth, &iHeight);
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    // Without a camera or a usable size the planes are replaced rather than left, so none from an
    // earlier frame remain. The test also keeps negative sizes out of the unsigned conversion
    // below.
    if (!m_pCamera || iWidth <= 0 || iHeight <= 0)
    {
        rScene.m_oViewPlanes = KSceneGameLayer::NoPlanes();
        return;
    }
    m_pCamera->GetFrustum(oCUInt2(std::uint32_t(iWidth), std::uint32_t(iHeight)), rScene.m_oViewPlanes);
}

float oCQ1GraphicSynchronisation::LookFactor() const
{
    // Without a query the look counts as fully 1.
    return m_oQueries.m_pfnLookFactor ? m_oQueries.m_pfnLookFactor() : 1.0f;
}

void oCQ1GraphicSynchronisation::BeginSynchronisation()
{
    oSQ1LegacyView oView;
    // Without a legacy view the camera, the field of view and both far distances keep their last
    // values.
    if (!m_oQueries.m_pfnReadView || !m_oQueries.m_pfnReadView(oView))
        return;
    const oCVec3 v3Position = oView.m_m4Camera.GetRow(3);
    oCVec3 v3At = oView.m_m4Camera.GetRow(2);
    const float fAtLength = v3At.Length();
    // Brought to length 1 so that the target lies TargetDistance ahead whatever scale the view
    // node has; a row of length 0 is not divided.
    if (fAtLength > 0.0f)
        v3At = v3At * (1.0f / fAtLength);
    const oCVec3 v3Target = v3Position + v3At * TargetDistance;

    int iWidth = 0;
    int iHeight = 0;
    if (m_oQueries.m_pfnWindowSize)
        m_oQueries.m_pfnWindowSize(&iWidth, &iHeight);
    // A minimised window (a side of 0) keeps the last field of view.
    oComputeQ1VerticalFov(oView.m_fHorizontalFov, iWidth, iHeight, m_fFieldOfView);

    // Kept as a member because EndSynchronisation computes the fog from it later in the frame.
    m_fOriginalFarDistance = oView.m_fFar;
    m_fRemasterFarDistance = oView.m_fSecondFar;
    if (!oView.m_bKeepSecondFar)
    {
        float fWeight = m_fFarZoneWeight;
        // Clamped to 0 to 1; NaN fails the first comparison and becomes 0.
        fWeight = fWeight > 0.0f ? (fWeight < 1.0f ? fWeight : 1.0f) : 0.0f;
        // Blends from twice the second far distance to the zone's own. With 500, a weight of 0.25
        // and a zone distance of 2000 this is 0.75 * 1000 + 0.25 * 2000 = 1250. With
        // m_bKeepSecondFar set, the 500 is used as it is.
        m_fRemasterFarDistance = (1.0f - fWeight) * 2.0f * oView.m_fSecondFar + fWeight * m_fFarZoneDistance;
    }
    // The distances and the field of view above are updated even while no camera is set.
    if (!m_pCamera)
        return;
    m_pCamera->SetPosition(v3Position);
    m_pCamera->SetTarget(v3Target);
    m_pCamera->SetUp(oView.m_m4Camera.GetRow(1));
    m_pCamera->SetFieldOfView(m_fFieldOfView);
    m_pCamera->SetNear(NearPlane);
    // Any factor other than 0 takes the remaster distance, so it already applies during a
    // transition, when both looks are shown.
    const bool bOriginalOnly = IsExactly(LookFactor(), 0.0f);
    m_pCamera->SetFar(FarPlaneMargin * (bOriginalOnly ? m_fOriginalFarDistance : m_fRemasterFarDistance));
}

void oCQ1GraphicSynchronisation::SynchroniseLegacyScene()
{
    CSGLeaf* pRoot = m_oQueries.m_pfnSceneRoot ? m_oQueries.m_pfnSceneRoot() : nullptr;
    if (!pRoot)
        return;
    // The scene root itself has no data: its children are the mirrored
    // level.
    if (pRoot->IsBranch() && !oCQ1LegacySceneMirror::DataOf(pRoot))
    {
        // Read once, so that all nodes of this walk see the same look.
        const float fLook = LookFactor();
        for (CSGLeaf* pChild = static_cast<CSGBranch*>(pRoot)->m_pFirstChild; pChild; pChild = pChild->m_pNext)
            SynchroniseNode(pChild, fLook, 1);
    }
    else
        SynchroniseLegacyNode(pRoot);
}

void oCQ1GraphicSynchronisation::SynchroniseLegacyNode(CSGLeaf* a_pLeaf)
{
    // Depth 0, because the leaf itself is mirrored here; the children of a root without data start
    // at 1.
    SynchroniseNode(a_pLeaf, LookFactor(), 0);
}

oCQ1GraphicSynchronisation::oSBoneMaps& oCQ1GraphicSynchronisation::BoneMapsOf(const oCQ1NodeAdditionnalData& a_rData)
{
    // Keyed by the data's address and created on first use; the serial then tells whether the
    // entry still belongs to the same data.
    oSBoneMaps& rMaps = m_oBoneMaps[&a_rData];
    // Data at an address that held other data before starts anew.
    if (rMaps.m_uSerial != a_rData.m_uSerial)
    {
        rMaps = oSBoneMaps{};
        rMaps.m_uSerial = a_rData.m_uSerial;
    }
    // Objects added or removed since the maps were built (a look's model
    // loaded later): the maps are built again.
    if (rMaps.m_vMaps.size() != a_rData.m_vObjects.size())
        rMaps.m_bDirty = true;
    // Keeps the entry through the next EndSynchronisation, also when it was asked for only as the
    // parent of a leaf hung on a bone.
    rMaps.m_bSeen = true;
    return rMaps;
}

void oCQ1GraphicSynchronisation::RebuildBoneMaps(const oCQ1NodeAdditionnalData& a_rData, const CAnimatedNode& a_rNode,
                                                 oSBoneMaps& a_rMaps)
{
    a_rMaps.m_vMaps.clear();
    const int iLegacyBones = a_rNode.GetBoneCount();
    for (const oCGraphic3dObject* pObject : a_rData.m_vObjects)
    {
        // One map per object, in the same order. An object without a skeleton keeps an empty one,
        // so that object and map indices stay the same.
        std::vector<std::int32_t>& rMap = a_rMaps.m_vMaps.emplace_back();
        const auto* pAnim = dynamic_cast<const oCAnimGraphic3dObject*>(pObject);
        const oCSkeleton* pSkeleton = pAnim ? pAnim->GetSkeleton() : nullptr;
        if (!pSkeleton || !m_oQueries.m_pfnLegacyBoneName || iLegacyBones <= 0)
            continue;
        rMap.reserve(std::size_t(iLegacyBones));
        // The position in the map is the legacy bone, the value the engine bone or -1. If legacy
        // bone 3 has id 12 and engine bone 7 is "rig:Bone12", then rMap[3] is 7.
        for (int j = 0; j < iLegacyBones; ++j)
            rMap.push_back(oFindQ1EngineBone(m_oQueries.m_pfnLegacyBoneName(&a_rNode, j), *pSkeleton));
    }
    a_rMaps.m_bDirty = false;
}

// Finds the matrix of the engine bone a leaf hangs on, through the parent's bone map. Null means
// that the leaf's own matrix is used alone.
const oCMatrix4* oCQ1GraphicSynchronisation::ParentBoneMatrix(const CSGLeaf& a_rLeaf, float a_fLook)
{
    if (a_rLeaf.m_uBoneIndex == CSGLeaf::NoBone || !a_rLeaf.m_pParent)
        return nullptr;
    const auto* pParentNode = dynamic_cast<const CAnimatedNode*>(a_rLeaf.m_pParent);
    auto* pParentData = dynamic_cast<oCQ1NodeAdditionnalData*>(oCQ1LegacySceneMirror::DataOf(a_rLeaf.m_pParent));
    // Done before the list is read, since both the test for emptiness and the index below depend
    // on it.
    if (pParentData)
        pParentData->ForgetDeletedObjects();
    if (!pParentNode || !pParentData || pParentData->m_vObjects.empty())
        return nullptr;
    // Object 0 serves the look 0, object 1 every other factor, transitions included. A parent with
    // a single object therefore drives its bone leaves at look 0 only.
    const std::uint32_t uObject = IsExactly(a_fLook, 0.0f) ? 0u : 1u;
    if (uObject >= pParentData->m_vObjects.size())
        return nullptr;
    const auto* pAnim = dynamic_cast<const oCAnimGraphic3dObject*>(pParentData->m_vObjects[uObject]);
    if (!pAnim || !pAnim->GetSkeleton())
        return nullptr;
    oSBoneMaps& rMaps = BoneMapsOf(*pParentData);
    if (rMaps.m_bDirty)
        RebuildBoneMaps(*pParentData, *pParentNode, rMaps);
    if (uObject >= rMaps.m_vMaps.size())
        return nullptr;
    // A bone index past the parent's map (a skeleton with fewer bones than
    // the leaf was hung on) drives nothing.
    const std::vector<std::int32_t>& rMap = rMaps.m_vMaps[uObject];
    if (a_rLeaf.m_uBoneIndex >= rMap.size())
        return nullptr;
    const std::int32_t iBone = rMap[a_rLeaf.m_uBoneIndex];
    const oCTVector<oCMatrix4>& rvMatrices = pAnim->GetBoneMatrices();
    if (iBone < 0 || std::uint32_t(iBone) >= rvMatrices.Count())
        return nullptr;
    // Points into the object's own matrices, so it is to be used at once; resizing that list would
    // invalidate it.
    return &rvMatrices[std::uint32_t(iBone)];
}

// Writes the legacy bone matrices into the pose of one engine object, each at the engine bone its
// map names. Nothing happens for an object without a skeleton or with an empty map.
void oCQ1GraphicSynchronisation::CopyPose(oCQ1NodeAdditionnalData& a_rData, std::uint32_t a_uObject,
                                          const CAnimatedNode& a_rNode)
{
    auto* pAnim = dynamic_cast<oCAnimGraphic3dObject*>(a_rData.m_vObjects[a_uObject]);
    const oCSkeleton* pSkeleton = pAnim ? pAnim->GetSkeleton() : nullptr;
    if (!pSkeleton)
        return;
    oSBoneMaps& rMaps = BoneMapsOf(a_rData);
    if (rMaps.m_bDirty)
        RebuildBoneMaps(a_rData, a_rNode, rMaps);
    if (a_uObject >= rMaps.m_vMaps.size() || rMaps.m_vMaps[a_uObject].empty())
        return;
    const std::vector<std::int32_t>& rMap = rMaps.m_vMaps[a_uObject];
    const std::uint32_t uEngineBones = pSkeleton->GetBoneCount();
    oCTVector<oCMatrix4>& rvPose = pAnim->m_oModelPose.m_vBoneMatrices;
    // Refilled only when the bone count differs; otherwise the earlier matrices stay and only the
    // driven bones are overwritten.
    if (rvPose.Count() != uEngineBones)
    {
        // A bone no legacy bone drives keeps the identity.
        rvPose.Resize(uEngineBones);
        for (std::uint32_t i = 0; i < uEngineBones; ++i)
            rvPose[i].SetIdentity();
    }
    const int iLegacyBones = a_rNode.GetBoneCount();
    for (int j = 0; j < iLegacyBones && std::size_t(j) < rMap.size(); ++j)
    {
        const std::int32_t iBone = rMap[std::size_t(j)];
        const GfxMatrix* pBone = a_rNode.GetBoneMatrix(j);
        // An unmatched bone (-1) or a missing legacy matrix is passed over, which leaves the
        // engine bone's last matrix in place.
        if (iBone < 0 || std::uint32_t(iBone) >= uEngineBones || !pBone)
            continue;
        rvPose[std::uint32_t(iBone)] = ToMatrix(*pBone);
    }
    // The object draws its own matrices from now on, and leaves the
    // animation step, which would put them back to the bind pose.
    if (pAnim->m_pAnimSource || pAnim->IsAnimStepRegistered())
        pAnim->SetAnimSource(nullptr);
}

// Splits the leaf's matrix into translation, rotation and scale for its mirror node, shows the
// meshes of the current look, then goes on to the children. The node itself is done before its
// children.
void oCQ1GraphicSynchronisation::SynchroniseNode(CSGLeaf* a_pLeaf, float a_fLook, std::uint32_t a_uDepth)
{
    oCQ1LeafAdditionnalData* pData = oCQ1LegacySceneMirror::DataOf(a_pLeaf);
    // A leaf without data ends the walk for its whole subtree, as does passing the depth bound.
    if (!pData || a_uDepth > s_uMaxSyncDepth)
        return;
    const GfxFrame* pFrame = a_pLeaf->GetFrame();
    oCMatrix4 m4 = pFrame ? ToMatrix(pFrame->m_oModel) : oCMatrix4();
    if (const oCMatrix4* pBone = ParentBoneMatrix(*a_pLeaf, a_fLook))
    {
        // The copy keeps the operand intact while the product is written into m4.
        const oCMatrix4 m4Local = m4;
        m4.Multiply(*pBone, m4Local);
    }
    oCVec3 av3Rows[3] = {m4.GetRow(0), m4.GetRow(1), m4.GetRow(2)};
    // The row lengths are the scale per axis: a row (0, 2, 0) gives scale 2 and the unit row (0,
    // 1, 0).
    const float afScale[3] = {av3Rows[0].Length(), av3Rows[1].Length(), av3Rows[2].Length()};
    const oCVec3 v3Scale{afScale[0], afScale[1], afScale[2]};
    // One row near length 0 leaves all three as they are, which avoids dividing by it.
    const bool bNormalisable = av3Rows[0].SquaredLength() > oDegenerateSquaredLength &&
                               av3Rows[1].SquaredLength() > oDegenerateSquaredLength &&
                               av3Rows[2].SquaredLength() > oDegenerateSquaredLength;
    if (bNormalisable)
        for (int i = 0; i < 3; ++i)
        {
            av3Rows[i] = av3Rows[i] * (1.0f / afScale[i]);
            m4.SetRow(i, av3Rows[i]);
        }
    const oCVec3 v3Position = m4.GetRow(3);
    const bool bHidden = (a_pLeaf->m_uFlags & CSGLeaf::FlagHidden) != 0;
    // Told by the data's own kind and the legacy class word (no run-time
    // type search per leaf and frame).
    auto* pNodeData = a_pLeaf->IsNode() ? pData->AsNodeData() : nullptr;
    // An object deleted elsewhere leaves the lists before they are read.
    if (pNodeData)
        pNodeData->ForgetDeletedObjects();
    // The class word is tested first; the static cast is valid only because of it.
    const auto* pAnimated =
        a_pLeaf->IsKindOf(CAnimatedNode::ClassWord) ? static_cast<const CAnimatedNode*>(a_pLeaf) : nullptr;
    oCBasic3dGraphNode& rNode = pData->m_oNode;
    if (pNodeData && !pNodeData->m_vObjects.empty())
    {
        rNode.SetEnabled(!bHidden);
        // A hidden node skips the transform and keeps its refresh mark, so a requested refresh is
        // still carried out once it is enabled again.
        if (rNode.IsEnabled())
        {
            // Starts from the node's present rotation, so that a matrix holding NaN leaves the
            // rotation unchanged and does not count as a new one.
            oCQuaternion qRotation = rNode.GetRotation();
            const bool bRotation = !HasNaN(m4);
            if (bRotation)
                qRotation.SetFromRows(av3Rows[0], av3Rows[1], av3Rows[2]);
            const bool bChanged = !(v3Position == rNode.GetTranslation()) || !(v3Scale == rNode.GetScale()) ||
                                  !(qRotation == rNode.GetRotation());
            // The mark forces the write even when the values are equal, and is cleared once it has
            // been done.
            if (bChanged || a_pLeaf->m_uTransformRefresh)
            {
                rNode.SetTranslation(v3Position);
                if (bRotation)
                    rNode.SetRotation(qRotation);
                SetNodeScale(rNode, v3Scale);
                a_pLeaf->m_uTransformRefresh = 0;
            }
        }
        // At 0 only look 0 shows, at 1 only look 1; at 0.4 both do.
        const bool bOriginalShows = !IsExactly(a_fLook, 1.0f);
        const bool bRemasterShows = !IsExactly(a_fLook, 0.0f);
        const bool bDrawn = a_pLeaf->IsVisibleThisFrame();
        // The entries there now, each by its anchor: the graph's listeners
        // told of a show or hide may remove meshes (passed over, also when
        // another entry is built in the storage of one), add some (they
        // wait for the next frame), delete objects (their entries go) or
        // end the data (its leaf's subtree waits for the next frame).
        const std::uint32_t uCount = pNodeData->GetObjectCount();
        std::vector<const oCLifeAnchor*> vpEntries(uCount);
        for (std::uint32_t i = 0; i < uCount; ++i)
            vpEntries[i] = &pNodeData->EntryAnchor(i);
        const auto Place = [](const oCLifeAnchor& a_rEntry) -> const oCLifeAnchor& { return a_rEntry; };
        const auto Visit = [&](const oCLifeAnchor& a_rEntry)
        {
            const oCLifeGuard oEntry(a_rEntry);
            pNodeData->ForgetDeletedObjects();
            if (!oEntry.IsAlive())
                return true;
            // Looked up at each visit, because entries removed before it shift the positions in
            // the list.
            const std::size_t i = pNodeData->IndexOfEntry(&a_rEntry);
            const int iLook = pNodeData->m_vLooks[i];
            const bool bVisible = (iLook == 0 && bOriginalShows) || (iLook == 1 && bRemasterShows);
            if (!pNodeData->SetMeshVisible(pNodeData->m_vMeshes[i].Get(), bVisible))
                return false;
            // Showing the mesh may have told listeners that changed the list, so the entry is
            // tested and its index looked up again. Poses are copied only for shown meshes of a
            // leaf drawn this frame.
            if (bVisible && bDrawn && pAnimated && oEntry.IsAlive())
                CopyPose(*pNodeData, std::uint32_t(pNodeData->IndexOfEntry(&a_rEntry)), *pAnimated);
            return true;
        };
        // The node is part of the data, so its anchor stands for both. Leaving here keeps the code
        // below from touching data that has ended.
        if (!oWalkLifeGuarded(vpEntries.data(), uCount, rNode.GetLifeAnchor(), Place, Visit))
            return;
    }
    else
    {
        // Without objects the transform is written on each pass, without comparing it first.
        rNode.SetTranslation(v3Position);
        oCQuaternion qRotation;
        qRotation.SetFromRows(av3Rows[0], av3Rows[1], av3Rows[2]);
        rNode.SetRotation(qRotation);
        SetNodeScale(rNode, v3Scale);
        rNode.SetEnabled(!bHidden);
    }
    // Works once: it overrides the enabling above for this pass, and the next one follows the
    // hidden flag again.
    if (pData->m_bHideOnFirstSync)
    {
        pData->m_bHideOnFirstSync = 0;
        rNode.SetEnabled(false);
    }
    if (!a_pLeaf->IsBranch())
        return;
    for (CSGLeaf* pChild = static_cast<CSGBranch*>(a_pLeaf)->m_pFirstChild; pChild; pChild = pChild->m_pNext)
        SynchroniseNode(pChild, a_fLook, a_uDepth + 1);
    // Leaves hung on bones are in a list of their own, which the loop over the branch's children
    // does not reach.
    if (pAnimated)
        for (CSGLeaf* pChild = pAnimated->m_pBoneChildren; pChild; pChild = pChild->m_pNext)
            SynchroniseNode(pChild, a_fLook, a_uDepth + 1);
}

void oCQ1GraphicSynchronisation::EndSynchronisation(const oSTime& a_rTime)
{
    // A negative, infinite or NaN delta counts as 0, so it cannot spoil the values summed up from
    // frame to frame.
    const float fDelta = std::isfinite(a_rTime.m_fDelta) && a_rTime.m_fDelta > 0.0f ? a_rTime.m_fDelta : 0.0f;
    oSQ1LegacyEnvironment oEnvironment;
    const bool bEnvironment = m_oQueries.m_pfnReadEnvironment && m_oQueries.m_pfnReadEnvironment(oEnvironment);
    // At look 1 the original sky and fog values are not refreshed and the cloud scroll stands
    // still.
    if (!IsExactly(LookFactor(), 1.0f))
    {
        if (bEnvironment)
        {
            for (int i = 0; i < 4; ++i)
            {
                m_oParameters.m_afSkyColour[i] = float(oEnvironment.m_auSkyColour[i]) / 255.0f;
                m_oParameters.m_afCloudColour[i] = float(oEnvironment.m_auCloudColour[i]) / 255.0f;
            }
            // The scroll is a running sum, so a single speed that is not finite would otherwise
            // stay in it.
            if (std::isfinite(oEnvironment.m_fCloudSpeed))
                m_fCloudScroll += fDelta * oEnvironment.m_fCloudSpeed;
            m_oParameters.m_fCloudTime = m_fCloudScroll;
            m_oParameters.m_bSkyChanged = true;
        }
        oSQ1LegacyView oView;
        if (m_oQueries.m_pfnReadView && m_oQueries.m_pfnReadView(oView))
        {
            for (int i = 0; i < 4; ++i)
                m_oParameters.m_afFogColour[i] = float(oView.m_auFogColour[i]) / 255.0f;
            // Relies on BeginSynchronisation having stored this frame's far distance.
            oComputeQ1Fog(m_fOriginalFarDistance, oView.m_fFogStart, m_oParameters.m_fFogStart, m_oParameters.m_fFogEnd);
            m_oParameters.m_bFogChanged = true;
        }
    }
    // Without an environment both targets are 0. The blends move at every look, by rate times
    // delta: a rate of 0.5 and a delta of 0.1 give a step of 0.05.
    m_fPotionTarget = bEnvironment && oEnvironment.m_bPotionSky ? 1.0f : 0.0f;
    m_fTwisterTarget = bEnvironment && oEnvironment.m_bTwisterSky ? 1.0f : 0.0f;
    m_fPotionBlend = MoveToward(m_fPotionBlend, m_fPotionTarget, m_fPotionBlendRate * fDelta);
    m_fTwisterBlend = MoveToward(m_fTwisterBlend, m_fTwisterTarget, m_fTwisterBlendRate * fDelta);
    float fCloud = m_oParameters.m_fRemasterCloudTime + m_fRemasterCloudSpeed * fDelta;
    // Keeps the time in 0 to 1, with 1 excluded: 0.98 + 0.05 = 1.03 becomes 0.03. What one
    // subtraction does not bring into range, or NaN, restarts at 0 below.
    if (fCloud >= 1.0f)
        fCloud -= 1.0f;
    if (!std::isfinite(fCloud) || fCloud < 0.0f || fCloud >= 1.0f)
        fCloud = 0.0f;
    m_oParameters.m_fRemasterCloudTime = fCloud;
    m_oParameters.m_bRemasterCloudChanged = true;
    // Bone maps of data no longer visited go.
    for (auto it = m_oBoneMaps.begin(); it != m_oBoneMaps.end();)
    {
        // A map marked during this walk survives and loses its mark; without a new mark before the
        // next call it is erased. A map erased too early is only built again when asked for.
        if (!it->second.m_bSeen)
            it = m_oBoneMaps.erase(it);
        else
        {
            it->second.m_bSeen = false;
            ++it;
        }
    }
}

void oCQ1GraphicSynchronisation::ResetForLevel()
{
    // Blends are cleared along with their targets, so a new level does not begin by fading out the
    // last one's sky. The remaster cloud time is not reset and runs on.
    m_fCloudScroll = 0.0f;
    m_fPotionTarget = 0.0f;
    m_fPotionBlend = 0.0f;
    m_fTwisterTarget = 0.0f;
    m_fTwisterBlend = 0.0f;
}
