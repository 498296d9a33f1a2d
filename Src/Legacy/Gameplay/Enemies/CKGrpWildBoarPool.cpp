#include "Legacy/Gameplay/Enemies/CKGrpWildBoarPool.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKGrpWildBoarPool> s_oWildBoarPoolRegistration(IKBaseGroup::Category,
                                                                          CKGrpWildBoarPool::ClassId);
} // namespace
