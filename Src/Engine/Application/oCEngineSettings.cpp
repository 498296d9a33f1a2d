#include "Engine/Application/oCEngineSettings.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSWatchedFile.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Text/oCTString.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

oSParticleEmitterDefaults& oGetParticleEmitterDefaults()
{
    static oSParticleEmitterDefaults s_oDefaults;
    return s_oDefaults;
}

namespace
{
// Says on the standard error output which lines of the settings file do not
// read (oFindUnreadableSettingsLines; the first 20, then how many more), or
// that the file is a folder.
void oSettingsSayUnreadableLines(const oCString& a_sPath)
{
    std::string sShown(a_sPath.GetText());
    for (char& rChar : sShown)
        if (rChar == '\\')
            rChar = '/';
    if (const char* pKind = oNotAFileKind(oSStringRef(a_sPath)))
    {
        std::fprintf(stderr, "%s is %s, not a settings file: every setting keeps its default\n", sShown.c_str(), pKind);
        return;
    }
    if (oIsFileLocked(oSStringRef(a_sPath)))
    {
        std::fprintf(stderr, "%s is locked by another program and cannot be read: every setting keeps its default\n",
                     sShown.c_str());
        return;
    }
    oCTVector<std::uint8_t> vBytes;
    if (!oReadFileBytes(a_sPath.GetText(), vBytes))
        return;
    oCTVector<oSUnreadableSettingsLine> vLines;
    oFindUnreadableSettingsLines(vBytes.Data(), vBytes.Count(), vLines);
    constexpr std::uint32_t uLinesSaid = 20;
    for (std::uint32_t i = 0; i < vLines.Count() && i < uLinesSaid; ++i)
        std::fprintf(stderr, "%s:%u: %s; what it would set keeps its default\n", sShown.c_str(), vLines[i].m_uLine,
                     vLines[i].m_pWhy);
    if (vLines.Count() > uLinesSaid)
        std::fprintf(stderr, "%s: %u more such lines\n", sShown.c_str(), vLines.Count() - uLinesSaid);
}
} // namespace

oCEngineSettings& oCEngineSettings::Get()
{
    // Never destroyed: engine modules that are statics themselves leave
    // the readers from their destructors, which may run after this
    // function's statics are gone.
    static oCEngineSettings& s_rSettings = *new oCEngineSettings();
    return s_rSettings;
}

const oSIniFile& oCEngineSettings::GetSettingsFilePath()
{
    if (!m_bPathBuilt)
    {
        m_bPathBuilt = true;
        m_sPath = oCString(oGetResourceRootPath(), oSStringRef(FileName));
        oWatchedFileSet(m_sPath);
        oSettingsSayUnreadableLines(m_sPath);
    }
    bool bNotify = false;
    if (oWatchedFileChanged())
    {
        if (m_oAccessor.IsSet())
        {
            m_oAccessor.Path.Reset();
            bNotify = true;
        }
    }
    else if (m_oAccessor.IsSet())
    {
        return m_oAccessor;
    }
    // A pipe, socket or device is no settings file: never read (it would
    // wait for a writer).
    if (oFileExists(m_sPath) && !oNotAFileKind(m_sPath))
        m_oAccessor.Path = m_sPath;
    if (bNotify)
    {
        // A reader may remove readers (not called then) or add some (called
        // from the next change). The settings outlive their readers.
        (void)m_vReaders.ForEach([this](const oSEngineSettingsReader& a_rReader)
                                 { a_rReader.m_pfnRead(a_rReader.m_pObject, m_oAccessor); });
    }
    return m_oAccessor;
}

void oCEngineSettings::AddReader(const oSEngineSettingsReader& a_rReader)
{
    m_vReaders.Add(a_rReader);
}

bool oCEngineSettings::RemoveReader(const oSEngineSettingsReader& a_rReader)
{
    return m_vReaders.Remove(a_rReader);
}

