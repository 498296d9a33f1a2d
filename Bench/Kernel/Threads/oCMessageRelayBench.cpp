// The entity scene's deferred work from one thread: 1,000,000 calls posted
// to relays through the pooled message list and then run, beside the same
// calls through moodycamel's ConcurrentQueue; and one signal to 8 listeners
// through a re-entrant callback vector beside a libsigc++ signal.
//
// pair: BM_RelayDeferredCalls1M | BM_ConcurrentQueueDeferredCalls1M | <= 1.5 -- 2.43-2.58x (load 25-36; 2.58x at load 13; 1.55-1.84x and 2.29-2.70x in earlier notes and tables): about 30 ns a message against 12; a million 80-byte nodes in flight (80 MB: three links, a word and the 48-byte deferred call, the message list's own node) against the peer's 32-byte slots in contiguous blocks; Send 47% (84% of it on the load of the spare's link), Dispatch 45% (the load of the next message, then of the node's second cache line); the cost is the memory traffic, each node's two lines read and written back twice an iteration (about 320 MB against the peer's 100 MB); a prefetch one node ahead in both, and the spares kept in use and taken inline, changed nothing here; would close: a smaller or contiguous message, which the list's node rules out
// pair: BM_CallbackVectorSignal8 | BM_SigcSignal8 | <= 1.5
#include "Kernel/Threads/oCMessageRelay.h"
#include "Kernel/Threads/oSCallbackVector.h"

#include <benchmark/benchmark.h>
#include <concurrentqueue/concurrentqueue.h>
#include <sigc++/sigc++.h>

#include <cstdint>

namespace
{
constexpr int CallCount = 1000000;
constexpr int ListenerCount = 8;

struct oSSink
{
    std::uint64_t m_uSum = 0;
};

intptr_t oAddFirstWord(void* a_pSink, void* a_pArguments)
{
    static_cast<oSSink*>(a_pSink)->m_uSum += static_cast<const std::uint32_t*>(a_pArguments)[0];
    return 0;
}

void BM_RelayDeferredCalls1M(benchmark::State& a_rState)
{
    oSSink oSink;
    oCMessageRelay oRelay(&oSink, &oAddFirstWord);
    oCMessageRelay::oCMessageList oList;
    const std::uint32_t auArguments[3] = {1, 0, 13};
    for (auto _ : a_rState)
    {
        for (int i = 0; i < CallCount; ++i)
            oRelay.Send(oList, auArguments);
        if (!oCMessageRelay::Dispatch(oList))
        {
            a_rState.SkipWithError("a call destroyed the list");
            return;
        }
    }
    benchmark::DoNotOptimize(oSink.m_uSum);
    a_rState.SetItemsProcessed(a_rState.iterations() * CallCount);
}

// The peer's record: the same call part and argument block.
struct oSQueuedCall
{
    oFnCallback m_pfnFunction;
    void* m_pTarget;
    std::uint32_t m_auArguments[3];
};

void BM_ConcurrentQueueDeferredCalls1M(benchmark::State& a_rState)
{
    oSSink oSink;
    moodycamel::ConcurrentQueue<oSQueuedCall> oQueue;
    moodycamel::ProducerToken oProducer(oQueue);
    moodycamel::ConsumerToken oConsumer(oQueue);
    for (auto _ : a_rState)
    {
        for (int i = 0; i < CallCount; ++i)
            oQueue.enqueue(oProducer, oSQueuedCall{&oAddFirstWord, &oSink, {1, 0, 13}});
        oSQueuedCall oCall;
        while (oQueue.try_dequeue(oConsumer, oCall))
            oCall.m_pfnFunction(oCall.m_pTarget, oCall.m_auArguments);
    }
    benchmark::DoNotOptimize(oSink.m_uSum);
    a_rState.SetItemsProcessed(a_rState.iterations() * CallCount);
}

intptr_t oAddValue(void* a_pSink, void* a_pArgument)
{
    static_cast<oSSink*>(a_pSink)->m_uSum += *static_cast<const std::uint32_t*>(a_pArgument);
    return 0;
}

void BM_CallbackVectorSignal8(benchmark::State& a_rState)
{
    oSSink aSinks[ListenerCount];
    oSCallbackVector oSignal;
    for (oSSink& r : aSinks)
        oSubscribeCallback(oSignal, &r, &oAddValue);
    std::uint32_t uValue = 1;
    for (auto _ : a_rState)
    {
        if (!oCallAllReentrant(oSignal, &uValue))
        {
            a_rState.SkipWithError("a callback destroyed the vector");
            return;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(aSinks[0].m_uSum);
}

struct oSSigcSink : public sigc::trackable
{
    void Add(std::uint32_t a_uValue) { m_uSum += a_uValue; }
    std::uint64_t m_uSum = 0;
};

void BM_SigcSignal8(benchmark::State& a_rState)
{
    oSSigcSink aSinks[ListenerCount];
    sigc::signal<void(std::uint32_t)> oSignal;
    for (oSSigcSink& r : aSinks)
        oSignal.connect(sigc::mem_fun(r, &oSSigcSink::Add));
    const std::uint32_t uValue = 1;
    for (auto _ : a_rState)
    {
        oSignal.emit(uValue);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(aSinks[0].m_uSum);
}
} // namespace

BENCHMARK(BM_RelayDeferredCalls1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConcurrentQueueDeferredCalls1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallbackVectorSignal8);
BENCHMARK(BM_SigcSignal8);
