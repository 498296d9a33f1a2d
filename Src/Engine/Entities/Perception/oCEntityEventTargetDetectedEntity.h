#pragma once

#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oEntityEventTargets.h"

#include <cstdint>

class oCEntityCpntGpnTraverser;

// The entities a GPN traverser component of the sending entity finds when
// the event is sent ("Detected Entity Event", class 0x12D2096F).
//
// Stored form: the value picker, then the component picker of the
// traverser component. Resolving the references makes the settings' owner
// the picker's owner.
class oCEntityEventTargetDetectedEntitySettings : public oIEntityEventTargetSettings
{
    oMETA_CLASS_DECLARE(oCEntityEventTargetDetectedEntitySettings);

public:
    static constexpr std::uint32_t ClassId = 0x12D2096F;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityEventTargetDetectedEntitySettings();
    oCEntityEventTargetDetectedEntitySettings(const oCEntityEventTargetDetectedEntitySettings&) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResolveRefs() override;
    oIMetaClass* GetTargetMetaClass() const override;
    oCEntityCpntPicker* GetCpntPicker() override { return &m_oEntityTraverser; }

    oCEntityCpntPicker m_oEntityTraverser;
};

// Bound, it keeps the traverser component it found then (none: nothing is
// ever sent). Send asks it for its nodes and gives the event once to each
// entity whose component owns one, in the order they first appear.
class oCEntityEventTargetDetectedEntity : public oIEntityEventTarget
{
    oMETA_CLASS_DECLARE(oCEntityEventTargetDetectedEntity);

public:
    static constexpr std::uint32_t ClassId = 0x12D20971;
    static void RegisterMembers(oCMetaClass* a_pClass);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }

    void Bind(oCEntity* a_pEntity, const oIEntityEventTargetSettings* a_pSettings) override;
    void Unbind() override;
    bool Send(const oCGameNamedEvent& a_rEvent) override;

    oCEntityCpntGpnTraverser* GetTraverserCpnt() const { return m_pTraverser; }

private:
    oCEntityCpntGpnTraverser* m_pTraverser = nullptr;
};
