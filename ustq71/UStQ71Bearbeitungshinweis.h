#pragma once

#include <string>

#include "platform/print2/DruckElemente.h"
#include "platform/print2/Placeable.h"

namespace tavo::ustq71 {

// The processing-note box of a declaration print-out: a framed box with a
// title and two lines of instructions for the tax office, and at the right
// of its lower half a cell for the control number or data-entry mark. Laid
// out at construction; coordinates are relative to the box's origin.
class UStQ71Bearbeitungshinweis : public print2::DruckZeile {
public:
    UStQ71Bearbeitungshinweis(const print2::DruckPosInfo& position, const std::string& titel,
                              const std::string& textzeile1, const std::string& textzeile2, const std::string& vermerk,
                              int breiteVermerk, double breite = 176, double ursprungX = 1, double ursprungY = 1,
                              double textSchriftgroesse = 6, double titelSchriftgroesse = 8, float abstand = 0.1F,
                              double linienbreite = 0.3);
    ~UStQ71Bearbeitungshinweis() override;

private:
    // Four lines: top and bottom of length breite, left and right of length hoehe.
    void rahmen(double x, double y, double breite, double hoehe);
    void text(double x, double y, const std::string& text, double schriftgroesse, double breite);

    double breite_;
    double ursprungX_;
    double ursprungY_;
    double textSchriftgroesse_;
    double titelSchriftgroesse_;
    double linienbreite_;
    [[maybe_unused]] float abstand_;
};

// The template element "HaruDruckUStQ71Bearbeitungshinweis": reads titel,
// textzeile1, textzeile2, vermerk and breitevermerk and puts the box into the
// output. Without titel or breitevermerk it prints nothing.
class XMLHaruDruckUStQ71Bearbeitungshinweis : public print2::XMLHaruBasePlaceable, public print2::XDBasePlaceable {
public:
    XMLHaruDruckUStQ71Bearbeitungshinweis();
    ~XMLHaruDruckUStQ71Bearbeitungshinweis() override;

    void render(print2::DruckKanal& kanal, print2::DruckContainer& ausgabe) override;
};

}  // namespace tavo::ustq71
