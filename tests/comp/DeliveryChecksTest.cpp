// The checks of the delivery as a whole and of the data headers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "comp/tavooxa2/CheckEmpfaenger.h"
#include "comp/tavooxa2/DeliveryChecks.h"
#include "host/HostFileSystem.h"
#include "tests/comp/StepFixtures.h"
#include "util/Path.h"

namespace tavo::oxa2 {
namespace {

using testing::lieferung;
using testing::StepHost;

TEST(DeliveryChecksTest, NumberOfBlocksAgainstTheMaximum)
{
    // With a maximum of 1, too many blocks always give 610301110, with or without a message
    // number. With a higher maximum the code is 610301115, unless a message number is set: then it
    // is 610001002 and the number goes to the collector.
    const struct {
        unsigned int max;
        int meldung;
        std::size_t bloecke;
        int code;
        std::vector<int> nummern;
    } table[] = {
        {1, 0, 1, 0, {}},
        {1, 0, 2, 610301110, {}},
        {1, 4711, 2, 610301110, {}},
        {3, 0, 3, 0, {}},
        {3, 0, 4, 610301115, {}},
        {3, 4711, 5, 610001002, {4711}},
    };
    for (const auto& row : table) {
        // A new host for each row, so that errors collected for one row do not count in the next.
        StepHost h;
        auto d = lieferung(std::vector<std::string>(row.bloecke, "T"));
        for (std::size_t i = 0; i < row.bloecke; ++i) {
            // Distinct tickets make the reported block recognisable by its position.
            testing::block(*d, i).setNutzdatenTicket("T" + std::to_string(i));
        }
        EXPECT_EQ(CheckMaxNumSammeldaten(row.max, row.meldung).process(d.get(), &h.context, &h.collector), row.code)
            << row.max << " " << row.bloecke;
        EXPECT_EQ(h.nummern(), row.nummern);
        if (!row.nummern.empty()) {
            // With a maximum of 3 and five blocks, T0 to T2 are within the limit and T3 is the
            // first beyond it. T4 is over as well, but nummern shows a single entry.
            EXPECT_EQ(h.collector.numberedErrors().front().nutzdatenTicket, "T3") << "the first block over the limit";
        }
    }
}

TEST(DeliveryChecksTest, MaximumComesFromTheProcessingInformation)
{
    StepHost h;
    auto zwei = lieferung({"a", "b"});
    // Without an entry the maximum is 1, so two blocks are refused with the code for that case;
    // "3" lets them pass.
    EXPECT_EQ(CheckMaxNumSammeldaten(DataProcessingInfo(plugin2::iface::ProcessingInfoList()), 0).process(zwei.get(), &h.context, nullptr), 610301110);
    EXPECT_EQ(CheckMaxNumSammeldaten(DataProcessingInfo(plugin2::iface::ProcessingInfoList{{"allowMultipleData", "3"}}), 0)
                  .process(zwei.get(), &h.context, nullptr),
              0);
}

TEST(DeliveryChecksTest, MissingOrEmptyBlockListIsRefused)
{
    StepHost h;
    auto leer = lieferung({});
    // Two different states: this delivery has no block list at all (610001017), while leer has a
    // list with nothing in it (610001032). Both checks tell them apart and log their own text for
    // the empty list.
    host::ProcessingData ohneListe("", std::make_unique<host::ControlData>());
    CheckMaxNumSammeldaten max(1, 0);
    CheckNutzdatenTickets tickets;
    EXPECT_EQ(max.process(&ohneListe, &h.context, nullptr), 610001017);
    EXPECT_EQ(tickets.process(&ohneListe, &h.context, nullptr), 610001017);
    EXPECT_EQ(max.process(leer.get(), &h.context, nullptr), 610001032);
    EXPECT_TRUE(h.logged(4, "Inkonsistenter Zustand: Es sind keine Nutzdaten vorhanden"));
    EXPECT_EQ(tickets.process(leer.get(), &h.context, nullptr), 610001032);
    EXPECT_TRUE(h.logged(4, "Interner Fehler: Es liegen keine Nutzdaten vor"));
}

TEST(DeliveryChecksTest, TicketsAreUniqueAndFitForFileNamesInCollectiveDeliveries)
{
    // A delivery with one block is not examined, so even "a/b" passes. From two blocks on, a
    // repeated ticket gives 610001865, also when the equal ones are not neighbours, and one that
    // does not fit into a file name gives 610301107.
    const struct {
        std::vector<std::string> tickets;
        int code;
    } table[] = {
        {{"a/b"}, 0},
        {{"."}, 0},
        {{"a", "b"}, 0},
        {{"a", "a"}, 610001865},
        {{"a", "a:b"}, 610301107},
        {{"a", "b*"}, 610301107},
        {{"a", "x\tb"}, 610301107},
        {{"a", ".."}, 610301107},
        {{"a", "."}, 610301107},
        {{"a", "b", "a"}, 610001865},
    };
    for (const auto& row : table) {
        StepHost h;
        auto d = lieferung(row.tickets);
        EXPECT_EQ(CheckNutzdatenTickets().process(d.get(), &h.context, nullptr), row.code) << row.tickets.back();
    }
    StepHost h;
    auto d = lieferung({"x", "x"});
    CheckNutzdatenTickets().process(d.get(), &h.context, nullptr);
    EXPECT_TRUE(h.logged(4, "Nutzdatenticket x kommt mehrfach vor"));
}

TEST(DeliveryChecksTest, ZusatzInfoMustNotBeginWithTheMappingPrefix)
{
    // The prefix is "#!" and counts only at the beginning: "#" and "!#" pass. All infos of the
    // block are looked at, so the last row fails because of its second entry.
    const struct {
        std::vector<std::string> infos;
        int code;
    } table[] = {
        {{}, 0}, {{"#"}, 0}, {{"#x", "!#"}, 0}, {{"#!"}, 610301006}, {{"gut", "#!Q71_2023_10.0"}, 610301006},
    };
    for (const auto& row : table) {
        StepHost h;
        OXAEErklDaten block;
        for (const std::string& info : row.infos) {
            block.addZusatzInfo(info);
        }
        // The delivery is null because the check works on the block passed next to it.
        EXPECT_EQ(CheckNdhZusatzInfo().process(nullptr, &block, &h.context, nullptr), row.code);
    }
}

TEST(DeliveryChecksTest, ReceiverByReceiverKind)
{
    // The kind decides which id is required: F for 'F', and L for 'L', 'C' and 'O'. Blanks and
    // tabs around id and receiver do not matter. 'C' and 'O' accept one receiver each, CS and OP,
    // and answer a wrong one with the same code as a wrong id, whereas 'F' and 'L' have codes of
    // their own for an unknown receiver. The last two kinds accept empty fields.
    const struct {
        char art;
        const char* id;
        const char* empfaenger;
        int code;
    } table[] = {
        {'F', "F", " 2166 ", 0},     {'F', " F\t", "2893", 0},    {'F', "F", "21A6", 610001038},
        {'F', "F", "9999", 610001038}, {'F', "L", "2166", 610001869}, {'F', "", "2166", 610001869},
        {'L', "L", "BY", 0},         {'L', "L", "XX", 610001528},  {'L', "F", "BY", 610001869},
        {'C', "L", "CS", 0},         {'C', "L", "OP", 610001869},  {'C', "F", "CS", 610001869},
        {'O', "L", "OP", 0},         {'O', "L", "CS", 610001869},  {'X', "", "", 0},
        {'?', "", "", 0},
    };
    for (const auto& row : table) {
        StepHost h;
        OXAEErklDaten block;
        block.setEmpfaengerId(row.id);
        block.setEmpfaenger(row.empfaenger);
        EXPECT_EQ(CheckEmpfaenger(row.art).process(nullptr, &block, &h.context, nullptr), row.code)
            << row.art << " " << row.id << " " << row.empfaenger;
    }
    StepHost h;
    // Without an entry in the processing information the check acts as kind 'F', so the id "L" is
    // refused although 2893 is a known receiver.
    EXPECT_EQ(CheckEmpfaenger(DataProcessingInfo(plugin2::iface::ProcessingInfoList())).check("2893", "L", &h.land), 610001869);
    EXPECT_TRUE(h.logged(4, "Als Empfaenger id im NutzdatenHeader ist der Wert 'F' (fuer Finanzamtsnummer) anzugeben"));
}

class PrintWriteAccessTest : public ::testing::Test {
protected:
    void SetUp() override { host::installFileSystem(); }
    // Also runs after the test that has already withdrawn the file system itself, so withdrawing
    // twice must be harmless.
    void TearDown() override { host::withdrawFileSystem(); }

