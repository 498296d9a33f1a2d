#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Common/Reflection/oMetaEnumGlue.h"

#include <cstdint>

class oIMetaField;

// Serializer options (oISerializer::GetOption) read by the game objects: with
// the object-data option off, objects read and write only their
// synchronisation block; with the skip-note option on, a game object's note
// is neither written nor read.
inline constexpr std::uint32_t oSerializerOptionObjectData = 0;
inline constexpr std::uint32_t oSerializerOptionSkipNote = 2;

// An object that can follow another one of its class: for each reflected
// member of its class a mode says whether the member's value is copied from
// the source ("Sync"), kept local ("Desync") or ignored ("Disabled"). The
// list of synchronised members and their modes is stored with the object.
//
// Sources form a forest: an object has at most one source, and a source
// keeps its children in a list (the node base). AttachToSource refuses a
// source that would close a cycle (the object itself or one of its own
// descendants), so every walk along sources and children ends.
//
// Address-bound: the children list and the source hold addresses. Not
// copyable. An object must be detached from its source, and its children
// from it, before it goes (game objects detach when they unregister).
class oISynchronizable : public oISerializable, public oCTNodeListNode<oISynchronizable>
{
    oMETA_CLASS_DECLARE(oISynchronizable);

public:
    static constexpr std::uint32_t ClassId = 836570;

    // Values of the reflected enumeration "Synchronization mode"; Unset
    // stands for the object's default mode.
    enum class oEMode : std::uint32_t
    {
        Desync = 0,
        Sync = 1,
        Disabled = 2,
        Unset = 3,
    };
    struct oSField
    {
        oIMetaField* m_pMember = nullptr;
        oEMode m_eMode = oEMode::Unset;
    };

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oISynchronizable() = default;
    oISynchronizable(const oISynchronizable&) = delete;
    oISynchronizable& operator=(const oISynchronizable&) = delete;
    // Detaches from the source and lets go of the children (their source
    // becomes null), so no object keeps the address of one that went.
    ~oISynchronizable() override;

    // The synchronisation block: the synchronised byte, then (when set) the
    // default mode and the field list as {member id, mode} pairs; entries
    // whose member the class no longer has are dropped, then the list is
    // rebuilt. Reads nothing from a file whose stored version of this class
    // has minor 0.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Fills the field list once after synchronisation was switched on: every
    // eligible member of the class (bases included) that has no entry gets
    // one, with the default mode for an unset mode; entries of members no
    // longer eligible are removed. Nothing when not synchronised or built.
    void BuildSyncFieldList();
    // On: builds the field list. Off: forgets the source pointer, the list
    // and the built mark (the child links are not touched).
    void SetSynchronized(bool a_bOn);
    bool IsSynchronized() const { return m_bSynchronized; }
    bool IsSyncFieldListBuilt() const { return m_bBuilt; }
    void SetDefaultMode(oEMode a_eMode) { m_eDefaultMode = a_eMode; }
    oEMode GetDefaultMode() const { return m_eDefaultMode; }
    const oCTVector<oSField>& GetSyncFields() const { return m_vFields; }

    // Unset when not synchronised; Disabled when the list lacks the member;
    // else the stored mode.
    oEMode GetMode(const oIMetaField* a_pMember) const;
    oEMode GetMode(std::uint32_t a_uMemberId) const;
    // Sets the mode of the member's entry; an absent member changes nothing.
    void SetMode(const oIMetaField* a_pMember, oEMode a_eMode);
    // The index of the first entry of the member; false (a_ruIndex
    // untouched) when there is none.
    bool FindSyncField(const oIMetaField* a_pMember, std::uint32_t& a_ruIndex) const;
    // Whether the member may be synchronised on an object of this class: its
    // value type is visible to the editors, it is a plain field, not marked
    // read-only for editing, writable, and its mode record (the member's,
    // else the class's or a base's) is not Disabled.
    bool IsSyncEligible(const oIMetaField* a_pMember) const;

    // Makes a_pSource the source: links this object at the front of its
    // children, then copies the Sync members from it and passes them on to
    // the descendants. Refused (false, nothing changed) for a null source,
    // when already attached or in the process-wide list, and for a source
    // that is this object or one of its descendants.
    bool AttachToSource(oISynchronizable* a_pSource);
    // Unlinks from the source's children and forgets the source; nothing
    // when there is none.
    void DetachFromSource();
    oISynchronizable* GetSource() const { return m_pSource; }

    // The process-wide list of synchronisable objects: it does not exist
    // until the first insertion, takes objects at the front, and stops
    // existing again when its last object leaves. An object runs through one
    // list with its node, this one or its source's children: an object with
    // a source, or already in the list, is refused (false); an object in the
    // list cannot be attached to a source. Objects leave it when they go.
    // Main thread only.
    static bool AddToProcessList(oISynchronizable* a_pObject);
    // Nothing for an object that is not in the list.
    static void RemoveFromProcessList(oISynchronizable* a_pObject);
    // Null while the list does not exist.
    static const oCTNodeList<oISynchronizable>* GetProcessList();
    const oCTNodeList<oISynchronizable>& GetSyncChildren() const { return m_lChildren; }
    // Whether following sources from a_pStart reaches this object (a_pStart
    // itself included).
    bool IsOnSourceChainOf(const oISynchronizable* a_pStart) const;

    // Member writes run setters, which may detach, attach or destroy any of
    // these objects. The three walks below answer false when this object was
    // destroyed meanwhile (the caller touches it no more). A descendant that
    // left its source, or went, before its turn is passed over with what
    // lies below it; one attached meanwhile is reached only when its source
    // had not been reached yet.
    //
    // Copies every eligible member whose entry is Sync from the source;
    // nothing when not synchronised or without a source (also once a write
    // detached it).
    [[nodiscard]] bool SyncFromSource();
    // For each child, in list order: its eligible Sync members from its
    // source (this object), then its own children.
    [[nodiscard]] bool SyncDescendants();
    // Copies one member down to every synchronised child that has it in
    // Sync, and on to theirs.
    [[nodiscard]] bool PropagateMember(const oIMetaField* a_pMember);
    // The object that really holds the member's value: from this object up
    // along the sources while the member is Sync.
    oISynchronizable* FindValueHolder(std::uint32_t a_uMemberId);

protected:
    // Copies one member's value from the source through reflection (the
    // member's constraints apply). Nothing when the source is not of the
    // member's class or the read gives no value.
    void CopyMemberFromSource(oIMetaField* a_pMember);

private:
    struct oSStacked;
    template <class F> [[nodiscard]] bool WalkDescendants(F&& a_fnVisit);

    oISynchronizable* m_pSource = nullptr;
    oCTVector<oSField> m_vFields;
    bool m_bSynchronized = false;
    bool m_bBuilt = false;
    oEMode m_eDefaultMode = oEMode::Sync;
    oCTNodeList<oISynchronizable> m_lChildren;
    oCLifeAnchor m_oLife;
    // Its place among its source's children: ends when it leaves them.
    oCLifeAnchor m_oSourcePlace;
};

// The reflected enumeration "Synchronization mode" (no name; Desync, Sync
// and Disabled).
oMETA_ENUM_DECLARE(oISynchronizable::oEMode);
