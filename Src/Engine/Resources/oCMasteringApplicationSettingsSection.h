#pragma once

#include "Common/Files/oIApplicationSettingsSection.h"
#include "Kernel/Containers/oCTVector.h"
#include "Engine/Resources/oCSkuGroup.h"
#include "Engine/Resources/oIMasteringAction.h"

// The mastering settings, one section of the application settings: the
// products (the product list of SKU filters), the SKU groups and two lists
// of file actions, plus fields stored for the mastering tools and used by
// nothing here. The section owns its actions. It registers no members: its
// fields are stored only by its own Serialize. Main thread only.
class oCMasteringApplicationSettingsSection : public oIApplicationSettingsSection
{
    oMETA_CLASS_DECLARE(oCMasteringApplicationSettingsSection);

public:
    static constexpr std::uint32_t ClassId = 320517270;
    static constexpr std::uint32_t ExtraTextCount = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMasteringApplicationSettingsSection() = default;
    oCMasteringApplicationSettingsSection(const oCMasteringApplicationSettingsSection&) = delete;
    oCMasteringApplicationSettingsSection& operator=(const oCMasteringApplicationSettingsSection&) = delete;
    ~oCMasteringApplicationSettingsSection() override { Reset(); }

    // The base fields; SKU groups; product names; action list A; action
    // list B (each action stored with its class). The class is at version
    // 1.4 and the stored minor number V says what follows: from V = 1
    // flag 1; from 2 flag 2, texts 1 to 3, the number, flag 3, texts 4 to 6;
    // from 3 the three texts. A file of version 3 holds a second array of
    // three texts, read and dropped. Written at 1.4, without it.
    // Reading starts from the defaults (Reset). An action of a class that is
    // not a mastering action fails the read.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Destroys the product names, the SKU groups and every action, and
    // restores every other field to its default.
    void Reset();
    // The section registered in the process-wide application settings, or null.
    static oCMasteringApplicationSettingsSection* GetInstance();

    oCTVector<oCString> m_vsProductNames;
    oCTVector<oCSkuGroup> m_vSkuGroups;
    oCTVector<oIMasteringAction*> m_vpActionsB;
    oCTVector<oIMasteringAction*> m_vpActionsA;
    bool m_bFlag1 = true;
    bool m_bFlag2 = false;
    oCString m_asTexts1To3[3];
    std::uint32_t m_uNumber = 0;
    bool m_bFlag3 = false;
    oCString m_asTexts4To6[3];
    oCString m_asExtraTexts[ExtraTextCount];
};
