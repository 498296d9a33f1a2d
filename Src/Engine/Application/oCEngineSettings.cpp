#include "Engine/Application/oCEngineSettings.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSWatchedFile.h"

#include <cstring>

oSParticleEmitterDefaults& oGetParticleEmitterDefaults()
{
    static oSParticleEmitterDefaults s_oDefaults;
    return s_oDefaults;
}

oCEngineSettings& oCEngineSettings::Get()
{
    static oCEngineSettings s_oSettings;
    return s_oSettings;
}

const oSIniFile& oCEngineSettings::GetSettingsFilePath()
{
    if (!m_bPathBuilt)
    {
        m_bPathBuilt = true;
        m_sPath = oCString(oGetResourceRootPath(), oSStringRef(FileName));
        oWatchedFileSet(m_sPath);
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
    if (oFileExists(m_sPath))
        m_oAccessor.Path = m_sPath;
    if (bNotify)
    {
        // A reader may add or remove readers: call those listed now.
        const oCTVector<oSEngineSettingsReader> vReaders(m_vReaders);
        for (const oSEngineSettingsReader& rReader : vReaders)
            rReader.m_pfnRead(rReader.m_pObject, m_oAccessor);
    }
    return m_oAccessor;
}

void oCEngineSettings::AddReader(const oSEngineSettingsReader& a_rReader)
{
    m_vReaders.Add(a_rReader);
}

bool oCEngineSettings::RemoveReader(const oSEngineSettingsReader& a_rReader)
{
    for (std::uint32_t i = 0; i < m_vReaders.Count(); ++i)
        if (m_vReaders[i] == a_rReader)
        {
            m_vReaders.RemoveAt(i);
            return true;
        }
    return false;
}

namespace
{
// A flag is the integer being non-zero, taken only when it parses.
void oSettingsReadFlag(const oSIniFile& a_rIni, const char* a_pSection, const char* a_pKey, bool& a_rbOut)
{
    int iValue = 0;
    if (a_rIni.GetInt(a_pSection, a_pKey, &iValue))
        a_rbOut = iValue != 0;
}

void oSettingsReadInt(const oSIniFile& a_rIni, const char* a_pSection, const char* a_pKey, std::int32_t& a_riOut)
{
    int iValue = 0;
    if (a_rIni.GetInt(a_pSection, a_pKey, &iValue))
        a_riOut = iValue;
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
    oSettingsReadInt(a_rIni, "Render", "LowFPS", r.m_iLowFps);
    oSettingsReadInt(a_rIni, "Render", "SlowMode", r.m_iSlowMode);
    oSettingsReadFlag(a_rIni, "Render", "ShowLoadingProgress", r.m_bShowLoadingProgress);
    oSettingsReadFlag(a_rIni, "Render", "RunIfNoFocus", r.m_bRunIfNoFocus);
    oSettingsReadFlag(a_rIni, "Render", "LastFrameLensFlareQuery", r.m_bLastFrameLensFlareQuery);
    oSettingsReadFlag(a_rIni, "Render", "VSync", r.m_bVSync);
    oSettingsReadFlag(a_rIni, "Render", "SimulateLowFps", r.m_bSimulateLowFps);
    oSettingsReadInt(a_rIni, "Render", "ShadowMapSize", r.m_iShadowMapSize);
    oSettingsReadInt(a_rIni, "Render", "FpsIfNoFocus", r.m_iFpsIfNoFocus);
    if (r.m_iFpsIfNoFocus == 0)
        r.m_iFpsIfNoFocus = 1;
    oSettingsReadInt(a_rIni, "Render", "MaxFps", r.m_iMaxFps);
    oSettingsReadFlag(a_rIni, "Input", "WindowsPadDriverHid", r.m_bWindowsPadDriverHid);
    oSettingsReadFlag(a_rIni, "Input", "WindowsPadDriverWinmm", r.m_bWindowsPadDriverWinmm);

    oSParticleEmitterDefaults& rParticles = oGetParticleEmitterDefaults();
    a_rIni.GetParticleDefaultLifeTime(&rParticles.m_afLifeTime[0], &rParticles.m_afLifeTime[1]);
    oSettingsReadFlag(a_rIni, "ParticleEmitterSettings", "DefaultInfiniteLifeTime", rParticles.m_bInfiniteLifeTime);
    a_rIni.GetFloat("ParticleEmitterSettings", "DefaultEmissionRate", &rParticles.m_fEmissionRate);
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
    a_rIni.GetParticleVector("DefaultSpeedMean", &rParticles.m_afSpeedMean[0], &rParticles.m_afSpeedMean[1],
                             &rParticles.m_afSpeedMean[2]);
    a_rIni.GetParticleVector("DefaultSpeedBias", &rParticles.m_afSpeedBias[0], &rParticles.m_afSpeedBias[1],
                             &rParticles.m_afSpeedBias[2]);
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
    oSettingsReadFlag(a_rAccessor, "Debug", "EnableCookedVariants", bEnabled);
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
