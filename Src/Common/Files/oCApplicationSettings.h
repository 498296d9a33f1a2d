#pragma once

#include "Common/Files/oIApplicationSettingsSection.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// The per-product application settings: a list of sections, each found by
// the class id it was added under. One process-wide instance (GetInstance)
// is loaded from "ApplicationSettings.ot" under the resource root at
// start-up and completed with default sections by their owners' start-up
// hooks (priority 3300); the sections are started by the hook at priority
// 3100 and released when the application exits. Main thread only.
//
// The object owns its sections. The two vectors are parallel: entry i of
// one belongs to entry i of the other.
class oCApplicationSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCApplicationSettings);

public:
    static constexpr std::uint32_t ClassId = 1941779;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCApplicationSettings() = default;
    oCApplicationSettings(const oCApplicationSettings&) = delete;
    oCApplicationSettings& operator=(const oCApplicationSettings&) = delete;
    // Destroys the sections (ReleaseSections).
    ~oCApplicationSettings() override;

    // The process-wide instance, built on first use, destroyed at exit.
    static oCApplicationSettings& GetInstance();

    // The id vector, then the sections as a vector of references (each
    // stored with its own class). Reading first releases the sections held;
    // the sections read are owned by this object and their owner is set to
    // it. A read whose vectors differ in length, or that names a section
    // twice or not at all, fails (the caller then releases what was read).
    bool Serialize(oISerializer& a_rSerializer) override;

    // Takes the section over: its owner becomes this object; the id and the
    // section are appended. A null section is ignored.
    void AddSection(std::uint32_t a_uClassId, oIApplicationSettingsSection* a_pSection);
    // The section of the first matching id; null when none matches.
    oIApplicationSettingsSection* GetSection(std::uint32_t a_uClassId) const;
    bool HasSection(std::uint32_t a_uClassId) const;
    // Destroys every section and frees both vectors.
    void ReleaseSections();
    // Calls Start of every section, in registration order.
    void StartSections();

    oCTVector<std::uint32_t> m_vuSectionIds;
    oCTVector<oIApplicationSettingsSection*> m_vpSections;
};
