/*
 * Gives USB numbers consecutive internal numbers, starting at 1, and translates them back. Without
 * USB index fields the caller's number itself identifies a USB; with them the index value does, so
 * entries that number the same USB differently share one internal number. In that case
 * addUsbIndexWert has to register the values before toInternal is asked, or a conflict is
 * recorded.
 */
#include "korvelrules/runtime/UsbNumbering.h"

#include <algorithm>

#include <boost/lexical_cast.hpp>

#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/runtime/RunIdentifiers.h"

namespace korvelrules_51_0 {

namespace {

bool ohneNummer(int usb) { return usb == 0 || usb == kKeineUsb; }

} // namespace

UsbNumbering::UsbNumbering(const IMetaDataValidierung* metaDaten)
    : proEintrag_(metaDaten != nullptr && !metaDaten->getUsbIndexFeldNamen().empty()), metaDaten_(metaDaten)
{
}

// With USB index fields, each first index has its own numbering; a missing index or one below 1
// counts as 1, so the key ends in "$1".
std::string UsbNumbering::schluessel(const RtInternalIdentifier& id) const
{
    std::string key = entityName(metaDaten_->getPfadName(id.getName()));
    if (proEintrag_) {
        const int erster = id.getIndices().empty() ? 1 : std::max(id.getIndices().front(), 1);
        key += "$" + std::to_string(erster);
    }
    return key;
}

int UsbNumbering::toInternal(const RtInternalIdentifier& id)
{
    const int usb = id.getUsb();
    if (ohneNummer(usb) || metaDaten_->getMaxUsb(id.getName()) == kKeineUsb) {
        return usb;
    }
    const std::string key = schluessel(id);
    auto& proSchluessel = intern_[key];
    int nummer = 0;
    if (proEintrag_) {
        const auto it = proSchluessel.find(usb);
        if (it != proSchluessel.end()) {
            return it->second;
        }
        // No index value was registered for this number. It gets a fresh internal number under
        // this key only, which the global maps and therefore getAnzahl leave out.
        konflikt_ = true;
        nummer = ++letzteNummer_;
    } else {
        const auto it = globalIntern_.find(usb);
        if (it != globalIntern_.end()) {
            nummer = it->second;
        } else {
            nummer = ++letzteNummer_;
            globalExtern_[nummer] = usb;
            globalIntern_[usb] = nummer;
        }
    }
    if (proSchluessel.count(usb) == 0) {
        proSchluessel[usb] = nummer;
        extern_[key][nummer] = usb;
    }
    return nummer;
}

int UsbNumbering::toExternal(const RtInternalIdentifier& id) const
{
    const int usb = id.getUsb();
    if (ohneNummer(usb)) {
        return usb;
    }
    const auto proSchluessel = extern_.find(schluessel(id));
    if (proSchluessel != extern_.end()) {
        const auto it = proSchluessel->second.find(usb);
        if (it != proSchluessel->second.end()) {
            return it->second;
        }
    }
    // The number is not known under this key, so the number or index value it was first created
    // for is returned.
    const auto it = globalExtern_.find(usb);
    return it == globalExtern_.end() ? 1 : it->second;
}

void UsbNumbering::zuordnen(const std::string& key, int usb, int externeNummer)
{
    auto it = globalIntern_.find(externeNummer);
    if (it == globalIntern_.end()) {
        it = globalIntern_.emplace(externeNummer, ++letzteNummer_).first;
        globalExtern_[it->second] = externeNummer;
    }
    // Example: index value 7 comes with USB 1 in one entry and USB 3 in another. Both map to the
    // same internal number, and each key leads back to its own USB.
    extern_[key][it->second] = usb;
    intern_[key][usb] = it->second;
}

void UsbNumbering::addUsbIndexWert(const RtInternalIdentifier& id, const std::string& wert)
{
    if (!proEintrag_) {
        zuordnen(schluessel(id), id.getUsb(), id.getUsb());
        return;
    }
    const auto& namen = metaDaten_->getUsbIndexFeldNamen();
    if (std::find(namen.begin(), namen.end(), id.getName()) == namen.end()) {
        return;
    }
    const std::string key = schluessel(id);
    // Converted before any table changes, so a throw leaves the numbering as it was.
    const int externeNummer = boost::lexical_cast<int>(wert);
    const auto global = globalIntern_.find(externeNummer);
    if (global != globalIntern_.end()) {
        const auto proSchluessel = extern_.find(key);
        // The same index value has already been registered in this entry: the first assignment
        // stays and the conflict flag is set.
        if (proSchluessel != extern_.end() && proSchluessel->second.count(global->second) != 0) {
            konflikt_ = true;
            return;
        }
    }
    zuordnen(key, id.getUsb(), externeNummer);
}

} // namespace korvelrules_51_0
