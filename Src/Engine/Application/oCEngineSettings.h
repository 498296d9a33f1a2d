#pragma once

#include "Common/Files/oIniLines.h"
#include "Common/Files/oSIniFile.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The values the engine reads from "EngineSettings.ini" (ReadSettings), with
// their built-in defaults: a missing file or key keeps the default.
struct oSEngineSettingsValues
{
    // "Render"
    std::int32_t m_iLowFps = 8;              // "LowFPS"
    std::int32_t m_iSlowMode = 10;           // "SlowMode": the slow-mode divisor
    bool m_bShowLoadingProgress = false;     // "ShowLoadingProgress"
    bool m_bRunIfNoFocus = true;             // "RunIfNoFocus"
    bool m_bLastFrameLensFlareQuery = true;  // "LastFrameLensFlareQuery"
    bool m_bVSync = true;                    // "VSync"
    bool m_bSimulateLowFps = false;          // "SimulateLowFps"
    std::int32_t m_iShadowMapSize = 512;     // "ShadowMapSize", texels
    std::int32_t m_iFpsIfNoFocus = 5;        // "FpsIfNoFocus"; never 0
    std::int32_t m_iMaxFps = 0;              // "MaxFps"; 0 for no limit
    // "Input"
    bool m_bWindowsPadDriverHid = false;     // "WindowsPadDriverHid"
    bool m_bWindowsPadDriverWinmm = true;    // "WindowsPadDriverWinmm"
};

// Shapes of particle emitters, by the names "DefaultShapeType" takes.
enum class oEParticleEmitterShape : std::int32_t
{
    None = 0,
    Box = 1,
    Cone = 2,
    Cylinder = 3,
    Point = 4,
    Hemisphere = 5,
    Sphere = 6
};

// The defaults new particle emitters take: process-wide, set from section
// "ParticleEmitterSettings" by the engine's settings reader.
struct oSParticleEmitterDefaults
{
    float m_afLifeTime[2] = {1.0f, 1.0f}; // "DefaultLifeTime": minimum and maximum
    bool m_bInfiniteLifeTime = false;     // "DefaultInfiniteLifeTime"
    float m_fEmissionRate = 0.0f;         // "DefaultEmissionRate"
    std::int32_t m_iBurst = 1;            // "DefaultEmissionBurst"
    std::int32_t m_iBurstBias = 0;        // "DefaultEmissionBurstBias"
    oEParticleEmitterShape m_eShape = oEParticleEmitterShape::Point; // "DefaultShapeType"
    float m_afSpeedMean[3] = {0.0f, 0.0f, 0.0f}; // "DefaultSpeedMean"
    float m_afSpeedBias[3] = {0.0f, 0.0f, 0.0f}; // "DefaultSpeedBias"
};
oSParticleEmitterDefaults& oGetParticleEmitterDefaults();

// A settings reader: called with the accessor when the file is read again.
struct oSEngineSettingsReader
{
    using oFnRead = void (*)(void* a_pObject, const oSIniFile& a_rAccessor);
    void* m_pObject = nullptr;
    oFnRead m_pfnRead = nullptr;

    bool operator==(const oSEngineSettingsReader&) const = default;
};

// "EngineSettings.ini" in the resource root: the one shared accessor of the
// file, its change watch (the engine's watched file, oSWatchedFile) and the
// readers called again when the file changed. Main thread only.
class oCEngineSettings
{
public:
    static constexpr const char* FileName = "EngineSettings.ini";

    // The accessor: the file's path while the file exists, empty otherwise
    // (readers then keep every default). The first call builds the path from
    // the resource root and starts the watch. Each call asks the watch, which
    // looks at the file at most once per two seconds; when the file's time
    // changed after it was first read, every reader is called once with the
    // accessor.
    const oSIniFile& GetSettingsFilePath();
    // The accessor as it stands, without looking at the file.
    const oSIniFile& GetAccessor() const { return m_oAccessor; }

    void AddReader(const oSEngineSettingsReader& a_rReader);
    // Removes the first reader equal to a_rReader; false when none is.
    bool RemoveReader(const oSEngineSettingsReader& a_rReader);
    std::uint32_t GetReaderCount() const { return m_vReaders.Size(); }

    // Reads the engine's keys ("Render", "Input", "ParticleEmitterSettings")
    // into the values and the particle emitter defaults.
    void ReadSettings(const oSIniFile& a_rAccessor);
    // The engine's own reader: ReadSettings on this object.
    oSEngineSettingsReader GetEngineReader();

    const oSEngineSettingsValues& GetValues() const { return m_oValues; }
    oSEngineSettingsValues& GetValues() { return m_oValues; }

    // Forgets the path, empties the accessor, stops the watch, drops the readers.
    void Shutdown();

    static oCEngineSettings& Get();

private:
    oCString m_sPath;
    oSIniFile m_oAccessor;
    bool m_bPathBuilt = false;
    oCTReentrantList<oSEngineSettingsReader> m_vReaders;
    oSEngineSettingsValues m_oValues;
};

// (oFindUnreadableSettingsLines, Common/Files/oIniLines.h: the first time the
// engine builds the settings path it says the lines of its settings file
// that do not read on standard error, with the file and line, and that the
// file is a folder, when it is one.)

// Whether precompiled (cooked) shader variants are used: "Debug"
// "EnableCookedVariants" (default true), forced true by
// "-enablecookedvariants", otherwise false by "-disablecookedvariants".
// Read once by the engine's start.
bool oReadCookedVariantsSetting(const oSIniFile& a_rAccessor, bool a_bEnableSwitch, bool a_bDisableSwitch);
bool oAreCookedVariantsEnabled();
void oSetCookedVariantsEnabled(bool a_bEnabled);
