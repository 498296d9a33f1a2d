#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPersistentData.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCWeightedRandomPicker.h"

#include <cstdint>
#include <memory>

// The saved state of a weighted random (class 0x108DF48D, 1.0): the base
// record, then the seed (member "m_uRandomSeed", id 0xD51CBE8).
class oCEntityCpntWeightedRandomPersistentData : public oCEntityCpntPersistentData
{
    oMETA_CLASS_DECLARE(oCEntityCpntWeightedRandomPersistentData);

public:
    static constexpr std::uint32_t ClassId = 0x108DF48D;
    static constexpr std::uint32_t RandomSeedMemberId = 0xD51CBE8;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntWeightedRandomPersistentData() = default;
    oCEntityCpntWeightedRandomPersistentData(const oCEntityCpntWeightedRandomPersistentData& a_rOther)
        : oCEntityCpntPersistentData(a_rOther), m_uRandomSeed(a_rOther.m_uRandomSeed)
    {
    }
    oCEntityCpntWeightedRandomPersistentData& operator=(const oCEntityCpntWeightedRandomPersistentData&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void CopyFrom(const oCEntityCpntPersistentData& a_rOther) override;

    std::uint32_t m_uRandomSeed = 0;
};

// The settings of a weighted random (class 0x108DEA00, 1.0, "Weighted
// Random", filed under Random): each activation draws r = sample mod
// (total + 1) and activates the first entry whose running sum of weights
// reaches r (so the first entry also takes r = 0, and all weights 0 choose
// it). Weights below 0 weigh nothing; the total is summed in 64 bits.
//
// Stored form: the base part, then the entries as a vector.
class oCEntityCpntWeightedRandomSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntWeightedRandomSettings);

public:
    static constexpr std::uint32_t ClassId = 0x108DEA00;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntWeightedRandomSettings() { TakeClassDefaults(); }

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // Every entry's pickers owned by these settings, the weight's default
    // made an Int keeping the number it holds (a stored constant weight
    // survives), its references taken. Clearing releases them.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    // The base notes; then, for every pair of entries naming the same
    // component, "Weighted Random (<name>) : <component> cpnt is already
    // set" (severity 1).
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                             oCGameObject* a_pObject) const override;
    oCEntityCpntPersistentData* CreatePersistentData() const override;
    void FillPersistentData(oCEntityCpntPersistentData& a_rData) const override;
    bool GetDefaultAutoDeactivate() const override { return true; }
    bool GetKindFlag() const override { return true; }

    oCTVector<oCWeightedRandomPicker> m_vEntries;
};

// The runtime (class 0x108DEA04).
class oCEntityCpntWeightedRandom : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntWeightedRandom);

public:
    static constexpr std::uint32_t ClassId = 0x108DEA04;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntWeightedRandom(const oCEntityCpntWeightedRandomSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    std::uint32_t GetRandomState() const { return m_uState; }
    // The entry a sample chooses with the weights; -1 for none.
    static std::int32_t ChooseEntry(std::int32_t a_iSample, const std::int32_t* a_piWeights, std::uint32_t a_uCount);

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;

private:
    const oCEntityCpntWeightedRandomSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntWeightedRandomSettings*>(m_pSettings);
    }

    std::uint32_t m_uState = 1;
    // One listener per entry (listeners must not move while bound).
    std::unique_ptr<oCEntityCpntValueListener[]> m_pWeights;
    oCTVector<oIEntityCpnt*> m_vpCpnts;
    std::uint32_t m_uCount = 0;
};
