/*
 * Lets the rule engine query the host for tax number data of the states. Simple tests are passed
 * straight on, while layouts, check-digit procedures and block lists are copied into members and
 * handed out by reference. Since such a query overwrites its member, one object must not serve
 * several threads at once.
 */
#include "comp/tavooxa2/DefdatenSteuernummerImpl.h"

#include <memory>

namespace tavo::oxa2 {

FormatierungImpl::FormatierungImpl() = default;
FormatierungImpl::~FormatierungImpl() = default;

void FormatierungImpl::fill(const plugin2::iface::ISteuernummerFormat& format)
{
    // Copies each value into a member, so nothing here refers to the host's object once it is
    // freed.
    stellenBezirk_ = format.getStellenBezirk();
    stellenFinanzamt_ = format.getStellenFinanzamt();
    stellenGesamt_ = format.getStellenGesamt();
    stellenUnterscheidung_ = format.getStellenUnterscheidung();
    praefix_ = format.getPraefix();
    trenner1_ = format.getTrenner1();
    trenner2_ = format.getTrenner2();
    suffix_ = format.getSuffix();
}

PruefziffernverfahrenDefinitionImpl::PruefziffernverfahrenDefinitionImpl() = default;
PruefziffernverfahrenDefinitionImpl::~PruefziffernverfahrenDefinitionImpl() = default;

void PruefziffernverfahrenDefinitionImpl::fill(const plugin2::iface::IPruefverfahren& verfahren)
{
    name_ = verfahren.getName();
    faktoren_ = verfahren.getFaktoren();
    summanden_ = verfahren.getSummanden();
}

DefdatenSteuernummerImpl::DefdatenSteuernummerImpl(const plugin2::iface::ILandesDaten* landesDaten)
    : landesDaten_(landesDaten)
{
}

DefdatenSteuernummerImpl::~DefdatenSteuernummerImpl() = default;

const korvelrules_51_0::IFormatierung& DefdatenSteuernummerImpl::getFormatierung(int landesnummer)
{
    // Reset first, so that a state without a layout does not show the one asked for before: after
    // a layout of 13 digits, such a query answers 0 digits and empty texts.
    formatierung_ = FormatierungImpl();
    if (landesDaten_ != nullptr) {
        // The host hands over a new object that must be freed here; it lives until the end of this
        // block, after fill has copied it.
        const std::unique_ptr<plugin2::iface::ISteuernummerFormat> format(landesDaten_->getFormatObjekt(landesnummer));
        if (format) {
            formatierung_.fill(*format);
        }
    }
    return formatierung_;
}

bool DefdatenSteuernummerImpl::isGueltigeBufaNummer(int bufaNummer)
{
    return landesDaten_ != nullptr && landesDaten_->isGueltigeBufaNummer(bufaNummer);
}

const korvelrules_51_0::IPruefziffernverfahrenDefinition& DefdatenSteuernummerImpl::getPruefziffernverfahrenDefinition(
    int landesnummer, int bufaNummer, int bezirksnummer)
{
    // Cleared for the same reason as the layout: without a procedure the name, factors and
    // summands are empty, not those of the last office.
    verfahren_ = PruefziffernverfahrenDefinitionImpl();
    if (landesDaten_ != nullptr) {
        const std::unique_ptr<plugin2::iface::IPruefverfahren> verfahren(
            landesDaten_->getPruefverfahrenObjekt(landesnummer, bufaNummer, bezirksnummer));
        if (verfahren) {
            verfahren_.fill(*verfahren);
        }
    }
    return verfahren_;
}

std::string DefdatenSteuernummerImpl::getLandeskuerzel(int landesnummer)
{
    return landesDaten_ == nullptr ? std::string() : landesDaten_->getLandeskuerzel(landesnummer);
}

const korvelrules_51_0::SteuernummerSperrliste& DefdatenSteuernummerImpl::getSteuernummerSperrliste(int landesnummer)
{
    // Assigned in both cases, so no list of an earlier state remains.
    sperrliste_ = landesDaten_ == nullptr ? korvelrules_51_0::SteuernummerSperrliste()
                                          : landesDaten_->getSteuernummerSperrliste(landesnummer);
    return sperrliste_;
}

bool DefdatenSteuernummerImpl::isGueltigesLandeskuerzel(const std::string& kuerzel)
{
    return landesDaten_ != nullptr && landesDaten_->isGueltigesLandeskuerzel(kuerzel);
}

bool DefdatenSteuernummerImpl::isEinheitswertFinanzamt(int bufaNummer)
{
    return landesDaten_ != nullptr && landesDaten_->isEinheitswertFinanzamt(bufaNummer);
}

}  // namespace tavo::oxa2
