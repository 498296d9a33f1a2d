/*
 * Shows a geometry in a scene graph from stored settings and, when the geometry has bones, poses
 * it from an animatics player. The settings load their resources first; then CreateMesh makes the
 * runtime, Create builds the nodes, object, overrides and tint, and Attach hangs the root in the
 * owner scene's graph. For each step the holder calls Update, which fills the local pose, and then
 * ApplyPose, which turns it into the model pose the object reads. Graph listeners may delete the
 * object, so it is fetched again through its ref at each use. Release undoes Create, and Detach
 * undoes Attach.
 */
#include "Engine/Animation/oCBasicAnimaticMesh.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Animation/oCAnimatic.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Animation/oCExternalAnimaticsGroup.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Animation/oCAnimDictionnary.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCBasicAnimaticMeshSettings, oCBasicAnimaticMeshSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBasicAnimaticMesh, oCBasicAnimaticMesh::ClassId, oCNullClass, oEMetaRoute::None)

void oCBasicAnimaticMeshSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic Animatic Mesh Settings"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCBasicAnimaticMeshSettings::oCBasicAnimaticMeshSettings(const oCBasicAnimaticMeshSettings& a_rOther)
    : oISerializable()
    , m_rGeometryRef(a_rOther.m_rGeometryRef)
    , m_rFirstMaterialRef(a_rOther.m_rFirstMaterialRef)
    , m_rSecondMaterialRef(a_rOther.m_rSecondMaterialRef)
    , m_fUniformScale(a_rOther.m_fUniformScale)
    , m_bFlag(a_rOther.m_bFlag)
{
}

// Serves both directions. The fields carry no keys, so the order of the calls is the format: a new
// field goes at the end, with a higher VersionMinor and a version test on its read. A 1.1 file,
// for example, yields geometry, first material and scale, and leaves the second material and the
// flag as they were.
bool oCBasicAnimaticMeshSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!m_rGeometryRef.Serialize(s) || !m_rFirstMaterialRef.Serialize(s))
        return false;
    if ((bWriting || uVersion >= 2) && !m_rSecondMaterialRef.Serialize(s))
        return false;
    if (!bWriting && uVersion == 0)
    {
        // The dictionary has to be read in full to bring the stream to the scale behind it; the
        // local is then thrown away.
        oCAnimDictionnary oFormerDictionary;
        if (!s.SerializeObject(&oFormerDictionary, nullptr))
            return false;
    }
    // Read into a local, so a failed or non-finite read leaves the member as it was.
    float fScale = m_fUniformScale;
    if (!s.SerializeFloat(&fScale, nullptr))
        return false;
    // The scale reaches the mesh's matrices: NaN and infinities fail.
    if (!bWriting && !std::isfinite(fScale))
        return false;
    m_fUniformScale = fScale;
    // Files below 1.3 end at the scale, so the read succeeds here without touching the flag.
    return (!bWriting && uVersion < 3) || s.SerializeBool(&m_bFlag, nullptr);
}

oCBasicAnimaticMesh* oCBasicAnimaticMeshSettings::CreateMesh()
{
    return new oCBasicAnimaticMesh(this);
}

// Comes before Create, which only takes GetResource from these references and resolves nothing
// itself.
void oCBasicAnimaticMeshSettings::LoadResources()
{
    if (!m_rGeometryRef.IsEmpty())
        m_rGeometryRef.Resolve();
    if (!m_rFirstMaterialRef.IsEmpty())
        m_rFirstMaterialRef.Resolve();
    if (!m_rSecondMaterialRef.IsEmpty())
        m_rSecondMaterialRef.Resolve();
}

void oCBasicAnimaticMeshSettings::ReleaseResources()
{
    m_rSecondMaterialRef.ReleaseResource();
    m_rFirstMaterialRef.ReleaseResource();
    m_rGeometryRef.ReleaseResource();
}

oCBasicAnimaticMesh::oCBasicAnimaticMesh(oCBasicAnimaticMeshSettings* a_pSettings) : m_pSettings(a_pSettings) {}

oCBasicAnimaticMesh::~oCBasicAnimaticMesh()
{
    // Any one of the three shows that Create's work still stands; after a Release all are null and
    // the call is skipped. Inside a destructor the virtual call reaches this class's Release, not
    // an override in a derived class.
    if (m_pColorParam || m_oObject.Get() || m_oMeshNode.GetParent())
        Release();
    Detach();
}

