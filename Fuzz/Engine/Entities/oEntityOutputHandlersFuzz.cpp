// Hostile receivers of a component output: the bytes choose a sequence of
// operations (publish a value, bind, unbind or destroy a value listener,
// destroy or rebuild the output's owner) and, for every handler a listener
// calls, what that handler does (nothing, unbind itself, unbind another,
// bind another, destroy itself, destroy another, destroy the output's owner,
// publish again). After each operation the output holds exactly the bound
// listeners.
#include "Engine/Entities/oCEntityCpntValueListener.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
constexpr int ListenerCount = 6;

struct oSOutputWorld;

struct oSListenerCell
{
    oSOutputWorld* m_pWorld = nullptr;
    int m_iIndex = 0;
    oCEntityCpntValueListener m_oListener;
};

struct oSOutputOwner
{
    oCEntityCpntOutput m_oOutput;
};

struct oSOutputWorld
{
    const std::uint8_t* m_pBytes = nullptr;
    std::size_t m_uLeft = 0;
    int m_iDepth = 0;
    std::unique_ptr<oSOutputOwner> m_pOwner = std::make_unique<oSOutputOwner>();
    std::unique_ptr<oSListenerCell> m_apCells[ListenerCount];

    std::uint8_t Next()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pBytes++;
    }
    oSListenerCell& Cell(int a_i)
    {
        std::unique_ptr<oSListenerCell>& rp = m_apCells[a_i];
        if (!rp)
        {
            rp = std::make_unique<oSListenerCell>();
            rp->m_pWorld = this;
            rp->m_iIndex = a_i;
            rp->m_oListener.m_oValue.SetInt(0);
            rp->m_oListener.SetHandler(rp.get(), &Heard);
        }
        return *rp;
    }
    // What Bind does once it found the output.
    void Bind(int a_i)
    {
        if (!m_pOwner)
            return;
        oCEntityCpntValueListener& rListener = Cell(a_i).m_oListener;
        rListener.Unbind();
        rListener.m_pOutput = &m_pOwner->m_oOutput;
        rListener.m_bBound = true;
        m_pOwner->m_oOutput.Add(oSEntityCpntOutputReceiver{&rListener, &oCEntityCpntValueListener::OnValueChanged});
    }
    void Unbind(int a_i)
    {
        if (m_apCells[a_i])
            m_apCells[a_i]->m_oListener.Unbind();
    }
    void Destroy(int a_i)
    {
        Unbind(a_i);
        m_apCells[a_i].reset();
    }
    void DestroyOwner()
    {
        // The listeners' holders learn that the source went (as unresolving
        // the links does), then the source goes.
        for (std::unique_ptr<oSListenerCell>& rp : m_apCells)
            if (rp)
            {
                rp->m_oListener.m_pOutput = nullptr;
                rp->m_oListener.m_bBound = false;
            }
        m_pOwner.reset();
    }
    void Publish(std::int32_t a_iValue)
    {
        if (!m_pOwner)
            return;
        // The answer says whether the owner went (it is rebuilt only
        // between operations, never by a handler).
        const oSOutputOwner* pOwner = m_pOwner.get();
        if (m_pOwner->m_oOutput.PublishInt(a_iValue) != (m_pOwner.get() == pOwner))
            __builtin_trap();
    }
    void Check() const
    {
        std::uint32_t uBound = 0;
        for (const std::unique_ptr<oSListenerCell>& rp : m_apCells)
            if (rp && rp->m_oListener.m_pOutput != nullptr)
                ++uBound;
        if (m_pOwner && m_pOwner->m_oOutput.Count() != uBound)
            __builtin_trap();
        if (!m_pOwner && uBound != 0)
            __builtin_trap();
    }

    static void Heard(void* a_pCell, const oCEntityValueUnion& a_rValue)
    {
        oSListenerCell& rCell = *static_cast<oSListenerCell*>(a_pCell);
        oSOutputWorld& rWorld = *rCell.m_pWorld;
        const std::uint8_t uAct = rWorld.Next();
        const int iOther = (uAct >> 3) % ListenerCount;
        switch (uAct & 7)
        {
        case 0: break;
        case 1: rCell.m_oListener.Unbind(); break;
        case 2: rWorld.Unbind(iOther); break;
        case 3: rWorld.Bind(iOther); break;
        case 4: rWorld.Destroy(rCell.m_iIndex); return; // the cell is gone
        case 5: rWorld.Destroy(iOther); break;
        case 6: rWorld.DestroyOwner(); break;
        case 7:
            if (rWorld.m_iDepth < 4)
            {
                ++rWorld.m_iDepth;
                rWorld.Publish(a_rValue.AsInt() + 1 + rWorld.Next());
                --rWorld.m_iDepth;
            }
            break;
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSOutputWorld oWorld;
    oWorld.m_pBytes = a_pData;
    oWorld.m_uLeft = a_uSize > 4096 ? 4096 : a_uSize;
    for (int i = 0; i < ListenerCount; i += 2)
        oWorld.Bind(i);
    for (int iOps = 0; iOps < 512 && oWorld.m_uLeft != 0; ++iOps)
    {
        const std::uint8_t uOp = oWorld.Next();
        const int iCell = (uOp >> 3) % ListenerCount;
        switch (uOp & 7)
        {
        case 0:
        case 1:
        case 2: oWorld.Publish(std::int32_t(oWorld.Next())); break;
        case 3: oWorld.Bind(iCell); break;
        case 4: oWorld.Unbind(iCell); break;
        case 5: oWorld.Destroy(iCell); break;
        case 6: oWorld.DestroyOwner(); break;
        case 7:
            if (!oWorld.m_pOwner)
                oWorld.m_pOwner = std::make_unique<oSOutputOwner>();
            break;
        }
        oWorld.Check();
    }
    for (int i = 0; i < ListenerCount; ++i)
        oWorld.Destroy(i);
    return 0;
}
