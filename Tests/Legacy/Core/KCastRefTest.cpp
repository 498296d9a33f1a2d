#include "Legacy/Core/KObjectRefs.h"

#include <gtest/gtest.h>

namespace
{
struct KCastBase : IKBaseClass
{
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 1; }
};
struct KCastOther
{
    virtual ~KCastOther() = default;
    int m_iOther = 0;
};
// The wanted part sits behind another base in one class and first in the
// other, so a remembered offset that belonged to the wrong class shows.
struct KCastTarget
{
    virtual ~KCastTarget() = default;
    int m_iTarget = 7;
};
struct KCastBehind : KCastBase, KCastOther, KCastTarget
{
};
struct KCastFirst : KCastBase, KCastTarget
{
};
struct KCastNone : KCastBase
{
};
} // namespace

TEST(KCastRef, AnswersAsDynamicCastWhateverTheOrderOfClasses)
{
    KCastBehind oBehind;
    KCastFirst oFirst;
    KCastNone oNone;
    IKBaseClass* apObjects[] = {&oBehind, &oBehind, &oFirst, &oNone, &oFirst, &oBehind, &oNone, &oNone, nullptr, &oFirst};
    for (IKBaseClass* pObject : apObjects)
    {
        KCastTarget* pExpected = pObject ? dynamic_cast<KCastTarget*>(pObject) : nullptr;
        EXPECT_EQ(pExpected, KCastRef<KCastTarget>(pObject));
        if (pExpected)
            EXPECT_EQ(7, KCastRef<KCastTarget>(pObject)->m_iTarget);
    }
}
