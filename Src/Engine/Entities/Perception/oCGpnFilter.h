#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Hash/oCHashId.h"
#include "Common/Files/oISerializable.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oCGpnFlagTester;

// One named-flag condition of a GPN filter (class 0x1248E82E, version 1.0,
// "Gpn Filter Custom Flag"): the flag, stored as its name (the hash is
// recomputed on reading), then whether the node must carry it (true) or
// must not (false).
class oCGpnFilterCustomFlag : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGpnFilterCustomFlag);

public:
    static constexpr std::uint32_t ClassId = 0x1248E82E;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGpnFilterCustomFlag() = default;
    oCGpnFilterCustomFlag(const oCGpnFilterCustomFlag& a_rOther)
        : oISerializable(), m_oFlag(a_rOther.m_oFlag), m_bInclude(a_rOther.m_bInclude)
    {
    }
    oCGpnFilterCustomFlag& operator=(const oCGpnFilterCustomFlag& a_rOther)
    {
        m_oFlag = a_rOther.m_oFlag;
        m_bInclude = a_rOther.m_bInclude;
        return *this;
    }

    bool Serialize(oISerializer& a_rSerializer) override;

    oCHashId m_oFlag;
    bool m_bInclude = true;
};
oCONTAINER_EMBEDDED_OBJECT(oCGpnFilterCustomFlag);

// The stored form of a GPN query's flag conditions and the world it searches
// (class 0x10949C0A, version 1.1, "Gpn Filter"), by position: the GPN Id,
// the "any" condition codes, the "all" condition codes (vectors of 32-bit
// codes, entry i for custom flag bit i: 0 clear, 1 set, 2 ignored), then
// from version 1.1 the named-flag conditions. The owner is not stored.
class oCGpnFilter : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGpnFilter);

public:
    static constexpr std::uint32_t ClassId = 0x10949C0A;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGpnFilter() = default;
    oCGpnFilter(const oCGpnFilter& a_rOther)
        : oISerializable(), m_iGpnId(a_rOther.m_iGpnId), m_vAnyConditions(a_rOther.m_vAnyConditions),
          m_vAllConditions(a_rOther.m_vAllConditions), m_vCustomFlags(a_rOther.m_vCustomFlags),
          m_pOwner(a_rOther.m_pOwner)
    {
    }
    oCGpnFilter& operator=(const oCGpnFilter& a_rOther)
    {
        m_iGpnId = a_rOther.m_iGpnId;
        m_vAnyConditions = a_rOther.m_vAnyConditions;
        m_vAllConditions = a_rOther.m_vAllConditions;
        m_vCustomFlags = a_rOther.m_vCustomFlags;
        return *this;
    }

    bool Serialize(oISerializer& a_rSerializer) override;
    virtual void SetOwner(void* a_pOwner) { m_pOwner = a_pOwner; }
    void* GetOwner() const { return m_pOwner; }
    // Hands the conditions to a tester: the codes, then each named flag as
    // required (include) or excluded.
    void SetupTester(oCGpnFlagTester& a_rTester) const;

    std::int32_t m_iGpnId = 0;
    oCTVector<std::uint32_t> m_vAnyConditions;
    oCTVector<std::uint32_t> m_vAllConditions;
    oCTVector<oCGpnFilterCustomFlag> m_vCustomFlags;

private:
    void* m_pOwner = nullptr;
};
