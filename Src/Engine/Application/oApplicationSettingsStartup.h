#pragma once

#include "Kernel/Text/oCTString.h"

// Start-up of the application settings (oCApplicationSettings).
//
// The start-up hook at priority 3300 runs oStartApplicationSettings: the
// current resource application's settings file is loaded first, then the
// render section is added when the file held none. The hook at 3100
// (oCApplicationSettings.cpp) starts the sections.

// What the start-up hook does: when the current application is a resource
// application and the resource root is known (oGetResourceRootPath),
// oLoadApplicationSettings from that root; then
// oAddDefaultRenderSettingsSection.
void oStartApplicationSettings();

// Loads the process-wide settings from "ApplicationSettings.ot" in
// a_rsResourceRoot (a folder; a missing trailing separator is added). When
// the file is missing or unreadable, whatever was read is released and false
// is returned; the default sections are added afterwards all the same.
bool oLoadApplicationSettings(const oCString& a_rsResourceRoot);

// Destroys every section of the process-wide settings. An application's exit
// calls it before the start-up hooks stop; the stop of this library's hook
// at 3300 (after every hook of lower priority has stopped) calls it too, so
// the sections never outlive the classes they belong to.
void oReleaseApplicationSettings();

// Adds a render section with its defaults to the process-wide settings when
// none is registered (what the start-up hook does).
void oAddDefaultRenderSettingsSection();
