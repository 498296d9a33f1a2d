#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/GameObjects/Values/oCExternalValuesGo.h"
#include "Engine/World/GameObjects/oCGameObject.h"

// The pointer meta classes of the target classes built so far; each target
// class adds its line here when it exists. The target's meta class is
// queued first: its member registration, which sets the label the
// pointer's label is made from, then runs before the pointer's naming step.
#define oGO_PTR_META_CLASS(T)                                                                                \
    template class oCTGoPtrImpl<T>;                                                                          \
    template class oCTGoPtr<T>;                                                                              \
    namespace                                                                                                \
    {                                                                                                        \
    const oSMetaClassQueue oMETA_UNIQUE_NAME(oGoPtrTargetFirst_)(&T::CreateStaticMetaClass);            \
    }                                                                                                        \
    oMETA_GOPTR_DEFINE(oCTGoPtrImpl<T>)

oGO_PTR_META_CLASS(oCGameObject)
oGO_PTR_META_CLASS(oCExternalValuesGo)
oGO_PTR_META_CLASS(oCDummyGo)

#undef oGO_PTR_META_CLASS
