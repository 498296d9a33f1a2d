#pragma once

#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"

#include <utility>
#include <vector>

// What the tests of the mechanisms that burn (hearths, kegs) share.

// A held object of a class of category 2 (32: a torch).
template<int TClassId>
class KFireHeld : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return TClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};

// A heroes' group that records the messages it is sent.
class KFireTrio : public CKGrpTrio
{
public:
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        m_vMessages.emplace_back(a_iMessage, a_pParameter);
        return 1;
    }
    std::vector<std::pair<int, void*>> m_vMessages;
};
