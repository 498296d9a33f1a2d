/*
 * Builds a small scene subtree from a settings object and, when the geometry has bones, plays
 * clips on it. Create makes the nodes, the shown object and the first pose; Attach then hangs the
 * root in the owner's graph. From there Update advances the player into the local pose, and
 * ApplyPose turns that into the model pose the shown object reads, so a new pose shows after both
 * have run in that order. Release takes everything down again, and the destructor calls it if a
 * node or the object still stands.
 */
#include "Engine/Animation/oCBasicAnimatedMesh.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCBasicAnimatedMeshSettings, oCBasicAnimatedMeshSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBasicAnimatedMesh, oCBasicAnimatedMesh::ClassId, oCNullClass, oEMetaRoute::None)

namespace
{
// The settings constructor lists this name and Create looks it up, so both must use the same one.
constexpr const char* DefaultName = "Static";

oSTime oStepOf(float a_fStep)
{
    oSTime oTime;
    oTime.m_fDelta = a_fStep;
    return oTime;
}

} // namespace

void oCBasicAnimatedMeshSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic Animated Mesh Settings"));
}

oCBasicAnimatedMeshSettings::oCBasicAnimatedMeshSettings()
{
    m_oAnimDictionary.AddEntry(oCString(DefaultName));
}

oCBasicAnimatedMeshSettings::oCBasicAnimatedMeshSettings(const oCBasicAnimatedMeshSettings& a_rOther)
    : oISerializable()
    , m_rGeometryRef(a_rOther.m_rGeometryRef)
    , m_rMaterialRef(a_rOther.m_rMaterialRef)
    , m_fUniformScale(a_rOther.m_fUniformScale)
{
    // The entries replace the list outright, so a copy of settings whose "Static" entry was
    // removed does not get it back.
    m_oAnimDictionary.m_vEntries = a_rOther.m_oAnimDictionary.m_vEntries;
}

bool oCBasicAnimatedMeshSettings::Serialize(oISerializer& a_rSerializer)
{
    // This order is the stored layout. Values are read straight into the members, so a read that
    // fails part way can leave the earlier ones changed.
    return m_rGeometryRef.Serialize(a_rSerializer) && m_rMaterialRef.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oAnimDictionary, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fUniformScale, nullptr);
}

oCBasicAnimatedMesh* oCBasicAnimatedMeshSettings::CreateMesh()
{
    // The mesh keeps a bare pointer to these settings and reads them in Create, so they must live
    // at least until then.
    return new oCBasicAnimatedMesh(this);
}

void oCBasicAnimatedMeshSettings::LoadResources()
{
    if (!m_rGeometryRef.IsEmpty())
        m_rGeometryRef.Resolve();
    if (!m_rMaterialRef.IsEmpty())
        m_rMaterialRef.Resolve();
}

void oCBasicAnimatedMeshSettings::ReleaseResources()
{
    m_rMaterialRef.ReleaseResource();
    m_rGeometryRef.ReleaseResource();
}

void oCBasicAnimatedMeshSettings::AddAnimationName(const oCString& a_rsName)
{
    if (!m_oAnimDictionary.HasEntry(a_rsName))
        m_oAnimDictionary.AddEntry(a_rsName);
}

void oCBasicAnimatedMeshSettings::RemoveAnimationName(const oCString& a_rsName)
{
    if (m_oAnimDictionary.HasEntry(a_rsName))
        m_oAnimDictionary.RemoveEntry(a_rsName);
}

oCBasicAnimatedMesh::oCBasicAnimatedMesh(oCBasicAnimatedMeshSettings* a_pSettings) : m_pSettings(a_pSettings) {}

oCBasicAnimatedMesh::~oCBasicAnimatedMesh()
{
    // Inside a destructor the call reaches this class's Release, not an override: a derived class
    // with teardown of its own must run it in its own destructor.
    if (m_oRootNode.Get() || m_oMeshNode.Get() || m_oObject.Get())
        Release();
    m_pDefaultAnim.Release();
}

const oCSkeleton* oCBasicAnimatedMesh::GetSkeleton() const
{
    // The downcast holds because Create sets m_bAnimated in step with the kind of object it makes.
    // After Release the flag may still be set, but the ref is empty and the result is null.
    const auto* pAnimated = m_bAnimated ? static_cast<const oCAnimGraphic3dObject*>(m_oObject.Get()) : nullptr;
    return pAnimated ? pAnimated->GetSkeleton() : nullptr;
}

