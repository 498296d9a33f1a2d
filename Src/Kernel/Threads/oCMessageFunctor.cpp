#include "Kernel/Threads/oCMessageFunctor.h"

namespace
{
intptr_t oInvokeMessageFunctor(void* a_pFunctor, void* a_pArguments)
{
    static_cast<const oCMessageFunctor*>(a_pFunctor)->Invoke(a_pArguments);
    return 0;
}
} // namespace

oCMessageFunctor::~oCMessageFunctor()
{
    m_oSentLists.TakeOut(this);
}

oCMessageRelay::oSMessage* oCMessageFunctor::Send(oCMessageRelay::oCMessageList& a_rList,
                                                  const uint32_t a_auArguments[3])
{
    m_oSentLists.Note(a_rList);
    oCMessageRelay::oSMessage* pMessage = a_rList.NewNode();
    pMessage->m_oCall.Set(this, &oInvokeMessageFunctor, 0, a_auArguments);
    oPushListNodeBack(a_rList.m_oList, pMessage);
    return pMessage;
}
