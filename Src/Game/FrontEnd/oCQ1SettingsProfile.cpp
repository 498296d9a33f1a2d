/*
 * Keeps the player's settings, reads and writes them as a versioned record, and hands them to the
 * engine, the render pipeline, the audio module and the key bridge. A read fills a separate copy,
 * which is migrated and range-checked, and OnPostLoad then takes it over. Loading and the Restore
 * methods change members only; an Apply method must follow before the game sees the new values.
 * ApplyAll leaves out ApplyGraphics and ApplyVoiceLanguage, which are calls of their own. The
 * shared flag and the gamma are also kept in file-level variables, so they can be asked for
 * without a profile.
 */
#include "Game/FrontEnd/oCQ1SettingsProfile.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Audio/oIAudioModule.h"
#include "Game/FrontEnd/oLegacySoundBridge.h"
#include "Game/World/Render/oCQ1RenderPipeline.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oQ1KeyBindings.h"
#include "Game/World/oQ1LookTransition.h"
#include "Platform/Window/oPlatformDisplay.h"
#include "Platform/Window/oPlatformWindow.h"

#include <cmath>
#include <memory>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1SettingsProfile, oCQ1SettingsProfile::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
bool s_bQ1SharedFlag = true;
float s_fQ1Gamma = 1.0f;

constexpr std::uint32_t CameraLeftSlot = 18;
constexpr std::uint32_t CameraRightSlot = 19;
// Stands for no chosen driver; ApplyAudioOutput turns a negative number into driver 0.
constexpr std::int32_t DefaultDriver = -1;
// Room the windowed mode leaves on each axis of the work area.
constexpr std::int32_t WorkAreaMargin = 16;

bool IsUnitValue(float a_fValue)
{
    return std::isfinite(a_fValue) && a_fValue >= 0.0f && a_fValue <= 1.0f;
}

void CheckUnit(float& a_rfValue, float a_fDefault)
{
    if (!IsUnitValue(a_rfValue))
        a_rfValue = a_fDefault;
}

void CheckLanguage(std::uint32_t& a_ruLanguage)
{
    // NoLanguage lies above the real language numbers, so it is the highest value accepted and
    // anything past it falls back to no choice.
    if (a_ruLanguage > oCQ1SettingsProfile::NoLanguage)
        a_ruLanguage = oCQ1SettingsProfile::NoLanguage;
}

std::uint32_t SystemLanguageOrNone()
{
    // Without a "SYS" slot there is no system language to ask for, and callers get NoLanguage.
    return oHasLanguageSlot(oSStringRef("SYS")) ? oGetSystemLanguageSelection() : oCQ1SettingsProfile::NoLanguage;
}

oCFModModule* FModModule()
{
    return dynamic_cast<oCFModModule*>(oIAudioModule::GetInstance());
}

std::uint32_t RoundHalfDown(double a_dValue)
{
    // An exact half goes down: 2.5 gives 2, 2.6 gives 3. The value must not be negative, since the
    // result is unsigned; ChooseDisplay calls this only with a scale above 0.
    const double dFloor = std::floor(a_dValue);
    return std::uint32_t(a_dValue - dFloor > 0.5 ? dFloor + 1.0 : dFloor);
}
} // namespace

bool oGetQ1SettingsSharedFlag()
{
    return s_bQ1SharedFlag;
}

float oGetQ1SettingsGamma()
{
    return s_fQ1Gamma;
}

void oCQ1SettingsProfile::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Q1 Settings Profile");
    a_pClass->SetVersion(1, Version);
}

oCQ1SettingsProfile::oCQ1SettingsProfile()
{
    // The table is filled here because the other defaults are plain member values, and a fresh
    // profile also serves as the source of defaults below.
    oQ1KeyBindings::ResetKeyBindings(m_vuKeyBindings);
}

// --- Serialisation -------------------------------------------------------------------

