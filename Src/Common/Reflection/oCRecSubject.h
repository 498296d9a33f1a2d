#pragma once

#include "Kernel/Containers/oCTHierarchyNode.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oCTMetaValueSupplier.h"

#include <cassert>

class oIMetaField;
class oIMetaItemUserData;

// A subject reached from a parent subject through a member: a tree of these
// mirrors the path from an edited object down to a nested value. The
// displayed member names the subject; the access member reads and writes
// its value in the parent's value, at element m_iIndex (-1: the whole
// value). Without access member the subject's own variant is the value.
//
// Children are linked newest first and are not owned; a subject that goes
// away unlinks itself from its parent and detaches its children.
//
// A linked subject is address-bound: its parent, siblings and children hold
// its address. Subjects kept by value in engine vectors (AppendSubjects),
// which move their elements as raw bytes, must stay unlinked while there;
// link copies of them, or pointers, instead. The relocation hook checks it.
class oCRecSubject : public oCSubject, public oCTHierarchyNode<oCRecSubject>
{
public:
    // Empty: no value, no aspect, context 0, no members, index -1.
    oCRecSubject() = default;
    // Displayed and access member both a_pMember.
    oCRecSubject(const oCVariant& a_rValue, oIMetaAspect* a_pAspect, std::int32_t a_iContext, oIMetaField* a_pMember,
                 std::int32_t a_iIndex);
    // Value, aspect, context, members and index; not the tree links.
    oCRecSubject(const oCRecSubject& a_rOther);
    oCRecSubject& operator=(const oCRecSubject& a_rOther);
    ~oCRecSubject() override;

    // The access member's own adapter for the interface comes first: the
    // member's first user-data record of the interface's identifier, when
    // its adapter belongs to the subject's aspect; otherwise as oCSubject.
    void* GetAccess(oIMetaClass* a_pInterface, bool a_bWithBases) override;

    // Links a_pChild (no parent, unlinked) in front of the children and
    // reads its value: its access member's GetValue on this subject's
    // value, at the child's index, with this subject's context.
    void AddChild(oCRecSubject* a_pChild);
    // Fills a_rOut with the value: through the access member from the
    // parent's value, else a copy of the own variant (Assign).
    void GetValue(oCVariant& a_rOut);
    // Writes a_rIn through the access member into the parent's value (with
    // the member's constraints) and then into every owning ancestor: an
    // ancestor holding an owned copy (a property getter's result) writes it
    // back into its own parent, up to the root. False, writing nothing, for
    // a subject without access member or parent, or whose member is Native
    // or not writable, and for an empty a_rIn. A setter may destroy or
    // rebuild subjects of the tree (an editor showing the value): the write
    // stops at a parent that went (destroyed, also with another subject
    // built in its storage), reading nothing of it.
    bool SetValue(const oCVariant& a_rIn);
    // The displayed member's GetArraySize on the parent's value; -1 without
    // displayed member, without parent or when the parent holds no value.
    std::int32_t GetArraySize();
    // The displayed member's display name; without one the value type's
    // when there is a value; else the empty text.
    const oCTString<char>& GetDisplayName();
    // The parent's path and a_szSeparator (when there is a parent), then the
    // display name.
    void AppendPath(oCTString<char>& a_rOut, const char* a_szSeparator);
    // "{", each ancestor's display name from the root down followed by
    // ".", the own display name, "}"; appended.
    void FormatPath(oCTString<char>& a_rOut);
    void FormatPath(oCTString<char16_t>& a_rOut);
    // With access member: its icon record, else its value type's. Without:
    // the aspect's icon record unless the aspect is the value type's default
    // aspect, else the value type's. Null when none.
    oIMetaItemUserData* GetIconUserData();
    // The value suppliers of the first access member, from this subject up
    // through the ancestors that have one, whose pair is not empty; else a
    // shared empty pair.
    const oSMetaValueSupplierPair& GetValueSupplierPair();
    // Releases the value; no aspect; displayed member a_pMember; no access
    // member; index -1; context 0. Tree links unchanged.
    void Reset(oIMetaField* a_pMember);
    // The value copied (Assign), the aspect (the value type's default when
    // null), both members a_pMember, the index, context 0.
    void Init(const oCVariant& a_rValue, oIMetaAspect* a_pAspect, oIMetaField* a_pMember, std::int32_t a_iIndex);

    // An engine vector moved this subject's bytes: only an unlinked subject
    // may be moved (see above).
    void OnRelocated()
    {
        assert(!oCSubject::IsLinked() && !oCTHierarchyNode<oCRecSubject>::IsLinked() && !m_pParent &&
               m_oChildren.IsEmpty() && !m_oLife.IsGuarded() && "a linked subject was moved by an engine vector");
    }

    oIMetaField* m_pDisplayedMember = nullptr;
    oIMetaField* m_pAccessMember = nullptr;
    std::int32_t m_iIndex = -1;

private:
    oCLifeAnchor m_oLife; // a write learns through it that a setter destroyed this subject
};
