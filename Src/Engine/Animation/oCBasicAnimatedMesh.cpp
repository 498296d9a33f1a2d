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
    m_oAnimDictionary.m_vEntries = a_rOther.m_oAnimDictionary.m_vEntries;
}

bool oCBasicAnimatedMeshSettings::Serialize(oISerializer& a_rSerializer)
{
    return m_rGeometryRef.Serialize(a_rSerializer) && m_rMaterialRef.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oAnimDictionary, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fUniformScale, nullptr);
}

oCBasicAnimatedMesh* oCBasicAnimatedMeshSettings::CreateMesh()
{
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
    if (m_pRootNode)
        Release();
    m_pDefaultAnim.Release();
}

const oCSkeleton* oCBasicAnimatedMesh::GetSkeleton() const
{
    const auto* pAnimated = m_bAnimated ? static_cast<const oCAnimGraphic3dObject*>(m_pObject.get()) : nullptr;
    return pAnimated ? pAnimated->GetSkeleton() : nullptr;
}

void oCBasicAnimatedMesh::Create(oCSceneGraph* a_pOwner)
{
    m_pOwner = a_pOwner;
    m_pRootNode = std::make_unique<oCBasic3dGraphNode>();
    m_pMeshNode = std::make_unique<oCBasic3dGraphNode>();
    if (!m_pRootNode->AddChild(m_pMeshNode.get()))
        return;
    if (!m_pSettings)
        return;
    const oCBasicAnimatedMeshSettings& rSettings = *m_pSettings;
    if (rSettings.m_fUniformScale != 1.0f)
        m_pMeshNode->SetUniformScale(rSettings.m_fUniformScale);

    oCGeometry* pGeometry = rSettings.m_rGeometryRef.IsEmpty() ? nullptr : rSettings.m_rGeometryRef.GetResource();
    if (pGeometry)
    {
        const oCSkeleton* pGeometrySkeleton = pGeometry->m_pSkeleton.Get();
        m_bAnimated = pGeometrySkeleton && pGeometrySkeleton->GetBoneCount() > 0;
        if (m_bAnimated)
        {
            auto pAnimated = std::make_unique<oCAnimGraphic3dObject>();
            oCAnimGraphic3dObject& rAnimated = *pAnimated;
            m_pObject = std::move(pAnimated);
            rAnimated.SetGeometry(pGeometry);
            m_pDefaultAnim.Release();
            // The settings' own resources leave the dictionary unresolved: the
            // mesh holds the clip itself (one resolved already is taken).
            const oCAnimDictionnaryEntry* pEntry = rSettings.m_oAnimDictionary.FindEntry(oSStringRef(DefaultName));
            if (oCAnimation* pResolved = rSettings.m_oAnimDictionary.FindAnimation(oSStringRef(DefaultName)))
                m_pDefaultAnim.Assign(pResolved);
            else if (pEntry && !pEntry->m_rAnimation.IsEmpty())
            {
                oCTResourcePtr<oIResource> pHeld;
                oCResourceRef::Resolve(pEntry->m_rAnimation, oCAnimation::GetStaticMetaClass(), pHeld, nullptr);
                m_pDefaultAnim.Assign(static_cast<oCAnimation*>(pHeld.Get()));
            }
            const oCSkeleton* pSkeleton = rAnimated.GetSkeleton();
            const std::uint32_t uBones = pSkeleton ? pSkeleton->GetBoneCount() : 0;
            m_oLocalPose.Resize(uBones);
            m_oPlayer.SetSkeleton(pSkeleton);
            if (m_pDefaultAnim)
            {
                m_pDefaultAnim->m_sDisplayName = oCString(DefaultName);
                Play(m_pDefaultAnim.Get());
                m_oPlayer.Update(oStepOf(0.0f));
                if (!m_oPlayer.GetResult().IsEmpty())
                    m_oPlayer.Evaluate(m_oLocalPose);
            }
            else
            {
                m_oLocalPose.SetRestPose(pSkeleton);
            }
            if (pSkeleton)
            {
                oSAnimPose::ToModelSpace(m_oLocalPose, *pSkeleton, m_oModelPose);
                oSAnimPose::ToModelSpace(m_oLocalPose, *pSkeleton, m_oSecondModelPose);
            }
            rAnimated.SetAnimSource(&m_oModelPose);
        }
        else
        {
            m_pObject = std::make_unique<oCGraphic3dObject>();
            m_pObject->SetGeometry(pGeometry);
        }
    }
    m_oMaterialOverride.SetMaterial(rSettings.m_rMaterialRef.IsEmpty() ? nullptr
                                                                        : rSettings.m_rMaterialRef.GetResource());
    if (m_pObject)
        ApplyMaterialOverride();
}

