#pragma once

#include "Kernel/Threads/oCMessageRelay.h"

#include <cstdint>

// A receiver of queued messages that calls a plain function: Invoke calls
// function(user data, argument block) when both are set and does nothing
// otherwise. Its messages are addressed to the functor, so RemoveReceiver
// with the functor withdraws them; a functor that goes takes its own messages
// out of every list it sent to that still stands. A copy copies the pair
// (not the lists sent to: the messages are addressed to the original).
class oCMessageFunctor
{
public:
    oCMessageFunctor() = default;
    oCMessageFunctor(void* a_pUserData, oFnCallback a_pfnFunction) : m_pUserData(a_pUserData), m_pfnFunction(a_pfnFunction) {}
    explicit oCMessageFunctor(oFnCallback a_pfnFunction) : m_pfnFunction(a_pfnFunction) {}
    explicit oCMessageFunctor(void* a_pUserData) : m_pUserData(a_pUserData) {}
    oCMessageFunctor(const oCMessageFunctor&) = default;
    oCMessageFunctor& operator=(const oCMessageFunctor&) = default;
    // Takes this functor's messages out of every list it sent to that still
    // stands (a list destroyed, or another built in its storage, is not
    // touched).
    virtual ~oCMessageFunctor();

    void Invoke(void* a_pArguments) const
    {
        if (m_pUserData != nullptr && m_pfnFunction != nullptr)
            m_pfnFunction(m_pUserData, a_pArguments);
    }
    // Appends a message whose call runs this functor's Invoke with the three
    // argument words (the default block 0, 0, 13 without them). The functor
    // remembers the list while it stands.
    oCMessageRelay::oSMessage* Send(oCMessageRelay::oCMessageList& a_rList,
                                    const uint32_t a_auArguments[3] = oSDeferredCall::DefaultArguments);

    void* m_pUserData = nullptr;
    oFnCallback m_pfnFunction = nullptr;

private:
    oCMessageRelay::oCSentLists m_oSentLists;
};
