#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Game/World/oQ1ArcherLog.h"

#include <cstdint>

class CAnimatedNode;
class IKHkEnemy;

// The settings of the enemy component (class 0x131A779B, "Korvel1 Enemy",
// version 1.1): four pickers of any component (activated by the legacy
// enemy as numbers 1 to 4) and the value picker of the bone name (String).
//
// Stored form, after the base part: the four pickers, then the bone-name
// value picker, each embedded; no member depends on the version.
class oCQ1EntityCpntEnemySettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntEnemySettings);

public:
    static constexpr std::uint32_t ClassId = 0x131A779B;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::uint32_t PickedCpntCount = 4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntityCpntEnemySettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    oCEntityCpntPicker m_aoCpntPickers[PickedCpntCount];
    oCEntityCpntValuePicker m_oBoneName;
};

// The enemy component (class 0x131A779C): binds to the legacy enemy (class
// word 5122) that spawned its entity and writes itself into the enemy's
// engine-component link. At activation it looks the bone-name value up in
// the enemy node's bone-name table (exact bytes; -1 when no name matches or
// the node is not animated) and joins the post-update phase at priority
// 950, where it prints the enemy's fight steps (oQ1EnemyFightLog.h), places
// its entity on the enemy's node (shown while the node
// is not hidden) and publishes the
// world position of that bone (the bone's matrix followed by the node's
// world matrix) as a Vec3 on its bone-position output. With bone index -1
// nothing is published: there is no bone to give a position of. The bone
// is fixed at activation. Main thread only.
class oCQ1EntityCpntEnemy : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntEnemy);

public:
    static constexpr std::uint32_t ClassId = 0x131A779C;
    static constexpr std::uint32_t BonePositionOutputId = 0xFDD3EBD;
    static constexpr std::uint32_t LevelOutputId = 0xFDD3EBE;
    static constexpr std::int32_t PostUpdatePriority = 950;
    static constexpr std::uint32_t LegacyClassWord = 5122;

    oMETA_CLASS_VIRTUALS()

    explicit oCQ1EntityCpntEnemy(const oCQ1EntityCpntEnemySettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    // An Int value to every receiver of the level output; false when a
    // receiver destroyed this component.
    [[nodiscard]] bool EmitLevel(std::int32_t a_iLevel);
    // 1 to 4: an activation request to that picked component; any other
    // number does nothing.
    void ActivatePickedCpnt(std::int32_t a_iNumber);

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;

    IKHkEnemy* GetLegacyEnemy() const { return m_pLegacyEnemy; }
    std::int32_t GetBoneIndex() const { return m_iBoneIndex; }
    oIEntityCpnt* GetPickedCpnt(std::uint32_t a_uIndex) const
    {
        return a_uIndex < oCQ1EntityCpntEnemySettings::PickedCpntCount ? m_apPickedCpnts[a_uIndex] : nullptr;
    }
    const oCEntityCpntValueListener& GetBoneNameListener() const { return m_oBoneName; }

    // The index of the name in the animated node's bone-name table (exact
    // length and bytes), -1 when none matches or for an empty name.
    static std::int32_t FindBone(const CAnimatedNode& a_rNode, const oCString& a_rsName);

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnPostUpdate(const oSTime& a_rTime) override;

private:
    const oCQ1EntityCpntEnemySettings& Settings() const
    {
        return *static_cast<const oCQ1EntityCpntEnemySettings*>(m_pSettings);
    }
    // The enemy's node when it is an animated node, else null.
    CAnimatedNode* AnimatedNode() const;

    IKHkEnemy* m_pLegacyEnemy = nullptr;
    oIEntityCpnt* m_apPickedCpnts[oCQ1EntityCpntEnemySettings::PickedCpntCount] = {};
    oCEntityCpntValueListener m_oBoneName;
    std::int32_t m_iBoneIndex = -1;
    // What the post-update last made of the entity's visibility.
    bool m_bShown = true;
    // The legacy enemy's state the fight log saw last (oQ1EnemyFightLog.h).
    std::uint8_t m_uFightLogState = 0xFF;
    // The formation's open soldiers the log saw last (oQ1EnemyFightLog.h).
    std::uint32_t m_uFormationLogMask = 0xFFFFFFFFu;
    // The archer's attack the log saw last (oQ1ArcherLog.h).
    oSQ1ArcherLog m_oArcherLog;
    oCEntityCpntOutput m_oBonePositionOutput;
    oCEntityCpntOutput m_oLevelOutput;
};
