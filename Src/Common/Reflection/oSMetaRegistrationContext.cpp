#include "Common/Reflection/oSMetaRegistrationContext.h"

oSMetaRegistrationContext& oGetMetaRegistrationContext()
{
    static oSMetaRegistrationContext s_oContext;
    return s_oContext;
}
