#pragma once

#include "Engine/Game/oIAutoPopGs.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// A video shown as a state of its own, with its music: pushed by its owner,
// it pops itself. In its present form it decodes nothing: it stays up for
// its minimum time (the time before a skip would be accepted) and then
// closes, so that a chain of splash videos runs through in order.
class oCVideoGs : public oIAutoPopGs
{
    oMETA_CLASS_DECLARE(oCVideoGs);

public:
    static constexpr std::uint32_t ClassId = 0x82F9D4C;

    oGAME_STATE_VIRTUALS()

    oCVideoGs() = default;
    oCVideoGs(const oCResourceRef& a_rVideo, const oCResourceRef& a_rMusic);

    // The time shown starts again.
    void Enter(const oSTime& a_rTime) override;
    // Counts the frame time while the state may act; closes once the
    // minimum time has passed.
    void Update(const oSTime& a_rTime) override;

    float GetShownTime() const { return m_fShownTime; }

    oCResourceRef m_oVideo;
    oCResourceRef m_oMusic;
    // Seconds before a skip is accepted.
    float m_fMinimumTime = 1.0f;
    std::int32_t m_iPlaybackMode = 0;
    // 0: scaled to the window with the aspect ratio kept.
    std::int32_t m_iFitMode = 0;
    oCResourceRef m_oMaterial;

private:
    float m_fShownTime = 0.0f;
};
