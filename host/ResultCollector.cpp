/*
 * Gathers what a plug-in reports during processing into growing lists, with each entry copied so
 * that it no longer depends on the caller's objects. Record findings pass through copyRecord,
 * while formal ones are assembled from separate arguments; both end in findings_ in order of
 * arrival. The two counters are worked out from that list on demand, so there is no running total
 * to keep in step.
 */
#include "host/ResultCollector.h"

#include <algorithm>

namespace tavo::host {

namespace iface = plugin2::iface;

namespace {

// Reads through the interface getters, so any implementation of the record can be copied, not just
// FehlerRecord. A field added to the record must be added here too, or it stays empty in the
// stored copy.
FehlerRecord copyRecord(const iface::IFehlerRecord& r)
{
    FehlerRecord copy;
    copy.nutzdatenTicket = r.getNutzdatenTicket();
    copy.feld = r.getFeld();
    copy.letzterIndex = r.getLetzterIndex();
    copy.ersterIndex = r.getErsterIndex();
    copy.vordruckZeilennummer = r.getVordruckZeilennummer();
    copy.indexfeldWerte = r.getIndexfeldWerte();
    copy.usb = r.getUsb();
    copy.kennnummer = r.getKennnummer();
    copy.regelPfad = r.getRegelPfad();
    copy.regelId = r.getRegelId();
    copy.text = r.getText();
    return copy;
}

}  // namespace

FehlerRecord::FehlerRecord() = default;
FehlerRecord::FehlerRecord(const FehlerRecord& other) = default;
FehlerRecord& FehlerRecord::operator=(const FehlerRecord& other) = default;
FehlerRecord::~FehlerRecord() = default;

ResultCollector::ResultCollector() = default;
ResultCollector::~ResultCollector() = default;

iface::IFehlerRecord* ResultCollector::createFehlerRecord()
{
    // The collector keeps no pointer to this record; its contents count only once they are passed
    // to an add method, which copies them.
    return new FehlerRecord();
}

void ResultCollector::addFehlerRecord(const iface::IFehlerRecord& record)
{
    findings_.push_back({Finding::Kind::kError, false, copyRecord(record)});
}

void ResultCollector::addHinweisRecord(const iface::IFehlerRecord& record)
{
    findings_.push_back({Finding::Kind::kHint, false, copyRecord(record)});
}

void ResultCollector::addFehlerNummer(const std::string& nutzdatenTicket, int nummer)
{
    numberedErrors_.push_back({nutzdatenTicket, nummer});
}

void ResultCollector::addFormaleMeldung(const std::string& nutzdatenTicket, const std::string& feld,
                                        const std::string& letzterIndex, const std::string& ersterIndex,
                                        const std::string& vordruckZeilennummer,
                                        const iface::IndexfeldWerte& indexfeldWerte, const std::string& usb,
                                        const std::string& kennnummer, const std::string& regelPfad,
                                        const std::string& regelId, const std::string& text)
{
    // Kind is left at its default kError, so a formal finding counts as an error.
    Finding finding;
    finding.formal = true;
    finding.record.nutzdatenTicket = nutzdatenTicket;
    finding.record.feld = feld;
    finding.record.letzterIndex = letzterIndex;
    finding.record.ersterIndex = ersterIndex;
    finding.record.vordruckZeilennummer = vordruckZeilennummer;
    finding.record.indexfeldWerte = indexfeldWerte;
    finding.record.usb = usb;
    finding.record.kennnummer = kennnummer;
    finding.record.regelPfad = regelPfad;
    finding.record.regelId = regelId;
    finding.record.text = text;
    findings_.push_back(std::move(finding));
}

void ResultCollector::addTeleNummer(const std::string& teleNummer, const std::string& nutzdatenTicket)
{
    teleNummern_.push_back({teleNummer, nutzdatenTicket});
}

void ResultCollector::addOrdnungsbegriff(const std::string& ordnungsbegriff, const std::string& nutzdatenTicket)
{
    ordnungsbegriffe_.push_back({ordnungsbegriff, nutzdatenTicket});
}

bool ResultCollector::isOhneOrdnungsbegriff() const
{
    return ohneOrdnungsbegriff_;
}

std::size_t ResultCollector::errorCount() const
{
    // Two error records, one hint and one formal finding give 3 here and 1 from hintCount;
    // numbered errors sit in their own list and do not count.
    return static_cast<std::size_t>(std::count_if(findings_.begin(), findings_.end(), [](const Finding& f) {
        return f.kind == Finding::Kind::kError;
    }));
}

std::size_t ResultCollector::hintCount() const
{
    // Right only while Kind has two values: a third one would be counted as a hint.
    return findings_.size() - errorCount();
}

}  // namespace tavo::host
