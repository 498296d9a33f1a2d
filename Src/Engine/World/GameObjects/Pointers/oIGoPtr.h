#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <concepts>
#include <cstdint>

class oCGameObject;
class oISerializer;

// A game-object pointer: designates another game object by a path ("scope:
// name", see oGoPtrPath.h) instead of an address. The path is what object
// files store; the object is found through the pointer's owner while the
// owner is registered in a running scene. Pointers are members embedded in
// their owners; a pointer without owner never finds anything.
//
// States: unlinked (construction, copies, loading); linked, with or without
// a target (Link, at the owner's registration); Resolve looks a linked
// pointer up again (the owner's post-registration pass, and again whenever
// the scene adds levels), except "level:" paths, which Link alone finds;
// Unlink (the owner's unregistration) drops the target. Whenever an owner is
// present, every gain of a target is followed by exactly one OnGoPtrLinked
// and every loss preceded by exactly one OnGoPtrUnlinked, except through
// Clear, which forgets without telling. A pointer that holds a target is
// entered in the target's holders (oCGoPtrHolders): when the target leaves
// its scene or is destroyed the pointer lets go of it (no target, linked
// mark kept) and its owner hears OnGoPtrUnlinked (reason Link), so no
// pointer ever names a freed object.
//
// The declared class serves the checks, the editor and reflection; the
// look-up does not test it. Copies never share the target or the linked
// mark. Assignment adopts the other pointer's path (ChangePath). Main thread
// only.
class oIGoPtr
{
    oMETA_CLASS_DECLARE(oIGoPtr);

public:
    static constexpr std::uint32_t ClassId = 0x022E97D6;
    // Copy-constructs a pointer of the dynamic type that answered it at the
    // destination; nothing for a null destination.
    using oFnCopyConstruct = void (*)(void* a_pDestination, const oIGoPtr& a_rSource);

    static void RegisterMembers(oCMetaClass* a_pClass);

