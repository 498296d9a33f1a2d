#pragma once

#include "Engine/World/GameObjects/Pointers/oIGoPtr.h"

class oCGameObject;
class oIGameCall;

// The target of a call's pointer, looked up now when the pointer has a path
// and no target yet (a call may run before its holder's registration pass
// found it).
oCGameObject* oResolveCallPointer(oIGoPtr& a_rPointer);
// The game object a call's check messages go to: the given one, else the
// object holding the call's signal (null when that is no game object).
oCGameObject* oCallCheckObject(const oIGameCall& a_rCall, oCGameObject* a_pObject);
