#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Audio/Objects/oCGoCptSound.h"
#include "Engine/Audio/oSSoundInstance.h"
#include "Engine/World/GameObjects/oCGameObject.h"

// A placed plain sound (class 0x299A087, version 1.2, "Basic 3d sound"): its
// own sound component plays the description as a 2D sound or at the stored
// position, once or looping, and at game start when asked. The stored
// position and rotation are its local and world transform (no parent);
// moving it never moves a sound already playing.
//
// Stored form: the game object's part; the component as an embedded object;
// from minor 1 the position and rotation; from minor 2 the two start flags.
class oCBasicSoundGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCBasicSoundGo);

public:
    static constexpr std::uint32_t ClassId = 0x299A087;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicSoundGo();
    oCBasicSoundGo(const oCBasicSoundGo&) = delete;
    // The voices are let go without being stopped (they play on).
    ~oCBasicSoundGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base start, then Sc_PlayLoop or Sc_Play when asked.
    void GameStart() override;
    // Both voices stopped, then the base stop.
    void GameStop() override;
    // The base drawing; with either selection flag and a 3D description,
    // spheres of the two distances at the position in the options' colour.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    const oCVec3& GetPosition() const override { return m_v3Position; }
    void SetPosition(const oCVec3& a_rv3Position) override { m_v3Position = a_rv3Position; }
    const oCQuaternion& GetRotation() const override { return m_qRotation; }
    void SetRotation(const oCQuaternion& a_rqRotation) override { m_qRotation = a_rqRotation; }
    oCVec3 GetWorldPosition() const override { return m_v3Position; }
    void SetWorldPosition(const oCVec3& a_rv3Position) override { m_v3Position = a_rv3Position; }
    oCQuaternion GetWorldRotation() const override { return m_qRotation; }
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override { m_qRotation = a_rqRotation; }

    // Stops what plays, then starts once: 2D, or 3D at the position.
    void Sc_Play() { Play(0); }
    // The same, looping until stopped.
    void Sc_PlayLoop() { Play(-1); }
    void Sc_Stop();
    // Negative durations are stored as 0.
    void Sc_SetGaspDuration(float a_fDuration) { m_oSound.SetGaspDuration(a_fDuration); }
    float Sc_GetGaspDuration() const { return m_oSound.GetGaspDuration(); }

    oCGoCptSound m_oSound;
    oCVec3 m_v3Position;
    oCQuaternion m_qRotation;
    bool m_bPlayOnStart = false;
    bool m_bPlayOnStartLoops = false;
    oSSoundInstance m_o2dInstance;
    oSSound3dInstance m_o3dInstance;

private:
    void Play(std::int32_t a_iLoops);
};

// A placed music track (class 0x299A320, version 1.1, "Basic music"): its
// own music component plays the track, at game start unless told not to.
//
// Stored form: the game object's part; the component as an embedded object;
// the start flag; from minor 1 the position and rotation (kept, not used).
class oCBasicMusicGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCBasicMusicGo);

public:
    static constexpr std::uint32_t ClassId = 0x299A320;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicMusicGo();
    oCBasicMusicGo(const oCBasicMusicGo&) = delete;
    ~oCBasicMusicGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base start, then the track when asked.
    void GameStart() override;
    // The base stop, then the track stopped.
    void GameStop() override;

    const oCVec3& GetPosition() const override { return m_v3Position; }
    void SetPosition(const oCVec3& a_rv3Position) override { m_v3Position = a_rv3Position; }
    const oCQuaternion& GetRotation() const override { return m_qRotation; }
    void SetRotation(const oCQuaternion& a_rqRotation) override { m_qRotation = a_rqRotation; }
    oCVec3 GetWorldPosition() const override { return m_v3Position; }
    void SetWorldPosition(const oCVec3& a_rv3Position) override { m_v3Position = a_rv3Position; }
    oCQuaternion GetWorldRotation() const override { return m_qRotation; }
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override { m_qRotation = a_rqRotation; }

    void Sc_Play() { m_oMusic.PlayTrack(); }
    void Sc_Stop() { m_oMusic.StopTrack(); }

    oCGoCptMusic m_oMusic;
    bool m_bPlayOnStart = true;
    oCVec3 m_v3Position;
    oCQuaternion m_qRotation;
};
