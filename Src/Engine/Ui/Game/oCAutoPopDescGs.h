#pragma once

#include "Engine/Game/oIAutoPopGs.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// What a pop-up shows: kind 2 a UI level's window description (the only
// kind oCAutoPopDescGs builds), kind 0 a picture, kind 1 two texts; the
// times of its fade. Set-up for kind 0 turns the unset hold and fade-out
// times (the most negative float) into 2 s and 1 s.
struct oSAutoPopContent
{
    enum : uint32_t
    {
        KindPicture = 0,
        KindTexts = 1,
        KindWindowDesc = 2,
    };
    void SetUpPicture(const oCResourceRef& a_rPicture, float a_fHoldTime, float a_fFadeOutTime);
    void SetUpTexts(const oCResourceRef& a_rFirst, const oCResourceRef& a_rSecond);
    void SetUpWindowDesc(const oCResourceRef& a_rLevel);

    uint32_t m_uKind = KindWindowDesc;
    oCResourceRef m_oLevel;
    float m_fHoldTime = 2.0f;
    float m_fFadeInTime = 1.0f;
    float m_fFadeOutTime = 1.0f;
    oCResourceRef m_oSecond;
    oCResourceRef m_oThird;
};

// A screen pop-up: the first window description of a UI level, built in a
// window that fills a black background, fades in (1 s), holds (2 s) and
// fades out (1 s). A level that cannot be read or holds no description
// finishes the state without showing anything.
class oCAutoPopDescGs : public oIAutoPopGs
{
    oMETA_CLASS_DECLARE(oCAutoPopDescGs);

public:
    oGAME_STATE_VIRTUALS()

    void Enter(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;

    void SetLevel(const oCResourceRef& a_rLevel) { m_oContent.SetUpWindowDesc(a_rLevel); }
    void SetFadeInTime(float a_fSeconds) { m_oContent.m_fFadeInTime = a_fSeconds; }
    void SetHoldTime(float a_fSeconds) { m_oContent.m_fHoldTime = a_fSeconds; }
    void SetFadeOutTime(float a_fSeconds) { m_oContent.m_fFadeOutTime = a_fSeconds; }

    oSAutoPopContent m_oContent;
};
