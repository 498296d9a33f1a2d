#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/Entities/oCEntityCpntPicker.h"

#include <cstdint>

class oCEntity;
class oCEntityCpntBasicDamage;
class oCEntityCpntGpnTraverser;
class oIEntityCpnt;
class oIEntityCpntSettings;

// One target source of a zone attack (class 0x1222AF66, 1.1, "Gpn Attack"):
// the basic damage dealt to what the GPN traverser component finds (each
// the entity's first of its kind when no name is given), and, from 1.1, the
// component started at every check in which the traverser found a node.
// Stored form (no member names): the damage, traverser and (1.1) target
// pickers.
class oCEntityGpnAttackSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityGpnAttackSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1222AF66;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnAttackSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    // The pickers' owner, and their kinds again.
    void SetOwner(oIEntityCpntSettings* a_pOwner);

    oCEntityCpntPicker m_oDamageSettingsCpnt;
    oCEntityCpntPicker m_oGpnTraverserCpnt;
    oCEntityCpntPicker m_oActivateOnTargetCpnt;
};

// Vectors of owned sources.
oCONTAINER_OBJECT_POINTER(oCEntityGpnAttackSettings);

// The resolved links of one target source (a plain value).
class oCEntityGpnAttack
{
public:
    void Resolve(const oCEntity* a_pEntity, const oCEntityGpnAttackSettings& a_rSettings);

    oCEntityCpntBasicDamage* m_pDamage = nullptr;
    oCEntityCpntGpnTraverser* m_pTraverser = nullptr;
    oIEntityCpnt* m_pActivateOnTarget = nullptr;
};
