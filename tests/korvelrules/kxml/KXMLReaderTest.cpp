/*
 * Feeds kXML payloads as strings to the reader and compares what it leaves behind: values keyed by
 * path and indices, control information, findings, aliases and receipt references. Reads go
 * through a context made from a Gelesen, which collects these results. Irregular attributes and
 * versions become findings while reading goes on; malformed XML, document type declarations and
 * too deep nesting end it with an XMLException. Further tests cover large input, threads sharing
 * one reader, log lines and the identifier type. KXMLLeser, used again and again, has to match
 * fresh reads.
 */
#include "korvelrules/kxml/KXMLReader.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/kxml/KXMLIdentifierImpl.h"
#include "korvelrules/kxml/KxmlTestSupport.h"

namespace {

using namespace korvelrules_51_0;
using namespace kxmltest;

// The reader this form builds: root "Q71", not part of the paths, no receipt references.
const KXMLReader& formReader()
{
    // A function-local static is built once, also when several threads race to the first call, and
    // it lives until the program ends.
    static const KXMLReader reader("Q71", "", false, "", false, false);
    return reader;
}

// The values come back directly, while findings, control information and the other results stay in
// gelesen for the caller to inspect. An exception from the reader passes through, and gelesen then
// still holds what was read up to that point.
Werte lies(const std::string& nutzdaten, Gelesen& gelesen, const KXMLReader& reader = formReader(),
           ILogger* logger = nullptr)
{
    KXMLReadContext context = gelesen.context();
    reader.read(nutzdaten, &context, logger, gelesen.meldungen);
    return gelesen.daten.werte();
}

// For tests that look at values alone: the Gelesen, and with it any finding, is gone on return.
Werte lies(const std::string& nutzdaten)
{
    Gelesen gelesen;
    return lies(nutzdaten, gelesen);
}

// Returns the message of the expected XMLException. If nothing is thrown, the test is marked as
// failed but runs on with an empty string. The payload is cut to 200 characters in that failure
// text, because the nesting test passes about 300 kilobytes. Any other type of exception leaves
// the function.
std::string fehlerVon(const std::string& nutzdaten)
{
    try {
        lies(nutzdaten);
    } catch (const XMLException& e) {
        return e.what();
    }
    ADD_FAILURE() << "no XMLException for: " << nutzdaten.substr(0, 200);
    return std::string();
}

// The name becomes the suffix of the test's name, so it must be unique in its list and use only
// characters GoogleTest permits there.
struct LeseFall {
    const char* name;
    std::string nutzdaten;
    Werte erwartet;
};

class ReadsLeafValues : public ::testing::TestWithParam<LeseFall> {};

TEST_P(ReadsLeafValues, AsPathIndicesAndText)
{
    // The whole map is compared, so a surplus value fails the case just as a missing one does.
    EXPECT_EQ(lies(GetParam().nutzdaten), GetParam().erwartet);
}

// Carries a version, so payloads built on it do not raise VersionNotSet. Each of them has to close
// the element itself.
const std::string kQ71 = "<Q71 xmlns=\"urn:q71\" version=\"2023\">";

// An index list has one number per path step, counting equally named siblings under the same
// parent from 1. In the first case the value 3 is the first B in the second A, hence {2, 1}. A
// nested Nutzdaten element adds no step and does not restart the count, so B gets 1 inside it and
// 2 after it. Attachments of version 2 gain one more Anhaenge step, which gives {1, 1, 2, 1} for
// the second D. Literals like "\x9F" "e>" are split because e is a hex digit and would join the
// escape.
INSTANTIATE_TEST_SUITE_P(
    KXMLReader, ReadsLeafValues,
    ::testing::Values(
        LeseFall{"SiblingsCountPerParentOccurrence",
                 kQ71 + "<A><B>1</B><B>2</B></A><A><B>3</B></A></Q71>",
                 {{{"/A/B", {1, 1}}, "1"}, {{"/A/B", {1, 2}}, "2"}, {{"/A/B", {2, 1}}, "3"}}},
        LeseFall{"InterleavedSiblingsCountByName",
                 kQ71 + "<A><B>b1</B><C>c1</C><B>b2</B></A></Q71>",
                 {{{"/A/B", {1, 1}}, "b1"}, {{"/A/B", {1, 2}}, "b2"}, {{"/A/C", {1, 1}}, "c1"}}},
        LeseFall{"DeepChildrenRestartWithTheirParent",
                 kQ71 + "<A><G><X>1</X><X>2</X></G><G><X>3</X></G></A><A><G><X>4</X></G></A></Q71>",
                 {{{"/A/G/X", {1, 1, 1}}, "1"},
                  {{"/A/G/X", {1, 1, 2}}, "2"},
                  {{"/A/G/X", {1, 2, 1}}, "3"},
                  {{"/A/G/X", {2, 1, 1}}, "4"}}},
        LeseFall{"EmptyAndBlankLeavesKeepTheirText",
                 kQ71 + "<A><E/><F></F><G>  </G><H>\n a \n</H></A></Q71>",
                 {{{"/A/E", {1, 1}}, ""}, {{"/A/F", {1, 1}}, ""}, {{"/A/G", {1, 1}}, "  "},
                  {{"/A/H", {1, 1}}, "\n a \n"}}},
        LeseFall{"TextBesideChildrenIsDropped", kQ71 + "<A>vorher<B>x</B>nachher</A></Q71>",
                 {{{"/A/B", {1, 1}}, "x"}}},
        LeseFall{"NutzdatenElementsAreTransparent",
                 "<Nutzdaten>" + kQ71 + "<A><Nutzdaten><B>1</B></Nutzdaten><B>2</B></A></Q71></Nutzdaten>",
                 {{{"/A/B", {1, 1}}, "1"}, {{"/A/B", {1, 2}}, "2"}}},
        LeseFall{"EntitiesReferencesAndCdataAreResolved",
                 kQ71 + "<A><B>a &amp; b &lt;c&gt; &#x20AC;&#8364;</B><C><![CDATA[<x>&amp;]]></C></A></Q71>",
                 {{{"/A/B", {1, 1}}, "a & b <c> \xE2\x82\xAC\xE2\x82\xAC"}, {{"/A/C", {1, 1}}, "<x>&amp;"}}},
        LeseFall{"ThreeAndFourByteCharactersSurvive",
                 kQ71 + "<A><B>\xE2\x82\xAC \xF0\x9D\x84\x9E &#x1D11E; \xC3\xA4</B></A></Q71>",
                 {{{"/A/B", {1, 1}}, "\xE2\x82\xAC \xF0\x9D\x84\x9E \xF0\x9D\x84\x9E \xC3\xA4"}}},
        LeseFall{"TextAfterAnAsciiStartIsTranscodedWhole",
                 kQ71 + "<Gr\xC3\xBCn><Stra\xC3\x9F" "e>ab \xF0\x9D\x84\x9E c\xC3\xA4</Stra\xC3\x9F" "e>"
                        "<Z>zwei\xE2\x82\xAC</Z><Y>" + std::string(40, 'x') + "\xC3\xA4</Y></Gr\xC3\xBCn></Q71>",
                 {{{"/Gr\xC3\xBCn/Stra\xC3\x9F" "e", {1, 1}}, "ab \xF0\x9D\x84\x9E c\xC3\xA4"},
                  {{"/Gr\xC3\xBCn/Y", {1, 1}}, std::string(40, 'x') + "\xC3\xA4"},
                  {{"/Gr\xC3\xBCn/Z", {1, 1}}, "zwei\xE2\x82\xAC"}}},
        LeseFall{"PrefixesAndNamespacesPlayNoPart",
                 "<q:Q71 xmlns:q=\"urn:q71\" version=\"2023\"><q:A><B xmlns=\"urn:x\">1</B></q:A></q:Q71>",
                 {{{"/A/B", {1, 1}}, "1"}}},
        LeseFall{"AttachmentsAreASecondTopLevelElement",
                 kQ71 + "<A><B>1</B></A></Q71><Anhaenge xmlns=\"urn:anh\" version=\"1\"><D><T>x</T></D>"
                        "<D><T>y</T></D></Anhaenge>",
                 {{{"/A/B", {1, 1}}, "1"}, {{"/Anhaenge/D/T", {1, 1, 1}}, "x"},
                  {{"/Anhaenge/D/T", {1, 2, 1}}, "y"}}},
        LeseFall{"AttachmentsOfVersionTwoGetTheirInnerLevel",
                 kQ71 + "</Q71><Anhaenge version=\"2\"><D><T>x</T></D><D><T>y</T></D></Anhaenge>",
                 {{{"/Anhaenge/Anhaenge/D/T", {1, 1, 1, 1}}, "x"}, {{"/Anhaenge/Anhaenge/D/T", {1, 1, 2, 1}}, "y"}}},
        LeseFall{"ByteOrderMarkAndDeclarationStayInFront",
                 "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kQ71 + "<A><B>\xC3\xA4</B></A></Q71>",
                 {{{"/A/B", {1, 1}}, "\xC3\xA4"}}},
        LeseFall{"ByteOrderMarkAlone", "\xEF\xBB\xBF" + kQ71 + "<A><B>1</B></A></Q71>", {{{"/A/B", {1, 1}}, "1"}}},
        LeseFall{"DeclaredEncodingIsHonoured",
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kQ71 + "<A><B>\xE4</B></A></Q71>",
                 {{{"/A/B", {1, 1}}, "\xC3\xA4"}}},
        LeseFall{"RootWithoutChildrenGivesNoValue", kQ71 + "</Q71>", {}}),
    [](const ::testing::TestParamInfo<LeseFall>& info) { return std::string(info.param.name); });

TEST(KXMLReader, RootAttributesFillTheControlInformation)
{
    Gelesen mitArt;
    // An explicit art attribute wins over the name of the root, which would have given Q71.
    lies("<Q71 version=\"2023\" art=\"USt\"><A><B>1</B></A></Q71>", mitArt);
    EXPECT_EQ(mitArt.steuerung.version, "2023");
    EXPECT_EQ(mitArt.steuerung.art, "USt");
    EXPECT_TRUE(mitArt.meldungen.empty());

    Gelesen ohneArt;
    lies("<Q71 version=\"2023\"><A><B>1</B></A></Q71>", ohneArt);
    EXPECT_EQ(ohneArt.steuerung.art, "Q71");

    // The configured root name is the art only when the root is part of the paths or a
    // root group is named.
    const KXMLReader mitGruppe("Q71", "Gruppe", false, "", false, false);
    Gelesen gruppe;
    // As the element is called Andere, the expected Q71 can come only from the reader's
    // configuration. A root of another name is thus read and not refused.
    lies("<Andere version=\"1\"><A><B>1</B></A></Andere>", gruppe, mitGruppe);
    EXPECT_EQ(gruppe.steuerung.art, "Q71");
}

// schluessel holds the expected finding keys in the order of reporting, and an empty list means
// that no finding may appear.
struct MeldungsFall {
    const char* name;
    std::string nutzdaten;
    std::vector<std::string> schluessel;
    std::string anhaengeVersion;
};

class ReportsFindings : public ::testing::TestWithParam<MeldungsFall> {};

// Each payload in the table needs a value at /A/B with the indices 1 and 1, because the test also
// checks that a finding does not stop the read. Only the keys are compared here, so a case does
// not depend on the wording of the messages.
TEST_P(ReportsFindings, AndReadsOn)
{
    Gelesen gelesen;
    const Werte werte = lies(GetParam().nutzdaten, gelesen);
    std::vector<std::string> schluessel;
    for (const auto& meldung : gelesen.meldungen) {
        schluessel.push_back(meldung.first);
    }
    EXPECT_EQ(schluessel, GetParam().schluessel);
    EXPECT_EQ(werte.count({"/A/B", {1, 1}}), 1u) << "the value is read in any case";
    EXPECT_EQ(gelesen.steuerung.anhaengeVersion, GetParam().anhaengeVersion);
}

// Both attributes may stand on the root without a finding, as the case Clean expects.
const char kXsi[] = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"urn:q71 q71.xsd\"";

// Clean shows attributes that are accepted: version, art, murnId and verifikationsId on the root,
// alias and referenzId on an inner element. Invalid attributes are reported once per element and
// not once each: A with x and y gives one finding, B with z another, so two keys are expected. An
// empty version counts as a missing one. alias is accepted on B but not on Anhaenge, and in that
// case anhaengeVersion is expected to stay empty although the element says version 2.
INSTANTIATE_TEST_SUITE_P(
    KXMLReader, ReportsFindings,
    ::testing::Values(
        MeldungsFall{"Clean", std::string("<Q71 version=\"1\" art=\"Q71\" murnId=\"m\" verifikationsId=\"v\" ") + kXsi +
                                  " xmlns=\"urn:q71\"><A><B alias=\"a\" referenzId=\"r\">1</B></A></Q71>",
                     {}, ""},
        MeldungsFall{"NoVersion", "<Q71><A><B>1</B></A></Q71>", {"VersionNotSet"}, ""},
        MeldungsFall{"EmptyVersion", "<Q71 version=\"\"><A><B>1</B></A></Q71>", {"VersionNotSet"}, ""},
        MeldungsFall{"UnknownRootAttribute", "<Q71 version=\"1\" foo=\"x\"><A><B>1</B></A></Q71>",
                     {"InvalidAttributesPresent"}, ""},
        MeldungsFall{"XmlAttributeIsNotAllowedOnTheRoot", "<Q71 version=\"1\" xml:lang=\"de\"><A><B>1</B></A></Q71>",
                     {"InvalidAttributesPresent"}, ""},
        MeldungsFall{"UnknownElementAttributeOncePerElement",
                     "<Q71 version=\"1\"><A x=\"1\" y=\"2\"><B alias=\"a\" z=\"3\">1</B></A></Q71>",
                     {"InvalidAttributesPresent", "InvalidAttributesPresent"}, ""},
        MeldungsFall{"AttachmentsWithoutVersion", "<Q71 version=\"1\"><A><B>1</B></A></Q71><Anhaenge/>",
                     {"AnhaengeVersionNotSet"}, ""},
        MeldungsFall{"AttachmentsWithAnotherAttribute",
                     "<Q71 version=\"1\"><A><B>1</B></A></Q71><Anhaenge version=\"2\" alias=\"x\"/>",
                     {"InvalidAttributesPresent"}, ""},
        MeldungsFall{"AttachmentsVersionIsKept", "<Q71 version=\"1\"><A><B>1</B></A></Q71><Anhaenge version=\"1\"/>",
                     {}, "1"}),
    [](const ::testing::TestParamInfo<MeldungsFall>& info) { return std::string(info.param.name); });

TEST(KXMLReader, FindingTextsAreTheFixedOnes)
{
    Gelesen gelesen;
    // One payload raises all three findings. They are expected in the order root version, root
    // attribute, attachments, and the comparison covers this order as well as the wording.
    lies("<Q71 foo=\"1\"><A><B>1</B></A></Q71><Anhaenge/>", gelesen);
    const KXMLMeldungen erwartet = {
        {"VersionNotSet", "The version information for the model is not set."},
        {"InvalidAttributesPresent", "There are XML elements with additional invalid attributes."},
        {"AnhaengeVersionNotSet", "The version for the root group 'Anhaenge' is not set."}};
    EXPECT_EQ(gelesen.meldungen, erwartet);
}

TEST(KXMLReader, AliasAndReceiptReferencesGoWhereTheyAreAsked)
{
    const std::string nutzdaten = "<Q71 version=\"1\" murnId=\"M1\" verifikationsId=\"V1\"><A>"
                                  "<B alias=\"ali\" referenzId=\"ref\">1</B><C>2</C></A></Q71>";
    Gelesen ohneMurn;
    // This reader is built with false as its last argument, so murnId and referenzId are passed
    // over. The alias is collected regardless of that argument, and C, which has none, gets no
    // entry.
    lies(nutzdaten, ohneMurn);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(ohneMurn.alias.werte(), (Werte{{{"/A/B", {1, 1}}, "ali"}}));
    EXPECT_EQ(ohneMurn.murn.murnId, "");
    EXPECT_EQ(ohneMurn.murn.referenzen.size(), 0u) << "this form reads no receipt references";

    const KXMLReader mitMurn("Q71", "", false, "", false, true);
    Gelesen murn;
    lies(nutzdaten, murn, mitMurn);
    EXPECT_EQ(murn.murn.murnId, "M1");
    EXPECT_EQ(murn.murn.verifikationsId, "V1");
    EXPECT_EQ(murn.murn.referenzen.werte(), (Werte{{{"/A/B", {1, 1}}, "ref"}}));

    // Null alias and receipt-reference data are simply not filled.
    Gelesen ohneZiele;
    KXMLReadContext context = ohneZiele.context();
    context.aliasDaten = nullptr;
    context.murnDaten = nullptr;
    mitMurn.read(nutzdaten, &context, nullptr, ohneZiele.meldungen);
    // B and C both arrive, so a missing side target costs no values.
    EXPECT_EQ(ohneZiele.daten.size(), 2u);
}

TEST(KXMLReader, RootInPathNamesTheRootStep)
{
    // With the root in the path there is one more leading step with the index 1, so the single B
    // has three indices here and two without it.
    const KXMLReader imPfad("Q71", "", true, "", false, false);
    Gelesen gelesen;
    EXPECT_EQ(lies("<Q71 version=\"1\"><A><B>1</B></A></Q71>", gelesen, imPfad),
              (Werte{{{"/Q71/A/B", {1, 1, 1}}, "1"}}));
    // The fourth argument replaces the root's name in the path only. The payload still says Q71.
    const KXMLReader umbenannt("Q71", "", true, "Wurzel", false, false);
    Gelesen umbenanntGelesen;
    EXPECT_EQ(lies("<Q71 version=\"1\"><A>1</A></Q71>", umbenanntGelesen, umbenannt),
              (Werte{{{"/Wurzel/A", {1, 1}}, "1"}}));
}

TEST(KXMLReader, RefusesEmptyPayloadAndIncompleteContext)
{
    Gelesen gelesen;
    KXMLReadContext context = gelesen.context();
    try {
        // The context is complete at this point, so the refusal can only be about the payload.
        // daten is set to null after this read for the same reason.
        formReader().read("", &context, nullptr, gelesen.meldungen);
        FAIL() << "empty payload accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Die uebergebenen Nutzdaten duerfen nicht leer sein");
    }
    context.daten = nullptr;
    // A context without a data target and no context at all are refused alike. The payload is
    // well-formed in both calls, so the exception stems from the arguments.
    EXPECT_THROW(formReader().read("<Q71/>", &context, nullptr, gelesen.meldungen), std::invalid_argument);
    EXPECT_THROW(formReader().read("<Q71/>", nullptr, nullptr, gelesen.meldungen), std::invalid_argument);
}

