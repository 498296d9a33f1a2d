#pragma once

#include "Common/Files/oISerializable.h"
#include "Game/World/oQ1FrontEndLinks.h"

#include <cstdint>

// The player's settings profile, the file "Settings.ob" of the user's
// Korvel1 folder and the saves context's option record, in its least form:
// the game's language, the automatic-save and black-strips options, the
// vibration strength and the three look-switch audio options. Stored by
// position, without names, in that order.
class oCQ1SettingsProfile : public oISerializable, public oIQ1SettingsOptions
{
    oMETA_CLASS_DECLARE(oCQ1SettingsProfile);

public:
    static constexpr std::uint32_t ClassId = 0x11C691AF;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Every value is read first; then only those in range are taken: a
    // language above 29 and a vibration strength that is not a number from
    // 0 to 1 keep the values the profile had. False on the first value that
    // cannot be read (nothing is taken then).
    bool Serialize(oISerializer& a_rSerializer) override;

    std::uint32_t GetProfileLanguage() const override { return m_uLanguage; }
    bool IsAutoSaveOn() const override { return m_bAutoSave; }
    bool IsTransitionSoundOn() const override { return m_bTransitionSound; }
    bool KeepsOriginalMusic() const override { return m_bKeepOriginalMusic; }
    bool KeepsOriginalEffects() const override { return m_bKeepOriginalEffects; }
    // The look-switch sound option follows the profile.
    void ApplyProfile() override;

    std::uint32_t m_uLanguage = SystemLanguage;
    bool m_bAutoSave = true;
    bool m_bBlackStrips = false;
    float m_fVibration = 1.0f;
    bool m_bTransitionSound = true;
    bool m_bKeepOriginalMusic = false;
    bool m_bKeepOriginalEffects = false;
};
