#include "Engine/Animation/oCMeshClipPlayer.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

oCMeshClipPlayer::oCMeshClipPlayer(const oCSkeleton* a_pSkeleton) : m_pSkeleton(a_pSkeleton)
{
    m_oPlayer.SetSkeleton(a_pSkeleton);
}

void oCMeshClipPlayer::Play(oIResource* a_pClip, const oSMeshClipRequest& a_rRequest, float a_fBlendTime)
{
    auto* pClip = dynamic_cast<oCAnimation*>(a_pClip);
    if (!oCAnimBlendNode::IsPlayable(pClip))
        return;
    oSAnimClipDesc oDesc;
    oDesc.m_bLoop = a_rRequest.m_bLoop;
    oDesc.m_eRootMotion = a_rRequest.m_iRootMotion == 1   ? oSRootMotion::TranslationXZRotationY
                          : a_rRequest.m_iRootMotion == 2 ? oSRootMotion::TranslationXZNoRotation
                                                          : oSRootMotion::None;
    oDesc.m_fStartTime = a_rRequest.m_fStartTime;
    oDesc.m_fSpeed = a_rRequest.m_fSpeed;
    oDesc.m_fNotifyTime = a_rRequest.m_fNotifyTime;
    oDesc.m_ppClip = &pClip;
    // The last step: nothing of this player is touched after it.
    if (!m_oPlayer.Play(a_fBlendTime, oDesc))
        return;
}

void oCMeshClipPlayer::Stop()
{
    // The last step, as in Play.
    if (!m_oPlayer.Stop())
        return;
}

void oCMeshClipPlayer::Clear()
{
    // No end delegate is set on a mesh's player: stopping tells nobody.
    (void)m_oPlayer.Stop(); // a teardown goes on
}

void oCMeshClipPlayer::Advance(const oSTime& a_rTime, oCAnimGraphic3dObject& a_rObject)
{
    m_oPlayer.Update(a_rTime);
    if (!m_pSkeleton)
        return;
    const oSAnimPose& rResult = m_oPlayer.GetResult();
    if (rResult.IsEmpty())
    {
        m_pSkeleton->GetBindPose(a_rObject.m_oModelPose.m_vBoneMatrices);
        return;
    }
    m_oLocalPose.Resize(m_pSkeleton->GetBoneCount());
    m_oPlayer.Evaluate(m_oLocalPose);
    oSAnimPose::ToModelSpace(m_oLocalPose, *m_pSkeleton, a_rObject.m_oModelPose);
}

oCMeshClipPlayer* oFindMeshClipPlayer(oCAnimGraphic3dObject& a_rObject)
{
    return dynamic_cast<oCMeshClipPlayer*>(a_rObject.FindClipPlayer());
}

namespace
{
class oCAnimationMeshClipService : public oIMeshClipService
{
public:
    std::unique_ptr<oIMeshClipPlayer> MakePlayer(oCAnimGraphic3dObject& a_rObject) override
    {
        return std::make_unique<oCMeshClipPlayer>(a_rObject.GetSkeleton());
    }
    oIMetaClass* GetClipClass() const override { return oCAnimation::GetStaticMetaClass(); }
    void FindClip(const oCResourceRef& a_rRef, oCTResourcePtr<oIResource>& a_rHolder) override
    {
        oCResourceRef::Resolve(a_rRef, oCAnimation::GetStaticMetaClass(), a_rHolder, nullptr);
    }
    bool HasLoadError(const oIResource& a_rClip) const override { return a_rClip.m_bDefaultContent; }
    float GetDuration(const oIResource& a_rClip) const override
    {
        const auto* pClip = dynamic_cast<const oCAnimation*>(&a_rClip);
        return pClip ? pClip->GetDuration() : 0.0f;
    }
};

oCAnimationMeshClipService s_oMeshClipService;

// After the meta classes (7000): the service names the clip class.
void oMeshClipServiceHook(bool a_bStart)
{
    oSetMeshClipService(a_bStart ? &s_oMeshClipService : nullptr);
}
oSInitHook s_oMeshClipServiceHook(&oMeshClipServiceHook, 6000);
} // namespace
