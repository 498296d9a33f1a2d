/*
 * Keeps the per-scene object lists free of duplicates by searching before adding. The scene is
 * read from the object on each call, so leaving has to happen while the object still points to the
 * scene it entered.
 */
#include "Engine/World/GameObjects/Standard/oStandardGoLists.h"

#include "Engine/World/GameObjects/oCGameObject.h"

void oEnterSceneGoList(oCGameObject* a_pObject, oESceneGoList a_eList)
{
    if (!a_pObject || !a_pObject->GetScene())
        return;
    oCTVector<oCGameObject*>& rvpList = a_pObject->GetScene()->GetGoList(a_eList);
    if (!rvpList.Find(a_pObject))
        rvpList.Add(a_pObject);
}

void oLeaveSceneGoList(oCGameObject* a_pObject, oESceneGoList a_eList)
{
    if (a_pObject && a_pObject->GetScene())
        a_pObject->GetScene()->GetGoList(a_eList).Remove(a_pObject);
}

bool oIsInSceneGoList(const oCGameObject* a_pObject, oESceneGoList a_eList)
{
    return a_pObject && a_pObject->GetScene() &&
           a_pObject->GetScene()->GetGoList(a_eList).Find(const_cast<oCGameObject*>(a_pObject));
}
