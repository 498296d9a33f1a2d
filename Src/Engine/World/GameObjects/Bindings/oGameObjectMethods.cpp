// The published methods of the game-object classes built so far, one
// registration per class, each run from the class's RegisterMembers. The
// names, identifiers, labels and order come from the method table
// (oGoMethodTable.cpp); a registration only binds the member functions, in
// the table's order.

#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/GameObjects/Standard/oCLocalTransformGo.h"
#include "Engine/World/GameObjects/Standard/oCTimerGo.h"
#include "Engine/World/GameObjects/Values/oCExternalValuesGo.h"
#include "Engine/World/GameObjects/oCMultiGameObject.h"

void oCMultiGameObject::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCMultiGameObject;
    // The text equals the class text in the first column of this class's table rows, case
    // included.
    oCGoMethodRegistrar oMethods(a_pClass, "oCMultiGameObject");
    // The template arguments are the class, the result, then the parameters: const char* in and
    // oCGameObject* out, which the row describes as Text and GameObjectPtr.
    oMethods.Add<C, oCGameObject*, const char*>(&C::Sc_FindGo);
    oMethods.Add<C, void>(&C::Sc_AddToScene);
    oMethods.Add<C, void>(&C::Sc_RemoveFromScene);
}

void oCTimerGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCTimerGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCTimerGo");
    // const C goes with the Const() in the method's row; methods whose row lacks it are bound
    // through plain C.
    oMethods.Add<const C, bool>(&C::Sc_IsRunning);
    oMethods.Add<C, void>(&C::Sc_Begin);
    oMethods.Add<const C, unsigned int>(&C::Sc_GetRunLoopsTotal);
    oMethods.Add<const C, unsigned int>(&C::Sc_GetRunLoopsDone);
    oMethods.Add<const C, unsigned int>(&C::Sc_GetRunLoopsLeft);
    oMethods.Add<C, void>(&C::Sc_End);
    // Bound a second time because the table has two rows for it, 0x1FB2 and 0x1FBD. Rows are taken
    // in order, so without this line Sc_AddRunLoopsLeft would meet the row 0x1FBD.
    oMethods.Add<const C, bool>(&C::Sc_IsRunning);
    // Takes the eighth row, whose identifier 0x1FBC also stands on the row of Sc_End.
    oMethods.Add<C, int, int>(&C::Sc_AddRunLoopsLeft);
}

void oCBasicSignalGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCBasicSignalGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCBasicSignalGo");
    // The rows set the order, not the identifiers: 0x1FAB comes before 0x1FA8.
    oMethods.Add<C, void, bool>(&C::Sc_SetEnabled);
    oMethods.Add<C, void>(&C::Sc_Enable);
    oMethods.Add<C, void>(&C::Sc_Disable);
    oMethods.Add<C, void>(&C::Sc_Trigger);
}

void oCDetectorGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCDetectorGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCDetectorGo");
    oMethods.Add<C, void>(&C::Sc_EnableDetection);
    oMethods.Add<C, void>(&C::Sc_DisableDetection);
    // Returns a value but is bound through plain C, as its row has no Const().
    oMethods.Add<C, bool>(&C::Sc_ContainsTarget);
    oMethods.Add<C, oCTypedPtr>(&C::Sc_GetFirstTarget);
}

void oCLocalTransformGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCLocalTransformGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCLocalTransformGo");
    oMethods.Add<C, bool>(&C::Sc_IsActive);
    oMethods.Add<C, void>(&C::Sc_ToggleActivation);
    oMethods.Add<C, void, bool>(&C::Sc_SetActive);
    oMethods.Add<C, void>(&C::Sc_Activate);
    oMethods.Add<C, void>(&C::Sc_Deactivate);
    // The six setters from here on share one signature, so the compiler cannot notice a swap:
    // exchanging the first two would put the Y function under 0x7283FCD, the identifier of X.
    oMethods.Add<C, void, float>(&C::Sc_SetLocalTranslationX);
    oMethods.Add<C, void, float>(&C::Sc_SetLocalTranslationY);
    oMethods.Add<C, void, float>(&C::Sc_SetLocalTranslationZ);
    oMethods.Add<C, void, float>(&C::Sc_SetLocalRotationX);
    oMethods.Add<C, void, float>(&C::Sc_SetLocalRotationY);
    oMethods.Add<C, void, float>(&C::Sc_SetLocalRotationZ);
}

void oCExternalValuesGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCExternalValuesGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCExternalValuesGo");
    // Nothing here marks the method for the editor; that comes from Editor() in its row.
    oMethods.Add<C, void>(&C::_Ui_Apply);
}