void oCBasicAnimatedMesh::Create(oCSceneGraph* a_pOwner)
{
    m_pOwner = a_pOwner;
    // All three are held by refs from the start: they hang in the owner's
    // graph once attached, whose end or listeners may delete them.
    auto* const pRoot = new oCBasic3dGraphNode();
    m_oRootNode.Set(pRoot);
    auto* const pMeshNode = new oCBasic3dGraphNode();
    m_oMeshNode.Set(pMeshNode);
    // Without the link the mesh node could not be shown, so Create ends here with two nodes and no
    // object.
    if (!pRoot->AddChild(pMeshNode))
        return;
    if (!m_pSettings)
        return;
    const oCBasicAnimatedMeshSettings& rSettings = *m_pSettings;
    if (rSettings.m_fUniformScale != 1.0f)
        pMeshNode->SetUniformScale(rSettings.m_fUniformScale);

    oCGeometry* pGeometry = rSettings.m_rGeometryRef.IsEmpty() ? nullptr : rSettings.m_rGeometryRef.GetResource();
    if (pGeometry)
    {
        const oCSkeleton* pGeometrySkeleton = pGeometry->m_pSkeleton.Get();
        // A skeleton without bones counts as none, and the geometry is then shown by a plain
        // object.
        m_bAnimated = pGeometrySkeleton && pGeometrySkeleton->GetBoneCount() > 0;
        if (m_bAnimated)
        {
            auto* const pAnimated = new oCAnimGraphic3dObject();
            oCAnimGraphic3dObject& rAnimated = *pAnimated;
            m_oObject.Set(pAnimated);
            rAnimated.SetGeometry(pGeometry);
            // Release keeps this clip, so one left from an earlier Create is dropped before the
            // entry is looked up.
            m_pDefaultAnim.Release();
            // The settings' own resources leave the dictionary unresolved: the
            // mesh holds the clip itself (one resolved already is taken).
            const oCAnimDictionnaryEntry* pEntry = rSettings.m_oAnimDictionary.FindEntry(oSStringRef(DefaultName));
            if (oCAnimation* pResolved = rSettings.m_oAnimDictionary.FindAnimation(oSStringRef(DefaultName)))
                m_pDefaultAnim.Assign(pResolved);
            else if (pEntry && !pEntry->m_rAnimation.IsEmpty())
            {
                oCTResourcePtr<oIResource> pHeld;
                // The class asked for here is what the cast below relies on. If nothing resolves,
                // the clip stays null and the rest pose is used.
                oCResourceRef::Resolve(pEntry->m_rAnimation, oCAnimation::GetStaticMetaClass(), pHeld, nullptr);
                m_pDefaultAnim.Assign(static_cast<oCAnimation*>(pHeld.Get()));
            }
            const oCSkeleton* pSkeleton = rAnimated.GetSkeleton();
            const std::uint32_t uBones = pSkeleton ? pSkeleton->GetBoneCount() : 0;
            m_oLocalPose.Resize(uBones);
            m_oPlayer.SetSkeleton(pSkeleton);
            if (m_pDefaultAnim)
            {
                // The name is written on the clip object itself, so others holding the same clip
                // see it too.
                m_pDefaultAnim->m_sDisplayName = oCString(DefaultName);
                Play(m_pDefaultAnim.Get());
                // A step of 0 lets the player produce a result without moving the clip on from its
                // start.
                m_oPlayer.Update(oStepOf(0.0f));
                if (!m_oPlayer.GetResult().IsEmpty())
                    m_oPlayer.Evaluate(m_oLocalPose);
            }
            else
            {
                m_oLocalPose.SetRestPose(pSkeleton);
            }
            // Both model poses are filled here, so they can be read before the first ApplyPose and
            // while m_bSecondPose is off.
            if (pSkeleton)
            {
                oSAnimPose::ToModelSpace(m_oLocalPose, *pSkeleton, m_oModelPose);
                oSAnimPose::ToModelSpace(m_oLocalPose, *pSkeleton, m_oSecondModelPose);
            }
            // The object keeps the address of a member of this mesh, so it must not be used after
            // the mesh is gone; Release deletes it first.
            rAnimated.SetAnimSource(&m_oModelPose);
        }
        else
        {
            auto* const pObject = new oCGraphic3dObject();
            m_oObject.Set(pObject);
            pObject->SetGeometry(pGeometry);
        }
    }
    m_oMaterialOverride.SetMaterial(rSettings.m_rMaterialRef.IsEmpty() ? nullptr
                                                                        : rSettings.m_rMaterialRef.GetResource());
    if (m_oObject.Get())
        ApplyMaterialOverride();
}

