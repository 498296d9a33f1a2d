/*
 * Checks how values travel between the components of an entity. A picker names a source component,
 * an output and a default; a listener binds through it and calls a handler on each change; tests
 * compare what their listeners hold, a combiner joins tests, and a tester turns the result into
 * outputs and activations. Most tests add settings to a template, spawn it and push values through
 * constants. Settings must be complete before the spawn and handlers come after it, while later
 * switches made by a following tester wait in the scene context until RunDeferredCalls. Stored
 * forms are checked through text kept in memory, partly edited or built by hand.
 */
#include "oEntitySettingsTestKit.h"
#include "oAddedCpntSettings.h"
#include "oSampleEntityTemplates.h"

#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntityCpntTester.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace oEntityTestKit;
using oEType = oCEntityValueUnion::oEType;

namespace oCpntValueTest
{
// The header has to come before the object. If either step fails the test is marked as failed, but
// the text written so far is still returned.
std::string ValueSaveText(oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    EXPECT_TRUE(oSaver.WriteHeader(oStream) && oSaver.Process(&a_rObject, "Object"));
    return std::string(oStream.Text.GetText(), oStream.Text.Length());
}

// Returns false when the header or the object cannot be read, which the tests on damaged text rely
// on. A bad header leaves a_rObject untouched, because Process is then not reached.
bool ValueLoadText(const std::string& a_rs, oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(a_rs.c_str(), std::uint32_t(a_rs.size()), false, true));
    oCTextLoader oLoader;
    return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rObject, "Object");
}

// A kind that follows one value and sends, each time it changes, the value
// plus one on its own Float output (0x7E5E7201): two of them following each
// other feed each other without end.
class oCEchoCpnt : public oIEntityCpnt
{
public:
    static constexpr std::uint32_t OutputId = 0x7E5E7201;
    explicit oCEchoCpnt(const oIEntityCpntSettings* a_pSettings);
    // Answers its own id first and passes any other id on to the base class.
    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override
    {
        return a_uId == OutputId ? &m_oOutput : oIEntityCpnt::GetOutput(a_uId);
    }
    oCEntityCpntValueListener m_oInput;
    oCEntityCpntOutput m_oOutput;
    // Counts handler calls, so the sum over two components gives the length of a feedback chain.
    int m_iHeard = 0;

protected:
    void _ResolveLinks() override;
    // The binding made in _ResolveLinks ends here, so the handler is not called for a component
    // whose links are gone.
    void _UnresolveLinks() override { m_oInput.Unbind(); }

private:
    // Publishing can run the other component's handler before it returns, so in a loop these calls
    // nest. Adding one makes every value differ from the one before; with equal values the
    // listener would see no change and the chain would end by itself.
    static void OnInput(void* a_pThis, const oCEntityValueUnion& a_rValue)
    {
        oCEchoCpnt* pThis = static_cast<oCEchoCpnt*>(a_pThis);
        ++pThis->m_iHeard;
        (void)pThis->m_oOutput.PublishFloat(a_rValue.AsFloat() + 1.0f); // nothing follows
    }
};

class oCEchoSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEchoSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7200;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    // The picker is given its owner here; later assignments to m_oInput leave that owner in place.
    oCEchoSettings() : m_oInput(this) {}
    oIEntityCpnt* CreateCpnt() const override { return new oCEchoCpnt(this); }
    oCEntityCpntValuePicker m_oInput;
};

