#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Files/oTPendingRead.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Game/World/oQ1FrontEndLinks.h"

#include <cstdint>
#include <string>
#include <vector>

// The player's machine-wide settings: display mode, volumes and audio
// output, the remastered-content switches, game options, languages and the
// key binding table (oQ1KeyBindings). The saves context keeps one and loads
// and saves it as the save "Settings"; the game reads the stored file once
// before the main window exists (ApplyBeforeWindow); the root state applies
// the whole profile once the saves context has loaded it (ApplyAll).
//
// Stored by position, without member keys; a member newer than the stored
// class version is not in the file and keeps its value (the file's
// obsolete members are read and dropped). A read goes into a copy that the
// profile takes only once the loader has accepted the whole file
// (oTPendingRead), so a refused file changes nothing; the values read are
// checked first: a volume, the gamma or the vibration force outside 0 to 1 (or not a
// number) takes its default, a language above 29 becomes 29, an output
// driver below -1 becomes -1 and a key code above 263 becomes 0. A file of
// version 15 or below has the old default camera keys swapped back.
//
// Languages are indices into the engine's language list, 29 (the count)
// meaning none: the system's language for the text, the text's for the
// voices.
class oCQ1SettingsProfile : public oISerializable, public oIQ1SettingsOptions
{
    oMETA_CLASS_DECLARE(oCQ1SettingsProfile);

public:
    static constexpr std::uint32_t ClassId = 0x11C691AF;
    // The class version is 1.16; the minor number counts the layouts.
    static constexpr std::uint16_t Version = 16;
    static constexpr std::uint32_t NoLanguage = SystemLanguage;
    // The obsolete key table of versions 1 to 9.
    static constexpr std::uint32_t ObsoleteKeyCount = 26;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The defaults, with the default key table.
    oCQ1SettingsProfile();

    bool Serialize(oISerializer& a_rSerializer) override;
    // A whole record read waits for the loader's acceptance.
    bool NeedsPostLoad() const override { return m_oPendingRead.IsWaiting(); }
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override;

    // --- Restores --------------------------------------------------------------
    // Display, volumes, graphics, the reserved language and the output
    // driver back to their defaults.
    void RestoreDisplayAndAudio();
    // The reserved switch, autosave, speed-run timer, vibration force and
    // both camera inversions.
    void RestoreGameOptions();
    // The five remastered-content switches on.
    void RestoreRemaster();
    void ResetLanguage() { m_uLanguage = NoLanguage; }
    void VoiceFollowsText() { m_uVoiceLanguage = m_uLanguage; }
    // Every group above, both languages and the default key table; the
    // shared flag, the mouse steering and the remaster notice keep their
    // values.
    void RestoreAll();

    // --- Applying --------------------------------------------------------------
    // The display mode handed to the engine (ChooseDisplay on the platform's
    // screens and work area).
    void ApplyDisplay() const;
    // Gamma (1.5 minus the brightness: kept process-wide and written into
    // the game pipeline's final compositing), vertical sync, bloom and
    // ambient occlusion of the game's pipeline.
    void ApplyGraphics() const;
    // The three VCA volumes, the remastered music and sound parameters and
    // the look-switch sound option.
    void ApplyAudio() const;
    // The text language (nothing while the platform chooses the language).
    void ApplyTextLanguage() const;
    // The language of the localised sound banks.
    void ApplyVoiceLanguage() const;
    // The audio output driver, when it is one of the audio module's.
    void ApplyAudioOutput() const;
    // A table of other than 83 keys gets the defaults first; then the input
    // bridge takes the keys.
    void ApplyKeyBindings();
    void SetSharedFlag(bool a_bValue);
    // Audio, text language, the shared flag, display, output driver, keys.
    void ApplyAll();

