#pragma once

#include <vector>

#include "platform/print2/DruckElemente.h"

namespace tavo::print2 {

// The pages of a print: the rows of the run data flow down the page's area
// and move to a new page when they do not fit or a row forces a break; the
// page templates are added to every page afterwards.
class Seitenfluss {
public:
    struct Bereich {
        double links = 20;
        double rechts = 15;
        double oben = 25;
        double obenErsteSeite = 25;
        double unten = 20;
        double untenErsteSeite = 20;
    };
    struct Platzierung {
        BaseIntrusivePtr<DruckZeile> zeile;
        double x;
        double y;
    };
    struct Seite {
        std::vector<Platzierung> vorlagen;  // page templates, drawn first
        std::vector<Platzierung> fluss;
    };

    void setBereich(const Bereich& bereich) { bereich_ = bereich; }
    const Bereich& bereich() const { return bereich_; }
    double nutzbareBreite() const;

    // Places a laid-out row; false when it is taller than a page and had to
    // be cut at the page's end. vorspann are rows (headings) that must stand
    // on the same page as the row: they move to the next page with it.
    bool platziere(const BaseIntrusivePtr<DruckZeile>& zeile, double davor, bool umbruch,
                   const std::vector<BaseIntrusivePtr<DruckZeile>>& vorspann = {});
    // At least one page.
    std::vector<Seite>& seiten();

private:
    void neueSeite();
    double seitenende() const;

    Bereich bereich_;
    std::vector<Seite> seiten_;
    double y_ = 0;
};

}  // namespace tavo::print2
