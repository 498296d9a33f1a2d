/*
 * Drives the engine modules as a set and ties each to the engine settings. Binding registers a
 * reader that carries the module's raw pointer, so a change the settings report reaches the
 * module's listeners first and ApplySettings after them. BindAll has to come before the start
 * calls, because an unbound module is started with an empty accessor.
 */
#include "Engine/Application/oIEngineModule.h"

#include "Engine/Application/oCEngineSettings.h"

namespace
{
void oModuleSettingsReader(void* a_pModule, const oSIniFile& a_rAccessor)
{
    oModuleSettingsChanged(static_cast<oIEngineModule*>(a_pModule), a_rAccessor);
}

const oSIniFile& oModuleAccessor(const oIEngineModule* a_pModule)
{
    static const oSIniFile s_oNone;
    return a_pModule->GetSettings() ? a_pModule->GetSettings()->GetSettingsFilePath() : s_oNone;
}
} // namespace

oIEngineModule::~oIEngineModule()
{
    Unbind();
}

void oIEngineModule::ApplySettings(const oSIniFile&) {}
void oIEngineModule::Start() {}
void oIEngineModule::OnRenderingStarted() {}
void oIEngineModule::OnRenderingStopping() {}
void oIEngineModule::Shutdown() {}

bool oIEngineModule::NeedsRenderWindow() const
{
    return false;
}

void oIEngineModule::Bind(oCEngineSettings& a_rSettings)
{
    // Drops an earlier binding first, so a module bound twice has one reader and not two.
    Unbind();
    m_pSettings = &a_rSettings;
    a_rSettings.AddReader(oSEngineSettingsReader{this, &oModuleSettingsReader});
}

void oIEngineModule::Unbind()
{
    // The pair handed over is the same module and function that Bind added. The null test makes a
    // repeated call do nothing, as when ShutdownAll has unbound a module and its destructor runs
    // later.
    if (m_pSettings)
        m_pSettings->RemoveReader(oSEngineSettingsReader{this, &oModuleSettingsReader});
    m_pSettings = nullptr;
}

void oModuleSettingsChanged(oIEngineModule* a_pModule, const oSIniFile& a_rAccessor)
{
    for (const oIEngineModule::oSSettingsListener& rListener : a_pModule->GetSettingsListeners())
        rListener.m_pfnListener(rListener.m_pUserData, a_rAccessor);
    a_pModule->ApplySettings(a_rAccessor);
}

void oCEngineModuleSet::Collect()
{
    // A null list adds nothing. A second call would append the same modules again.
    if (oCTNodeList<oIEngineModule, 0>* pList = oIEngineModule::GetGlobalList())
        for (oIEngineModule* pModule : *pList)
            m_vModules.Add(pModule);
}

void oCEngineModuleSet::BindAll(oCEngineSettings& a_rSettings)
{
    for (oIEngineModule* pModule : m_vModules)
        pModule->Bind(a_rSettings);
}

void oCEngineModuleSet::StartWindowless()
{
    for (oIEngineModule* pModule : m_vModules)
        if (!pModule->NeedsRenderWindow())
        {
            pModule->Start();
            pModule->ApplySettings(oModuleAccessor(pModule));
        }
}

void oCEngineModuleSet::StartWindowed()
{
    for (oIEngineModule* pModule : m_vModules)
        if (pModule->NeedsRenderWindow())
        {
            pModule->Start();
            pModule->ApplySettings(oModuleAccessor(pModule));
        }
}

void oCEngineModuleSet::NotifyRenderingStarted()
{
    for (oIEngineModule* pModule : m_vModules)
        pModule->OnRenderingStarted();
}

void oCEngineModuleSet::NotifyRenderingStopping()
{
    for (std::uint32_t i = m_vModules.Count(); i-- > 0;)
        m_vModules[i]->OnRenderingStopping();
}

void oCEngineModuleSet::ShutdownAll()
{
    for (std::uint32_t i = m_vModules.Count(); i-- > 0;)
        m_vModules[i]->Shutdown();
    // A separate pass, so that no module loses its settings before all have shut down. Counting
    // down means RemoveAt takes the last entry: with three modules, 2, 1, 0.
    for (std::uint32_t i = m_vModules.Count(); i-- > 0;)
    {
        m_vModules[i]->Unbind();
        m_vModules.RemoveAt(i);
    }
}
