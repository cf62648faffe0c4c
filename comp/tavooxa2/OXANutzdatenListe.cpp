/*
 * Owns the data blocks of a delivery in the order they were added, gives access to them by index
 * and writes them to the host's log. The public dump only wraps dumpBloecke, which logs the count
 * and then lets each block log itself, so that an exception from a block ends the logging and not
 * the host's call.
 */
#include "comp/tavooxa2/OXANutzdatenListe.h"

#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "util/Logging.h"

namespace tavo::oxa2 {

OXANutzdatenListe::OXANutzdatenListe() = default;
OXANutzdatenListe::~OXANutzdatenListe() = default;

void OXANutzdatenListe::dump() const
{
    // The host calls this: nothing may escape.
    try {
        dumpBloecke();
    } catch (...) {
        if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
            logger->log(4, "OXANutzdatenListe  Die Nutzdatenliste konnte nicht protokolliert werden");
        }
    }
}

void OXANutzdatenListe::dumpBloecke() const
{
    plugin2::iface::IHostLogger* logger = util::getLogger();
    if (logger == nullptr) {
        return;
    }
    {
        std::ostringstream line;
        // The classic locale keeps digit grouping out of the number: 1234 stays "1234".
        line.imbue(std::locale::classic());
        line << "OXANutzdatenListe  Nutzdatenliste mit " << bloecke_.size() << " Nutzdatensaetzen";
        logger->log(2, line.str());
    }
    const plugin2::iface::IHostLogFilter* filter = util::getLogFilter();
    // Without a filter the details are logged; only a filter that rejects level 1 saves the work
    // of building them.
    if (filter != nullptr && !filter->isEnabled(1)) {
        return;
    }
    std::size_t number = 0;
    for (const auto& block : bloecke_) {
        std::ostringstream line;
        line.imbue(std::locale::classic());
        line << "OXANutzdatenListe  - " << ++number << ". Nutzdatensatz:";
        if (plugin2::iface::IHostLogger* current = util::getLogger()) {
            current->log(1, line.str());
        }
        block->dump();
    }
}

void OXANutzdatenListe::add(std::unique_ptr<OXADaten> daten)
{
    // If the vector cannot grow, daten still owns the block and deletes it. Null must not be
    // passed, since dumpBloecke and at dereference the entries unchecked.
    bloecke_.push_back(std::move(daten));
}

std::size_t OXANutzdatenListe::size() const
{
    return bloecke_.size();
}

OXADaten& OXANutzdatenListe::at(std::size_t index)
{
    // The index is unsigned, so a negative number converted to it is huge and is caught here too.
    if (index >= bloecke_.size()) {
        throw std::out_of_range("invalid vector subscript");
    }
    return *bloecke_[index];
}

const OXADaten& OXANutzdatenListe::at(std::size_t index) const
{
    if (index >= bloecke_.size()) {
        throw std::out_of_range("invalid vector subscript");
    }
    return *bloecke_[index];
}

}  // namespace tavo::oxa2