void oCBasicAnimatedMesh::Release()
{
    // Any may have been deleted by another (a listener, the end of the
    // owner's graph), and the listeners told below may delete them too: each
    // is deleted only while it still stands.
    if (oCBasic3dGraphNode* pRoot = m_oRootNode.Get(); pRoot && pRoot->IsEnabled())
        pRoot->SetEnabled(false);
    Detach();
    if (oCGraphic3dObject* pObject = m_oObject.Get())
    {
        // The ref is emptied before the delete, so code that runs during it gets null from
        // GetGraphicObject and not an object half destroyed.
        m_oObject.Reset();
        delete pObject;
    }
    m_oObject.Reset();
    if (oCBasic3dGraphNode* pMeshNode = m_oMeshNode.Get(); pMeshNode && pMeshNode->GetParent())
        (void)pMeshNode->GetParent()->RemoveChild(pMeshNode); // a teardown goes on
    if (oCBasic3dGraphNode* pMeshNode = m_oMeshNode.Get())
    {
        m_oMeshNode.Reset();
        delete pMeshNode;
    }
    m_oMeshNode.Reset();
    if (oCBasic3dGraphNode* pRoot = m_oRootNode.Get())
    {
        m_oRootNode.Reset();
        delete pRoot;
    }
    m_oRootNode.Reset();
    // Without an owner Attach does nothing until Create is called again.
    m_pOwner = nullptr;
}

void oCBasicAnimatedMesh::Attach()
{
    oCBasic3dGraphNode* const pRoot = m_oRootNode.Get();
    if (!m_pOwner || !pRoot)
        return;
    // Adding the node may run listeners that delete the root. The ref shows that, while pRoot
    // would still hold the old address.
    if (!m_pOwner->AddNode(pRoot) || !m_oRootNode.Get())
        return;
    // The root goes first because the mesh node's world transform builds on its parent's.
    pRoot->UpdateWorldTransform();
    oCBasic3dGraphNode* const pMeshNode = m_oMeshNode.Get();
    if (oCGraphic3dObject* pObject = m_oObject.Get(); pObject && pMeshNode)
    {
        pMeshNode->UpdateWorldTransform();
        if (!pMeshNode->AttachObject(pObject))
            return;
    }
}

void oCBasicAnimatedMesh::Detach()
{
    oCGraphic3dObject* const pObject = m_oObject.Get();
    oCBasic3dGraphNode* const pMeshNode = m_oMeshNode.Get();
    // The object is taken off only if it hangs on this mesh node, so a second Detach does nothing.
    // The mesh node stays under the root, and Attach can put all of it back.
    if (pObject && pMeshNode && pObject->GetNode() == pMeshNode)
        (void)pMeshNode->DetachObject(pObject); // a teardown goes on
    if (oCBasic3dGraphNode* pRoot = m_oRootNode.Get(); pRoot && pRoot->GetParent())
        (void)pRoot->GetParent()->RemoveChild(pRoot); // a teardown goes on
}

void oCBasicAnimatedMesh::SetEnabled(bool a_bEnabled)
{
    if (oCBasic3dGraphNode* pRoot = m_oRootNode.Get())
        pRoot->SetEnabled(a_bEnabled);
}

bool oCBasicAnimatedMesh::IsEnabled() const
{
    const oCBasic3dGraphNode* pRoot = m_oRootNode.Get();
    return pRoot && pRoot->IsEnabled();
}

void oCBasicAnimatedMesh::ApplyMaterialOverride()
{
    oCGraphic3dObject* const pObject = m_oObject.Get();
    if (!pObject)
        return;
    // The loop variable is a reference to the pointer, so the object's own slots are changed. They
    // all point at one member, which must outlive their use.
    for (oCMaterialOverride*& rpOverride : pObject->m_oOverrides.m_apOverrides)
        rpOverride = &m_oMaterialOverride;
}

void oCBasicAnimatedMesh::Play(oCAnimation* a_pClip)
{
    Play(a_pClip, 0.0f, 1.0f);
}

void oCBasicAnimatedMesh::Play(oCAnimation* a_pClip, float a_fBlendTime, float a_fSpeed)
{
    if (!a_pClip)
        return;
    m_pRequested = a_pClip;
    oSAnimClipDesc oDesc;
    oDesc.m_bLoop = true;
    oDesc.m_fSpeed = a_fSpeed;
    // The player is given the address of the clip pointer, so the pointer sits in a member and not
    // in a_pClip.
    oDesc.m_ppClip = &m_pRequested;
    // An end delegate set on the player may destroy this mesh: nothing of it
    // is written then.
    if (!m_oPlayer.Play(a_fBlendTime, oDesc))
        return;
    m_pRequested = nullptr;
}

