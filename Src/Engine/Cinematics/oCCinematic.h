#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCMatrix4.h"
#include "Engine/Cinematics/oCCinematicPlayer.h"

#include <cstdint>

class oCGameLevel;
class oCGameScene;
class oICineBloc;
class oIGameNamedEventReceiver;
class oIMetaClass;

// Where a cinematic plays, filled by its owner (never stored): the game
// scene and level of its blocs' game-object pointers, the owner's
// placement, the receiver of the named events its blocs raise and the
// objects that own it, each with its class, in the order they were added.
struct oSCinematicContext
{
    struct oSOwner
    {
        void* m_pObject = nullptr;
        oIMetaClass* m_pClass = nullptr;
        bool operator==(const oSOwner&) const = default;
    };

    const oCGameScene* m_pScene = nullptr;
    const oCGameLevel* m_pLevel = nullptr;
    oCMatrix4 m_m4Placement;
    oIGameNamedEventReceiver* m_pNamedEventReceiver = nullptr;
    oCTVector<oSOwner> m_vOwners;
};

// A timeline (class 0x1391C54, version 1.2, "Cinematic"): owned blocs kept
// in row then start-time order, a duration (5 s), a stored flag nobody
// reads, the player bound to it for life, its context and whether its
// blocs are registered. Never copied: owners copy one with CopyFrom.
// Destroying it deletes the blocs without stopping them (owners reset the
// player first). Main thread only.
//
// Stored form (keyless): the blocs as owned objects (count, then each under
// its own class; sorted before writing); from 1.1 the duration; from 1.2
// the flag.
class oCCinematic : public oISerializable
{
    oMETA_CLASS_DECLARE(oCCinematic);

public:
    static constexpr std::uint32_t ClassId = 0x1391C54;
    static constexpr std::uint16_t VersionMinor = 2;
    static constexpr float DefaultDuration = 5.0f;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    using oSOwner = oSCinematicContext::oSOwner;

    oCCinematic() : m_oPlayer(this) {}
    oCCinematic(const oCCinematic&) = delete;
    oCCinematic& operator=(const oCCinematic&) = delete;
    ~oCCinematic() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    // The source's blocs cloned through their stored form (neither
    // registered nor running; a bloc that does not clone leaves a null
    // slot, which everything here skips), its duration and flag. Context,
    // player and registration stay.
    void CopyFrom(const oCCinematic& a_rSource);
    // Ownership passes to the cinematic (a bloc of the aligned heap, as
    // oTCreateSerializable and the loaders make them); a registered one
    // registers the bloc and sorts again.
    void AddBloc(oICineBloc* a_pBloc);
    // Stops a running bloc, unregisters it and takes it out (the caller owns
    // it then); false when it was not here.
    bool RemoveBloc(oICineBloc* a_pBloc);
    // Register, post-register and unregister every bloc; the first and last
    // do nothing when already in that state.
    void RegisterAll();
    void PostGameRegisterAll();
    void UnregisterAll();
    bool IsRegistered() const { return m_bRegistered; }
    // Row, then start time.
    void SortBlocs();

    // The first bloc named exactly so, or null.
    oICineBloc* FindBloc(const char* a_pszName) const;
    oICineBloc* FindMoveAnimBloc() const { return FindBloc("MOVE_ANIM"); }

    float GetDuration() const { return m_fDuration; }
    void SetDuration(float a_fDuration) { m_fDuration = a_fDuration; }
    oCTVector<oICineBloc*>& GetBlocs() { return m_vpBlocs; }
    const oCTVector<oICineBloc*>& GetBlocs() const { return m_vpBlocs; }
    oCCinematicPlayer& GetPlayer() { return m_oPlayer; }
    const oCCinematicPlayer& GetPlayer() const { return m_oPlayer; }
    oSCinematicContext& GetContext() { return m_oContext; }
    const oSCinematicContext& GetContext() const { return m_oContext; }

    // Null objects or classes are not listed; an owner already listed is not
    // listed twice.
    void AddOwner(void* a_pObject, oIMetaClass* a_pClass);
    void RemoveOwner(void* a_pObject);
    const oCTVector<oSOwner>& GetOwners() const { return m_oContext.m_vOwners; }

    bool m_bFlag = false;

private:
    void DestroyBlocs();

    oCTVector<oICineBloc*> m_vpBlocs;
    float m_fDuration = DefaultDuration;
    oCCinematicPlayer m_oPlayer;
    oSCinematicContext m_oContext;
    bool m_bRegistered = false;
};
