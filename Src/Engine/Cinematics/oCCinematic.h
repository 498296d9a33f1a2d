#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Engine/Cinematics/oCCinematicPlayer.h"

#include <cstdint>

class oCGameLevel;
class oCGameObject;
class oCGameScene;
class oCUIWindow;
class oCVec3;
class oICineBloc;
struct oSCheckReport;
class oIGameNamedEventReceiver;
class oIMetaClass;

// Where a cinematic plays, filled by its owner (never stored): the game
// scene and level of its blocs' game-object pointers, the owner's
// placement, the receiver of the named events its blocs raise, the
// objects that own it, each with its class, in the order they were added,
// and the timelines played beside it (an animatics set lists every timeline
// of its animatics in each of them; not owned, emptied by the set before
// they go).
struct oSCinematicContext
{
    struct oSOwner
    {
        void* m_pObject = nullptr;
        oIMetaClass* m_pClass = nullptr;
        bool operator==(const oSOwner&) const = default;
    };

    oCGameScene* m_pScene = nullptr;
    oCGameLevel* m_pLevel = nullptr;
    oCMatrix4 m_m4Placement;
    oIGameNamedEventReceiver* m_pNamedEventReceiver = nullptr;
    oCTVector<oSOwner> m_vOwners;
    oCTVector<oCCinematic*> m_vpSiblings;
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
    // registered nor running; a bloc that does not clone is left out, said
    // on stderr), its duration and flag. Context, player and registration
    // stay. A bloc's write or read may change the source's blocs (as in
    // WalkBlocs) or destroy either cinematic: the copy ends when this one
    // went, and keeps its duration and flag when the source did.
    void CopyFrom(const oCCinematic& a_rSource);
    // Ownership passes to the cinematic (a bloc of the aligned heap, as
    // oTCreateSerializable and the loaders make them); a registered one
    // registers the bloc and sorts again (unless that registration
    // destroyed the cinematic: nothing is touched then).
    void AddBloc(oICineBloc* a_pBloc);
    // Stops a running bloc, unregisters it and takes it out (the caller owns
    // it then); false when it was not here, or when its stop or
    // unregistration took it out already (or destroyed the cinematic): the
    // bloc is not touched after that.
    [[nodiscard]] bool RemoveBloc(oICineBloc* a_pBloc);
    // Takes the bloc out as it is, running or registered (the caller owns
    // it then and stops it); false when it was not here.
    bool TakeBloc(oICineBloc* a_pBloc);
    // Register, post-register and unregister every bloc; the first and last
    // do nothing when already in that state. Unregistering stops the blocs
    // that still run first (with a zero time record).
    void RegisterAll();
    void PostGameRegisterAll();
    void UnregisterAll();
    bool IsRegistered() const { return m_bRegistered; }
    // Row, then start time; equal blocs keep their order.
    void SortBlocs();
    // Editor operations.
    void TranslateAll(const oCVec3& a_rv3Offset);
    std::uint32_t CountBlocsOfClass(std::uint32_t a_uClassId) const;
    // The largest row; 0 without blocs.
    std::uint32_t GetMaxTrack() const;
    // One row down (+1) or up (-1, not above row 0), then sorted again.
    void MoveBlocDown(oICineBloc* a_pBloc);
    void MoveBlocUp(oICineBloc* a_pBloc);
    // Appends every registered class derived from the bloc's, abstract ones
    // included, the bloc's own excluded.
    static void ListBlocClasses(oCTVector<oIMetaClass*>& a_rvClasses);
    // The owner's data check calls it; it checks nothing of its own and
    // does not pass the check on to the blocs.
    void CheckData(std::uint32_t /*a_uFlag*/, oSCheckReport& /*a_rReport*/, oCGameObject* /*a_pGame*/) const {}
    // The root window of the UI of the game that runs the context's scene,
    // where 2D blocs put their windows: the screen's desktop that holds the
    // game's UI desktop (else that desktop's main layer, else the desktop);
    // null without a scene or a game with a desktop.
    oCUIWindow* GetUiRootWindow() const;

    // The first bloc named exactly so, or null.
    oICineBloc* FindBloc(const char* a_pszName) const;
    oICineBloc* FindMoveAnimBloc() const { return FindBloc("MOVE_ANIM"); }

    float GetDuration() const { return m_fDuration; }
    void SetDuration(float a_fDuration) { m_fDuration = a_fDuration; }
    // Changed only through the operations above: the walks learn of every
    // bloc that leaves.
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

    // For walks that call blocs (a bloc may remove blocs, add some, or
    // destroy the cinematic's owner): the cinematic's liveness, and whether
    // it holds a bloc by address (the bloc is not read; a walk tells a bloc
    // that left by the guard on its place, oICineBloc::GetPlaceLife).
    const oCLifeAnchor& GetLife() const { return m_oLife; }
    bool HoldsBloc(const oICineBloc* a_pBloc) const;
    // Calls a_fnVisit(bloc) for each bloc the array holds when the walk
    // begins, in that order: a bloc taken out (or destroyed) meanwhile is
    // passed over, also when another one is built in its storage and
    // added; one added meanwhile waits for the next walk; walks nest; the
    // walk ends at once when a_fnVisit answers false or the cinematic was
    // destroyed (oWalkLifeGuarded on the blocs' places). Answers whether the
    // cinematic still lives. Every walk that calls blocs goes through here.
    template<class F>
    [[nodiscard]] bool WalkBlocs(F&& a_fnVisit);

    bool m_bFlag = false;

private:
    // Destroys every bloc, those a destructor adds too. The blocs are taken
    // out of the array before the first goes, so a destructor that reaches
    // this cinematic never finds a freed bloc in it; each taken is destroyed
    // while its place stands (one a destructor destroyed, or another built in
    // its storage, is passed over), also when a destructor destroyed this
    // cinematic: false then, and the caller touches nothing of it.
    [[nodiscard]] bool DestroyBlocs();
    // Out of line: oICineBloc is incomplete here.
    static const oCLifeAnchor& PlaceOf(const oICineBloc* a_pBloc);

    oCTVector<oICineBloc*> m_vpBlocs;
    float m_fDuration = DefaultDuration;
    oCCinematicPlayer m_oPlayer;
    oSCinematicContext m_oContext;
    bool m_bRegistered = false;
    oCLifeAnchor m_oLife;
};

template<class F>
bool oCCinematic::WalkBlocs(F&& a_fnVisit)
{
    return oWalkLifeGuarded(
        m_vpBlocs.Data(), m_vpBlocs.Count(), m_oLife,
        [](oICineBloc& a_rBloc) -> const oCLifeAnchor& { return PlaceOf(&a_rBloc); },
        [&a_fnVisit](oICineBloc& a_rBloc) -> bool { return a_fnVisit(&a_rBloc); });
}
