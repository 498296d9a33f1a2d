#pragma once

#include "Engine/Game/oIAutoPopGs.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cfloat>

// A picture pop-up: the picture, fitted into the screen at its aspect
// ratio over a black background, fades in, holds and fades out (1 s each by
// default), then the state finishes. A picture naming the default archive
// (">DEFARCHIVE") finishes the state without showing anything.
class oCAutoPopPictureGs : public oIAutoPopGs
{
    oMETA_CLASS_DECLARE(oCAutoPopPictureGs);

public:
    oGAME_STATE_VIRTUALS()

    void Enter(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;

    void SetFadeInTime(float a_fSeconds) { m_fFadeInTime = a_fSeconds; }
    void SetHoldTime(float a_fSeconds) { m_fHoldTime = a_fSeconds; }
    void SetFadeOutTime(float a_fSeconds) { m_fFadeOutTime = a_fSeconds; }
    // Width over height; a value not above 1e-7 takes the picture's own.
    void SetAspectRatio(float a_fRatio) { m_fAspectRatio = a_fRatio; }

    float m_fAspectRatio = -FLT_MAX;
    float m_fFadeInTime = 1.0f;
    float m_fHoldTime = 1.0f;
    float m_fFadeOutTime = 1.0f;
    oCTResourceRef<oCTexture> m_rPicture;
};