struct FehlerFall {
    const char* name;
    std::string nutzdaten;
};

// Ten levels of ten references each: 10^10 characters if it were expanded.
std::string entityBomb()
{
    std::string text = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY e0 \"aaaaaaaaaa\">";
    // e0 has 10 characters and each pass multiplies by ten: e1 stands for 100 characters, and e9,
    // the last one declared, for 10 * 10^9 = 10^10.
    for (int stufe = 1; stufe < 10; ++stufe) {
        text += "<!ENTITY e" + std::to_string(stufe) + " \"";
        for (int k = 0; k < 10; ++k) {
            text += "&e" + std::to_string(stufe - 1) + ";";
        }
        text += "\">";
    }
    return text + "]><Q71><A>&e9;</A></Q71>";
}

class RefusesMalformedPayload : public ::testing::TestWithParam<FehlerFall> {};

TEST_P(RefusesMalformedPayload, WithXmlException)
{
    const std::string text = fehlerVon(GetParam().nutzdaten);
    // Searching backwards from position 0 can match only at the very front, so this tests for a
    // prefix without scanning the whole text.
    EXPECT_EQ(text.rfind("Fehler beim Parsen des kXMLs: ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("Fehler beim Parsen des kXMLs: ").size()) << "the parser's message follows";
}

// The NUL case passes the length 21, because a string made from the bare literal would end at the
// zero byte after nine characters. 0xC3 announces a two-byte sequence that 0x28 cannot continue,
// and nbsp is not one of the five entities XML predefines. A document type declaration is refused
// even where it declares nothing. A payload must not close an element it did not open, and an XML
// declaration may stand only at the very start.
INSTANTIATE_TEST_SUITE_P(
    KXMLReader, RefusesMalformedPayload,
    ::testing::Values(
        FehlerFall{"Truncated", "<Q71 version=\"1\"><A><B>1</B>"},
        FehlerFall{"Mismatched", "<Q71><A></B></Q71>"},
        FehlerFall{"NotXml", "Das ist Text"},
        FehlerFall{"NoElement", "<!-- nur ein Kommentar --> "},
        FehlerFall{"OnlyWrappers", "<Nutzdaten><Nutzdaten/></Nutzdaten>"},
        FehlerFall{"TextBeforeTheRoot", "x<Q71/>"},
        FehlerFall{"TextAfterTheRoot", "<Q71/>x"},
        FehlerFall{"NulByte", std::string("<Q71><A>a\0b</A></Q71>", 21)},
        FehlerFall{"InvalidUtf8", "<Q71><A>\xC3\x28</A></Q71>"},
        FehlerFall{"UndeclaredEntity", "<Q71><A>&nbsp;</A></Q71>"},
        FehlerFall{"Doctype", "<!DOCTYPE Q71><Q71><A>1</A></Q71>"},
        FehlerFall{"DoctypeAfterComment", "<!-- c --><!DOCTYPE Q71><Q71><A>1</A></Q71>"},
        FehlerFall{"DoctypeAfterDeclaration",
                   "<?xml version=\"1.0\"?><!DOCTYPE Q71 [<!ENTITY e \"x\">]><Q71>&e;</Q71>"},
        FehlerFall{"ExternalEntity",
                   "<!DOCTYPE Q71 [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><Q71><A>&e;</A></Q71>"},
        FehlerFall{"EntityBomb", entityBomb()},
        FehlerFall{"ClosingTheWrapper", "<Q71/></Nutzdaten><x/>"},
        FehlerFall{"SecondDeclaration", "<Q71/><?xml version=\"1.0\"?>"}),
    [](const ::testing::TestParamInfo<FehlerFall>& info) { return std::string(info.param.name); });

TEST(KXMLReader, NamesARefusedDoctype)
{
    // The byte order mark, the XML declaration and the white space in front must not hide the
    // DOCTYPE. The message names the actual reason, so the full text is compared and not just the
    // prefix.
    EXPECT_EQ(fehlerVon("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n <!DOCTYPE Q71 SYSTEM \"q71.dtd\"><Q71/>"),
              "Fehler beim Parsen des kXMLs: DOCTYPE-Deklarationen sind in den Nutzdaten nicht zulaessig.");
}

TEST(KXMLReader, ValuesReadBeforeAFailureStay)
{
    Gelesen gelesen;
    // From here on the data target takes one value and fails on the second. That failure does not
    // stem from the parser, yet the caller is to see an XMLException with a fixed text, including
    // its closing line break.
    gelesen.daten.brichAbNach(1);
    KXMLReadContext context = gelesen.context();
    try {
        formReader().read("<Q71><A><B>1</B><B>2</B></A></Q71>", &context, nullptr, gelesen.meldungen);
        FAIL() << "the data's failure was swallowed";
    } catch (const XMLException& e) {
        EXPECT_STREQ(e.what(), "Fehler beim Parsen des kXMLs: Unexpected Exception\n");
    }
    EXPECT_EQ(gelesen.daten.werte(), (Werte{{{"/A/B", {1, 1}}, "1"}}));

    // The first B is complete and stays, the second has no end tag and is not stored. A caller
    // that catches the exception therefore holds a partial result and must not take it for the
    // whole payload.
    Gelesen halb;
    EXPECT_THROW(lies("<Q71><A><B>1</B><B>2", halb), XMLException);
    EXPECT_EQ(halb.daten.size(), 1u);
}

TEST(KXMLReader, RefusesNestingBeyondTheLimitWithItsPosition)
{
    // None of these elements is ever closed, so the depth has to be refused on the way down,
    // before the missing end tags come into play.
    std::string tief = "<Q71>";
    for (int k = 0; k < 100000; ++k) {
        tief += "<a>";
    }
    const std::string text = fehlerVon(tief);
    EXPECT_NE(text.find("tiefer als 256 Ebenen"), std::string::npos) << text;
    // The 257th element, counted with the root, ends its start tag at byte 5 + 256 * 3 of
    // the caller's line: the added wrapper does not shift the column.
    EXPECT_NE(text.find("(Zeile 1, Spalte 774)"), std::string::npos) << text;

    // The root and 255 nested elements make 256 levels, exactly the largest depth allowed.
    std::string erlaubt = "<Q71>";
    for (int k = 0; k < 255; ++k) {
        erlaubt += "<a>";
    }
    erlaubt += "x";
    for (int k = 0; k < 255; ++k) {
        erlaubt += "</a>";
    }
    const Werte werte = lies(erlaubt + "</Q71>");
    ASSERT_EQ(werte.size(), 1u);
    // The root is not part of the path, so 256 levels give 255 indices.
    EXPECT_EQ(werte.begin()->first.second.size(), 255u);
}

TEST(KXMLReader, ManySiblingsAndLargeValues)
{
    // Each pass adds one more B and one element with a name of its own, which makes 200000 values
    // and 100001 different names under a single parent. k starts at 0, so the B with the index
    // 100000 holds "99999".
    std::string breit = "<Q71><A>";
    for (int k = 0; k < 100000; ++k) {
        breit += "<B>" + std::to_string(k) + "</B><N" + std::to_string(k) + ">x</N" + std::to_string(k) + ">";
    }
    breit += "</A></Q71>";
    Gelesen gelesen;
    const Werte werte = lies(breit, gelesen);
    EXPECT_EQ(werte.size(), 200000u);
    EXPECT_EQ(werte.at({"/A/B", {1, 100000}}), "99999");
    EXPECT_EQ(werte.at({"/A/N99999", {1, 1}}), "x");

    const std::string gross(10 * 1024 * 1024, 'x');
    // The only non-ASCII character follows 10485760 ASCII ones, so everything taken over before it
    // must still be complete in the final value.
    const std::string mitUmlaut = gross + "\xC3\xA4";
    const Werte grosseWerte = lies("<Q71><A><B>" + gross + "</B><C>" + mitUmlaut + "</C></A></Q71>");
    EXPECT_EQ(grosseWerte.at({"/A/B", {1, 1}}), gross);
    EXPECT_EQ(grosseWerte.at({"/A/C", {1, 1}}), mitUmlaut);
}

// Siblings of many names in rounds, as few as a parent usually has and more than the short list
// holds: every occurrence is counted among the equally named ones only, also where names look
// alike (same length, same start).
TEST(KXMLReader, InterleavedSiblingsOfManyNamesCountByName)
{
    // 15, 16 and 17 lie around one boundary, while 3 and 40 are well below and above it. The trace
    // adds the number of names to a failure message, as all sizes share the same checks.
    for (const int namen : {3, 15, 16, 17, 40}) {
        SCOPED_TRACE(namen);
        std::string nutzdaten = "<Q71><A>";
        for (int runde = 1; runde <= 3; ++runde) {
            for (int k = 0; k < namen; ++k) {
                // Every name has eight characters: k = 0 gives E3010000, k = 1 gives E3010037 and
                // k = 39 gives E3011443. Length and first characters therefore cannot tell two
                // names apart.
                const std::string name = "E30" + std::to_string(10000 + k * 37);
                nutzdaten += "<" + name + ">" + std::to_string(runde) + "</" + name + ">";
            }
        }
        // A second A starts its counts afresh, so a name used three times in the first A gets the
        // index 1 again. This value is the + 1 in the expected size, for example 3 * 17 + 1 = 52.
        nutzdaten += "</A><A><E3010000>neu</E3010000></A></Q71>";
        const Werte werte = lies(nutzdaten);
        ASSERT_EQ(werte.size(), static_cast<std::size_t>(3 * namen + 1));
        for (int k = 0; k < namen; ++k) {
            for (int runde = 1; runde <= 3; ++runde) {
                // The text of an element is its round, and the round must also be its index. A
                // count that mixed up two names would store the text under a wrong index.
                EXPECT_EQ(werte.at({"/A/E30" + std::to_string(10000 + k * 37), {1, runde}}), std::to_string(runde));
            }
        }
        EXPECT_EQ(werte.at({"/A/E3010000", {2, 1}}), "neu");
    }
}

TEST(KXMLReader, OneReaderServesSeveralThreads)
{
    std::string nutzdaten = "<Q71 version=\"1\"><A>";
    for (int k = 0; k < 2000; ++k) {
        nutzdaten += "<B><C>" + std::to_string(k) + "</C><D>\xC3\xA4</D></B>";
    }
    nutzdaten += "</A></Q71>";
    // The reference result is read on this thread before the others start, so they are compared
    // with a read that nothing ran beside.
    const Werte erwartet = lies(nutzdaten);
    // One element per thread, sized in advance, so each thread writes to its own int and no lock
    // is needed. With std::vector<bool> neighbouring elements could share a byte and the writes
    // would collide.
    std::vector<int> gleich(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < gleich.size(); ++t) {
        // t is copied because the loop goes on changing it. The other captures may be references,
        // as the threads are joined before these variables go out of scope.
        threads.emplace_back([&nutzdaten, &erwartet, &gleich, t] {
            for (int runde = 0; runde < 10; ++runde) {
                // Each call makes its own Gelesen, so the reader from formReader() is what the
                // threads share. The comparison is counted here and asserted after the joins.
                gleich[t] += lies(nutzdaten) == erwartet ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(gleich, std::vector<int>(4, 10));
}

TEST(KXMLReader, DebugLinesNameEveryValueAndDumpTheFields)
{
    TestLogger logger;
    logger.debugAn = true;
    Gelesen gelesen;
    lies("<Q71 version=\"2023\"><A><B>geheim</B><B>2</B></A></Q71>", gelesen, formReader(), &logger);
    // One line for each of the two values, then a single line with the dump of all fields.
    ASSERT_EQ(logger.zeilen.size(), 3u);
    EXPECT_EQ(logger.zeilen[0].second, "Fuege Element '/A/B' mit Indices [1,1] und Wert hinzu.");
    EXPECT_EQ(logger.zeilen[1].second, "Fuege Element '/A/B' mit Indices [1,2] und Wert hinzu.");
    // The dump names the fields by their printable path and leaves their values out. The art in
    // its heading is the root's name, as the payload has no art attribute.
    EXPECT_EQ(logger.zeilen[2].second,
              "Ergebnis des kXML-Readers (Q71_2023): <Testfall aktiv=\"ja\" nr=\"0\" beschreibung=\"Datenartversion "
              "laut kXML-Reader: Q71-2023\" methodName=\"checkAll\"><Daten><Feld name=\"/[]/A[1]/B[1]\"/>"
              "<Feld name=\"/[]/A[1]/B[2]\"/></Daten><Ergebnis></Ergebnis></Testfall>");
    for (const auto& zeile : logger.zeilen) {
        // Only the first value can be searched for: the second one, 2, also occurs in the indices
        // and in the year.
        EXPECT_EQ(zeile.second.find("geheim"), std::string::npos) << "values are never logged";
    }
}

TEST(KXMLReader, ParserWarningsAndErrorsGoToTheLogger)
{
    TestLogger logger;
    Gelesen gelesen;
    // A parser error is expected twice: as the exception that ends the read and as the last line
    // in the log, at the level error.
    EXPECT_THROW(lies("<Q71><A>", gelesen, formReader(), &logger), XMLException);
    ASSERT_FALSE(logger.zeilen.empty());
    EXPECT_EQ(logger.zeilen.back().first, "error");
}

TEST(KXMLReader, PrintablePathOfAnIdentifier)
{
    // The first bracket holds the usb number and stays empty for a KXMLIdentifierImpl, whose
    // number is -2. With fewer indices than steps, the first step takes the first index, the last
    // step takes the last one and those between stay empty: /A/B/C with {1, 2} gives
    // A[1]/B[]/C[2]. A single index goes to the first step alone, as with {7}. Surplus indices
    // follow as steps without a name, so /A with {1, 2, 3} ends in /[2]/[3].
    struct Fall {
        KXMLIdentifierImpl identifier;
        const char* erwartet;
    };
    const std::vector<Fall> faelle = {
        {KXMLIdentifierImpl("/A/B", {1, 2}), "/[]/A[1]/B[2]"},
        {KXMLIdentifierImpl("/A/B/C", {1, 2}), "/[]/A[1]/B[]/C[2]"},
        {KXMLIdentifierImpl("/A/B/C", {1, 2, 3}), "/[]/A[1]/B[2]/C[3]"},
        {KXMLIdentifierImpl("/A", {1, 2, 3}), "/[]/A[1]/[2]/[3]"},
        {KXMLIdentifierImpl("/A/B/C", {7}), "/[]/A[7]/B[]/C[]"},
    };
    for (const Fall& fall : faelle) {
        EXPECT_EQ(druckbarerPfad(fall.identifier), fall.erwartet) << fall.identifier.getName();
    }
    EXPECT_EQ(druckbarerPfad(RtExternalIdentifier("/A/B", {1, 1}, 3)), "/[3]/A[1]/B[1]");
}

TEST(KXMLIdentifierImpl, EqualityOrderAndCopies)
{
    const KXMLIdentifierImpl a("/A/B", {1, 2});
    const KXMLIdentifierImpl b("/A/B", {1, 3});
    // The names are equal, so the first index that differs decides: 2 comes before 3.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(KXMLIdentifierImpl("/A/B", {1}) == KXMLIdentifierImpl("/A/B", {1}));
    EXPECT_FALSE(KXMLIdentifierImpl("/A/B", {1}) == KXMLIdentifierImpl("/A/B", {1, 1}));
    // Equal on the common prefix: neither is before the other.
    EXPECT_FALSE(KXMLIdentifierImpl("/A/B", {1}) < KXMLIdentifierImpl("/A/B", {1, 1}));
    // The name is compared before the indices, so 9 against 1 plays no part here.
    EXPECT_TRUE(KXMLIdentifierImpl("/A/A", {9}) < KXMLIdentifierImpl("/A/B", {1}));

    // The caller owns what clone() returns, hence the unique_ptr.
    const std::unique_ptr<IIdentifier> kopie(a.clone());
    EXPECT_EQ(kopie->getName(), "/A/B");
    EXPECT_EQ(kopie->getIndices(), (std::vector<long>{1, 2}));
    EXPECT_EQ(kopie->getUsb(), -2);
    const RtExternalIdentifier mitUsb("/X", {4}, 7);
    // The indices are taken over but the usb number is not: 7 becomes the fixed -2.
    const KXMLIdentifierImpl uebernommen(&mitUsb);
    EXPECT_EQ(uebernommen.getIndices(), (std::vector<long>{4}));
    EXPECT_EQ(uebernommen.getUsb(), -2);
}

// What one read leaves: the values, version and findings, or the text of its refusal.
std::string ergebnis(const IXMLReader& reader, const std::string& nutzdaten)
{
    Gelesen gelesen;
    KXMLReadContext context = gelesen.context();
    std::string text;
    try {
        reader.read(nutzdaten, &context, nullptr, gelesen.meldungen);
    } catch (const std::exception& e) {
        text = std::string("refused: ") + e.what() + "|";
    }
    for (const auto& [feld, wert] : gelesen.daten.werte()) {
        text += feld.first;
        for (const long index : feld.second) {
            text += "," + std::to_string(index);
        }
        text += "=" + wert + ";";
    }
    for (const auto& [schluessel, meldung] : gelesen.meldungen) {
        text += schluessel + ":" + meldung + ";";
    }
    return text + gelesen.steuerung.art + "/" + gelesen.steuerung.version;
}

TEST(KXMLLeser, ReadsPayloadAfterPayloadAsFreshReadsDo)
{
    // Refused payloads stand between accepted ones, because state left over from a broken read
    // would show in the next result. The second one, for example, breaks off with USt2A and E1
    // still open, and the third must nevertheless start again at the root with fresh counts.
    const std::vector<std::string> folge = {
        kQ71 + "<USt2A><E1>1</E1><E1>2</E1></USt2A></Q71>",
        kQ71 + "<USt2A><E1>1</E2></USt2A></Q71>",
        kQ71 + "<Anders><E9>&amp;</E9></Anders></Q71>",
        "",
        "  ",
        "<!DOCTYPE Q71><Q71/>",
        "<Q71><E1>ohne Version</E1></Q71>",
        "x" + kQ71 + "</Q71>",
        kQ71 + "<USt2A><E1>\xF0\x9F\x98\x80</E1></USt2A></Q71>",
        kQ71 + "<USt2A><E1>1</E1></USt2A></Q71>",
    };
    // Built once outside the loops, so it carries over from payload to payload. The second round
    // also has the first payload follow the last one, and each result is compared with a read by
    // formReader() into a new Gelesen.
    const KXMLLeser leser(formReader());
    for (int runde = 0; runde < 2; ++runde) {
        for (const std::string& nutzdaten : folge) {
            EXPECT_EQ(ergebnis(leser, nutzdaten), ergebnis(formReader(), nutzdaten)) << nutzdaten;
        }
    }
}

} // namespace
