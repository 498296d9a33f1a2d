#pragma once

#include "Engine/Game/oIAutoPopGs.h"
#include "Engine/Resources/oCResourceRef.h"

// A picture pop-up: the picture fades in, holds and fades out (1 s each by
// default), then the state finishes. An aspect ratio of 0 takes the
// picture's own.
class oCAutoPopPictureGs : public oIAutoPopGs
{
    oMETA_CLASS_DECLARE(oCAutoPopPictureGs);

public:
    oGAME_STATE_VIRTUALS()

    void Enter(const oSTime& a_rTime) override;
    // Advances the shown time; finishes once fade-in, hold and fade-out have
    // passed.
    void Update(const oSTime& a_rTime) override;
    // The picture's opacity for the shown time: rising over the fade-in, 1
    // while held, falling over the fade-out.
    float GetOpacity() const;

    oCResourceRef m_oPicture;
    float m_fFadeInTime = 1.0f;
    float m_fHoldTime = 1.0f;
    float m_fFadeOutTime = 1.0f;
    float m_fAspectRatio = 0.0f;
    float m_fShownTime = 0.0f;
};