    // Declared class oCGameObject, no owner, the default path.
    oIGoPtr();
    explicit oIGoPtr(oIMetaClass* a_pDeclaredClass);
    // The path the scope gives (oEGoPtrScope).
    oIGoPtr(oIMetaClass* a_pDeclaredClass, oIGoPtrOwner* a_pOwner, oEGoPtrScope a_eScope);
    // The source's owner and path; unlinked.
    oIGoPtr(oIMetaClass* a_pDeclaredClass, const oIGoPtr& a_rSource);
    // Declared class, owner and path; unlinked.
    oIGoPtr(const oIGoPtr& a_rOther);
    oIGoPtr& operator=(const oIGoPtr& a_rOther)
    {
        ChangePath(a_rOther);
        return *this;
    }

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return ClassId; }
    // A held target is dropped first (OnGoPtrUnlinked, reason Link).
    virtual ~oIGoPtr();
    // Null here and for oCTGoPtr<T>; oCTGoPtrImpl<T> answers its own.
    virtual oFnCopyConstruct GetCopyConstructFunction() const { return nullptr; }

    // --- Linking ------------------------------------------------------------
    // Marks the pointer linked; without a target and with a path, looks the
    // path up and, when found, keeps the object and tells the owner with the
    // reason. Returns the target (null when none).
    oCGameObject* Link(oEGoPtrLinkReason a_eReason);
    // Drops a target (OnGoPtrUnlinked, reason Link); clears linked.
    void Unlink();
    // The target is going: drops it (OnGoPtrUnlinked, reason Link). Linked
    // stays as it is, so a later Resolve may find another object by the
    // path.
    void ForgetTarget() { DropTarget(oEGoPtrLinkReason::Link); }
    // A linked pointer whose path does not start with "level:" looks its
    // path up again; another object than the target is swapped in (unlinked,
    // then linked, reason Resolve). True when the target changed.
    bool Resolve();
    // Adopts the other pointer's path (nothing when equal); a linked pointer
    // drops its target and links again, reason PathChanged. Owner, class and
    // target of the other pointer play no part.
    void ChangePath(const oIGoPtr& a_rOther);
    // Drops a target (reason Link), then takes the path. Linked stays as it
    // is; nothing is looked up.
    void SetPath(const oSStringRef& a_rPath);
    // Drops a target (reason Link), then the default path.
    void Reset();
    void ResetToClass(oIMetaClass* a_pDeclaredClass);
    // Store the fields only: no notification, no look-up.
    void SetOwner(oIGoPtrOwner* a_pOwner) { m_pOwner = a_pOwner; }
    void SetDeclaredClass(oIMetaClass* a_pDeclaredClass) { m_pMetaClass = a_pDeclaredClass; }
    void Init(oIGoPtrOwner* a_pOwner, oIMetaClass* a_pDeclaredClass);
    // Forgets target, owner and class and empties the path without telling
    // anyone; linked is untouched. Only before the pointer is set up again.
    void Clear();
    // The relocation hook of engine vectors: a pointer whose bytes moved
    // tells its target's holders where it is now.
    void OnRelocated();

    // --- Queries ------------------------------------------------------------
    // The object the path names through the owner; false and null when the
    // path names nothing or there is no owner. The pointer is not changed.
    bool LookUpPath(oCGameObject*& a_rpOut, const oSStringRef& a_rPath) const;
    oCGameObject* LookUp() const;
    oCGameObject* LookUp(const oSStringRef& a_rPath) const;

    oCGameObject* GetTarget() const { return m_pTarget; }
    oIGoPtrOwner* GetOwner() const { return m_pOwner; }
    oIMetaClass* GetDeclaredClass() const { return m_pMetaClass; }
    const oCString& GetPath() const { return m_sPath; }
    bool IsLinked() const { return m_bResolved; }

    // "scene", "level" or "sib" for those prefixes, the text before the
    // first colon, else the default scope.
    oCString GetScope() const;
    oCString GetName() const;
    // Not empty and not ending with a colon.
    bool IsSet() const;
    bool IsEmpty() const { return !IsSet(); }
    bool HasScope(const oSStringRef& a_rScope) const;
    bool IsLevelPath() const;
    bool IsScenePath() const;
    bool IsSiblingPath() const;
    // The target's class, else the class of the object the path finds, else
    // the one a UI extender lists, else the declared class.
    oIMetaClass* GetTargetClass() const;
    // Whether the owner lists a context named like the path's scope.
    bool IsScopeLoaded() const;
    // The class a registered UI extender lists for the path's scope and
    // name; false when none does. a_ppClass may be null.
    bool FindInUiExtenders(oIMetaClass** a_ppClass) const;

    // Paths only.
    bool operator==(const oIGoPtr& a_rOther) const;
    bool operator!=(const oIGoPtr& a_rOther) const { return !(*this == a_rOther); }

    // --- Persistence and checks ---------------------------------------------
    // An Int32 version (2 written) and the path, both without key. Reading
    // version 1 turns "-- None --" and the empty text into the default path.
    // The pointer stays unlinked.
    bool Serialize(oISerializer& a_rSerializer);
    // No not-found message is due.
    bool CanResolve() const;
    // A set "scene:" path whose name the owner also finds in "level".
    bool IsSceneTargetInLevel() const;
    // Check messages; each returns the entry added, or null. a_rContext is
    // the holder's text; a_pObject the game object concerned.
    oSCheckReport::oSEntry* ReportEmpty(oSCheckReport& a_rReport, const oSStringRef& a_rContext,
                                        oCGameObject* a_pObject) const;
    oSCheckReport::oSEntry* ReportNotFound(oSCheckReport& a_rReport, const oSStringRef& a_rContext,
                                           oCGameObject* a_pObject) const;
    oSCheckReport::oSEntry* ReportSceneScope(oSCheckReport& a_rReport, oCGameObject* a_pObject) const;

    // --- Process-wide defaults ----------------------------------------------
    // The path a new pointer without scope starts with (empty at start).
    static const oCString& GetDefaultPath();
    // The scope GetScope answers for a path without a usable scope: the one
    // SetDefaultScope named, "level" while none is named.
    static oSStringRef GetDefaultScope();
    // "level" -> default path "level:", "sib" -> "sib:", any other name
    // "scene:", the empty name -> the empty path; the prefix is the name and
    // a colon. Nothing in the engine calls it.
    static void SetDefaultScope(const oSStringRef& a_rScope);
    static const oCString& GetDefaultPrefix();

protected:
    // Drops a held target: owner told with the reason, target forgotten.
    void DropTarget(oEGoPtrLinkReason a_eReason);
    void SetInitialPath(oEGoPtrScope a_eScope);

    oIMetaClass* m_pMetaClass = nullptr;
    oCGameObject* m_pTarget = nullptr;
    oIGoPtrOwner* m_pOwner = nullptr;
    oCString m_sPath;
    // Linked: set by Link, cleared by Unlink.
    bool m_bResolved = false;

private:
    friend class oCGoPtrHolders;
    // Whether a found object may be taken (not while it lets its holders
    // go, nor once it is being destroyed).
    static bool MayTake(const oCGameObject* a_pObject);
    // Holds the object and enters the target's holders; the owner is not
    // told here.
    void TakeTarget(oCGameObject* a_pObject);
    // Leaves the target's holders; the target itself stays set.
    void LeaveTarget();
    // From the target's holders: the target goes. Forgets it, then tells
    // the owner (reason Link).
    void ReleaseTarget();

    // The number the target's holders know this pointer by; 0 without one.
    // It lies in the padding after m_bResolved.
    std::uint32_t m_uHolderToken = 0;
};

// The text of a game-object pointer in messages ("Target is not resolved :
// {0}"): the path, then the name of the declared target class in
// parentheses, "Door01(oCGameObject)"; an empty path gives the parenthesised
// class name alone. Appends to a_rsOut.
void oFormatGoPtrArg(const oIGoPtr& a_rPointer, oCString& a_rsOut);

// Pointers (typed ones too) format through "{}" as oFormatGoPtrArg writes
// them; the format spec plays no part.
template<class V>
    requires std::derived_from<V, oIGoPtr>
struct oTFormatArg<V>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec&)
    {
        oFormatGoPtrArg(*static_cast<const V*>(a_pValue), a_rsOut);
    }
};
