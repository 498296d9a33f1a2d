#pragma once

#include "Common/Kernel/Containers/oCTVector.h"

class oIMetaClass;

// A cinematic, as far as the blocs that act on entities need it: the list
// of the objects that own it (an entity component's settings in a template,
// a runtime entity component in a scene), each with its class, in the order
// they were added. The timeline itself (blocs, duration, context) is not
// here yet. Main thread only.
class oCCinematic
{
public:
    struct oSOwner
    {
        void* m_pObject = nullptr;
        oIMetaClass* m_pClass = nullptr;
        bool operator==(const oSOwner&) const = default;
    };

    // Null objects or classes are not listed; an owner already listed is not
    // listed twice.
    void AddOwner(void* a_pObject, oIMetaClass* a_pClass);
    void RemoveOwner(void* a_pObject);
    const oCTVector<oSOwner>& GetOwners() const { return m_vOwners; }

private:
    oCTVector<oSOwner> m_vOwners;
};
