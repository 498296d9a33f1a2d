#pragma once

#include "Engine/World/Scene/oCGameScene.h"

class oCGameObject;

// Enters the object at the end of its scene's list; nothing without a
// scene or when it is listed already.
void oEnterSceneGoList(oCGameObject* a_pObject, oESceneGoList a_eList);
// Takes the object out of its scene's list; nothing when it is not listed.
void oLeaveSceneGoList(oCGameObject* a_pObject, oESceneGoList a_eList);
// Whether the object is in its scene's list.
bool oIsInSceneGoList(const oCGameObject* a_pObject, oESceneGoList a_eList);
