#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>

// A component that holds an animation track for other systems to play
// ("Anim track component", class 5159821, version 1.1): the track's
// reference (stored) and a loop flag (reflected, "Loop"). The players keep
// their position in the playback slot, which registration, start and stop
// reset. Tracks are not resources of the engine yet: the reference is kept
// as stored and nothing is loaded or drawn from it.
class oCGoCptAnimTrack : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptAnimTrack);

public:
    static constexpr std::uint32_t ClassId = 5159821;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptAnimTrack() = default;
    oCGoCptAnimTrack(const oCGoCptAnimTrack&) = delete;

    // The component's part, then the track reference (every minor).
    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameStart() override;
    void GameStop() override;

    oCResourceRef m_rTrack;
    bool m_bLoop = false;

    // Run time: the transform the track drives and the players' position.
    oCQuaternion m_qRotation{0.0f, 0.0f, 0.0f, 1.0f};
    oCVec3 m_v3Translation{0.0f, 0.0f, 0.0f};
    float m_fPlaybackTime = 0.0f;
};
