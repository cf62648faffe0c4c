/*
 * Puts translating wrappers around metadata objects it does not own. The adapter wraps the root
 * containers at construction; a container wraps its children only when one of its lists is asked
 * for, going back through the adapter's wrapper(), whose maps own the wrappers. Names going out
 * pass through externerName, a name coming in as a lookup parameter through internerName. A mutex
 * guards the maps and once flags guard the cached values, so references to those values stay valid
 * as long as the adapter lives.
 */
#include "korvelrules/runtime/EBilanzMetaDatenartVZApp.h"

#include <stdexcept>

#include "korvelrules/runtime/EBilanzIdentifier.h"

namespace korvelrules_51_0 {

namespace {

const char* const kContainerListe = "ContainerListe";
const char* const kFelderListe = "FelderListe";
const char* const kIndexFields = "IndexFields";
const char* const kName = "Name";
const char* const kPfadName = "PfadName";
const char* const kUniqueName = "UniqueName";

// A text value in its external form; any other value unchanged.
boost::any externerWert(const boost::any& wert)
{
    // The pointer form of any_cast answers null for another type instead of throwing, which is how
    // the type tests in these classes work.
    if (const auto* text = boost::any_cast<std::string>(&wert)) {
        return externerName(*text);
    }
    return wert;
}

// The result refers into wert or to the static empty text, so wert must outlive it; getName passes
// in a cached member for that reason.
const std::string& textOderLeer(const boost::any& wert)
{
    static const std::string leer;
    const auto* text = boost::any_cast<std::string>(&wert);
    return text != nullptr ? *text : leer;
}

// Keeps order and length: a null element stays null, because wrapper() passes null through. The
// overload of wrapper() follows from T, and the result holds interface pointers, so callers can
// cast it to the same list type as the inner value.
template <typename T>
std::vector<const T*> gewrappt(const std::vector<const T*>& inner, const EBilanzMetaDatenartVZApp& app)
{
    std::vector<const T*> liste;
    liste.reserve(inner.size());
    for (const T* element : inner) {
        liste.push_back(app.wrapper(element));
    }
    return liste;
}

} // namespace

EBilanzMetaDatenartVZApp::EBilanzMetaDatenartVZApp(const IMetaDatenartVZApp* inner) : inner_(inner)
{
    // Done here and not on request, so that getWert can hand out containerListe_ without a lock:
    // nothing changes it after construction.
    const auto* wurzeln = boost::any_cast<std::vector<const IMetaContainer*>>(&inner_->getWert(kContainerListe));
    containerListe_ = wurzeln != nullptr ? gewrappt(*wurzeln, *this) : std::vector<const IMetaContainer*>();
}

EBilanzMetaDatenartVZApp::~EBilanzMetaDatenartVZApp() = default;

const std::set<std::string>& EBilanzMetaDatenartVZApp::getSchluesselListe() const
{
    return inner_->getSchluesselListe();
}

const std::string& EBilanzMetaDatenartVZApp::getName() const { return inner_->getName(); }

const boost::any& EBilanzMetaDatenartVZApp::getWert(const std::string& schluessel) const
{
    if (schluessel == kContainerListe) {
        return containerListe_;
    }
    return inner_->getWert(schluessel);
}

boost::any EBilanzMetaDatenartVZApp::getWertParams(const std::string& schluessel,
                                                   const std::vector<boost::any>& parameter) const
{
    const bool feld = schluessel == "MetaFeld" || schluessel == "MetaFeldEindeutig";
    if (!feld && schluessel != "MetaContainer") {
        return inner_->getWertParams(schluessel, parameter);
    }
    // Checked before anything is forwarded, so an empty list never reaches parameter.front()
    // below.
    if (parameter.size() != 1) {
        throw std::runtime_error("Anzahl der Parameter muss 1 sein");
    }
    const auto* name = boost::any_cast<std::string>(&parameter.front());
    // A parameter that is not a std::string cannot be translated; it goes to the inner metadata as
    // it is, and the answer comes back unwrapped.
    if (name == nullptr) {
        return inner_->getWertParams(schluessel, parameter);
    }
    const boost::any gefunden = inner_->getWertParams(schluessel, {boost::any(internerName(*name))});
    if (feld) {
        if (const auto* f = boost::any_cast<const IMetaFeld*>(&gefunden)) {
            // The cast to the interface pointer matters: boost::any_cast needs the exact stored
            // type, so an any holding const EBilanzMetaFeld* would not answer a caller asking for
            // const IMetaFeld*.
            return static_cast<const IMetaFeld*>(wrapper(*f));
        }
        return gefunden;
    }
    if (const auto* c = boost::any_cast<const IMetaContainer*>(&gefunden)) {
        return static_cast<const IMetaContainer*>(wrapper(*c));
    }
    return gefunden;
}

// Asking twice for the same inner object gives the same pointer, so wrappers can be compared by
// address. The map owns them through unique_ptr, and later insertions do not move them.
const EBilanzMetaContainer* EBilanzMetaDatenartVZApp::wrapper(const IMetaContainer* inner) const
{
    if (inner == nullptr) {
        return nullptr;
    }
    // The mutex is not recursive. That works because the wrapper's constructor only stores its two
    // pointers and never calls back into the adapter while the lock is held.
    const std::lock_guard<std::mutex> lock(mutex_);
    auto& eintrag = container_[inner];
    if (!eintrag) {
        eintrag = std::make_unique<EBilanzMetaContainer>(inner, this);
    }
    return eintrag.get();
}

// Works like the container overload, but the field wrapper gets no adapter pointer, as it has no
// child lists to wrap.
const EBilanzMetaFeld* EBilanzMetaDatenartVZApp::wrapper(const IMetaFeld* inner) const
{
    if (inner == nullptr) {
        return nullptr;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    auto& eintrag = felder_[inner];
    if (!eintrag) {
        eintrag = std::make_unique<EBilanzMetaFeld>(inner);
    }
    return eintrag.get();
}

EBilanzMetaContainer::EBilanzMetaContainer(const IMetaContainer* inner, const EBilanzMetaDatenartVZApp* app)
    : inner_(inner), app_(app)
{
}

EBilanzMetaContainer::~EBilanzMetaContainer() = default;

const std::set<std::string>& EBilanzMetaContainer::getSchluesselListe() const { return inner_->getSchluesselListe(); }

// Goes through getWert so that the translated name is cached and the returned reference points
// into name_; a "Name" that is not text gives the empty text.
const std::string& EBilanzMetaContainer::getName() const { return textOderLeer(getWert(kName)); }

const boost::any& EBilanzMetaContainer::getWert(const std::string& schluessel) const
{
    // One flag covers three lists: asking for any of them fills them all. Concurrent callers wait
    // for the first, and if filling throws, the flag stays unset and the next call tries again.
    if (schluessel == kContainerListe || schluessel == kFelderListe || schluessel == kIndexFields) {
        // The wrappers are made on first request: wrapping them all up front would
        // walk the whole form for every root.
        std::call_once(listenFlag_, [this] {
            const boost::any& kinder = inner_->getWert(kContainerListe);
            const auto* c = boost::any_cast<std::vector<const IMetaContainer*>>(&kinder);
            // A value of another type is passed on as it stands, so the caller sees the same type
            // as from the inner container.
            containerListe_ = c != nullptr ? boost::any(gewrappt(*c, *app_)) : kinder;
            const boost::any& felder = inner_->getWert(kFelderListe);
            const auto* f = boost::any_cast<std::vector<const IMetaFeld*>>(&felder);
            felderListe_ = f != nullptr ? boost::any(gewrappt(*f, *app_)) : felder;
            const boost::any& index = inner_->getWert(kIndexFields);
            if (const auto* alsListe = boost::any_cast<std::vector<const IMetaFeld*>>(&index)) {
                indexFields_ = gewrappt(*alsListe, *app_);
            } else if (const auto* alsZeiger = boost::any_cast<const std::vector<const IMetaFeld*>*>(&index)) {
                // The list may also come as a pointer to a vector. The wrapped copy then lives in
                // indexFelder_ and the answer points to it, so that member must not change
                // afterwards. A null pointer becomes a pointer to an empty list.
                indexFelder_ = *alsZeiger != nullptr ? gewrappt(**alsZeiger, *app_) : std::vector<const IMetaFeld*>();
                indexFields_ = static_cast<const std::vector<const IMetaFeld*>*>(&indexFelder_);
            } else {
                indexFields_ = index;
            }
        });
        return schluessel == kContainerListe ? containerListe_ : schluessel == kFelderListe ? felderListe_
                                                                                          : indexFields_;
    }
    if (schluessel == kName) {
        std::call_once(nameFlag_, [this] { name_ = externerWert(inner_->getWert(kName)); });
        return name_;
    }
    if (schluessel == kPfadName) {
        std::call_once(pfadFlag_, [this] { pfadName_ = externerWert(inner_->getWert(kPfadName)); });
        return pfadName_;
    }
    return inner_->getWert(schluessel);
}

// Neither the parameters nor the result are translated or wrapped here.
boost::any EBilanzMetaContainer::getWertParams(const std::string& schluessel,
                                               const std::vector<boost::any>& parameter) const
{
    return inner_->getWertParams(schluessel, parameter);
}

EBilanzMetaFeld::EBilanzMetaFeld(const IMetaFeld* inner) : inner_(inner) {}

EBilanzMetaFeld::~EBilanzMetaFeld() = default;

const std::set<std::string>& EBilanzMetaFeld::getSchluesselListe() const { return inner_->getSchluesselListe(); }

const std::string& EBilanzMetaFeld::getName() const { return textOderLeer(getWert(kName)); }

const boost::any& EBilanzMetaFeld::getWert(const std::string& schluessel) const
{
    // Each of the three names has its own flag, so a request translates just the one it needs; all
    // other keys go to the inner field.
    if (schluessel == kName) {
        std::call_once(nameFlag_, [this] { name_ = externerWert(inner_->getWert(kName)); });
        return name_;
    }
    if (schluessel == kUniqueName) {
        std::call_once(uniqueFlag_, [this] { uniqueName_ = externerWert(inner_->getWert(kUniqueName)); });
        return uniqueName_;
    }
    if (schluessel == kPfadName) {
        std::call_once(pfadFlag_, [this] { pfadName_ = externerWert(inner_->getWert(kPfadName)); });
        return pfadName_;
    }
    return inner_->getWert(schluessel);
}

const std::string& EBilanzMetaFeld::getWertIndex(const std::vector<long>& indices, const std::string& indexWert) const
{
    return inner_->getWertIndex(indices, indexWert);
}

boost::any EBilanzMetaFeld::getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const
{
    return inner_->getWertParams(schluessel, parameter);
}

const std::string& EBilanzMetaFeld::getEintragIndex(const std::vector<long>& indices,
                                                    const std::string& indexWert) const
{
    return inner_->getEintragIndex(indices, indexWert);
}

std::string EBilanzMetaFeld::convert(const std::string& wert, const DarstellungsInformation* information,
                                     bool toDisplay, const IDefdatenSteuernummer* definitionData) const
{
    return inner_->convert(wert, information, toDisplay, definitionData);
}

} // namespace korvelrules_51_0
