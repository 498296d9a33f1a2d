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

// From a const pointer of a base that is no legacy class (a time, a
// listener) to a const T: the same answers, and another source type keeps
// its own remembered class.
TEST(KCastRef, CastsConstPointersOfOtherBasesAsDynamicCast)
{
    KCastBehind oBehind;
    KCastFirst oFirst;
    KCastNone oNone;
    const KCastOther oOther;
    const KCastOther* apOthers[] = {&oBehind, &oOther, &oBehind, nullptr, &oOther};
    const KCastBase* apBases[] = {&oFirst, &oBehind, &oNone, &oFirst};
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        for (const KCastOther* pObject : apOthers)
        {
            const KCastTarget* pExpected = pObject ? dynamic_cast<const KCastTarget*>(pObject) : nullptr;
            EXPECT_EQ(pExpected, KCastRef<const KCastTarget>(pObject));
        }
        for (const KCastBase* pObject : apBases)
            EXPECT_EQ(dynamic_cast<const KCastTarget*>(pObject), KCastRef<const KCastTarget>(pObject));
    }
}
