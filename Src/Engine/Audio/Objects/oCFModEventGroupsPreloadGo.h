#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/World/GameObjects/States/oIGoState.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

class oCFModEventGroupsList;
class oISerializer;

// One event-group name of a list (class 8887, version 1.0, "Group"); the
// owner is the list that holds it (a copy has none). Stored as a word 0,
// then the name.
class oCFModEventGroupsListGroup
{
    oMETA_CLASS_DECLARE(oCFModEventGroupsListGroup);

public:
    static constexpr std::uint32_t ClassId = 8887;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModEventGroupsListGroup() = default;
    explicit oCFModEventGroupsListGroup(const char* a_pName) : m_sName(a_pName) {}
    oCFModEventGroupsListGroup(const oCFModEventGroupsListGroup& a_rOther) : m_sName(a_rOther.m_sName) {}
    oCFModEventGroupsListGroup& operator=(const oCFModEventGroupsListGroup& a_rOther)
    {
        m_sName = a_rOther.m_sName;
        return *this;
    }

    bool Serialize(oISerializer& a_rSerializer);

    oCString m_sName;
    oCFModEventGroupsList* m_pOwner = nullptr;
};
oCONTAINER_SELF(oCFModEventGroupsListGroup);

// A bank set and the event groups of it that a level wants resident (class
// 8884, version 1.0, "FMod event groups list"). Loading is book-keeping: it
// records the request and marks the list loaded when its bank set is loaded
// and usable and at least one group name is given; no audio call is made.
//
// Stored form: a version word (1, not tested when read), the bank-set
// reference, the groups. The three flags are not stored.
class oCFModEventGroupsList : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFModEventGroupsList);

public:
    static constexpr std::uint32_t ClassId = 8884;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModEventGroupsList() = default;
    // The reference and the groups (owned by the copy); the flags start false.
    oCFModEventGroupsList(const oCFModEventGroupsList& a_rOther);
    // The flags, the reference (with the bank set it holds) and the groups.
    oCFModEventGroupsList& operator=(const oCFModEventGroupsList& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;

    // Active; a named bank set resolved.
    void Activate();
    // The bank set released; inactive.
    void Deactivate();
    // Requested; loaded when the bank set is usable and a name is given.
    // Always true.
    bool Load();
    // When loaded and a name is given: not loaded. Not requested.
    void Unload();

    bool IsActive() const { return m_bActive; }
    bool IsLoadRequested() const { return m_bLoadRequested; }
    bool IsLoaded() const { return m_bLoaded; }

    oCTResourceRef<oCFModEventProject> m_rProject;
    oCTVector<oCFModEventGroupsListGroup> m_vGroups;

private:
    // The non-empty names.
    std::uint32_t CountNames() const;
    void Adopt();

    bool m_bActive = false;
    bool m_bLoadRequested = false;
    bool m_bLoaded = false;
};

// The saved count of a preload object (class 149104824, version 1.0, "FMod
// event preload state"), stored as one word.
class oCFModEventPreloadGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCFModEventPreloadGoState);

public:
    static constexpr std::uint32_t ClassId = 149104824;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    std::uint32_t m_uLoadRequestsCount = 0;
};

// A placed object that keeps an event groups list loaded while requests are
// held (class 8861, version 1.0, "FMod event preload", editor category
// "Audio"): the first request loads the list, the last release unloads it;
// game start adds one when m_bLoadOnStart is set, game stop drops them all;
// the count is saved with the game state.
//
// Stored form: the game object's, the list as an embedded object, the start
// flag.
class oCFModEventGroupsPreloadGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCFModEventGroupsPreloadGo);

public:
    static constexpr std::uint32_t ClassId = 8861;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base, then the list activated.
    void GameRegister() override;
    // The list deactivated, then the base.
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;

    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    // Only the change between none and some requests loads or unloads; then
    // the saved count is taken.
    void LoadState(oIGoState* a_pState) override;

    // One request more (the first loads); one less (the last unloads;
    // nothing when none is held).
    void AddRequest();
    void ReleaseRequest();

    void Sc_RequestSyncLoadData() { AddRequest(); }
    void Sc_RequestSyncUnloadData() { ReleaseRequest(); }

    std::uint32_t GetRequestCount() const { return m_uRequests; }

    bool m_bLoadOnStart = false;
    oCFModEventGroupsList m_oGroups;

private:
    std::uint32_t m_uRequests = 0;
};
