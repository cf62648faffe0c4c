#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/print2/BaseObject.h"
#include "platform/print2/SimplyTypedMap.h"

namespace tavo::plugin2::iface {
class IPrintDaten;
class IPrintIdentifier;
}  // namespace tavo::plugin2::iface

namespace tavo::print2 {

// What the engine knows of one field occurrence being printed.
struct DataFieldWerte {
    std::string kennung;           // the field's path, e.g. /USt2A/Allg/Unternehmen/E3000901
    std::vector<long> indices;     // one per path level
    std::string wert;
    std::string formatName;        // the field type of the form metadata
    std::string format;            // the format text ("ha/a/m", "JJJJ", ...)
    std::string vordefiniertName;  // the predefined type, empty for the basic types
    std::string sonderdruck;
    int nachkommastellen = -1;
    bool murnMarkierung = false;
    std::string kennzahl;          // empty: none
    std::string sachbereich;       // empty: none
    int mzi = -1;                  // repetition number, -1: none
    int usb = -2;                  // Untersachbereich, -2: none
};

// The field being printed.
class PRINT2_EXPORT DataField : public BaseObject {
public:
    explicit DataField(DataFieldWerte werte);
    ~DataField() override;
    void dump(std::ostream& out) const override;

    virtual const std::string& getKennung() const;
    virtual const std::string& getWert() const;
    virtual const std::string& getFormatName() const;
    virtual const std::string& getFormat() const;
    virtual const std::string& getVordefiniertName() const;
    virtual int getNachkommastellen() const;
    virtual bool hasMurnMarkierung() const;
    virtual bool hasKennzahl() const;
    virtual const std::string& getKennzahl() const;
    virtual bool hasSachbereich() const;
    virtual const std::string& getSachbereich() const;
    virtual bool hasMZI() const;
    virtual int getMZI() const;
    virtual bool hasUSB() const;
    virtual int getUSB() const;

    const DataFieldWerte& werte() const { return werte_; }

private:
    DataFieldWerte werte_;
};

// The properties of a declaration field, in a fixed order, each a name and a
// typed value.
class PRINT2_EXPORT DataItem : public BaseObject {
public:
    using Property = std::pair<std::string, TypedValue>;

    DataItem();
    ~DataItem() override;
    void add(const std::string& name, TypedValue value);
    const std::vector<Property>& getProperties() const { return properties_; }
    bool getProperty(const std::string& name, TypedValue& value) const;
    // The property's text form; false when absent.
    bool getPropertyText(const std::string& name, std::string& value) const;

private:
    std::vector<Property> properties_;
};

// A declaration field with its data item.
class PRINT2_EXPORT DataItemDataField : public DataField {
public:
    DataItemDataField(DataFieldWerte werte, BaseIntrusivePtr<DataItem> item);
    ~DataItemDataField() override;
    // May be null.
    DataItem* getDataItem() const { return item_.get(); }

private:
    BaseIntrusivePtr<DataItem> item_;
};

// Builds the field of an occurrence from the print data view: value and the
// field's metadata. mzi is the repetition number, -1 outside repetitions.
PRINT2_EXPORT BaseIntrusivePtr<DataItemDataField> makeDataItemDataField(const plugin2::iface::IPrintDaten& daten,
                                                                       const plugin2::iface::IPrintIdentifier& id,
                                                                       const std::string& wert, int mzi);

}  // namespace tavo::print2
