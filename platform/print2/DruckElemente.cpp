/*
 * Lays out and draws the elements of a printed page, in millimetres with y growing downwards.
 * Containers hand each call on to their elements, and a DruckZeile adds its own position to the
 * origin it passes down. umbreche has to run before unten and zeichne, because text height and
 * lines come from the wrapping; setSeite has to run before zeichne, which puts the page numbers
 * into the text. Measuring and drawing both go through a DruckZeichner.
 */
#include "platform/print2/DruckElemente.h"

#include "platform/print2/EngineLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace tavo::print2 {

namespace {

// One point is 25.4 / 72 mm.
constexpr double kMmJePunkt = 25.4 / 72.0;
constexpr double kZeilenfaktor = 1.2;
constexpr double kSeitenhoeheMm = 297.0;

const std::string kSeiteNummer = "${haru.seitennummer}";
const std::string kSeitenGesamt = "${haru.seitengesamt}";

void ersetzeAlle(std::string& text, const std::string& von, const std::string& nach)
{
    // The search goes on behind the inserted text, so a replacement that contains von is not
    // replaced again. von must not be empty, since an empty string matches at every position.
    for (std::size_t pos = text.find(von); pos != std::string::npos; pos = text.find(von, pos + nach.size())) {
        text.replace(pos, von.size(), nach);
    }
}

}  // namespace

DruckPosition DruckPosition::parse(const std::string& text)
{
    std::istringstream in(text);
    // The decimal separator is a point whatever the global locale is.
    in.imbue(std::locale::classic());
    double mm = 0;
    in >> mm;
    // The whole text has to be a number apart from surrounding blanks: " 12.5 " gives 12.5, while
    // "12.5 mm" and an empty text give the default position.
    if (in.fail() || !(in >> std::ws).eof()) {
        return DruckPosition();
    }
    return DruckPosition(mm);
}

DruckZeichner::~DruckZeichner() = default;

DruckElement::DruckElement() = default;
DruckElement::~DruckElement() = default;
void DruckElement::umbreche(const DruckZeichner&) {}
void DruckElement::setSeite(int, int) {}

DruckContainer::DruckContainer() = default;
DruckContainer::~DruckContainer() = default;

void DruckContainer::add(DruckElement* element)
{
    // Null is dropped here, so the loops over elemente_ can dereference without a check.
    if (element != nullptr) {
        elemente_.emplace_back(element);
    }
}

double DruckContainer::untenInhalt() const
{
    // Starts at 0, so an empty container has no height and content above the origin does not make
    // it negative.
    double unten = 0;
    for (const auto& e : elemente_) {
        unten = std::max(unten, e->unten());
    }
    return unten;
}

void DruckContainer::umbrecheInhalt(const DruckZeichner& metrik)
{
    for (const auto& e : elemente_) {
        e->umbreche(metrik);
    }
}

void DruckContainer::zeichneInhalt(DruckZeichner& zeichner, double ursprungX, double ursprungY) const
{
    for (const auto& e : elemente_) {
        e->zeichne(zeichner, ursprungX, ursprungY);
    }
}

void DruckContainer::setSeiteInhalt(int seite, int seitenGesamt)
{
    for (const auto& e : elemente_) {
        e->setSeite(seite, seitenGesamt);
    }
}

DruckZeile::DruckZeile(const DruckPosInfo& position) : position_(position) {}
DruckZeile::~DruckZeile() = default;

void DruckZeile::umbreche(const DruckZeichner& metrik)
{
    umbrecheInhalt(metrik);
}

double DruckZeile::unten() const
{
    // The given height is a minimum: with y 20, height 5 and content down to 7.5 the line ends at
    // 27.5.
    return position_.y + std::max(position_.hoehe, untenInhalt());
}

void DruckZeile::zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const
{
    // Elements are placed relative to the line: origin 10, line x 5 and element x 2 give 17.
    zeichneInhalt(zeichner, ursprungX + position_.x, ursprungY + position_.y);
}

void DruckZeile::setSeite(int seite, int seitenGesamt)
{
    setSeiteInhalt(seite, seitenGesamt);
}

