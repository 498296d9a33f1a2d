#pragma once

#include "Engine/GameObjects/oCGameObject.h"

// A game object made of others (a prefab). Scenes register the multi game
// objects of a level before its other objects.
class oCMultiGameObject : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCMultiGameObject);

public:
    static constexpr std::uint32_t ClassId = 5720;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};
