#include "comp/tavooxa2/OXADaten.h"

#include <iterator>
#include <locale>
#include <sstream>
#include <tuple>
#include <typeinfo>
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

namespace {

// Room for the values of a typical declaration (a few dozen map nodes of about 150 bytes) in the
// first buffer, so that one allocation serves them all.
constexpr std::size_t kErsterPuffer = 8192;

}  // namespace

OXADaten::OXADaten(std::string blockPfad)
    : blockPfad_(std::move(blockPfad)), speicher_(kErsterPuffer), werte_(&speicher_), letzte_(werte_.end())
{
}

// The copy's values live in its own buffer: a buffer is never shared between blocks.
OXADaten::OXADaten(const OXADaten& other)
    : korvelrules_51_0::IDaten(other),
      plugin2::iface::INutzdatenblock(other),
      blockPfad_(other.blockPfad_),
      nutzdatenTicket_(other.nutzdatenTicket_),
      headerVersion_(other.headerVersion_),
      version_(other.version_),
      art_(other.art_),
      empfaengerId_(other.empfaengerId_),
      empfaenger_(other.empfaenger_),
      produktName_(other.produktName_),
      produktVersion_(other.produktVersion_),
      datenLieferant_(other.datenLieferant_),
      zusatzInfos_(other.zusatzInfos_),
      anhaengeVersion_(other.anhaengeVersion_),
      speicher_(kErsterPuffer),
      werte_(other.werte_, &speicher_),
      letzte_(werte_.end()),
      murnDaten_(other.murnDaten_)
{
}

OXADaten::~OXADaten() = default;

std::string OXADaten::getWert(const korvelrules_51_0::IIdentifier* id) const
{
    if (id == nullptr) {
        return std::string();
    }
    requireIndices(*id);
    // Most lookups bring the block's own identifiers (the formal check asks for the value of each
    // identifier its iterator hands out); those are compared part by part without virtual calls.
    // OXAIdentifier is final, so the type test is exact.
    const auto it = typeid(*id) == typeid(OXAIdentifier) ? werte_.find(static_cast<const OXAIdentifier&>(*id))
                                                         : werte_.find(*id);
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

// The identifier is copied straight into its node, without a temporary.
BlockWerte::iterator OXADaten::speichere(BlockWerte::const_iterator hint, const IdentifierTeile& id,
                                         std::string&& wert)
{
    return werte_.emplace_hint(hint, std::piecewise_construct, std::forward_as_tuple(id),
                               std::forward_as_tuple(std::move(wert)));
}

void OXADaten::addWert(const korvelrules_51_0::IIdentifier* id, std::string wert)
{
    if (id == nullptr) {
        return;
    }
    requireIndices(*id);
    // A payload brings its values group by group, mostly each after the one before it (and then
    // often at the end), so the place right behind the last stored value is tried first; else one
    // search serves both the update and the insertion. Map iterators stay valid while values are
    // added, and a block never removes one. The caller's identifier is read once for all the
    // comparisons, and its name looked up once among the form's texts: a found one compares by
    // address with the keys, which nearly all point to such texts, and the new key takes it over.
    const IdentifierTeile teile = IdentifierTeile::mitFormText(*id);
    const IdentifierLess less = werte_.key_comp();
    if (letzte_ != werte_.end() && less(letzte_->first, teile)) {
        const auto danach = std::next(letzte_);
        if (danach == werte_.end() || less(teile, danach->first)) {
            letzte_ = speichere(danach, teile, std::move(wert));
            return;
        }
    }
    const auto it = werte_.lower_bound(teile);
    if (it != werte_.end() && !less(teile, it->first)) {
        it->second = std::move(wert);
        letzte_ = it;
        return;
    }
    letzte_ = speichere(it, teile, std::move(wert));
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
    // try_emplace makes no node for an occurrence that has a value: the buffer keeps what it hands out.
    return werte_.try_emplace(OXAIdentifier(id), wert).second;
}

namespace detail {

EngineDatenIterator::~EngineDatenIterator() = default;
PrintDatenIterator::~PrintDatenIterator() = default;

}  // namespace detail

OXADatenIterator::OXADatenIterator(const BlockWerte& werte) : position_(werte.begin()), end_(werte.end()) {}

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
