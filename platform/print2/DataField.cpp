/*
 * Turns one occurrence of a declaration field into an object that the print code can query.
 * makeDataItemDataField reads the value and metadata from the print data view into a
 * DataFieldWerte, repeats them as named, typed properties in a DataItem, and joins both in a
 * DataItemDataField. The DataField getters answer from the first set, the DataItem lookups from
 * the second. Both sets are filled once from the same values and are not kept in step afterwards.
 */
#include "platform/print2/DataField.h"

#include <algorithm>
#include <utility>

#include "platform/print2/PrintKeys.h"
#include "platform/tavoapi/IPrintDaten.h"

namespace tavo::print2 {

DataField::DataField(DataFieldWerte werte) : werte_(std::move(werte)) {}
DataField::~DataField() = default;

void DataField::dump(std::ostream& out) const
{
    out << "DataField " << werte_.kennung;
}

// The string getters return references into werte_, so a result must not be used after the field
// is gone.
const std::string& DataField::getKennung() const { return werte_.kennung; }
const std::string& DataField::getWert() const { return werte_.wert; }
const std::string& DataField::getFormatName() const { return werte_.formatName; }
const std::string& DataField::getFormat() const { return werte_.format; }
const std::string& DataField::getVordefiniertName() const { return werte_.vordefiniertName; }
int DataField::getNachkommastellen() const { return werte_.nachkommastellen; }
bool DataField::hasMurnMarkierung() const { return werte_.murnMarkierung; }
bool DataField::hasKennzahl() const { return !werte_.kennzahl.empty(); }
const std::string& DataField::getKennzahl() const { return werte_.kennzahl; }
bool DataField::hasSachbereich() const { return !werte_.sachbereich.empty(); }
const std::string& DataField::getSachbereich() const { return werte_.sachbereich; }
// 0 is a valid repetition number; a negative one means none.
bool DataField::hasMZI() const { return werte_.mzi >= 0; }
int DataField::getMZI() const { return werte_.mzi; }
// Any negative number means none, so -1 counts like the default -2.
bool DataField::hasUSB() const { return werte_.usb >= 0; }
int DataField::getUSB() const { return werte_.usb; }

DataItem::DataItem() = default;
DataItem::~DataItem() = default;

void DataItem::add(const std::string& name, TypedValue value)
{
    // Appends without looking for the name. After a second add under the same name, getProperty
    // still finds the first value, while getProperties() shows both.
    properties_.emplace_back(name, std::move(value));
}

bool DataItem::getProperty(const std::string& name, TypedValue& value) const
{
    for (const auto& [n, v] : properties_) {
        if (n == name) {
            // value is written on a hit alone; a miss leaves the caller's content untouched.
            value = v;
            return true;
        }
    }
    return false;
}

bool DataItem::getPropertyText(const std::string& name, std::string& value) const
{
    TypedValue v;
    if (!getProperty(name, v)) {
        return false;
    }
    value = toText(v);
    return true;
}

DataItemDataField::DataItemDataField(DataFieldWerte werte, BaseIntrusivePtr<DataItem> item)
    : DataField(std::move(werte)), item_(std::move(item))
{
}

DataItemDataField::~DataItemDataField() = default;

namespace {

// The basic field types have formatters of their own; every other type is a
// predefined one.
bool isBasisFeldtyp(const std::string& typ)
{
    // The comparison is exact, including case. The empty name belongs to the list so that a field
    // without a type does not count as predefined.
    static const char* const kBasis[] = {"",   "String",  "Zahl",  "Datum", "DatumBereich", "Ja", "JaNein",
                                         "GeldBetragMitCent", "GeldBetragOhneCent", "Enumeration",
                                         "NichtAbgeschlosseneEnumeration"};
    for (const char* b : kBasis) {
        if (typ == b) {
            return true;
        }
    }
    return false;
}

}  // namespace

BaseIntrusivePtr<DataItemDataField> makeDataItemDataField(const plugin2::iface::IPrintDaten& daten,
                                                          const plugin2::iface::IPrintIdentifier& id,
                                                          const std::string& wert, int mzi)
{
    DataFieldWerte w;
    w.kennung = id.getName();
    w.indices = id.getIndices();
    w.wert = wert;
    w.formatName = daten.getFeldtyp(&id);
    w.format = daten.getFormat(&id);
    // "Datum" gives an empty vordefiniertName, while a type outside the basic list is repeated
    // here under its own name. formatName keeps the type in both cases.
    w.vordefiniertName = isBasisFeldtyp(w.formatName) ? std::string() : w.formatName;
    w.sonderdruck = daten.getSonderdruck(&id);
    w.nachkommastellen = daten.getNachkommastellen(&id);
    // Keeps just whether there is a text, not the text itself.
    w.murnMarkierung = !daten.getMurnWert(&id).empty();
    w.kennzahl = daten.getKennzahl(&id);
    w.sachbereich = daten.getSachbereich(&id);
    w.mzi = mzi;
    w.usb = id.getUsb();

    BaseIntrusivePtr<DataItem> item(new DataItem());
    item->add(DataItemSetTAVOData2::getPropertyFeldkennung(), w.kennung);
    // Added even when empty, so getProperty finds it although hasKennzahl() is false for the same
    // field.
    item->add(DataItemSetTAVOData2::getPropertyKennzahl(), w.kennzahl);
    item->add(DataItemSetTAVOData2::getPropertyKennzahl_ignoriert(), std::string("nein"));
    item->add(DataItemSetTAVOData2::getPropertyLfdnr_vordruck(), 1);
    // Outside repetitions the property is left out, so a lookup returns false instead of
    // delivering -1.
    if (mzi >= 0) {
        item->add(DataItemSetTAVOData2::getPropertyMzi(), mzi);
    }
    item->add(DataItemSetTAVOData2::getPropertySachbereich(), w.sachbereich);
    item->add(DataItemSetTAVOData2::getPropertySonderdruck(), w.sonderdruck);
    if (w.usb >= 0) {
        item->add(DataItemSetTAVOData2::getPropertyUntersachbereich(), w.usb);
    }
    item->add(DataItemSetTAVOData2::getPropertyWert(), w.wert);
    // Characters, not bytes, as the engine's own "feld.wert.laenge".
    const auto zeichen = std::count_if(w.wert.begin(), w.wert.end(),
                                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    // UTF-8 continuation bytes (10xxxxxx) are not counted: "Größe" has 7 bytes and gives 5.
    item->add(DataItemSetTAVOData2::getPropertyWertlaenge(), static_cast<unsigned>(zeichen));
    item->add(DataItemSetTAVOData2::getPropertyFormat(), w.format);
    item->add(DataItemSetTAVOData2::getPropertyAnzahlnachkommastellen(), w.nachkommastellen);
    // One property per path level, numbered from 0: the indices {1, 3} become suffix 0 with value
    // 1 and suffix 1 with value 3.
    for (std::size_t level = 0; level < w.indices.size(); ++level) {
        item->add(DataItemSetTAVOData2::getPropertyIndex() + std::to_string(level), static_cast<int>(w.indices[level]));
    }
    item->add(DataItemSetTAVOData2::getPropertyFeldformat(), w.formatName);
    item->add(DataItemSetTAVOData2::getPropertyReferenzId(), std::string());
    // w may be moved from only here, because the properties above are read from it. The field
    // takes its own reference on the item, which keeps it alive when the local pointer goes.
    return BaseIntrusivePtr<DataItemDataField>(new DataItemDataField(std::move(w), item));
}

}  // namespace tavo::print2