namespace
{
// An integer setting: taken only when the text starts with a number (the
// rest of the text is ignored) that lies in [a_iMin, a_iMax]; a number out of
// range (one too large for 32 bits included) is refused with a warning
// naming the key, and the setting keeps its value.
void oSettingsReadInt(const oSIniFile& a_rIni, const char* a_pSection, const char* a_pKey, std::int32_t& a_riOut,
                      std::int64_t a_iMin = INT32_MIN, std::int64_t a_iMax = INT32_MAX)
{
    char aText[128];
    if (!a_rIni.GetValue(a_pSection, a_pKey, aText, sizeof aText))
        return;
    const char* pStart = aText;
    while (*pStart == ' ' || *pStart == '\t')
        ++pStart;
    char* pEnd = nullptr;
    errno = 0;
    const long long iValue = std::strtoll(pStart, &pEnd, 10);
    if (pEnd == pStart)
        return;
    if (errno == ERANGE || iValue < a_iMin || iValue > a_iMax)
    {
        oResourceWarning("%s: \"%s\" in section \"%s\" is out of range (%lld to %lld), the value %d is kept",
                         oCEngineSettings::FileName, a_pKey, a_pSection, static_cast<long long>(a_iMin),
                         static_cast<long long>(a_iMax), a_riOut);
        return;
    }
    a_riOut = static_cast<std::int32_t>(iValue);
}

// A flag is taken when its integer is: a number out of range is refused.
void oSettingsReadFlagChecked(const oSIniFile& a_rIni, const char* a_pSection, const char* a_pKey, bool& a_rbOut)
{
    std::int32_t iValue = a_rbOut ? 1 : 0;
    oSettingsReadInt(a_rIni, a_pSection, a_pKey, iValue);
    a_rbOut = iValue != 0;
}

// Floats are taken only when every one is finite; otherwise the warning
// names the key and the settings keep their values.
bool oSettingsFinite(const char* a_pKey, std::initializer_list<float> a_lValues)
{
    for (const float f : a_lValues)
        if (!std::isfinite(f))
        {
            oResourceWarning("%s: \"%s\" in section \"ParticleEmitterSettings\" is not a finite number, "
                             "the value is kept",
                             oCEngineSettings::FileName, a_pKey);
            return false;
        }
    return true;
}

void oSettingsReadEngineSettings(void* a_pObject, const oSIniFile& a_rAccessor)
{
    static_cast<oCEngineSettings*>(a_pObject)->ReadSettings(a_rAccessor);
}

bool s_bCookedVariantsEnabled = true;
} // namespace

