#include "Engine/Application/oApplicationSettingsStartup.h"

#include "Common/Files/oCApplicationSettings.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCRenderApplicationSettingsSection.h"

namespace
{
void AddDefaultSections(bool a_bStart)
{
    if (a_bStart)
        oAddDefaultRenderSettingsSection();
    else
        oReleaseApplicationSettings();
}

const oSInitHook s_oDefaultSectionsHook(&AddDefaultSections, 3300);
} // namespace

bool oLoadApplicationSettings(const oCString& a_rsResourceRoot)
{
    oCString sPath(a_rsResourceRoot);
    const uint32_t uLength = sPath.Length();
    if (uLength != 0 && sPath.GetText()[uLength - 1] != '\\' && sPath.GetText()[uLength - 1] != '/')
        sPath.AppendChar('\\');
    sPath.Append(oSStringRef("ApplicationSettings.ot"));
    oCApplicationSettings& rSettings = oCApplicationSettings::GetInstance();
    if (LoadObjectFile(&rSettings, sPath, false))
        return true;
    rSettings.ReleaseSections();
    return false;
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
