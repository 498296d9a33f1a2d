// Fuzzes both object-file loaders with a call signal that owns its calls:
// damaged files must never destroy a call twice or leak one.
#include "Common/Files/oCSerializableCallSignal0.h"
#include "Common/Files/oISerializableCall0.h"
#include "Kernel/Serialize/oISerializer.h"
#include "oOwningObjectFileFuzz.h"

class oCFuzzCall : public oISerializableCall0
{
    oMETA_CLASS_DECLARE(oCFuzzCall);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& s) override
    {
        return oISerializableCall0::Serialize(s) && s.SerializeInt32(&m_iTag, "m_iTag");
    }
    void Invoke() override {}
    int32_t m_iTag = 0;
};

// The holder of a signal, as a game object holds its call signals; it also
// owns a second signal, so calls can be claimed twice within one object.
class oCFuzzSignalHolder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFuzzSignalHolder);

public:
    oMETA_CLASS_VIRTUALS()
    oCFuzzSignalHolder() = default;
    oCFuzzSignalHolder(const oCFuzzSignalHolder&) = delete;
    ~oCFuzzSignalHolder() override
    {
        // A teardown goes on; the fuzz calls' hooks never destroy a signal.
        (void)m_oFirst.RemoveAllCalls();
        (void)m_oSecond.RemoveAllCalls();
    }
    bool Serialize(oISerializer& s) override { return m_oFirst.Serialize(s) && m_oSecond.Serialize(s); }

    oCSerializableCallSignal0 m_oFirst;
    oCSerializableCallSignal0 m_oSecond;
};

oMETA_CLASS_DEFINE_CONCRETE(oCFuzzCall, 0x7E5A0201, oISerializableCall0, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFuzzSignalHolder, 0x7E5A0202, oISerializable, oEMetaRoute::Virtual)

namespace
{
using oSignalFuzz = oTOwningObjectFileFuzz<oCFuzzSignalHolder>;

oCFuzzCall* NewCall(int32_t a_iTag)
{
    auto* pCall = static_cast<oCFuzzCall*>(oCreateSerializable(oCFuzzCall::GetStaticMetaClass()));
    pCall->m_iTag = a_iTag;
    return pCall;
}

void BuildHolder(oCFuzzSignalHolder& a_rHolder)
{
    oCFuzzCall* pFirst = NewCall(1);
    oCFuzzCall* pSecond = NewCall(2);
    pSecond->m_bEnable = false;
    a_rHolder.m_oFirst.AddCall(pFirst);
    a_rHolder.m_oFirst.AddCall(pSecond);
    a_rHolder.m_oSecond.AddCall(NewCall(3));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return oSignalFuzz::Initialize(&BuildHolder);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    return oSignalFuzz::TestOneInput(a_pData, a_uSize);
}
