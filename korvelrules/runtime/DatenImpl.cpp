/*
 * Keeps field values in a sorted map, spells identifiers as indexed paths and collects findings in
 * a list. Storing and looking up a value go through the same key conversion, so any kind of
 * identifier with equal name, indices and usb reaches the same entry. Iterators walk that map
 * directly and therefore depend on the data object staying alive. Findings of each kind pass
 * through one private add, which converts the field identifier before appending.
 */
#include "korvelrules/runtime/DatenImpl.h"

#include <string>

#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/runtime/RunIdentifiers.h"

namespace korvelrules_51_0 {

namespace {

// Dereferences id, so callers must rule out null first.
RtExternalIdentifier schluesselVon(const IIdentifier* id)
{
    return RtExternalIdentifier(id->getName(), id->getIndices(), id->getUsb());
}

void schreibeIndex(std::string& out, const std::vector<long>& indices, std::size_t i)
{
    // An index that is not there writes nothing, which leaves empty brackets in the path.
    if (i < indices.size()) {
        out += std::to_string(indices[i]);
    }
}

} // namespace

DatenImpl::DatenImpl() = default;
DatenImpl::~DatenImpl() = default;

std::string DatenImpl::getWert(const IIdentifier* id) const
{
    // Null and an unknown identifier both give an empty text, so a caller cannot tell them from a
    // stored empty value.
    if (id == nullptr) {
        return std::string();
    }
    const auto it = werte_.find(schluesselVon(id));
    return it == werte_.end() ? std::string() : it->second;
}

std::string DatenImpl::getPfad(const IIdentifier* id) const
{
    if (id == nullptr) {
        return std::string();
    }
    // Built by appending: placeholders of findings ask for it, and a string stream with its
    // locale cost several thousand instructions per path. std::to_string writes a long as the
    // classic locale does.
    const std::string& name = id->getName();
    const auto& indices = id->getIndices();
    // One part more than there are slashes. The count sizes the buffer and later tells whether
    // each part has its own index.
    std::size_t teile = 1;
    for (const char c : name) {
        teile += c == '/' ? 1 : 0;
    }
    std::string out;
    // Eight characters per part cover the brackets, the slash and five digits; longer numbers
    // merely make the string grow.
    out.reserve(name.size() + 8 * teile + 8);
    out += "/[";
    if (id->getUsb() != kKeineUsb) {
        out += std::to_string(id->getUsb());
    }
    out += "]/";
    std::size_t anfang = 0;
    std::size_t ende = name.find('/');
    out.append(name, anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
    out += '[';
    schreibeIndex(out, indices, 0);
    out += ']';
    if (ende != std::string::npos) {
        out += '/';
        // Handles the parts between the first and the last, with i as the part's position. Name
        // "/A/B" has three parts, the first empty; with usb 3 and indices 1, 2, 4 it becomes
        // /[3]/[1]/A[2]/B[4].
        for (std::size_t i = 1;; ++i) {
            anfang = ende + 1;
            ende = name.find('/', anfang);
            if (ende == std::string::npos) {
                break;
            }
            out.append(name, anfang, ende - anfang);
            out += '[';
            // If the counts differ, the middle indices cannot be assigned to parts and stay blank:
            // "/A/B" with indices 1 and 4 gives /[3]/[1]/A[]/B[4].
            if (indices.size() == teile) {
                schreibeIndex(out, indices, i);
            }
            out += "]/";
        }
        // The loop left anfang at the start of the last part. The last index belongs to it even
        // when the counts differ; back() must not be called on an empty vector.
        out.append(name, anfang, std::string::npos);
        out += '[';
        if (!indices.empty()) {
            out += std::to_string(indices.back());
        }
        out += ']';
    }
    return out;
}

// The object is not kept here, so the caller has to delete it, and must not use it after this
// DatenImpl is gone.
IDatenIterator* DatenImpl::createIterator() const { return new DatenIteratorImpl(*this); }

void DatenImpl::addWert(const IIdentifier* id, std::string wert)
{
    if (id == nullptr) {
        return;
    }
    werte_.emplace(schluesselVon(id), std::move(wert));
}

DatenIteratorImpl::DatenIteratorImpl(const DatenImpl& daten)
    : position_(daten.getWerte().begin()), ende_(daten.getWerte().end())
{
}

DatenIteratorImpl::~DatenIteratorImpl() = default;

bool DatenIteratorImpl::isValid() const { return position_ != ende_; }

void DatenIteratorImpl::next()
{
    // Stepping past the end of a map is undefined, so further calls at the end do nothing.
    if (position_ != ende_) {
        ++position_;
    }
}

// Points at the key inside the map, so it stays usable after next() as long as the entry exists.
const IIdentifier* DatenIteratorImpl::getIdentifier() const { return position_ != ende_ ? &position_->first : nullptr; }

std::string DatenIteratorImpl::getWert() const
{
    // The value the iterator stands on is the one getWert finds for its identifier.
    return position_ != ende_ ? position_->second : std::string();
}

ErgebnisFacade::ErgebnisFacade() = default;
ErgebnisFacade::~ErgebnisFacade() = default;

void ErgebnisFacade::add(int art, const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                         const std::string& text)
{
    // RtInternalIdentifier is built from int indices, so the field's indices are converted one by
    // one and must fit. Without a field the entry gets an empty name, no indices and kKeineUsb.
    std::vector<int> indices;
    std::string name;
    int usb = kKeineUsb;
    if (feld != nullptr) {
        indices.assign(feld->getIndices().begin(), feld->getIndices().end());
        name = feld->getName();
        usb = feld->getUsb();
    }
    // The order follows the members of ErgebnisEintrag, not the parameters; swapping regelId and
    // regelPfad would still compile, as both are strings.
    eintraege_.push_back(ErgebnisEintrag{regelId, art, regelPfad, text, RtInternalIdentifier(name, indices, usb)});
}

void ErgebnisFacade::addInfo(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                             const std::string& text)
{
    add(ErgebnisEintrag::kInfo, regelPfad, regelId, feld, text);
}

void ErgebnisFacade::addHinweis(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                                const std::string& text)
{
    add(ErgebnisEintrag::kHinweis, regelPfad, regelId, feld, text);
}

void ErgebnisFacade::addFehler(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                               const std::string& text)
{
    add(ErgebnisEintrag::kFehler, regelPfad, regelId, feld, text);
}

int ErgebnisFacade::getAnzahlFehler() const { return getAnzahl(std::string()); }

int ErgebnisFacade::getAnzahl(const std::string&) const { return static_cast<int>(eintraege_.size()); }

LoggerImpl::LoggerImpl() = default;
LoggerImpl::~LoggerImpl() = default;

} // namespace korvelrules_51_0