void oCBasicAnimatedMesh::PlayDefault()
{
    // Without a default clip this does nothing, and a clip already playing goes on.
    Play(m_pDefaultAnim.Get());
}

void oCBasicAnimatedMesh::PlayDefault(float a_fBlendTime)
{
    Play(m_pDefaultAnim.Get(), a_fBlendTime, 1.0f);
}

bool oCBasicAnimatedMesh::IsPlaying(const oCAnimation* a_pClip) const
{
    // A null clip compares equal when nothing is playing; WillAnimReachEnd rules null out first.
    return m_oPlayer.GetCurrentClip() == a_pClip;
}

bool oCBasicAnimatedMesh::IsPlayingDefault() const
{
    return m_oPlayer.GetCurrentClip() == m_pDefaultAnim.Get();
}

bool oCBasicAnimatedMesh::WillReachEnd(float a_fStep) const
{
    const oCAnimation* pClip = m_oPlayer.GetCurrentClip();
    if (!pClip)
        return false;
    const oCAnimBlendNode::oSSlot& rSlot = m_oPlayer.GetCurrentSlot();
    // The step is tried out without moving the player. With a duration of 2, time 1.75, speed 1
    // and step 0.25 give 2, which counts as the end; time 0.25 at speed -1 gives 0, the end when
    // playing backwards.
    const float fTime = rSlot.m_fTime + rSlot.m_fSpeed * a_fStep;
    return rSlot.m_fSpeed < 0.0f ? fTime <= 0.0f : fTime >= pClip->GetDuration();
}

bool oCBasicAnimatedMesh::WillAnimReachEnd(const oCAnimation* a_pClip, float a_fStep) const
{
    return a_pClip && m_oPlayer.GetCurrentClip() == a_pClip && WillReachEnd(a_fStep);
}

void oCBasicAnimatedMesh::SetAnimTime(float a_fTime)
{
    m_oPlayer.SetTime(a_fTime);
}

void oCBasicAnimatedMesh::SetAnimSpeed(float a_fSpeed)
{
    m_oPlayer.SetSpeed(a_fSpeed);
}

const oCAnimation* oCBasicAnimatedMesh::GetCurrentAnim() const
{
    return m_oPlayer.GetCurrentClip();
}

void oCBasicAnimatedMesh::RefreshSecondPose()
{
    if (const oCSkeleton* pSkeleton = GetSkeleton())
        oSAnimPose::ToModelSpace(m_oLocalPose, *pSkeleton, m_oSecondModelPose);
}

void oCBasicAnimatedMesh::Update(float a_fStep)
{
    m_oPlayer.Update(oStepOf(a_fStep));
    // Without a result the local pose keeps its last values. The model pose is not touched here,
    // so with m_bSecondPose set the second pose can be a step ahead of the shown one until
    // ApplyPose runs.
    if (!m_oPlayer.GetResult().IsEmpty())
        m_oPlayer.Evaluate(m_oLocalPose);
    if (m_bSecondPose)
        RefreshSecondPose();
}

// A skeleton from GetSkeleton also proves that the object exists and is the animated kind, which
// the cast below needs.
void oCBasicAnimatedMesh::ApplyPose()
{
    const oCSkeleton* pSkeleton = GetSkeleton();
    if (!pSkeleton)
        return;
    oSAnimPose::ToModelSpace(m_oLocalPose, *pSkeleton, m_oModelPose);
    // The object leaves its own step: the mesh's pose is the one it shows.
    static_cast<oCAnimGraphic3dObject*>(m_oObject.Get())->SetAnimSource(&m_oModelPose);
}

void oCBasicAnimatedMesh::BuildDebugText(oCString& a_rsOut) const
{
    // The text is emptied first, so a mesh without animation gives an empty string and
    // DrawDebugText draws nothing.
    a_rsOut.Reset();
    if (m_bAnimated)
        m_oPlayer.AppendDebugText(a_rsOut);
}

void oCBasicAnimatedMesh::DrawDebugText(oIDebugDrawer& a_rDrawer) const
{
    oCString sText;
    BuildDebugText(sText);
    const oCBasic3dGraphNode* pRoot = m_oRootNode.Get();
    if (sText.IsEmpty() || !pRoot)
        return;
    a_rDrawer.DrawLabel(sText.GetText(), pRoot->GetWorldTransform().GetTranslation(), 0.2f,
                        oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}
