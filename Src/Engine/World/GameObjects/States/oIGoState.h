#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oContainerElements.h"

#include <cstdint>

class oCGameObject;

// The saved condition of one game object: a small record of plain values
// (never a pointer into the live object) that the object fills
// (oCGameObject::SaveState) and restores itself from (LoadState). Each kind
// of game object with run-time condition names its own state class
// (GetSaveStateClass); a save keeps states instead of the objects' members.
//
// Whoever creates a state owns it and destroys it with
// oDestroySerializable: a save item, a store entry, a state buffer, a
// prefab's state.
class oIGoState : public oISerializable
{
    oMETA_CLASS_DECLARE(oIGoState);

public:
    static constexpr std::uint32_t ClassId = 0x06AD6A40;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

oCONTAINER_OBJECT_POINTER(oIGoState);

// Whether an object whose GetSaveStateClass answered a_pClass keeps no
// state: null or the "void" class (id 2).
bool oIsNoGoStateClass(oIMetaClass* a_pClass);

// Restores a_pObject from a_pState when the state is of the object's state
// class or derived from it; anything else (no object, no state, an object
// that keeps no state, a stored state of another class) is left alone and
// answers false. Stored data decides which state sits where, so every
// restoration from stored states goes through here.
bool oLoadGoStateChecked(oCGameObject* a_pObject, oIGoState* a_pState);

// Makes a_rpSlot (owned, may be null) hold a state of a_pObject's state
// class: null (the old state destroyed) when the object is null or keeps no
// state; a new state when the slot is empty or holds one of another class
// (destroyed); the slot's own state otherwise, to be overwritten by the
// next capture. Returns the slot's state.
oIGoState* oPrepareGoState(oCGameObject* a_pObject, oIGoState*& a_rpSlot);

// A new state of the class (constructed through its meta class), or null
// when the class keeps no state or is no creatable state class.
oIGoState* oCreateGoState(oIMetaClass* a_pClass);

// Destroys every state of the vector and empties it.
void oDestroyGoStates(oCTVector<oIGoState*>& a_rvpStates);
// Clones of every state of a_rvpFrom (null where a clone fails or the
// source is null), appended to the empty a_rvpTo.
void oCloneGoStates(const oCTVector<oIGoState*>& a_rvpFrom, oCTVector<oIGoState*>& a_rvpTo);
