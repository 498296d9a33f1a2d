#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Memory/oIBase.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oISerializer;
class oISerializerPostLoad;
struct oSClassRenameContext;

// Every persistent engine object. Serialize walks the object's fields
// against a serializer; the same body serves the text and binary savers and
// loaders and the dependency pass that runs before a save.
//
// Loaders build objects through their meta class and hand them around as
// oISerializable*, so a serialisable class must have oISerializable on its
// first (primary) base path: the object's address and its oISerializable
// address are the same.
class oISerializable : public oIBase
{
    oMETA_CLASS_DECLARE(oISerializable);

public:
    static constexpr std::uint32_t ClassId = 1941868;

    ~oISerializable() override = default;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    // Reads or writes the fields; stops at the first false and passes it up.
    // The default stores nothing and succeeds.
    virtual bool Serialize(oISerializer& a_rSerializer);
    // Called while loading when a stored class of the object's chain does
    // not match the registered one. The default takes a stored "oIObject"
    // of version 1.0 as "oIApiObject"; anything else is refused.
    virtual bool FixupClassName(oSClassRenameContext& a_rContext);
    // Run once after a whole load when NeedsPostLoad answers true.
    virtual void OnPostLoad(oISerializerPostLoad& a_rSerializer);
    virtual bool NeedsPostLoad() const { return false; }
    // Appends the meta class's label, or its name when it has no label.
    virtual void AppendLabel(oCTString<char>& a_rOut) const;

    static void RegisterMembers(oCMetaClass* a_pClass);

private:
    friend class oISerializer;
    // What a loader notes on the object while it reads it, checked against
    // the loader's own lists before it is trusted (a stale mark, or another
    // load's, is harmless): the object's entry in the object table of the
    // load that created it, and the stamp of the last load that listed it
    // for OnPostLoad (0: none). A copy of an object starts without them.
    // The anchor ends with the object: the post-load pass passes over an
    // object a hook destroyed (or built again in its storage).
    struct oSLoadMarks
    {
        std::uint32_t m_uTableEntry = UINT32_MAX;
        std::uint32_t m_uPostLoadStamp = 0;
        oCLifeAnchor m_oLife;

        oSLoadMarks() = default;
        oSLoadMarks(const oSLoadMarks&) {}
        oSLoadMarks& operator=(const oSLoadMarks&) { return *this; }
    };
    oSLoadMarks m_oLoadMarks;
};

// Destroys an object built through its meta class (virtual destructor, then
// the aligned block is freed). Null is ignored.
void oDestroySerializable(oISerializable* a_pObject);
// Whether objects of the class can be created by a loader: a registered
// class deriving from oISerializable, not abstract, with storage.
bool oIsCreatableSerializableClass(oIMetaClass* a_pClass);
// A new default object of the class, or null when the class cannot be
// created (oIsCreatableSerializableClass) or no memory is left.
oISerializable* oCreateSerializable(oIMetaClass* a_pClass);
// The same for a class known at compile time: a new T, or null.
template<class T>
T* oTCreateSerializable()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}
