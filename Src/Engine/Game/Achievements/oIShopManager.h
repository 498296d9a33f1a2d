#pragma once

#include "Kernel/Memory/oCTSingleton.h"

class oCAdditionalContent;

// The shop service: asks the platform to show its store page for a product.
// One instance is installed at a time, as for the achievements manager
// (oIAchievementsManager); start-up installs the static null manager when
// nothing else was installed (priority 2999).
class oIShopManager : public oCTSingleton<oIShopManager>
{
public:
    explicit oIShopManager(bool a_bInstall) : oCTSingleton<oIShopManager>(a_bInstall) {}
    oIShopManager(const oIShopManager&) = delete;
    oIShopManager& operator=(const oIShopManager&) = delete;
    virtual ~oIShopManager() = default;

    virtual void ShowStorePage(const oCAdditionalContent& a_rProduct) = 0;

};

// No platform, no store: showing a page does nothing.
class oCNullShopManager : public oIShopManager
{
public:
    explicit oCNullShopManager(bool a_bInstall) : oIShopManager(a_bInstall) {}

    void ShowStorePage(const oCAdditionalContent& a_rProduct) override;
};

// The null manager built at start-up, not installed by its construction.
oCNullShopManager& oGetStaticNullShopManager();

// Start-up hook (priority 2999): on start, installs the static null manager
// when no shop manager is installed; nothing on stop.
void oNullShopManagerHook(bool a_bStart);
