#pragma once

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkRomanTurtle.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"

#include <cstdint>

// What the ring, triangular and square formations share: TSoldiers soldier
// clones driven by the masks, and one array of volumes handed out by
// message 0x0302 (its address into the parameter): the formation sphere,
// TShields shield volumes (kind 3, hit), TWalls wall volumes (kind 1) and
// TSoldierVolumes soldier volumes (kind 2, on only while their soldier is
// open), one after another. A missing volume leaves its place empty.
//
// Level record (kind 0) after the turtle's: the shield, wall and soldier
// volumes, the sphere, the soldier volumes' positions and extents (a triple
// each, per volume), the soldier clones, then the kind's own fields.
// Answers the turtle's messages, then 0x0300 (attack contacts), 0x0301
// (projectile contacts) and 0x0302. Soldier 0 plays soldier list A, the
// others list B unless the kind says otherwise.
template <int TSoldiers, int TShields, int TWalls, int TSoldierVolumes>
class CKTShieldFormation : public IKHkRomanTurtle
{
public:
    static constexpr int SoldierCount = TSoldiers;
    static constexpr int ShieldCount = TShields;
    static constexpr int WallCount = TWalls;
    static constexpr int SoldierVolumeCount = TSoldierVolumes;
    static constexpr int VolumeCount = 1 + TShields + TWalls + TSoldierVolumes;
    static constexpr int FirstShield = 1;
    static constexpr int FirstWall = FirstShield + TShields;
    static constexpr int FirstSoldierVolume = FirstWall + TWalls;
    static constexpr std::int64_t FormationRecordSize = 4 * VolumeCount + 24 * TSoldierVolumes + 4 * TSoldiers;
    static_assert(TSoldiers <= MaxSoldiers);

    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        IKHkRomanTurtle::OnMessage(a_iMessage, a_pParameter);
        const int iMessage = a_iMessage & 0xFFFF;
        if (iMessage == CKSrvCollision::MessagePairContacts)
            (void)OnAttackContacts(static_cast<const CSPairContactLink*>(a_pParameter)); // nothing of it after
        else if (iMessage == CKSrvCollision::MessageProjectileContacts)
            OnProjectileContacts(static_cast<const CSProjectileContactLink*>(a_pParameter));
        else if (iMessage == MessageVolumes && a_pParameter)
            *static_cast<IKBoundingVolume***>(a_pParameter) = m_apVolumes;
        return 0;
    }

    int Load(IKFile* a_pFile, int a_iKind) override
    {
        if (!IKHkRomanTurtle::Load(a_pFile, a_iKind))
            return 0;
        if (a_iKind != KSaveLevel)
            return 1;
        KRecordFields oFields(a_pFile);
        if (!oFields.Holds(int(FormationRecordSize + OwnRecordSize())))
            return 0;
        bool bRead = true;
        // The file order: shields, walls, soldier volumes, then the sphere.
        for (int i = FirstShield; i < VolumeCount; ++i)
            bRead = bRead && oFields.KindRef(m_apVolumes[i], IKBoundingVolume::ClassWord);
        bRead = bRead && oFields.KindRef(m_apVolumes[0], IKBoundingVolume::ClassWord);
        float afPositions[3 * TSoldierVolumes] = {}, afExtents[3 * TSoldierVolumes] = {};
        bRead = bRead && oFields.Values(afPositions, 4, 3 * TSoldierVolumes) &&
                oFields.Values(afExtents, 4, 3 * TSoldierVolumes);
        for (int i = 0; i < TSoldierVolumes; ++i)
        {
            m_av3SoldierVolumePositions[i] = {afPositions[3 * i], afPositions[3 * i + 1], afPositions[3 * i + 2]};
            m_av3SoldierVolumeExtents[i] = {afExtents[3 * i], afExtents[3 * i + 1], afExtents[3 * i + 2]};
        }
        for (CAnimatedNode*& p : m_apSoldierClones)
            bRead = bRead && oFields.KindRef(p, CAnimatedNode::ClassWord);
        return bRead && LoadOwnRecord(oFields) ? 1 : 0;
    }

    void Restart() override
    {
        IKHkRomanTurtle::Restart();
        for (int i = 0; i < TSoldiers; ++i)
        {
            RestartSoldier(m_apSoldierClones[i], SoldierList(i));
            m_au8PreviousStates[i] = 1;
        }
    }

    void ReadBackNode() override
    {
        IKHkRomanTurtle::ReadBackNode();
        for (int i = 0; i < TSoldiers; ++i)
        {
            m_au8SoldierStates[i] = 0;
            m_au8PreviousStates[i] = 1;
        }
    }

    void AttachNodes() override
    {
        for (int i = 1; i < TSoldiers; ++i)
            HangUnderNode(m_apSoldierClones[i], SoldierTurn(i));
    }
    CAnimatedNode* const* GetSoldierNodes() const override { return m_apSoldierClones; }
    int GetSoldierSlots() const override { return TSoldiers; }

    void SetupVolumes() override
    {
        PlaceBodyVolumes();
        for (int i = 0; i < TSoldierVolumes; ++i)
            PlaceVolume(m_apVolumes[FirstSoldierVolume + i], 2, m_av3SoldierVolumePositions[i],
                        m_av3SoldierVolumeExtents[i]);
        PlaceSphere(m_apVolumes[0], SphereRadius());
    }
    void AttachVolumes() override
    {
        for (IKBoundingVolume* p : m_apVolumes)
            HangUnderNode(p);
    }
    void DisableSoldierVolumes() override
    {
        for (int i = FirstSoldierVolume; i < VolumeCount; ++i)
            KMecaSwitchVolume(m_apVolumes[i], false);
    }
    void EnableBodyVolumes() override
    {
        for (int i = 0; i < FirstSoldierVolume; ++i)
            KMecaSwitchVolume(m_apVolumes[i], true);
    }
    void DisableBodyVolumes() override
    {
        for (int i = 0; i < FirstSoldierVolume; ++i)
            KMecaSwitchVolume(m_apVolumes[i], false);
    }
    void UpdateSoldierPoses() override
    {
        ApplyImmediatePattern();
        for (int i = 0; i < TSoldiers; ++i)
        {
            const std::uint8_t u8State = SoldierState(i);
            m_au8SoldierStates[i] = u8State;
            int iFirst = 0, iCount = 0;
            SoldierVolumes(i, iFirst, iCount);
            for (int k = iFirst; k < iFirst + iCount && k < TSoldierVolumes; ++k)
                KMecaSwitchVolume(m_apVolumes[FirstSoldierVolume + k], u8State == 1);
        }
    }
    void UpdateSoldierAnims() override
    {
        for (int i = 0; i < TSoldiers; ++i)
            AnimateSoldier(m_apSoldierClones[i], SoldierList(i), m_au8SoldierStates[i], m_au8PreviousStates[i]);
        m_u8FormationFlags &= std::uint8_t(~FlagForceAnims);
    }
    void SetHidden(bool a_bHidden) override
    {
        IKHkRomanTurtle::SetHidden(a_bHidden);
        for (CAnimatedNode* p : m_apSoldierClones)
            KMecaShowNode(p, !a_bHidden);
    }

    IKBoundingVolume* GetSphere() const { return m_apVolumes[0]; }
    IKBoundingVolume* GetShield(int a_i) const { return m_apVolumes[FirstShield + a_i]; }
    IKBoundingVolume* GetWall(int a_i) const { return m_apVolumes[FirstWall + a_i]; }
    IKBoundingVolume* GetSoldierVolume(int a_i) const { return m_apVolumes[FirstSoldierVolume + a_i]; }

    IKBoundingVolume* m_apVolumes[VolumeCount] = {};
    KV3d m_av3SoldierVolumePositions[TSoldierVolumes] = {};
    KV3d m_av3SoldierVolumeExtents[TSoldierVolumes] = {};
    CAnimatedNode* m_apSoldierClones[TSoldiers] = {};
    std::uint8_t m_au8SoldierStates[TSoldiers] = {};
    std::uint8_t m_au8PreviousStates[TSoldiers] = {};

protected:
    // The kind's own: the turn of soldier i about the vertical axis when it
    // is hung under the hook's node (degrees), its animation list, the
    // soldier volumes it owns (first and count), the shield and wall
    // layout, the sphere's radius, the bytes and fields of its own record
    // after the shared one, and the immediate-pattern shortcut.
    virtual float SoldierTurn(int a_iSoldier) const = 0;
    virtual const CAnimationDictionary* SoldierList(int a_iSoldier) const
    {
        return a_iSoldier == 0 ? m_pSoldierAnimsA : m_pSoldierAnimsB;
    }
    virtual void SoldierVolumes(int a_iSoldier, int& a_riFirst, int& a_riCount) const = 0;
    virtual void PlaceBodyVolumes() = 0;
    virtual float SphereRadius() const = 0;
    virtual std::int64_t OwnRecordSize() const { return 0; }
    virtual bool LoadOwnRecord(KRecordFields&) { return true; }
    virtual void ApplyImmediatePattern() {}
};
