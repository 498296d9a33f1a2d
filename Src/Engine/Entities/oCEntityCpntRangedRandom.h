#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPersistentData.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// What a ranged random draws: a Float between the Float bounds (0) or an
// Int between the Int bounds (1, and any other value).
enum oEEntityRandomValueType : std::int32_t
{
    oEEntityRandomValueType_Float = 0,
    oEEntityRandomValueType_Int = 1,
};

// The saved state of a ranged random (class 0x11355E9B, 1.0): the base
// record, then the seed (member "m_uRandomSeed", id 0xD51CBE8).
class oCEntityCpntRangedRandomPersistentData : public oCEntityCpntPersistentData
{
    oMETA_CLASS_DECLARE(oCEntityCpntRangedRandomPersistentData);

public:
    static constexpr std::uint32_t ClassId = 0x11355E9B;
    static constexpr std::uint32_t RandomSeedMemberId = 0xD51CBE8;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntRangedRandomPersistentData() = default;
    oCEntityCpntRangedRandomPersistentData(const oCEntityCpntRangedRandomPersistentData& a_rOther)
        : oCEntityCpntPersistentData(a_rOther), m_uRandomSeed(a_rOther.m_uRandomSeed)
    {
    }
    oCEntityCpntRangedRandomPersistentData& operator=(const oCEntityCpntRangedRandomPersistentData&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void CopyFrom(const oCEntityCpntPersistentData& a_rOther) override;

    std::uint32_t m_uRandomSeed = 0;
};

// The settings of a ranged random (class 0x11355E9C, 1.2, "Ranged Random",
// filed under Random): a number drawn between two bounds, published on
// 0x0FD2C964 plus the type, once when links are resolved and at every
// activation (which then deactivates, the kind's default). Swapped bounds
// are put in order. An Int draw is min + sample mod (max - min + 1), worked
// in 64 bits so that any two Int bounds are safe; a Float draw is
// u x (max - min) + min with the unit value u.
//
// Stored form (no member names): the base part; from 1.1 on the type (i32);
// 1.1 files then end with the bare bounds (Float min, max, Int min, max) as
// the pickers' defaults, 1.0 files end at once with the four defaults
// Float 0, Float 0, Int 0, Int 0; from 1.2 on the four pickers.
class oCEntityCpntRangedRandomSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntRangedRandomSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11355E9C;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntRangedRandomSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    oCEntityCpntPersistentData* CreatePersistentData() const override;
    void FillPersistentData(oCEntityCpntPersistentData& a_rData) const override;
    bool GetDefaultAutoDeactivate() const override { return true; }
    bool GetKindFlag() const override { return true; }

    std::int32_t m_eValueType = oEEntityRandomValueType_Float;
    oCEntityCpntValuePicker m_oFloatMin;
    oCEntityCpntValuePicker m_oFloatMax;
    oCEntityCpntValuePicker m_oIntMin;
    oCEntityCpntValuePicker m_oIntMax;
};

// The runtime (class 0x11355E9A).
class oCEntityCpntRangedRandom : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntRangedRandom);

public:
    static constexpr std::uint32_t ClassId = 0x11355E9A;
    static constexpr std::uint32_t ValueOutputId = 0x0FD2C964;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntRangedRandom(const oCEntityCpntRangedRandomSettings* a_pSettings) : oIEntityCpnt(a_pSettings)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // One draw, published.
    void Draw();
    const oCEntityValueUnion& GetValue() const { return m_oValue; }
    std::uint32_t GetRandomState() const { return m_uState; }

    oCEntityCpntOutput m_oValueOutput;

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override { Draw(); }

private:
    const oCEntityCpntRangedRandomSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntRangedRandomSettings*>(m_pSettings);
    }
    bool IsFloat() const { return Settings().m_eValueType == oEEntityRandomValueType_Float; }

    std::uint32_t m_uState = 1;
    oCEntityValueUnion m_oValue;
    oCEntityCpntValueListener m_oFloatMin;
    oCEntityCpntValueListener m_oFloatMax;
    oCEntityCpntValueListener m_oIntMin;
    oCEntityCpntValueListener m_oIntMax;
};
