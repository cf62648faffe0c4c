#pragma once
// Reading a delivery's transfer XML with the form's payload reader and with a stand-in that hands
// every read on to it but is no parsing reader itself: the latter makes the transfer reading parse
// the whole delivery, the reference that the reading with the payloads skipped must match in every
// code, log line, progress report and value. Shared by the transfer-reading tests and the delivery
// reading fuzz target.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "comp/tavooxa2/OXADaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/TransferXmlReader.h"
#include "host/ControlData.h"
#include "host/HostLogger.h"
#include "host/HostProgress.h"
#include "host/ProcessingData.h"
#include "korvelrules/kxml/KXMLReader.h"
#include "korvelrules/runtime/IXMLReader.h"

namespace q71support {

class ForwardingReader : public korvelrules_51_0::IXMLReader {
public:
    explicit ForwardingReader(const korvelrules_51_0::IXMLReader& reader) : reader_(reader) {}
    void read(const std::string& nutzdaten, korvelrules_51_0::KXMLReadContext* context,
              korvelrules_51_0::ILogger* logger, korvelrules_51_0::KXMLMeldungen& meldungen) const override
    {
        reader_.read(nutzdaten, context, logger, meldungen);
    }

private:
    const korvelrules_51_0::IXMLReader& reader_;
};

// Everything a transfer read shows the host and the caller.
struct TransferReadOutcome {
    int code = 0;
    std::vector<std::string> lines;
    std::vector<tavo::host::ProgressReport> progress;
    std::vector<std::string> values;
    std::size_t datenTeilStart = 0;
    std::size_t datenTeilLength = 0;

    bool operator==(const TransferReadOutcome& o) const
    {
        return code == o.code && lines == o.lines && progress == o.progress && values == o.values &&
               datenTeilStart == o.datenTeilStart && datenTeilLength == o.datenTeilLength;
    }
};

inline TransferReadOutcome readTransfer(const std::string& xml, const korvelrules_51_0::IXMLReader& reader)
{
    tavo::host::HostLogger logger;
    tavo::host::ScopedLogging logging(&logger, nullptr);
    tavo::host::ProgressRecorder progress;
    tavo::host::installProgress(&progress);
    tavo::host::ProcessingData daten(xml, std::make_unique<tavo::host::ControlData>());
    TransferReadOutcome outcome;
    outcome.code = tavo::oxa2::readNutzdaten(nullptr, &daten, &reader, true);
    tavo::host::installProgress(nullptr);
    outcome.lines = logger.lines();
    outcome.progress = progress.reports();
    if (daten.hasDatenTeil()) {
        outcome.datenTeilStart = daten.datenTeilStart();
        outcome.datenTeilLength = daten.datenTeilLength();
    }
    if (auto* liste = dynamic_cast<tavo::oxa2::OXANutzdatenListe*>(daten.getNutzdaten())) {
        for (std::size_t i = 0; i < liste->size(); ++i) {
            const tavo::oxa2::OXADaten& block = liste->at(i);
            outcome.values.push_back(block.getNutzdatenTicket() + "|" + block.getArt() + "|" + block.getVersion() +
                                     "|" + block.getAnhaengeVersion());
            for (const auto& [identifier, wert] : block.getWerte()) {
                outcome.values.push_back(korvelrules_51_0::druckbarerPfad(identifier) + "=" + wert);
            }
        }
    }
    return outcome;
}

} // namespace q71support
