#include "comp/tavooxa2/OXADaten.h"

#include <locale>
#include <sstream>
#include <utility>

#include "util/LogText.h"
#include "util/Logging.h"

namespace tavo::oxa2 {

namespace {

bool isDetailLogged()
{
    const plugin2::iface::IHostLogFilter* filter = util::getLogFilter();
    return filter == nullptr || filter->isEnabled(1);
}

void log(int level, const std::string& text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

}  // namespace

OXADaten::OXADaten(std::string blockPfad) : blockPfad_(std::move(blockPfad)) {}

OXADaten::OXADaten(const OXADaten& other) = default;

OXADaten::~OXADaten() = default;

std::string OXADaten::getWert(const korvelrules_51_0::IIdentifier* id) const
{
    if (id == nullptr) {
        return std::string();
    }
    requireIndices(*id);
    const auto it = werte_.find(*id);
    return it == werte_.end() ? std::string() : it->second;
}

std::string OXADaten::getPfad(const korvelrules_51_0::IIdentifier* id) const
{
    if (id == nullptr) {
        return std::string();
    }
    return blockPfad_ + textOfIdentifierIndexed(*id);
}

korvelrules_51_0::IDatenIterator* OXADaten::createIterator() const
{
    return new OXADatenIterator(werte_);
}

void OXADaten::addWert(const korvelrules_51_0::IIdentifier* id, std::string wert)
{
    if (id == nullptr) {
        return;
    }
    requireIndices(*id);
    // One search serves both the update and the insertion.
    const auto it = werte_.lower_bound(*id);
    if (it != werte_.end() && !werte_.key_comp()(*id, it->first)) {
        it->second = std::move(wert);
        return;
    }
    werte_.emplace_hint(it, OXAIdentifier(*id), std::move(wert));
}

plugin2::iface::IPrintDatenIterator* OXADaten::createPrintDatenIterator() const
{
    return new OXADatenIterator(werte_);
}

void OXADaten::dump() const
{
    dumpWerte();
}

void OXADaten::dumpWerte() const
{
    if (util::getLogger() == nullptr || !isDetailLogged()) {
        return;
    }
    {
        std::ostringstream line;
        line.imbue(std::locale::classic());
        line << "OXADaten  Nutzdaten mit " << werte_.size() << " Feldern.";
        log(1, line.str());
    }
    for (const auto& [identifier, wert] : werte_) {
        (void)wert;  // values never go into the log
        std::ostringstream line;
        line.imbue(std::locale::classic());
        line << "OXADaten  " << util::escapeControlChars(identifier.getName()) << " (";
        const auto& indices = identifier.getIndices();
        for (std::size_t i = 0; i + 1 < indices.size(); ++i) {
            line << indices[i] << ", ";
        }
        if (!indices.empty()) {
            line << indices.back();
        }
        line << "), Usb: " << identifier.getUsb() << ", Index Lieferung: " << identifier.getGruppe();
        log(1, line.str());
    }
}

const std::vector<std::string>& OXADaten::getZusatzInfos() const
{
    return zusatzInfos_;
}

void OXADaten::addZusatzInfo(const std::string& info)
{
    zusatzInfos_.push_back(info);
}

bool OXADaten::insertWert(const plugin2::iface::IPrintIdentifier* id, const std::string& wert)
{
    return werte_.emplace(OXAIdentifier(id), wert).second;
}

namespace detail {

EngineDatenIterator::~EngineDatenIterator() = default;
PrintDatenIterator::~PrintDatenIterator() = default;

}  // namespace detail

OXADatenIterator::OXADatenIterator(const WerteMap& werte) : position_(werte.begin()), end_(werte.end()) {}

OXADatenIterator::~OXADatenIterator() = default;

bool OXADatenIterator::isValid() const
{
    return position_ != end_;
}

void OXADatenIterator::next()
{
    if (position_ != end_) {
        ++position_;
    }
}

std::string OXADatenIterator::getWert() const
{
    return position_ == end_ ? std::string() : position_->second;
}

const OXAIdentifier* OXADatenIterator::getOXAIdentifier() const
{
    return position_ == end_ ? nullptr : &position_->first;
}

const korvelrules_51_0::IIdentifier* OXADatenIterator::getEngineIdentifier() const
{
    return getOXAIdentifier();
}

const plugin2::iface::IPrintIdentifier* OXADatenIterator::getPrintIdentifier() const
{
    return getOXAIdentifier();
}

}  // namespace tavo::oxa2
