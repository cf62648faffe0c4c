#pragma once
// Maps the USB numbers of the caller's data to consecutive internal numbers and back.

#include <map>
#include <string>

#include "korvelrules/engine/RtInternalIdentifier.h"

namespace korvelrules_51_0 {

class IMetaDataValidierung;

class UsbNumbering {
public:
    explicit UsbNumbering(const IMetaDataValidierung* metaDaten);

    // 0 and -2, and every number of a field without USB level, stay as they are.
    int toInternal(const RtInternalIdentifier& id);
    // 1 when the internal number is unknown.
    int toExternal(const RtInternalIdentifier& id) const;
    // Registers the USB number a field with USB level gives. Throws boost::bad_lexical_cast
    // when a USB index field's value is not an integer.
    void addUsbIndexWert(const RtInternalIdentifier& id, const std::string& wert);
    int getAnzahl() const { return static_cast<int>(globalIntern_.size()); }
    bool hatKonflikt() const { return konflikt_; }

private:
    std::string schluessel(const RtInternalIdentifier& id) const;
    void zuordnen(const std::string& key, int usb, int extern_);

    std::map<std::string, std::map<int, int>> extern_;
    std::map<std::string, std::map<int, int>> intern_;
    std::map<int, int> globalExtern_;
    std::map<int, int> globalIntern_;
    int letzteNummer_ = 0;
    bool proEintrag_;
    bool konflikt_ = false;
    const IMetaDataValidierung* metaDaten_;
};

} // namespace korvelrules_51_0
