// Hostile actions and listeners of an undo stack: the bytes choose a
// sequence of operations (push, push and mark, push done, stop point, undo,
// remove, clear, trim limits, listen, stop listening, free a listener,
// destroy or rebuild the stack) and, for each Do, Undo, merge and listener
// call, what the handler does (nothing, push another action, remove itself
// or another action, clear, undo, add a stop point, lower a limit, stop
// listening, add or free a listener, destroy the stack, fail). Nothing freed
// may be touched (the stack owns and destroys its actions), and a listener
// that stopped listening or was freed is never called.
#include "Engine/Editor/oCUndoStack.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
constexpr int UndoListenerCount = 4;

struct oSUndoWorld;

class oCFuzzUndoAction : public oIUndoAction
{
public:
    explicit oCFuzzUndoAction(oSUndoWorld* a_pWorld) : m_pWorld(a_pWorld) {}
    oSStringRef GetClassName() const override { return oSStringRef("oCFuzzUndoAction"); }
    bool Do() override;
    void Undo(bool a_bStopPointOnTop) override;
    bool MergeWith(oIUndoAction* a_pPrevious) override;

    oSUndoWorld* m_pWorld;
};

class oCFuzzUndoListener : public oIUndoListener
{
public:
    oCFuzzUndoListener(oSUndoWorld* a_pWorld, int a_iIndex) : m_pWorld(a_pWorld), m_iIndex(a_iIndex) {}
    void OnPushed(oCUndoStack& a_rStack, oIUndoAction& a_rAction) override { Heard(a_rStack, a_rAction); }
    void OnRemoved(oCUndoStack& a_rStack, oIUndoAction& a_rAction) override { Heard(a_rStack, a_rAction); }
    void OnDone(oCUndoStack& a_rStack, oIUndoAction& a_rAction) override { Heard(a_rStack, a_rAction); }
    void OnUndone(oCUndoStack& a_rStack, oIUndoAction& a_rAction) override { Heard(a_rStack, a_rAction); }
    void OnMerged(oCUndoStack& a_rStack, oIUndoAction& a_rAction) override { Heard(a_rStack, a_rAction); }
    void Heard(oCUndoStack& a_rStack, oIUndoAction& a_rAction);

    oSUndoWorld* m_pWorld;
    int m_iIndex;
    bool m_bListening = false;
};

struct oSUndoWorld
{
    const std::uint8_t* m_pBytes = nullptr;
    std::size_t m_uLeft = 0;
    int m_iDepth = 0;
    int m_iCalls = 0;
    int m_iMade = 0;
    std::unique_ptr<oCUndoStack> m_pStack = std::make_unique<oCUndoStack>();
    std::unique_ptr<oCFuzzUndoListener> m_apListeners[UndoListenerCount];

