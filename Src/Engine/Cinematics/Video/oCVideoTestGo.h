#pragma once

#include "Kernel/Math/oCInt2.h"
#include "Engine/Cinematics/Video/oCVideo.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

class oCUIPicture;

// A level object for trying videos out: at game start it opens its video
// (looping or not) and shows it in a picture window of the game's UI
// desktop at a fixed place, at the picture's size times the zoom; every
// frame advances it. It never ends by itself: a looping video restarts,
// another stops on its last picture. An empty or unresolved reference, or
// a video that fails to open, shows nothing.
class oCVideoTestGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCVideoTestGo);

public:
    static constexpr std::uint32_t ClassId = 0x7786D8E;
    static constexpr std::uint16_t Version = 4;
    static constexpr std::int32_t UpdatePriority = 30;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCVideoTestGo();
    ~oCVideoTestGo() override;

    // The base's data, then the members, each from the class version that
    // brought it (the video always, the sound flag from 1, the zoom from 2,
    // the loop flag from 3, the position from 4).
    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;

    // The update step's member: the video's frame.
    void _GameUpdate(const oSTime& a_rTime);

    oCUIPicture* GetPicture() const { return m_pPicture; }
    oCTexture* GetTexture() const { return m_pTexture.Get(); }

    oCTResourceRef<oCVideo> m_rrVideo;
    // Stored and edited only: the video always opens with sound.
    bool m_bEnableAudio = true;
    float m_fZoom = 1.0f;
    bool m_bLoop = true;
    oCInt2 m_i2Pos{100, 100};

private:
    void CloseWindow();

    oCTResourcePtr<oCTexture> m_pTexture;
    oCUIPicture* m_pPicture = nullptr;
    bool m_bUpdating = false;
};