bool oCQ1SettingsProfile::SerializeMembers(oISerializer& s, std::uint32_t a_uVersion)
{
    // The order of the calls is the file layout, for reading and writing alike. These first
    // members are in the record at any version; a later member needs its own version test at the
    // end and a raised Version, or older files would be read out of step.
    if (!s.SerializeBool(&m_bWindowed, nullptr) || !s.SerializeString(&m_sDisplayName, nullptr) ||
        !s.SerializeUInt32(&m_uWidth, nullptr) || !s.SerializeUInt32(&m_uHeight, nullptr) ||
        !s.SerializeBool(&m_bVSync, nullptr) || !s.SerializeUInt32(&m_uGraphicQuality, nullptr) ||
        !s.SerializeFloat(&m_fReservedVolume, nullptr) || !s.SerializeFloat(&m_fMusicVolume, nullptr) ||
        !s.SerializeFloat(&m_fSpeechVolume, nullptr) || !s.SerializeFloat(&m_fSfxVolume, nullptr) ||
        !s.SerializeBool(&m_bReservedSwitch, nullptr) || !s.SerializeUInt32(&m_uReservedLanguage, nullptr))
        return false;
    // Versions 1 to 9 held the keys as a fixed array. It is read just to move past it and then
    // dropped, so the bindings keep the values they had. A version 9 file takes this branch and
    // skips the key vector below; a version 10 file does the reverse.
    if (!s.IsWriting() && a_uVersion >= 1 && a_uVersion <= 9)
    {
        std::uint32_t auObsoleteKeys[ObsoleteKeyCount] = {};
        if (!oTSerializeArray(s, auObsoleteKeys, nullptr))
            return false;
    }
    if (a_uVersion >= 2 && !s.SerializeBool(&m_bSharedFlag, nullptr))
        return false;
    if (a_uVersion >= 3 && !s.SerializeFloat(&m_fGamma, nullptr))
        return false;
    if (a_uVersion >= 4 && (!s.SerializeBool(&m_bBloom, nullptr) || !s.SerializeBool(&m_bAmbientOcclusion, nullptr) ||
                            !s.SerializeBool(&m_bIndirectLighting, nullptr) ||
                            !s.SerializeBool(&m_bDepthOfField, nullptr)))
        return false;
    if (a_uVersion >= 5 && !s.SerializeUInt32(&m_uLanguage, nullptr))
        return false;
    if (a_uVersion >= 6 && !s.SerializeInt32(&m_iAudioOutput, nullptr))
        return false;
    if (a_uVersion >= 7)
    {
        // A member no longer used: written empty, read and dropped.
        oCString sObsolete;
        if (!s.SerializeString(&sObsolete, nullptr))
            return false;
    }
    if (a_uVersion >= 8 && !s.SerializeUInt32(&m_uVoiceLanguage, nullptr))
        return false;
    if (a_uVersion >= 9 &&
        (!s.SerializeBool(&m_bHeroMouseSteer, nullptr) || !s.SerializeBool(&m_bBoatMouseSteer, nullptr)))
        return false;
    if (a_uVersion >= 10 && !oTSerializeVector(s, m_vuKeyBindings, nullptr))
        return false;
    if (a_uVersion >= 11 &&
        (!s.SerializeBool(&m_bRemasterMusic, nullptr) || !s.SerializeBool(&m_bRemasterSfx, nullptr) ||
         !s.SerializeBool(&m_bRemasterAnims, nullptr) || !s.SerializeBool(&m_bBlackStrips, nullptr) ||
         !s.SerializeBool(&m_bSpeedRunTimer, nullptr) || !s.SerializeBool(&m_bAutoSave, nullptr)))
        return false;
    if (a_uVersion >= 12 && !s.SerializeFloat(&m_fVibrationForce, nullptr))
        return false;
    if (a_uVersion >= 13 && !s.SerializeBool(&m_bRemasterNotice, nullptr))
        return false;
    if (a_uVersion >= 14 &&
        (!s.SerializeBool(&m_bInvertCameraX, nullptr) || !s.SerializeBool(&m_bInvertCameraY, nullptr)))
        return false;
    if (a_uVersion >= 15 && !s.SerializeBool(&m_bTransitionSfx, nullptr))
        return false;
    return true;
}

