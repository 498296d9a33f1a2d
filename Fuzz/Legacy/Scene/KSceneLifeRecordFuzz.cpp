// Life-service records of arbitrary bytes: the input holds the life
// service's record and the records of up to four bundles (12, 3) and four
// lives, separated by 0xFEFEFEFE words. A level that loads runs the service's
// life cycle and frames, finds and destroys bundles; a level that fails
// leaves nothing.
#include "KSceneFuzz.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Services/CKBundle.h"
#include "Legacy/Services/CKServiceLife.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

namespace
{
// A life (12, 201) whose record is its next life; every call counts. It
// stands for a hook life (class word 3) and a group life (5) alike.
class KFuzzLife : public IKLife
{
public:
    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == CKBundle::HookLifeWord || a_uClassWord == CKBundle::GroupLifeWord
               || IKLife::IsKindOf(a_uClassWord);
    }
    int GetGroupClassId() const override { return 1; }
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 201; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int) override
    {
        IKBaseClass* pNext = nullptr;
        if (a_pFile->ReadInt(&pNext) != 4)
            return 0;
        m_pNextLife = dynamic_cast<IKLife*>(pNext);
        return 1;
    }
    void Start() override { ++m_iCalls; }
    void Stop() override { ++m_iCalls; }
    void Pause() override { ++m_iCalls; }
    void Resume() override { ++m_iCalls; }
    void Update(IKTime*) override { ++m_iCalls; }
    int m_iCalls = 0;
};
const CKTClassRegistration<KFuzzLife> s_oFuzzLifeRegistration(12, 201);
CKServiceLife* s_pFuzzLifeService = nullptr;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp(false);
    CKYellowPages* pPages = oGetLegacyYellowPages();
    if (!s_pFuzzLifeService)
    {
        s_pFuzzLifeService = dynamic_cast<CKServiceLife*>(oGetLegacyFactory()->Create(1, 1));
        s_pFuzzLifeService->Init();
        pPages->SetServiceManager(s_pFuzzLifeService);
        pPages->SetFindService([](IKBaseClass*, int a_iId) -> IKBaseClass* { return a_iId == 1 ? s_pFuzzLifeService : nullptr; });
    }
    std::vector<std::vector<std::uint8_t>> vRecords = KSceneFuzzSplit(a_pData, a_uSize, 9);
    vRecords.resize(9);
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
        1, 0,
        {{1, 1, 0, 0, 0, {vRecords[0]}},
         {12, 3, 4, 1, 0, {vRecords[1], vRecords[2], vRecords[3], vRecords[4]}},
         {12, 201, 4, 1, 0, {vRecords[5], vRecords[6], vRecords[7], vRecords[8]}}});
    {
        CKLoadingManager oLoader;
        if (KSceneFuzzLoad(oLoader, vLevel))
        {
            CKServiceLife* p = s_pFuzzLifeService;
            p->Start();
            p->Update(nullptr);
            p->Pause();
            p->DeclareSave(4);
            p->Resume();
            if (CKBundle* pFirst = p->GetFirstBundle())
            {
                p->SetGroupLife(pFirst, pFirst->m_pGroupLife);
                p->FindBundle(pFirst->m_pFirstLife);
                p->RemoveBundle(pFirst);
                p->InsertBundle(pFirst);
            }
            if (CKBundle* pNew = p->CreateBundle(a_uSize & 0xFF))
                p->DestroyBundle(pNew);
            p->Update(nullptr);
            p->Stop();
            KSceneFuzzFile oOut;
            p->Save(&oOut.m_oFile, 0);
        }
        // The level's bundles go with it.
        s_pFuzzLifeService->Clear();
    }
    return 0;
}
