#pragma once

#include "Engine/Audio/oIAudioModule.h"

// A silent audio module: creating answers true so that resources still load,
// PCM sounds and the spectrum answer false, everything else does nothing.
// The program never selects it; the reflection registry can build it.
class oCNullAudioModule : public oIAudioModule
{
    oMETA_CLASS_DECLARE(oCNullAudioModule);

public:
    static constexpr uint32_t kuClassId = 5653;

    const char* GetModuleName() const override { return "oCNullAudioModule"; }
    oIMetaClass* GetMetaClass() const override;
    uint32_t GetClassId() const override;

    void SetMasterSoundVolume(float) override {}
    void SetMasterMusicVolume(float) override {}
    void SetListener(const oCVec3&, const oCVec3&, const oCVec3&, const oCVec3&) override {}
    void PlaySoundChannel(oSSoundInstance*, oSSoundChannel*) override {}
    bool SetInstanceVolume(oSSoundInstance*, float) override { return true; }
    void SetChannelVolume(const oSAudioChannel&, float) override {}
    bool SetInstancePaused(oSSoundInstance*, bool) override { return true; }
    bool StopInstance(oSSoundInstance*) override { return true; }
    void StopChannel(const oSAudioChannel&) override {}
    bool SetInstancePosition(oSSoundInstance*, const oCVec3&) override { return true; }
    bool SetInstanceDistances(oSSoundInstance*, float, float) override { return true; }
    bool SetInstanceFrequency(oSSoundInstance*, float) override { return true; }
    bool CreateSound(oCSound*, const oCString&) override { return true; }
    bool PrepareMusic(oCMusic*) override { return true; }
};
