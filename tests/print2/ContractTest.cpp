/*
 * Pins the behaviour that the print engine's base types promise to their users. The
 * reference-counted pointer and the object factory are checked through a class and an allocator
 * that count their own destructions, so ownership shows up as plain numbers. The inner scopes in
 * those two tests matter, because the final counts are read only after the pointers or the factory
 * are gone. The remaining tests cover variable lookup across nested levels, typed attributes and
 * the data an exception carries.
 */
#include <gtest/gtest.h>

#include "platform/print2/BaseObject.h"
#include "platform/print2/FormatState.h"
#include "platform/print2/ObjectFactory.h"
#include "platform/print2/PrintException.h"
#include "platform/print2/XMLConfigObject.h"

using namespace tavo::print2;

namespace {

// Shared by the tests of this program, and objects made through the factory raise it too, so a
// test that reads it has to set it to 0 first.
int g_zerstoert = 0;

class Gezaehlt : public BaseObject {
public:
    ~Gezaehlt() override { ++g_zerstoert; }
};

// Reports its own end through a reference to a counter in the test. That counter must outlive the
// factory, which deletes its allocators when it is destroyed.
class ZaehlenderAllocator final : public ObjectAllocatorBase {
public:
    explicit ZaehlenderAllocator(int& zerstoert) : zerstoert_(zerstoert) {}
    ~ZaehlenderAllocator() override { ++zerstoert_; }
    BaseObject* createInstance() const override { return new Gezaehlt(); }

private:
    int& zerstoert_;
};

}  // namespace

TEST(BaseIntrusivePtr, LastReleaseDeletesAndCopiesShareTheCount)
{
    g_zerstoert = 0;
    {
        BaseIntrusivePtr<Gezaehlt> a(new Gezaehlt());
        {
            // Converting to the base type adds an owner to the same count instead of starting a
            // second one.
            BaseIntrusivePtr<BaseObject> b = a;
            EXPECT_EQ(2, a->referenceCount());
            BaseIntrusivePtr<Gezaehlt> c = dynamicPointerCast<Gezaehlt>(b);
            EXPECT_EQ(3, a->referenceCount());
        }
        EXPECT_EQ(1, a->referenceCount());
        EXPECT_EQ(0, g_zerstoert);
        // A move hands the one reference over: the count stays 1 and the source becomes empty.
        BaseIntrusivePtr<Gezaehlt> moved(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(1, moved->referenceCount());
    }
    EXPECT_EQ(1, g_zerstoert);
}

TEST(ObjectFactory, CreatesByNameKeepsOrderOwnsAllocatorsAndAnswersNullForUnknownNames)
{
    int allocatorenWeg = 0;
    {
        ObjectFactory factory;
        factory.registerClass("B", new ZaehlenderAllocator(allocatorenWeg));
        factory.registerClass("A", new ObjectAllocator<Gezaehlt>());
        factory.registerClass("B", new ZaehlenderAllocator(allocatorenWeg));  // replaces the first
        EXPECT_EQ(1, allocatorenWeg);
        // The replacement keeps the place of the first registration, so B still comes before A.
        EXPECT_EQ((std::vector<std::string>{"B", "A"}), factory.getNames());
        EXPECT_TRUE(dynamic_cast<Gezaehlt*>(factory.create("A").get()) != nullptr);
        EXPECT_FALSE(factory.create("C"));
        EXPECT_FALSE(factory.create(""));
    }
    // One count comes from the replaced allocator and one from its successor, deleted with the
    // factory. The allocator for A does not count.
    EXPECT_EQ(2, allocatorenWeg);
}

TEST(FormatState, LocalReadsFallBackToEnclosingLevelsAndWritesStayLocal)
{
    FormatState state;
    state.global().setStringVariable("g", "global");
    state.global().setStringVariable("x", "global-x");
    FormatStateVariables& block = state.pushLevel(FormatStateVariables::Ebene::Block);
    block.setIntVariable("n", 1);
    FormatStateVariables& feld = state.pushLevel(FormatStateVariables::Ebene::Feld);
    feld.setStringVariable("x", "feld-x");

    std::string text;
    int zahl = 0;
    EXPECT_TRUE(feld.getStringVariable("g", text));
    EXPECT_EQ("global", text);
    EXPECT_TRUE(feld.getIntVariable("n", zahl));
    EXPECT_EQ(1, zahl);
    EXPECT_FALSE(feld.getStringVariable("n", text)) << "an int is no text";
    EXPECT_TRUE(feld.getStringVariable("x", text));
    EXPECT_EQ("feld-x", text);

    // The area accessor reaches the block from inside a field.
    EXPECT_EQ(&block, state.getBereichVariables(FormatState::SCOPE_LOCAL).get());
    state.getBereichVariables(FormatState::SCOPE_LOCAL)->setIntVariable("n", 0);
    state.popLevel();
    state.pushLevel(FormatStateVariables::Ebene::Feld);
    // The new field level has no n of its own and falls back to the block, which now holds 0
    // instead of 1.
    ASSERT_TRUE(state.getLocalVariables()->getIntVariable("n", zahl));
    EXPECT_EQ(0, zahl) << "a following field of the block sees the reset";
    state.popLevel();
    state.popLevel();
    EXPECT_TRUE(state.global().getStringVariable("x", text));
    EXPECT_EQ("global-x", text);
    BaseIntrusivePtr<FormatStateVariables> lokal;
    EXPECT_FALSE(state.getVariables(lokal, FormatState::SCOPE_LOCAL)) << "no local level open";
}

TEST(XMLConfigObject, DeclaredAttributesCarryFoundFlags)
{
    XMLConfigObject o;
    o.addAttributeParameter("titel", XMLConfigObject::PARAMETER_TEXT);
    o.addAttributeParameter("breite", XMLConfigObject::PARAMETER_INT);
    o.addAttributeParameter("hoehe", XMLConfigObject::PARAMETER_INT);
    // The three values cover an empty text, a valid number and digits followed by a letter, which
    // must not pass as 5.
    o.configure("E", {{"titel", ""}, {"breite", "50"}, {"hoehe", "5x"}});
    EXPECT_TRUE(o.isParameterGefunden("titel")) << "an empty text is found";
    EXPECT_TRUE(o.isParameterGefunden("breite"));
    EXPECT_FALSE(o.isParameterGefunden("hoehe")) << "no whole number";
    EXPECT_FALSE(o.isParameterGefunden("unbekannt"));
    int breite = 0;
    EXPECT_TRUE(o.getParameterAsInt("breite", breite));
    EXPECT_EQ(50, breite);
}

TEST(PrintException, CarriesMessageSourceAndLineThroughItsSubclasses)
{
    try {
        throw AbortPrintException("Feld fehlt", "comp/tavooxa2/print/PrintDaten", 42);
    } catch (const PrintException& e) {
        EXPECT_STREQ("Feld fehlt", e.what());
        EXPECT_EQ("comp/tavooxa2/print/PrintDaten", e.getSourceFile());
        EXPECT_EQ(42, e.getLine());
        EXPECT_EQ("Feld fehlt (comp/tavooxa2/print/PrintDaten:42)", e.getExceptionStack());
    }
}
