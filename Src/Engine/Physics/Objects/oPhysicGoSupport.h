#pragma once

#include "Engine/Physics/oIPhysicObject.h"

class oCGameObject;
class oIPhysicWorld;

// The physics world of the scene a game object is registered in; null while
// it has no scene or the scene has no physics context.
oIPhysicWorld* oGetPhysicWorldOf(const oCGameObject& a_rObject);

// The options every placed static collision of a level is made with.
inline oSStaticOptions oLevelStaticOptions()
{
    oSStaticOptions oOptions;
    oOptions.m_bKinematic = false;
    oOptions.m_bReserved = true;
    return oOptions;
}
