/*
 * Fills the process-wide application settings at start and empties them at stop, both through one
 * init hook. Loading comes before the default render section is added, because that step adds
 * nothing when the file already supplied such a section.
 */
#include "Engine/Application/oApplicationSettingsStartup.h"

#include "Common/Files/oCApplicationSettings.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCRenderApplicationSettingsSection.h"
#include "Engine/Application/oIApplication.h"

namespace
{
void ApplicationSettingsHook(bool a_bStart)
{
    if (a_bStart)
        oStartApplicationSettings();
    else
        oReleaseApplicationSettings();
}

const oSInitHook s_oApplicationSettingsHook(&ApplicationSettingsHook, 3300);
} // namespace

bool oLoadApplicationSettings(const oCString& a_rsResourceRoot)
{
    oCString sPath(a_rsResourceRoot);
    const uint32_t uLength = sPath.Length();
    // Either slash counts as a separator, so "data/" is kept and "data" becomes "data\". An empty
    // root gets none, which leaves the bare file name as a relative path.
    if (uLength != 0 && sPath.GetText()[uLength - 1] != '\\' && sPath.GetText()[uLength - 1] != '/')
        sPath.AppendChar('\\');
    sPath.Append(oSStringRef("ApplicationSettings.ot"));
    oCApplicationSettings& rSettings = oCApplicationSettings::GetInstance();
    if (LoadObjectFile(&rSettings, sPath, false))
        return true;
    // A failed load may have added some sections already. Dropping them keeps half-read data out
    // and lets oAddDefaultRenderSettingsSection find no render section and add a fresh one.
    rSettings.ReleaseSections();
    return false;
}

void oStartApplicationSettings()
{
    // The resource root is known by now: the archives start at a higher
    // priority.
    const oIApplication* pApplication = oGetApplication();
    if (pApplication != nullptr && pApplication->IsKindOf(oIApplication::TypeResourceApplication) &&
        !oGetResourceRootPath().IsEmpty())
        oLoadApplicationSettings(oGetResourceRootPath());
    oAddDefaultRenderSettingsSection();
}

void oReleaseApplicationSettings()
{
    oCApplicationSettings::GetInstance().ReleaseSections();
}

void oAddDefaultRenderSettingsSection()
{
    oCApplicationSettings& rSettings = oCApplicationSettings::GetInstance();
    if (rSettings.HasSection(oCRenderApplicationSettingsSection::ClassId))
        return;
    oISerializable* pSection = oCreateSerializable(oCRenderApplicationSettingsSection::GetStaticMetaClass());
    rSettings.AddSection(oCRenderApplicationSettingsSection::ClassId,
                         static_cast<oCRenderApplicationSettingsSection*>(pSection));
}
