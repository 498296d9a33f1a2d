#pragma once

#include "Engine/Ui/Game/oC2dElementDesc.h"

class oCUINavigableDesc;

// A navigable zone of a screen: an invisible zone window that owns one focus.
class oCUINavigableZoneDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oCUINavigableZoneDesc);

public:
    static constexpr std::uint32_t ClassId = 0x0F519341;
    static constexpr std::uint32_t Version = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;
    // The direct children that are navigable descriptions, in child order.
    void GetNavigableChildDescs(oCTVector<oCUINavigableDesc*>& a_rvOut) const;
};

// A cell of pad navigation with the names of its four neighbours; built, it
// registers with the nearest zone above it (none: it is not navigable).
// The links resolve when the menu asks its zone. Objects stored as
// "oCUISelectableDesc" are read as this class.
class oCUINavigableDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oCUINavigableDesc);

public:
    static constexpr std::uint32_t ClassId = 0x0F445683;
    static constexpr std::uint32_t Version = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUINavigableDesc() = default;
    oCUINavigableDesc(const oCUINavigableDesc&) = default;

    // The base, then the up, down, left and right names.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;

    oCString m_sUpName;
    oCString m_sDownName;
    oCString m_sLeftName;
    oCString m_sRightName;
};

// A listener window: it re-publishes the notifications of its nearest
// navigable ancestor.
class oCUINavigableListenerDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oCUINavigableListenerDesc);

public:
    static constexpr std::uint32_t ClassId = 0x128C1C6F;
    static constexpr std::uint32_t Version = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;
};
