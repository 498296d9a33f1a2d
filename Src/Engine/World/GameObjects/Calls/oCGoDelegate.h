#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"

#include <cstdint>

class oCGameObject;
class oCVariant;
class oIMetaMethod;
class oISerializable;
class oISerializer;
struct oSCheckReport;

// Names one reflected method of a game object (or of one of its numbered
// sub-objects) so that level data can call it: a game-object pointer and a
// 32-bit member identifier, found at run time in the reflection data of the
// target's class and its bases. Invoke passes no argument and refuses a
// method that takes parameters like a missing one; InvokeWithFloat passes
// one float and refuses any other signature.
//
// The holder (a call or a test) sets itself as owner (SetOwner): the
// delegate owns its pointer and answers the pointer's scope queries through
// the holder. It invokes only while linked (between the holder's Link and
// Unlink), since it needs the resolved target.
class oCGoDelegate : public oIGoPtrOwner
{
    oMETA_CLASS_DECLARE(oCGoDelegate);

public:
    static constexpr std::uint32_t ClassId = 8331;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoDelegate();
    // Method, path and sub-object; no holder, unlinked.
    oCGoDelegate(const oCGoDelegate& a_rOther);
    oCGoDelegate& operator=(const oCGoDelegate&) = delete;
    ~oCGoDelegate() override = default;

    // The holder; the pointer is rebuilt for this delegate with its path
    // (a held target is dropped first; an unset path becomes the default).
    void SetOwner(oIGoPtrOwner* a_pOwner);
    oIGoPtrOwner* GetOwner() const { return m_pOwner; }
    // Forgets the pointer entirely (target, owner, class, path) and the
    // holder, telling no one.
    void Clear();

    // A u32 version (3; absent before format minor 9: version 0), the
    // method, the sub-object index from version 3, the pointer, an unused
    // bool from version 1.
    bool Serialize(oISerializer& a_rSerializer);

    // The first method of identifier a_uMethodId registered on a class,
    // searched from the class up through its bases, each class's own
    // methods in registration order. The class is the sub-object's when one
    // is given; otherwise the pointer's target class: the resolved target's,
    // else that of the object its path finds now (nothing is stored), else
    // the class a registered catalogue lists under the path's scope and
    // exact name, else the pointer's declared class. Identifier 0 is
    // searched like any other.
    static oIMetaMethod* FindMethod(const oIGoPtr& a_rTarget, oISerializable* a_pSubObject,
                                    std::uint32_t a_uMethodId);
    // That search with this delegate's pointer and method; null for method 0.
    oIMetaMethod* FindMethod(oISerializable* a_pSubObject = nullptr) const;
    // A resolved target, a non-zero method, the sub-object present (when
    // one is named) and the method found on it or on the target.
    bool IsValid() const;
    // IsValid, and the method takes no parameters.
    bool CanInvoke() const;
    // Calls the method on the sub-object or the target, with no argument;
    // the result (when a_pResult is given and the method returns one) goes
    // to a_pResult. False, nothing called, when CanInvoke is false.
    bool Invoke(oCVariant* a_pResult);
    // IsValid, and the method takes exactly one float parameter.
    bool CanInvokeWithFloat() const;
    // Calls such a method with the value (the argument does not own it) and
    // no result. False, nothing called, when CanInvokeWithFloat is false.
    bool InvokeWithFloat(float a_fValue);

    // The holder's registration: link (look up when unresolved), unlink,
    // relink (unlink, link).
    void Link();
    void Unlink();
    void Relink();

    // "<not found>" when the path finds nothing now, the path ("level:"
    // paths by name), ".sub-object" when one is selected, "." and the
    // method's name when found.
    void AppendLabel(oCString& a_rsOut) const;
    // Level 0 only: the pointer's messages with the context "<caption>
    // <label> target error", then, with a target, "Sub Object Invalid",
    // "method not found" or "method not set" (severity 2, on a_pObject).
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject,
                   const oSStringRef& a_rCaption) const;

    // The scope queries go to the holder; link notices are ignored.
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) override;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override;

    bool IsLinked() const { return m_bLinked; }

    std::uint32_t m_uMethodId = 0; // 0: no method
    oCTGoPtr<oCGameObject> m_pTarget;
    std::int32_t m_iSubObject = -1; // -1: the target itself

private:
    oISerializable* GetSubObject() const;

    oIGoPtrOwner* m_pOwner = nullptr;
    bool m_bLinked = false;
};