oCEchoCpnt::oCEchoCpnt(const oIEntityCpntSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
// Defined only here because it reads a member of oCEchoSettings, which must be complete by then.
// The cast is unchecked and holds because oCEchoSettings::CreateCpnt passes itself to the
// component.
void oCEchoCpnt::_ResolveLinks()
{
    m_oInput.BindWithHandler(m_pEntity, this, &OnInput, static_cast<const oCEchoSettings*>(m_pSettings)->m_oInput);
}

// A template of named settings of any kinds, spawned in a scene context.
struct oSValueEntity
{
    // Members are destroyed in reverse order, so the entity goes first, then the context with its
    // queue, and last the world that holds the template the entity was built from.
    oSWorld m_oWorld;
    oCEntitySceneContext m_oContext;
    std::unique_ptr<oCEntity> m_pEntity;
    // Points to a template inside m_oWorld, so it is valid no longer than that member.
    oCTemplateGo* m_pGo = nullptr;

    oSValueEntity() { m_pGo = &m_oWorld.Add("Values"); }
    // Settings added after Spawn are not part of the entity already built. A null from the
    // creation is passed on without setting a name.
    template <class T> T* Add(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_pGo->GetSettings().CreateCpntSettings(T::GetStaticMetaClass()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    // Constants stay silent at the start unless a_bOnStart is set, although new constant settings
    // are active by default. A listener therefore begins with the default of its picker and hears
    // only what a test sends.
    oCEntityCpntConstantValueSettings* AddConstant(const char* a_pName, const oCEntityValueUnion& a_rValue,
                                                   bool a_bOnStart = false)
    {
        oCEntityCpntConstantValueSettings* p = Add<oCEntityCpntConstantValueSettings>(a_pName);
        p->m_oValue = a_rValue;
        p->m_bActivatedOnStart = a_bOnStart;
        return p;
    }
    // The template is registered before an entity is made from it, and the context is set before
    // Spawn so that components activated during the spawn already have it.
    void Spawn()
    {
        m_oWorld.RegisterAll();
        m_pEntity = std::make_unique<oCEntity>(&m_pGo->GetSettings());
        m_pEntity->m_pSceneContext = &m_oContext;
        m_pEntity->Spawn(nullptr);
    }
    // The check covers a test that never spawned and one that has despawned and released the
    // entity itself.
    ~oSValueEntity()
    {
        if (m_pEntity)
            m_pEntity->Despawn();
    }
    // Looks up by the hash of the name. The cast does no check, so T must be the kind added under
    // that name.
    template <class T = oIEntityCpnt> T* Named(const char* a_pName) const
    {
        return static_cast<T*>(m_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }
};

// The values a handler heard.
struct oSHeard
{
    std::vector<float> m_vFloats;
    std::vector<bool> m_vBools;
    // Stores both readings of each value, so the two lists have the same length and equal
    // positions belong to the same call.
    static void On(void* a_p, const oCEntityValueUnion& a_rValue)
    {
        oSHeard* p = static_cast<oSHeard*>(a_p);
        p->m_vFloats.push_back(a_rValue.AsFloat());
        p->m_vBools.push_back(a_rValue.AsBool());
    }
};

// The result has no owner. The output id is unsigned here and stored signed, so an id of -1 passes
// through unchanged.
oCEntityCpntValuePicker Picker(const char* a_pCpnt, std::uint32_t a_uOutput, const oCEntityValueUnion& a_rDefault)
{
    oCEntityCpntValuePicker o;
    o.SetSource(oCHashId(oSStringRef(a_pCpnt)), std::int32_t(a_uOutput));
    o.m_oDefaultValue = a_rDefault;
    return o;
}
} // namespace oCpntValueTest

using namespace oCpntValueTest;

oMETA_CLASS_DEFINE_CONCRETE(oCEchoSettings, oCEchoSettings::ClassId, oIEntityCpntSettings, oEMetaRoute::Virtual)

TEST(oCEntityCpntValuePicker, StoresNameOutputAndDefaultAndVersionZeroKeepsTheOwnersDefault)
{
    oCEntityCpntValuePicker oPicker = Picker("Speed", 0x0FD2C964, oCEntityValueUnion(2.5f));
    const std::string sText = ValueSaveText(oPicker);
    oCEntityCpntValuePicker oRead;
    // Bool true is set first so that the Float 2.5 found afterwards can only come from the text.
    oRead.m_oDefaultValue.SetBool(true);
    ASSERT_TRUE(ValueLoadText(sText, oRead)) << sText;
    EXPECT_EQ(oRead.m_sCpntName.GetHash(), oCHashId("Speed").GetHash());
    EXPECT_EQ(oRead.m_iOutputId, 0x0FD2C964);
    EXPECT_EQ(oRead.m_oDefaultValue.GetTag(), oEType::Float);
    EXPECT_EQ(oRead.m_oDefaultValue.AsFloat(), 2.5f);
    EXPECT_EQ(ValueSaveText(oRead), sText);

    // Version 0: no default value stored; the constructed one stays.
    std::string sOld = sText;
    const std::string sStamp = "oCEntityCpntValuePicker[228062178](1.1)";
    ASSERT_NE(sOld.find(sStamp), std::string::npos) << sOld;
    sOld.replace(sOld.find(sStamp), sStamp.size(), "oCEntityCpntValuePicker[228062178](1.0)");
    // uUnion is the newline before the stored default. Keeping the text through that newline and
    // adding a brace ends the object after the output id, as the changed version number requires.
    const std::size_t uUnion = sOld.find("\n(null)=", sOld.find("Object="));
    ASSERT_NE(uUnion, std::string::npos) << sOld;
    sOld = sOld.substr(0, uUnion + 1) + "}\n";
    oCEntityCpntValuePicker oOld;
    // Nothing in the shortened text can set this value, so it has to be there unchanged after the
    // load.
    oOld.m_oDefaultValue.SetBool(true);
    ASSERT_TRUE(ValueLoadText(sOld, oOld)) << sOld;
    EXPECT_EQ(oOld.m_iOutputId, 0x0FD2C964);
    EXPECT_EQ(oOld.m_oDefaultValue.GetTag(), oEType::Bool);
    EXPECT_TRUE(oOld.m_oDefaultValue.AsBool());

    // Copies take the name, output and default; assignment keeps the owner.
    oCEchoSettings oOwner;
    // oPicker has no owner, so finding &oOwner afterwards shows that the assignment did not copy
    // that field. The copy constructor below does take it over from its source.
    oOwner.m_oInput = oPicker;
    EXPECT_EQ(oOwner.m_oInput.m_pOwner, &oOwner);
    EXPECT_EQ(oOwner.m_oInput.m_sCpntName.GetNameString(), oCString("Speed"));
    EXPECT_EQ(oOwner.m_oInput.m_oDefaultValue.AsFloat(), 2.5f);
    const oCEntityCpntValuePicker oCopy(oOwner.m_oInput);
    EXPECT_EQ(oCopy.m_pOwner, &oOwner);

    // A vector of pickers.
    oCTVector<oCEntityCpntValuePicker> vPickers;
    vPickers.Add(oPicker);
    vPickers.Add(Picker("Other", 7, oCEntityValueUnion(std::int32_t(3))));
    // A small serializable around a pointer lets the text helpers store a bare vector. Pointing
    // m_pv at another vector turns the same object from writer into reader.
    struct oSHolder : oISerializable
    {
        oCTVector<oCEntityCpntValuePicker>* m_pv = nullptr;
        bool Serialize(oISerializer& a_r) override { return oTSerializeVector(a_r, *m_pv, "m_v"); }
    } oHolder;
    oHolder.m_pv = &vPickers;
    const std::string sVector = ValueSaveText(oHolder);
    oCTVector<oCEntityCpntValuePicker> vRead;
    oHolder.m_pv = &vRead;
    ASSERT_TRUE(ValueLoadText(sVector, oHolder)) << sVector;
    ASSERT_EQ(vRead.Count(), 2u);
    // The second element is checked because a reader that lost its place after the first would
    // fail here.
    EXPECT_EQ(vRead[1].m_iOutputId, 7);
    EXPECT_EQ(vRead[1].m_oDefaultValue.AsInt(), 3);
}

TEST(oCEntityCpntValueListener, StartsFromTheDefaultAndHearsEachChangeOnce)
{
    struct oSCase
    {
        const char* m_pName;
        // Sets the type of the source and so the output to listen to; its value is not sent in
        // this test, as the constant is not activated.
        oCEntityValueUnion m_oConstant;
        oCEntityValueUnion m_oDefault;
        std::vector<oCEntityValueUnion> m_vPushed;
        std::vector<float> m_vHeardFloats;
        std::vector<bool> m_vHeardBools;
    };
    // A push is heard only if it differs from the value held. From 0 the pushes 1, 1, 2 give 1 and
    // 2; from 1 both ones are equal to the default and only 2 is heard. The mixed readings are
    // expected too: a Bool reads as 0 through AsFloat and a Float as false through AsBool.
    const oSCase aCases[] = {
        {"Bool twice", oCEntityValueUnion(false), oCEntityValueUnion(false),
         {oCEntityValueUnion(true), oCEntityValueUnion(true)}, {0.0f}, {true}},
        {"Float 1 1 2 from 0", oCEntityValueUnion(0.0f), oCEntityValueUnion(0.0f),
         {oCEntityValueUnion(1.0f), oCEntityValueUnion(1.0f), oCEntityValueUnion(2.0f)}, {1.0f, 2.0f}, {false, false}},
        {"Float 1 1 2 from 1", oCEntityValueUnion(0.0f), oCEntityValueUnion(1.0f),
         {oCEntityValueUnion(1.0f), oCEntityValueUnion(1.0f), oCEntityValueUnion(2.0f)}, {2.0f}, {false}},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        oSValueEntity o;
        o.AddConstant("Source", c.m_oConstant);
        o.Spawn();
        const oEType eType = c.m_oConstant.GetTag();
        oSHeard oHeard;
        oCEntityCpntValueListener oListener;
        oListener.BindWithHandler(o.m_pEntity.get(), &oHeard, &oSHeard::On,
                                  Picker("Source", oEntityValueOutputIdOf(eType), c.m_oDefault));
        EXPECT_TRUE(oListener.IsBound());
        // Directly after binding the listener holds the default of the picker and not the value of
        // the constant: in the last case 1, while the source is set to 0.
        EXPECT_EQ(oListener.GetValue().AsFloat(), c.m_oDefault.AsFloat());
        for (const oCEntityValueUnion& r : c.m_vPushed)
            EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Source")->PushValue(r));
        EXPECT_EQ(oHeard.m_vFloats, c.m_vHeardFloats);
        EXPECT_EQ(oHeard.m_vBools, c.m_vHeardBools);
        oListener.Unbind();
    }

    // Unbound: a missing component or output keeps the default.
    oSValueEntity o;
    o.AddConstant("Source", oCEntityValueUnion(0.0f));
    o.Spawn();
    oCEntityCpntConstantValue* pSource = o.Named<oCEntityCpntConstantValue>("Source");
    // Three ways to miss: no component of that name, a Float constant asked for its Int output,
    // and an id that belongs to no output.
    const oCEntityCpntValuePicker aUnbound[] = {
        Picker("Missing", oEntityValueOutputId, oCEntityValueUnion(4.0f)),
        Picker("Source", oEntityValueOutputIdOf(oEType::Int), oCEntityValueUnion(4.0f)),
        Picker("Source", std::uint32_t(-1), oCEntityValueUnion(4.0f)),
    };
    for (const oCEntityCpntValuePicker& r : aUnbound)
    {
        oSHeard oHeard;
        oCEntityCpntValueListener oListener;
        oListener.BindWithHandler(o.m_pEntity.get(), &oHeard, &oSHeard::On, r);
        EXPECT_FALSE(oListener.IsBound());
        // The push succeeds at the source but has no path to the listener, which keeps 4.
        EXPECT_TRUE(pSource->PushValue(oCEntityValueUnion(9.0f)));
        EXPECT_EQ(oListener.GetFloat(), 4.0f);
        EXPECT_TRUE(oHeard.m_vFloats.empty());
    }

    // Two listeners of one output hear each change once each; after Unbind
    // nothing arrives and the last value stays.
    oSHeard oHeard;
    // Both listeners use the same receiver and function, so a subscription must not be merged with
    // an equal looking one: one push of 5 has to arrive twice.
    oCEntityCpntValueListener aListeners[2];
    for (oCEntityCpntValueListener& r : aListeners)
        r.BindWithHandler(o.m_pEntity.get(), &oHeard, &oSHeard::On,
                          Picker("Source", oEntityValueOutputId, oCEntityValueUnion(0.0f)));
    EXPECT_TRUE(pSource->PushValue(oCEntityValueUnion(5.0f)));
    EXPECT_EQ(oHeard.m_vFloats, (std::vector<float>{5.0f, 5.0f}));
    aListeners[0].Unbind();
    EXPECT_TRUE(pSource->PushValue(oCEntityValueUnion(6.0f)));
    EXPECT_EQ(oHeard.m_vFloats, (std::vector<float>{5.0f, 5.0f, 6.0f}));
    EXPECT_EQ(aListeners[0].GetFloat(), 5.0f);
    EXPECT_FALSE(aListeners[0].IsBound());
    aListeners[1].Unbind();
    // No handler is left on the output once both listeners are unbound.
    EXPECT_EQ(pSource->GetOutput(oEntityValueOutputId)->Count(), 0u);
}

TEST(oCEntityCpntValueListener, ComponentsFeedingEachOtherStopAtTheNotificationBound)
{
    oSValueEntity o;
    // A follows B and B follows A, so any value sent by one comes back raised by two.
    oCEchoSettings* pA = o.Add<oCEchoSettings>("A");
    oCEchoSettings* pB = o.Add<oCEchoSettings>("B");
    pA->m_oInput.SetSource(oCHashId("B"), std::int32_t(oCEchoCpnt::OutputId));
    pB->m_oInput.SetSource(oCHashId("A"), std::int32_t(oCEchoCpnt::OutputId));
    o.Spawn();
    oCEchoCpnt* pEchoA = o.Named<oCEchoCpnt>("A");
    oCEchoCpnt* pEchoB = o.Named<oCEchoCpnt>("B");
    ASSERT_TRUE(pEchoA->m_oInput.IsBound() && pEchoB->m_oInput.IsBound());
    // The counter is static and may already have been raised by other tests, so only its
    // difference is compared.
    const std::uint32_t uDropped = oCEntityCpntValueListener::GetDroppedNotificationCount();
    // A sends 1, B hears it and sends 2, A hears that and sends 3, and so on, each call nested in
    // the one before. After MaxNotificationDepth calls the next notification is dropped, which
    // ends the chain and adds exactly one to the counter.
    EXPECT_TRUE(pEchoA->m_oOutput.PublishFloat(1.0f));
    EXPECT_EQ(pEchoA->m_iHeard + pEchoB->m_iHeard, int(oCEntityCpntValueListener::MaxNotificationDepth));
    EXPECT_EQ(oCEntityCpntValueListener::GetDroppedNotificationCount(), uDropped + 1);
    // Both listeners must be back at rest after the nested calls return; one still marked as
    // notifying would point to a depth that was not taken back.
    EXPECT_FALSE(pEchoA->m_oInput.IsNotifying() || pEchoB->m_oInput.IsNotifying());
    // The next publication starts a fresh chain.
    EXPECT_TRUE(pEchoA->m_oOutput.PublishFloat(1000.0f));
    EXPECT_EQ(pEchoA->m_iHeard + pEchoB->m_iHeard, 2 * int(oCEntityCpntValueListener::MaxNotificationDepth));
}

TEST(oCEntityCpntConstantValue, SendsItsValueOnTheOutputOfItsTypeAtEachActivation)
{
    oSValueEntity o;
    o.AddConstant("Text", oCEntityValueUnion(oSStringRef("hello")));
    o.AddConstant("Number", oCEntityValueUnion(3.0f), true);
    oSHeard oStart;
    o.Spawn();
    oCEntityCpntConstantValue* pText = o.Named<oCEntityCpntConstantValue>("Text");
    // A string constant has no Float output. Its own is at offset 5, while offset 9 lies past the
    // last of the nine types, 0 to 8.
    EXPECT_EQ(pText->GetOutput(oEntityValueOutputId), nullptr);
    EXPECT_NE(pText->GetOutput(oEntityValueOutputId + 5), nullptr);
    EXPECT_NE(pText->GetOutput(oIEntityCpnt::ActivatedOutputId), nullptr);
    EXPECT_EQ(pText->GetOutput(oEntityValueOutputId + 9), nullptr);
    EXPECT_TRUE(o.Named("Number")->IsActive()); // activated on start by default
    EXPECT_TRUE(oCEntityCpntConstantValueSettings().GetDefaultActivatedOnStart());

    std::vector<std::string> vsHeard;
    struct oSTexts
    {
        static void On(void* a_p, const oCEntityValueUnion& a_r)
        {
            static_cast<std::vector<std::string>*>(a_p)->emplace_back(a_r.AsString().GetText());
        }
    };
    pText->GetOutput(oEntityValueOutputId + 5)->Add({&vsHeard, &oSTexts::On});
    pText->RequestActivate();
    pText->RequestDeactivate();
    pText->RequestActivate();
    // The same text is heard twice: a constant sends at each activation, whether or not the value
    // differs from the last one.
    EXPECT_EQ(vsHeard, (std::vector<std::string>{"hello", "hello"}));
    // A push of another type reaches nobody; one of its type does.
    EXPECT_TRUE(pText->PushValue(oCEntityValueUnion(1.0f)));
    EXPECT_EQ(vsHeard.size(), 2u);
    EXPECT_TRUE(pText->PushValue(oCEntityValueUnion(oSStringRef("pushed"))));
    EXPECT_EQ(vsHeard.back(), "pushed");
    // A pushed value is only passed on. The constant keeps the value from its settings and would
    // send that at the next activation.
    EXPECT_EQ(pText->GetValue().AsString(), oSStringRef("hello"));
    // vsHeard is destroyed before o, and the destructor of o still despawns the entity, so the
    // handler is taken off while its receiver exists. Remove takes the same pair that Add was
    // given.
    pText->GetOutput(oEntityValueOutputId + 5)->Remove({&vsHeard, &oSTexts::On});

    // The stored form: the base part, then the value.
    oCEntityCpntConstantValueSettings oSettings;
    // A value of three parts, so an error in reading one component or the type tag becomes
    // visible.
    oSettings.m_oValue.SetVec3(oCVec3(1.0f, 2.0f, 3.0f));
    oCEntityCpntConstantValueSettings oRead;
    ASSERT_TRUE(ValueLoadText(ValueSaveText(oSettings), oRead));
    EXPECT_EQ(oRead.m_oValue.GetTag(), oEType::Vec3);
    EXPECT_EQ(oRead.m_oValue.AsVec3(), oCVec3(1.0f, 2.0f, 3.0f));
}

TEST(oIEntityCpntTest, ValueTestsCompareWhatTheirListenersHold)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct oSFloatCase
    {
        float m_fLeft, m_fRight;
        // Indexed by the operator number 0 to 5, in the order given behind it.
        bool m_abExpected[6]; // ==, !=, >, <, >=, <=
    };
    // In the NaN rows < and <= are expected to be true, unlike the C++ operators, which give false
    // for NaN. The results follow negation: < is the opposite of >=, and <= the opposite of >.
    // Rewriting the comparison with plain operators would change these rows.
    const oSFloatCase aFloats[] = {
        {1.0f, 1.0f, {true, false, false, false, true, true}},
        {2.0f, 1.0f, {false, true, true, false, true, false}},
        {1.0f, 2.0f, {false, true, false, true, false, true}},
        {fNaN, 1.0f, {false, true, false, true, false, true}},
        {1.0f, fNaN, {false, true, false, true, false, true}},
    };
    for (const oSFloatCase& c : aFloats)
        for (std::int32_t iOp = 0; iOp < 6; ++iOp)
            EXPECT_EQ(oCEntityCpntFloatTest::CompareFloats(c.m_fLeft, c.m_fRight, iOp), c.m_abExpected[iOp])
                << c.m_fLeft << " " << oEntityCpntTestOperatorName(iOp) << " " << c.m_fRight;
    // Holds only for a signed comparison; as an unsigned number -1 would be the largest value and
    // not less than 0.
    EXPECT_TRUE(oCEntityCpntIntTest::CompareInts(-1, 0, oEEntityCpntTestOperator_Less));
    EXPECT_FALSE(oCEntityCpntIntTest::CompareInts(-1, 0, oEEntityCpntTestOperator_GreaterOrEqual));

    // Bound tests through constants of an entity.
    oSValueEntity o;
    o.AddConstant("Half", oCEntityValueUnion(0.5f));
    o.AddConstant("Flag", oCEntityValueUnion(true));
    o.AddConstant("Minus", oCEntityValueUnion(std::int32_t(-1)));
    o.Spawn();
    oCEntityCpntFloatTestSettings oFloat;
    oFloat.ResetDefaults(nullptr);
    oFloat.m_oLeftValue.SetSource(oCHashId("Half"), std::int32_t(oEntityValueOutputId));
    oFloat.m_eOperator = oEEntityCpntTestOperator_Greater;
    // The test is bound to the entity when it is created, and the caller owns it.
    std::unique_ptr<oIEntityCpntTest> pFloat(oFloat.CreateTest(o.m_pEntity.get()));
    EXPECT_FALSE(pFloat->Evaluate()); // 0 > 0 until the source sends
    o.Named("Half")->RequestActivate();
    EXPECT_TRUE(pFloat->Evaluate()); // 0.5 > 0

    oCEntityCpntIntTestSettings oInt;
    oInt.m_oLeftValue.SetSource(oCHashId("Minus"), std::int32_t(oEntityValueOutputIdOf(oEType::Int)));
    oInt.m_eOperator = oEEntityCpntTestOperator_Less;
    std::unique_ptr<oIEntityCpntTest> pInt(oInt.CreateTest(o.m_pEntity.get()));
    int iChanges = 0;
    // The lambda captures nothing and so converts to a plain function pointer; the counter reaches
    // it through the receiver pointer.
    pInt->SetChangeCallback(&iChanges, [](void* a_p, bool) { ++*static_cast<int*>(a_p); });
    // The constant has not sent its -1 yet, so this compares 0 < 0. After the activation it is -1
    // < 0, and the callback has run once.
    EXPECT_FALSE(pInt->Evaluate());
    o.Named("Minus")->RequestActivate();
    EXPECT_TRUE(pInt->Evaluate());
    EXPECT_EQ(iChanges, 1);

    // Unresolved Bool test: false == true, false for operator 0.
    oCEntityCpntBoolTestSettings oBool;
    std::unique_ptr<oIEntityCpntTest> pBool(oBool.CreateTest(o.m_pEntity.get()));
    EXPECT_FALSE(pBool->Evaluate());
    // The operator is changed in the settings after the test was made, and the next evaluation
    // follows it. A test therefore reads its settings each time, and they must live as long as it
    // does.
    oBool.m_eOperator = oEEntityCpntTestOperator_NotEqual;
    EXPECT_TRUE(pBool->Evaluate());
    // Simple Bool: operator 0 is the value, any other its negation.
    oCEntityCpntSimpleBoolTestSettings oSimple;
    oSimple.m_oValue.SetSource(oCHashId("Flag"), std::int32_t(oEntityValueOutputIdOf(oEType::Bool)));
    std::unique_ptr<oIEntityCpntTest> pSimple(oSimple.CreateTest(o.m_pEntity.get()));
    EXPECT_FALSE(pSimple->Evaluate());
    o.Named("Flag")->RequestActivate();
    EXPECT_TRUE(pSimple->Evaluate());
    // The value is still true, and any operator other than 0 negates it, so 7 gives false.
    oSimple.m_eOperator = 7;
    EXPECT_FALSE(pSimple->Evaluate());
    pSimple->Unbind();
    EXPECT_FALSE(pSimple->Evaluate()); // unbound
    pFloat.reset();
    pInt.reset();
    pBool.reset();
}

namespace oCpntValueTest
{
// A Simple Bool test whose default is the given value (nothing picked).
oIEntityCpntTestSettings* ConstantTest(bool a_bValue)
{
    auto* p = oTCreateSerializable<oCEntityCpntSimpleBoolTestSettings>();
    p->m_oValue.m_oDefaultValue.SetBool(a_bValue);
    return p;
}

// A test kind of a fixed result that counts its evaluations.
class oCCountTest : public oIEntityCpntTest
{
public:
    // Keeps only the address of the settings, so these must outlive the test or be dropped through
    // Unbind.
    void Bind(const oIEntityCpntTestSettings& a_rSettings, const oCEntity*) override { m_pSettings = &a_rSettings; }
    void Unbind() override { m_pSettings = nullptr; }
    bool Evaluate() const override;
};

class oCCountTestSettings : public oIEntityCpntTestSettings
{
    oMETA_CLASS_DECLARE(oCCountTestSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7210;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    // The new test is bound to this object before it is handed out, so Evaluate can read its
    // settings right away.
    oIEntityCpntTest* CreateTest(const oCEntity* a_pEntity) const override
    {
        oCCountTest* p = new oCCountTest();
        p->Bind(*this, a_pEntity);
        return p;
    }
    void ResetDefaults(oIEntityCpntSettings* a_pOwner) override { m_pOwner = a_pOwner; }
    void Attach(oIEntityCpntSettings* a_pOwner) override { m_pOwner = a_pOwner; }
    void Detach() override {}
    // The counter pointer is copied as it is, so a clone adds to the same int as the original.
    oIEntityCpntTestSettings* Clone() const override
    {
        auto* p = oTCreateSerializable<oCCountTestSettings>();
        p->m_bResult = m_bResult;
        p->m_piEvaluations = m_piEvaluations;
        return p;
    }
    bool m_bResult = false;
    // Must be set before the first evaluation, since Evaluate writes through it without a check.
    int* m_piEvaluations = nullptr;
};

// Can count although it is const, because the counter lies outside the test. The cast holds as
// long as only oCCountTestSettings::CreateTest makes such tests.
bool oCCountTest::Evaluate() const
{
    const auto* p = static_cast<const oCCountTestSettings*>(m_pSettings);
    ++*p->m_piEvaluations;
    return p->m_bResult;
}

oIEntityCpntTestSettings* CountTest(bool a_bResult, int* a_piEvaluations)
{
    auto* p = oTCreateSerializable<oCCountTestSettings>();
    p->m_bResult = a_bResult;
    p->m_piEvaluations = a_piEvaluations;
    return p;
}
} // namespace oCpntValueTest

oMETA_CLASS_DEFINE_CONCRETE(oCCountTestSettings, oCCountTestSettings::ClassId, oIEntityCpntTestSettings,
                            oEMetaRoute::Virtual)

TEST(oCCombinerCpntTest, AllAnyAndInvertStopAtTheDecidingTestAndCopiesOwnTheirTests)
{
    struct oSCase
    {
        std::vector<bool> m_vTests;
        bool m_bAll, m_bInvert, m_bExpected;
    };
    // Without tests the result is true and the invert flag does not apply, as the second empty
    // case shows. Otherwise the flag acts on the finished result: two false tests without all give
    // false, inverted true.
    const oSCase aCases[] = {
        {{}, false, false, true},         {{}, true, true, true},
        {{true, false}, true, false, false}, {{true, true}, true, false, true},
        {{false, true}, false, false, true}, {{false, false}, false, false, false},
        {{false, false}, false, true, true}, {{true, true}, true, true, false},
    };
    for (const oSCase& c : aCases)
    {
        oCCombinerCpntTestSettings oSettings;
        oSettings.m_bAll = c.m_bAll;
        oSettings.m_bInvert = c.m_bInvert;
        for (bool b : c.m_vTests)
            oSettings.AddTest(ConstantTest(b));
        // No entity is needed, because these tests name no source and work on their defaults.
        std::unique_ptr<oIEntityCpntTest> pTest(oSettings.CreateTest(nullptr));
        EXPECT_EQ(pTest->Evaluate(), c.m_bExpected) << c.m_vTests.size() << c.m_bAll << c.m_bInvert;
    }

    // Evaluation stops at the deciding test: the first false one with all,
    // the first true one without.
    for (bool bAll : {true, false})
    {
        int aiEvaluations[3] = {};
        oCCombinerCpntTestSettings oSettings;
        oSettings.m_bAll = bAll;
        // With all the results are true, false, true, otherwise false, true, false. In both the
        // second test decides, so the first two run and the third must not be evaluated.
        oSettings.AddTest(CountTest(bAll, &aiEvaluations[0]));
        oSettings.AddTest(CountTest(!bAll, &aiEvaluations[1]));
        oSettings.AddTest(CountTest(bAll, &aiEvaluations[2]));
        std::unique_ptr<oIEntityCpntTest> pTest(oSettings.CreateTest(nullptr));
        // The deciding test is the second one, whose result is !bAll.
        EXPECT_EQ(pTest->Evaluate(), !bAll);
        EXPECT_EQ(aiEvaluations[0] + aiEvaluations[1], 2);
        EXPECT_EQ(aiEvaluations[2], 0) << bAll;
    }
    oCCombinerCpntTestSettings oAll;
    oAll.m_bAll = true;
    oAll.AddTest(ConstantTest(false));
    // A combiner inside the combiner, so that the copies below also have to deal with a nested
    // list.
    oAll.AddTest(oTCreateSerializable<oCCombinerCpntTestSettings>());

    // A copy owns copies of the tests: both can be destroyed.
    auto pCopy = std::make_unique<oCCombinerCpntTestSettings>(oAll);
    ASSERT_EQ(pCopy->m_vpTests.Count(), 2u);
    // Different addresses mean that the tests were cloned. A shared pointer would be used again
    // after the other owner is gone.
    EXPECT_NE(pCopy->m_vpTests[0], oAll.m_vpTests[0]);
    EXPECT_NE(pCopy->m_vpTests[1], oAll.m_vpTests[1]);
    // The clone keeps its concrete class even though the list holds base pointers.
    EXPECT_EQ(pCopy->m_vpTests[1]->GetMetaClass(), oCCombinerCpntTestSettings::GetStaticMetaClass());
    oCCombinerCpntTestSettings oAssigned;
    oAssigned = *pCopy;
    // The source of the assignment is destroyed before the result is read, so oAssigned must not
    // refer to anything inside it.
    pCopy.reset();
    ASSERT_EQ(oAssigned.m_vpTests.Count(), 2u);
    EXPECT_FALSE(static_cast<oCEntityCpntSimpleBoolTestSettings*>(oAssigned.m_vpTests[0])
                     ->m_oValue.m_oDefaultValue.AsBool());

    // Combiners nested deeper than the bound are cut when attached.
    oCCombinerCpntTestSettings oDeep;
    // Always the innermost combiner: each round adds one below it and moves down. Forty rounds
    // make 41 levels with the root.
    oCCombinerCpntTestSettings* pAt = &oDeep;
    for (int i = 0; i < 40; ++i)
    {
        oCCombinerCpntTestSettings* pNext = oTCreateSerializable<oCCombinerCpntTestSettings>();
        pAt->AddTest(pNext);
        pAt = pNext;
    }
    EXPECT_EQ(oDeep.GetDepth(), oCCombinerCpntTestSettings::MaxDepth + 1);
    oDeep.Attach(nullptr);
    EXPECT_EQ(oDeep.GetDepth(), oCCombinerCpntTestSettings::MaxDepth);
    std::unique_ptr<oIEntityCpntTest> pDeep(oDeep.CreateTest(nullptr));
    // The cut leaves an innermost combiner without tests, which is true, and each level above
    // holds that one true test.
    EXPECT_TRUE(pDeep->Evaluate());
}

namespace oCpntValueTest
{
// A tester named "Tester" with targets "A" and "B" (test components).
struct oSTesterEntity : oSValueEntity
{
    oCEntityCpntTesterSettings* m_pTester = nullptr;
    // Collects both outputs in one list, so the order between them is checked as well.
    std::vector<std::string> m_vsOutputs;

    oSTesterEntity()
    {
        m_pTester = Add<oCEntityCpntTesterSettings>("Tester");
        Add<oCTestCpntSettings>("A");
        Add<oCTestCpntSettings>("B");
    }
    // Works only after Spawn, as it looks up the live component. The outputs keep this object's
    // address, so it must stay where it is.
    void ListenToOutputs()
    {
        oIEntityCpnt* p = Named("Tester");
        p->GetOutput(oCEntityCpntTester::ResultOutputId)->Add({this, &OnResult});
        p->GetOutput(oCEntityCpntTester::NegatedResultOutputId)->Add({this, &OnNegated});
    }
    // Writes "r1" for true and "r0" for false; the negated output uses "n" in the same way. One
    // evaluation that is true therefore appears as r1, n0.
    static void OnResult(void* a_p, const oCEntityValueUnion& a_r)
    {
        static_cast<oSTesterEntity*>(a_p)->m_vsOutputs.push_back(a_r.AsBool() ? "r1" : "r0");
    }
    static void OnNegated(void* a_p, const oCEntityValueUnion& a_r)
    {
        static_cast<oSTesterEntity*>(a_p)->m_vsOutputs.push_back(a_r.AsBool() ? "n1" : "n0");
    }
    // The number of messages waiting in the scene context, which tells an effect applied at once
    // from one that was postponed.
    std::uint32_t Queued() { return m_oContext.GetDeferredCalls().m_oList.m_uCount; }
};
} // namespace oCpntValueTest

TEST(oCEntityCpntTester, OneShotTestersApplyOncePerActivationAndFollowersThroughTheirRelay)
{
    {
        // New settings are one-shot; an empty condition is true.
        oSTesterEntity o;
        EXPECT_TRUE(o.m_pTester->m_bAutoDeactivate);
        EXPECT_EQ(o.m_pTester->GetSortPriority(), 980);
        o.m_pTester->m_oActivateOnTrue.SetSelectionText(oCString("A"));
        o.m_pTester->m_oDeactivateOnTrue.SetSelectionText(oCString("B"));
        o.Spawn();
        o.ListenToOutputs();
        // B is switched on first; otherwise its being inactive at the end would prove nothing.
        o.Named("B")->RequestActivate();
        oIEntityCpnt* pTester = o.Named("Tester");
        // Everything happens inside this call: the outputs are sent, A goes on, B goes off and the
        // tester switches itself off. That is why the queue is still empty below.
        pTester->RequestActivate();
        EXPECT_EQ(o.m_vsOutputs, (std::vector<std::string>{"r1", "n0"}));
        EXPECT_TRUE(o.Named("A")->IsActive());
        EXPECT_FALSE(o.Named("B")->IsActive());
        EXPECT_FALSE(pTester->IsActive());
        EXPECT_EQ(o.Queued(), 0u);
    }
    {
        // A follower: Level > 0.5 activates A, else B.
        oSTesterEntity o;
        // Keeps the tester active after its first result, so that it reacts to later changes of
        // Level.
        o.m_pTester->m_bAutoDeactivate = false;
        o.m_pTester->m_oActivateOnTrue.SetSelectionText(oCString("A"));
        o.m_pTester->m_oActivateOnFalse.SetSelectionText(oCString("B"));
        o.m_pTester->m_oDeactivateOnFalse.SetSelectionText(oCString("A"));
        auto* pTest = oTCreateSerializable<oCEntityCpntFloatTestSettings>();
        pTest->m_oLeftValue.SetSource(oCHashId("Level"), std::int32_t(oEntityValueOutputId));
        // The right side names no source, so its default acts as the fixed threshold.
        pTest->m_oRightValue.m_oDefaultValue.SetFloat(0.5f);
        pTest->m_eOperator = oEEntityCpntTestOperator_Greater;
        o.m_pTester->m_oTest.AddTest(pTest);
        o.AddConstant("Level", oCEntityValueUnion(0.0f));
        o.Spawn();
        o.ListenToOutputs();
        auto* pLevel = o.Named<oCEntityCpntConstantValue>("Level");
        oIEntityCpnt* pTester = o.Named("Tester");
        // Level counts as 0 here, so 0 > 0.5 fails and B is switched on directly, without the
        // queue.
        pTester->RequestActivate();
        EXPECT_TRUE(o.Named("B")->IsActive());
        EXPECT_TRUE(pTester->IsActive());
        // Two changes before the queue runs: outputs at once, two messages,
        // each applying the last result.
        EXPECT_TRUE(pLevel->PushValue(oCEntityValueUnion(1.0f)));
        EXPECT_TRUE(pLevel->PushValue(oCEntityValueUnion(0.25f)));
        EXPECT_EQ(o.m_vsOutputs, (std::vector<std::string>{"r0", "n1", "r1", "n0", "r0", "n1"}));
        EXPECT_EQ(o.Queued(), 2u);
        // The push of 1 has already sent r1, but A waits for the queue: outputs and activations
        // run at different times.
        EXPECT_FALSE(o.Named("A")->IsActive());
        // A third message joins the two that wait. All of them apply the result valid when the
        // queue runs, here 2 > 0.5, so A ends up active.
        EXPECT_TRUE(pLevel->PushValue(oCEntityValueUnion(2.0f)));
        EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
        EXPECT_EQ(o.Queued(), 0u);
        EXPECT_TRUE(o.Named("A")->IsActive());
        // Inactive, it no longer follows; unresolving withdraws its messages.
        pTester->RequestDeactivate();
        o.m_vsOutputs.clear();
        EXPECT_TRUE(pLevel->PushValue(oCEntityValueUnion(0.0f)));
        EXPECT_TRUE(o.m_vsOutputs.empty());
        pTester->RequestActivate();
        EXPECT_TRUE(pLevel->PushValue(oCEntityValueUnion(3.0f)));
        EXPECT_EQ(o.Queued(), 1u);
        // One message is still waiting at this point. Despawning has to take it out of the queue,
        // or a later run would call a component that no longer has its links.
        o.m_pEntity->Despawn();
        EXPECT_EQ(o.Queued(), 0u);
        // Releases the entity so that the destructor of the fixture does not despawn it a second
        // time.
        o.m_pEntity.reset();
    }
}

TEST(oCEntityCpntTester, AFlippingConditionIsDeliveredAtMostSixteenTimesPerRun)
{
    // The tester switches A off when A is on and on when it is off: each
    // delivery posts the next message.
    oSTesterEntity o;
    o.m_pTester->m_bAutoDeactivate = false;
    o.m_pTester->m_oActivateOnFalse.SetSelectionText(oCString("A"));
    o.m_pTester->m_oDeactivateOnTrue.SetSelectionText(oCString("A"));
    auto* pTest = oTCreateSerializable<oCEntityCpntBoolTestSettings>();
    // Follows whether A is active. The right side keeps its default true, so the condition reads
    // as "A is active".
    pTest->m_oLeftValue.SetSource(oCHashId("A"), std::int32_t(oIEntityCpnt::ActivatedOutputId));
    o.m_pTester->m_oTest.AddTest(pTest);
    o.Spawn();
    o.ListenToOutputs();
    o.Named("Tester")->RequestActivate();
    EXPECT_TRUE(o.Named("A")->IsActive());
    // Starts the loop by hand: A goes off and exactly one message is waiting. The outputs recorded
    // up to here are cleared so that only the runs are counted.
    o.Named("A")->RequestDeactivate();
    EXPECT_EQ(o.Queued(), 1u);
    o.m_vsOutputs.clear();
    // Each delivery flips A, which sends a pair of outputs and posts the next message. Without a
    // limit for each receiver this call would not return; with it the run ends after
    // MaxCallsPerReceiver deliveries and one message is left over.
    EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
    EXPECT_EQ(o.Queued(), 1u);
    EXPECT_EQ(o.m_vsOutputs.size(), 2u * oCEntitySceneContext::MaxCallsPerReceiver);
    EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
    EXPECT_EQ(o.Queued(), 1u);
    // The second run delivers just as many again, 2 + 2 pairs' worth of the limit, so the limit
    // starts anew with every run and the postponed message is not lost.
    EXPECT_EQ(o.m_vsOutputs.size(), 4u * oCEntitySceneContext::MaxCallsPerReceiver);
}

namespace oCpntValueTest
{
// A tester settings object as a file of tester version a_uVersion would
// hold it: the class table, the base part (name "T", one-shot flag clear),
// then a_rsBody.
std::string TesterText(std::uint32_t a_uVersion, const std::string& a_rsBody)
{
    // The bodies refer to classes by their place in this table: C2 is the component picker, C3 the
    // value picker, C7 the combiner. Changing the order here would break the helpers below. The
    // version is placed behind "1." in the line of Class5 and decides how the body is read.
    return "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=8\n"
           "*Class0=oISerializable[1941868](1.0)\n"
           "*Class1=oIEntityCpntSettings[207651625](1.6)<[1941868]\n"
           "*Class2=oCEntityCpntPicker[228062177](1.0)<[1941868]\n"
           "*Class3=oCEntityCpntValuePicker[228062178](1.0)<[1941868]\n"
           "*Class4=oCEntityValueUnion[228062179](1.5)<[1941868]\n"
           "*Class5=oCEntityCpntTesterSettings[260116880](1." +
           std::to_string(a_uVersion) +
           ")<[207651625]\n"
           "*Class6=oIEntityCpntTestSettings[281347468](1.0)<[1941868]\n"
           "*Class7=oCCombinerCpntTestSettings[281347532](1.0)<[281347468]\n"
           "*Objects=0\nObject=C5\n{\ns|(null)=T\nb|(null)=1\nb|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=1\n"
           "s|(null)=\n(null)=C2\n{\ns|(null)=\ns|(null)=\n}\n(null)=C2\n{\ns|(null)=\ns|(null)=\n}\n"
           "(null)=C2\n{\ns|(null)=\ns|(null)=\n}\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n" +
           a_rsBody + "}\n";
}
// The name is written into both strings of the record, so the effective name is a_pName whichever
// of the two is used.
std::string PickerText(const char* a_pKey, const char* a_pName)
{
    return std::string(a_pKey) + "=C2\n{\ns|(null)=" + a_pName + "\ns|(null)=" + a_pName + "\n}\n";
}
// Holds a name and an output id but no default value, in keeping with version 1.0 of Class3 in the
// table.
std::string ValuePickerText(const char* a_pKey, const char* a_pName, int a_iOutput)
{
    return std::string(a_pKey) + "=C3\n{\ns|(null)=" + a_pName + "\ni|(null)=" + std::to_string(a_iOutput) + "\n}\n";
}
std::string BoolText(bool a_b) { return a_b ? "b|(null)=1\n" : "b|(null)=0\n"; }
} // namespace oCpntValueTest

TEST(oCEntityCpntTesterSettings, OlderVersionsConvertIntoACombinerOfBoolTests)
{
    struct oSCase
    {
        std::uint32_t m_uVersion;
        std::string m_sBody;
        bool m_bOneShot, m_bInvert, m_bAll;
        std::vector<std::pair<std::string, int>> m_vTests; // left component, output
        const char* m_apTargets[4];                         // on true, off false, on false, off true
    };
    // Version 0 lists bare component names, so the conversion has to supply the output id, while
    // version 1 brings its own ids 5 and 6. Both know two targets, which leaves the other two
    // names empty. Version 3 stores the combiner as an object, whose first Bool is the invert flag
    // and second the all flag.
    const oSCase aCases[] = {
        {0,
         "u|Vector.Length=2\n" + PickerText("Vector[0]", "A") + PickerText("Vector[1]", "B") + BoolText(false) +
             BoolText(true) + PickerText("(null)", "C") + PickerText("(null)", "D"),
         true, false, true, {{"A", 0x0FD2832A}, {"B", 0x0FD2832A}}, {"C", "", "D", ""}},
        {1,
         "u|Vector.Length=2\n" + ValuePickerText("Vector[0]", "X", 5) + ValuePickerText("Vector[1]", "Y", 6) +
             BoolText(false) + BoolText(true) + PickerText("(null)", "C") + PickerText("(null)", "D"),
         true, false, true, {{"X", 5}, {"Y", 6}}, {"C", "", "D", ""}},
        // An empty list leaves the combiner's defaults; the Bool says the
        // tester follows changes.
        {2,
         "u|Vector.Length=0\n" + BoolText(true) + BoolText(true) + BoolText(true) + PickerText("(null)", "C") +
             PickerText("(null)", "E") + PickerText("(null)", "D") + PickerText("(null)", "F"),
         false, false, false, {}, {"C", "E", "D", "F"}},
        {3,
         BoolText(false) + PickerText("(null)", "C") + PickerText("(null)", "E") + PickerText("(null)", "D") +
             PickerText("(null)", "F") + "(null)=C7\n{\nb|(null)=1\nb|(null)=0\nu|Vector.Length=0\n}\n",
         true, true, false, {}, {"C", "E", "D", "F"}},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_uVersion);
        const std::string sText = TesterText(c.m_uVersion, c.m_sBody);
        oCEntityCpntTesterSettings oRead;
        // Set to the opposite of the expected value, so a read that leaves the flag alone is
        // noticed.
        oRead.m_bAutoDeactivate = !c.m_bOneShot;
        ASSERT_TRUE(ValueLoadText(sText, oRead)) << sText;
        EXPECT_EQ(oRead.GetName(), oCString("T"));
        EXPECT_EQ(oRead.m_bAutoDeactivate, c.m_bOneShot);
        EXPECT_EQ(oRead.m_oTest.m_bInvert, c.m_bInvert);
        EXPECT_EQ(oRead.m_oTest.m_bAll, c.m_bAll);
        ASSERT_EQ(oRead.m_oTest.m_vpTests.Count(), c.m_vTests.size());
        for (std::size_t i = 0; i < c.m_vTests.size(); ++i)
        {
            // The list holds base pointers; the cast returns null if the conversion made another
            // kind of test.
            const auto* pTest = dynamic_cast<const oCEntityCpntBoolTestSettings*>(oRead.m_oTest.m_vpTests[i]);
            ASSERT_NE(pTest, nullptr);
            EXPECT_EQ(pTest->m_oLeftValue.m_sCpntName.GetHash(), oCHashId(oSStringRef(c.m_vTests[i].first.c_str())).GetHash());
            EXPECT_EQ(pTest->m_oLeftValue.m_iOutputId, c.m_vTests[i].second);
            EXPECT_EQ(pTest->m_oLeftValue.m_oDefaultValue.GetTag(), oEType::Bool);
            // Right side true and operator 0 together mean "the left output is true", which is
            // what an entry of the older list stood for.
            EXPECT_TRUE(pTest->m_oRightValue.m_oDefaultValue.AsBool());
            EXPECT_EQ(pTest->m_eOperator, 0);
        }
        // Must follow the order of m_apTargets: on true, off false, on false, off true.
        const oCEntityCpntPicker* apPickers[4] = {&oRead.m_oActivateOnTrue, &oRead.m_oDeactivateOnFalse,
                                                  &oRead.m_oActivateOnFalse, &oRead.m_oDeactivateOnTrue};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(apPickers[i]->GetEffectiveName().GetNameString(), oCString(c.m_apTargets[i])) << i;
        // Written back at version 4, it reads the same.
        const std::string sCurrent = ValueSaveText(oRead);
        EXPECT_NE(sCurrent.find("oCEntityCpntTesterSettings[260116880](1.4)"), std::string::npos);
        oCEntityCpntTesterSettings oBack;
        ASSERT_TRUE(ValueLoadText(sCurrent, oBack));
        EXPECT_EQ(oBack.m_oTest.m_vpTests.Count(), c.m_vTests.size());
        EXPECT_EQ(oBack.m_bAutoDeactivate, c.m_bOneShot);
        EXPECT_EQ(ValueSaveText(oBack), sCurrent);
        // Cut short before its last field, the read fails.
        for (std::size_t u = sText.find("\nObject=C5") + 12; u + 16 < sText.size(); u += 23)
        {
            // The cuts begin inside the object's body and move on by 23 characters, a sample of
            // positions instead of all. Stopping 16 characters before the end keeps every cut
            // early enough to lose part of the last field or all of it. A fresh object is used for
            // each.
            oCEntityCpntTesterSettings oCut;
            EXPECT_FALSE(ValueLoadText(sText.substr(0, u), oCut)) << u;
        }
    }
}

// The sample writer's tester template, written and read back as the sample
// root holds it: the Switch's true reaches the tester after the start (it
// first applies its default, false) and a false sent later switches back.
TEST(oCEntityCpntTester, TheSampleTemplatesTesterSwitchesItsTwoConstantsByTheThird)
{
    // A writable array, because mkdtemp replaces the six X characters in place with the name it
    // chose.
    char aTemplate[] = "/tmp/oEntityTemplatesXXXXXX";
    const std::string sRoot = std::string(mkdtemp(aTemplate)) + "/";
    ASSERT_TRUE(oSampleWriteEntityTemplates(sRoot));
    oCEntitySettings oTemplate;
    ASSERT_TRUE(LoadObjectFile(&oTemplate, oCString(oSStringRef((sRoot + "Entities/Tester.ot").c_str())), false));
    // The template is registered before the entity is made and unregistered only after the inner
    // block has destroyed the entity, which refers to it.
    oTemplate.Register();
    {
        // Declared before the entity so that it outlives it.
        oCEntitySceneContext oContext;
        oCEntity oEntity(&oTemplate);
        oEntity.m_pSceneContext = &oContext;
        oEntity.Spawn(nullptr);
        auto Named = [&oEntity](const char* a_p) {
            return oEntity.FindCpntByName(oCHashId(oSStringRef(a_p)).GetHash());
        };
        ASSERT_EQ(oEntity.GetCpnts().Count(), 4u);
        ASSERT_NE(dynamic_cast<oCEntityCpntTester*>(Named("Tester")), nullptr);
        EXPECT_TRUE(Named("Tester")->IsActive());
        EXPECT_TRUE(Named("Off")->IsActive());
        EXPECT_FALSE(Named("On")->IsActive());
        // Delivers the message posted when the Switch sent true. Until this call the targets still
        // show the tester's first result, false.
        EXPECT_TRUE(oContext.RunDeferredCalls());
        EXPECT_TRUE(Named("On")->IsActive());
        EXPECT_FALSE(Named("Off")->IsActive());
        EXPECT_TRUE(static_cast<oCEntityCpntConstantValue*>(Named("Switch"))->PushValue(oCEntityValueUnion(false)));
        EXPECT_TRUE(Named("On")->IsActive()); // until the queue runs
        EXPECT_TRUE(oContext.RunDeferredCalls());
        EXPECT_FALSE(Named("On")->IsActive());
        EXPECT_TRUE(Named("Off")->IsActive());
        oEntity.Despawn();
    }
    oTemplate.Unregister();
    // Files go before their directory, and the inner directory before the root, because remove
    // deletes only empty directories. A further file written by the sample writer would have to be
    // added here.
    std::remove((sRoot + "Entities/Tester.ot").c_str());
    std::remove((sRoot + "Entities/Flow.ot").c_str());
    std::remove((sRoot + "Entities").c_str());
    std::remove(sRoot.c_str());
}

// A class holding a component picker and a value picker as reflected
// members, as component settings register theirs, each picker owned by a
// settings object of the holder.
namespace oPickerMemberTest
{
class oCPickerHolder
{
    oMETA_CLASS_DECLARE(oCPickerHolder);

public:
    // The attributes are registered and looked up by these numbers, so the two must differ.
    static constexpr std::uint32_t PickerId = 0x7E570111;
    static constexpr std::uint32_t ValuePickerId = 0x7E570112;
    // An attribute reaches its member through the offset, so the type given to the template has to
    // be the type of the member at that offset.
    static void RegisterMembers(oCMetaClass*)
    {
        using C = oCPickerHolder;
        oCreateMetaAttribute<oCEntityCpntPicker, C>(PickerId, "m_oPicker", oMETA_OFFSETOF(C, m_oPicker))
            ->SetLabel("Picker");
        oCreateMetaAttribute<oCEntityCpntValuePicker, C>(ValuePickerId, "m_oValuePicker",
                                                         oMETA_OFFSETOF(C, m_oValuePicker))
            ->SetLabel("Value");
    }
    // Kind and mandatory flag are parameters so that source and target can be built differently.
    oCPickerHolder(oIMetaClass* a_pCpntType, bool a_bMandatory) : m_oPicker(&m_oOwner, a_pCpntType, a_bMandatory) {}
    virtual ~oCPickerHolder() = default;
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    // Declared before the pickers, which receive its address; it is constructed before them and
    // destroyed after them.
    oCEntityCpntConstantValueSettings m_oOwner;
    oCEntityCpntPicker m_oPicker;
    oCEntityCpntValuePicker m_oValuePicker{&m_oOwner};
};
oMETA_CLASS_DEFINE_CONCRETE(oCPickerHolder, 0x7E570110, oCNullClass, oEMetaRoute::Virtual)
} // namespace oPickerMemberTest

// Storing a picker member through its meta attribute copies what CopyFrom
// copies; the target keeps its owner, accepted kind and mandatory flag.
TEST(oCEntityCpntPicker, AMemberSetThroughItsAttributeTakesTheNamesAndKeepsItsOwner)
{
    using oPickerMemberTest::oCPickerHolder;
    oIMetaClass* pClass = oCPickerHolder::GetStaticMetaClass();
    oIMetaAttribute* pPicker = pClass->FindAttributeById(oCPickerHolder::PickerId, false);
    oIMetaAttribute* pValuePicker = pClass->FindAttributeById(oCPickerHolder::ValuePickerId, false);
    ASSERT_NE(pPicker, nullptr);
    ASSERT_NE(pValuePicker, nullptr);
    EXPECT_EQ(pPicker->GetValueType(), oCEntityCpntPicker::GetStaticMetaClass());
    EXPECT_EQ(pValuePicker->GetValueType(), oCEntityCpntValuePicker::GetStaticMetaClass());

    // The source has no kind and is not mandatory, the target below has a kind and is. If those
    // fields were copied as well, the checks at the end would fail.
    oCPickerHolder oSource(nullptr, false);
    // With this selection text the effective name is taken from m_sManualName, so both strings
    // must be copied for "Lamp" to be found in the target.
    oSource.m_oPicker.SetSelectionText(oCString("(Manual Name)"));
    oSource.m_oPicker.m_sManualName.SetHashAndName(oCHashId("Lamp").GetHash(), oCString("Lamp"));
    oSource.m_oValuePicker.SetSource(oCHashId("Level"), 5);
    oSource.m_oValuePicker.m_oDefaultValue.SetFloat(2.5f);
    oCPickerHolder oTarget(oCEntityCpntConstantValueSettings::GetStaticMetaClass(), true);
    // The variant carries the address of the source picker together with the type the attribute
    // reported, so the two must agree.
    pPicker->SetValue(&oTarget, oCVariant(&oSource.m_oPicker, pPicker->GetValueType()), 0, 0);
    pValuePicker->SetValue(&oTarget, oCVariant(&oSource.m_oValuePicker, pValuePicker->GetValueType()), 0, 0);

    EXPECT_EQ(oTarget.m_oPicker.m_sSelection.GetHash(), oCEntityCpntPicker::GetManualNameId().GetHash());
    EXPECT_STREQ(oTarget.m_oPicker.m_sManualName.GetNameString().GetText(), "Lamp");
    EXPECT_EQ(oTarget.m_oPicker.GetEffectiveName().GetHash(), oCHashId("Lamp").GetHash());
    // Each holder has its own m_oOwner. The address of the target's owner shows that the pointer
    // of the source was not taken over.
    EXPECT_EQ(oTarget.m_oPicker.m_pOwner, &oTarget.m_oOwner);
    EXPECT_EQ(oTarget.m_oPicker.m_pCpntType, oCEntityCpntConstantValueSettings::GetStaticMetaClass());
    EXPECT_TRUE(oTarget.m_oPicker.m_bMandatory);

    EXPECT_EQ(oTarget.m_oValuePicker.m_sCpntName.GetHash(), oCHashId("Level").GetHash());
    EXPECT_STREQ(oTarget.m_oValuePicker.m_sCpntName.GetNameString().GetText(), "Level");
    EXPECT_EQ(oTarget.m_oValuePicker.m_iOutputId, 5);
    // The type tag is checked besides the number, as the default has to arrive as a Float and not
    // merely read as 2.5.
    EXPECT_EQ(oTarget.m_oValuePicker.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Float);
    EXPECT_EQ(oTarget.m_oValuePicker.m_oDefaultValue.AsFloat(), 2.5f);
    EXPECT_EQ(oTarget.m_oValuePicker.m_pOwner, &oTarget.m_oOwner);
}
