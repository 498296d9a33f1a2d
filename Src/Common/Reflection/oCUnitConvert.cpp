/*
 * Describes oCUnitConvert to reflection from outside, so its header needs no reflection macros.
 */
#include "Common/Reflection/oCUnitConvert.h"

#include "Common/Reflection/oKernelMetaTypes.h"

oMETA_EXTERNAL_DEFINE(oCUnitConvert, 0x10B2D4D5, oCNullClass, oEMetaClassForm::Concrete, oEMetaRoute::None, "Unit",
                      nullptr, nullptr)