intptr_t oCBasicAnimaticMesh::NamedEventThunk(void* a_pObject, void* a_pEvent)
{
    // a_pObject is the mesh pointer that Create put in the callback, so the cast must name the
    // same class.
    static_cast<oCBasicAnimaticMesh*>(a_pObject)->ForwardNamedEvent(*static_cast<const oCGameNamedEvent*>(a_pEvent));
    return 0;
}

const oCSkeleton* oCBasicAnimaticMesh::GetSkeleton() const
{
    // The flag guards the cast: Create sets it only when the object it makes is an
    // oCAnimGraphic3dObject. Null also results when that object has since been deleted.
    const auto* pAnimated = m_bAnimated ? static_cast<const oCAnimGraphic3dObject*>(m_oObject.Get()) : nullptr;
    return pAnimated ? pAnimated->GetSkeleton() : nullptr;
}

bool oCBasicAnimaticMesh::Create(oCGameScene* a_pScene, oCGameLevel* a_pLevel)
{
    m_pOwnerScene = a_pScene;
    oCAnimaticsSet& rSet = m_oPlayer.GetSet();
    rSet.SetContext(a_pScene, a_pLevel);
    oSCallback oForward;
    oForward.Set(this, &NamedEventThunk);
    rSet.SetNamedEventCallback(oForward);

    // On false the mesh may already be destroyed, so no member is touched afterwards, not even to
    // clean up.
    if (!m_oRootNode.AddChild(&m_oMeshNode))
        return false;
    // Written even when it is 1: the node is marked either way.
    m_oMeshNode.SetUniformScale(m_pSettings ? m_pSettings->m_fUniformScale : 1.0f);
    // Without settings the mesh ends up with its two nodes at scale 1, no object and no tint.
    if (!m_pSettings)
        return true;
    const oCBasicAnimaticMeshSettings& rSettings = *m_pSettings;

    oCGeometry* pGeometry = rSettings.m_rGeometryRef.IsEmpty() ? nullptr : rSettings.m_rGeometryRef.GetResource();
    if (pGeometry)
    {
        const oCSkeleton* pGeometrySkeleton = pGeometry->m_pSkeleton.Get();
        // A skeleton with zero bones counts as none, and the geometry gets a plain object.
        m_bAnimated = pGeometrySkeleton && pGeometrySkeleton->GetBoneCount() > 0;
        if (m_bAnimated)
        {
            auto* const pAnimated = new oCAnimGraphic3dObject();
            oCAnimGraphic3dObject& rAnimated = *pAnimated;
            m_oObject.Set(pAnimated);
            rAnimated.SetGeometry(pGeometry);
            // Read back from the object once it has its geometry. The blend node, the rest pose
            // and both model poses all use this one skeleton, so they agree on the bones.
            const oCSkeleton* pSkeleton = rAnimated.GetSkeleton();
            m_oPlayer.GetBlendNode().SetSkeleton(pSkeleton);
            m_oLocalPose.SetRestPose(pSkeleton);
            if (pSkeleton)
            {
                // Both model poses are filled from the rest pose, so they hold valid matrices
                // before the first Update.
                oSAnimPose::ToModelSpace(m_oLocalPose, *pSkeleton, m_oModelPose);
                oSAnimPose::ToModelSpace(m_oLocalPose, *pSkeleton, m_oSecondModelPose);
            }
            // Leaves the object's own step and refreshes its bounds.
            rAnimated.SetAnimSource(&m_oModelPose);
        }
        else
        {
            auto* const pPlain = new oCGraphic3dObject();
            m_oObject.Set(pPlain);
            pPlain->SetGeometry(pGeometry);
        }
    }
    if (oCGraphic3dObject* pObject = m_oObject.Get())
        if (!m_oMeshNode.AttachObject(pObject))
            return false;

    // The override goes into the table even with a null material, because it also carries the
    // tint.
    m_oFirstOverride.SetMaterial(rSettings.m_rFirstMaterialRef.IsEmpty() ? nullptr
                                                                         : rSettings.m_rFirstMaterialRef.GetResource());
    // Attaching may have run a listener that deleted the object; the ref then gives null and the
    // loop is skipped.
    if (oCGraphic3dObject* pObject = m_oObject.Get())
        for (oCMaterialOverride*& rpOverride : pObject->m_oOverrides.m_apOverrides)
            rpOverride = &m_oFirstOverride;
    if (rSettings.m_rSecondMaterialRef.IsEmpty())
        m_oSecondOverride.SetMaterial(nullptr);
    else
    {
        m_oSecondOverride.SetMaterial(rSettings.m_rSecondMaterialRef.GetResource());
        if (oCGraphic3dObject* pObject = m_oObject.Get())
        {
            // An extra table that is already there is reused, so the second material does not add
            // another layer.
            oSMaterialOverrideTable& rTable =
                pObject->m_vExtraOverrides.IsEmpty() ? pObject->AddOverrideTable() : pObject->m_vExtraOverrides[0];
            for (oCMaterialOverride*& rpOverride : rTable.m_apOverrides)
                rpOverride = &m_oSecondOverride;
        }
    }

    m_pColorParam = oNewShaderParam<oCVec4ShaderParam>();
    m_pColorParam->SetKey(oCHashId("u_color"));
    m_pColorParam->SetValue(oCVec4(1.0f, 1.0f, 1.0f, 1.0f));
    m_oFirstOverride.m_oPxParams.AddParam(m_pColorParam);
    return true;
}