bool oCQ1SettingsProfile::Serialize(oISerializer& a_rSerializer)
{
    // Writing uses the newest version, so all the version-tested members go out and the obsolete
    // key array does not.
    if (a_rSerializer.IsWriting())
        return SerializeMembers(a_rSerializer, Version);
    const std::uint32_t uVersion = a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The record goes into a copy (members the stored version lacks keep
    // their values), which OnPostLoad takes once the file was accepted.
    oCQ1SettingsProfile& rRead = m_oPendingRead.Start(std::make_unique<oCQ1SettingsProfile>(*this));
    // A failed read throws the half-filled copy away, and the live settings stay as they were.
    if (!rRead.SerializeMembers(a_rSerializer, uVersion))
    {
        m_oPendingRead.Drop();
        return false;
    }
    // Only a key still on its old default is turned round: KeyLeft in slot 19 becomes KeyRight,
    // and KeyRight in slot 18 becomes KeyLeft. A key the player chose is kept. The count test on
    // the higher slot covers both indices.
    if (uVersion <= 15 && rRead.m_vuKeyBindings.Count() > CameraRightSlot)
    {
        // Older defaults had the two horizontal camera keys swapped.
        std::uint32_t& ruRight = rRead.m_vuKeyBindings[CameraRightSlot];
        std::uint32_t& ruLeft = rRead.m_vuKeyBindings[CameraLeftSlot];
        if (ruRight == oQ1KeyBindings::KeyLeft)
            ruRight = oQ1KeyBindings::KeyRight;
        if (ruLeft == oQ1KeyBindings::KeyRight)
            ruLeft = oQ1KeyBindings::KeyLeft;
    }
    rRead.CheckReadValues();
    return true;
}

void oCQ1SettingsProfile::OnPostLoad(oISerializerPostLoad&)
{
    // Nothing is pending when no read succeeded, and the settings then stay unchanged.
    if (const std::unique_ptr<oCQ1SettingsProfile> pRead = m_oPendingRead.Take())
        *this = *pRead;
}

void oCQ1SettingsProfile::CheckReadValues()
{
    // A bad value never fails the load, it is replaced. A volume of 1.5 goes back to the default
    // volume and is not cut to 1.
    const oCQ1SettingsProfile oDefaults;
    CheckUnit(m_fReservedVolume, oDefaults.m_fReservedVolume);
    CheckUnit(m_fMusicVolume, oDefaults.m_fMusicVolume);
    CheckUnit(m_fSpeechVolume, oDefaults.m_fSpeechVolume);
    CheckUnit(m_fSfxVolume, oDefaults.m_fSfxVolume);
    CheckUnit(m_fGamma, oDefaults.m_fGamma);
    CheckUnit(m_fVibrationForce, oDefaults.m_fVibrationForce);
    CheckLanguage(m_uReservedLanguage);
    CheckLanguage(m_uLanguage);
    CheckLanguage(m_uVoiceLanguage);
    // There is no upper test here, because the number of drivers is known only when
    // ApplyAudioOutput asks the module.
    if (m_iAudioOutput < DefaultDriver)
        m_iAudioOutput = DefaultDriver;
    // An unknown code unbinds that action alone. The length of the table is left to
    // ApplyKeyBindings.
    for (std::uint32_t u = 0; u < m_vuKeyBindings.Count(); ++u)
        if (m_vuKeyBindings[u] > oQ1KeyBindings::LastCode)
            m_vuKeyBindings[u] = oQ1KeyBindings::NoKey;
}

// --- Restores ------------------------------------------------------------------------

void oCQ1SettingsProfile::RestoreDisplayAndAudio()
{
    const oCQ1SettingsProfile oDefaults;
    m_bWindowed = oDefaults.m_bWindowed;
    m_sDisplayName = oCString();
    // A size of 0 by 0 makes ChooseDisplay take the screen's desktop size.
    m_uWidth = 0;
    m_uHeight = 0;
    m_bVSync = oDefaults.m_bVSync;
    m_uGraphicQuality = oDefaults.m_uGraphicQuality;
    m_fReservedVolume = oDefaults.m_fReservedVolume;
    m_fMusicVolume = oDefaults.m_fMusicVolume;
    m_fSpeechVolume = oDefaults.m_fSpeechVolume;
    m_fSfxVolume = oDefaults.m_fSfxVolume;
    m_uReservedLanguage = oDefaults.m_uReservedLanguage;
    m_fGamma = oDefaults.m_fGamma;
    m_bBloom = oDefaults.m_bBloom;
    m_bAmbientOcclusion = oDefaults.m_bAmbientOcclusion;
    m_bIndirectLighting = oDefaults.m_bIndirectLighting;
    m_bDepthOfField = oDefaults.m_bDepthOfField;
    m_iAudioOutput = oDefaults.m_iAudioOutput;
}

void oCQ1SettingsProfile::RestoreGameOptions()
{
    // These values are written out and not taken from a fresh profile, so a changed member default
    // does not reach them; the same holds for RestoreRemaster.
    m_bReservedSwitch = true;
    m_bAutoSave = true;
    m_bSpeedRunTimer = false;
    m_fVibrationForce = 1.0f;
    m_bInvertCameraX = false;
    m_bInvertCameraY = false;
}

void oCQ1SettingsProfile::RestoreRemaster()
{
    m_bRemasterMusic = true;
    m_bRemasterSfx = true;
    m_bTransitionSfx = true;
    m_bRemasterAnims = true;
    m_bBlackStrips = true;
}

void oCQ1SettingsProfile::RestoreAll()
{
    RestoreRemaster();
    RestoreGameOptions();
    m_uLanguage = NoLanguage;
    m_uVoiceLanguage = NoLanguage;
    oQ1KeyBindings::ResetKeyBindings(m_vuKeyBindings);
    RestoreDisplayAndAudio();
}

// --- Applying ------------------------------------------------------------------------

oCQ1SettingsProfile::oSDisplayChoice oCQ1SettingsProfile::ChooseDisplay(const std::vector<oSDisplayScreen>& a_rvScreens,
                                                                          std::int32_t a_iFrameWidth,
                                                                          std::int32_t a_iFrameHeight,
                                                                          std::int32_t a_iWorkWidth,
                                                                          std::int32_t a_iWorkHeight) const
{
    // Works from its arguments and the members alone and changes neither, so the choice can be
    // made for any list of screens. The screen with the saved name is preferred, then a primary
    // one, then the first in the list.
    oSDisplayChoice oChoice;
    oChoice.m_bFullScreen = !m_bWindowed;
    const oSDisplayScreen* pScreen = nullptr;
    for (const oSDisplayScreen& rScreen : a_rvScreens)
        if (rScreen.m_sName == m_sDisplayName.GetText())
        {
            pScreen = &rScreen;
            break;
        }
    // The loop does not stop at a hit, so with several primary screens the last one is taken.
    if (!pScreen)
        for (const oSDisplayScreen& rScreen : a_rvScreens)
            if (rScreen.m_bPrimary)
                pScreen = &rScreen;
    if (!pScreen && !a_rvScreens.empty())
        pScreen = &a_rvScreens.front();
    // With no screen at all, only the full-screen flag is set and the rest of the choice keeps its
    // initial values.
    if (!pScreen)
        return oChoice;
    oChoice.m_sName = pScreen->m_sName;

    std::uint32_t uWidth = 0, uHeight = 0;
    // Both must be 0 to mean the desktop size; a single 0 goes through the mode search.
    if (m_uWidth == 0 && m_uHeight == 0)
    {
        uWidth = pScreen->m_uDesktopWidth;
        uHeight = pScreen->m_uDesktopHeight;
    }
    else
        for (const auto& rMode : pScreen->m_vModes)
        {
            // An exact match ends the search and replaces a taller mode kept earlier.
            if (rMode.first == m_uWidth && rMode.second == m_uHeight)
            {
                uWidth = rMode.first;
                uHeight = rMode.second;
                break;
            }
            // Each taller mode overwrites the one before, so the list order decides. For a wanted
            // 1600 x 900 and the modes 2560 x 1440, 1920 x 1080, 1280 x 720, the result is 1920 x
            // 1080. With no match and nothing taller, the size stays 0 by 0.
            if (rMode.second > m_uHeight)
            {
                uWidth = rMode.first;
                uHeight = rMode.second;
            }
        }

    // The test for 0 also keeps the divisions below from dividing by zero.
    if (m_bWindowed && uWidth != 0 && uHeight != 0)
    {
        // Sizes and the work area come from the platform: the arithmetic is
        // done in double so that no value can overflow.
        const double dWidth = uWidth, dHeight = uHeight;
        const double dOuterWidth = dWidth + a_iFrameWidth, dOuterHeight = dHeight + a_iFrameHeight;
        double dScale = 1.0;
        // One scale serves both axes, which keeps the proportions. The height is tested first, the
        // width only if the height fits. A 1920 x 1080 window with a 16 x 39 frame in a 1920 x
        // 1040 work area is 1119 high, over the limit of 1024; the scale is (1040 - 39 - 16) /
        // 1080 = 985 / 1080, and the window becomes 1751 x 985.
        if (dOuterHeight > double(a_iWorkHeight) - WorkAreaMargin)
            dScale = (double(a_iWorkHeight) - (dOuterHeight - dHeight) - WorkAreaMargin) / dHeight;
        else if (dOuterWidth > double(a_iWorkWidth) - WorkAreaMargin)
            dScale = (double(a_iWorkWidth) - (dOuterWidth - dWidth) - WorkAreaMargin) / dWidth;
        // A work area no larger than the frame and the margin gives a scale of 0 or less; the size
        // is then left unscaled.
        if (dScale > 0.0)
        {
            uWidth = RoundHalfDown(dWidth * dScale);
            uHeight = RoundHalfDown(dHeight * dScale);
        }
    }
    oChoice.m_uWidth = uWidth;
    oChoice.m_uHeight = uHeight;
    return oChoice;
}

void oCQ1SettingsProfile::ApplyDisplay() const
{
    std::vector<oSDisplayMonitor> vMonitors;
    oEnumDisplayMonitors(vMonitors);
    std::vector<oSDisplayScreen> vScreens;
    for (const oSDisplayMonitor& rMonitor : vMonitors)
    {
        oSDisplayScreen oScreen;
        oScreen.m_sName = rMonitor.m_sAdapterDeviceName;
        oScreen.m_bPrimary = rMonitor.m_bPrimary;
        // A negative size would turn into a huge unsigned one, so it counts as 0.
        oScreen.m_uDesktopWidth = rMonitor.m_iDesktopWidth > 0 ? std::uint32_t(rMonitor.m_iDesktopWidth) : 0;
        oScreen.m_uDesktopHeight = rMonitor.m_iDesktopHeight > 0 ? std::uint32_t(rMonitor.m_iDesktopHeight) : 0;
        std::vector<oSDisplayMode> vModes;
        oEnumDisplayModes(rMonitor, vModes);
        for (const oSDisplayMode& rMode : vModes)
            oScreen.m_vModes.emplace_back(rMode.m_uWidth, rMode.m_uHeight);
        vScreens.push_back(std::move(oScreen));
    }
    const oSPlatformWorkArea oArea = oPlatformGetWorkArea();
    const oSDisplayChoice oChoice =
        ChooseDisplay(vScreens, oArea.m_iFrameWidth, oArea.m_iFrameHeight, oArea.m_iWidth, oArea.m_iHeight);
    oIEngine* pEngine = oGetEngine();
    if (!pEngine)
        return;
    // The choice is only stored in the engine's fields here; no window is made or resized by this
    // method.
    pEngine->m_uWindowWidth = oChoice.m_uWidth;
    pEngine->m_uWindowHeight = oChoice.m_uHeight;
    pEngine->m_sDisplayName.AssignCStr(oChoice.m_sName.c_str());
    pEngine->m_bFullscreen = oChoice.m_bFullScreen;
    pEngine->m_bWindowed = !oChoice.m_bFullScreen;
}

void oCQ1SettingsProfile::ApplyGraphics() const
{
    // The setting runs against the factor: 0 gives 1.5, 0.5 gives 1.0 and 1 gives 0.5. It is
    // stored before the engine is looked up, so oGetQ1SettingsGamma returns it even when there is
    // no engine or pipeline.
    s_fQ1Gamma = 1.0f - m_fGamma + 0.5f;
    oIEngine* pEngine = oGetEngine();
    if (pEngine)
        pEngine->SetVSync(m_bVSync);
    // Each step may give null, and the pipeline part is then skipped while the vertical sync has
    // already been set.
    const oCQ1Game* pGame = pEngine ? dynamic_cast<const oCQ1Game*>(pEngine->GetGame()) : nullptr;
    if (oCQ1RenderPipeline* pPipeline = pGame ? dynamic_cast<oCQ1RenderPipeline*>(pGame->GetMainPipeline()) : nullptr)
    {
        // The final compositing's gamma, flagged for upload; nothing while
        // the pipeline has not made its parameters.
        pPipeline->GetRemasterBloc().m_oGammaFactor.SetValue(s_fQ1Gamma);
        pPipeline->SetBloomEnabled(m_bBloom);
        pPipeline->SetSsaoEnabled(m_bAmbientOcclusion);
    }
}

void oCQ1SettingsProfile::ApplyAudio() const
{
    // The bridge calls come before the module test, so they take effect without an FMOD module
    // too. The two look switches mean "off", hence the negation.
    oSetTransitionSound(m_bTransitionSfx);
    // The sound bridge sends the look's values, or 0 while the remastered
    // music or effects are turned off.
    oSetMusicLookOff(!m_bRemasterMusic);
    oSetSoundLookOff(!m_bRemasterSfx);
    const oCFModModule* pModule = FModModule();
    if (!pModule)
        return;
    pModule->SetVcaVolume("vca:/SFX", m_fSfxVolume);
    pModule->SetVcaVolume("vca:/MUSIC", m_fMusicVolume);
    pModule->SetVcaVolume("vca:/VOICE", m_fSpeechVolume);
}

void oCQ1SettingsProfile::ApplyTextLanguage() const
{
    // In this mode the text language is left alone, and ApplyVoiceLanguage ignores the chosen text
    // language as well.
    if (oGetPlatformLanguageMode() == kPlatformLanguageMode)
        return;
    const std::uint32_t uLanguage = m_uLanguage == NoLanguage ? SystemLanguageOrNone() : m_uLanguage;
    // Still NoLanguage when neither the player nor the system gives one; the current language then
    // stays.
    if (uLanguage < NoLanguage)
        oSetLanguage(oSStringRef("GAM"), uLanguage);
}

void oCQ1SettingsProfile::ApplyVoiceLanguage() const
{
    // The voice follows the player's voice choice, then the chosen text language, then the
    // system's. With no voice choice and text language 3, the voice is 3. If none of them gives a
    // language, NoLanguage itself is passed on.
    std::uint32_t uBase = SystemLanguageOrNone();
    if (oGetPlatformLanguageMode() != kPlatformLanguageMode && m_uLanguage != NoLanguage)
        uBase = m_uLanguage;
    const std::uint32_t uVoice = m_uVoiceLanguage == NoLanguage ? uBase : m_uVoiceLanguage;
    if (oIAudioModule* pModule = oIAudioModule::GetInstance())
        pModule->SetLanguage(std::int32_t(uVoice));
}

void oCQ1SettingsProfile::ApplyAudioOutput() const
{
    const oCFModModule* pModule = FModModule();
    if (!pModule || pModule->Refuses())
        return;
    const std::int32_t iCount = pModule->GetDriverCount();
    const std::int32_t iDriver = m_iAudioOutput < 0 ? 0 : m_iAudioOutput;
    // A saved driver that is no longer there changes nothing: with driver 3 saved and 2 present,
    // the output stays as it is and the setting keeps its 3.
    if (iCount > 0 && iDriver < iCount)
        pModule->SetOutputDriver(iDriver);
}

void oCQ1SettingsProfile::ApplyKeyBindings()
{
    // A table of the wrong length, such as one read from a file, is replaced whole by the
    // defaults. This changes the profile itself, so the next write stores the new table.
    if (m_vuKeyBindings.Count() != oQ1KeyBindings::ActionCount)
        oQ1KeyBindings::ResetKeyBindings(m_vuKeyBindings);
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
        pBridge->SetKeyTable(m_vuKeyBindings);
}

void oCQ1SettingsProfile::SetSharedFlag(bool a_bValue)
{
    // Both copies are set together, so oGetQ1SettingsSharedFlag agrees with the profile without a
    // further apply.
    m_bSharedFlag = a_bValue;
    s_bQ1SharedFlag = a_bValue;
}

void oCQ1SettingsProfile::ApplyAll()
{
    ApplyAudio();
    ApplyTextLanguage();
    s_bQ1SharedFlag = m_bSharedFlag;
    ApplyDisplay();
    ApplyAudioOutput();
    ApplyKeyBindings();
}

void oCQ1SettingsProfile::ApplyBeforeWindow()
{
    // The part of ApplyAll that needs neither the audio module nor the key bridge.
    ApplyTextLanguage();
    s_bQ1SharedFlag = m_bSharedFlag;
    ApplyDisplay();
}
