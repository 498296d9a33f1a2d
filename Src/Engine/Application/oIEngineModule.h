#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Kernel/Containers/oCTVector.h"

class oCEngineSettings;
struct oSIniFile;

// A self-registering engine service (rendering, 2D rendering, audio, input,
// physics). Constructing a module links it at the front of the process-wide
// module list, so the list runs newest first; destroying it unlinks it. The
// engine copies the list once at start (oCEngineModuleSet) and drives every
// module through this interface; a module built later is not driven.
// Main thread only; the list has no lock.
class oIEngineModule : public oCTGlobalListNode<oIEngineModule, 0>
{
public:
    // A settings listener: called with its user data and the settings
    // accessor before the module applies its settings.
    struct oSSettingsListener
    {
        using oFnListener = void (*)(void* a_pUserData, const oSIniFile& a_rAccessor);
        oFnListener m_pfnListener = nullptr;
        void* m_pUserData = nullptr;
    };

    oIEngineModule() = default;
    oIEngineModule(const oIEngineModule&) = delete;
    oIEngineModule& operator=(const oIEngineModule&) = delete;
    virtual ~oIEngineModule();

    // Reads and applies the module's settings from the accessor.
    virtual void ApplySettings(const oSIniFile& a_rAccessor);
    virtual void Start();
    virtual void OnRenderingStarted();
    virtual void OnRenderingStopping();
    virtual void Shutdown();
    // The module's display name.
    virtual const char* GetModuleName() const = 0;
    // Modules that need the main window start inside the engine's rendering start.
    virtual bool NeedsRenderWindow() const;

    // Keeps the settings (null until bound) and registers the module's
    // reader with them: every detected change of the file then calls the
    // listeners and ApplySettings.
    void Bind(oCEngineSettings& a_rSettings);
    // Removes the module's reader from the settings it is bound to.
    void Unbind();
    oCEngineSettings* GetSettings() const { return m_pSettings; }

    void AddSettingsListener(const oSSettingsListener& a_rListener) { m_vListeners.Add(a_rListener); }
    const oCTVector<oSSettingsListener>& GetSettingsListeners() const { return m_vListeners; }

private:
    oCTVector<oSSettingsListener> m_vListeners;
    oCEngineSettings* m_pSettings = nullptr;
};

// The module's settings reader: every listener with its user data and the
// accessor, then the module's ApplySettings.
void oModuleSettingsChanged(oIEngineModule* a_pModule, const oSIniFile& a_rAccessor);

// The engine's copy of the module list and the order in which it drives it:
// starts and notices in list order, stops in reverse.
class oCEngineModuleSet
{
public:
    // Appends every module of the global list, in list order.
    void Collect();
    // Binds every module to the settings.
    void BindAll(oCEngineSettings& a_rSettings);
    // Start then ApplySettings (with the bound settings' accessor) for every
    // module that does not need the render window.
    void StartWindowless();
    // Start then ApplySettings for the modules that need the render window.
    void StartWindowed();
    void NotifyRenderingStarted();
    void NotifyRenderingStopping();
    // Shutdown in reverse order, unbinds, then forgets every module (from the last).
    void ShutdownAll();

    const oCTVector<oIEngineModule*>& GetModules() const { return m_vModules; }

private:
    oCTVector<oIEngineModule*> m_vModules;
};
