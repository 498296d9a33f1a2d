#pragma once

#include "Kernel/Memory/oCTSingleton.h"

#include <cstdint>

class oCAdditionalContent;

// The additional-content service: whether a package is installed, and the
// request to install one. One instance is installed at a time, as for the
// achievements manager (oIAchievementsManager); start-up installs the static
// null manager when nothing else was installed (priority 2999).
class oIAdditionalContentManager : public oCTSingleton<oIAdditionalContentManager>
{
public:
    // What GetState answers for an installed package.
    static constexpr std::uint32_t StateInstalled = 3;

    explicit oIAdditionalContentManager(bool a_bInstall) : oCTSingleton<oIAdditionalContentManager>(a_bInstall) {}
    oIAdditionalContentManager(const oIAdditionalContentManager&) = delete;
    oIAdditionalContentManager& operator=(const oIAdditionalContentManager&) = delete;
    virtual ~oIAdditionalContentManager() = default;

    // The package's state on the platform: 0 (unknown, not installed) here.
    virtual std::uint32_t GetState(const oCAdditionalContent& a_rPackage);
    // Asks the platform to install the package; false here.
    virtual bool Install(const oCAdditionalContent& a_rPackage);
    // A platform notification; every variant ignores it.
    virtual void OnNotification() {}

};

// No platform: no package is installed and every install request succeeds.
class oCNullAdditionalContentManager : public oIAdditionalContentManager
{
public:
    explicit oCNullAdditionalContentManager(bool a_bInstall) : oIAdditionalContentManager(a_bInstall) {}

    std::uint32_t GetState(const oCAdditionalContent& a_rPackage) override;
    bool Install(const oCAdditionalContent& a_rPackage) override;
};

// Packages as files on this machine: a package whose file path is set and
// names an existing file is installed (StateInstalled), anything else is not
// (0); nothing can be installed from here.
class oCLocalAdditionalContentManager : public oIAdditionalContentManager
{
public:
    explicit oCLocalAdditionalContentManager(bool a_bInstall) : oIAdditionalContentManager(a_bInstall) {}

    std::uint32_t GetState(const oCAdditionalContent& a_rPackage) override;
    bool Install(const oCAdditionalContent& a_rPackage) override;
};

// The managers built at start-up, not installed by their construction; they
// live until exit.
oCNullAdditionalContentManager& oGetStaticNullAdditionalContentManager();
oCLocalAdditionalContentManager& oGetStaticLocalAdditionalContentManager();

// Start-up hook (priority 2999): on start, installs the static null manager
// when no additional-content manager is installed; nothing on stop.
void oNullAdditionalContentManagerHook(bool a_bStart);
