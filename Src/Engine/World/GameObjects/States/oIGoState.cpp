/*
 * Creates, matches, copies and destroys the saved states of game objects under one rule: the state
 * class an object reports decides which state it may hold. Capturing goes through oPrepareGoState,
 * which reuses the slot's state or replaces it through oCreateGoState. Restoring goes through
 * oLoadGoStateChecked, which compares classes before the object sees the state.
 */
#include "Engine/World/GameObjects/States/oIGoState.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGoState, oIGoState::ClassId, oISerializable, oEMetaRoute::Virtual)

void oIGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("GameObject State"));
}

bool oIsNoGoStateClass(oIMetaClass* a_pClass)
{
    return !a_pClass || a_pClass == oMetaClassNotCreated() || a_pClass->GetId() == 2;
}

bool oLoadGoStateChecked(oCGameObject* a_pObject, oIGoState* a_pState)
{
    if (!a_pObject || !a_pState)
        return false;
    oIMetaClass* pClass = a_pObject->GetSaveStateClass();
    if (oIsNoGoStateClass(pClass) || !a_pState->GetMetaClass()->IsKindOf(pClass))
        return false;
    a_pObject->LoadState(a_pState);
    return true;
}

oIGoState* oCreateGoState(oIMetaClass* a_pClass)
{
    if (oIsNoGoStateClass(a_pClass) || !a_pClass->IsKindOf(oIGoState::GetStaticMetaClass()))
        return nullptr;
    oISerializable* pObject = oCreateSerializable(a_pClass);
    auto* pState = dynamic_cast<oIGoState*>(pObject);
    // When the created object is no oIGoState the cast gives null, and pObject is then the only
    // pointer left to destroy it by.
    if (!pState)
        oDestroySerializable(pObject);
    return pState;
}

oIGoState* oPrepareGoState(oCGameObject* a_pObject, oIGoState*& a_rpSlot)
{
    oIMetaClass* pClass = a_pObject ? a_pObject->GetSaveStateClass() : nullptr;
    if (oIsNoGoStateClass(pClass))
    {
        oDestroySerializable(a_rpSlot);
        a_rpSlot = nullptr;
        return nullptr;
    }
    // Exact class equality, unlike the IsKindOf test when loading: a state of a derived class is
    // replaced here, not reused.
    if (a_rpSlot && a_rpSlot->GetMetaClass() == pClass)
        return a_rpSlot;
    oDestroySerializable(a_rpSlot);
    a_rpSlot = oCreateGoState(pClass);
    return a_rpSlot;
}

void oDestroyGoStates(oCTVector<oIGoState*>& a_rvpStates)
{
    for (oIGoState* pState : a_rvpStates)
        oDestroySerializable(pState);
    a_rvpStates.Clear();
}

void oCloneGoStates(const oCTVector<oIGoState*>& a_rvpFrom, oCTVector<oIGoState*>& a_rvpTo)
{
    for (oIGoState* pState : a_rvpFrom)
    {
        oISerializable* pClone = pState ? DuplicateObject(pState) : nullptr;
        auto* pCloneState = dynamic_cast<oIGoState*>(pClone);
        if (!pCloneState)
            oDestroySerializable(pClone);
        // Null is added as well, so indices keep matching the source: {A, null, B} becomes {A',
        // null, B'}.
        a_rvpTo.Add(pCloneState);
    }
}
