#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cstdint>

class oCGameObject;

// Pointers are stored in containers through their own Serialize (version,
// path); a new element is a free pointer without owner.
oCONTAINER_SELF(oCTGoPtrImpl<oCGameObject>);

// A member holding any number of pointers that share one owner and one
// declared class (the objects a detector watches, the render settings a zone
// blends). Stored as an array of paths.
//
// Life cycle, as its holder drives it: SetOwner once the holder exists (or
// after loading), LinkAll at the holder's registration, ResolveAll after it,
// UnlinkAll at its unregistration, CheckAll in its data check. Elements
// added while the list is linked stay unlinked until the next LinkAll.
// Elements keep no order or uniqueness of paths.
class oCGoPtrList : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGoPtrList);

public:
    static constexpr std::uint32_t ClassId = 286099591;
    using oCElement = oCTGoPtrImpl<oCGameObject>;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    // Empty, not linked, no class, no owner.
    oCGoPtrList() = default;
    // Copies of the elements (path, owner, class; unlinked), the linked
    // mark, the class and the owner.
    oCGoPtrList(const oCGoPtrList& a_rOther);
    oCGoPtrList& operator=(const oCGoPtrList&) = delete;
    // Clear.
    ~oCGoPtrList() override;

    // The elements' stored forms in container form ("Vector.Length", at most
    // 1,000,000). Reading replaces the elements and, when the list has an
    // owner, binds them to it with their loaded paths.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Stores owner and class and binds every element to them, keeping its
    // path: the element is forgotten without notification, built again for
    // the owner with the class, and given its path back. Elements come out
    // unlinked.
    void SetOwner(oIGoPtrOwner* a_pOwner, oIMetaClass* a_pDeclaredClass);
    // The same with the class oCGameObject.
    void SetOwner(oIGoPtrOwner* a_pOwner);
    // Append one element bound to the list's owner and class, with the
    // pointer's path or the path; unlinked.
    oCElement* Add(const oIGoPtr& a_rPointer);
    oCElement* AddPath(const oSStringRef& a_rPath);
    // Every element linked (reason Link); the list is marked linked.
    void LinkAll();
    // Every element drops its target (reason Link) and is unlinked.
    void UnlinkAll();
    // Resolve on every element, in order.
    void ResolveAll();
    // At check level 0, ReportEmpty of every element with the context and
    // object; nothing at other levels.
    void CheckAll(std::uint32_t a_uLevel, oSCheckReport& a_rReport, const oSStringRef& a_rContext,
                  oCGameObject* a_pObject) const;
    // Exchanges the paths of two elements with SetPath (each drops its
    // target, reason Link; linked marks stay; nothing is looked up).
    void Swap(std::uint32_t a_uA, std::uint32_t a_uB);
    // Destroys every element (linked ones tell their owner) and frees the
    // storage.
    void Clear();

    std::uint32_t Count() const { return m_vPtrs.Count(); }
    oCElement& operator[](std::uint32_t a_uIndex) { return m_vPtrs[a_uIndex]; }
    const oCElement& operator[](std::uint32_t a_uIndex) const { return m_vPtrs[a_uIndex]; }
    bool IsLinked() const { return m_bAllResolved; }
    oIGoPtrOwner* GetOwner() const { return m_pOwner; }
    oIMetaClass* GetDeclaredClass() const { return m_pMetaClass; }

private:
    void Bind(oCElement& a_rElement);

    oCTVector<oCElement> m_vPtrs;
    bool m_bAllResolved = false;
    oIMetaClass* m_pMetaClass = nullptr;
    oIGoPtrOwner* m_pOwner = nullptr;
};

// A list whose one-argument SetOwner binds with T's class. Exists for
// oCGameObject and, with their classes, the render-settings objects.
template <class T> class oCTGoPtrList : public oCGoPtrList
{
public:
    using oCGoPtrList::SetOwner;
    void SetOwner(oIGoPtrOwner* a_pOwner) { oCGoPtrList::SetOwner(a_pOwner, T::GetStaticMetaClass()); }
    // The element's target when it is a T, else null: a path read from a
    // file may name an object of any class.
    T* GetTarget(std::uint32_t a_uIndex) const { return dynamic_cast<T*>((*this)[a_uIndex].GetTarget()); }
};