    // --- oIQ1SettingsOptions ------------------------------------------------------
    std::uint32_t GetProfileLanguage() const override { return m_uLanguage; }
    bool IsAutoSaveOn() const override { return m_bAutoSave; }
    bool IsTransitionSoundOn() const override { return m_bTransitionSfx; }
    bool KeepsOriginalMusic() const override { return !m_bRemasterMusic; }
    bool KeepsOriginalEffects() const override { return !m_bRemasterSfx; }
    bool IsRemasterAnimsOn() const override { return m_bRemasterAnims; }
    float GetVibrationForce() const override { return m_fVibrationForce; }
    // The text language, the shared flag and the display (the start-up read).
    void ApplyBeforeWindow() override;

    // --- The display choice ---------------------------------------------------------
    struct oSDisplayScreen
    {
        std::string m_sName;
        bool m_bPrimary = false;
        std::uint32_t m_uDesktopWidth = 0;
        std::uint32_t m_uDesktopHeight = 0;
        // Width and height of each mode, in the listed order.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> m_vModes;
    };
    struct oSDisplayChoice
    {
        std::uint32_t m_uWidth = 0;
        std::uint32_t m_uHeight = 0;
        std::string m_sName;
        bool m_bFullScreen = true;
    };
    // The screen named m_sDisplayName, else the last primary one, else the
    // first (no screen: an empty name and the size 0 by 0). Size 0 by 0 takes
    // its desktop size; another size its mode of exactly that size, else
    // the last mode taller than asked, else 0 by 0. Windowed, a window whose
    // outer size (the client plus a_iFrameWidth and a_iFrameHeight) leaves
    // less than 16 pixels of the work area is scaled down to fit, both sides
    // by one factor, rounded to the nearest (a half down); a factor that is
    // not positive keeps the size.
    oSDisplayChoice ChooseDisplay(const std::vector<oSDisplayScreen>& a_rvScreens, std::int32_t a_iFrameWidth,
                                  std::int32_t a_iFrameHeight, std::int32_t a_iWorkWidth,
                                  std::int32_t a_iWorkHeight) const;

    // Members in stored order.
    bool m_bWindowed = false;
    oCString m_sDisplayName;
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uHeight = 0;
    bool m_bVSync = true;
    std::uint32_t m_uGraphicQuality = 1;
    float m_fReservedVolume = 0.8f;
    float m_fMusicVolume = 0.8f;
    float m_fSpeechVolume = 1.0f;
    float m_fSfxVolume = 1.0f;
    bool m_bReservedSwitch = true;
    std::uint32_t m_uReservedLanguage = NoLanguage;
    bool m_bSharedFlag = true;
    float m_fGamma = 0.5f;
    bool m_bBloom = true;
    bool m_bAmbientOcclusion = true;
    bool m_bIndirectLighting = true;
    bool m_bDepthOfField = true;
    std::uint32_t m_uLanguage = NoLanguage;
    std::int32_t m_iAudioOutput = -1;
    std::uint32_t m_uVoiceLanguage = NoLanguage;
    bool m_bHeroMouseSteer = false;
    bool m_bBoatMouseSteer = false;
    oCTVector<std::uint32_t> m_vuKeyBindings;
    bool m_bRemasterMusic = true;
    bool m_bRemasterSfx = true;
    bool m_bRemasterAnims = true;
    bool m_bBlackStrips = true;
    bool m_bSpeedRunTimer = false;
    bool m_bAutoSave = true;
    float m_fVibrationForce = 1.0f;
    bool m_bRemasterNotice = true;
    bool m_bInvertCameraX = false;
    bool m_bInvertCameraY = false;
    bool m_bTransitionSfx = true;

private:
    bool SerializeMembers(oISerializer& a_rSerializer, std::uint32_t a_uVersion);
    // The checks of a read record (see the class comment).
    void CheckReadValues();

    oTPendingRead<oCQ1SettingsProfile> m_oPendingRead;
};

// The process-wide flag mirrored from the profile's shared flag (true until
// a profile is applied).
bool oGetQ1SettingsSharedFlag();
// The gamma the profile applied last (1.0 until then).
float oGetQ1SettingsGamma();