void oCEngineSettings::ReadSettings(const oSIniFile& a_rIni)
{
    if (!a_rIni.IsSet())
        return;
    oSEngineSettingsValues& r = m_oValues;
    // Rates and the divisor are never negative (0: none) and at most a frame
    // per millisecond; a shadow map is 1 to 16384 texels wide.
    oSettingsReadInt(a_rIni, "Render", "LowFPS", r.m_iLowFps, 0, 1000);
    oSettingsReadInt(a_rIni, "Render", "SlowMode", r.m_iSlowMode, 0, 1000);
    oSettingsReadFlagChecked(a_rIni, "Render", "ShowLoadingProgress", r.m_bShowLoadingProgress);
    oSettingsReadFlagChecked(a_rIni, "Render", "RunIfNoFocus", r.m_bRunIfNoFocus);
    oSettingsReadFlagChecked(a_rIni, "Render", "LastFrameLensFlareQuery", r.m_bLastFrameLensFlareQuery);
    oSettingsReadFlagChecked(a_rIni, "Render", "VSync", r.m_bVSync);
    oSettingsReadFlagChecked(a_rIni, "Render", "SimulateLowFps", r.m_bSimulateLowFps);
    oSettingsReadInt(a_rIni, "Render", "ShadowMapSize", r.m_iShadowMapSize, 1, 16384);
    oSettingsReadInt(a_rIni, "Render", "FpsIfNoFocus", r.m_iFpsIfNoFocus, 0, 1000);
    if (r.m_iFpsIfNoFocus == 0)
        r.m_iFpsIfNoFocus = 1;
    oSettingsReadInt(a_rIni, "Render", "MaxFps", r.m_iMaxFps, 0, 1000);
    oSettingsReadFlagChecked(a_rIni, "Input", "WindowsPadDriverHid", r.m_bWindowsPadDriverHid);
    oSettingsReadFlagChecked(a_rIni, "Input", "WindowsPadDriverWinmm", r.m_bWindowsPadDriverWinmm);

    oSParticleEmitterDefaults& rParticles = oGetParticleEmitterDefaults();
    float afLife[2] = {rParticles.m_afLifeTime[0], rParticles.m_afLifeTime[1]};
    if (a_rIni.GetParticleDefaultLifeTime(&afLife[0], &afLife[1]) && oSettingsFinite("DefaultLifeTime", {afLife[0], afLife[1]}))
    {
        rParticles.m_afLifeTime[0] = afLife[0];
        rParticles.m_afLifeTime[1] = afLife[1];
    }
    oSettingsReadFlagChecked(a_rIni, "ParticleEmitterSettings", "DefaultInfiniteLifeTime", rParticles.m_bInfiniteLifeTime);
    float fRate = 0.0f;
    if (a_rIni.GetFloat("ParticleEmitterSettings", "DefaultEmissionRate", &fRate)
        && oSettingsFinite("DefaultEmissionRate", {fRate}))
        rParticles.m_fEmissionRate = fRate;
    oSettingsReadInt(a_rIni, "ParticleEmitterSettings", "DefaultEmissionBurst", rParticles.m_iBurst);
    oSettingsReadInt(a_rIni, "ParticleEmitterSettings", "DefaultEmissionBurstBias", rParticles.m_iBurstBias);
    char aShape[128];
    if (a_rIni.GetValue("ParticleEmitterSettings", "DefaultShapeType", aShape, sizeof aShape))
    {
        static const char* const s_apShapes[] = {"None", "Box", "Cone", "Cylinder", "Point", "Hemisphere", "Sphere"};
        for (std::int32_t i = 0; i < 7; ++i)
            if (std::strcmp(aShape, s_apShapes[i]) == 0)
                rParticles.m_eShape = static_cast<oEParticleEmitterShape>(i);
    }
    for (const auto& [pKey, pafOut] : {std::pair{"DefaultSpeedMean", rParticles.m_afSpeedMean},
                                       std::pair{"DefaultSpeedBias", rParticles.m_afSpeedBias}})
    {
        float af[3] = {pafOut[0], pafOut[1], pafOut[2]};
        if (a_rIni.GetParticleVector(pKey, &af[0], &af[1], &af[2]) && oSettingsFinite(pKey, {af[0], af[1], af[2]}))
            std::copy(af, af + 3, pafOut);
    }
}

oSEngineSettingsReader oCEngineSettings::GetEngineReader()
{
    return oSEngineSettingsReader{this, &oSettingsReadEngineSettings};
}

void oCEngineSettings::Shutdown()
{
    m_sPath.Reset();
    m_oAccessor.Path.Reset();
    m_bPathBuilt = false;
    oWatchedFileClear();
    m_vReaders.Clear();
}

bool oReadCookedVariantsSetting(const oSIniFile& a_rAccessor, bool a_bEnableSwitch, bool a_bDisableSwitch)
{
    bool bEnabled = true;
    oSettingsReadFlagChecked(a_rAccessor, "Debug", "EnableCookedVariants", bEnabled);
    if (a_bEnableSwitch)
        bEnabled = true;
    else if (a_bDisableSwitch)
        bEnabled = false;
    s_bCookedVariantsEnabled = bEnabled;
    return bEnabled;
}

bool oAreCookedVariantsEnabled()
{
    return s_bCookedVariantsEnabled;
}

void oSetCookedVariantsEnabled(bool a_bEnabled)
{
    s_bCookedVariantsEnabled = a_bEnabled;
}
