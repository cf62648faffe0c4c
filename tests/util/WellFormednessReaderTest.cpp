// The lean well-formedness reader against the full SAX2 reader set up alike: same events, same errors.
#include "util/xml/WellFormednessReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SaxEventRecording.h"

using namespace tavo::util::xml;
using q71support::parse;
using q71support::parseFull;
using q71support::parseLean;
using q71support::Recorder;

TEST(WellFormednessReader, ReportsWhatTheFullReaderReportsWithTheSameSettings)
{
    // The case with a NUL inside passes its length, 10, because the string would otherwise end at
    // the NUL. The broken documents matter as much as the good ones: both readers have to give up
    // with the same record.
    for (const std::string& xml : {
             std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<!-- c --><?pi data?>\n"
                         "<r xmlns=\"urn:d\" xmlns:p=\"urn:p\" a=\"1\" p:b=\" x\ty \">text &amp; &#x20AC;"
                         "<p:e/><e xmlns=\"\" xmlns:q=\"urn:q\"><q:f q:a='2'/></e><![CDATA[<x>]]><?in side?>"
                         "<!-- in -->\r\n</r>\n<!-- after -->"),
             std::string("<a><b><c/></b><b/></a>"),
             std::string("<p:a xmlns:p=\"urn:p\"><p:b xmlns:p=\"urn:other\"/></p:a>"),
             std::string("<a xml:space=\"preserve\" xml:lang=\"de\"> </a>"),
             std::string("<a>\xF0\x9F\x98\x80 \xC3\xA4</a>"),
             // failures: unbound prefix, bad nesting, duplicate attribute, bad character, two roots, NUL
             std::string("<a><p:b/></a>"),
             std::string("<a><b></a></b>"),
             std::string("<a x=\"1\" x=\"2\"/>"),
             std::string("<a xmlns:p=\"urn:p\" xmlns:q=\"urn:p\" p:x=\"1\" q:x=\"2\"/>"),
             std::string("<a>&#0;</a>"),
             std::string("<a/><b/>"),
             std::string("<a>x\0y</a>", 10),
             std::string("<a>&undeclared;</a>"),
             std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>"),
             std::string("<a>\xFF\xFE</a>"),
             std::string(""),
             std::string("<a"),
         }) {
        std::string fullDeclaration;
        std::string leanDeclaration;
        const std::vector<std::string> full = parseFull(xml, fullDeclaration);
        const std::vector<std::string> lean = parseLean(xml, leanDeclaration);
        // EXPECT rather than ASSERT, so one differing document does not hide the others.
        EXPECT_EQ(full, lean) << xml;
        EXPECT_EQ(fullDeclaration, leanDeclaration) << xml;
    }
}

TEST(WellFormednessReader, GoesOnAfterAFailedParse)
{
    // Declared before the parser, which is given pointers to both: locals are destroyed in reverse
    // order, so the parser goes first.
    tavo::xerces::ParseMemory memory;
    xercesc::SecurityManager security;
    WellFormednessReader parser(&memory, &security);
    // The broken document comes first, so that the good one runs on a parser that has just failed.
    for (const std::string& xml : {std::string("<a><b></a>"), std::string("<a x='1'><b/></a>")}) {
        // The recorder gets the source offset from the parser through this callback, so it must
        // not be used after the parser is gone.
        Recorder recorder([&parser] { return parser.getSrcOffset(); });
        parser.setContentHandler(&recorder);
        parser.setErrorHandler(&recorder);
        parse(parser, recorder, xml);
        std::string declaration;
        EXPECT_EQ(recorder.events, parseFull(xml, declaration)) << xml;
        // The recorder ends with this round but the parser lives on, so it must not keep the
        // pointers.
        parser.setContentHandler(nullptr);
        parser.setErrorHandler(nullptr);
    }
}

// A finished scan whose scanner was left to end with its memory: nothing of it may leak (the
// sanitizer build checks), and the next reader, which takes over that memory, reads alike.
TEST(WellFormednessReader, LeavesAFinishedScannerToItsMemory)
{
    const std::string xml = "<r a=\"" + std::string(20000, 'v') + "\"><p:e xmlns:p=\"urn:p\">" +
                            std::string(50000, 'x') + "</p:e><e/></r>";
    std::string declaration;
    const std::vector<std::string> expected = parseLean(xml, declaration);
    for (int round = 0; round < 3; ++round) {
        // Fresh objects in each round, so what one round leaves behind can reach the next only
        // through memory taken over underneath them.
        tavo::xerces::ParseMemory memory;
        xercesc::SecurityManager security;
        WellFormednessReader parser(&memory, &security);
        Recorder recorder([&parser] { return parser.getSrcOffset(); });
        parser.setContentHandler(&recorder);
        parser.setErrorHandler(&recorder);
        // The false leaves the buffer with xml: the source reads it but does not delete it.
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "doc", false,
                                          &memory);
        source.setEncoding(u"UTF-8");
        // parseFirst fills the token and each parseNext needs the same one; false means that the
        // scan has ended, by the end of the document or by an error.
        xercesc::XMLPScanToken token;
        bool more = parser.parseFirst(source, token);
        while (more) {
            more = parser.parseNext(token);
        }
        EXPECT_EQ(recorder.events, expected) << round;
        // Last call on the parser, after the scan has run to its end and the events are compared.
        parser.leaveScannerToMemory();
    }
}
