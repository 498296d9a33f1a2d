#pragma once

#include "Engine/Animation/oCAnimBlendNode.h"
#include "Engine/Render/Resources/Meshes/oIMeshClipPlayer.h"
#include "Engine/Render/Resources/Meshes/oSAnimPose.h"

// The clip player of an animated object: a cross-fading player on the
// object's skeleton whose result becomes the object's own pose each frame
// (the skeleton's bind pose until a clip played). The animation library
// installs the service that makes it, and answers clip look-ups, when its
// start-up hooks run.
class oCMeshClipPlayer : public oIMeshClipPlayer
{
public:
    explicit oCMeshClipPlayer(const oCSkeleton* a_pSkeleton);

    void Play(oIResource* a_pClip, const oSMeshClipRequest& a_rRequest, float a_fBlendTime) override;
    void Stop() override;
    void Clear() override;
    void SetSpeed(float a_fSpeed) override { m_oPlayer.SetSpeed(a_fSpeed); }
    const oIResource* GetCurrentClip() const override { return m_oPlayer.GetCurrentClip(); }
    float GetCurrentTime() const override { return m_oPlayer.GetCurrentTime(); }
    float GetCurrentSpeed() const override { return m_oPlayer.GetCurrentSlot().m_fSpeed; }
    bool IsCurrentLooping() const { return m_oPlayer.GetCurrentSlot().m_bLoop; }
    void Advance(const oSTime& a_rTime, oCAnimGraphic3dObject& a_rObject) override;

    oCAnimBlendNode& GetPlayer() { return m_oPlayer; }

private:
    const oCSkeleton* m_pSkeleton;
    oCAnimBlendNode m_oPlayer;
    oSAnimPose m_oLocalPose;
};

// The player of the object's clip player when the animation library made
// it; null otherwise.
oCMeshClipPlayer* oFindMeshClipPlayer(oCAnimGraphic3dObject& a_rObject);
