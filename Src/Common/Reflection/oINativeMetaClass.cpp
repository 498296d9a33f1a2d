/*
 * Gives a built-in class its id and fixed flags after the oCMetaClass constructor has run.
 */
#include "Common/Reflection/oINativeMetaClass.h"

oINativeMetaClass::oINativeMetaClass(std::uint32_t a_uClassId)
{
    m_uId = a_uClassId;
    SetFlag(oEMetaItemFlag::Native, true);
    SetFlag(oEMetaItemFlag::UiVisible, true);
    SetFlag(oEMetaItemFlag::Abstract, false);
    SetFlag(oEMetaItemFlag::ScriptExposed, false);
}
