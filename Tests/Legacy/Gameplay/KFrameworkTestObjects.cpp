#include "KFrameworkTestHelpers.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<KFwHook> s_oFwHookRegistration(2, 230);
const CKTClassRegistration<KFwOtherHook> s_oFwOtherHookRegistration(2, 231);
const CKTClassRegistration<KFwHookLife> s_oFwHookLifeRegistration(3, 230);
const CKTClassRegistration<KFwGroupLife> s_oFwGroupLifeRegistration(5, 230);
const CKTClassRegistration<KFwGroup> s_oFwGroupRegistration(4, 230);
const CKTClassRegistration<KFwHookGroup> s_oFwHookGroupRegistration(4, 231);
const CKTClassRegistration<KFwComponent> s_oFwComponentRegistration(6, 230);
} // namespace

// A hook class with the identifier of the boat (2, 39), for the type words.
namespace
{
const CKTClassRegistration<KTFwHook<39>> s_oFwBoatLikeRegistration(2, 39);
} // namespace