void oCBasicAnimaticMesh::Release()
{
    if (m_pColorParam)
    {
        // When the list held the tint, it owned it and nothing more is destroyed here; only a tint
        // the list did not know is destroyed by hand.
        if (!m_oFirstOverride.m_oPxParams.RemoveParam(m_pColorParam))
            oDestroyShaderParam(m_pColorParam);
        m_pColorParam = nullptr;
    }
    oCAnimaticsSet& rSet = m_oPlayer.GetSet();
    // Cut before the object and nodes go, so the set no longer forwards named events into a mesh
    // being torn down.
    rSet.ClearNamedEventCallback();
    rSet.ClearContext();
    // The object may have been deleted by another (a listener told as it
    // entered the scene's graph), and a listener told of the detach may
    // delete it too: it is deleted only while it still stands.
    if (oCGraphic3dObject* pObject = m_oObject.Get())
    {
        if (pObject->GetNode() == &m_oMeshNode)
            (void)m_oMeshNode.DetachObject(pObject); // a teardown goes on
        if (m_oObject.Get())
        {
            // The ref lets go first; pObject keeps the address for the delete.
            m_oObject.Reset();
            delete pObject;
        }
    }
    m_oObject.Reset();
    // From here GetSkeleton gives null, so ApplyPose and the debug text do nothing. The settings
    // pointer is kept.
    m_bAnimated = false;
    if (m_oMeshNode.GetParent())
        (void)m_oMeshNode.GetParent()->RemoveChild(&m_oMeshNode); // a teardown goes on
    m_pOwnerScene = nullptr;
}

bool oCBasicAnimaticMesh::Attach()
{
    if (!m_pOwnerScene)
        return true;
    if (!m_pOwnerScene->GetSceneGraph().AddNode(&m_oRootNode))
        return false;
    // Parent before child: the mesh node's world transform builds on the root's.
    m_oRootNode.UpdateWorldTransform();
    m_oMeshNode.UpdateWorldTransform();
    return true;
}

void oCBasicAnimaticMesh::Detach()
{
    // A root without a parent is left alone, so the destructor can call this without a test of its
    // own.
    if (m_oRootNode.GetParent())
        (void)m_oRootNode.GetParent()->RemoveChild(&m_oRootNode); // a teardown goes on
}

void oCBasicAnimaticMesh::SetEnabled(bool a_bEnabled)
{
    m_oRootNode.SetEnabled(a_bEnabled);
}

bool oCBasicAnimaticMesh::IsEnabled() const
{
    return m_oRootNode.IsEnabled();
}

void oCBasicAnimaticMesh::SetScale(float a_fScale)
{
    m_oMeshNode.SetUniformScale(a_fScale);
}

void oCBasicAnimaticMesh::SetRelativeScale(float a_fFactor)
{
    const float fScale = m_pSettings ? m_pSettings->m_fUniformScale : 1.0f;
    // Works from the settings' scale, not the current one, so repeated calls do not add up: with a
    // scale of 2, a factor of 0.5 gives 1 however often it is set. A factor of 0 or below gives
    // 0.001, which keeps the scale positive; SetScale itself has no such floor.
    SetScale(std::max(0.001f, fScale * a_fFactor));
}

void oCBasicAnimaticMesh::ApplyMaterialOverride()
{
    // Writes entry 0 only, whereas Create fills the whole table; the other entries keep what they
    // hold.
    if (oCGraphic3dObject* pObject = m_oObject.Get())
        pObject->m_oOverrides.m_apOverrides[0] = &m_oFirstOverride;
}

void oCBasicAnimaticMesh::SetColor(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha)
{
    if (m_pColorParam)
        m_pColorParam->SetValue(oCVec4(a_fRed, a_fGreen, a_fBlue, a_fAlpha));
}

