#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPersistentData.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// The saved state of a basic random (class 0x10429F60, 1.0): the base
// record, then the seed its draws restart from at every spawn (member
// "m_uRandomSeed", id 0xD51CBE8).
class oCEntityCpntBasicRandomPersistentData : public oCEntityCpntPersistentData
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicRandomPersistentData);

public:
    static constexpr std::uint32_t ClassId = 0x10429F60;
    static constexpr std::uint32_t RandomSeedMemberId = 0xD51CBE8;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntBasicRandomPersistentData() = default;
    oCEntityCpntBasicRandomPersistentData(const oCEntityCpntBasicRandomPersistentData& a_rOther)
        : oCEntityCpntPersistentData(a_rOther), m_uRandomSeed(a_rOther.m_uRandomSeed)
    {
    }
    oCEntityCpntBasicRandomPersistentData& operator=(const oCEntityCpntBasicRandomPersistentData&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base record, and the seed when the other is one of these.
    void CopyFrom(const oCEntityCpntPersistentData& a_rOther) override;

    std::uint32_t m_uRandomSeed = 0;
};

// The settings of a basic random (class 0x0FD406CC, 1.1, "Basic Random",
// filed under Random): each activation draws once and activates the
// success component when the chance is at least the draw's unit value
// (0 to 1), else the failure component; then deactivates (the kind's
// default). Its record keeps a seed (the engine generator's draw at
// filling), so that a persistent component repeats its draws.
//
// Stored form (no member names): the base part; in 1.0 files only, a bare
// Float chance (the chance picker's default); the success and failure
// pickers; from 1.1 on the chance picker.
class oCEntityCpntBasicRandomSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicRandomSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FD406CC;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntBasicRandomSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    oCEntityCpntPersistentData* CreatePersistentData() const override;
    // The base fields, then a seed drawn from the engine generator.
    void FillPersistentData(oCEntityCpntPersistentData& a_rData) const override;
    bool GetDefaultAutoDeactivate() const override { return true; }
    bool GetKindFlag() const override { return true; }

    oCEntityCpntPicker m_oActivateOnSuccess;
    oCEntityCpntPicker m_oActivateOnFailure;
    oCEntityCpntValuePicker m_oChance;
};

// The runtime (class 0x0FD406CF).
class oCEntityCpntBasicRandom : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicRandom);

public:
    static constexpr std::uint32_t ClassId = 0x0FD406CF;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntBasicRandom(const oCEntityCpntBasicRandomSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    std::uint32_t GetRandomState() const { return m_uState; }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;

private:
    const oCEntityCpntBasicRandomSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntBasicRandomSettings*>(m_pSettings);
    }

    std::uint32_t m_uState = 1;
    oCEntityCpntValueListener m_oChance;
    oIEntityCpnt* m_pOnSuccess = nullptr;
    oIEntityCpnt* m_pOnFailure = nullptr;
};
