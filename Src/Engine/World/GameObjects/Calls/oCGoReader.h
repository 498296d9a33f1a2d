#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"

#include <cstdint>

class oCGameObject;
class oCVariant;
class oIMetaClass;
class oIMetaMember;
class oISerializer;
struct oSCheckReport;

// Reads one reflected member (method, attribute or property, by member
// identifier) of a game object designated by a pointer. It holds the
// pointer and relays its scope queries to the owner it is attached to
// (Init, which sets the relay target). Follows its holder: Init, Link at registration,
// Resolve after it, Unlink at unregistration. After a change of path a
// member every game object has survives; any other is found again in the
// new target's class. A method is read by calling it with no argument, so
// a method that takes parameters is never read.
class oCGoReader : public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCGoReader);

public:
    static constexpr std::uint32_t ClassId = 8339;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoReader();
    // Member identifier, declared class and path; no owner, unresolved.
    oCGoReader(const oCGoReader& a_rOther);
    oCGoReader& operator=(const oCGoReader&) = delete;
    ~oCGoReader() override = default;

    // The owner queries go to and a word the holder keeps with the reader;
    // the pointer is set up again for this reader with its path (a held
    // target is dropped first).
    void Init(oIGoPtrOwner* a_pOwner, void* a_pValue);
    void* GetValue() const { return m_pValue; }

    bool IsSet() const { return m_uMemberId != 0; }
    bool IsResolved() const { return m_pTarget.GetTarget() && m_pMember; }
    // Linked; the pointer looked up when it has no target; then the member.
    void Link();
    // Resolve of the pointer; when the target changed the member is found
    // again. Answers the member.
    oIMetaMember* Resolve();
    void Unlink();
    // Forgets the pointer entirely (path included), the member and the owner.
    void Clear();
    void RefreshMember();
    // The member's value of the target (a method's result) into a_rValue;
    // false, a_rValue unchanged, while unresolved.
    bool Read(oCVariant& a_rValue) const;
    // "<not found>" when the path finds nothing now, the path ("level:"
    // paths by name), "." and the member's name.
    void AppendLabel(oCString& a_rsOut) const;
    // Level 0: the pointer's scene-scope and empty or not-found messages
    // ("<context> <label> target error"), then "method not found" when the
    // object the path finds has no member of the identifier, or "method not
    // set" (severity 2, on a_pObject).
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject,
                   const oSStringRef& a_rContext) const;

    // A u32 (0), the declared class's identifier (0 for none), the member
    // identifier, the pointer.
    bool Serialize(oISerializer& a_rSerializer);

    void OnGoPtrUnlinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer) override;

    oIMetaMember* GetMember() const { return m_pMember; }
    bool IsLinked() const { return m_bLinked; }

    std::uint32_t m_uMemberId = 0; // 0: not set
    oIMetaClass* m_pDeclaredClass = nullptr;
    oCTGoPtr<oCGameObject> m_pTarget;

private:
    // The method, else the attribute, else the property of the identifier
    // in the class of a_pObject's (else the pointer's target class).
    oIMetaMember* FindMember(const oCGameObject* a_pObject) const;

    oIMetaMember* m_pMember = nullptr;
    void* m_pValue = nullptr;
    bool m_bLinked = false;
};