void oCBasicAnimaticMesh::Update(float a_fStep)
{
    oSTime oTime;
    oTime.m_fDelta = a_fStep;
    m_oPlayer.Advance(oTime);
    oCAnimBlendNode& rNode = m_oPlayer.GetBlendNode();
    // With an empty result the local pose stays as it was, so the mesh holds its last pose, or the
    // rest pose if nothing has played.
    if (!rNode.GetResult().IsEmpty())
        rNode.Evaluate(m_oLocalPose);
    // The second model pose follows the local pose here, without waiting for ApplyPose.
    if (m_bSecondPose)
        if (const oCSkeleton* pSkeleton = GetSkeleton())
            oSAnimPose::ToModelSpace(m_oLocalPose, *pSkeleton, m_oSecondModelPose);
}

void oCBasicAnimaticMesh::ApplyPose()
{
    // A plain object has neither skeleton nor external pose.
    const oCSkeleton* pSkeleton = GetSkeleton();
    if (!pSkeleton)
        return;
    oSAnimPose::ToModelSpace(m_oLocalPose, *pSkeleton, m_oModelPose);
    // The pointer is the one Create gave; setting it again refreshes the object's bounds for the
    // new pose.
    static_cast<oCAnimGraphic3dObject*>(m_oObject.Get())->SetAnimSource(&m_oModelPose);
}

void oCBasicAnimaticMesh::ForwardNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    // The last step: nothing of the mesh follows.
    (void)oCallAllReentrant(m_oNamedEventListeners, const_cast<oCGameNamedEvent*>(&a_rEvent));
}

oCAlternateAnimatic* oCBasicAnimaticMesh::PlayExternalGroup(oCExternalAnimaticsGroup* a_pGroup,
                                                            const oSAnimaticPlayParams& a_rParams)
{
    // Returns before reaching the player, so whatever is playing goes on.
    if (!a_pGroup || a_pGroup->GetAlternateCount() == 0)
        return nullptr;
    return m_oPlayer.PlayExternalGroup(a_pGroup, a_rParams, a_pGroup->m_fBlendInDuration);
}

std::int32_t oCBasicAnimaticMesh::AddExternalGroup(oCExternalAnimaticsGroup* a_pGroup)
{
    return m_oPlayer.AddExternalGroup(a_pGroup);
}

void oCBasicAnimaticMesh::RemoveExternalGroup(oCExternalAnimaticsGroup* a_pGroup)
{
    m_oPlayer.RemoveExternalGroup(a_pGroup);
}

bool oCBasicAnimaticMesh::WillAnimaticReachEnd(float a_fStep) const
{
    // Both are 0 without a current animatic (the player's answers).
    const float fTime = m_oPlayer.GetCurrentTime();
    const float fDuration = m_oPlayer.GetCurrentClipDuration();
    // With a duration of 2 and a time of 1.5, a step of 0.5 gives true (2 <= 2) and a step of 0.25
    // gives false (2 <= 1.75).
    return fDuration <= fTime + a_fStep;
}

bool oCBasicAnimaticMesh::IsPlayingGroup(const oCExternalAnimaticsGroup* a_pGroup) const
{
    // Groups are matched by the id they carry, not by address; a null group is never playing.
    return a_pGroup && m_oPlayer.GetCurrentGroupIndex() == a_pGroup->m_iExternalId;
}

bool oCBasicAnimaticMesh::WillGroupReachEnd(const oCExternalAnimaticsGroup* a_pGroup, float a_fStep) const
{
    // The group test comes first, so the end of another group's clip is not reported for this one.
    return IsPlayingGroup(a_pGroup) && WillAnimaticReachEnd(a_fStep);
}

void oCBasicAnimaticMesh::SetAnimSpeed(float a_fSpeed)
{
    m_oPlayer.GetBlendNode().SetSpeed(a_fSpeed);
}

void oCBasicAnimaticMesh::BuildDebugText(oCString& a_rsOut) const
{
    // Cleared first, so earlier text in the caller's string is lost and a plain mesh yields an
    // empty string.
    a_rsOut.Reset();
    if (m_bAnimated)
        m_oPlayer.GetBlendNode().AppendDebugText(a_rsOut);
}

void oCBasicAnimaticMesh::DrawDebugText(oIDebugDrawer& a_rDrawer) const
{
    oCString sText;
    BuildDebugText(sText);
    if (sText.IsEmpty())
        return;
    a_rDrawer.DrawLabel(sText.GetText(), m_oRootNode.GetWorldTransform().GetTranslation(), 0.2f,
                        oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}