void oCBasicAnimatedMesh::Release()
{
    if (m_pRootNode && m_pRootNode->IsEnabled())
        m_pRootNode->SetEnabled(false);
    Detach();
    m_pObject.reset();
    if (m_pMeshNode && m_pMeshNode->GetParent())
        (void)m_pMeshNode->GetParent()->RemoveChild(m_pMeshNode.get()); // a teardown goes on
    m_pMeshNode.reset();
    m_pRootNode.reset();
    m_pOwner = nullptr;
}

void oCBasicAnimatedMesh::Attach()
{
    if (!m_pOwner || !m_pRootNode)
        return;
    if (!m_pOwner->AddNode(m_pRootNode.get()))
        return;
    m_pRootNode->UpdateWorldTransform();
    if (m_pObject)
    {
        m_pMeshNode->UpdateWorldTransform();
        if (!m_pMeshNode->AttachObject(m_pObject.get()))
            return;
    }
}

void oCBasicAnimatedMesh::Detach()
{
    if (m_pObject && m_pMeshNode && m_pObject->GetNode() == m_pMeshNode.get())
        (void)m_pMeshNode->DetachObject(m_pObject.get()); // a teardown goes on
    if (m_pRootNode && m_pRootNode->GetParent())
        (void)m_pRootNode->GetParent()->RemoveChild(m_pRootNode.get()); // a teardown goes on
}

void oCBasicAnimatedMesh::SetEnabled(bool a_bEnabled)
{
    if (m_pRootNode)
        m_pRootNode->SetEnabled(a_bEnabled);
}

bool oCBasicAnimatedMesh::IsEnabled() const
{
    return m_pRootNode && m_pRootNode->IsEnabled();
}

void oCBasicAnimatedMesh::ApplyMaterialOverride()
{
    if (!m_pObject)
        return;
    for (oCMaterialOverride*& rpOverride : m_pObject->m_oOverrides.m_apOverrides)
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
    oDesc.m_ppClip = &m_pRequested;
    // An end delegate set on the player may destroy this mesh: nothing of it
    // is written then.
    if (!m_oPlayer.Play(a_fBlendTime, oDesc))
        return;
    m_pRequested = nullptr;
}

void oCBasicAnimatedMesh::PlayDefault()
{
    Play(m_pDefaultAnim.Get());
}

void oCBasicAnimatedMesh::PlayDefault(float a_fBlendTime)
{
    Play(m_pDefaultAnim.Get(), a_fBlendTime, 1.0f);
}

bool oCBasicAnimatedMesh::IsPlaying(const oCAnimation* a_pClip) const
{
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
    if (!m_oPlayer.GetResult().IsEmpty())
        m_oPlayer.Evaluate(m_oLocalPose);
    if (m_bSecondPose)
        RefreshSecondPose();
}

void oCBasicAnimatedMesh::ApplyPose()
{
    const oCSkeleton* pSkeleton = GetSkeleton();
    if (!pSkeleton)
        return;
    oSAnimPose::ToModelSpace(m_oLocalPose, *pSkeleton, m_oModelPose);
    // The object leaves its own step: the mesh's pose is the one it shows.
    static_cast<oCAnimGraphic3dObject*>(m_pObject.get())->SetAnimSource(&m_oModelPose);
}

void oCBasicAnimatedMesh::BuildDebugText(oCString& a_rsOut) const
{
    a_rsOut.Reset();
    if (m_bAnimated)
        m_oPlayer.AppendDebugText(a_rsOut);
}

void oCBasicAnimatedMesh::DrawDebugText(oIDebugDrawer& a_rDrawer) const
{
    oCString sText;
    BuildDebugText(sText);
    if (sText.IsEmpty() || !m_pRootNode)
        return;
    a_rDrawer.DrawLabel(sText.GetText(), m_pRootNode->GetWorldTransform().GetTranslation(), 0.2f,
                        oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}
