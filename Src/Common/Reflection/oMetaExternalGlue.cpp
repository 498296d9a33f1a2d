/*
 * Runs the shared creation first, since the label goes onto the object whose address it stores in
 * a_ruStaticMetaClass.
 */
#include "Common/Reflection/oMetaExternalGlue.h"

void oCreateExternalMetaClass(const oSMetaClassDesc& a_rDesc, const oSStringRef& a_rLabel,
                              std::uintptr_t& a_ruStaticMetaClass)
{
    oCreateStaticMetaClass(a_rDesc, a_ruStaticMetaClass);
    if (a_rLabel.Length() != 0)
        reinterpret_cast<oIMetaClass*>(a_ruStaticMetaClass)->SetLabel(a_rLabel);
}
