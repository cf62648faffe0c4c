/*
 * Maps the format name of a field to the formatter that prints it. The constructor fills the table
 * once; getFormatter then only looks names up and falls back to the text formatter, so it has a
 * result for every name.
 */
#include "comp/tavooxa2/print/FormatterRegistry.h"

#include "comp/tavooxa2/print/PrintLog.h"

namespace tavo::print2::businesslogic::formatter {

FormatterRegistry::FormatterRegistry() : default_(new StringFormatter())
{
    formatter_["String"] = new StringFormatter();
    formatter_["Zahl"] = new ZahlFormatter();
    formatter_["Datum"] = new DatumFormatter();
    formatter_["DatumBereich"] = new DatumBereichFormatter();
    formatter_["Ja"] = new JaFormatter();
    formatter_["JaNein"] = new JaNeinFormatter();
    formatter_["GeldBetragMitCent"] = new GeldMitCentFormatter();
    formatter_["GeldBetragOhneCent"] = new GeldOhneCentFormatter();
    // One instance serves all these names, because VordefiniertFormatter picks its rule from the
    // field's getVordefiniertName and not from the name looked up here.
    const BaseIntrusivePtr<Formatter> vordefiniert(new VordefiniertFormatter());
    for (const char* name : {"EMail", "IDNr", "EinheitswertAktenzeichen", "IBAN", "BIC", "Steuernummer",
                             "Bundesfinanzamtsnummer", "Länderkürzel", "Laenderkuerzel", "UStIdNr", "DATUM_MMJJ",
                             "DATUM_TTMMJJ"}) {
        formatter_[name] = vordefiniert;
    }
    formatter_["Enumeration"] = new EnumerationFormatter();
    // Listed although they use the default, so that looking them up does not log an unknown
    // format.
    for (const char* name : {"NichtAbgeschlosseneEnumeration", "Bundessteuernummer", "WirtschaftsIdentifikationsnummer"}) {
        formatter_[name] = default_;
    }
}

const FormatterRegistry& FormatterRegistry::getInstance()
{
    // The language guarantees that a local static is initialised once, even when several threads
    // arrive together.
    static const FormatterRegistry registry;
    return registry;
}

const Formatter& FormatterRegistry::getFormatter(const std::string& formatName) const
{
    const auto it = formatter_.find(formatName);
    if (it != formatter_.end()) {
        return *it->second;
    }
    printLog(4, "Unbekanntes Feldformat: " + formatName + ". Es wird das Feldformat 'String' verwendet.");
    return *default_;
}

}  // namespace tavo::print2::businesslogic::formatter
