#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Engine/Game/Achievements/oCUserProfile.h"

#include <cstdint>

class oSSaveSystem;

// The user profiles kept on this machine, by value. One global instance
// exists for the whole run (oGetLocalGameInfo); beside it the global keeps
// which of its profiles is current.
//
// Stored as the profile list: the count, then each profile in place.
// Assigning another list assigns the common profiles field by field,
// copy-constructs the extra ones at the end and destroys the surplus ones
// (the storage shrinks as the engine vector does).
class oCLocalGameInfo : public oISerializable
{
    oMETA_CLASS_DECLARE(oCLocalGameInfo);

public:
    static constexpr std::uint32_t ClassId = 5785;

    oMETA_CLASS_VIRTUALS()

    oCLocalGameInfo() = default;
    oCLocalGameInfo(const oCLocalGameInfo& a_rOther) : oISerializable(a_rOther), m_vProfiles(a_rOther.m_vProfiles) {}
    oCLocalGameInfo& operator=(const oCLocalGameInfo& a_rOther);
    ~oCLocalGameInfo() override = default;

    bool Serialize(oISerializer& a_rSerializer) override;

    // Appends one default profile and returns it (valid until the list
    // changes again).
    oCUserProfile& AddProfile();
    // Appends a_uCount default profiles.
    void AddProfiles(std::uint32_t a_uCount);
    // Destroys every profile and frees the storage.
    void Clear() { m_vProfiles.Clear(); }

    // The first profile whose user name is exactly a_UserName; null when none.
    oCUserProfile* FindProfileOfUser(oSStringRef a_UserName);

    oCTVector<oCUserProfile>& GetProfiles() { return m_vProfiles; }
    const oCTVector<oCUserProfile>& GetProfiles() const { return m_vProfiles; }

private:
    oCTVector<oCUserProfile> m_vProfiles;
};

// The global local game information: built at static initialisation, its
// pointer set to it; at exit it is destroyed and the pointer cleared when it
// still names it. Null while cleared.
oCLocalGameInfo* oGetLocalGameInfo();
// Points the global pointer at the global instance again.
void oSetLocalGameInfo();
// Clears the global pointer when it names the global instance.
void oClearLocalGameInfo();

// The current profile: an element of the global instance's list, null when
// none is set, when the index is beyond the list or while the pointer is
// cleared. Keep the index, not the element: the list relocates its profiles.
oCUserProfile* oGetCurrentUserProfile();
// Sets the current profile by index into the global list; NoCurrentProfile
// for none.
constexpr std::uint32_t NoCurrentProfile = 0xFFFFFFFFu;
void oSetCurrentUserProfile(std::uint32_t a_uIndex);
std::uint32_t oGetCurrentUserProfileIndex();

// --- The user-profile file ------------------------------------------------------

// The save name of the user-profile file ("UserProfiles"): the save system
// keeps it as "UserProfiles.ob" (and its backup) in its save folder.
extern const char* const oUserProfilesSaveName;
// The save name the profiles are kept under: oUserProfilesSaveName, unless
// both its main file and its backup are folders (nothing can be written
// there); then the first of "UserProfiles-2" ... "UserProfiles-<max>" whose
// copies are not both folders, so every run finds the same file again.
constexpr std::uint32_t oMaxUserProfilesNames = 16;
oCString oGetUserProfilesSaveName(const oSSaveSystem& a_rSystem);

// Reads the profile file through a_rSystem into a_rInfo, which is replaced
// only when the whole file was read (a missing or damaged file leaves it as
// it was and answers false; so does a save system that is not idle). No current profile is set by it: the current
// profile of the global instance is cleared when a_rInfo is that instance.
bool oLoadUserProfiles(oSSaveSystem& a_rSystem, oCLocalGameInfo& a_rInfo);
// Writes a_rInfo to the profile file (and its backup) now; false when they
// could not be written or the save system is not idle.
bool oSaveUserProfiles(oSSaveSystem& a_rSystem, oCLocalGameInfo& a_rInfo);
// The profile named after the user running the program (at most 127 bytes
// of the name, cut at a whole character): found in a_rInfo, or appended with
// a new identifier. Its index goes to a_puIndex when given.
oCUserProfile& oAddCurrentUserProfile(oCLocalGameInfo& a_rInfo, std::uint32_t* a_puIndex = nullptr);
// Loading the user profiles into the global instance: the profile file is
// read; when it holds no profile, one named after the user is added and the
// file saved. The current profile becomes the user's own (the first when the
// file has none of the user's). When the file and its backup are there but
// neither can be read, that is reported on standard error and both are moved
// aside to "<file>.<date stamp>.damaged" before the fresh file is written;
// a file that cannot be moved is never written over. When one copy reads and
// the other is damaged, a folder, or (the main file) missing, that is
// reported and the good copy's bytes are written over the other. When both
// copies are folders, that is reported and the profiles are kept under the
// next free name (oGetUserProfilesSaveName). False when the global
// pointer is cleared, the save system is busy, the file could not be read
// (with profiles) or could not be written (without).
bool oSetupUserProfiles(oSSaveSystem& a_rSystem);
