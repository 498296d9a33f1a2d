/*
 * Implements the base audio module: it keeps the listener, language and silent flag as plain
 * state, and plays nothing itself. Start reads its inputs in a fixed order, language slot, command
 * line, then settings file, so a later source can override the silent flag set by an earlier one.
 * SetLanguage depends on the list filled through AddLanguage.
 */
#include "Engine/Audio/oIAudioModule.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Engine/Application/oCEngineSettings.h"

#include <cstdio>

oMETA_CLASS_DEFINE_ABSTRACT(oIAudioModule, oIAudioModule::kuClassId, oCNullClass, oEMetaRoute::Virtual)

namespace
{
// The position is the language index: 0 gives "EN", 14 gives "RO", 28 gives "C1". Too few entries
// would leave null pointers at the end, so extend the table and kiLanguageCount together.
constexpr const char* s_apAudioLanguageCodes[oIAudioModule::kiLanguageCount] = {
    "EN", "FR", "DE", "ES", "IT", "PT", "NL", "NO", "SV", "FI", "PL", "CS", "SK", "EL", "RO",
    "BG", "HU", "UK", "RU", "JA", "ZH-S", "ZH-T", "KO", "PT-BR", "DA", "TH", "TR", "C0", "C1"};
} // namespace

oIAudioModule::oIAudioModule() = default;
oIAudioModule::~oIAudioModule() = default;

oIMetaClass* oIAudioModule::GetMetaClass() const { return GetStaticMetaClass(); }
uint32_t oIAudioModule::GetClassId() const { return kuClassId; }

const char* oIAudioModule::GetLanguageCode(int32_t a_iLanguage)
{
    if (a_iLanguage < 0 || a_iLanguage >= kiLanguageCount)
        return s_apAudioLanguageCodes[0];
    return s_apAudioLanguageCodes[a_iLanguage];
}

void oIAudioModule::Start()
{
    const oSLanguageSlot* pSlot = oFindLanguage("SYS");
    // Stored without a range check; GetLanguageCode does the bounding when the code is read.
    m_iLanguage = pSlot != nullptr ? static_cast<int32_t>(pSlot->m_uSelected) : kiNoLanguage;
    if (oHasCommandLineArg("-nosound"))
        m_bSilent = true;
    if (GetSettings() != nullptr)
        m_oEngineSettings = GetSettings()->GetSettingsFilePath();
    // The key decides whenever it is present: 0 also undoes "-nosound".
    char acValue[128];
    int iValue = 0;
    if (m_oEngineSettings.IsSet() && m_oEngineSettings.GetValue("Debug", "EnableSound", acValue, sizeof acValue) &&
        std::sscanf(acValue, "%d", &iValue) == 1)
        m_bSilent = iValue != 0;
}

void oIAudioModule::Shutdown()
{
    m_viLanguages.Clear();
}

void oIAudioModule::SetListener(const oCVec3& a_rPosition, const oCVec3& a_rForward, const oCVec3& a_rUp,
                                const oCVec3& a_rVelocity)
{
    m_v3ListenerPosition = a_rPosition;
    m_v3ListenerForward = a_rForward;
    m_v3ListenerUp = a_rUp;
    m_v3ListenerVelocity = a_rVelocity;
}

// Selecting the current language returns before the list is searched. With an empty list the
// language can't change.
void oIAudioModule::SetLanguage(int32_t a_iLanguage)
{
    if (a_iLanguage == m_iLanguage)
        return;
    for (int32_t iLanguage : m_viLanguages)
        if (iLanguage == a_iLanguage)
        {
            m_iLanguage = a_iLanguage;
            return;
        }
}

bool oIAudioModule::GetSpectrum(float*)
{
    return false;
}