DruckText::DruckText(const DruckPosInfo& position, const std::string& text, double schriftgroesse)
    : position_(position), text_(text), schriftgroesse_(schriftgroesse > 0 ? schriftgroesse : 9)
{
    if (text_.size() > kMaxTextBytes) {
        // No printed value comes near this; a longer one is cut at a
        // character boundary rather than laid out line by line.
        std::size_t ende = kMaxTextBytes;
        // text_[ende] is the first byte to be dropped. While it is a continuation byte the cut
        // lies inside a character, so it moves back to that character's lead byte and drops it
        // whole.
        while (ende > 0 && (static_cast<unsigned char>(text_[ende]) & 0xC0) == 0x80) {
            --ende;
        }
        text_.resize(ende);
        engineLog(3, "Ein Drucktext ist laenger als " + std::to_string(kMaxTextBytes) + " Bytes und wird gekuerzt");
    }
}

DruckText::~DruckText() = default;

double DruckText::getZeilenhoehe() const
{
    // At 9 points this is 9 * 25.4 / 72 * 1.2 = 3.81 mm.
    return schriftgroesse_ * kMmJePunkt * kZeilenfaktor;
}

// Returns how many bytes of the word fit the width, adding up the widths of single characters. The
// first character is accepted even if it is too wide, so a word that isn't empty gives at least
// one character and the loop in umbreche moves on.
std::size_t DruckText::passendeLaenge(const DruckZeichner& metrik, const std::string& wort) const
{
    std::size_t laenge = 0;
    double breite = 0;
    while (laenge < wort.size()) {
        std::size_t naechstes = laenge + 1;
        while (naechstes < wort.size() && (static_cast<unsigned char>(wort[naechstes]) & 0xC0) == 0x80) {
            ++naechstes;
        }
        breite += metrik.textBreite(wort.substr(laenge, naechstes - laenge), schriftgroesse_, fett_);
        if (breite > position_.breite && laenge > 0) {
            break;
        }
        laenge = naechstes;
    }
    return laenge;
}

void DruckText::umbreche(const DruckZeichner& metrik)
{
    // Starting afresh lets the text be wrapped again with other metrics.
    zeilen_.clear();
    // The page numbers are known only when the text is drawn: lay it out
    // with room for three digits each.
    const auto breite = [&](const std::string& zeile) {
        // Both placeholders share this prefix, so lines without it are measured without a copy.
        if (zeile.find("${haru.") == std::string::npos) {
            return metrik.textBreite(zeile, schriftgroesse_, fett_);
        }
        std::string gemessen = zeile;
        ersetzeAlle(gemessen, kSeiteNummer, "999");
        ersetzeAlle(gemessen, kSeitenGesamt, "999");
        return metrik.textBreite(gemessen, schriftgroesse_, fett_);
    };
    std::istringstream absaetze(text_);
    std::string absatz;
    while (std::getline(absaetze, absatz)) {
        // Without a width, or when rotated, a paragraph stays on one line. An empty paragraph
        // gives an empty line, so "a\n\nb" takes three.
        if (position_.breite <= 0 || drehung_ != 0 || breite(absatz) <= position_.breite) {
            zeilen_.push_back(absatz);
            continue;
        }
        std::string zeile;
        std::size_t pos = 0;
        while (pos < absatz.size()) {
            // Two spaces in a row give an empty word, which keeps the extra space inside a line;
            // at the start of a line it disappears.
            std::size_t ende = absatz.find(' ', pos);
            if (ende == std::string::npos) {
                ende = absatz.size();
            }
            std::string wort = absatz.substr(pos, ende - pos);
            pos = ende + 1;
            while (breite(wort) > position_.breite) {
                // A word wider than the line is cut where it stops fitting.
                const std::size_t teil = passendeLaenge(metrik, wort);
                // The line collected so far has to go out first, or the pieces of the long word
                // would come before the words in front of it.
                if (!zeile.empty()) {
                    zeilen_.push_back(zeile);
                    zeile.clear();
                }
                zeilen_.push_back(wort.substr(0, teil));
                // The rest stays in wort and opens the next line, where following words can join
                // it.
                wort.erase(0, teil);
            }
            const std::string versuch = zeile.empty() ? wort : zeile + " " + wort;
            // Fills each line as far as it goes: with room for ten equally wide characters, "eins
            // zwei drei" becomes "eins zwei" and "drei".
            if (zeile.empty() || breite(versuch) <= position_.breite) {
                zeile = versuch;
                continue;
            }
            zeilen_.push_back(zeile);
            zeile = wort;
        }
        zeilen_.push_back(zeile);
    }
    // An empty text has no paragraph at all; it still gets one line.
    if (zeilen_.empty()) {
        zeilen_.emplace_back();
    }
}

double DruckText::unten() const
{
    // Before umbreche has run the text counts as one line.
    const std::size_t anzahl = zeilen_.empty() ? 1 : zeilen_.size();
    return position_.y + static_cast<double>(anzahl) * getZeilenhoehe();
}

