/*
 * Stacks rows from top to bottom and opens a page when the next one does not fit. y_ is the lower
 * edge of what the last page holds so far, and only that page is ever filled. Margins are read at
 * the time of use, so setBereich has to come before the first row.
 */
#include "platform/print2/engine/Seitenfluss.h"

#include "platform/print2/engine/PdfDokument.h"

namespace tavo::print2 {

double Seitenfluss::nutzbareBreite() const
{
    return PdfDokument::kBreiteMm - bereich_.links - bereich_.rechts;
}

void Seitenfluss::neueSeite()
{
    seiten_.emplace_back();
    y_ = seiten_.size() == 1 ? bereich_.obenErsteSeite : bereich_.oben;
}

double Seitenfluss::seitenende() const
{
    return PdfDokument::kHoeheMm - (seiten_.size() == 1 ? bereich_.untenErsteSeite : bereich_.unten);
}

bool Seitenfluss::platziere(const BaseIntrusivePtr<DruckZeile>& zeile, double davor, bool umbruch,
                            const std::vector<BaseIntrusivePtr<DruckZeile>>& vorspann)
{
    if (seiten_.empty()) {
        neueSeite();
    }
    // Headings count towards the needed height: a row of 10 with 5 before it and a heading of 6
    // with 4 before it needs 25.
    double hoehe = zeile->unten();
    double gesamt = davor + hoehe;
    for (const auto& v : vorspann) {
        gesamt += v->getAbstandDavor().mm() + v->unten();
    }
    const bool seiteHatInhalt = !seiten_.back().fluss.empty();
    bool obenAufSeite = !seiteHatInhalt;
    // A page without rows is never left, so a row taller than a page cannot open page after page,
    // and a break there adds no blank page.
    if (seiteHatInhalt && (umbruch || y_ + gesamt > seitenende())) {
        neueSeite();
        obenAufSeite = true;
    }
    // The first row on a page loses its gap. With y_ at 25 on a new page, the heading above stands
    // at 25, its row at 36, and y_ ends at 46.
    for (const auto& v : vorspann) {
        const double abstand = obenAufSeite ? 0 : v->getAbstandDavor().mm();
        seiten_.back().fluss.push_back({v, bereich_.links, y_ + abstand});
        y_ += abstand + v->unten();
        obenAufSeite = false;
    }
    if (obenAufSeite) {
        davor = 0;
    }
    // A row without height leaves no entry. With a forced break it does, so the page counts as
    // filled and a second break opens another.
    if (hoehe <= 0 && !umbruch) {
        return true;
    }
    seiten_.back().fluss.push_back({zeile, bereich_.links, y_ + davor});
    y_ += davor + hoehe;
    return y_ <= seitenende();
}

std::vector<Seitenfluss::Seite>& Seitenfluss::seiten()
{
    if (seiten_.empty()) {
        neueSeite();
    }
    return seiten_;
}

}  // namespace tavo::print2
