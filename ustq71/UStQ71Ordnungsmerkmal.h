#pragma once

#include <cstddef>
#include <string>

#include "comp/tavooxa2/IErklOrdnungsbegriff.h"

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
}

namespace tavo::ustq71 {

// The order key of a new annual VAT return: receiver, a four-letter key of
// the trader's name, the last two digits of the period and the telephone
// reference.
class UStQ71Ordnungsmerkmal : public oxa2::IErklOrdnungsbegriff {
public:
    // The metadata are not owned; they name the field of the trader's name.
    explicit UStQ71Ordnungsmerkmal(const korvelrules_51_0::IMetaDatenartVZApp* meta);
    ~UStQ71Ordnungsmerkmal() override;

    // Every missing part is logged; then the key is empty.
    std::string createOrdnungsbegriff(plugin2::iface::IControlData* control, const oxa2::OXAErklDaten& erklaerung,
                                      oxa2::ProcessingContext* context) const override;

private:
    const korvelrules_51_0::IMetaDatenartVZApp* meta_;
};

// Exactly n characters from a name: without the words of legal forms and
// common name parts, its consonants, then its vowels from the end, then 'X'.
std::string buildNameKey(const std::string& name, std::size_t n);

}  // namespace tavo::ustq71