    // Runs the check on a new delivery that wants a PDF at pfad. The log in h_ is not reset
    // between calls of the same test.
    int run(const std::vector<std::string>& tickets, const std::string& pfad, bool ohnePdfDatei = false)
    {
        host::ControlSettings settings;
        settings.pdfAusdruck = true;
        settings.pdfPfad = pfad;
        settings.ohnePdfDatei = ohnePdfDatei;
        auto d = lieferung(tickets, settings);
        return CheckPrintWriteAccess().process(d.get(), &h_.context, nullptr);
    }

    StepHost h_;
    // File names are appended directly, as TempDir ends with a separator.
    const std::string dir_ = ::testing::TempDir();
};

TEST_F(PrintWriteAccessTest, NewFilesAreCreatedAndRemovedAgain)
{
    const std::string pdf = dir_ + "zugriff.pdf";
    // A file left by an earlier run would lead the check to the case of an existing file, which it
    // does not remove.
    std::remove(pdf.c_str());
    EXPECT_EQ(run({"T1"}, pdf), 0);
    EXPECT_FALSE(std::ifstream(pdf)) << "the probe file is removed";
    // %t stands for the ticket of the block, so the second block's file is sammel_T2.pdf.
    EXPECT_EQ(run({"T1", "T2"}, dir_ + "sammel_%t.pdf"), 0);
    EXPECT_FALSE(std::ifstream(dir_ + "sammel_T2.pdf"));
}

TEST_F(PrintWriteAccessTest, UnwritableTargetsFail)
{
    EXPECT_EQ(run({"T1"}, dir_ + "gibt-es-nicht/x.pdf"), 610501004);
    // The expected text goes through util::Path so that the path is spelled as in the log.
    EXPECT_TRUE(h_.logged(4, "PDF-Datei fuer Ausdruck kann nicht angelegt werden: " +
                                 util::Path(dir_ + "gibt-es-nicht/x.pdf").str()));
    const std::string gesperrt = dir_ + "gesperrt.pdf";
    // The temporary stream closes the file at the end of the statement, so no handle is open when
    // the rights are changed.
    std::ofstream(gesperrt) << "alt";
    ::chmod(gesperrt.c_str(), 0444);
    if (::access(gesperrt.c_str(), W_OK) != 0) {  // root may write anyway
        EXPECT_EQ(run({"T1"}, gesperrt), 610501004);
    }
    ::chmod(gesperrt.c_str(), 0644);
    {
        // Another program holds the file locked, as a PDF viewer would.
        const int fd = ::open(gesperrt.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        // The file is writable again by now, so the lock alone causes the failure. flock belongs
        // to the open file description, so it also conflicts with a second open in the same
        // process; closing fd releases it.
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        EXPECT_EQ(run({"T1"}, gesperrt), 610501004);
        EXPECT_TRUE(h_.logged(4, "PDF-Datei fuer Ausdruck kann nicht beschrieben werden: " + util::Path(gesperrt).str()));
        ::close(fd);
    }
    EXPECT_EQ(run({"T1"}, gesperrt), 0);
    EXPECT_TRUE(std::ifstream(gesperrt)) << "an existing file is left alone";
    std::remove(gesperrt.c_str());
}

TEST_F(PrintWriteAccessTest, NoFileTestsWithoutAPdfFile)
{
    // The directory does not exist, so 0 shows that the file was not tried at all.
    EXPECT_EQ(run({"T1"}, dir_ + "gibt-es-nicht/x.pdf", true), 0);
    auto d = lieferung({"T1"});
    EXPECT_EQ(CheckPrintWriteAccess().process(d.get(), &h_.context, nullptr), 0) << "no PDF wanted";
    host::withdrawFileSystem();
    // The path itself could be written, so the code comes from the file system that was withdrawn
    // just before.
    EXPECT_EQ(run({"T1"}, dir_ + "x.pdf"), 610001032);
    EXPECT_TRUE(h_.logged(4, "Factory fuer Dateisystemobjekt kann nicht instanziiert werden"));
}

}  // namespace
}  // namespace tavo::oxa2