void DruckText::setSeite(int seite, int seitenGesamt)
{
    // Both numbers share one string, split again at the line break in zeichne: page 2 of 5 is
    // stored as "2\n5".
    gedruckt_ = std::to_string(seite) + '\n' + std::to_string(seitenGesamt);
}

void DruckText::zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const
{
    std::string seite;
    std::string gesamt;
    // Without a preceding setSeite both numbers stay empty and the placeholders are replaced by
    // nothing.
    if (!gedruckt_.empty()) {
        const auto trenner = gedruckt_.find('\n');
        seite = gedruckt_.substr(0, trenner);
        gesamt = gedruckt_.substr(trenner + 1);
    }
    double y = ursprungY + position_.y;
    const std::vector<std::string> einzeilig{text_};
    // Works on a copy of each line, so the placeholders survive in zeilen_ and the element can be
    // drawn again with other page numbers.
    for (std::string zeile : zeilen_.empty() ? einzeilig : zeilen_) {
        ersetzeAlle(zeile, kSeiteNummer, seite);
        ersetzeAlle(zeile, kSeitenGesamt, gesamt);
        double x = ursprungX + position_.x;
        if (ausrichtung_ != LINKS && position_.breite > 0) {
            // Measured after the numbers are filled in, so the real text is aligned. With width
            // 100 and text 40, right alignment shifts by 60 and centring by 30.
            const double frei = position_.breite - zeichner.textBreite(zeile, schriftgroesse_, fett_);
            x += ausrichtung_ == RECHTS ? frei : frei / 2;
        }
        zeichner.text(x, y, zeile, schriftgroesse_, fett_, drehung_, grau_);
        y += getZeilenhoehe();
        // Checked after drawing, so the first line is drawn wherever it lies.
        if (y > kSeitenhoeheMm) {
            break;  // the rest would fall below the page
        }
    }
}

DruckLinieWaagrecht::DruckLinieWaagrecht(const DruckPosInfo& position, double laenge, double linienbreite)
    : position_(position), laenge_(laenge), linienbreite_(linienbreite)
{
}
DruckLinieWaagrecht::~DruckLinieWaagrecht() = default;

double DruckLinieWaagrecht::unten() const
{
    // Neither length nor line width adds to the height.
    return position_.y;
}

void DruckLinieWaagrecht::zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const
{
    const double x = ursprungX + position_.x;
    const double y = ursprungY + position_.y;
    zeichner.linie(x, y, x + laenge_, y, linienbreite_);
}

DruckLinieSenkrecht::DruckLinieSenkrecht(const DruckPosInfo& position, double laenge, double linienbreite)
    : position_(position), laenge_(laenge), linienbreite_(linienbreite)
{
}
DruckLinieSenkrecht::~DruckLinieSenkrecht() = default;

double DruckLinieSenkrecht::unten() const
{
    return position_.y + laenge_;
}

void DruckLinieSenkrecht::zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const
{
    const double x = ursprungX + position_.x;
    const double y = ursprungY + position_.y;
    zeichner.linie(x, y, x, y + laenge_, linienbreite_);
}

DruckRechteck::DruckRechteck(const DruckPosInfo& position, double linienbreite)
    : position_(position), linienbreite_(linienbreite)
{
}
DruckRechteck::~DruckRechteck() = default;

double DruckRechteck::unten() const
{
    return position_.y + position_.hoehe;
}

void DruckRechteck::zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const
{
    zeichner.rechteck(ursprungX + position_.x, ursprungY + position_.y, position_.breite, position_.hoehe,
                      linienbreite_);
}

DruckSeitenumbruch::DruckSeitenumbruch() = default;
DruckSeitenumbruch::~DruckSeitenumbruch() = default;

double DruckSeitenumbruch::unten() const
{
    // A page break takes no room, so it leaves the maximum in untenInhalt unchanged.
    return 0;
}

void DruckSeitenumbruch::zeichne(DruckZeichner&, double, double) const {}

// Each character of separators splits on its own, and empty parts are kept: "a;;b" at ";" gives
// "a", "" and "b". An empty text gives one empty part, so the result has at least one entry.
std::vector<std::string> PrintUtil_splitStringX(const std::string& text, const std::string& separators)
{
    std::vector<std::string> teile;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = text.find_first_of(separators, start);
        if (pos == std::string::npos) {
            teile.push_back(text.substr(start));
            return teile;
        }
        teile.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

}  // namespace tavo::print2