    std::uint8_t Next()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pBytes++;
    }
    oCFuzzUndoAction* Make()
    {
        if (m_iMade >= 512)
            return nullptr;
        ++m_iMade;
        return new oCFuzzUndoAction(this);
    }
    void Listen(int a_i)
    {
        if (!m_pStack)
            return;
        if (!m_apListeners[a_i])
            m_apListeners[a_i] = std::make_unique<oCFuzzUndoListener>(this, a_i);
        if (m_apListeners[a_i]->m_bListening)
            return;
        m_apListeners[a_i]->m_bListening = true;
        m_pStack->AddListener(m_apListeners[a_i].get());
    }
    void StopListening(int a_i)
    {
        if (!m_pStack || !m_apListeners[a_i] || !m_apListeners[a_i]->m_bListening)
            return;
        m_apListeners[a_i]->m_bListening = false;
        m_pStack->RemoveListener(m_apListeners[a_i].get());
    }
    // A listener freed while listening leaves the stack's list itself.
    void Free(int a_i) { m_apListeners[a_i].reset(); }
    // The stack's destructor still tells its listeners (the actions it
    // removes); they stop listening only once it is gone. A handler asking
    // again meanwhile finds no stack.
    void DestroyStack()
    {
        if (!m_pStack)
            return;
        m_pStack.reset();
        for (std::unique_ptr<oCFuzzUndoListener>& rp : m_apListeners)
            if (rp)
                rp->m_bListening = false;
    }
    // One operation on the stack, chosen by a_uOp; a_pSelf is the action
    // whose handler asks (null outside handlers). False: the handler fails.
    bool Operate(std::uint8_t a_uOp, oIUndoAction* a_pSelf)
    {
        const int iOther = (a_uOp >> 4) % UndoListenerCount;
        const bool bDeep = m_iDepth >= 4;
        ++m_iDepth;
        bool bResult = true;
        oCUndoStack* pStack = m_pStack.get();
        switch (a_uOp & 15)
        {
        case 0: break;
        case 1:
            if (pStack && !bDeep)
                if (oCFuzzUndoAction* p = Make())
                    (void)pStack->Push(p);
            break;
        case 2:
            if (pStack && !bDeep)
                if (oCFuzzUndoAction* p = Make())
                    (void)pStack->PushAndMark(p);
            break;
        case 3:
            if (pStack && !bDeep)
                if (oCFuzzUndoAction* p = Make())
                    pStack->PushDone(p);
            break;
        case 4:
            if (pStack && !bDeep)
                pStack->AddStopPoint();
            break;
        case 5:
            if (pStack && !bDeep)
                pStack->Undo();
            break;
        case 6:
            if (pStack && pStack->GetCount() != 0)
                pStack->RemoveAt(std::uint32_t(a_uOp >> 4) % pStack->GetCount());
            break;
        case 7:
            if (pStack && a_pSelf)
                pStack->Remove(a_pSelf);
            break;
        case 8:
            if (pStack && !bDeep)
                pStack->Clear();
            break;
        case 9:
            if (pStack)
                pStack->SetMaxStopPoints(1u + (a_uOp >> 4) % 3u);
            break;
        case 10:
            if (pStack)
                pStack->SetMaxMemory(8u * (1u + (a_uOp >> 4)));
            break;
        case 11: Listen(iOther); break;
        case 12: StopListening(iOther); break;
        case 13: Free(iOther); break;
        case 14: DestroyStack(); break;
        case 15: bResult = false; break;
        }
        --m_iDepth;
        return bResult;
    }
    bool Act(oIUndoAction* a_pSelf)
    {
        if (++m_iCalls > 512)
            return true;
        return Operate(Next(), a_pSelf);
    }
};

bool oCFuzzUndoAction::Do() { return m_pWorld->Act(this); }

void oCFuzzUndoAction::Undo(bool) { (void)m_pWorld->Act(this); }

bool oCFuzzUndoAction::MergeWith(oIUndoAction*)
{
    // Merging asks only for an answer; the handler may still act.
    const std::uint8_t uAct = m_pWorld->Next();
    if ((uAct & 3) == 3)
        (void)m_pWorld->Act(this);
    return (uAct & 4) != 0;
}

void oCFuzzUndoListener::Heard(oCUndoStack&, oIUndoAction& a_rAction)
{
    // A listener that stopped listening, or whose stack went, is never told.
    if (!m_bListening)
        __builtin_trap();
    oSUndoWorld& rW = *m_pWorld;
    if (++rW.m_iCalls > 512)
        return;
    const std::uint8_t uAct = rW.Next();
    // Free itself: nothing of this listener may be touched afterwards.
    if ((uAct & 15) == 13 && (uAct >> 4) % UndoListenerCount == m_iIndex)
    {
        rW.Free(m_iIndex);
        return;
    }
    (void)rW.Operate(uAct, &a_rAction);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSUndoWorld oW;
    oW.m_pBytes = a_pData;
    oW.m_uLeft = a_uSize > 4096 ? 4096 : a_uSize;
    for (int i = 0; i < UndoListenerCount; i += 2)
        oW.Listen(i);
    for (int iOps = 0; iOps < 256 && oW.m_uLeft != 0; ++iOps)
    {
        const std::uint8_t uOp = oW.Next();
        oW.m_iCalls = 0;
        if ((uOp & 15) == 14 && (uOp & 16) != 0 && !oW.m_pStack)
        {
            oW.m_pStack = std::make_unique<oCUndoStack>();
            continue;
        }
        (void)oW.Operate(uOp, nullptr);
    }
    // The stack goes first: its actions and its listener list go with it.
    oW.DestroyStack();
    return 0;
}
