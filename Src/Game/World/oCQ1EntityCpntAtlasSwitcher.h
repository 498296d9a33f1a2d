#pragma once

#include "Engine/Entities/oCEntity.h"

#include <cstdint>

class oCEntityCpnt3dGraphicObject;

// The settings of an atlas switcher (class 0x1393CB97, version 1.0, "Q1
// Atlas Switcher"): nothing but the component base part. The entity is
// expected to carry two graphic objects named "Base" and "Atlas": the data
// check reports each one its template lacks, and the switcher skips it.
class oCQ1EntityCpntAtlasSwitcherSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntAtlasSwitcherSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1393CB97;
    static constexpr std::uint16_t VersionMinor = 0;
    // The manual names of the two graphic objects.
    static const char* const BaseName;
    static const char* const AtlasName;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntityCpntAtlasSwitcherSettings() = default;

    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The base's notes, then at mode 0 one note of severity 2 for each of
    // "Base" and "Atlas" the owner template has no graphic object of.
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                             oCGameObject* a_pObject) const override;
};

// The atlas switcher (class 0x1393CB98): each activation asks the graphic
// object "Atlas" to activate, then "Base" to deactivate. Deactivating the
// switcher leaves them so. It takes no update phase.
class oCQ1EntityCpntAtlasSwitcher : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntAtlasSwitcher);

public:
    static constexpr std::uint32_t ClassId = 0x1393CB98;
    oMETA_CLASS_VIRTUALS()

    oCQ1EntityCpntAtlasSwitcher() = default;
    explicit oCQ1EntityCpntAtlasSwitcher(const oCQ1EntityCpntAtlasSwitcherSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    oCQ1EntityCpntAtlasSwitcher(const oCQ1EntityCpntAtlasSwitcher& a_rOther) : oIEntityCpnt(a_rOther.m_pSettings) {}

    // The graphic objects found at the last activation (null: missing, or
    // not activated yet).
    oCEntityCpnt3dGraphicObject* GetBaseGraphic() const { return m_pBaseGraphic; }
    oCEntityCpnt3dGraphicObject* GetAtlasGraphic() const { return m_pAtlasGraphic; }

protected:
    void _OnActivate() override;
    void _OnDeactivate() override {}

private:
    oCEntityCpnt3dGraphicObject* m_pBaseGraphic = nullptr;
    oCEntityCpnt3dGraphicObject* m_pAtlasGraphic = nullptr;
};
